// AngleArc: a line from the current position to the start of an arc of a
// circle, then the arc; the current position moves to the arc's end.
// Angles are in degrees, counted counter-clockwise from the x-axis; a
// positive sweep runs counter-clockwise, a negative one clockwise, whatever
// the DC's arc direction. Inside a path bracket it adds to the path.
#pragma once

#include "platform/gdi/GdiTypes.h"

BOOL AngleArc(HDC dc, int x, int y, DWORD radius, float startAngle, float sweepAngle);

namespace ZAV {
namespace Gdi {

struct Canvas;

// AngleArc on a canvas (GdiObjects.h): the new current position goes to
// current.
bool AngleArc(const Canvas& on, POINT centre, DWORD radius, float startAngle, float sweepAngle);

}  // namespace Gdi
}  // namespace ZAV
