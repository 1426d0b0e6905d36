// The region drawing records (EMR_FILLRGN, EMR_PAINTRGN, EMR_FRAMERGN,
// EMR_INVERTRGN; [MS-EMF] 2.3.5), EMR_EXTFLOODFILL and the miter limit the
// pens join with. Regions of these records are in logical units.
#include "platform/gdi/Objects.h"
#include "platform/gdi/draw/RegionPaint.h"
#include "platform/gdi/metafile/MetaBytes.h"
#include "platform/gdi/metafile/play/EmfPlayRegionData.h"
#include "platform/gdi/metafile/play/EmfPlayTable.h"

#include <cmath>
#include <cstring>

namespace ZAV {
namespace Meta {

namespace {

constexpr uint32_t kPaintBytes = kBoundsEnd + 4;       // RgnDataSize
constexpr uint32_t kFillBytes = kBoundsEnd + 8;        // RgnDataSize, ihBrush
constexpr uint32_t kFrameBytes = kBoundsEnd + 16;      // RgnDataSize, ihBrush, Width, Height
constexpr uint32_t kFloodBytes = kEnhRecordHead + 16;  // Start, Color, FloodFillMode

// A brush of the object table or a stock one; null for another object.
HBRUSH BrushAt(const PlayContext& c, uint32_t index)
{
    HGDIOBJ object = (index & kStockObjectFlag) ? GetStockObject(static_cast<int>(index & ~kStockObjectFlag))
                     : index < c.objects.size() ? c.objects[index]
                                                : nullptr;
    return Gdi::FindAs<Gdi::Brush>(object, Gdi::Kind::Brush) ? object : nullptr;
}

// Paints a sound region; a region the layer cannot hold, or a brush that is
// not one, passes the record over.
template <class Paint>
PlayResult PaintRegion(const EmfRecord& r, uint32_t at, Paint paint)
{
    std::vector<RECT> rects;
    if (!ReadRegionData(r, at, GetDword(r.data + kBoundsEnd), rects))
        return PlayResult::Damaged;
    Gdi::RectSet shape;
    if (!Gdi::RectSet::FromRects(rects.data(), rects.size(), shape))
        return PlayResult::PassedOver;
    return paint(shape) ? PlayResult::Played : PlayResult::PassedOver;
}

// EMR_FILLRGN: Bounds, RgnDataSize, ihBrush, RgnData.
PlayResult FillRegion(PlayContext& c, const Gdi::Canvas& on, const EmfRecord& r)
{
    HBRUSH brush = BrushAt(c, GetDword(r.data + kBoundsEnd + 4));
    return PaintRegion(r, kFillBytes,
                       [&](const Gdi::RectSet& region) { return brush && Gdi::FillRegion(on, region, brush); });
}

// EMR_PAINTRGN: Bounds, RgnDataSize, RgnData; in the selected brush.
PlayResult PaintRegionRecord(PlayContext&, const Gdi::Canvas& on, const EmfRecord& r)
{
    return PaintRegion(r, kPaintBytes,
                       [&](const Gdi::RectSet& region) { return Gdi::FillRegion(on, region, nullptr); });
}

// EMR_INVERTRGN: as EMR_PAINTRGN.
PlayResult InvertRegion(PlayContext&, const Gdi::Canvas& on, const EmfRecord& r)
{
    return PaintRegion(r, kPaintBytes, [&](const Gdi::RectSet& region) { return Gdi::InvertRegion(on, region); });
}

// EMR_FRAMERGN: Bounds, RgnDataSize, ihBrush, Width, Height, RgnData.
PlayResult FrameRegion(PlayContext& c, const Gdi::Canvas& on, const EmfRecord& r)
{
    HBRUSH brush = BrushAt(c, GetDword(r.data + kBoundsEnd + 4));
    const int32_t width = GetLong(r.data + kBoundsEnd + 8), height = GetLong(r.data + kBoundsEnd + 12);
    return PaintRegion(r, kFrameBytes, [&](const Gdi::RectSet& region) {
        return brush && Gdi::FrameRegion(on, region, brush, width, height);
    });
}

// EMR_EXTFLOODFILL: Start, Color, FloodFillMode. A start outside the clip
// fills nothing, as on the platform.
PlayResult FloodFill(PlayContext&, const Gdi::Canvas& on, const EmfRecord& r)
{
    const uint8_t* p = r.data + kEnhRecordHead;
    const uint32_t mode = GetDword(p + 12);
    if (mode != FLOODFILLBORDER && mode != FLOODFILLSURFACE)
        return PlayResult::PassedOver;
    Gdi::FloodFill(on, GetLong(p), GetLong(p + 4), GetDword(p + 8), mode);
    return PlayResult::Played;
}

// EMR_SETMITERLIMIT: the limit as the 32-bit float writers store (the
// layout names an integer; a value too small to be a float's bits is read
// as one).
PlayResult SetMiterLimit(PlayContext& c, const EmfRecord& r)
{
    const uint32_t bits = GetDword(r.data + kEnhRecordHead);
    float limit = 0;
    std::memcpy(&limit, &bits, sizeof limit);
    if (bits < 0x00800000u)
        limit = float(bits);
    if (!(limit >= 1) || !std::isfinite(limit))
        return PlayResult::PassedOver;
    c.state.draw.miterLimit = limit;
    return PlayResult::Played;
}

}  // namespace

RecordFamily RegionRecords()
{
    return {
        {EMR_FILLRGN, kFillBytes, Drawn<FillRegion>},      {EMR_PAINTRGN, kPaintBytes, Drawn<PaintRegionRecord>},
        {EMR_INVERTRGN, kPaintBytes, Drawn<InvertRegion>}, {EMR_FRAMERGN, kFrameBytes, Drawn<FrameRegion>},
        {EMR_EXTFLOODFILL, kFloodBytes, Drawn<FloodFill>}, {EMR_SETMITERLIMIT, kValueBytes, SetMiterLimit},
    };
}

}  // namespace Meta
}  // namespace ZAV
