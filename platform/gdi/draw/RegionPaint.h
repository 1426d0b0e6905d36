// Painting regions: filled in a brush, framed, inverted; and flood fills.
// Regions given to these calls are in logical units, as the graphics
// interface takes them; all drawing stays inside the DC's clip.
#pragma once

#include "platform/gdi/GdiTypes.h"

// The region in the brush, or in the selected brush (PaintRgn).
BOOL FillRgn(HDC dc, HRGN region, HBRUSH brush);
BOOL PaintRgn(HDC dc, HRGN region);
// A border inside the region's edge in the brush: width logical units
// thick on the left and right, height on the top and bottom.
BOOL FrameRgn(HDC dc, HRGN region, HBRUSH brush, int width, int height);
// Every pixel of the region in its inverse colour.
BOOL InvertRgn(HDC dc, HRGN region);

// Flood fill kinds: out to pixels of a border colour, or over pixels of
// one colour.
constexpr UINT FLOODFILLBORDER = 0;
constexpr UINT FLOODFILLSURFACE = 1;

// Fills with the selected brush from a logical point the pixels that reach
// it through their four neighbours: those not of the border colour
// (FLOODFILLBORDER) or those of the colour (FLOODFILLSURFACE). FALSE when the
// point lies outside the clip or no pixel qualifies.
BOOL ExtFloodFill(HDC dc, int x, int y, COLORREF colour, UINT type);

namespace ZAV {
namespace Gdi {

struct Canvas;
class RectSet;

// The calls above on a canvas (GdiObjects.h), with a region's rectangles.
// FillRegion with a null brush is PaintRgn.
bool FillRegion(const Canvas& on, const RectSet& region, HBRUSH brush);
bool FrameRegion(const Canvas& on, const RectSet& region, HBRUSH brush, int width, int height);
bool InvertRegion(const Canvas& on, const RectSet& region);
bool FloodFill(const Canvas& on, int x, int y, COLORREF colour, UINT type);

}  // namespace Gdi
}  // namespace ZAV
