// The clip records a metafile DC takes: EMR_INTERSECTCLIPRECT in logical
// units and EMR_EXTSELECTCLIPRGN with a region's rectangles in device units
// ([MS-EMF] RegionData with its 32-byte header), or none to remove it.
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/metafile/MetaBytes.h"
#include "platform/gdi/metafile/record/EmfRecording.h"
#include "platform/gdi/metafile/record/MetafileDC.h"

#include <algorithm>
#include <vector>

namespace ZAV {
namespace Meta {

namespace {

RECTL Rectl(const RECT& r)
{
    return RECTL{r.left, r.top, r.right, r.bottom};
}

// RgnDataSize, RegionMode, then the region's header and rectangles.
bool AppendRegion(EmfRecording& r, const Gdi::RectSet* shape, int mode)
{
    if (!shape)
        return AppendValues(r, EMR_EXTSELECTCLIPRGN, {0u, static_cast<uint32_t>(mode)});
    const std::vector<RECT>& rects = shape->Rects();
    const uint32_t rectBytes = static_cast<uint32_t>(rects.size() * 16);
    std::vector<uint8_t> body;
    RecordWriter w(body);
    for (uint32_t v : {kRegionHeaderBytes + rectBytes, static_cast<uint32_t>(mode), kRegionHeaderBytes, RDH_RECTANGLES,
                       static_cast<uint32_t>(rects.size()), rectBytes})
        w.Dword(v);
    w.Rectl(Rectl(shape->Bounds()));
    for (const RECT& rect : rects)
        w.Rectl(Rectl(rect));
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
