#include "platform/gdi/draw/AngleArc.h"

#include "platform/gdi/draw/CairoPaint.h"
#include "platform/gdi/draw/DrawingDC.h"

#include <cmath>

using namespace ZAV::Gdi;

namespace {

double Radians(double degrees)
{
    return degrees * M_PI / 180;
}

}  // namespace

bool ZAV::Gdi::AngleArc(const Canvas& on, POINT centre, DWORD radius, float startAngle, float sweepAngle)
{
    if (!std::isfinite(startAngle) || !std::isfinite(sweepAngle) || radius > DWORD(INT32_MAX))
        return false;
    const LONG x = centre.x, y = centre.y;
    const double r = radius;
    // Turns past the first draw over it again: keep one turn and the rest.
    double sweep = sweepAngle;
    if (std::fabs(sweep) > 360)
        sweep = std::copysign(360 + std::fmod(std::fabs(sweep), 360.0), sweep);
    // Counter-clockwise on the screen is towards smaller y: negative angles
    // for cairo, whose y runs down. The start is taken within one turn: at
    // billions of radians a turn is below a double's step, and cairo's
    // arc, taking turns off until the sweep is under two, never ends.
    const double from = -Radians(std::fmod(double(startAngle), 360.0));
    const double to = from - Radians(sweep);
    const POINT end{LONG(std::lround(x + r * std::cos(to))), LONG(std::lround(y + r * std::sin(to)))};
    return StrokeFromCurrent(on, end, [=](cairo_t* cr) {
        if (sweep >= 0)
            cairo_arc_negative(cr, x, y, r, from, to);
        else
            cairo_arc(cr, x, y, r, from, to);
    });
}

BOOL AngleArc(HDC handle, int x, int y, DWORD radius, float startAngle, float sweepAngle)
{
    return DrawOnDC(handle, [&](DC& dc) { return AngleArc(dc, POINT{x, y}, radius, startAngle, sweepAngle); });
}
