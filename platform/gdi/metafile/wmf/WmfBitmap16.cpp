#include "platform/gdi/metafile/wmf/WmfBitmap16.h"

#include "platform/gdi/DibPixels.h"
#include "platform/gdi/metafile/MetaBytes.h"

#include <cstring>

namespace ZAV {
namespace Meta {

namespace {

// Depths a DIB holds without a colour table naming the device's palette.
bool PackableDepth(uint8_t bitsPixel)
{
    return bitsPixel == 1 || bitsPixel == 24 || bitsPixel == 32;
}

void WriteColour(RecordWriter& w, COLORREF c)
{
    w.Dword(uint32_t(GetBValue(c)) | uint32_t(GetGValue(c)) << 8 | uint32_t(GetRValue(c)) << 16);
}

}  // namespace

DibCheck PackBitmap16(const uint8_t* header, const uint8_t* bits, uint64_t bitsAvailable, COLORREF zeroColour,
                      COLORREF oneColour, std::vector<uint8_t>& packed)
{
    const int64_t width = GetShort(header + 2), height = GetShort(header + 4);
    const uint8_t planes = header[8], bitsPixel = header[9];
    if (width < 0 || height < 0)
        return DibCheck::Broken;
    // Each row takes whole words, ((Width x BitsPixel + 15) >> 4) << 1 bytes
    // ([MS-WMF] 2.2.2.1), whatever WidthBytes says; more rows than the
    // record holds cannot be drawn.
    const uint64_t rowBytes = ((uint64_t(width) * bitsPixel + 15) >> 4) << 1;
    if (rowBytes * uint64_t(height) > bitsAvailable)
        return DibCheck::Broken;
    if (width == 0 || height == 0 || planes != 1 || !PackableDepth(bitsPixel))
        return DibCheck::Unsupported;
    const uint64_t stride = Gdi::DibStride(static_cast<LONG>(width), bitsPixel);
    RecordWriter w(packed);
    w.Dword(kInfoHeaderBytes), w.Long(static_cast<int32_t>(width)), w.Long(static_cast<int32_t>(-height));
    w.Word(1), w.Word(bitsPixel), w.Dword(0 /* BI_RGB */), w.Dword(static_cast<uint32_t>(stride * uint64_t(height)));
    w.Long(0), w.Long(0), w.Dword(0), w.Dword(0);
    if (bitsPixel == 1)
        WriteColour(w, zeroColour), WriteColour(w, oneColour);
    const size_t start = packed.size();
    packed.resize(start + static_cast<size_t>(stride * uint64_t(height)), 0);  // a top-down DIB: rows keep their order
    for (uint64_t row = 0; row < uint64_t(height); ++row)
        std::memcpy(packed.data() + start + row * stride, bits + row * rowBytes, static_cast<size_t>(rowBytes));
    return DibCheck::Ok;
}

}  // namespace Meta
}  // namespace ZAV
