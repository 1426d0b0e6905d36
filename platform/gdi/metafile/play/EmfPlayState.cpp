// The records that change the metafile DC's state: mapping, saved states
// (the clip records have a file of their own); and those passed over because they change nothing the
// played records draw (or nothing on a true-colour target).
#include "platform/gdi/metafile/play/EmfPlayTable.h"
#include "platform/gdi/metafile/MetaBytes.h"

namespace ZAV {
namespace Meta {

namespace {

// A setting that changes nothing the played records draw here.
PlayResult Nothing(PlayContext&, const EmfRecord&)
{
    return PlayResult::Played;
}

// EMR_GDICOMMENT: DataSize, then the data. EMF+ records inside a comment
// are passed over, as the graphics interface passes them over: the GDI
// records of a dual file draw its picture. Other comments say nothing to
// draw.
PlayResult Comment(PlayContext&, const EmfRecord& r)
{
    constexpr uint32_t kEmfPlusSignature = 0x2B464D45;  // "EMF+"
    const uint32_t dataBytes = GetDword(r.data + 8);
    if (dataBytes > r.size - 12)
        return PlayResult::Damaged;
    return dataBytes >= 4 && GetDword(r.data + 12) == kEmfPlusSignature ? PlayResult::PassedOver : PlayResult::Played;
}

PlayResult SetMapMode(PlayContext& c, const EmfRecord& r)
{
    return c.state.mapping.SetMode(GetLong(r.data + 8)) ? PlayResult::Played : PlayResult::PassedOver;
}

// EMR_SCALEVIEWPORTEXTEX and EMR_SCALEWINDOWEXTEX: xNum, xDenom, yNum,
// yDenom.
PlayResult ScaleExtent(PlayContext& c, const EmfRecord& r)
{
    const uint8_t* p = r.data + kEnhRecordHead;
    return c.state.mapping.ScaleExtent(r.type, GetLong(p), GetLong(p + 4), GetLong(p + 8), GetLong(p + 12))
               ? PlayResult::Played
               : PlayResult::PassedOver;
}

PlayResult SetOriginOrExtent(PlayContext& c, const EmfRecord& r)
{
    return c.state.mapping.SetOriginOrExtent(r.type, GetLong(r.data + 8), GetLong(r.data + 12))
               ? PlayResult::Played
               : PlayResult::PassedOver;
}

// Right-to-left layouts are not played.
PlayResult SetLayout(PlayContext&, const EmfRecord& r)
{
    return GetDword(r.data + 8) == 0 ? PlayResult::Played : PlayResult::PassedOver;
}

// Past the depth ceiling or the path budget a save is passed over, and the
// restores after it count only the saves kept.
PlayResult Save(PlayContext& c, const EmfRecord&)
{
    return c.saved.Save(c.state) != 0 ? PlayResult::Played : PlayResult::PassedOver;
}

PlayResult Restore(PlayContext& c, const EmfRecord& r)
{
    // Passed over for a level that names no saved state.
    return c.saved.Restore(GetLong(r.data + 8), c.state) ? PlayResult::Played : PlayResult::PassedOver;
}

}  // namespace

RecordFamily StateRecords()
{
    return {
        {EMR_HEADER, kEnhRecordHead, Nothing},
        {EMR_EOF, kEofBytes, Nothing},
        {EMR_GDICOMMENT, kValueBytes, Comment},
        {EMR_SETMAPPERFLAGS, kValueBytes, Nothing},
        {EMR_SETCOLORADJUSTMENT, kEnhRecordHead + 24, Nothing},  // a ColorAdjustment object
        {EMR_SETICMMODE, kValueBytes, Nothing},
        {EMR_SETTEXTJUSTIFICATION, kPointBytes, Nothing},
        {EMR_SETMAPMODE, kValueBytes, SetMapMode},
        {EMR_SETWINDOWEXTEX, kPointBytes, SetOriginOrExtent},
        {EMR_SETWINDOWORGEX, kPointBytes, SetOriginOrExtent},
        {EMR_SETVIEWPORTEXTEX, kPointBytes, SetOriginOrExtent},
        {EMR_SETVIEWPORTORGEX, kPointBytes, SetOriginOrExtent},
        {EMR_SCALEVIEWPORTEXTEX, kEnhRecordHead + 16, ScaleExtent},
        {EMR_SCALEWINDOWEXTEX, kEnhRecordHead + 16, ScaleExtent},
        {EMR_SAVEDC, kEnhRecordHead, Save},
        {EMR_RESTOREDC, kValueBytes, Restore},
        {EMR_SETLAYOUT, kValueBytes, SetLayout},
    };
}

}  // namespace Meta
}  // namespace ZAV
