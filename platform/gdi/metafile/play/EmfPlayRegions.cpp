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

// The record's region as a handle, freed by its holder.
class RecordRegion {
public:
    RecordRegion(const EmfRecord& r, uint32_t at)
    {
        std::vector<RECT> rects;
        m_sound = ReadRegionData(r, at, GetDword(r.data + kBoundsEnd), rects);
        if (m_sound)
            m_handle = MakeRegion(rects);
    }
    ~RecordRegion() { DeleteObject(m_handle); }
    RecordRegion(const RecordRegion&) = delete;
    RecordRegion& operator=(const RecordRegion&) = delete;

    bool Sound() const { return m_sound; }
    HRGN Handle() const { return m_handle; }

private:
    bool m_sound = false;
    HRGN m_handle = nullptr;
};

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
    RecordRegion region(r, at);
    if (!region.Sound())
        return PlayResult::Damaged;
    return region.Handle() && paint(region.Handle()) ? PlayResult::Played : PlayResult::PassedOver;
}

// EMR_FILLRGN: Bounds, RgnDataSize, ihBrush, RgnData.
PlayResult FillRegion(PlayContext& c, const EmfRecord& r)
{
    HBRUSH brush = BrushAt(c, GetDword(r.data + kBoundsEnd + 4));
    return PaintRegion(r, kFillBytes, [&](HRGN region) { return brush && FillRgn(c.dc, region, brush); });
}

// EMR_PAINTRGN and EMR_INVERTRGN: Bounds, RgnDataSize, RgnData.
PlayResult PaintOrInvertRegion(PlayContext& c, const EmfRecord& r)
{
    const bool invert = r.type == EMR_INVERTRGN;
    return PaintRegion(r, kPaintBytes,
                       [&](HRGN region) { return invert ? InvertRgn(c.dc, region) : PaintRgn(c.dc, region); });
}

// EMR_FRAMERGN: Bounds, RgnDataSize, ihBrush, Width, Height, RgnData.
PlayResult FrameRegion(PlayContext& c, const EmfRecord& r)
{
    HBRUSH brush = BrushAt(c, GetDword(r.data + kBoundsEnd + 4));
    const int32_t width = GetLong(r.data + kBoundsEnd + 8), height = GetLong(r.data + kBoundsEnd + 12);
    return PaintRegion(r, kFrameBytes,
                       [&](HRGN region) { return brush && FrameRgn(c.dc, region, brush, width, height); });
}

// EMR_EXTFLOODFILL: Start, Color, FloodFillMode. A start outside the clip
// fills nothing, as on the platform.
PlayResult FloodFill(PlayContext& c, const EmfRecord& r)
{
    const uint8_t* p = r.data + kEnhRecordHead;
    const uint32_t mode = GetDword(p + 12);
    if (mode != FLOODFILLBORDER && mode != FLOODFILLSURFACE)
        return PlayResult::PassedOver;
    ExtFloodFill(c.dc, GetLong(p), GetLong(p + 4), GetDword(p + 8), mode);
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
        {EMR_FILLRGN, kFillBytes, Drawn<FillRegion>},
        {EMR_PAINTRGN, kPaintBytes, Drawn<PaintOrInvertRegion>},
        {EMR_INVERTRGN, kPaintBytes, Drawn<PaintOrInvertRegion>},
        {EMR_FRAMERGN, kFrameBytes, Drawn<FrameRegion>},
        {EMR_EXTFLOODFILL, kFloodBytes, Drawn<FloodFill>},
        {EMR_SETMITERLIMIT, kValueBytes, SetMiterLimit},
    };
}

}  // namespace Meta
}  // namespace ZAV
