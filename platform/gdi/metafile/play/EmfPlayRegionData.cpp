#include "platform/gdi/metafile/play/EmfPlayRegionData.h"

#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/Regions.h"
#include "platform/gdi/metafile/MetaBytes.h"

namespace ZAV {
namespace Meta {

bool ReadRegionData(const EmfRecord& r, uint32_t at, uint32_t dataBytes, std::vector<RECT>& rects)
{
    if (at > r.size || dataBytes > r.size - at || dataBytes < kRegionHeaderBytes)
        return false;
    const uint8_t* region = r.data + at;
    const uint32_t count = GetDword(region + 8);
    if (GetDword(region) != kRegionHeaderBytes || GetDword(region + 4) != RDH_RECTANGLES ||
        uint64_t(count) * 16 > dataBytes - kRegionHeaderBytes)
        return false;
    rects.resize(count);
    for (uint32_t i = 0; i < count; ++i) {
        const RECTL b = GetRectl(region + kRegionHeaderBytes + 16 * i);
        rects[i] = RECT{b.left, b.top, b.right, b.bottom};
    }
    return true;
}

bool DeviceRegion(const PlayContext& c, const std::vector<RECT>& rects, Gdi::RectSet& out)
{
    const POINT origin = c.target->windowOrg;
    std::vector<RECT> placed;
    placed.reserve(rects.size());
    for (const RECT& r : rects) {
        RECT on{};
        if (!ToTarget(c, DeviceBox{double(r.left), double(r.top), double(r.right), double(r.bottom)}, on))
            return false;
        placed.push_back(RECT{on.left - origin.x, on.top - origin.y, on.right - origin.x, on.bottom - origin.y});
    }
    return Gdi::RectSet::FromRects(placed.data(), placed.size(), out);
}

HRGN MakeRegion(const std::vector<RECT>& rects)
{
    Gdi::RectSet shape;
    if (!Gdi::RectSet::FromRects(rects.data(), rects.size(), shape))
        return nullptr;
    HRGN handle = CreateRectRgn(0, 0, 0, 0);
    if (Gdi::Region* region = Gdi::FindRegion(handle))
        region->shape = std::move(shape);
    return handle;
}

}  // namespace Meta
}  // namespace ZAV
