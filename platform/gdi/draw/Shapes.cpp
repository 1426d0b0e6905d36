/*
 * Builds GDI-style lines, curves and closed shapes as cairo paths and hands them to PaintShape or
 * StrokeFromCurrent, with kFillPart and kStrokePart choosing which parts are painted. Each shape's
 * path comes from a lambda that takes the cairo context and, for PaintShape, whether the outline
 * pass is being built. On that pass the box loses a pixel on the right and bottom and moves in for
 * a PS_INSIDEFRAME pen. Arcs go through RadialAngle and AddArc, which trace a unit circle under a
 * translate-and-scale matrix and then restore the caller's matrix. The file-scope creators check
 * LOGBRUSH and style arguments before registering pens and brushes, and the mode setters swap one
 * field of the DC found for a handle.
 */
#include "platform/gdi/draw/Shapes.h"

#include "platform/gdi/DCState.h"
#include "platform/gdi/draw/CairoPaint.h"
#include "platform/gdi/draw/DrawingDC.h"
#include "platform/gdi/draw/PenStroke.h"
#include "platform/gdi/GdiKnobs.h"
#include "platform/gdi/Objects.h"

#include <algorithm>
#include <cmath>
#include <utility>

using namespace ZAV::Gdi;

namespace {

// Appends the points as straight segments; with fromCurrent the first point is joined by a line
// from the path's current point instead of starting a new subpath, which is what the ...To calls
// need; a count of 0 adds nothing.
void AddLines(cairo_t* cr, const POINT* points, size_t count, bool fromCurrent)
{
    for (size_t i = 0; i < count; ++i) {
        if (i == 0 && !fromCurrent)
            cairo_move_to(cr, points[i].x, points[i].y);
        else
            cairo_line_to(cr, points[i].x, points[i].y);
    }
}

void AddBeziers(cairo_t* cr, const POINT* p, size_t count)
{
    // Takes points in triples (control, control, end); points that do not fill a triple are
    // dropped, e.g. count 7 gives curves from points 0-2 and 3-5 and ignores point 6.
    for (size_t i = 0; i + 2 < count; i += 3)
        cairo_curve_to(cr, p[i].x, p[i].y, p[i + 1].x, p[i + 1].y, p[i + 2].x, p[i + 2].y);
}

// A box of a closed shape, one pixel smaller on the right and bottom for its outline.
struct Box {
    double left, top, right, bottom;
};

// Swapped corners are normalised by min/max, so RECT{10,10,0,0} becomes 0..10; the outline shrink
// never pushes right below left or bottom below top.
Box BoxOf(int left, int top, int right, int bottom, bool outline, double inset = 0)
{
    const double shrink = outline ? 1 : 0;
    Box b{double(std::min(left, right)), double(std::min(top, bottom)), double(std::max(left, right)),
          double(std::max(top, bottom))};
    b.right = std::max(b.left, b.right - shrink);
    b.bottom = std::max(b.top, b.bottom - shrink);
    // A PS_INSIDEFRAME pen's outline moves in, up to the box's centre.
    inset = std::min({inset, (b.right - b.left) / 2, (b.bottom - b.top) / 2});
    return Box{b.left + inset, b.top + inset, b.right - inset, b.bottom - inset};
}

// The box of a shape's outline, inside the box for a PS_INSIDEFRAME pen.
Box OutlineBox(const Canvas& on, cairo_t* cr, const RECT& r, bool outline)
{
    // Only the outline pass is inset; the fill pass keeps the full box.
    return BoxOf(r.left, r.top, r.right, r.bottom, outline, outline ? InsideFrameInset(cr, on) : 0);
}

// Open starts a fresh subpath, Chord closes the arc with a straight line, Pie runs it from and
// back to the centre, and To joins the arc to the current point with a line.
enum class ArcKind { Open, Chord, Pie, To };

// The angle of a point's radial on the unit circle the box's ellipse scales.
double RadialAngle(const Box& b, double x, double y)
{
    const double cx = (b.left + b.right) / 2, cy = (b.top + b.bottom) / 2;
    // The 1e-9 floor keeps a zero-width or zero-height box from dividing by zero, so atan2 still
    // gets finite arguments.
    const double rx = std::max(1e-9, (b.right - b.left) / 2), ry = std::max(1e-9, (b.bottom - b.top) / 2);
    // Dividing by the radii maps the point onto the unit circle that the ellipse is scaled from.
    // For a 0..200 by 0..100 box, point (200,100) gives atan2(1,1) = pi/4, which is the parametric
    // angle AddArc uses, not the point's geometric angle.
    return std::atan2((y - cy) / ry, (x - cx) / rx);
}

// From the start radial to the end one, counter-clockwise on the screen
// (decreasing angles here, y running down) unless clockwise is asked for.
void AddArc(cairo_t* cr, const Box& b, double from, double to, ArcKind kind, bool clockwise = false)
{
    const double cx = (b.left + b.right) / 2, cy = (b.top + b.bottom) / 2;
    const double rx = (b.right - b.left) / 2, ry = (b.bottom - b.top) / 2;
    // A flat box adds nothing, not even the joining line for To.
    if (rx <= 0 || ry <= 0)
        return;
    // cairo_arc_negative needs to below from, so a wrap of 2*pi is applied; equal angles give a
    // full turn, e.g. from 0, to 0 becomes 0 to -2*pi, which is how Ellipse gets a whole ellipse.
    if (!clockwise && to >= from)
        to -= 2 * M_PI;
    if (clockwise && to <= from)
        to += 2 * M_PI;
    // Starting at the centre makes closing the path draw both radials of a pie; To adds neither
    // move, so cairo_arc draws a line from the current point to the arc's start.
    if (kind == ArcKind::Pie)
        cairo_move_to(cr, cx, cy);
    else if (kind == ArcKind::Open)
        cairo_new_sub_path(cr);
    // The arc is traced on a unit circle under a translate and scale; the saved matrix is restored
    // afterwards so later path calls and the stroke use the caller's matrix.
    cairo_matrix_t keep;
    cairo_get_matrix(cr, &keep);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    if (clockwise)
        cairo_arc(cr, 0, 0, 1, from, to);
    else
        cairo_arc_negative(cr, 0, 0, 1, from, to);
    cairo_set_matrix(cr, &keep);
    if (kind == ArcKind::Chord || kind == ArcKind::Pie)
        cairo_close_path(cr);
}

// The point where an arc's end radial meets its ellipse (ArcTo's new
// current position).
POINT ArcEnd(const RECT& r, POINT end)
{
    // The box is shrunk as an outline's is; the end point's radial angle is then put back on that
    // ellipse and rounded. E.g. RECT 0,0,101,101 gives centre 50 and radius 50, so end (200,50) at
    // angle 0 becomes (100,50).
    const Box box = BoxOf(r.left, r.top, r.right, r.bottom, true);
    const double a = RadialAngle(box, end.x, end.y);
    return POINT{LONG(std::lround((box.left + box.right) / 2 + (box.right - box.left) / 2 * std::cos(a))),
                 LONG(std::lround((box.top + box.bottom) / 2 + (box.bottom - box.top) / 2 * std::sin(a)))};
}

// Open arcs are only stroked, while chords and pies are filled and stroked; the angles are
// measured against each pass's own box.
bool ArcShape(const Canvas& on, const RECT& r, POINT start, POINT end, ArcKind kind)
{
    const bool clockwise = on.draw.arcDirection == AD_CLOCKWISE;
    return PaintShape(
        on, kind == ArcKind::Open ? kStrokePart : kFillPart | kStrokePart, [&](cairo_t* cr, bool outline) {
            const Box box = OutlineBox(on, cr, r, outline);
            AddArc(cr, box, RadialAngle(box, start.x, start.y), RadialAngle(box, end.x, end.y), kind, clockwise);
        });
}

// Puts an accepted mode into a DC's field; the old mode, or 0 when the
// handle is no DC or the mode is not one this layer draws.
int SwapMode(HDC handle, int DC::*field, int mode, bool accepted)
{
    // A missing DC and a rejected mode both return 0, and none of the accepted modes is 0; on
    // success std::swap leaves the old value in mode, which is returned.
    DC* dc = FindDC(handle);
    if (!dc || !accepted)
        return 0;
    std::swap(dc->*field, mode);
    return mode;
}

}  // namespace

HPEN ExtCreatePen(DWORD style, DWORD width, const LOGBRUSH* brush, DWORD styleCount, const DWORD* styles)
{
    const int line = static_cast<int>(style & PS_STYLE_MASK);
    // Every type other than PS_GEOMETRIC counts as cosmetic.
    const bool cosmetic = (style & PS_TYPE_MASK) != PS_GEOMETRIC;
    const bool userStyle = line == PS_USERSTYLE;
    // Rejects a null brush, a style past PS_ALTERNATE, PS_ALTERNATE on a geometric pen, or any
    // creation while the objectCreation knob is set.
    if (!brush || line > PS_ALTERNATE || (line == PS_ALTERNATE && !cosmetic) || ZAV::GdiKnobs().objectCreation)
        return nullptr;
    // PS_USERSTYLE needs 1 to kMaxPenStyleEntries entries and a non-null array; every other style
    // must pass a count of 0.
    if (userStyle ? styleCount == 0 || styleCount > kMaxPenStyleEntries || !styles : styleCount != 0)
        return nullptr;
    const bool hatched = brush->lbStyle == BS_HATCHED;
    // Only a geometric pen strokes with a hatch; pattern pens come from
    // ExtCreatePatternPen.
    if (hatched ? cosmetic || brush->lbHatch > uintptr_t(HS_DIAGCROSS)
                : brush->lbStyle != BS_SOLID && brush->lbStyle != BS_NULL)
        return nullptr;
    auto pen = std::make_unique<Pen>();
    if (hatched) {
        auto hatch = std::make_shared<Brush>();
        // Only the low 24 bits of the colour are kept.
        hatch->colour = brush->lbColor & 0xFFFFFF;
        hatch->hatch = static_cast<int>(brush->lbHatch);
        pen->brush = std::move(hatch);
    }
    // A null brush gives a PS_NULL pen whatever line style was asked for.
    pen->style = brush->lbStyle == BS_NULL ? PS_NULL : line;
    // Cosmetic pens are 1 wide whatever width is passed; geometric widths are clamped to INT32_MAX
    // so the conversion to int stays positive.
    pen->width = cosmetic ? 1 : static_cast<int>(std::min<DWORD>(width, INT32_MAX));
    pen->colour = brush->lbColor & 0xFFFFFF;
    pen->cosmetic = cosmetic;
    pen->endCap = style & PS_ENDCAP_MASK;
    pen->join = style & PS_JOIN_MASK;
    if (userStyle)
        pen->styleEntries.assign(styles, styles + styleCount);
    return Register(std::move(pen));
}

BOOL SetMiterLimit(HDC handle, float limit, float* old)
{
    DC* dc = FindDC(handle);
    // Written as !(limit >= 1) so a NaN limit fails too, since every comparison with NaN is false;
    // old is written only when the call succeeds.
    if (!dc || !(limit >= 1))
        return FALSE;
    if (old)
        *old = dc->miterLimit;
    dc->miterLimit = limit;
    return TRUE;
}

BOOL GetMiterLimit(HDC handle, float* limit)
{
    const DC* dc = FindDC(handle);
    if (!dc || !limit)
        return FALSE;
    *limit = dc->miterLimit;
    return TRUE;
}

HBRUSH CreateHatchBrush(int hatch, COLORREF colour)
{
    // Only hatch styles from HS_HORIZONTAL to HS_DIAGCROSS are accepted.
    if (hatch < HS_HORIZONTAL || hatch > HS_DIAGCROSS || ZAV::GdiKnobs().objectCreation)
        return nullptr;
    auto brush = std::make_unique<Brush>();
    brush->colour = colour & 0xFFFFFF;
    brush->hatch = hatch;
    return Register(std::move(brush));
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* logBrush)
{
    if (!logBrush || ZAV::GdiKnobs().objectCreation)
        return nullptr;
    // Hatched brushes go through CreateHatchBrush so they get its range check.
    if (logBrush->lbStyle == BS_HATCHED)
        return CreateHatchBrush(static_cast<int>(logBrush->lbHatch), logBrush->lbColor);
    if (logBrush->lbStyle != BS_SOLID && logBrush->lbStyle != BS_NULL)
        return nullptr;  // pattern brushes are not drawn by this layer
    auto brush = std::make_unique<Brush>();
    brush->colour = logBrush->lbColor & 0xFFFFFF;
    brush->nullBrush = logBrush->lbStyle == BS_NULL;
    return Register(std::move(brush));
}

int SetBkMode(HDC handle, int mode)
{
    // Only TRANSPARENT or OPAQUE change the DC; any other mode returns 0 and leaves it as it was.
    return SwapMode(handle, &DC::bkMode, mode, mode == TRANSPARENT || mode == OPAQUE);
}

int GetBkMode(HDC handle)
{
    return ModeOf(handle, &DC::bkMode);
}

int SetPolyFillMode(HDC handle, int mode)
{
    // Only ALTERNATE or WINDING change the DC; any other mode returns 0.
    return SwapMode(handle, &DC::polyFillMode, mode, mode == ALTERNATE || mode == WINDING);
}

int GetPolyFillMode(HDC handle)
{
    return ModeOf(handle, &DC::polyFillMode);
}

namespace ZAV {
namespace Gdi {

void MoveTo(const Canvas& on, int x, int y)
{
    // The current position always moves. While a path bracket is open, a new subpath also starts
    // there, after the path's matrix is reset to the device matrix so the logical point lands
    // where the rest of the path's points do.
    on.draw.current = POINT{x, y};
    if (cairo_t* path = on.draw.path.open.get()) {
        cairo_matrix_t m = DeviceMatrix(on);
        cairo_set_matrix(path, &m);
        cairo_move_to(path, x, y);
    }
}

bool Polyline(const Canvas& on, const POINT* points, int count)
{
    // At least two points are needed for a segment.
    if (!points || count < 2)
        return false;
    return PaintShape(on, kStrokePart,
                      [=](cairo_t* cr, bool) { AddLines(cr, points, static_cast<size_t>(count), false); });
}

bool PolylineTo(const Canvas& on, const POINT* points, DWORD count)
{
    if (!points || count == 0)
        return false;
    // The last point becomes the new current position; a single point is a LineTo.
    return StrokeFromCurrent(on, points[count - 1], [=](cairo_t* cr) { AddLines(cr, points, count, true); });
}

bool Polygon(const Canvas& on, const POINT* points, int count)
{
    if (!points || count < 2)
        return false;
    return PaintShape(on, kFillPart | kStrokePart, [=](cairo_t* cr, bool) {
        AddLines(cr, points, static_cast<size_t>(count), false);
        // Closing the path adds the segment back to the first point, so two points make a closed
        // degenerate polygon.
        cairo_close_path(cr);
    });
}

bool PolyPolygon(const Canvas& on, const POINT* points, const int* counts, int polygons)
{
    if (!points || !counts || polygons <= 0)
        return false;
    // Every count is checked before anything is drawn, so one short entry fails the whole call
    // with nothing painted.
    for (int i = 0; i < polygons; ++i)
        if (counts[i] < 2)
            return false;
    return PaintShape(on, kFillPart | kStrokePart, [=](cairo_t* cr, bool) {
        const POINT* p = points;
        for (int i = 0; i < polygons; ++i) {
            AddLines(cr, p, static_cast<size_t>(counts[i]), false);
            cairo_close_path(cr);
            // The polygons' points lie back to back, e.g. counts {3,4} take points 0-2 and then
            // 3-6.
            p += counts[i];
        }
    });
}

bool PolyPolyline(const Canvas& on, const POINT* points, const DWORD* counts, DWORD polylines)
{
    if (!points || !counts || polylines == 0)
        return false;
    for (DWORD i = 0; i < polylines; ++i)
        if (counts[i] < 2)
            return false;
    return PaintShape(on, kStrokePart, [=](cairo_t* cr, bool) {
        const POINT* p = points;
        for (DWORD i = 0; i < polylines; ++i) {
            AddLines(cr, p, counts[i], false);
            p += counts[i];
        }
    });
}

bool PolyBezier(const Canvas& on, const POINT* points, DWORD count)
{
    // Needs 1 + 3n points with n at least 1: 4 gives one curve and 7 gives two.
    if (!points || count < 4 || (count - 1) % 3 != 0)
        return false;
    return PaintShape(on, kStrokePart, [=](cairo_t* cr, bool) {
        cairo_move_to(cr, points[0].x, points[0].y);
        AddBeziers(cr, points + 1, count - 1);
    });
}

bool PolyBezierTo(const Canvas& on, const POINT* points, DWORD count)
{
    // Needs a multiple of 3 points, the first curve starting at the current position; the last
    // point becomes the new current one.
    if (!points || count < 3 || count % 3 != 0)
        return false;
    return StrokeFromCurrent(on, points[count - 1], [=](cairo_t* cr) { AddBeziers(cr, points, count); });
}

bool Rectangle(const Canvas& on, const RECT& r)
{
    return PaintShape(on, kFillPart | kStrokePart, [&](cairo_t* cr, bool outline) {
        const double shrink = outline ? 1 : 0;
        // abs lets swapped corners still draw; the outline pass is a pixel smaller, e.g. RECT
        // 0,0,10,10 is stroked as a 9 by 9 rectangle at 0,0.
        const double w = std::max(0.0, std::abs(double(r.right) - r.left) - shrink);
        const double h = std::max(0.0, std::abs(double(r.bottom) - r.top) - shrink);
        // A PS_INSIDEFRAME pen's outline moves in, up to the centre.
        const double inset = std::min({outline ? InsideFrameInset(cr, on) : 0, w / 2, h / 2});
        const double l = std::min(r.left, r.right) + inset, t = std::min(r.top, r.bottom) + inset;
        cairo_rectangle(cr, l, t, w - 2 * inset, h - 2 * inset);
    });
}

bool RoundRect(const Canvas& on, const RECT& r, int width, int height)
{
    return PaintShape(on, kFillPart | kStrokePart, [&](cairo_t* cr, bool outline) {
        const Box b = OutlineBox(on, cr, r, outline);
        // Corner radii are half the ellipse width and height, clamped to half the box so opposite
        // corners never overlap; a zero radius falls back to a plain rectangle.
        const double rx = std::min(std::abs(width) / 2.0, (b.right - b.left) / 2);
        const double ry = std::min(std::abs(height) / 2.0, (b.bottom - b.top) / 2);
        if (rx <= 0 || ry <= 0) {
            cairo_rectangle(cr, b.left, b.top, b.right - b.left, b.bottom - b.top);
            return;
        }
        // The new subpath keeps the first corner from being joined to an earlier point.
        cairo_new_sub_path(cr);
        // Corner boxes go clockwise from top-right, each 2*rx by 2*ry in size.
        const Box corners[4] = {{b.right - 2 * rx, b.top, b.right, b.top + 2 * ry},
                                {b.right - 2 * rx, b.bottom - 2 * ry, b.right, b.bottom},
                                {b.left, b.bottom - 2 * ry, b.left + 2 * rx, b.bottom},
                                {b.left, b.top, b.left + 2 * rx, b.top + 2 * ry}};
        for (int i = 0; i < 4; ++i) {
            cairo_matrix_t keep;
            cairo_get_matrix(cr, &keep);
            cairo_translate(cr, (corners[i].left + corners[i].right) / 2, (corners[i].top + corners[i].bottom) / 2);
            cairo_scale(cr, rx, ry);
            // Corner i sweeps (i-1)*pi/2 to i*pi/2: i = 0 runs from the top to the right of the
            // top-right corner. cairo_arc joins each corner to the previous one with a straight
            // edge.
            cairo_arc(cr, 0, 0, 1, (i - 1) * M_PI / 2, i * M_PI / 2);
            cairo_set_matrix(cr, &keep);
        }
        // Closing adds the top edge from the top-left corner back to the first arc.
        cairo_close_path(cr);
    });
}

bool Ellipse(const Canvas& on, const RECT& r)
{
    return PaintShape(on, kFillPart | kStrokePart, [&](cairo_t* cr, bool outline) {
        // Equal angles of 0 make AddArc draw a full turn, and Chord closes it.
        AddArc(cr, OutlineBox(on, cr, r, outline), 0, 0, ArcKind::Chord);
    });
}

bool Arc(const Canvas& on, const RECT& box, POINT start, POINT end)
{
    return ArcShape(on, box, start, end, ArcKind::Open);
}

bool ArcTo(const Canvas& on, const RECT& box, POINT start, POINT end)
{
    // The arc is joined to the current position, which moves to its end.
    const bool clockwise = on.draw.arcDirection == AD_CLOCKWISE;
    // The current position moves to ArcEnd's rounded point; ArcKind::To lets cairo draw the line
    // from the old position to the arc's start.
    return StrokeFromCurrent(on, ArcEnd(box, end), [&](cairo_t* cr) {
        const Box outline = OutlineBox(on, cr, box, true);
        AddArc(cr, outline, RadialAngle(outline, start.x, start.y), RadialAngle(outline, end.x, end.y), ArcKind::To,
               clockwise);
    });
}

bool Chord(const Canvas& on, const RECT& box, POINT start, POINT end)
{
    return ArcShape(on, box, start, end, ArcKind::Chord);
}

bool Pie(const Canvas& on, const RECT& box, POINT start, POINT end)
{
    return ArcShape(on, box, start, end, ArcKind::Pie);
}

COLORREF SetPixel(const Canvas& on, int x, int y, COLORREF colour)
{
    // The logical point is taken to device space first; floor sends negative fractions down, so
    // -0.5 lands on pixel -1.
    const cairo_matrix_t m = DeviceMatrix(on);
    double dx = x, dy = y;
    cairo_matrix_transform_point(&m, &dx, &dy);
    const RECT area = DrawableArea(on);
    // The pixel must lie inside the drawable area and be admitted by the clip; otherwise nothing
    // is painted.
    if (!(dx >= area.left && dx < area.right && dy >= area.top && dy < area.bottom) ||
        !on.draw.clip.Admits(LONG(std::floor(dx)), LONG(std::floor(dy))))
        return CLR_INVALID;
    PaintPixel(on, LONG(std::floor(dx)), LONG(std::floor(dy)), colour & 0xFFFFFF);
    // The colour is returned with its top byte cleared, as it was painted.
    return colour & 0xFFFFFF;
}

}  // namespace Gdi
}  // namespace ZAV
