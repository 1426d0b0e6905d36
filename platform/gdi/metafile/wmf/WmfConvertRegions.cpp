// Old-style regions ([MS-WMF] 2.2.1.5 Region object, 2.3.4.6
// META_CREATEREGION) and the records that use them. The enhanced format
// has no region objects: each record that names a region carries its
// rectangles as RegionData ([MS-EMF] 2.2.24), in device units for the clip
// and in logical units for the drawing records.
#include "platform/PlatformLimits.h"
#include "platform/gdi/metafile/MetaRegionData.h"
#include "platform/gdi/metafile/MetafileLimits.h"
#include "platform/gdi/metafile/wmf/WmfConvert.h"
#include "platform/gdi/metafile/wmf/WmfFieldValues.h"

#include <algorithm>
#include <cmath>

namespace ZAV {
namespace Meta {

namespace {

constexpr size_t kRegionParamBytes = 22;  // up to and with BoundingRectangle
constexpr size_t kScanFixedBytes = 8;     // Count, Top, Bottom, Count2

enum class ScanRead { Whole, PastRecord, PastCeiling };

// The scans of a region: each a band from Top to Bottom holding Count / 2
// pairs of Left and Right. PastRecord when a scan runs past the
// parameters; PastCeiling when the region holds more rectangles than the
// graphics layer makes a region of (those past it are not kept).
ScanRead ReadScans(const WmfRecord& w, std::vector<RECTL>& rectangles)
{
    const uint16_t scans = GetWord(w.params + 10);
    size_t at = kRegionParamBytes;
    bool pastCeiling = false;
    for (uint16_t s = 0; s < scans; ++s) {
        if (w.paramBytes - at < kScanFixedBytes)
            return ScanRead::PastRecord;
        const uint16_t count = GetWord(w.params + at);
        const size_t pairs = count / 2;
        if ((w.paramBytes - at - kScanFixedBytes) / 4 < pairs)
            return ScanRead::PastRecord;
        pastCeiling = pastCeiling || rectangles.size() + pairs > kMaxRegionRects;
        const int32_t top = GetShort(w.params + at + 2), bottom = GetShort(w.params + at + 4);
        for (size_t i = 0; i < pairs && !pastCeiling; ++i) {
            const uint8_t* pair = w.params + at + 6 + 4 * i;
            rectangles.push_back(RECTL{GetShort(pair), top, GetShort(pair + 2), bottom});
        }
        at += kScanFixedBytes + 4 * pairs;
    }
    return pastCeiling ? ScanRead::PastCeiling : ScanRead::Whole;
}

// META_CREATEREGION: nextInChain, ObjectType (6), ObjectCount, RegionSize,
// ScanCount, maxScan, BoundingRectangle, then the scans. A region past the
// graphics layer's ceiling cannot be made: its index is taken, as the
// platform's failed object takes one, and holds nothing to draw.
Outcome CreateRegion(WmfConversion& c, const WmfRecord& w)
{
    std::vector<RECTL> rectangles;
    if (GetWord(w.params + 2) != kRegionObjectType)
        return Outcome::Broken;
    const ScanRead read = ReadScans(w, rectangles);
    if (read == ScanRead::PastRecord)
        return Outcome::Broken;
    uint32_t index = 0;
    if (!TakeWmfObject(c.objects, read == ScanRead::Whole ? WmfObjectKind::Region : WmfObjectKind::Other, index))
        return Outcome::Broken;
    if (read != ScanRead::Whole)
        return Outcome::Failed;
    c.objects.entries[index].rectangles = std::move(rectangles);
    return Outcome::Converted;
}

// Every region a record carries is written out whole: false once the
// conversion's rectangles would pass kMaxConvertedRegionRects.
bool SpendRegionRects(WmfConversion& c, size_t rectangles)
{
    if (rectangles > kMaxConvertedRegionRects - c.regionRectsWritten)
        return false;
    c.regionRectsWritten += rectangles;
    return true;
}

LONG DevicePixel(double value)
{
    return static_cast<LONG>(std::lround(std::clamp(value, -kMaxPlayCoordinate, kMaxPlayCoordinate)));
}

// A logical rectangle through the recording's mapping, its sides ordered.
RECTL ToDevice(const MetaMapping& m, const RECTL& r)
{
    const LONG x0 = DevicePixel(m.X(r.left)), x1 = DevicePixel(m.X(r.right));
    const LONG y0 = DevicePixel(m.Y(r.top)), y1 = DevicePixel(m.Y(r.bottom));
    return RECTL{std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)};
}

// EMR_EXTSELECTCLIPRGN: RgnDataSize, RegionMode, RegionData.
bool AppendClip(EmfRecording& r, const std::vector<RECTL>* deviceRectangles)
{
    if (!deviceRectangles)
        return AppendValues(r, EMR_EXTSELECTCLIPRGN, {0u, static_cast<uint32_t>(RGN_COPY)});
    RecordBody b;
    b.w.Dword(RegionDataBytes(deviceRectangles->size()));
    b.w.Dword(RGN_COPY);
    WriteRegionData(b.w, *deviceRectangles);
    return AppendRecord(r, EMR_EXTSELECTCLIPRGN, b.bytes);
}

// META_SELECTCLIPREGION: the region at the index becomes the clip; an
// index that holds no region removes the clip, as the null region a
// recording program selected to end its clipping.
Outcome SelectClipRegion(WmfConversion& c, const WmfRecord& w)
{
    const WmfObject* object = FindWmfObject(c.objects, GetWord(w.params));
    if (!object || object->kind != WmfObjectKind::Region)
        return Check(AppendClip(*c.recording, nullptr));
    return SelectClipRectangles(c, object->rectangles);
}

// META_OFFSETCLIPRGN: YOffset, XOffset in logical units.
Outcome OffsetClip(WmfConversion& c, const WmfRecord& w)
{
    return Check(
        AppendValues(*c.recording, EMR_OFFSETCLIPRGN,
                     {static_cast<uint32_t>(GetShort(w.params + 2)), static_cast<uint32_t>(GetShort(w.params))}));
}

// The enhanced brush index of an old-style one; 0 when it names no brush.
uint32_t BrushIndex(WmfConversion& c, uint16_t index)
{
    const WmfObject* object = FindWmfObject(c.objects, index);
    return object && object->kind == WmfObjectKind::Brush ? index + 1u : 0u;
}

// META_FILLREGION (Region, Brush), META_FRAMEREGION (Region, Brush,
// Height, Width), META_INVERTREGION and META_PAINTREGION (Region):
// EMR_FILLRGN, EMR_FRAMERGN, EMR_INVERTRGN and EMR_PAINTRGN of Bounds,
// cbRgnData, the brush and the frame's size where they take them, then the
// region in logical units.
Outcome DrawRegion(WmfConversion& c, const WmfRecord& w)
{
    const WmfObject* region = FindWmfObject(c.objects, GetWord(w.params));
    if (!region)
        return Outcome::Failed;
    if (region->kind != WmfObjectKind::Region)
        return Outcome::PassedOver;
    const bool brushed = w.function == META_FILLREGION || w.function == META_FRAMEREGION;
    const uint32_t brush = brushed ? BrushIndex(c, GetWord(w.params + 2)) : 0;
    if (brushed && brush == 0)
        return Outcome::PassedOver;
    if (!SpendRegionRects(c, region->rectangles.size()))
        return Outcome::Broken;
    EmfRecording& r = *c.recording;
    std::vector<POINT> corners;
    corners.reserve(region->rectangles.size() * 2);
    for (const RECTL& box : region->rectangles)
        corners.insert(corners.end(), {POINT{box.left, box.top}, POINT{box.right, box.bottom}});
    RecordBody b;
    b.w.Rectl(JoinBounds(r, corners));
    b.w.Dword(RegionDataBytes(region->rectangles.size()));
    if (brushed)
        b.w.Dword(brush);
    if (w.function == META_FRAMEREGION)
        b.w.Long(GetShort(w.params + 6)), b.w.Long(GetShort(w.params + 4));
    WriteRegionData(b.w, region->rectangles);
    const uint32_t type = w.function == META_FILLREGION     ? EMR_FILLRGN
                          : w.function == META_FRAMEREGION  ? EMR_FRAMERGN
                          : w.function == META_INVERTREGION ? EMR_INVERTRGN
                                                            : EMR_PAINTRGN;
    return Check(AppendRecord(r, type, b.bytes));
}

}  // namespace

Outcome SelectClipRectangles(WmfConversion& c, const std::vector<RECTL>& rectangles)
{
    if (!SpendRegionRects(c, rectangles.size()))
        return Outcome::Broken;
    std::vector<RECTL> device;
    device.reserve(rectangles.size());
    for (const RECTL& r : rectangles)
        device.push_back(ToDevice(c.recording->mapping, r));
    return Check(AppendClip(*c.recording, &device));
}

WmfFamily WmfRegionConversions()
{
    return {
        {META_CREATEREGION, kWmfRecordHead + kRegionParamBytes, CreateRegion},
        {META_SELECTCLIPREGION, kWmfRecordHead + 2, SelectClipRegion},
        {META_OFFSETCLIPRGN, kWmfRecordHead + 4, OffsetClip},
        {META_FILLREGION, kWmfRecordHead + 4, DrawRegion},
        {META_FRAMEREGION, kWmfRecordHead + 8, DrawRegion},
        {META_INVERTREGION, kWmfRecordHead + 2, DrawRegion},
        {META_PAINTREGION, kWmfRecordHead + 2, DrawRegion},
    };
}

}  // namespace Meta
}  // namespace ZAV
