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
    for (const RECT& r : rects)
        cairo_rectangle(cr, r.left, r.top, double(r.right) - r.left, double(r.bottom) - r.top);
}

// The rectangles (logical units) in a brush: the DC's own one when null.
bool FillRects(DC& dc, const std::vector<RECT>& rects, HBRUSH brush)
{
    HGDIOBJ selected = dc.brush;
    if (brush)
        dc.brush = brush;
    const bool painted = PaintShape(dc, kFillPart, [&rects](cairo_t* cr, bool) { AddRects(cr, rects); });
    dc.brush = selected;
    return painted;
}

// A device coordinate of a logical one, rounded to the nearest pixel edge.
LONG DeviceEdge(double v)
{
    const double bound = ZAV::kMaxRegionCoordinate;
    return LONG(std::clamp(std::round(v), -bound, bound));
}

// The device pixels of a logical region, within what may be drawn: moved
// and scaled rectangles stay rectangles; under a rotation or shear the
// region is rastered.
bool DevicePixels(DC& dc, const RectSet& logical, RectSet& out)
{
    const cairo_matrix_t m = DeviceMatrix(dc);
    const RECT area = DrawableArea(dc);
    if (m.xy == 0 && m.yx == 0) {
        std::vector<RECT> placed;
        for (const RECT& r : logical.Rects())
            placed.push_back(RECT{DeviceEdge(m.xx * r.left + m.x0), DeviceEdge(m.yy * r.top + m.y0),
                                  DeviceEdge(m.xx * r.right + m.x0), DeviceEdge(m.yy * r.bottom + m.y0)});
        RectSet device;
        return RectSet::FromRects(placed.data(), placed.size(), device) &&
               CombineRects(device, RectSet(area), RGN_AND, out);
    }
    const std::vector<RECT>& rects = logical.Rects();
    return RegionOfShape(
        [&](cairo_t* cr) {
            cairo_transform(cr, &m);
            AddRects(cr, rects);
        },
        WINDING, area, out);
}

}  // namespace

BOOL FillRgn(HDC handle, HRGN regionHandle, HBRUSH brush)
{
    DC* dc = DrawingDC(handle);
    const Region* region = FindRegion(regionHandle);
    if (!dc || !region || !FindAs<Brush>(brush, Kind::Brush))
        return FALSE;
    return FillRects(*dc, region->shape.Rects(), brush) ? TRUE : FALSE;
}

BOOL PaintRgn(HDC handle, HRGN regionHandle)
{
    DC* dc = DrawingDC(handle);
    const Region* region = FindRegion(regionHandle);
    if (!dc || !region)
        return FALSE;
    return FillRects(*dc, region->shape.Rects(), nullptr) ? TRUE : FALSE;
}

BOOL FrameRgn(HDC handle, HRGN regionHandle, HBRUSH brush, int width, int height)
{
    DC* dc = DrawingDC(handle);
    const Region* region = FindRegion(regionHandle);
    if (!dc || !region || !FindAs<Brush>(brush, Kind::Brush))
        return FALSE;
    if (region->shape.Empty())
        return TRUE;
    // The frame is what the region loses when shrunk by the widths.
    const auto thickness = [](int v) { return LONG(std::min<int64_t>(std::llabs(v), ZAV::kMaxRegionCoordinate)); };
    RectSet inner, frame;
    if (!ErodeRects(region->shape, thickness(width), thickness(height), inner) ||
        !CombineRects(region->shape, inner, RGN_DIFF, frame))
        return FALSE;
    return FillRects(*dc, frame.Rects(), brush) ? TRUE : FALSE;
}

BOOL InvertRgn(HDC handle, HRGN regionHandle)
{
    DC* dc = DrawingDC(handle);
    const Region* region = FindRegion(regionHandle);
    if (!dc || !region)
        return FALSE;
    RectSet pixels;
    if (!DevicePixels(*dc, region->shape, pixels))
        return FALSE;
    if (dc->clip.Limits() && !CombineRects(pixels, dc->clip.Visible(), RGN_AND, pixels))
        return FALSE;
    Bitmap* surface = SurfaceOf(*dc);
    for (const RECT& r : pixels.Rects())
        for (LONG y = r.top; y < r.bottom; ++y)
            for (LONG x = r.left; x < r.right; ++x)
                PaintPixel(*dc, x, y, ReadPixel(*surface, x, y) ^ 0xFFFFFF);
    return TRUE;
}
