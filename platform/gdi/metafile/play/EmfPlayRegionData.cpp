/*
 * Reads region rectangles only after their bytes are known to lie inside the record, and places
 * device-unit rectangles on the target via ToTarget; one rectangle out of range fails the whole
 * region.
 */
#include "platform/gdi/metafile/play/EmfPlayRegionData.h"

#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/Regions.h"
#include "platform/gdi/metafile/MetaRegionData.h"

namespace ZAV {
namespace Meta {

bool ReadRegionData(const EmfRecord& r, uint32_t at, uint32_t dataBytes, std::vector<RECT>& rects)
{
    // at is checked against r.size first, so r.size - at cannot wrap below zero.
    return at <= r.size && dataBytes <= r.size - at && ReadRegionData(r.data + at, dataBytes, rects);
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
        // Shifted by the target's window origin: a left edge ToTarget puts at 30, with origin x
        // 10, ends at 20.
        placed.push_back(RECT{on.left - origin.x, on.top - origin.y, on.right - origin.x, on.bottom - origin.y});
    }
    return Gdi::RectSet::FromRects(placed.data(), placed.size(), out);
}

}  // namespace Meta
}  // namespace ZAV
