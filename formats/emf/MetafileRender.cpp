// Rendering (the decoder's second half): the metafile played into a
// bitmap of its frame's size (scaled down to the render ceilings) on the
// image's metafile background colour, the bitmap turned into the 24-bit
// image.
#include "Afx/DeviceContext.h"
#include "Afx/GdiObject.h"
#include "Afx/SelectObjectGuard.h"
#include "formats/FormatLimits.h"
#include "formats/emf/CompressedDibs.h"
#include "formats/emf/MetafileHandleHolder.h"
#include "formats/emf/MetafileLoad.h"
#include "foundation/text/TextException.h"
#include "image/object/ZAVImg.h"
#include "platform/gdi/Bitmaps.h"
#include "platform/gdi/metafile/EmfHeader.h"
#include "platform/gdi/metafile/play/EmfPlayer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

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

// The bitmap's pixels into the image's red-first rows, one row at a time
// through a top-down 24-bit DIB row, so that the bitmap is the only other
// copy of the picture.
void CopyBitmapToImage(HDC dc, HBITMAP bitmap, int width, int height, CZAVImg& image)
{
    if (!image.Create(width, height, 24))
        ThrowTextException(image.GetErrorText().GetText());
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    const size_t stride = (static_cast<size_t>(width) * kRgbBytes + 3) & ~size_t(3);
    std::vector<uint8_t> row(stride);
    BYTE** lines = image.GetLineArray();
    for (int y = 0; y < height; ++y) {
        if (GetDIBits(dc, bitmap, static_cast<UINT>(y), 1, row.data(), &info, DIB_RGB_COLORS) != 1)
            ThrowTextException("Can't read metafile header!");
        for (int x = 0; x < width; ++x) {
            lines[y][kRgbBytes * x] = row[kRgbBytes * x + 2];
            lines[y][kRgbBytes * x + 1] = row[kRgbBytes * x + 1];
            lines[y][kRgbBytes * x + 2] = row[kRgbBytes * x];
        }
    }
}

void Play(HDC dc, HENHMETAFILE metafile, int width, int height)
{
    const RECT whole{0, 0, width, height};
    if (PlayEnhMetaFile(dc, metafile, &whole))
        return;
    // Only a damaged metafile fails the play; records it cannot draw are passed over.
    const std::string text = "Damaged metafile record " + std::to_string(GetLastUnplayedRecord()) + " at offset " +
                             std::to_string(GetLastUnplayedRecordOffset()) + "!";
    ThrowTextException(text.c_str());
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
    CDeviceContext screen;
    screen.GetDC(nullptr);
    CDeviceContext memory;
    memory.CreateCompatible(screen.GetHandle());
    CBitmap bitmap;
    if (!bitmap.Attach(CreateCompatibleBitmap(screen.GetHandle(), width, height)))
        ThrowTextException("Out of memory error!");
    CSelectObjectGuard selection(memory.GetHandle(), bitmap.GetHandle());
    CBrush background(image.m_metafileBackground);
    memory.FillRect(RECT{0, 0, width, height}, background);
    Play(memory.GetHandle(), metafile.Get(), width, height);
    selection.Restore();
    CopyBitmapToImage(memory.GetHandle(), static_cast<HBITMAP>(bitmap.GetHandle()), width, height, image);
}

}  // namespace ZAV
