#include "platform/gdi/draw/RegionPaint.h"

#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/draw/CairoPaint.h"
#include "platform/gdi/draw/PathRegion.h"
#include "platform/gdi/metafile/record/MetafileDC.h"

#include <cstdlib>
#include <vector>

using namespace ZAV::Gdi;

namespace {

DC* DrawingDC(HDC handle)
{
    if (ZAV::Meta::RefusedOnMetafile(handle))
        return nullptr;
    return FindDC(handle);
}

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
    RectSet inner, frame;
    if (!ErodeRects(region->shape, std::abs(width), std::abs(height), inner) ||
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
    // The region's pixels on the device, within what may be drawn.
    const cairo_matrix_t m = DeviceMatrix(*dc);
    const std::vector<RECT>& rects = region->shape.Rects();
    RectSet pixels;
    if (!RegionOfShape(
            [&](cairo_t* cr) {
                cairo_transform(cr, &m);
                AddRects(cr, rects);
            },
            WINDING, DrawableArea(*dc), pixels))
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
