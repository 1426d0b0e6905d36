/*
 * Paints regions given in logical units on a canvas. Fills and frames become rectangle paths
 * filled through PaintShape, with a given brush swapped in for the call. Framing first derives the
 * frame as the region minus an eroded copy of it. Inversion needs device pixels: DevicePixels maps
 * the rectangles directly when the transform has no rotation or shear, and rasters them otherwise.
 * Each pixel inside the clip is then read and repainted with its colour bits flipped. The HDC
 * entry points look up the region and brush handles before drawing.
 */
#include "platform/gdi/draw/RegionPaint.h"

#include "platform/PlatformLimits.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/draw/CairoPaint.h"
#include "platform/gdi/draw/DrawingDC.h"
#include "platform/gdi/draw/PathRegion.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

using namespace ZAV::Gdi;

namespace {

void AddRects(cairo_t* cr, const std::vector<RECT>& rects)
{
    // Widths are computed in double, so right minus left cannot overflow LONG.
    for (const RECT& r : rects)
        cairo_rectangle(cr, r.left, r.top, double(r.right) - r.left, double(r.bottom) - r.top);
}

// The rectangles (logical units) in a brush: the canvas's own one when
// null.
bool FillRects(const Canvas& on, const std::vector<RECT>& rects, HBRUSH brush)
{
    const auto add = [&rects](cairo_t* cr, bool) { AddRects(cr, rects); };
    if (!brush)
        return PaintShape(on, kFillPart, add);
    const HBRUSH own = on.draw.brush;
    // PaintShape fills with the canvas's brush, so the given brush is swapped in and the selected
    // one put back afterwards.
    on.draw.brush = brush;
    const bool painted = PaintShape(on, kFillPart, add);
    on.draw.brush = own;
    return painted;
}

// A device coordinate of a logical one, rounded to the nearest pixel edge.
LONG DeviceEdge(double v)
{
    const double bound = ZAV::kMaxRegionCoordinate;
    // std::round takes halves away from zero, so 2.5 gives 3 and -2.5 gives -3; the clamp keeps
    // results within the region coordinate range.
    return LONG(std::clamp(std::round(v), -bound, bound));
}

// The device pixels of a logical region, within what may be drawn: moved
// and scaled rectangles stay rectangles; under a rotation or shear the
// region is rastered.
bool DevicePixels(const Canvas& on, const RectSet& logical, RectSet& out)
{
    const cairo_matrix_t m = DeviceMatrix(on);
    const RECT area = DrawableArea(on);
    if (m.xy == 0 && m.yx == 0) {
        std::vector<RECT> placed;
        // Each edge is mapped on its own axis; for example, with xx 2 and x0 10, left 3 maps to
        // device 16.
        for (const RECT& r : logical.Rects())
            placed.push_back(RECT{DeviceEdge(m.xx * r.left + m.x0), DeviceEdge(m.yy * r.top + m.y0),
                                  DeviceEdge(m.xx * r.right + m.x0), DeviceEdge(m.yy * r.bottom + m.y0)});
        RectSet device;
        return RectSet::FromRects(placed.data(), placed.size(), device) &&
               CombineRects(device, RectSet(area), RGN_AND, out);
    }
    const std::vector<RECT>& rects = logical.Rects();
    // Under rotation or shear the rectangles become polygons, and the winding rule keeps any
    // overlap filled.
    return RegionOfShape(
        [&](cairo_t* cr) {
            cairo_transform(cr, &m);
            AddRects(cr, rects);
        },
        WINDING, area, out);
}

}  // namespace

namespace ZAV {
namespace Gdi {

bool FillRegion(const Canvas& on, const RectSet& region, HBRUSH brush)
{
    return FillRects(on, region.Rects(), brush);
}

bool FrameRegion(const Canvas& on, const RectSet& region, HBRUSH brush, int width, int height)
{
    if (region.Empty())
        return true;
    // The frame is what the region loses when shrunk by the widths.
    const auto thickness = [](int v) { return LONG(std::min<int64_t>(std::llabs(v), ZAV::kMaxRegionCoordinate)); };
    RectSet inner, frame;
    // The widths are made positive in 64 bits, so INT_MIN has a magnitude, and capped at the
    // region coordinate limit. For example, a 10-by-10 region framed with width 2 and height 1
    // loses a band 2 wide at the left and right and 1 tall at the top and bottom.
    if (!ErodeRects(region, thickness(width), thickness(height), inner) ||
        !CombineRects(region, inner, RGN_DIFF, frame))
        return false;
    return FillRects(on, frame.Rects(), brush);
}

bool InvertRegion(const Canvas& on, const RectSet& region)
{
    RectSet pixels;
    if (!DevicePixels(on, region, pixels))
        return false;
    const DCClip& clip = on.draw.clip;
    // The clip is applied only when it limits drawing.
    if (clip.Limits() && !CombineRects(pixels, clip.Visible(), RGN_AND, pixels))
        return false;
    Bitmap* surface = SurfaceOf(on.surface);
    // XOR with 0xFFFFFF flips the low 24 bits of each pixel read.
    for (const RECT& r : pixels.Rects())
        for (LONG y = r.top; y < r.bottom; ++y)
            for (LONG x = r.left; x < r.right; ++x)
                PaintPixel(on, x, y, ReadPixel(*surface, x, y) ^ 0xFFFFFF);
    return true;
}

}  // namespace Gdi
}  // namespace ZAV

BOOL FillRgn(HDC handle, HRGN regionHandle, HBRUSH brush)
{
    const Region* region = FindRegion(regionHandle);
    if (!region || !FindAs<Brush>(brush, Kind::Brush))
        return FALSE;
    return DrawOnDC(handle, [&](DC& dc) { return FillRegion(dc, region->shape, brush); });
}

BOOL PaintRgn(HDC handle, HRGN regionHandle)
{
    const Region* region = FindRegion(regionHandle);
    // A null brush makes FillRegion fill with the DC's selected brush.
    return region && DrawOnDC(handle, [&](DC& dc) { return FillRegion(dc, region->shape, nullptr); }) ? TRUE : FALSE;
}

BOOL FrameRgn(HDC handle, HRGN regionHandle, HBRUSH brush, int width, int height)
{
    const Region* region = FindRegion(regionHandle);
    if (!region || !FindAs<Brush>(brush, Kind::Brush))
        return FALSE;
    return DrawOnDC(handle, [&](DC& dc) { return FrameRegion(dc, region->shape, brush, width, height); });
}

BOOL InvertRgn(HDC handle, HRGN regionHandle)
{
    const Region* region = FindRegion(regionHandle);
    return region && DrawOnDC(handle, [&](DC& dc) { return InvertRegion(dc, region->shape); }) ? TRUE : FALSE;
}
