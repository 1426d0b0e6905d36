// The clip records ([MS-EMF] 2.3.2 clipping records, EMR_SELECTCLIPPATH
// and EMR_SETMETARGN). The play keeps its clip in the target's device
// pixels, inside the clip the target had when the play began (its meta
// region); each record runs the graphics layer's canvas clip call on the
// play's own state.
#include "platform/gdi/Regions.h"
#include "platform/gdi/draw/Paths.h"
#include "platform/gdi/metafile/MetaBytes.h"
#include "platform/gdi/metafile/play/EmfPlayRegionData.h"
#include "platform/gdi/metafile/play/EmfPlayTable.h"

namespace ZAV {
namespace Meta {

namespace {

// What a clip call gave: a call the layer refuses (a mode it does not know,
// a region past its ceiling) leaves the clip as it was and the record is
// passed over, as the platform passes it over.
PlayResult Clipped(int kind)
{
    return kind == ERROR ? PlayResult::PassedOver : PlayResult::Played;
}

// EMR_INTERSECTCLIPRECT and EMR_EXCLUDECLIPRECT: a logical rectangle.
template <int Mode>
PlayResult ClipRect(PlayContext&, const Gdi::Canvas& on, const EmfRecord& r)
{
    const RECTL b = GetRectl(r.data + kEnhRecordHead);
    return Clipped(Gdi::CombineClipRect(on, b.left, b.top, b.right, b.bottom, Mode));
}

// EMR_OFFSETCLIPRGN: a logical distance.
PlayResult OffsetClip(PlayContext&, const Gdi::Canvas& on, const EmfRecord& r)
{
    const int32_t x = GetLong(r.data + kEnhRecordHead), y = GetLong(r.data + kEnhRecordHead + 4);
    return Clipped(Gdi::OffsetClip(on, x, y));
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
        return OnTarget(c,
                        [&](const Gdi::Canvas& on) { return Clipped(Gdi::CombineClipRegion(on, nullptr, RGN_COPY)); });
    }
    std::vector<RECT> rects;
    if (!ReadRegionData(r, kExtSelectClipRgnBytes, dataBytes, rects))
        return PlayResult::Damaged;
    Gdi::RectSet region;
    if (!DeviceRegion(c, rects, region))
        return PlayResult::PassedOver;
    return OnTarget(c, [&](const Gdi::Canvas& on) { return Clipped(Gdi::CombineClipRegion(on, &region, mode)); });
}

// EMR_SELECTCLIPPATH: the play's path, in the record's mode.
PlayResult SelectClipPathRecord(PlayContext&, const Gdi::Canvas& on, const EmfRecord& r)
{
    return Clipped(Gdi::SelectClipPath(on, GetLong(r.data + kEnhRecordHead)));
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
        {EMR_INTERSECTCLIPRECT, kRectBytes, Drawn<ClipRect<RGN_AND>>},
        {EMR_EXCLUDECLIPRECT, kRectBytes, Drawn<ClipRect<RGN_DIFF>>},
        {EMR_OFFSETCLIPRGN, kPointBytes, Drawn<OffsetClip>},
        {EMR_EXTSELECTCLIPRGN, kExtSelectClipRgnBytes, SelectClipRegion},
        {EMR_SELECTCLIPPATH, kValueBytes, Drawn<SelectClipPathRecord>},
        {EMR_SETMETARGN, kEnhRecordHead, SetMetaRegion},
    };
}

}  // namespace Meta
}  // namespace ZAV
