/*
 * Checks a PolyDraw point list, then replays it as cairo moves, lines and curves inside a stroke
 * that starts at the current position and ends at the last point. Sound runs first, so that
 * AddFigures can read a curve's next two points without checking bounds.
 */
#include "platform/gdi/draw/PolyDraw.h"

#include "platform/gdi/draw/CairoPaint.h"
#include "platform/gdi/draw/DrawingDC.h"

using namespace ZAV::Gdi;

namespace {

// Whether every point has a known type and every curve its three points.
bool Sound(const BYTE* types, int count)
{
    for (int i = 0; i < count; ++i) {
        const BYTE kind = types[i] & ~PT_CLOSEFIGURE;
        // PT_MOVETO is compared on the whole byte: 0x07, a move with the close bit, masks to 0x06,
        // which is neither line nor curve, and so is rejected.
        if (types[i] == PT_MOVETO || kind == PT_LINETO)
            continue;
        if (kind != PT_BEZIERTO || i + 2 >= count || (types[i + 1] & ~PT_CLOSEFIGURE) != PT_BEZIERTO ||
            (types[i + 2] & ~PT_CLOSEFIGURE) != PT_BEZIERTO)
            return false;
        i += 2;
    }
    return true;
}

void AddFigures(cairo_t* cr, const POINT* points, const BYTE* types, int count)
{
    for (int i = 0; i < count; ++i) {
        const POINT& p = points[i];
        const BYTE kind = types[i] & ~PT_CLOSEFIGURE;
        if (types[i] == PT_MOVETO) {
            cairo_move_to(cr, p.x, p.y);
            continue;
        }
        if (kind == PT_LINETO) {
            cairo_line_to(cr, p.x, p.y);
        } else {
            const POINT& q = points[i + 1];
            const POINT& e = points[i + 2];
            cairo_curve_to(cr, p.x, p.y, q.x, q.y, e.x, e.y);
            i += 2;
        }
        // After a curve, i is at its third point, so only that point's close bit closes the
        // figure.
        if (types[i] & PT_CLOSEFIGURE)
            cairo_close_path(cr);
    }
}

}  // namespace

bool ZAV::Gdi::PolyDraw(const Canvas& on, const POINT* points, const BYTE* types, int count)
{
    if (!points || !types || count <= 0 || !Sound(types, count))
        return false;
    return StrokeFromCurrent(on, points[count - 1], [&](cairo_t* cr) { AddFigures(cr, points, types, count); });
}

BOOL PolyDraw(HDC handle, const POINT* points, const BYTE* types, int count)
{
    return DrawOnDC(handle, [&](DC& dc) { return PolyDraw(dc, points, types, count); });
}
