/*
 * Checks that a RegionData header is 32 bytes and of rectangle type, and that its count of 16-byte
 * rectangles fits the bytes after the header, then copies the rectangles out.
 */
#include "platform/gdi/metafile/MetaRegionData.h"

namespace ZAV {
namespace Meta {

bool ReadRegionData(const uint8_t* data, uint32_t dataBytes, std::vector<RECT>& rectangles)
{
    if (dataBytes < kRegionHeaderBytes)
        return false;
    const uint32_t count = GetDword(data + 8);
    if (GetDword(data) != kRegionHeaderBytes || GetDword(data + 4) != RDH_RECTANGLES ||
        uint64_t(count) * kRegionRectBytes > dataBytes - kRegionHeaderBytes)
        return false;
    rectangles.resize(count);
    for (uint32_t i = 0; i < count; ++i) {
        const RECTL r = GetRectl(data + kRegionHeaderBytes + kRegionRectBytes * i);
        rectangles[i] = RECT{r.left, r.top, r.right, r.bottom};
    }
    return true;
}

}  // namespace Meta
}  // namespace ZAV
