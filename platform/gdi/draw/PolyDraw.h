// PolyDraw: lines and Bezier curves from the current position, each point
// with its own type: PT_MOVETO starts a figure, PT_LINETO draws a line to
// the point, three PT_BEZIERTO points draw a curve; PT_CLOSEFIGURE on a
// line or curve point closes the figure after it. Drawn in the pen, never
// filled; the current position moves to the last point. FALSE, drawing
// nothing, when a type is unknown or a curve lacks its three points.
#pragma once

#include "platform/gdi/GdiTypes.h"

constexpr BYTE PT_CLOSEFIGURE = 0x01;
constexpr BYTE PT_LINETO = 0x02;
constexpr BYTE PT_BEZIERTO = 0x04;
constexpr BYTE PT_MOVETO = 0x06;

BOOL PolyDraw(HDC dc, const POINT* points, const BYTE* types, int count);

namespace ZAV {
namespace Gdi {

struct Canvas;

// PolyDraw on a canvas (GdiObjects.h), which moves the current position of
// the state it draws with.
bool PolyDraw(const Canvas& on, const POINT* points, const BYTE* types, int count);

}  // namespace Gdi
}  // namespace ZAV
