// The shape calls on a DC: each draws on the DC with its own attributes
// through the canvas form (Shapes.h) and keeps the current position that
// form gives back.
#include "platform/gdi/draw/Shapes.h"

#include "platform/gdi/Objects.h"
#include "platform/gdi/draw/DrawingDC.h"

using namespace ZAV::Gdi;

namespace {

// An arc call's box and radial points.
struct ArcPoints {
    RECT box;
    POINT start;
    POINT end;
};

// Packs an arc call's eight integers into a box and two radial points in the order left, top,
// right, bottom, start x and y, end x and y, which all four arc wrappers share.
ArcPoints ArcOf(int l, int t, int r, int b, int xs, int ys, int xe, int ye)
{
    return ArcPoints{RECT{l, t, r, b}, POINT{xs, ys}, POINT{xe, ye}};
}

}  // namespace

BOOL MoveToEx(HDC handle, int x, int y, POINT* old)
{
    // The old position is read before MoveTo changes it; old may be null.
    return DrawOnDC(handle, [&](DC& dc) {
        if (old)
            *old = dc.current;
        MoveTo(dc, x, y);
        return true;
    });
}

BOOL LineTo(HDC handle, int x, int y)
{
    const POINT to{x, y};
    // A one-point PolylineTo, so it handles the path bracket and the current position the same
    // way.
    return PolylineTo(handle, &to, 1);
}

BOOL Polyline(HDC handle, const POINT* points, int count)
{
    // Each wrapper runs the canvas form on the DC that DrawOnDC finds for the handle; argument
    // checks are left to the canvas form.
    return DrawOnDC(handle, [&](DC& dc) { return Polyline(dc, points, count); });
}

BOOL PolylineTo(HDC handle, const POINT* points, DWORD count)
{
    return DrawOnDC(handle, [&](DC& dc) { return PolylineTo(dc, points, count); });
}

BOOL Polygon(HDC handle, const POINT* points, int count)
{
    return DrawOnDC(handle, [&](DC& dc) { return Polygon(dc, points, count); });
}

BOOL PolyPolygon(HDC handle, const POINT* points, const int* counts, int polygons)
{
    return DrawOnDC(handle, [&](DC& dc) { return PolyPolygon(dc, points, counts, polygons); });
}

BOOL PolyPolyline(HDC handle, const POINT* points, const DWORD* counts, DWORD polylines)
{
    return DrawOnDC(handle, [&](DC& dc) { return PolyPolyline(dc, points, counts, polylines); });
}

BOOL PolyBezier(HDC handle, const POINT* points, DWORD count)
{
    return DrawOnDC(handle, [&](DC& dc) { return PolyBezier(dc, points, count); });
}

BOOL PolyBezierTo(HDC handle, const POINT* points, DWORD count)
{
    return DrawOnDC(handle, [&](DC& dc) { return PolyBezierTo(dc, points, count); });
}

BOOL RoundRect(HDC handle, int left, int top, int right, int bottom, int width, int height)
{
    // Corners are passed as given; the canvas form normalises swapped ones.
    return DrawOnDC(handle, [&](DC& dc) { return RoundRect(dc, RECT{left, top, right, bottom}, width, height); });
}

BOOL Ellipse(HDC handle, int left, int top, int right, int bottom)
{
    return DrawOnDC(handle, [&](DC& dc) { return Ellipse(dc, RECT{left, top, right, bottom}); });
}

BOOL Arc(HDC handle, int l, int t, int r, int b, int xs, int ys, int xe, int ye)
{
    const ArcPoints a = ArcOf(l, t, r, b, xs, ys, xe, ye);
    // The arguments are packed before the lambda, which captures them by reference.
    return DrawOnDC(handle, [&](DC& dc) { return Arc(dc, a.box, a.start, a.end); });
}

BOOL ArcTo(HDC handle, int l, int t, int r, int b, int xs, int ys, int xe, int ye)
{
    const ArcPoints a = ArcOf(l, t, r, b, xs, ys, xe, ye);
    return DrawOnDC(handle, [&](DC& dc) { return ArcTo(dc, a.box, a.start, a.end); });
}

BOOL Chord(HDC handle, int l, int t, int r, int b, int xs, int ys, int xe, int ye)
{
    const ArcPoints a = ArcOf(l, t, r, b, xs, ys, xe, ye);
    return DrawOnDC(handle, [&](DC& dc) { return Chord(dc, a.box, a.start, a.end); });
}

BOOL Pie(HDC handle, int l, int t, int r, int b, int xs, int ys, int xe, int ye)
{
    const ArcPoints a = ArcOf(l, t, r, b, xs, ys, xe, ye);
    return DrawOnDC(handle, [&](DC& dc) { return Pie(dc, a.box, a.start, a.end); });
}

COLORREF SetPixel(HDC handle, int x, int y, COLORREF colour)
{
    // SetPixel looks up its DC with DrawingDC instead of DrawOnDC; an unknown handle gives
    // CLR_INVALID.
    DC* dc = DrawingDC(handle);
    return dc ? SetPixel(*dc, x, y, colour) : CLR_INVALID;
}

BOOL SetPixelV(HDC dc, int x, int y, COLORREF colour)
{
    // TRUE exactly when SetPixel did not return CLR_INVALID.
    return SetPixel(dc, x, y, colour) != CLR_INVALID ? TRUE : FALSE;
}
