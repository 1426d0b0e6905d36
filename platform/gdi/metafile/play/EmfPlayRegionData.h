// The regions inside the records the player plays, read by
// MetaRegionData.h and placed on the target. Internal to the player's files.
#pragma once

#include "platform/gdi/RectSet.h"
#include "platform/gdi/metafile/play/EmfPlayContext.h"

#include <vector>

namespace ZAV {
namespace Meta {

// The rectangles of the RegionData of dataBytes at the offset; false when
// the data does not fit the record or is no sound RegionData.
bool ReadRegionData(const EmfRecord& record, uint32_t at, uint32_t dataBytes, std::vector<RECT>& rects);

// Rectangles in the metafile's device units as a region of the target's
// device; false when they land out of range or the region is too complex.
bool DeviceRegion(const PlayContext& context, const std::vector<RECT>& rects, Gdi::RectSet& out);

}  // namespace Meta
}  // namespace ZAV
