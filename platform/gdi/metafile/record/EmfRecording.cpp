/*
 * Builds the records a metafile DC collects, each one a Type, a Size and a body, appended in order
 * to one byte vector. AppendValues and AppendRecord write plain records, and AppendBitmapRecord
 * lays out the four bitmap records' fixed fields, BITMAPINFO and bits. JoinBounds and DeviceBounds
 * map logical coordinates through the recording's mapping into reference-device pixels and grow
 * the running inclusive bounds. The state recorders change the mapping, or the saved stack, only
 * after their record is written, so both match what a player replaying the records would hold.
 * Each appender refuses once the count is within two of kMaxMetafileRecords.
 */
#include "platform/gdi/metafile/record/EmfRecording.h"

#include "platform/gdi/metafile/MetaBytes.h"
#include "platform/gdi/metafile/MetafileLimits.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace ZAV {
namespace Meta {

namespace {

// A recording may grow to the largest picture plus its records.
constexpr uint64_t kMaxRecordingBytes = uint64_t(kMaxMetafileImageBytes) + (1u << 20);

// The size of a record's fixed part, which includes the Type, Size and Bounds fields. Any type
// other than the first three gets the EMR_STRETCHDIBITS size.
uint32_t FixedBytes(uint32_t type)
{
    switch (type) {
    case EMR_BITBLT:
        return kBitBltFixedBytes;
    case EMR_STRETCHBLT:
        return kStretchBltFixedBytes;
    case EMR_SETDIBITSTODEVICE:
        return kSetDIBitsFixedBytes;
    default:
        return kStretchDIBitsFixedBytes;
    }
}

// The float's bit pattern is copied through memcpy, which avoids an aliasing cast.
uint32_t FloatBits(float value)
{
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// A mapped coordinate as a 32-bit pixel, held inside the field's range.
LONG Pixel(double value)
{
    // The lower limit is one above INT32_MIN, so the inclusive right or bottom edge (a value minus
    // 1) cannot overflow.
    return static_cast<LONG>(std::lround(std::clamp(value, double(INT32_MIN) + 1, double(INT32_MAX))));
}

// The destination in reference-device pixels, inclusive, joined to the bounds.
RECTL DeviceBounds(EmfRecording& r, const BlitFields& f, LONG cx, LONG cy)
{
    // The sums are taken in double, so xDest + cx cannot overflow 32 bits before mapping.
    const double x0 = r.mapping.X(f.xDest), x1 = r.mapping.X(double(f.xDest) + cx);
    const double y0 = r.mapping.Y(f.yDest), y1 = r.mapping.Y(double(f.yDest) + cy);
    // Min and max accept negative extents, and right and bottom are made inclusive. With identity
    // mapping, xDest 10 and cx 20 give left 10 and right 29.
    const RECT box{Pixel(std::min(x0, x1)), Pixel(std::min(y0, y1)), Pixel(std::max(x0, x1)) - 1,
                   Pixel(std::max(y0, y1)) - 1};
    // The first box seeds the bounds, so the zeroed initial rectangle is never joined in.
    if (!r.hasBounds)
        r.bounds = box;
    r.bounds = RECT{std::min(r.bounds.left, box.left), std::min(r.bounds.top, box.top),
                    std::max(r.bounds.right, box.right), std::max(r.bounds.bottom, box.bottom)};
    r.hasBounds = true;
    return RECTL{box.left, box.top, box.right, box.bottom};
}

void WriteSource(RecordWriter& w, const BlitFields& f, uint32_t cbInfo, uint64_t bitsBytes, uint32_t fixed)
{
    w.Long(f.xSrc);
    w.Long(f.ySrc);
    for (float value : {1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f})  // XformSrc: identity
        w.Dword(FloatBits(value));
    w.Dword(f.bkColor);
    w.Dword(DIB_RGB_COLORS);
    w.Dword(fixed);
    w.Dword(cbInfo);
    // The offsets count from the record's start, because the fixed size includes the head.
    // BITMAPINFO follows the fixed fields, and the bits follow BITMAPINFO.
    w.Dword(fixed + cbInfo);
    w.Dword(static_cast<uint32_t>(bitsBytes));
}

void WriteFixed(RecordWriter& w, uint32_t type, const BlitFields& f, uint32_t cbInfo, uint64_t bitsBytes, LONG rows)
{
    const uint32_t fixed = FixedBytes(type);
    // The blit records put the destination and the raster operation before the source fields.
    // EMR_STRETCHBLT alone adds the source extents at the end.
    if (type == EMR_BITBLT || type == EMR_STRETCHBLT) {
        w.Long(f.xDest), w.Long(f.yDest), w.Long(f.cxDest), w.Long(f.cyDest);
        w.Dword(f.rop);
        WriteSource(w, f, cbInfo, bitsBytes, fixed);
        if (type == EMR_STRETCHBLT)
            w.Long(f.cxSrc), w.Long(f.cySrc);
        return;
    }
    // The DIB records put the destination and the source first, then the offsets, then the usage.
    w.Long(f.xDest), w.Long(f.yDest), w.Long(f.xSrc), w.Long(f.ySrc), w.Long(f.cxSrc), w.Long(f.cySrc);
    w.Dword(fixed), w.Dword(cbInfo), w.Dword(fixed + cbInfo), w.Dword(static_cast<uint32_t>(bitsBytes));
    w.Dword(DIB_RGB_COLORS);
    if (type == EMR_SETDIBITSTODEVICE) {
        w.Dword(0);  // iStartScan: the whole DIB is kept
        w.Dword(static_cast<uint32_t>(rows));
    } else {
        w.Dword(f.rop);
        w.Long(f.cxDest), w.Long(f.cyDest);
    }
}

void WriteInfo(RecordWriter& w, const RecordDib& dib)
{
    const BITMAPINFOHEADER& h = dib.Info()->bmiHeader;
    // The 40-byte BITMAPINFOHEADER is written field by field. The rest of dib.info, such as a
    // colour table, follows unchanged.
    w.Dword(h.biSize), w.Long(h.biWidth), w.Long(h.biHeight), w.Word(h.biPlanes), w.Word(h.biBitCount);
    w.Dword(h.biCompression), w.Dword(h.biSizeImage), w.Long(h.biXPelsPerMeter), w.Long(h.biYPelsPerMeter);
    w.Dword(h.biClrUsed), w.Dword(h.biClrImportant);
    w.Bytes(dib.info.data() + sizeof h, dib.info.size() - sizeof h);
}

// The mapping as change leaves it, taken once the record of the change is
// written; false, the mapping unchanged, when the change or the record is
// refused.
template <class Change>
bool ChangeMapping(EmfRecording& r, Change change, uint32_t type, std::initializer_list<uint32_t> values)
{
    // The change works on a copy, so a refused change or a failed append leaves the recording's
    // mapping as it was.
    MetaMapping changed = r.mapping;
    if (!change(changed) || !AppendValues(r, type, values))
        return false;
    r.mapping = changed;
    return true;
}

}  // namespace

bool AppendValues(EmfRecording& r, uint32_t type, std::initializer_list<uint32_t> values)
{
    // Only the count is checked here; fixed-size value records are not weighed against the byte
    // ceiling.
    if (r.count + 2 >= kMaxMetafileRecords)
        return false;
    RecordWriter w(r.records);
    w.Dword(type);
    // With two values the size is the head plus 8 bytes.
    w.Dword(static_cast<uint32_t>(kEnhRecordHead + 4 * values.size()));
    for (uint32_t value : values)
        w.Dword(value);
    ++r.count;
    return true;
}

bool AppendRecord(EmfRecording& r, uint32_t type, const std::vector<uint8_t>& body)
{
    // The body is rounded up to whole DWORDs: a 5-byte body takes 8 bytes.
    const uint64_t size = kEnhRecordHead + (uint64_t(body.size()) + 3) / 4 * 4;
    if (r.count + 2 >= kMaxMetafileRecords || r.records.size() + size > kMaxRecordingBytes)
        return false;
    RecordWriter w(r.records);
    w.Dword(type);
    w.Dword(static_cast<uint32_t>(size));
    w.Bytes(body.data(), body.size());
    // Zero-fills the padding that the rounding added.
    r.records.resize(r.records.size() + (size - kEnhRecordHead - body.size()), 0);
    ++r.count;
    return true;
}

RECTL JoinBounds(EmfRecording& r, const std::vector<POINT>& points)
{
    // Starts as the empty {0, 0, -1, -1}, which an empty point list returns unchanged.
    RECTL own{0, 0, -1, -1};
    for (size_t i = 0; i < points.size(); ++i) {
        const LONG x = Pixel(r.mapping.X(points[i].x)), y = Pixel(r.mapping.Y(points[i].y));
        own = i == 0
                  ? RECTL{x, y, x, y}
                  : RECTL{std::min(own.left, x), std::min(own.top, y), std::max(own.right, x), std::max(own.bottom, y)};
    }
    // No points leaves the recording's bounds and hasBounds untouched.
    if (points.empty())
        return own;
    if (!r.hasBounds)
        r.bounds = RECT{own.left, own.top, own.right, own.bottom};
    r.bounds = RECT{std::min(r.bounds.left, own.left), std::min(r.bounds.top, own.top),
                    std::max(r.bounds.right, own.right), std::max(r.bounds.bottom, own.bottom)};
    r.hasBounds = true;
    return own;
}

bool AppendBitmapRecord(EmfRecording& r, uint32_t type, const BlitFields& f, const RecordDib& dib, uint64_t bitsBytes)
{
    const uint32_t cbInfo = static_cast<uint32_t>(dib.info.size());
    const uint64_t size = FixedBytes(type) + uint64_t(cbInfo) + bitsBytes;
    // No padding is added to bitmap records, so a size that is not a whole number of DWORDs is
    // refused.
    if (r.count + 2 >= kMaxMetafileRecords || size % 4 != 0 || r.records.size() + size > kMaxRecordingBytes)
        return false;
    // EMR_SETDIBITSTODEVICE draws unscaled, so its destination extent is the source's.
    const bool sizedBySource = type == EMR_SETDIBITSTODEVICE;
    // Runs only after every refusal check, so a refused record never grows the recording's bounds.
    const RECTL bounds = DeviceBounds(r, f, sizedBySource ? f.cxSrc : f.cxDest, sizedBySource ? f.cySrc : f.cyDest);
    RecordWriter w(r.records);
    w.Dword(type);
    w.Dword(static_cast<uint32_t>(size));
    w.Rectl(bounds);
    WriteFixed(w, type, f, cbInfo, bitsBytes, dib.rows);
    WriteInfo(w, dib);
    w.Bytes(dib.bits, static_cast<size_t>(bitsBytes));
    ++r.count;
    return true;
}

bool RecordMapModeChange(EmfRecording& r, int mode)
{
    // The recorder maps the modes it draws pictures in; the metric ones it
    // leaves to the player.
    if (mode != MM_TEXT && mode != MM_ISOTROPIC && mode != MM_ANISOTROPIC)
        return false;
    return ChangeMapping(r, [&](MetaMapping& m) { return m.SetMode(mode); }, EMR_SETMAPMODE,
                         {static_cast<uint32_t>(mode)});
}

bool RecordOriginOrExtent(EmfRecording& r, uint32_t type, LONG x, LONG y)
{
    return ChangeMapping(r, [&](MetaMapping& m) { return m.SetOriginOrExtent(type, x, y); }, type,
                         {static_cast<uint32_t>(x), static_cast<uint32_t>(y)});
}

bool RecordSave(EmfRecording& r)
{
    // Save gets the writer of EMR_SAVEDC as a callback. A zero result means the save, or its
    // record, was refused.
    return r.saved.Save(r.mapping, [&] { return AppendValues(r, EMR_SAVEDC, {}); }) != 0;
}

bool RecordRestore(EmfRecording& r, int level)
{
    // Written as the relative level the player finds the same state by.
    return r.saved.Restore(level, r.mapping,
                           [&](int back) { return AppendValues(r, EMR_RESTOREDC, {static_cast<uint32_t>(back)}); });
}

}  // namespace Meta
}  // namespace ZAV
