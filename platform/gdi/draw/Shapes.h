// Lines, curves and shapes in the selected pen and brush, drawn through
// cairo (CairoPaint.h). Coordinates are logical; boxes are right and bottom
// exclusive. Arcs run from the radial through the start point to the radial
// through the end point, counter-clockwise unless the DC's arc direction
// (DCState.h) is AD_CLOCKWISE. Inside a path bracket (Paths.h) every call
// adds to the path instead of drawing.
#pragma once

#include "platform/gdi/GdiTypes.h"

// A cosmetic pen (one pixel; any line style, PS_ALTERNATE among them) or a
// PS_GEOMETRIC one (its width in logical units, with end caps and joins).
// PS_USERSTYLE takes 1 to 16 style entries: dash, gap, dash ... in pixels
// for a cosmetic pen, logical units for a geometric one. Solid and null
// brushes, and hatched ones for a geometric pen (its stroke painted with
// the hatch, as a fill is); pattern pens are ExtCreatePatternPen's
// (PatternBrushes.h).
HPEN ExtCreatePen(DWORD style, DWORD width, const LOGBRUSH* brush, DWORD styleCount, const DWORD* styles);
// The longest miter a PS_JOIN_MITER join may have, in line widths; past it
// the join is bevelled. At least 1; 10 on a new DC.
BOOL SetMiterLimit(HDC dc, float limit, float* old);
BOOL GetMiterLimit(HDC dc, float* limit);
HBRUSH CreateHatchBrush(int hatch, COLORREF colour);
HBRUSH CreateBrushIndirect(const LOGBRUSH* brush);

int SetBkMode(HDC dc, int mode);
int GetBkMode(HDC dc);
int SetPolyFillMode(HDC dc, int mode);
int GetPolyFillMode(HDC dc);

BOOL MoveToEx(HDC dc, int x, int y, POINT* old);
// From the current position to the point, which becomes the current one.
BOOL LineTo(HDC dc, int x, int y);
BOOL Polyline(HDC dc, const POINT* points, int count);
BOOL PolylineTo(HDC dc, const POINT* points, DWORD count);
BOOL Polygon(HDC dc, const POINT* points, int count);
BOOL PolyPolygon(HDC dc, const POINT* points, const int* counts, int polygons);
BOOL PolyPolyline(HDC dc, const POINT* points, const DWORD* counts, DWORD polylines);
// Cubic Béziers: a start point, then three points per curve.
BOOL PolyBezier(HDC dc, const POINT* points, DWORD count);
// From the current position: three points per curve.
BOOL PolyBezierTo(HDC dc, const POINT* points, DWORD count);

BOOL RoundRect(HDC dc, int left, int top, int right, int bottom, int width, int height);
BOOL Ellipse(HDC dc, int left, int top, int right, int bottom);
BOOL Arc(HDC dc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd);
BOOL ArcTo(HDC dc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd);
BOOL Chord(HDC dc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd);
BOOL Pie(HDC dc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd);

// Returns the colour written, CLR_INVALID (Objects.h) outside the drawable area.
COLORREF SetPixel(HDC dc, int x, int y, COLORREF colour);
// TRUE when the pixel was written.
BOOL SetPixelV(HDC dc, int x, int y, COLORREF colour);

namespace ZAV {
namespace Gdi {

struct Canvas;

// The calls above on a canvas (GdiObjects.h), which the metafile player
// draws on with its own attributes; boxes are a RECT, arcs' radial points
// POINTs. A call that moves the current position moves the one of the
// state the canvas draws with.
void MoveTo(const Canvas& on, int x, int y);
bool Polyline(const Canvas& on, const POINT* points, int count);
bool PolylineTo(const Canvas& on, const POINT* points, DWORD count);
bool Polygon(const Canvas& on, const POINT* points, int count);
bool PolyPolygon(const Canvas& on, const POINT* points, const int* counts, int polygons);
bool PolyPolyline(const Canvas& on, const POINT* points, const DWORD* counts, DWORD polylines);
bool PolyBezier(const Canvas& on, const POINT* points, DWORD count);
bool PolyBezierTo(const Canvas& on, const POINT* points, DWORD count);
bool Rectangle(const Canvas& on, const RECT& box);
bool RoundRect(const Canvas& on, const RECT& box, int width, int height);
bool Ellipse(const Canvas& on, const RECT& box);
bool Arc(const Canvas& on, const RECT& box, POINT start, POINT end);
bool ArcTo(const Canvas& on, const RECT& box, POINT start, POINT end);
bool Chord(const Canvas& on, const RECT& box, POINT start, POINT end);
bool Pie(const Canvas& on, const RECT& box, POINT start, POINT end);
COLORREF SetPixel(const Canvas& on, int x, int y, COLORREF colour);

}  // namespace Gdi
}  // namespace ZAV
