// The records that change the metafile DC's state: mapping, clipping,
// saved states; and those passed over because they change nothing the
// played records draw (or nothing on a true-colour target).
#include "platform/gdi/DCState.h"
#include "platform/gdi/metafile/play/EmfPlayTable.h"
#include "platform/gdi/metafile/MetaBytes.h"
#include "platform/gdi/metafile/MetafileLimits.h"

#include <algorithm>

namespace ZAV {
namespace Meta {

namespace {

DeviceBox Intersect(const DeviceBox& a, const DeviceBox& b)
{
    return DeviceBox{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                     std::min(a.bottom, b.bottom)};
}

constexpr uint32_t kValueBytes = 12;  // one 32-bit value
constexpr uint32_t kPointBytes = 16;  // two

// A setting that changes nothing the played records draw here.
PlayResult Nothing(PlayContext&, const EmfRecord&)
{
    return PlayResult::Played;
}

PlayResult SetMapMode(PlayContext& c, const EmfRecord& r)
{
    return c.state.mapping.SetMode(GetLong(r.data + 8)) ? PlayResult::Played : PlayResult::PassedOver;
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

// Lines and fills mixed with the target (XOR and the like) would be drawn
// as plain copies.
PlayResult SetRop2(PlayContext&, const EmfRecord& r)
{
    return GetDword(r.data + 8) == R2_COPYPEN ? PlayResult::Played : PlayResult::PassedOver;
}

void ClipTo(PlayState& s, const DeviceBox& box, bool replace)
{
    s.clip = s.hasClip && !replace ? Intersect(s.clip, box) : box;
    s.hasClip = true;
}

PlayResult IntersectClip(PlayContext& c, const EmfRecord& record)
{
    PlayState& s = c.state;
    const RECTL r = GetRectl(record.data + 8);
    const double x0 = s.mapping.X(r.left), x1 = s.mapping.X(r.right);
    const double y0 = s.mapping.Y(r.top), y1 = s.mapping.Y(r.bottom);
    ClipTo(s, DeviceBox{std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)}, false);
    return PlayResult::Played;
}

// EMR_EXTSELECTCLIPRGN: RgnDataSize, RegionMode, then RegionData (a 32-byte
// header with the rectangle count, then the rectangles, in device units).
PlayResult SelectClipRegion(PlayContext& c, const EmfRecord& record)
{
    PlayState& s = c.state;
    const uint32_t dataBytes = GetDword(record.data + 8);
    const uint32_t mode = GetDword(record.data + 12);
    if (mode == RGN_COPY && dataBytes == 0) {
        s.hasClip = false;
        return PlayResult::Played;
    }
    if (dataBytes < kRegionHeaderBytes || dataBytes > record.size - 16)
        return PlayResult::Damaged;
    const uint8_t* region = record.data + 16;
    const uint32_t count = GetDword(region + 8);
    if (GetDword(region) != kRegionHeaderBytes || GetDword(region + 4) != RDH_RECTANGLES ||
        uint64_t(count) * 16 > dataBytes - kRegionHeaderBytes)
        return PlayResult::Damaged;
    if (count > 1 || (mode != RGN_COPY && mode != RGN_AND))
        return PlayResult::PassedOver;  // only rectangular regions are played
    const RECTL r = count ? GetRectl(region + kRegionHeaderBytes) : RECTL{0, 0, 0, 0};
    ClipTo(s, DeviceBox{double(r.left), double(r.top), double(r.right), double(r.bottom)}, mode == RGN_COPY);
    return PlayResult::Played;
}

PlayResult Save(PlayContext& c, const EmfRecord&)
{
    if (static_cast<int>(c.saved.size()) >= kMaxSaveDepth)
        return PlayResult::PassedOver;
    c.saved.push_back(c.state);
    return PlayResult::Played;
}

PlayResult Restore(PlayContext& c, const EmfRecord& r)
{
    const int32_t level = GetLong(r.data + 8);
    const int keep = Gdi::SavesKeptByRestore(static_cast<int>(c.saved.size()), level);
    if (keep < 0)
        return PlayResult::PassedOver;  // no such saved state
    c.state = c.saved[static_cast<size_t>(keep)];
    c.saved.resize(static_cast<size_t>(keep));
    return PlayResult::Played;
}

}  // namespace

RecordFamily StateRecords()
{
    return {
        {EMR_HEADER, kEnhRecordHead, Nothing},
        {EMR_EOF, kEofBytes, Nothing},
        {EMR_GDICOMMENT, kValueBytes, Nothing},  // EMF+ records inside comments too: the GDI records draw the picture
        {EMR_SETSTRETCHBLTMODE, kValueBytes, Nothing},  // every stretch takes the nearest pixel here
        {EMR_SETBRUSHORGEX, kPointBytes, Nothing},
        {EMR_SETMAPPERFLAGS, kValueBytes, Nothing},
        {EMR_SETCOLORADJUSTMENT, kEnhRecordHead + 24, Nothing},  // a ColorAdjustment object
        {EMR_SETMETARGN, kEnhRecordHead, Nothing},
        {EMR_SETICMMODE, kValueBytes, Nothing},
        {EMR_SETTEXTJUSTIFICATION, kPointBytes, Nothing},
        {EMR_SETMAPMODE, kValueBytes, SetMapMode},
        {EMR_SETWINDOWEXTEX, kPointBytes, SetOriginOrExtent},
        {EMR_SETWINDOWORGEX, kPointBytes, SetOriginOrExtent},
        {EMR_SETVIEWPORTEXTEX, kPointBytes, SetOriginOrExtent},
        {EMR_SETVIEWPORTORGEX, kPointBytes, SetOriginOrExtent},
        {EMR_INTERSECTCLIPRECT, kEnhRecordHead + 16, IntersectClip},
        {EMR_EXTSELECTCLIPRGN, kEnhRecordHead + 8, SelectClipRegion},
        {EMR_SAVEDC, kEnhRecordHead, Save},
        {EMR_RESTOREDC, kValueBytes, Restore},
        {EMR_SETLAYOUT, kValueBytes, SetLayout},
        {EMR_SETROP2, kValueBytes, SetRop2},
    };
}

}  // namespace Meta
}  // namespace ZAV
