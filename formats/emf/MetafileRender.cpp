// Rendering (the decoder's second half): the metafile played into a
// bitmap of its frame's size (scaled down to the render ceilings) on the
// image's metafile background colour; the bitmap's memory then becomes the
// 24-bit image's, packed in place, so that the picture is held once.
#include "Afx/DeviceContext.h"
#include "Afx/GdiObject.h"
#include "Afx/SelectObjectGuard.h"
#include "formats/FormatLimits.h"
#include "formats/emf/CompressedDibs.h"
#include "formats/emf/MetafileHandleHolder.h"
#include "formats/emf/MetafileLoad.h"
#include "foundation/text/TextException.h"
#include "image/core/GlobalMemBlock.h"
#include "image/object/ZAVImg.h"
#include "platform/gdi/Bitmaps.h"
#include "platform/gdi/metafile/EmfHeader.h"
#include "platform/gdi/metafile/play/EmfPlayer.h"
#include "platform/gdi/metafile/wmf/WmfFiles.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace ZAV {

namespace {

constexpr int kRgbBytes = 3;

// The bitmap's size: the frame's pixels while they stay within the render
// ceilings, else the frame scaled down to fit them, keeping its aspect.
SIZE RenderSize(int64_t width, int64_t height)
{
    double factor = 1;
    factor = std::min(factor, double(kMaxMetafileRenderSide) / double(width));
    factor = std::min(factor, double(kMaxMetafileRenderSide) / double(height));
    factor = std::min(factor, std::sqrt(double(kMaxMetafileRenderPixels) / (double(width) * double(height))));
    if (factor >= 1)
        return SIZE{static_cast<LONG>(width), static_cast<LONG>(height)};
    return SIZE{static_cast<LONG>(std::max(1.0, std::floor(double(width) * factor))),
                static_cast<LONG>(std::max(1.0, std::floor(double(height) * factor)))};
}

// The picture's one block of memory: the bitmap's pixels (a COLORREF each:
// red, green, blue, 0) while the metafile plays, then the image's rows.
HGLOBAL AllocatePixels(int width, int height)
{
    const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
    HGLOBAL block = GlobalAlloc(GPTR, pixels * sizeof(COLORREF));  // black, as a new bitmap is
    if (!block)
        ThrowTextException("Out of memory error!");
    return block;
}

// The bitmap's pixels packed in place into unpadded rows of red-first 24-bit
// pixels: each pixel loses its fourth byte and moves towards the start, so
// every byte is read before a write reaches it. The block then shrinks to
// the rows' size.
void PackIntoRgbRows(CGlobalMemBlock& block, int64_t pixels)
{
    uint8_t* bytes = block.GetData<uint8_t>();
    for (int64_t i = 0; i < pixels; ++i) {
        bytes[kRgbBytes * i] = bytes[4 * i];
        bytes[kRgbBytes * i + 1] = bytes[4 * i + 1];
        bytes[kRgbBytes * i + 2] = bytes[4 * i + 2];
    }
    block.ReAlloc(GMEM_FIXED, pixels * kRgbBytes);
}

void Play(HDC dc, HENHMETAFILE metafile, int width, int height)
{
    const RECT whole{0, 0, width, height};
    if (PlayEnhMetaFile(dc, metafile, &whole))
        return;
    // Only a damaged metafile fails the play; records it cannot draw are
    // passed over. The offset counts in the enhanced metafile played: the
    // file, or the original an old-style file carries.
    const std::string text = "Damaged metafile record " + std::to_string(GetLastUnplayedRecord()) + " at offset " +
                             std::to_string(GetLastUnplayedRecordOffset()) +
                             (IsCarriedEnhMetaFile(metafile) ? " of the carried enhanced metafile!" : "!");
    ThrowTextException(text.c_str());
}

// On a device context compatible with the screen, the metafile played over
// the background colour into a bitmap whose pixels are the given memory.
void DrawOnPixels(HENHMETAFILE metafile, COLORREF background, int width, int height, COLORREF* pixels)
{
    CDeviceContext screen;
    screen.GetDC(nullptr);
    CDeviceContext memory;
    memory.CreateCompatible(screen.GetHandle());
    CBitmap bitmap;
    if (!bitmap.Attach(CreateCompatibleBitmapOnPixels(screen.GetHandle(), width, height, pixels)))
        ThrowTextException("Out of memory error!");
    CSelectObjectGuard selection(memory.GetHandle(), bitmap.GetHandle());
    CBrush brush(background);
    memory.FillRect(RECT{0, 0, width, height}, brush);
    Play(memory.GetHandle(), metafile, width, height);
}

}  // namespace

void RenderEnhancedMetafile(HENHMETAFILE handle, CZAVImg& image)
{
    CEnhMetaFileHolder metafile(handle);
    UseCodecsForCompressedDibs();
    ENHMETAHEADER header{};
    if (GetEnhMetaFileHeader(metafile.Get(), sizeof header, &header) == 0)
        ThrowTextException("Can't read metafile header!");
    const RECT frame = Meta::FrameInPixels(header);
    const int64_t frameWidth = int64_t(frame.right) - frame.left;
    const int64_t frameHeight = int64_t(frame.bottom) - frame.top;
    if (frameWidth < 0 || frameHeight < 0)
        ThrowTextException("Can't read metafile header!");
    // A frame under a pixel (an empty placeholder's) asks for a bitmap of no
    // pixels, which is 1 x 1 as a compatible bitmap of zero size is.
    const SIZE size = RenderSize(std::max<int64_t>(frameWidth, 1), std::max<int64_t>(frameHeight, 1));
    const int width = size.cx;
    const int height = size.cy;
    CGlobalMemBlock pixels;
    pixels.Attach(AllocatePixels(width, height));
    DrawOnPixels(metafile.Get(), image.m_metafileBackground, width, height, pixels.GetData<COLORREF>());
    PackIntoRgbRows(pixels, int64_t(width) * height);
    image.Attach(pixels, CZAVImg::CalcImageSize(width, height, 24), width, height, 24);
}

}  // namespace ZAV
