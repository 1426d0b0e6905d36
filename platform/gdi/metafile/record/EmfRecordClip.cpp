// The clip records a metafile DC takes: EMR_INTERSECTCLIPRECT in logical
// units and EMR_EXTSELECTCLIPRGN with a region's rectangles in device units
// (as RegionData), or none to remove it.
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/metafile/MetaRegionData.h"
#include "platform/gdi/metafile/record/EmfRecording.h"
#include "platform/gdi/metafile/record/MetafileDC.h"

#include <algorithm>
#include <vector>

namespace ZAV {
namespace Meta {

namespace {

// RgnDataSize, RegionMode, then the region's RegionData.
bool AppendRegion(EmfRecording& r, const Gdi::RectSet* shape, int mode)
{
    if (!shape)
        return AppendValues(r, EMR_EXTSELECTCLIPRGN, {0u, static_cast<uint32_t>(mode)});
    std::vector<uint8_t> body;
    RecordWriter w(body);
    w.Dword(RegionDataBytes(shape->Rects().size()));
    w.Dword(static_cast<uint32_t>(mode));
    WriteRegionData(w, shape->Rects());
    return AppendRecord(r, EMR_EXTSELECTCLIPRGN, body);
}

}  // namespace

int RecordClipRegion(EmfRecording& recording, HRGN region, int mode)
{
    const Gdi::Region* shape = Gdi::FindRegion(region);
    const bool removes = mode == RGN_COPY && !region;
    if ((!removes && !shape) || mode < RGN_AND || mode > RGN_COPY ||
        !AppendRegion(recording, removes ? nullptr : &shape->shape, mode))
        return Refuse(ERROR);
    return removes ? SIMPLEREGION : std::max(shape->shape.Kind(), int(SIMPLEREGION));
}

int RecordIntersectClip(EmfRecording& recording, int left, int top, int right, int bottom)
{
    const auto u = [](int v) { return static_cast<uint32_t>(v); };
    if (!AppendValues(recording, EMR_INTERSECTCLIPRECT, {u(left), u(top), u(right), u(bottom)}))
        return Refuse(ERROR);
    return SIMPLEREGION;
}

}  // namespace Meta
}  // namespace ZAV
