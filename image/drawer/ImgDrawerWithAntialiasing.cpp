/*
 * Draws the antialiased draw modes by copying the source section into a work image, lending its
 * pixels to the advanced processing objects, resampling it to the target size and, except in mode
 * 4, smoothing it, then painting the result through the result image's own drawer. When the target
 * or source is under 3 pixels a side, the image depth is not 1, 8 or 24, or the objects cannot be
 * made (after the error box is drawn), Paint takes the base copy or stretch path instead. The
 * objects come from one process-wide factory, and each render clears its work images when it ends,
 * except the grey copy of a 1-bit image.
 */
#include "image/drawer/ImgDrawerWithAntialiasing.h"

#include <algorithm>
#include <iterator>

#include "Afx/DeviceContext.h"
#include "Afx/DeviceTests.h"
#include "image/drawer/DrawerExtent.h"
#include "foundation/text/TextException.h"
#include "image/object/ZAVImg.h"

namespace ZAV {

namespace {

// Below 3 pixels on any side of the target or the source, RenderAntialiased declines and the plain
// path draws instead.
constexpr int kMinimumAntialiasSide = 3;
constexpr int kErrorPenWidth = 3;
constexpr COLORREF kErrorPenColour = 0x0000FF;
constexpr COLORREF kErrorFillColour = 0xD0E8E8;
// Tenths of a point, as CreatePointFont takes them, so 120 gives a 12-point face.
constexpr int kErrorTextTenths = 120;
constexpr char kInitialisationFailure[] = "Error initializing AdvancedImgProc dll!";

// The resampling of the first stage: area averaging in the advanced library.
constexpr int kResampleMethod = 4;
// An 8-bit section in colours becomes 24 bits so that resampling mixes
// colours, not indices.
constexpr int kTrueColourDepth = 24;

// Shared by every drawer. While it is null, Initialise can make no objects, so each antialiased
// paint draws the error box.
AdvancedImgProcFactory g_factory = nullptr;

// Rectangles are half-open, so {0,0,10,5} is 10 wide and 5 high.
int Width(const RECT& r)
{
    return r.right - r.left;
}

int Height(const RECT& r)
{
    return r.bottom - r.top;
}

// The section of the source (inclusive rectangle, inside the image) as the
// whole of the work image, with the source's palette.
void CopySectionInto(const CZAVImgBase& from, const RECT& inclusive, CZAVImg& into)
{
    CGlobalMemBlock block;
    int size = 0;
    from.CopyRect(inclusive, block, size);
    into.Clear();
    // The inclusive rectangle counts both ends: {2,3,11,7} attaches a 10 by 5 image.
    into.Attach(block, size, inclusive.right - inclusive.left + 1, inclusive.bottom - inclusive.top + 1,
                from.GetBitsPerPixel());
    into.GetPalette() = from.GetPalette();
}

// The work images of a render and the pixels lent to the objects go when
// the render ends, however it ends; the grey copy stays for the next paint.
class WorkImagesScope {
public:
    explicit WorkImagesScope(CAntialiasHelpers& helpers) : m_helpers(helpers) {}
    ~WorkImagesScope()
    {
        // The objects forget their lent pixels before the images that own those pixels are
        // cleared. The scope is only made after Initialise succeeded, so no slot is null here.
        for (std::unique_ptr<IAntialiasProcessor>& object : m_helpers.objects)
            object->Clear();
        // kGreyCopy is left out so that a 1-bit image is converted to grey only once.
        for (const CAntialiasHelpers::WorkImage role :
             {CAntialiasHelpers::kSection, CAntialiasHelpers::kResampled, CAntialiasHelpers::kFiltered})
            m_helpers.Image(role).Clear();
    }
    WorkImagesScope(const WorkImagesScope&) = delete;
    WorkImagesScope& operator=(const WorkImagesScope&) = delete;

private:
    CAntialiasHelpers& m_helpers;
};

bool IsAntialiasMode(int mode)
{
    return mode == kDrawModeAntialiasFiltered || mode == kDrawModeAntialiasStretched ||
           mode == kDrawModeAntialiasResample;
}

bool IsPlainMode(int mode)
{
    return mode == kDrawModePlain || mode == kDrawModeTransparent || mode == kDrawModeNoBackground;
}

}  // namespace

CAntialiasHelpers::CAntialiasHelpers() = default;

CAntialiasHelpers::~CAntialiasHelpers() = default;

void CAntialiasHelpers::ClearWorkImages()
{
    // The slots stay null until the first Initialise, so an empty slot is skipped.
    for (std::unique_ptr<CZAVImg>& image : images)
        if (image)
            image->Clear();
}

void CZAVImgDrawerWithAntialiasing::SetAdvancedImgProcFactory(AdvancedImgProcFactory factory)
{
    g_factory = factory;
}

void CZAVImgDrawerWithAntialiasing::ReleaseResources()
{
    CZAVImgDrawer::ReleaseResources();
    // This also empties the grey copy, so the next render of a 1-bit image rebuilds it.
    m_antialias.ClearWorkImages();
}

int CZAVImgDrawerWithAntialiasing::Paint(HDC dc, int x, int y, int w, int h, int sourceX, int sourceY, int sourceW,
                                         int sourceH, int)
{
    // Cleared first, so a successful or empty paint reports no failure.
    m_lastFailure = String();
    try {
        const RECT target = RectFromExtent(x, y, w, h);
        // PrepareSource expands -1 and clamps the source; it must run before the source rectangle
        // below is built.
        if (!PrepareSource(sourceX, sourceY, sourceW, sourceH) || !CheckDrawable(target))
            return 0;
        // The mode is changed on the drawer itself, so later paints stay plain even on a deeper
        // DC.
        if (IsAntialiasMode(m_drawMode) && !IsDCDeeperThan16Bits(dc))
            m_drawMode = kDrawModePlain;  // for good: the device cannot show the result
        const RECT source = RectFromExtent(sourceX, sourceY, sourceW, sourceH);
        // When RenderAntialiased returns false, the mode is still antialiased, so the check below
        // lets it through to PaintPath.
        if (IsAntialiasMode(m_drawMode) && RenderAntialiased(dc, target, source))
            return 1;
        // Mode 2 and values outside 0 to 6 return 0 with an empty failure text.
        if (!IsAntialiasMode(m_drawMode) && !IsPlainMode(m_drawMode))
            return 0;
        PaintPath(dc, target, source);
        return 1;
    } catch (const CTextException& failure) {
        SetFailure(failure.GetText());
        return 0;
    }
}

bool CZAVImgDrawerWithAntialiasing::Initialise()
{
    if (m_antialias.initialised)
        return true;
    // Images are made even if the objects fail, and a later call asks the factory only for the
    // empty slots. For example, once a factory is installed, a retry can fill the slots.
    for (std::unique_ptr<CZAVImg>& image : m_antialias.images)
        if (!image)
            image = std::make_unique<CZAVImg>();
    for (std::unique_ptr<IAntialiasProcessor>& object : m_antialias.objects)
        if (!object && g_factory)
            object = g_factory();
    // The drawer counts as initialised only when all three objects exist. After that, the check
    // above keeps them for the drawer's life.
    m_antialias.initialised =
        std::all_of(std::begin(m_antialias.objects), std::end(m_antialias.objects),
                    [](const std::unique_ptr<IAntialiasProcessor>& object) { return object != nullptr; });
    return m_antialias.initialised;
}

void CZAVImgDrawerWithAntialiasing::DrawErrorBox(HDC dc, const RECT& target)
{
    CDeviceContext device(dc);
    CPen pen(PS_SOLID, kErrorPenWidth, kErrorPenColour);
    CBrush brush(kErrorFillColour);
    device.Rectangle(target, pen, brush);
    CFont font;
    font.CreatePointFont(kErrorTextTenths, "Arial", dc);
    // The text starts at the target's top-left corner and is not clipped to the box.
    device.TextOut(String(kInitialisationFailure), font, target.left, target.top);
}

void CZAVImgDrawerWithAntialiasing::CopySection(const RECT& source)
{
    CZAVImg& section = m_antialias.Image(CAntialiasHelpers::kSection);
    // Half-open to inclusive: source {0,0,100,50} becomes {0,0,99,49}.
    const RECT inclusive{source.left, source.top, source.right - 1, source.bottom - 1};
    // For a 1-bit image, the section is cut from the 8-bit grey copy of the whole image, so the
    // library always gets 8-bit grey.
    if (m_image->GetBitsPerPixel() == 1) {
        // The grey copy is made once and kept until the image changes.
        CZAVImg& grey = m_antialias.Image(CAntialiasHelpers::kGreyCopy);
        if (!grey.HasImage()) {
            CopySectionInto(*m_image, RECT{0, 0, m_image->GetWidth() - 1, m_image->GetHeight() - 1}, grey);
            grey.ConvertToGray8();
        }
        CopySectionInto(grey, inclusive, section);
        return;
    }
    CopySectionInto(*m_image, inclusive, section);
    // An 8-bit grey section stays 8-bit, and a 24-bit section stays 24-bit.
    if (section.GetBitsPerPixel() == 8 && !section.IsGrayScale())
        section.ConvertBitDepth(kTrueColourDepth, kConvertMethodFloydSteinberg, kConvertPaletteTwoPass);
}

void CZAVImgDrawerWithAntialiasing::Lend(CZAVImg& image, CAntialiasHelpers::Stage stage)
{
    // The object uses the image's own pixels, so the image must outlive the attachment.
    // WorkImagesScope clears the objects before the images for this reason.
    m_antialias.Object(stage).AttachNoFree(image.GetImageData(), image.GetImageSize(), image.GetWidth(),
                                           image.GetHeight(), image.GetBitsPerPixel());
}

CZAVImg& CZAVImgDrawerWithAntialiasing::MakeStage(CAntialiasHelpers::WorkImage role, CAntialiasHelpers::Stage stage,
                                                  int width, int height, int depth)
{
    CZAVImg& image = m_antialias.Image(role);
    // A failed Create throws, and Paint turns the text into the failure.
    if (!image.Create(width, height, depth))
        ThrowTextException(image.GetErrorText().GetLength() ? image.GetErrorText().GetText() : "Error");
    Lend(image, stage);
    return image;
}

void CZAVImgDrawerWithAntialiasing::PaintResult(HDC dc, CZAVImg& result, const RECT& target)
{
    // The work image matches the target size, so its drawer draws it from its whole picture (-1,
    // -1) into the target.
    CZAVImgDrawerWithAntialiasing& drawer = result.GetDrawer();
    drawer.m_useDrawDib = m_useDrawDib;
    drawer.m_useBitmapCache = false;  // the work image changes with every paint
    if (!drawer.Paint(dc, target.left, target.top, Width(target), Height(target), 0, 0, -1, -1, 0))
        ThrowTextException(drawer.GetLastFailure().GetLength() ? drawer.GetLastFailure().GetText() : "Error");
}

bool CZAVImgDrawerWithAntialiasing::RenderAntialiased(HDC dc, const RECT& target, const RECT& source)
{
    // A 2 by 100 target returns false here, and the image is stretched the plain way.
    if (Width(target) < kMinimumAntialiasSide || Height(target) < kMinimumAntialiasSide ||
        Width(source) < kMinimumAntialiasSide || Height(source) < kMinimumAntialiasSide)
        return false;
    // After the error box, false still lets the caller draw the plain picture over it.
    if (!Initialise()) {
        try {
            DrawErrorBox(dc, target);
        } catch (const CGdiException&) {
            // no pen or brush: the failure text still tells what happened
        }
        SetFailure(kInitialisationFailure);
        return false;
    }
    // The depth of the original image, not the section's. It decides the contrast stretch below.
    const int depth = m_image->GetBitsPerPixel();
    if (depth != 1 && depth != 8 && depth != 24)
        return false;  // the section copy and the library take these depths only
    // Declared before CopySection, so an exception from any later step still clears the work
    // images and the lent pixels.
    WorkImagesScope scope(m_antialias);
    CopySection(source);
    using Helpers = CAntialiasHelpers;
    CZAVImg& section = m_antialias.Image(Helpers::kSection);
    const int workDepth = section.GetBitsPerPixel();
    Lend(section, Helpers::kSectionStage);
    // The resampled image has the target size and the section's depth of 8 or 24 bits.
    CZAVImg& resampled =
        MakeStage(Helpers::kResampled, Helpers::kResampleStage, Width(target), Height(target), workDepth);
    m_antialias.Object(Helpers::kResampleStage)
        .Resample(m_antialias.Object(Helpers::kSectionStage), Width(target), Height(target), kResampleMethod);
    // The section's palette is carried over so that the 8-bit grey indices keep their meaning.
    resampled.GetPalette() = section.GetPalette();
    m_antialias.Object(Helpers::kSectionStage).Clear();
    // The section is released as soon as it has been resampled, before the filtered image is
    // created.
    section.Clear();
    CZAVImg* result = &resampled;
    if (m_drawMode != kDrawModeAntialiasResample) {
        CZAVImg& filtered =
            MakeStage(Helpers::kFiltered, Helpers::kFilterStage, Width(target), Height(target), workDepth);
        // The filter reads the resample object's picture and writes into the filter object's lent
        // image.
        m_antialias.Object(Helpers::kFilterStage).Filter(m_antialias.Object(Helpers::kResampleStage));
        filtered.GetPalette() = resampled.GetPalette();
        // The contrast is stretched only for 1-bit sources in mode 3, whose ink and paper became
        // greys in the grey copy.
        if (m_drawMode == kDrawModeAntialiasStretched && depth == 1)
            m_antialias.Object(Helpers::kFilterStage).StretchContrast();
        result = &filtered;
    }
    PaintResult(dc, *result, target);
    return true;
}

}  // namespace ZAV
