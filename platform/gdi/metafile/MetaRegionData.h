// The regions enhanced records carry ([MS-EMF] 2.2.24 RegionData): a
// 32-byte RegionDataHeader (dwSize, iType RDH_RECTANGLES, nCount, nRgnSize
// and the bounds), then nCount rectangles of 16 bytes. The recorder's clip,
// the old-style conversion's regions and the player all write and read
// them here.
#pragma once

#include "platform/gdi/Regions.h"
#include "platform/gdi/metafile/MetaBytes.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace ZAV {
namespace Meta {

constexpr uint32_t kRegionHeaderBytes = sizeof(RGNDATAHEADER);
constexpr uint32_t kRegionRectBytes = 16;

// The bytes of the RegionData of that many rectangles (no more than a
// region holds).
inline uint32_t RegionDataBytes(size_t rectangles)
{
    return static_cast<uint32_t>(kRegionHeaderBytes + rectangles * kRegionRectBytes);
}

// The RegionData of the rectangles (RECT or RECTL), their bounds in its
// header: all zero when there are none.
template <typename Rect>
void WriteRegionData(RecordWriter& w, const std::vector<Rect>& rectangles)
{
    RECTL bounds{0, 0, 0, 0};
    for (size_t i = 0; i < rectangles.size(); ++i) {
        const Rect& r = rectangles[i];
        bounds = i == 0 ? RECTL{r.left, r.top, r.right, r.bottom}
                        : RECTL{std::min(bounds.left, r.left), std::min(bounds.top, r.top),
                                std::max(bounds.right, r.right), std::max(bounds.bottom, r.bottom)};
    }
    w.Dword(kRegionHeaderBytes);
    w.Dword(RDH_RECTANGLES);
    w.Dword(static_cast<uint32_t>(rectangles.size()));
    w.Dword(static_cast<uint32_t>(rectangles.size() * kRegionRectBytes));
    w.Rectl(bounds);
    for (const Rect& r : rectangles)
        w.Rectl(RECTL{r.left, r.top, r.right, r.bottom});
}

// The rectangles of the RegionData in the dataBytes at data (which the
// caller has checked lie inside its record); false unless the header is
// one of rectangles, 32 bytes long, and its rectangles fit the data.
bool ReadRegionData(const uint8_t* data, uint32_t dataBytes, std::vector<RECT>& rectangles);

}  // namespace Meta
}  // namespace ZAV
