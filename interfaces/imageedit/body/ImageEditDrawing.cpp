// Drawing the image, the drawer's settings, placement and OLE pictures.
#include "image/dib/ByteBuffer.h"
#include "interfaces/imageedit/ZAVImageEdit.h"
#include "platform/gdi/DeviceContexts.h"
#include "platform/gdi/Objects.h"

namespace ZAV {

namespace {

// Fit modes of GetPlacementRect.
constexpr int kFitWidth = 1;
// When GetPlacementRect gets a fit mode other than these, such as 0, it fits neither dimension.
constexpr int kFitHeight = 2;
constexpr int kFitBoth = 3;

// The screen's device context for the time of a call.
class CScreenDC {
public:
    // GetDC with a null window gives the screen's device context. The destructor releases it.
    CScreenDC() : m_dc(GetDC(nullptr)) {}
    ~CScreenDC() { ReleaseDC(nullptr, m_dc); }
    // Copying is deleted so that the device context is released exactly once.
    CScreenDC(const CScreenDC&) = delete;
    CScreenDC& operator=(const CScreenDC&) = delete;
    HDC Get() const { return m_dc; }

private:
    HDC m_dc;
};

}  // namespace

int CZAVImageEdit::DrawImageSection(HDC dc, int x, int y, int width, int height, int unit, int sourceX, int sourceY,
                                    int sourceWidth, int sourceHeight)
{
    return m_image.GetDrawer().DrawImageSection(dc, x, y, width, height, unit, sourceX, sourceY, sourceWidth,
                                                sourceHeight);
}

// A null clip means the image is clipped to the given rectangle only. The unit argument moves
// after the size in the drawer's order.
int CZAVImageEdit::DrawImageClipped(HDC dc, int unit, int x, int y, int width, int height)
{
    return m_image.GetDrawer().DrawImageClipped(dc, x, y, width, height, unit, nullptr);
}

int CZAVImageEdit::DrawImageExClipped(HDC dc, int unit, int x, int y, int width, int height, int sizeMode,
                                      int alignment, int keepProportions)
{
    // keepProportions becomes a bool (nonzero is true). The drawer takes alignment before
    // sizeMode.
    return m_image.GetDrawer().DrawImageExClipped(dc, x, y, width, height, unit, keepProportions != 0, alignment,
                                                  sizeMode, nullptr);
}

int CZAVImageEdit::DrawImageClippedBy(HDC dc, int unit, int x, int y, int width, int height, IDrawerClip* clip)
{
    return m_image.GetDrawer().DrawImageClipped(dc, x, y, width, height, unit, clip);
}

int CZAVImageEdit::DrawImageExClippedBy(HDC dc, int unit, int x, int y, int width, int height, int sizeMode,
                                        int alignment, int keepProportions, IDrawerClip* clip)
{
    return m_image.GetDrawer().DrawImageExClipped(dc, x, y, width, height, unit, keepProportions != 0, alignment,
                                                  sizeMode, clip);
}

int CZAVImageEdit::DrawImageSection2(HDC dc, int x, int y, int width, int height, int unit, int sourceX, int sourceY,
                                     int sourceWidth, int sourceHeight)
{
    return DrawImageSection(dc, x, y, width, height, unit, sourceX, sourceY, sourceWidth, sourceHeight);
}

int CZAVImageEdit::DrawImage(HDC dc, int unit, int x, int y, int width, int height)
{
    return m_image.GetDrawer().DrawImage(dc, x, y, width, height, unit);
}

int CZAVImageEdit::DrawImageEx(HDC dc, int unit, int x, int y, int width, int height, int sizeMode, int alignment,
                               int keepProportions)
{
    return m_image.GetDrawer().DrawImageEx(dc, x, y, width, height, unit, keepProportions != 0, alignment, sizeMode);
}

int CZAVImageEdit::GetAlignment()
{
    return m_image.GetDrawer().m_alignment;
}

int CZAVImageEdit::SetAlignment(int alignment)
{
    // Stores the value unchecked and returns it.
    return m_image.GetDrawer().m_alignment = alignment;
}

int CZAVImageEdit::GetSizeMode()
{
    return m_image.GetDrawer().m_sizeMode;
}

int CZAVImageEdit::SetSizeMode(int mode)
{
    return m_image.GetDrawer().m_sizeMode = mode;
}

int CZAVImageEdit::GetKeepProportions()
{
    return m_image.GetDrawer().m_keepProportions ? 1 : 0;
}

// Returns the argument as given, while the getter returns the normalised value. For example,
// SetKeepProportions(5) returns 5, and GetKeepProportions then returns 1.
int CZAVImageEdit::SetKeepProportions(int keep)
{
    m_image.GetDrawer().m_keepProportions = keep != 0;
    return keep;
}

COLORREF CZAVImageEdit::GetBackgroundColor()
{
    return m_image.GetDrawer().m_background.color;
}

void CZAVImageEdit::SetBackgroundColor(COLORREF color)
{
    // Both colour fields get the same value. GetBackgroundColor reads only color.
    m_image.GetDrawer().m_background.oleColor = color;
    m_image.GetDrawer().m_background.color = color;
}

int CZAVImageEdit::GetFillBackground()
{
    return m_image.GetDrawer().m_backgroundFill ? 1 : 0;
}

void CZAVImageEdit::SetFillBackground(int fill)
{
    m_image.GetDrawer().m_backgroundFill = fill != 0;
}

// The drawer flag is the drawer's bitmap-cache switch.
int CZAVImageEdit::GetDrawerFlag()
{
    return m_image.GetDrawer().m_useBitmapCache ? 1 : 0;
}

void CZAVImageEdit::SetDrawerFlag(int flag)
{
    m_image.GetDrawer().m_useBitmapCache = flag != 0;
}

int CZAVImageEdit::GetUseDrawDib()
{
    return m_image.GetDrawer().m_useDrawDib ? 1 : 0;
}

void CZAVImageEdit::SetUseDrawDib(int use)
{
    m_image.GetDrawer().m_useDrawDib = use != 0;
}

int CZAVImageEdit::GetDrawMode()
{
    return m_image.GetDrawer().m_drawMode;
}

void CZAVImageEdit::SetDrawMode(int mode)
{
    CZAVImgDrawer& drawer = m_image.GetDrawer();
    drawer.m_drawMode = mode;
    // The modes that paint through the transparent colour need the
    // drawer's own blits, without DrawDib and without a background fill.
    if (mode == kDrawModeTransparent || mode == kDrawModeNoBackground) {
        drawer.m_useDrawDib = false;
        drawer.m_useBitmapCache = true;
        drawer.m_backgroundFill = false;
    }
    // Runs even when the mode is unchanged. The forced settings stay after a later change to
    // another mode.
    OnImageChanged();
}

// The frame is the rectangle (x, y, x + width, y + height). For example, x 10, y 20, width 100 and
// height 50 give {10, 20, 110, 70}. A fit mode of 3 (kFitBoth) fits both width and height; 1 fits
// only the width and 2 only the height.
CZAVPtr<IZAVRectSp> CZAVImageEdit::GetPlacementRect(int x, int y, int width, int height, int itemWidth, int itemHeight,
                                                    int keepProportions, int alignment, int fitMode)
{
    const RECT frame{x, y, x + width, y + height};
    const bool fitWidth = fitMode == kFitWidth || fitMode == kFitBoth;
    const bool fitHeight = fitMode == kFitHeight || fitMode == kFitBoth;
    RECT placed{};
    CZAVImgBase::CalcAlignedRect(frame, SIZE{itemWidth, itemHeight}, alignment, keepProportions != 0, fitWidth,
                                 fitHeight, placed);
    return CreateRectSp(placed);
}

// The screen's device context is released when the function returns, after the DIB has been made.
// Detach gives the global handle to the caller.
HGLOBAL CZAVImageEdit::CreateDIB()
{
    CScreenDC screen;
    CGlobalHandle dib;
    m_image.CreateDIB(screen.Get(), dib);
    return dib.Detach();
}

HBITMAP CZAVImageEdit::CreateBitmap(HDC dc)
{
    CSharedPaletteHandle palette;
    return m_image.CreateBitmap(dc, palette);
}

IPicture* CZAVImageEdit::CreateOlePicture(int useHeld)
{
    if (!m_image.HasImage())
        return nullptr;
    if (useHeld) {
        if (IPicture* held = m_image.GetOlePicture())
            return held;
    }
    // The inner block releases the screen's device context before the picture is created.
    HBITMAP bitmap = nullptr;
    {
        CScreenDC screen;
        bitmap = CreateBitmap(screen.Get());
    }
    const PICTDESC description{sizeof(PICTDESC), PICTYPE_BITMAP, bitmap, nullptr};
    void* picture = nullptr;
    // An fOwn of 1 makes the picture delete the bitmap when it is released. On failure the bitmap
    // is deleted here instead.
    if (FAILED(OleCreatePictureIndirect(&description, IID_IPicture, 1, &picture))) {
        DeleteObject(bitmap);
        return nullptr;
    }
    return static_cast<IPicture*>(picture);
}

}  // namespace ZAV
