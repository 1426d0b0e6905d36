// The drawing records ([MS-EMF] drawing, path bracket and state records):
// lines, curves and shapes in both the 32-bit and the 16-bit point forms,
// paths, filled regions, text, and the attributes and world transform they
// draw with. Each record is drawn by the graphics layer's own calls on the
// target, with the target's transform set to the metafile's world
// transform, page mapping and frame placement together.
#include "platform/gdi/DCState.h"
#include "platform/gdi/draw/AngleArc.h"
#include "platform/gdi/draw/CairoPaint.h"
#include "platform/gdi/draw/Drawing.h"
#include "platform/gdi/Objects.h"
#include "platform/gdi/draw/Paths.h"
#include "platform/gdi/draw/PolyDraw.h"
#include "platform/gdi/draw/Shapes.h"
#include "platform/gdi/metafile/play/EmfPlayTable.h"
#include "platform/gdi/metafile/MetaBytes.h"
#include "platform/gdi/metafile/MetafileLimits.h"

#include <cmath>
#include <string>

namespace ZAV {
namespace Meta {

namespace {

constexpr uint32_t MWT_IDENTITY = 1;
constexpr uint32_t MWT_LEFTMULTIPLY = 2;
constexpr uint32_t MWT_RIGHTMULTIPLY = 3;
constexpr uint32_t MWT_SET = 4;

cairo_matrix_t MatrixOf(const double w[6])
{
    cairo_matrix_t m;
    cairo_matrix_init(&m, w[0], w[1], w[2], w[3], w[4], w[5]);
    return m;
}

void Store(const cairo_matrix_t& m, double w[6])
{
    w[0] = m.xx, w[1] = m.yx, w[2] = m.xy, w[3] = m.yy, w[4] = m.x0, w[5] = m.y0;
}

// World transform, page mapping and frame placement, then the target's own
// transform; false when the result is not a usable transform.
bool TargetTransform(const PlayContext& c, cairo_matrix_t& out)
{
    const MetaMapping& map = c.state.mapping;
    cairo_matrix_t page, place, both;
    cairo_matrix_init(&page, map.ScaleX(), 0, 0, map.ScaleY(), map.X(0), map.Y(0));
    cairo_matrix_init(&place, c.scaleX, 0, 0, c.scaleY, c.originX - c.frameLeft * c.scaleX,
                      c.originY - c.frameTop * c.scaleY);
    const cairo_matrix_t world = MatrixOf(c.state.draw.world);
    const cairo_matrix_t target = MatrixOf(c.targetAttributes.world);
    cairo_matrix_multiply(&both, &world, &page);
    cairo_matrix_multiply(&both, &both, &place);
    cairo_matrix_multiply(&out, &both, &target);
    for (double v : {out.xx, out.yx, out.xy, out.yy, out.x0, out.y0})
        if (!std::isfinite(v) || std::fabs(v) > kMaxPlayCoordinate)
            return false;
    cairo_matrix_t inverse = out;
    return cairo_matrix_invert(&inverse) == CAIRO_STATUS_SUCCESS;
}

}  // namespace

bool PrepareTarget(PlayContext& c)
{
    cairo_matrix_t m;
    if (!TargetTransform(c, m))
        return false;
    Gdi::DrawAttributes& target = *c.target;
    target = c.state.draw;
    Store(m, target.world);
    return ApplyClip(c);
}

void TakeBackFromTarget(PlayContext& c)
{
    c.state.draw.current = c.target->current;
}

namespace {

// Points of a record: Count at the offset, the points after it, 8 or 4
// bytes each.
bool ReadPoints(const EmfRecord& r, uint32_t at, uint32_t count, bool shortForm, std::vector<POINT>& points)
{
    const uint64_t bytes = uint64_t(count) * (shortForm ? 4 : 8);
    if (at > r.size || bytes > r.size - at)
        return false;
    points.resize(count);
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t* p = r.data + at + i * (shortForm ? 4 : 8);
        points[i] = shortForm ? POINT{GetShort(p), GetShort(p + 2)} : POINT{GetLong(p), GetLong(p + 4)};
    }
    return true;
}

bool ShortForm(uint32_t type)
{
    return type >= EMR_POLYBEZIER16 && type <= EMR_POLYPOLYGON16;
}

// EMR_POLYLINE and its kin: Bounds, Count, points.
PlayResult PolyRecord(PlayContext& c, const EmfRecord& r)
{
    HDC dc = c.dc;
    std::vector<POINT> p;
    if (!ReadPoints(r, kBoundsEnd + 4, GetDword(r.data + kBoundsEnd), ShortForm(r.type), p))
        return PlayResult::Damaged;
    const DWORD n = static_cast<DWORD>(p.size());
    switch (r.type) {
    case EMR_POLYBEZIER:
    case EMR_POLYBEZIER16:
        PolyBezier(dc, p.data(), n);
        break;
    case EMR_POLYGON:
    case EMR_POLYGON16:
        Polygon(dc, p.data(), static_cast<int>(n));
        break;
    case EMR_POLYLINE:
    case EMR_POLYLINE16:
        Polyline(dc, p.data(), static_cast<int>(n));
        break;
    case EMR_POLYBEZIERTO:
    case EMR_POLYBEZIERTO16:
        PolyBezierTo(dc, p.data(), n);
        break;
    case EMR_POLYLINETO:
    case EMR_POLYLINETO16:
        PolylineTo(dc, p.data(), n);
        break;
    default:
        return PlayResult::PassedOver;
    }
    return PlayResult::Played;
}

// EMR_POLYPOLYGON and EMR_POLYPOLYLINE: Bounds, NumberOfPolygons, Count,
// the point count of each, then the points.
PlayResult PolyPolyRecord(PlayContext& c, const EmfRecord& r)
{
    HDC dc = c.dc;
    const uint32_t figures = GetDword(r.data + kBoundsEnd);
    const uint32_t total = GetDword(r.data + kBoundsEnd + 4);
    const uint64_t countsEnd = kBoundsEnd + 8 + uint64_t(figures) * 4;
    if (countsEnd > r.size)
        return PlayResult::Damaged;
    if (figures == 0)
        return PlayResult::PassedOver;  // nothing to draw
    std::vector<DWORD> counts(figures);
    uint64_t sum = 0;
    for (uint32_t i = 0; i < figures; ++i)
        sum += counts[i] = GetDword(r.data + kBoundsEnd + 8 + 4 * i);
    std::vector<POINT> p;
    if (sum != total || !ReadPoints(r, static_cast<uint32_t>(countsEnd), total, ShortForm(r.type), p))
        return PlayResult::Damaged;
    if (r.type == EMR_POLYPOLYLINE || r.type == EMR_POLYPOLYLINE16) {
        PolyPolyline(dc, p.data(), counts.data(), figures);
    } else {
        if (total > INT32_MAX)
            return PlayResult::Damaged;
        const std::vector<int> asInt(counts.begin(), counts.end());
        PolyPolygon(dc, p.data(), asInt.data(), static_cast<int>(figures));
    }
    return PlayResult::Played;
}

// The box records: a RECTL, then a corner size (EMR_ROUNDRECT) or the
// start and end points (EMR_ARC, EMR_CHORD, EMR_PIE, EMR_ARCTO).
PlayResult BoxRecord(PlayContext& c, const EmfRecord& r)
{
    HDC dc = c.dc;
    const RECTL b = GetRectl(r.data + 8);
    const uint8_t* q = r.data + 24;
    switch (r.type) {
    case EMR_ELLIPSE:
        Ellipse(dc, b.left, b.top, b.right, b.bottom);
        break;
    case EMR_RECTANGLE:
        Rectangle(dc, b.left, b.top, b.right, b.bottom);
        break;
    case EMR_ROUNDRECT:
        RoundRect(dc, b.left, b.top, b.right, b.bottom, GetLong(q), GetLong(q + 4));
        break;
    default: {
        using ArcCall = BOOL (*)(HDC, int, int, int, int, int, int, int, int);
        const ArcCall call = r.type == EMR_ARC ? Arc : r.type == EMR_CHORD ? Chord : r.type == EMR_PIE ? Pie : ArcTo;
        call(dc, b.left, b.top, b.right, b.bottom, GetLong(q), GetLong(q + 4), GetLong(q + 8), GetLong(q + 12));
        break;
    }
    }
    return PlayResult::Played;
}

// The path records: each the graphics layer's own call, passed over where
// the call fails (a path ended without one begun, and the like).
PlayResult PathRecord(PlayContext& c, const EmfRecord& r)
{
    using PathCall = BOOL (*)(HDC);
    PathCall call = nullptr;
    switch (r.type) {
    case EMR_BEGINPATH:
        call = BeginPath;
        break;
    case EMR_ENDPATH:
        call = EndPath;
        break;
    case EMR_CLOSEFIGURE:
        call = CloseFigure;
        break;
    case EMR_ABORTPATH:
        call = AbortPath;
        break;
    case EMR_FILLPATH:
        call = FillPath;
        break;
    case EMR_STROKEPATH:
        call = StrokePath;
        break;
    case EMR_STROKEANDFILLPATH:
        call = StrokeAndFillPath;
        break;
    case EMR_WIDENPATH:
        call = WidenPath;
        break;
    default:
        call = FlattenPath;
        break;
    }
    return call(c.dc) ? PlayResult::Played : PlayResult::PassedOver;
}

// EMR_SETWORLDTRANSFORM (an XFORM) and EMR_MODIFYWORLDTRANSFORM (an XFORM
// and the mode).
PlayResult TransformRecord(PlayContext& c, const EmfRecord& r)
{
    Gdi::DrawAttributes& d = c.state.draw;
    const bool modify = r.type == EMR_MODIFYWORLDTRANSFORM;
    double x[6];
    for (int i = 0; i < 6; ++i) {
        x[i] = GetFloat(r.data + 8 + 4 * i);
        if (!std::isfinite(x[i]))
            return PlayResult::PassedOver;
    }
    const uint32_t mode = modify ? GetDword(r.data + 32) : MWT_SET;
    const cairo_matrix_t given = MatrixOf(x), current = MatrixOf(d.world);
    cairo_matrix_t result;
    switch (mode) {
    case MWT_IDENTITY:
        cairo_matrix_init_identity(&result);
        break;
    case MWT_LEFTMULTIPLY:
        cairo_matrix_multiply(&result, &given, &current);
        break;
    case MWT_RIGHTMULTIPLY:
        cairo_matrix_multiply(&result, &current, &given);
        break;
    case MWT_SET:
        result = given;
        break;
    default:
        return PlayResult::PassedOver;
    }
    Store(result, d.world);
    return PlayResult::Played;
}

// The attribute records: one 32-bit value each.
PlayResult AttributeRecord(PlayContext& c, const EmfRecord& r)
{
    Gdi::DrawAttributes& d = c.state.draw;
    const uint32_t v = GetDword(r.data + 8);
    switch (r.type) {
    case EMR_SETBKMODE:
        d.bkMode = v == TRANSPARENT ? TRANSPARENT : OPAQUE;
        break;
    case EMR_SETPOLYFILLMODE:
        d.polyFillMode = v == WINDING ? WINDING : ALTERNATE;
        break;
    case EMR_SETTEXTALIGN:
        d.textAlign = v & (TA_UPDATECP | TA_CENTER | TA_BASELINE);
        break;
    case EMR_SETTEXTCOLOR:
        d.textColour = PlayColour(c, v);
        break;
    case EMR_SETBKCOLOR:
        d.background = PlayColour(c, v);
        break;
    case EMR_SETARCDIRECTION:
        if (v != AD_COUNTERCLOCKWISE && v != AD_CLOCKWISE)
            return PlayResult::PassedOver;
        d.arcDirection = static_cast<int>(v);
        break;
    default:
        break;
    }
    return PlayResult::Played;
}

PlayResult SetPixelRecord(PlayContext& c, const EmfRecord& r)
{
    SetPixel(c.dc, GetLong(r.data + 8), GetLong(r.data + 12), PlayColour(c, GetDword(r.data + 16)));
    return PlayResult::Played;
}

PlayResult MoveToRecord(PlayContext& c, const EmfRecord& r)
{
    MoveToEx(c.dc, GetLong(r.data + 8), GetLong(r.data + 12), nullptr);
    return PlayResult::Played;
}

// EMR_POLYDRAW and EMR_POLYDRAW16: Bounds, Count, the points, then a
// type byte for each.
PlayResult PolyDrawRecord(PlayContext& c, const EmfRecord& r)
{
    const bool shortForm = r.type == EMR_POLYDRAW16;
    const uint32_t count = GetDword(r.data + kBoundsEnd);
    const uint64_t typesAt = kBoundsEnd + 4 + uint64_t(count) * (shortForm ? 4 : 8);
    std::vector<POINT> points;
    if (!ReadPoints(r, kBoundsEnd + 4, count, shortForm, points) || count > r.size - typesAt)
        return PlayResult::Damaged;
    if (count == 0)
        return PlayResult::PassedOver;
    return PolyDraw(c.dc, points.data(), r.data + typesAt, static_cast<int>(count)) ? PlayResult::Played
                                                                                    : PlayResult::PassedOver;
}

// EMR_ANGLEARC: Center, Radius, StartAngle and SweepAngle (floats).
PlayResult AngleArcRecord(PlayContext& c, const EmfRecord& r)
{
    const float start = GetFloat(r.data + 20), sweep = GetFloat(r.data + 24);
    if (!std::isfinite(start) || !std::isfinite(sweep))
        return PlayResult::PassedOver;
    return AngleArc(c.dc, GetLong(r.data + 8), GetLong(r.data + 12), GetDword(r.data + 16), start, sweep)
               ? PlayResult::Played
               : PlayResult::PassedOver;
}

PlayResult LineToRecord(PlayContext& c, const EmfRecord& r)
{
    LineTo(c.dc, GetLong(r.data + 8), GetLong(r.data + 12));
    return PlayResult::Played;
}

constexpr uint32_t kPolyBytes = kBoundsEnd + 4;        // Bounds and Count
constexpr uint32_t kPolyPolyBytes = kBoundsEnd + 8;    // Bounds, NumberOfPolygons and Count
constexpr uint32_t kXformBytes = kEnhRecordHead + 24;  // an XFORM

}  // namespace

RecordFamily DrawingRecords()
{
    return {
        {EMR_POLYBEZIER, kPolyBytes, Drawn<PolyRecord>},
        {EMR_POLYGON, kPolyBytes, Drawn<PolyRecord>},
        {EMR_POLYLINE, kPolyBytes, Drawn<PolyRecord>},
        {EMR_POLYBEZIERTO, kPolyBytes, Drawn<PolyRecord>},
        {EMR_POLYLINETO, kPolyBytes, Drawn<PolyRecord>},
        {EMR_POLYBEZIER16, kPolyBytes, Drawn<PolyRecord>},
        {EMR_POLYGON16, kPolyBytes, Drawn<PolyRecord>},
        {EMR_POLYLINE16, kPolyBytes, Drawn<PolyRecord>},
        {EMR_POLYBEZIERTO16, kPolyBytes, Drawn<PolyRecord>},
        {EMR_POLYLINETO16, kPolyBytes, Drawn<PolyRecord>},
        {EMR_POLYPOLYLINE, kPolyPolyBytes, Drawn<PolyPolyRecord>},
        {EMR_POLYPOLYGON, kPolyPolyBytes, Drawn<PolyPolyRecord>},
        {EMR_POLYPOLYLINE16, kPolyPolyBytes, Drawn<PolyPolyRecord>},
        {EMR_POLYPOLYGON16, kPolyPolyBytes, Drawn<PolyPolyRecord>},
        {EMR_SETPIXELV, kEnhRecordHead + 12, Drawn<SetPixelRecord>},
        {EMR_MOVETOEX, kPointBytes, Drawn<MoveToRecord>},
        {EMR_LINETO, kPointBytes, Drawn<LineToRecord>},
        {EMR_ELLIPSE, kBoundsEnd, Drawn<BoxRecord>},
        {EMR_RECTANGLE, kBoundsEnd, Drawn<BoxRecord>},
        {EMR_ROUNDRECT, kBoundsEnd + 8, Drawn<BoxRecord>},
        {EMR_ARC, kBoundsEnd + 16, Drawn<BoxRecord>},
        {EMR_CHORD, kBoundsEnd + 16, Drawn<BoxRecord>},
        {EMR_PIE, kBoundsEnd + 16, Drawn<BoxRecord>},
        {EMR_ARCTO, kBoundsEnd + 16, Drawn<BoxRecord>},
        {EMR_ANGLEARC, kEnhRecordHead + 20, Drawn<AngleArcRecord>},
        {EMR_POLYDRAW, kPolyBytes, Drawn<PolyDrawRecord>},
        {EMR_POLYDRAW16, kPolyBytes, Drawn<PolyDrawRecord>},
        {EMR_BEGINPATH, kEnhRecordHead, Drawn<PathRecord>},
        {EMR_ENDPATH, kEnhRecordHead, Drawn<PathRecord>},
        {EMR_CLOSEFIGURE, kEnhRecordHead, Drawn<PathRecord>},
        {EMR_FILLPATH, kBoundsEnd, Drawn<PathRecord>},
        {EMR_STROKEANDFILLPATH, kBoundsEnd, Drawn<PathRecord>},
        {EMR_STROKEPATH, kBoundsEnd, Drawn<PathRecord>},
        {EMR_FLATTENPATH, kEnhRecordHead, Drawn<PathRecord>},
        {EMR_WIDENPATH, kEnhRecordHead, Drawn<PathRecord>},
        {EMR_ABORTPATH, kEnhRecordHead, Drawn<PathRecord>},
        {EMR_SETWORLDTRANSFORM, kXformBytes, TransformRecord},
        {EMR_MODIFYWORLDTRANSFORM, kXformBytes + 4, TransformRecord},
        {EMR_SETBKMODE, kValueBytes, AttributeRecord},
        {EMR_SETPOLYFILLMODE, kValueBytes, AttributeRecord},
        {EMR_SETTEXTALIGN, kValueBytes, AttributeRecord},
        {EMR_SETTEXTCOLOR, kValueBytes, AttributeRecord},
        {EMR_SETBKCOLOR, kValueBytes, AttributeRecord},
        {EMR_SETARCDIRECTION, kValueBytes, AttributeRecord},
    };
}

}  // namespace Meta
}  // namespace ZAV
