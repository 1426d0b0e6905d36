// The clip of a DC: clip and meta regions set, combined, moved and read.
#include "platform/gdi/Regions.h"

#include "platform/PlatformLimits.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/draw/CairoPaint.h"
#include "platform/gdi/draw/PathRegion.h"
#include "platform/gdi/metafile/record/MetafileDC.h"

#include <algorithm>
#include <cmath>

using namespace ZAV::Gdi;

namespace {

RECT SurfaceBounds(DC& dc)
{
    const Bitmap* surface = SurfaceOf(dc);
    return RECT{0, 0, surface ? surface->width : 0, surface ? surface->height : 0};
}

// What the DC shows: the kind of its visible part on the surface.
int VisibleKind(DC& dc)
{
    if (!dc.clip.Limits())
        return SIMPLEREGION;
    RectSet onSurface;
    if (!CombineRects(dc.clip.Visible(), RectSet(SurfaceBounds(dc)), RGN_AND, onSurface))
        return COMPLEXREGION;
    return onSurface.Kind();
}

}  // namespace

// With no clip, the whole surface stands for it.
int ZAV::Gdi::CombineClipRegion(DC& dc, const RectSet* region, int mode)
{
    if (mode == RGN_COPY)
        return dc.clip.SetClip(region) ? VisibleKind(dc) : ERROR;
    if (!region || mode < RGN_AND || mode > RGN_DIFF)
        return ERROR;
    const RectSet current = dc.clip.HasClip() ? dc.clip.Clip() : RectSet(SurfaceBounds(dc));
    RectSet combined;
    if (!CombineRects(current, *region, mode, combined) || !dc.clip.SetClip(&combined))
        return ERROR;
    return VisibleKind(dc);
}

namespace {

// A logical point on the device, rounded to the nearest pixel edge.
POINT DevicePoint(const DC& dc, double x, double y)
{
    const cairo_matrix_t m = DeviceMatrix(dc);
    cairo_matrix_transform_point(&m, &x, &y);
    const auto round = [](double v) {
        return LONG(std::clamp(std::round(v), double(-ZAV::kMaxRegionCoordinate), double(ZAV::kMaxRegionCoordinate)));
    };
    return POINT{round(x), round(y)};
}

DC* ClipDC(HDC handle)
{
    if (ZAV::Meta::RefusedOnMetafile(handle))
        return nullptr;
    return FindDC(handle);
}

int CopyOut(const RectSet& shape, bool present, HRGN handle)
{
    Region* region = FindRegion(handle);
    if (!region)
        return -1;
    if (!present)
        return 0;
    region->shape = shape;
    return 1;
}

}  // namespace

int ZAV::Gdi::CombineClipRect(DC& dc, int left, int top, int right, int bottom, int mode)
{
    const POINT a = DevicePoint(dc, left, top);
    const POINT b = DevicePoint(dc, right, bottom);
    const RectSet rect(RECT{a.x, a.y, b.x, b.y});
    return CombineClipRegion(dc, &rect, mode);
}

int SelectClipRgn(HDC dc, HRGN region)
{
    return ExtSelectClipRgn(dc, region, RGN_COPY);
}

int ExtSelectClipRgn(HDC handle, HRGN regionHandle, int mode)
{
    if (ZAV::Meta::EmfRecording* recording = ZAV::Meta::RecordingOf(handle))
        return ZAV::Meta::RecordClipRegion(*recording, regionHandle, mode);
    DC* dc = FindDC(handle);
    const Region* region = FindRegion(regionHandle);
    if (!dc || (regionHandle && !region))
        return ERROR;
    return CombineClipRegion(*dc, region ? &region->shape : nullptr, mode);
}

int ExcludeClipRect(HDC handle, int left, int top, int right, int bottom)
{
    DC* dc = ClipDC(handle);
    return dc ? CombineClipRect(*dc, left, top, right, bottom, RGN_DIFF) : ERROR;
}

int ZAV::Gdi::OffsetClip(DC& dc, int x, int y)
{
    if (!dc.clip.HasClip())
        return VisibleKind(dc);
    // The move is a logical distance: the device distance of (0,0)-(x,y).
    const POINT origin = DevicePoint(dc, 0, 0), moved = DevicePoint(dc, x, y);
    RectSet clip = dc.clip.Clip();
    if (!clip.Offset(moved.x - origin.x, moved.y - origin.y) || !dc.clip.SetClip(&clip))
        return ERROR;
    return VisibleKind(dc);
}

int OffsetClipRgn(HDC handle, int x, int y)
{
    DC* dc = ClipDC(handle);
    return dc ? OffsetClip(*dc, x, y) : ERROR;
}

int SetMetaRgn(HDC handle)
{
    DC* dc = ClipDC(handle);
    if (!dc)
        return ERROR;
    dc->clip.SetMeta();
    return VisibleKind(*dc);
}

int GetClipRgn(HDC handle, HRGN region)
{
    DC* dc = FindDC(handle);
    return dc ? CopyOut(dc->clip.Clip(), dc->clip.HasClip(), region) : -1;
}

int GetMetaRgn(HDC handle, HRGN region)
{
    DC* dc = FindDC(handle);
    return dc ? CopyOut(dc->clip.Meta(), dc->clip.HasMeta(), region) : -1;
}

int GetClipBox(HDC handle, RECT* box)
{
    DC* dc = FindDC(handle);
    if (!dc || !box)
        return ERROR;
    RECT area = DrawableArea(*dc);
    if (area.right <= area.left || area.bottom <= area.top)
        area = RECT{};
    *box = RECT{area.left + dc->windowOrg.x, area.top + dc->windowOrg.y, area.right + dc->windowOrg.x,
                area.bottom + dc->windowOrg.y};
    return area.right <= area.left ? NULLREGION : VisibleKind(*dc);
}

HRGN PathToRegion(HDC handle)
{
    DC* dc = ClipDC(handle);
    if (!dc || !dc->path || dc->pathBuilder)
        return nullptr;
    const std::shared_ptr<cairo_path> path = std::move(dc->path);
    RectSet shape;
    if (!RegionOfShape([&path](cairo_t* cr) { cairo_append_path(cr, path.get()); }, dc->polyFillMode,
                       SurfaceBounds(*dc), shape))
        return nullptr;
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    if (Region* made = FindRegion(region))
        made->shape = std::move(shape);
    return region;
}
