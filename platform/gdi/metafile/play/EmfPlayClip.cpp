// The clip records ([MS-EMF] 2.3.2 clipping records, EMR_SELECTCLIPPATH
// and EMR_SETMETARGN). The play keeps its clip in the target's device
// pixels, inside the clip the target had when the play began (its meta
// region); each record runs the graphics layer's own clip call on the
// target with the play's mapping, and keeps the clip that call leaves.
#include "platform/gdi/Regions.h"
#include "platform/gdi/draw/Paths.h"
#include "platform/gdi/metafile/MetaBytes.h"
#include "platform/gdi/metafile/play/EmfPlayRegionData.h"
#include "platform/gdi/metafile/play/EmfPlayTable.h"

namespace ZAV {
namespace Meta {

namespace {

// Runs a clip call on the target, with the play's transform and clip handed
// over first; the clip it leaves becomes the play's. A call the layer
// refuses (a mode it does not know, a region past its ceiling) changes
// nothing and the record is passed over, as the platform passes it over.
template <class Call>
PlayResult ClipOnTarget(PlayContext& c, Call call)
{
    if (!PrepareTarget(c))
        return PlayResult::PassedOver;
    const int kind = call(*c.target);
    if (kind != ERROR)
        c.state.draw.clip = c.target->clip;
    RestoreTargetClip(c);
    return kind == ERROR ? PlayResult::PassedOver : PlayResult::Played;
}

// EMR_INTERSECTCLIPRECT and EMR_EXCLUDECLIPRECT: a logical rectangle.
PlayResult ClipRect(PlayContext& c, const EmfRecord& r)
{
    const RECTL b = GetRectl(r.data + kEnhRecordHead);
    const int mode = r.type == EMR_INTERSECTCLIPRECT ? RGN_AND : RGN_DIFF;
    return ClipOnTarget(c,
                        [&](Gdi::DC& dc) { return Gdi::CombineClipRect(dc, b.left, b.top, b.right, b.bottom, mode); });
}

// EMR_OFFSETCLIPRGN: a logical distance.
PlayResult OffsetClip(PlayContext& c, const EmfRecord& r)
{
    const int32_t x = GetLong(r.data + kEnhRecordHead), y = GetLong(r.data + kEnhRecordHead + 4);
    return ClipOnTarget(c, [&](Gdi::DC& dc) { return Gdi::OffsetClip(dc, x, y); });
}

// EMR_EXTSELECTCLIPRGN: RgnDataSize, RegionMode, then RegionData in the
// metafile's device units; no data with RGN_COPY removes the clip.
PlayResult SelectClipRegion(PlayContext& c, const EmfRecord& r)
{
    const uint32_t dataBytes = GetDword(r.data + kEnhRecordHead);
    const int mode = GetLong(r.data + kEnhRecordHead + 4);
    if (dataBytes == 0) {
        if (mode != RGN_COPY)
            return PlayResult::PassedOver;
        return ClipOnTarget(c, [](Gdi::DC& dc) { return Gdi::CombineClipRegion(dc, nullptr, RGN_COPY); });
    }
    std::vector<RECT> rects;
    if (!ReadRegionData(r, kExtSelectClipRgnBytes, dataBytes, rects))
        return PlayResult::Damaged;
    Gdi::RectSet region;
    if (!DeviceRegion(c, rects, region))
        return PlayResult::PassedOver;
    return ClipOnTarget(c, [&](Gdi::DC& dc) { return Gdi::CombineClipRegion(dc, &region, mode); });
}

// EMR_SELECTCLIPPATH: the path the target holds, in the record's mode.
PlayResult SelectClipPathRecord(PlayContext& c, const EmfRecord& r)
{
    const int mode = GetLong(r.data + kEnhRecordHead);
    // FALSE, when there is no path or the mode is unknown, is ERROR.
    return ClipOnTarget(c, [&](Gdi::DC&) { return int(SelectClipPath(c.dc, mode)); });
}

// EMR_SETMETARGN: the clip joins the meta region, later clips stay inside it.
PlayResult SetMetaRegion(PlayContext& c, const EmfRecord&)
{
    c.state.draw.clip.SetMeta();
    return PlayResult::Played;
}

}  // namespace

RecordFamily ClipRecords()
{
    return {
        {EMR_INTERSECTCLIPRECT, kRectBytes, ClipRect},
        {EMR_EXCLUDECLIPRECT, kRectBytes, ClipRect},
        {EMR_OFFSETCLIPRGN, kPointBytes, OffsetClip},
        {EMR_EXTSELECTCLIPRGN, kExtSelectClipRgnBytes, SelectClipRegion},
        {EMR_SELECTCLIPPATH, kValueBytes, SelectClipPathRecord},
        {EMR_SETMETARGN, kEnhRecordHead, SetMetaRegion},
    };
}

}  // namespace Meta
}  // namespace ZAV
