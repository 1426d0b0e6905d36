#include "platform/gdi/draw/Paths.h"

#include "platform/gdi/draw/CairoPaint.h"
#include "platform/gdi/draw/DrawingDC.h"
#include "platform/gdi/draw/PenStroke.h"
#include "platform/PlatformLimits.h"
#include "platform/gdi/Objects.h"
#include "platform/gdi/Regions.h"

using namespace ZAV::Gdi;

namespace {

void DestroyContext(_cairo* cr)
{
    cairo_destroy(cr);
}

void DestroyPath(cairo_path* path)
{
    cairo_path_destroy(path);
}

// A context on a 1 x 1 surface, where paths are built and turned; null
// when cairo cannot make one.
std::shared_ptr<_cairo> ScratchContext()
{
    cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
    if (cairo_surface_status(scratch) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(scratch);
        return nullptr;
    }
    std::shared_ptr<_cairo> cr(cairo_create(scratch), DestroyContext);
    cairo_surface_destroy(scratch);
    if (cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS)
        return nullptr;
    return cr;
}

// The device rectangles of a mask's set pixels, a run of a row each.
void AddRuns(cairo_t* cr, const uint8_t* data, int stride, const RECT& at)
{
    for (LONG y = at.top; y < at.bottom; ++y) {
        const uint8_t* row = data + size_t(y - at.top) * size_t(stride);
        for (LONG x = at.left; x < at.right;) {
            if (row[x - at.left] < 128) {
                ++x;
                continue;
            }
            const LONG start = x;
            while (x < at.right && row[x - at.left] >= 128)
                ++x;
            cairo_rectangle(cr, start, y, x - start, 1);
        }
    }
}

// Adds to out the pixels within at that the pen's stroke of the path
// covers. False when cairo cannot make the mask to raster it on.
bool AddStrokeRuns(DC& dc, const Pen& pen, const cairo_path_t* path, const RECT& at, cairo_t* out)
{
    cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, at.right - at.left, at.bottom - at.top);
    cairo_surface_set_device_offset(mask, -at.left, -at.top);
    cairo_t* cr = cairo_create(mask);  // in error, not null, when the surface failed
    const bool made = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
    if (made) {
        const cairo_matrix_t m = DeviceMatrix(dc);
        cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
        cairo_set_matrix(cr, &m);
        AppendDevicePath(cr, path);
        SetPenStroke(cr, dc, pen);
        cairo_stroke(cr);
        cairo_surface_flush(mask);
        AddRuns(out, cairo_image_surface_get_data(mask), cairo_image_surface_get_stride(mask), at);
    }
    cairo_destroy(cr);
    cairo_surface_destroy(mask);
    return made;
}

// The pixels the pen's stroke of the path covers on the visible part of the
// device, as a path of disjoint rectangles: filled in either fill mode, or
// made a clip, it is the stroke's area. Null when cairo cannot make it.
std::shared_ptr<cairo_path> StrokeArea(DC& dc, const Pen& pen, const cairo_path_t* path)
{
    const double reach = StrokeReach(DeviceMatrix(dc), dc, pen) + 1;
    RECT at{0, 0, 0, 0};
    const auto add = [path](cairo_t* cr) { cairo_append_path(cr, path); };
    if (!PathReach(DrawableArea(dc), reach, add, at))
        return nullptr;
    const std::shared_ptr<_cairo> out = ScratchContext();
    if (!out)
        return nullptr;
    const int width = at.right - at.left, height = at.bottom - at.top;
    if (width > 0 && height > 0 && uint64_t(width) * uint64_t(height) <= ZAV::kMaxBitmapPixels &&
        !AddStrokeRuns(dc, pen, path, at, out.get()))
        return nullptr;
    std::shared_ptr<cairo_path> covered(cairo_copy_path(out.get()), DestroyPath);
    return covered->status == CAIRO_STATUS_SUCCESS ? covered : nullptr;
}

BOOL PaintPath(HDC handle, int parts)
{
    DC* dc = DrawingDC(handle);
    if (!dc || !dc->path || dc->pathBuilder)
        return FALSE;
    const std::shared_ptr<cairo_path> path = std::move(dc->path);
    return PaintShape(*dc, parts, DevicePathBuilder(*dc, path.get())) ? TRUE : FALSE;
}

}  // namespace

BOOL BeginPath(HDC handle)
{
    DC* dc = DrawingDC(handle);
    if (!dc)
        return FALSE;
    dc->path.reset();
    dc->pathBuilder = ScratchContext();
    return dc->pathBuilder ? TRUE : FALSE;
}

BOOL EndPath(HDC handle)
{
    DC* dc = DrawingDC(handle);
    if (!dc || !dc->pathBuilder)
        return FALSE;
    cairo_t* cr = dc->pathBuilder.get();
    cairo_identity_matrix(cr);
    dc->path.reset(cairo_copy_path(cr), DestroyPath);
    dc->pathBuilder.reset();
    return TRUE;
}

BOOL AbortPath(HDC handle)
{
    DC* dc = DrawingDC(handle);
    if (!dc)
        return FALSE;
    dc->pathBuilder.reset();
    dc->path.reset();
    return TRUE;
}

BOOL FlattenPath(HDC handle)
{
    DC* dc = DrawingDC(handle);
    if (!dc || !dc->path || dc->pathBuilder)
        return FALSE;
    const std::shared_ptr<_cairo> cr = ScratchContext();
    if (!cr)
        return FALSE;
    cairo_append_path(cr.get(), dc->path.get());
    std::shared_ptr<cairo_path> flat(cairo_copy_path_flat(cr.get()), DestroyPath);
    if (flat->status != CAIRO_STATUS_SUCCESS)
        return FALSE;
    dc->path = std::move(flat);
    return TRUE;
}

BOOL WidenPath(HDC handle)
{
    DC* dc = DrawingDC(handle);
    const Pen* pen = dc ? FindAs<Pen>(dc->pen, Kind::Pen) : nullptr;
    if (!dc || !dc->path || dc->pathBuilder || !pen || pen->style == PS_NULL)
        return FALSE;
    std::shared_ptr<cairo_path> widened = StrokeArea(*dc, *pen, dc->path.get());
    if (!widened)
        return FALSE;
    dc->path = std::move(widened);
    return TRUE;
}

BOOL CloseFigure(HDC handle)
{
    DC* dc = DrawingDC(handle);
    if (!dc || !dc->pathBuilder)
        return FALSE;
    cairo_close_path(dc->pathBuilder.get());
    return TRUE;
}

BOOL StrokePath(HDC handle)
{
    return PaintPath(handle, kStrokePart);
}

BOOL FillPath(HDC handle)
{
    return PaintPath(handle, kFillPart);
}

BOOL StrokeAndFillPath(HDC handle)
{
    return PaintPath(handle, kFillPart | kStrokePart);
}

BOOL SelectClipPath(HDC handle, int mode)
{
    DC* dc = DrawingDC(handle);
    if (!dc || !dc->path || dc->pathBuilder)
        return FALSE;
    HRGN region = PathToRegion(handle);
    const int kind = region ? ExtSelectClipRgn(handle, region, mode) : ERROR;
    DeleteObject(region);
    return kind != ERROR ? TRUE : FALSE;
}
