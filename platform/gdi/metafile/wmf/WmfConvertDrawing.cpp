// The old-style line and shape records become their enhanced forms
// ([MS-WMF] 2.3.3 drawing record types): points keep their 16-bit form
// (EMR_POLYGON16 and its kin), the box records' fields come in reverse
// order, and both flood fills become EMR_EXTFLOODFILL.
#include "platform/gdi/metafile/MetaBytes.h"
#include "platform/gdi/metafile/wmf/WmfConvert.h"
#include "platform/gdi/metafile/wmf/WmfFieldValues.h"

namespace ZAV {
namespace Meta {

namespace {

// The device bounds of the points as an EMF Bounds field.
void WriteBounds(RecordWriter& w, const std::vector<POINT>& points, EmfRecording& r)
{
    w.Rectl(JoinBounds(r, points));
}

// POINTS (x, y) from the parameters.
bool ReadPoints(const WmfRecord& w, size_t at, uint32_t count, std::vector<POINT>& points)
{
    if (at > w.paramBytes || uint64_t(count) * 4 > w.paramBytes - at)
        return false;
    for (uint32_t i = 0; i < count; ++i)
        points.push_back(POINT{GetShort(w.params + at + 4 * i), GetShort(w.params + at + 4 * i + 2)});
    return true;
}

void WritePoints16(RecordWriter& w, const std::vector<POINT>& points)
{
    for (const POINT& p : points) {
        w.Word(static_cast<uint16_t>(p.x));
        w.Word(static_cast<uint16_t>(p.y));
    }
}

// META_POLYGON and META_POLYLINE: NumberOfPoints, then the points.
Outcome ConvertPoly(WmfConversion& c, const WmfRecord& w)
{
    EmfRecording& r = *c.recording;
    std::vector<POINT> points;
    if (!ReadPoints(w, 2, GetWord(w.params), points))
        return Outcome::Broken;
    RecordBody b;
    WriteBounds(b.w, points, r);
    b.w.Dword(static_cast<uint32_t>(points.size()));
    WritePoints16(b.w, points);
    return Check(AppendRecord(r, w.function == META_POLYGON ? EMR_POLYGON16 : EMR_POLYLINE16, b.bytes));
}

// META_POLYPOLYGON: NumberOfPolygons, the point count of each, the points.
Outcome ConvertPolyPolygon(WmfConversion& c, const WmfRecord& w)
{
    EmfRecording& r = *c.recording;
    const uint32_t polygons = GetWord(w.params);
    if (polygons == 0)
        return Outcome::PassedOver;  // nothing to fill, as office suites write it at times
    if (2 + uint64_t(polygons) * 2 > w.paramBytes)
        return Outcome::Broken;
    uint32_t total = 0;
    for (uint32_t i = 0; i < polygons; ++i)
        total += GetWord(w.params + 2 + 2 * i);  // at most 65535 x 65535: no overflow
    std::vector<POINT> points;
    if (!ReadPoints(w, 2 + size_t(polygons) * 2, total, points))
        return Outcome::Broken;
    RecordBody b;
    WriteBounds(b.w, points, r);
    b.w.Dword(polygons);
    b.w.Dword(total);
    for (uint32_t i = 0; i < polygons; ++i)
        b.w.Dword(GetWord(w.params + 2 + 2 * i));
    WritePoints16(b.w, points);
    return Check(AppendRecord(r, EMR_POLYPOLYGON16, b.bytes));
}

// The parameters of the box records are stored last field first: read
// backwards they come in the enhanced order (left, top, right, bottom, then
// the corner's width and height, or the start and end points each x first).
bool ReadReversed(const WmfRecord& w, size_t words, std::vector<int32_t>& values)
{
    if (w.paramBytes < words * 2)
        return false;
    for (size_t i = 0; i < words; ++i)
        values.push_back(GetShort(w.params + 2 * (words - 1 - i)));
    return true;
}

// META_RECTANGLE, META_ELLIPSE (Bottom, Right, Top, Left), META_ROUNDRECT
// (Height, Width, then the box), META_ARC, META_PIE, META_CHORD (yEnd,
// xEnd, yStart, xStart, then the box).
Outcome ConvertBox(WmfConversion& c, const WmfRecord& w)
{
    EmfRecording& r = *c.recording;
    const bool arc = w.function == META_ARC || w.function == META_PIE || w.function == META_CHORD;
    const size_t words = w.function == META_ROUNDRECT ? 6 : arc ? 8 : 4;
    std::vector<int32_t> v;
    if (!ReadReversed(w, words, v))
        return Outcome::Broken;
    const uint32_t type = w.function == META_RECTANGLE   ? EMR_RECTANGLE
                          : w.function == META_ELLIPSE   ? EMR_ELLIPSE
                          : w.function == META_ROUNDRECT ? EMR_ROUNDRECT
                          : w.function == META_ARC       ? EMR_ARC
                          : w.function == META_PIE       ? EMR_PIE
                                                         : EMR_CHORD;
    JoinBounds(r, {POINT{v[0], v[1]}, POINT{v[2], v[3]}});
    RecordBody b;
    for (int32_t value : v)
        b.w.Long(value);
    return Check(AppendRecord(r, type, b.bytes));
}

// META_MOVETO and META_LINETO: y, then x.
Outcome ConvertPoint(WmfConversion& c, const WmfRecord& w)
{
    EmfRecording& r = *c.recording;
    const POINT p{GetShort(w.params + 2), GetShort(w.params)};
    JoinBounds(r, {p});
    return Check(AppendValues(r, w.function == META_MOVETO ? EMR_MOVETOEX : EMR_LINETO,
                              {static_cast<uint32_t>(p.x), static_cast<uint32_t>(p.y)}));
}

// META_SETPIXEL: ColorRef, y, x.
Outcome ConvertPixel(WmfConversion& c, const WmfRecord& w)
{
    EmfRecording& r = *c.recording;
    const POINT p{GetShort(w.params + 6), GetShort(w.params + 4)};
    JoinBounds(r, {p});
    return Check(
        AppendValues(r, EMR_SETPIXELV, {static_cast<uint32_t>(p.x), static_cast<uint32_t>(p.y), GetDword(w.params)}));
}

// META_FLOODFILL (ColorRef, YStart, XStart: fill up to a border of that
// colour) and META_EXTFLOODFILL (Mode first): EMR_EXTFLOODFILL of the
// start, the colour and the mode.
Outcome ConvertFloodFill(WmfConversion& c, const WmfRecord& w)
{
    const bool extended = w.function == META_EXTFLOODFILL;
    const uint8_t* p = w.params + (extended ? 2 : 0);
    const POINT start{GetShort(p + 6), GetShort(p + 4)};
    JoinBounds(*c.recording, {start});
    return Check(AppendValues(*c.recording, EMR_EXTFLOODFILL,
                              {static_cast<uint32_t>(start.x), static_cast<uint32_t>(start.y), GetDword(p),
                               extended ? GetWord(w.params) : kFloodFillBorder}));
}

}  // namespace

WmfFamily WmfDrawingConversions()
{
    return {
        {META_POLYGON, kWmfRecordHead + 2, ConvertPoly},
        {META_POLYLINE, kWmfRecordHead + 2, ConvertPoly},
        {META_POLYPOLYGON, kWmfRecordHead + 2, ConvertPolyPolygon},
        {META_RECTANGLE, kWmfRecordHead + 8, ConvertBox},
        {META_ELLIPSE, kWmfRecordHead + 8, ConvertBox},
        {META_ROUNDRECT, kWmfRecordHead + 12, ConvertBox},
        {META_ARC, kWmfRecordHead + 16, ConvertBox},
        {META_PIE, kWmfRecordHead + 16, ConvertBox},
        {META_CHORD, kWmfRecordHead + 16, ConvertBox},
        {META_MOVETO, kWmfRecordHead + 4, ConvertPoint},
        {META_LINETO, kWmfRecordHead + 4, ConvertPoint},
        {META_SETPIXEL, kWmfRecordHead + 8, ConvertPixel},
        {META_FLOODFILL, kWmfRecordHead + 8, ConvertFloodFill},
        {META_EXTFLOODFILL, kWmfRecordHead + 10, ConvertFloodFill},
    };
}

}  // namespace Meta
}  // namespace ZAV
