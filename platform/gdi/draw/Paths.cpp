#include "platform/gdi/draw/Paths.h"

#include "platform/gdi/draw/CairoPaint.h"
#include "platform/gdi/Objects.h"
#include "platform/gdi/Regions.h"
#include "platform/gdi/metafile/record/MetafileDC.h"

using namespace ZAV::Gdi;

namespace {

DC* PathDC(HDC handle)
{
    if (ZAV::Meta::RefusedOnMetafile(handle))
        return nullptr;
    return FindDC(handle);
}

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

BOOL PaintPath(HDC handle, int parts)
{
    DC* dc = PathDC(handle);
    if (!dc || !dc->path || dc->pathBuilder)
        return FALSE;
    const std::shared_ptr<cairo_path> path = std::move(dc->path);
    return PaintShape(*dc, parts, DevicePathBuilder(*dc, path.get())) ? TRUE : FALSE;
}

}  // namespace

BOOL BeginPath(HDC handle)
{
    DC* dc = PathDC(handle);
    if (!dc)
        return FALSE;
    dc->path.reset();
    dc->pathBuilder = ScratchContext();
    return dc->pathBuilder ? TRUE : FALSE;
}

BOOL EndPath(HDC handle)
{
    DC* dc = PathDC(handle);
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
    DC* dc = PathDC(handle);
    if (!dc)
        return FALSE;
    dc->pathBuilder.reset();
    dc->path.reset();
    return TRUE;
}

BOOL FlattenPath(HDC handle)
{
    DC* dc = PathDC(handle);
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

BOOL CloseFigure(HDC handle)
{
    DC* dc = PathDC(handle);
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
    DC* dc = PathDC(handle);
    if (!dc || !dc->path || dc->pathBuilder)
        return FALSE;
    HRGN region = PathToRegion(handle);
    const int kind = region ? ExtSelectClipRgn(handle, region, mode) : ERROR;
    DeleteObject(region);
    return kind != ERROR ? TRUE : FALSE;
}
