// The drawing records ([MS-EMF] drawing, path bracket and state records):
// lines, curves and shapes in both the 32-bit and the 16-bit point forms,
// paths, and the attributes and world transform they draw with. Each
// record has a handler of its own, which draws through the graphics
// layer's canvas calls on the target with the play's own attributes, their
// transform the metafile's world transform, page mapping and frame
// placement together.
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

// The mode values of EMR_MODIFYWORLDTRANSFORM. TransformRecord passes over a record with any other
// mode, and it treats EMR_SETWORLDTRANSFORM as MWT_SET.
constexpr uint32_t MWT_IDENTITY = 1;
constexpr uint32_t MWT_LEFTMULTIPLY = 2;
constexpr uint32_t MWT_RIGHTMULTIPLY = 3;
constexpr uint32_t MWT_SET = 4;

// Reads six numbers in XFORM order (eM11, eM12, eM21, eM22, eDx, eDy) as cairo's xx, yx, xy, yy,
// x0, y0. Store writes them back in the same order, so Store(MatrixOf(w)) gives back w.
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
    // The page mapping becomes a scale plus the image of logical (0, 0), since the mapping's X and
    // Y are taken to be affine in the logical coordinate.
    const MetaMapping& map = c.state.mapping;
    cairo_matrix_t page, place, both;
    cairo_matrix_init(&page, map.ScaleX(), 0, 0, map.ScaleY(), map.X(0), map.Y(0));
    // The frame placement origin + (p - frameOrigin) * scale, rewritten as scale * p + (origin -
    // frameOrigin * scale). For example, frameLeft 10, scaleX 2 and originX 100 give x0 = 80, so p
    // = 15 lands at 2 * 15 + 80 = 110.
    cairo_matrix_init(&place, c.scaleX, 0, 0, c.scaleY, c.originX - c.frameLeft * c.scaleX,
                      c.originY - c.frameTop * c.scaleY);
    const cairo_matrix_t world = MatrixOf(c.state.draw.world);
    const cairo_matrix_t target = MatrixOf(c.target->world);
    // cairo_matrix_multiply(r, a, b) applies a first and then b, so points go through world, then
    // page, then place, then the target's transform. cairo allows the result to be one of the
    // operands, as in the next line.
    cairo_matrix_multiply(&both, &world, &page);
    cairo_matrix_multiply(&both, &both, &place);
    cairo_matrix_multiply(&out, &both, &target);
    // Every coefficient, scales and translations alike, must be finite and no larger than
    // kMaxPlayCoordinate in magnitude.
    for (double v : {out.xx, out.yx, out.xy, out.yy, out.x0, out.y0})
        if (!std::isfinite(v) || std::fabs(v) > kMaxPlayCoordinate)
            return false;
    // The inversion runs on a copy so that out keeps the forward transform. A singular product,
    // such as a world transform with a zero scale, fails here.
    cairo_matrix_t inverse = out;
    return cairo_matrix_invert(&inverse) == CAIRO_STATUS_SUCCESS;
}

}  // namespace

// Public form of TargetTransform. It also subtracts the window origin in the play's drawing state
// from the translation, after the whole chain, and gives the result in XFORM order.
bool DrawingTransform(const PlayContext& c, double (&out)[6])
{
    cairo_matrix_t m;
    if (!TargetTransform(c, m))
        return false;
    Store(m, out);
    out[4] -= c.state.draw.windowOrg.x;
    out[5] -= c.state.draw.windowOrg.y;
    return true;
}

namespace {

// Points of a record: Count at the offset, the points after it, 8 or 4
// bytes each.
bool ReadPoints(const EmfRecord& r, uint32_t at, uint32_t count, bool shortForm, std::vector<POINT>& points)
{
    // The byte count is a 64-bit product, so a count near 2^32 cannot wrap. The first test keeps
    // r.size - at from underflowing. For example, a 40-byte record, at = 32 and two 32-bit points
    // need 16 bytes while only 8 remain, so the read fails.
    const uint64_t bytes = uint64_t(count) * (shortForm ? 4 : 8);
    if (at > r.size || bytes > r.size - at)
        return false;
    points.resize(count);
    for (uint32_t i = 0; i < count; ++i) {
        // Here at is where the first point begins, not where Count sits. The 32-bit offset cannot
        // wrap, because all the bytes were checked to lie inside the record.
        const uint8_t* p = r.data + at + i * (shortForm ? 4 : 8);
        points[i] = shortForm ? POINT{GetShort(p), GetShort(p + 2)} : POINT{GetLong(p), GetLong(p + 4)};
    }
    return true;
}

using Points = std::vector<POINT>;
using PointsCall = void (*)(PlayContext& c, const Gdi::Canvas& on, const Points& points);

// EMR_POLYLINE and its kin, in the 32-bit (ShortForm false) or the 16-bit
// point form: Bounds, Count, points.
template <PointsCall Draw, bool ShortForm>
PlayResult PointsRecord(PlayContext& c, const Gdi::Canvas& on, const EmfRecord& r)
{
    // Count sits at kBoundsEnd and the points follow 4 bytes later. A count the record cannot hold
    // makes the record Damaged, which fails the picture.
    Points p;
    if (!ReadPoints(r, kBoundsEnd + 4, GetDword(r.data + kBoundsEnd), ShortForm, p))
        return PlayResult::Damaged;
    Draw(c, on, p);
    return PlayResult::Played;
}

void DrawPolyBezier(PlayContext&, const Gdi::Canvas& on, const Points& p)
{
    // The size casts cannot overflow: at 4 or more bytes per point, the count is bounded by the
    // 32-bit record size divided by 4.
    Gdi::PolyBezier(on, p.data(), static_cast<DWORD>(p.size()));
}

void DrawPolygon(PlayContext&, const Gdi::Canvas& on, const Points& p)
{
    Gdi::Polygon(on, p.data(), static_cast<int>(p.size()));
}

void DrawPolyline(PlayContext&, const Gdi::Canvas& on, const Points& p)
{
    Gdi::Polyline(on, p.data(), static_cast<int>(p.size()));
}

void DrawPolyBezierTo(PlayContext&, const Gdi::Canvas& on, const Points& p)
{
    Gdi::PolyBezierTo(on, p.data(), static_cast<DWORD>(p.size()));
}

void DrawPolylineTo(PlayContext&, const Gdi::Canvas& on, const Points& p)
{
    Gdi::PolylineTo(on, p.data(), static_cast<DWORD>(p.size()));
}

// A figure count and a point count for each (EMR_POLYPOLYGON and
// EMR_POLYPOLYLINE): Bounds, NumberOfPolygons, Count, the point count of
// each, then the points.
struct Figures {
    // After FiguresRecord succeeds there is one count per figure, and the counts sum to
    // points.size().
    std::vector<DWORD> counts;
    Points points;
};

using FiguresCall = void (*)(const Gdi::Canvas& on, const Figures& figures);

template <FiguresCall Draw, bool ShortForm>
PlayResult FiguresRecord(PlayContext&, const Gdi::Canvas& on, const EmfRecord& r)
{
    const uint32_t figures = GetDword(r.data + kBoundsEnd);
    const uint32_t total = GetDword(r.data + kBoundsEnd + 4);
    // Computed in 64 bits, so a huge NumberOfPolygons cannot wrap past the record's end.
    const uint64_t countsEnd = kBoundsEnd + 8 + uint64_t(figures) * 4;
    if (countsEnd > r.size)
        return PlayResult::Damaged;
    // This check comes only after the size check, so a record too short for its counts is still
    // Damaged.
    if (figures == 0)
        return PlayResult::PassedOver;  // nothing to draw
    Figures f;
    f.counts.resize(figures);
    uint64_t sum = 0;
    for (uint32_t i = 0; i < figures; ++i)
        sum += f.counts[i] = GetDword(r.data + kBoundsEnd + 8 + 4 * i);
    // The counts must add up to Count exactly, and Count must fit an int for PolyPolygon. For
    // example, two figures of 3 and 4 points with Count 7 read 7 points (56 bytes in the 32-bit
    // form) starting right after the two counts.
    if (sum != total || total > INT32_MAX ||
        !ReadPoints(r, static_cast<uint32_t>(countsEnd), total, ShortForm, f.points))
        return PlayResult::Damaged;
    Draw(on, f);
    return PlayResult::Played;
}

void DrawPolyPolyline(const Gdi::Canvas& on, const Figures& f)
{
    Gdi::PolyPolyline(on, f.points.data(), f.counts.data(), static_cast<DWORD>(f.counts.size()));
}

void DrawPolyPolygon(const Gdi::Canvas& on, const Figures& f)
{
    // PolyPolygon takes int counts. Each count is at most total, which was limited to INT32_MAX,
    // so the conversion keeps the values.
    const std::vector<int> asInt(f.counts.begin(), f.counts.end());
    Gdi::PolyPolygon(on, f.points.data(), asInt.data(), static_cast<int>(asInt.size()));
}

// The box records: a RECTL, then a corner size (EMR_ROUNDRECT) or the
// start and end points (EMR_ARC, EMR_CHORD, EMR_PIE, EMR_ARCTO).
RECT BoxOf(const EmfRecord& r)
{
    // The rectangle right after the record head. The fields that follow it (corner size, start and
    // end points) are read from kBoundsEnd, where it ends.
    const RECTL b = GetRectl(r.data + kEnhRecordHead);
    return RECT{b.left, b.top, b.right, b.bottom};
}

POINT PointAt(const EmfRecord& r, uint32_t at)
{
    return POINT{GetLong(r.data + at), GetLong(r.data + at + 4)};
}

PlayResult EllipseRecord(PlayContext&, const Gdi::Canvas& on, const EmfRecord& r)
{
    Gdi::Ellipse(on, BoxOf(r));
    return PlayResult::Played;
}

PlayResult RectangleRecord(PlayContext&, const Gdi::Canvas& on, const EmfRecord& r)
{
    Gdi::Rectangle(on, BoxOf(r));
    return PlayResult::Played;
}

PlayResult RoundRectRecord(PlayContext&, const Gdi::Canvas& on, const EmfRecord& r)
{
    // The corner's width and height, read as a POINT.
    const POINT corner = PointAt(r, kBoundsEnd);
    Gdi::RoundRect(on, BoxOf(r), corner.x, corner.y);
    return PlayResult::Played;
}

using ArcCall = bool (*)(const Gdi::Canvas& on, const RECT& box, POINT start, POINT end);

template <ArcCall Draw>
PlayResult ArcRecord(PlayContext&, const Gdi::Canvas& on, const EmfRecord& r)
{
    // The start radial point comes first and the end radial point follows 8 bytes later.
    Draw(on, BoxOf(r), PointAt(r, kBoundsEnd), PointAt(r, kBoundsEnd + 8));
    return PlayResult::Played;
}

PlayResult ArcToRecord(PlayContext&, const Gdi::Canvas& on, const EmfRecord& r)
{
    Gdi::ArcTo(on, BoxOf(r), PointAt(r, kBoundsEnd), PointAt(r, kBoundsEnd + 8));
    return PlayResult::Played;
}

// The path records: each the graphics layer's own call, passed over where
// the call fails (a path ended without one begun, and the like).
using PathCall = bool (*)(const Gdi::Canvas& on);

template <PathCall Call>
PlayResult PathRecord(PlayContext&, const Gdi::Canvas& on, const EmfRecord&)
{
    // A failed call leaves the path as the graphics layer left it; the record is only marked as
    // passed over.
    return Call(on) ? PlayResult::Played : PlayResult::PassedOver;
}

// EMR_SETWORLDTRANSFORM (an XFORM) and EMR_MODIFYWORLDTRANSFORM (an XFORM
// and the mode).
PlayResult TransformRecord(PlayContext& c, const EmfRecord& r)
{
    Gdi::DrawState& d = c.state.draw;
    const bool modify = r.type == EMR_MODIFYWORLDTRANSFORM;
    double x[6];
    for (int i = 0; i < 6; ++i) {
        // The XFORM's six floats follow the 8-byte record head. A single NaN or infinity passes
        // the record over and leaves the world transform untouched, even for MWT_IDENTITY, which
        // ignores the values.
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
        // MWT_LEFTMULTIPLY applies the given transform before the current one. MWT_RIGHTMULTIPLY
        // applies it after.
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
    // The product is stored without a range or invertibility test. TargetTransform is where those
    // tests happen.
    Store(result, d.world);
    return PlayResult::Played;
}

// The attribute records: one 32-bit value each, put into the play's state.
uint32_t ValueOf(const EmfRecord& r)
{
    // Every attribute record carries its value right after the record head.
    return GetDword(r.data + kEnhRecordHead);
}

PlayResult SetBkMode(PlayContext& c, const EmfRecord& r)
{
    // Any value other than TRANSPARENT, including values GDI does not know, becomes OPAQUE. In the
    // same way, any fill mode other than WINDING becomes ALTERNATE.
    c.state.draw.bkMode = ValueOf(r) == TRANSPARENT ? TRANSPARENT : OPAQUE;
    return PlayResult::Played;
}

PlayResult SetPolyFillMode(PlayContext& c, const EmfRecord& r)
{
    c.state.draw.polyFillMode = ValueOf(r) == WINDING ? WINDING : ALTERNATE;
    return PlayResult::Played;
}

PlayResult SetTextAlign(PlayContext& c, const EmfRecord& r)
{
    // Keeps only the update-current-position bit and the horizontal and vertical alignment bits.
    // Other bits, such as reading order, are dropped.
    c.state.draw.textAlign = ValueOf(r) & (TA_UPDATECP | TA_CENTER | TA_BASELINE);
    return PlayResult::Played;
}

PlayResult SetTextColour(PlayContext& c, const EmfRecord& r)
{
    // The colour is resolved once, when the record plays, so a later palette change does not alter
    // a text colour already set.
    c.state.draw.textColour = PlayColour(c, ValueOf(r));
    return PlayResult::Played;
}

PlayResult SetBkColour(PlayContext& c, const EmfRecord& r)
{
    c.state.draw.background = PlayColour(c, ValueOf(r));
    return PlayResult::Played;
}

PlayResult SetArcDirection(PlayContext& c, const EmfRecord& r)
{
    const uint32_t v = ValueOf(r);
    // Unlike the mode records, an unknown direction is not mapped onto a default. The record is
    // passed over and the previous direction stays.
    if (v != AD_COUNTERCLOCKWISE && v != AD_CLOCKWISE)
        return PlayResult::PassedOver;
    c.state.draw.arcDirection = static_cast<int>(v);
    return PlayResult::Played;
}

PlayResult SetPixelRecord(PlayContext& c, const Gdi::Canvas& on, const EmfRecord& r)
{
    const POINT at = PointAt(r, kEnhRecordHead);
    // EMR_SETPIXELV holds the point after the head and the colour 8 bytes later, which is why its
    // least size is the head plus 12.
    Gdi::SetPixel(on, at.x, at.y, PlayColour(c, GetDword(r.data + kEnhRecordHead + 8)));
    return PlayResult::Played;
}

PlayResult MoveToRecord(PlayContext&, const Gdi::Canvas& on, const EmfRecord& r)
{
    const POINT to = PointAt(r, kEnhRecordHead);
    Gdi::MoveTo(on, to.x, to.y);
    return PlayResult::Played;
}

// EMR_POLYDRAW and EMR_POLYDRAW16: Bounds, Count, the points, then a
// type byte for each.
template <bool ShortForm>
PlayResult PolyDrawRecord(PlayContext&, const Gdi::Canvas& on, const EmfRecord& r)
{
    const uint32_t count = GetDword(r.data + kBoundsEnd);
    // The type bytes begin where the points end, one byte per point.
    const uint64_t typesAt = kBoundsEnd + 4 + uint64_t(count) * (ShortForm ? 4 : 8);
    std::vector<POINT> points;
    // The order matters. ReadPoints has already shown that typesAt lies within the record, so
    // r.size - typesAt cannot underflow when the type bytes are checked.
    if (!ReadPoints(r, kBoundsEnd + 4, count, ShortForm, points) || count > r.size - typesAt)
        return PlayResult::Damaged;
    if (count == 0)
        return PlayResult::PassedOver;
    return Gdi::PolyDraw(on, points.data(), r.data + typesAt, static_cast<int>(count)) ? PlayResult::Played
                                                                                       : PlayResult::PassedOver;
}

// EMR_ANGLEARC: Center, Radius, StartAngle and SweepAngle (floats).
PlayResult AngleArcRecord(PlayContext&, const Gdi::Canvas& on, const EmfRecord& r)
{
    // Center is at the head (8 bytes) and Radius is a DWORD at 16, so the angles sit at 20 and 24.
    const float start = GetFloat(r.data + 20), sweep = GetFloat(r.data + 24);
    if (!std::isfinite(start) || !std::isfinite(sweep))
        return PlayResult::PassedOver;
    return Gdi::AngleArc(on, PointAt(r, kEnhRecordHead), GetDword(r.data + 16), start, sweep) ? PlayResult::Played
                                                                                              : PlayResult::PassedOver;
}

PlayResult LineToRecord(PlayContext&, const Gdi::Canvas& on, const EmfRecord& r)
{
    const POINT to = PointAt(r, kEnhRecordHead);
    // A one-point PolylineTo draws from the current position and moves that position to the point,
    // as LineTo does.
    Gdi::PolylineTo(on, &to, 1);
    return PlayResult::Played;
}

// The least record sizes given to the table for these record shapes.
constexpr uint32_t kPolyBytes = kBoundsEnd + 4;        // Bounds and Count
constexpr uint32_t kPolyPolyBytes = kBoundsEnd + 8;    // Bounds, NumberOfPolygons and Count
constexpr uint32_t kXformBytes = kEnhRecordHead + 24;  // an XFORM

}  // namespace

// Each entry pairs a record type, its least size and its handler. Drawn wraps the handlers that
// take a Canvas. The transform and attribute handlers take only the context, because they change
// the play's state and draw nothing.
RecordFamily DrawingRecords()
{
    return {
        {EMR_POLYBEZIER, kPolyBytes, Drawn<PointsRecord<DrawPolyBezier, false>>},
        {EMR_POLYGON, kPolyBytes, Drawn<PointsRecord<DrawPolygon, false>>},
        {EMR_POLYLINE, kPolyBytes, Drawn<PointsRecord<DrawPolyline, false>>},
        {EMR_POLYBEZIERTO, kPolyBytes, Drawn<PointsRecord<DrawPolyBezierTo, false>>},
        {EMR_POLYLINETO, kPolyBytes, Drawn<PointsRecord<DrawPolylineTo, false>>},
        {EMR_POLYBEZIER16, kPolyBytes, Drawn<PointsRecord<DrawPolyBezier, true>>},
        {EMR_POLYGON16, kPolyBytes, Drawn<PointsRecord<DrawPolygon, true>>},
        {EMR_POLYLINE16, kPolyBytes, Drawn<PointsRecord<DrawPolyline, true>>},
        {EMR_POLYBEZIERTO16, kPolyBytes, Drawn<PointsRecord<DrawPolyBezierTo, true>>},
        {EMR_POLYLINETO16, kPolyBytes, Drawn<PointsRecord<DrawPolylineTo, true>>},
        {EMR_POLYPOLYLINE, kPolyPolyBytes, Drawn<FiguresRecord<DrawPolyPolyline, false>>},
        {EMR_POLYPOLYGON, kPolyPolyBytes, Drawn<FiguresRecord<DrawPolyPolygon, false>>},
        {EMR_POLYPOLYLINE16, kPolyPolyBytes, Drawn<FiguresRecord<DrawPolyPolyline, true>>},
        {EMR_POLYPOLYGON16, kPolyPolyBytes, Drawn<FiguresRecord<DrawPolyPolygon, true>>},
        {EMR_SETPIXELV, kEnhRecordHead + 12, Drawn<SetPixelRecord>},
        {EMR_MOVETOEX, kPointBytes, Drawn<MoveToRecord>},
        {EMR_LINETO, kPointBytes, Drawn<LineToRecord>},
        {EMR_ELLIPSE, kBoundsEnd, Drawn<EllipseRecord>},
        {EMR_RECTANGLE, kBoundsEnd, Drawn<RectangleRecord>},
        {EMR_ROUNDRECT, kBoundsEnd + 8, Drawn<RoundRectRecord>},
        {EMR_ARC, kBoundsEnd + 16, Drawn<ArcRecord<Gdi::Arc>>},
        {EMR_CHORD, kBoundsEnd + 16, Drawn<ArcRecord<Gdi::Chord>>},
        {EMR_PIE, kBoundsEnd + 16, Drawn<ArcRecord<Gdi::Pie>>},
        {EMR_ARCTO, kBoundsEnd + 16, Drawn<ArcToRecord>},
        {EMR_ANGLEARC, kEnhRecordHead + 20, Drawn<AngleArcRecord>},
        {EMR_POLYDRAW, kPolyBytes, Drawn<PolyDrawRecord<false>>},
        {EMR_POLYDRAW16, kPolyBytes, Drawn<PolyDrawRecord<true>>},
        {EMR_BEGINPATH, kEnhRecordHead, Drawn<PathRecord<Gdi::BeginPath>>},
        {EMR_ENDPATH, kEnhRecordHead, Drawn<PathRecord<Gdi::EndPath>>},
        {EMR_CLOSEFIGURE, kEnhRecordHead, Drawn<PathRecord<Gdi::CloseFigure>>},
        {EMR_FILLPATH, kBoundsEnd, Drawn<PathRecord<Gdi::FillPath>>},
        {EMR_STROKEANDFILLPATH, kBoundsEnd, Drawn<PathRecord<Gdi::StrokeAndFillPath>>},
        {EMR_STROKEPATH, kBoundsEnd, Drawn<PathRecord<Gdi::StrokePath>>},
        {EMR_FLATTENPATH, kEnhRecordHead, Drawn<PathRecord<Gdi::FlattenPath>>},
        {EMR_WIDENPATH, kEnhRecordHead, Drawn<PathRecord<Gdi::WidenPath>>},
        {EMR_ABORTPATH, kEnhRecordHead, Drawn<PathRecord<Gdi::AbortPath>>},
        {EMR_SETWORLDTRANSFORM, kXformBytes, TransformRecord},
        {EMR_MODIFYWORLDTRANSFORM, kXformBytes + 4, TransformRecord},
        {EMR_SETBKMODE, kValueBytes, SetBkMode},
        {EMR_SETPOLYFILLMODE, kValueBytes, SetPolyFillMode},
        {EMR_SETTEXTALIGN, kValueBytes, SetTextAlign},
        {EMR_SETTEXTCOLOR, kValueBytes, SetTextColour},
        {EMR_SETBKCOLOR, kValueBytes, SetBkColour},
        {EMR_SETARCDIRECTION, kValueBytes, SetArcDirection},
    };
}

}  // namespace Meta
}  // namespace ZAV
