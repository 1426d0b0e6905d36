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

// The surface size as a rectangle at (0, 0); a DC without a bitmap gives an empty one.
RECT SurfaceBounds(DC& dc)
{
    const Bitmap* surface = SurfaceOf(dc);
    return RECT{0, 0, surface ? surface->width : 0, surface ? surface->height : 0};
}

// What the clip shows on the DC's surface: the kind of its visible part.
int VisibleKind(DC& dc, const DCClip& clip)
{
    // With no clip and no meta region the whole device is drawable, which counts as one rectangle.
    if (!clip.Limits())
        return SIMPLEREGION;
    RectSet onSurface;
    // A failed intersection still reports COMPLEXREGION, not ERROR: by the time this is asked, the
    // clip is already in place.
    if (!CombineRects(clip.Visible(), RectSet(SurfaceBounds(dc)), RGN_AND, onSurface))
        return COMPLEXREGION;
    return onSurface.Kind();
}

}  // namespace

// With no clip, the whole surface stands for it.
int ZAV::Gdi::CombineClipRegion(const Canvas& on, const RectSet* region, int mode)
{
    DCClip& clip = on.draw.clip;
    // Only RGN_COPY takes a null region, which removes the clip region.
    if (mode == RGN_COPY)
        return clip.SetClip(region) ? VisibleKind(on.surface, clip) : ERROR;
    // RGN_COPY is handled above, so the modes left are RGN_AND through RGN_DIFF, and they need a
    // region.
    if (!region || mode < RGN_AND || mode > RGN_DIFF)
        return ERROR;
    // E.g. excluding a rectangle with no clip yet: the result is the 100 x 100 surface minus that
    // rectangle, not an empty set.
    const RectSet current = clip.HasClip() ? clip.Clip() : RectSet(SurfaceBounds(on.surface));
    RectSet combined;
    // On either failure the clip is left as it was.
    if (!CombineRects(current, *region, mode, combined) || !clip.SetClip(&combined))
        return ERROR;
    return VisibleKind(on.surface, clip);
}

namespace {

// A logical point on the device, rounded to the nearest pixel edge.
POINT DevicePoint(const Canvas& on, double x, double y)
{
    // Goes from logical to device through the canvas's matrix, then clamps to the region
    // coordinate limit so that huge values still fit a LONG; std::round sends 2.5 to 3.
    const cairo_matrix_t m = DeviceMatrix(on);
    cairo_matrix_transform_point(&m, &x, &y);
    const auto round = [](double v) {
        return LONG(std::clamp(std::round(v), double(-ZAV::kMaxRegionCoordinate), double(ZAV::kMaxRegionCoordinate)));
    };
    return POINT{round(x), round(y)};
}

DC* ClipDC(HDC handle)
{
    // A handle that RefusedOnMetafile turns away counts as no DC, so callers return ERROR.
    if (ZAV::Meta::RefusedOnMetafile(handle))
        return nullptr;
    return FindDC(handle);
}

// -1 for an unknown output region; 0 when the DC has no such region, leaving the output untouched;
// 1 after copying the shape.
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

int ZAV::Gdi::CombineClipRect(const Canvas& on, int left, int top, int right, int bottom, int mode)
{
    const POINT a = DevicePoint(on, left, top);
    const POINT b = DevicePoint(on, right, bottom);
    const RectSet rect(RECT{a.x, a.y, b.x, b.y});
    return CombineClipRegion(on, &rect, mode);
}

int SelectClipRgn(HDC dc, HRGN region)
{
    return ExtSelectClipRgn(dc, region, RGN_COPY);
}

int ExtSelectClipRgn(HDC handle, HRGN regionHandle, int mode)
{
    // A recording DC records the call and does not clip.
    if (ZAV::Meta::EmfRecording* recording = ZAV::Meta::RecordingOf(handle))
        return ZAV::Meta::RecordClipRegion(*recording, regionHandle, mode);
    DC* dc = FindDC(handle);
    const Region* region = FindRegion(regionHandle);
    // A null region handle is allowed (with RGN_COPY it removes the clip); a non-null handle that
    // names no region fails.
    if (!dc || (regionHandle && !region))
        return ERROR;
    return CombineClipRegion(*dc, region ? &region->shape : nullptr, mode);
}

int ExcludeClipRect(HDC handle, int left, int top, int right, int bottom)
{
    DC* dc = ClipDC(handle);
    // Excluding is RGN_DIFF against the current clip, or against the whole surface when there is
    // none.
    return dc ? CombineClipRect(*dc, left, top, right, bottom, RGN_DIFF) : ERROR;
}

int ZAV::Gdi::OffsetClip(const Canvas& on, int x, int y)
{
    DCClip& clip = on.draw.clip;
    // With no clip region there is nothing to move; the current kind is reported.
    if (!clip.HasClip())
        return VisibleKind(on.surface, clip);
    // The move is a logical distance: the device distance of (0,0)-(x,y).
    const POINT origin = DevicePoint(on, 0, 0), moved = DevicePoint(on, x, y);
    RectSet moving = clip.Clip();
    // E.g. if the device matrix scales by 2, a logical move of (5, 0) moves the clip 10 device
    // pixels. If Offset or SetClip fails, the clip is left as it was.
    if (!moving.Offset(moved.x - origin.x, moved.y - origin.y) || !clip.SetClip(&moving))
        return ERROR;
    return VisibleKind(on.surface, clip);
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
    // With no clip region SetMeta keeps the meta region as it is; the kind is reported either way.
    dc->clip.SetMeta();
    return VisibleKind(*dc, dc->clip);
}

int GetClipRgn(HDC handle, HRGN region)
{
    DC* dc = FindDC(handle);
    // HasClip decides the result: a DC with no clip region returns 0 and leaves the output region
    // untouched.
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
    // The surface bounds narrowed to the bounding box of the visible set.
    RECT area = DrawableArea(*dc);
    // An empty intersection becomes an all-zero rectangle, so the box reported is empty.
    if (area.right <= area.left || area.bottom <= area.top)
        area = RECT{};
    *box = RECT{area.left + dc->windowOrg.x, area.top + dc->windowOrg.y, area.right + dc->windowOrg.x,
                area.bottom + dc->windowOrg.y};
    // The box has been shifted into logical coordinates by adding the window origin, as DPtoLP
    // does.
    return area.right <= area.left ? NULLREGION : VisibleKind(*dc, dc->clip);
}

bool ZAV::Gdi::TakePathRegion(const Canvas& on, RectSet& out)
{
    PathBracket& bracket = on.draw.path;
    // Only a finished path (ended, with no open bracket) can become a region.
    if (!bracket.ended || bracket.open)
        return false;
    // Moving the path out of the bracket uses it up: a second call finds no ended path and fails.
    const std::shared_ptr<cairo_path> path = std::move(bracket.ended);
    // The path is filled by the DC's polygon fill mode and turned into rectangles within the
    // surface bounds.
    return RegionOfShape([&path](cairo_t* cr) { cairo_append_path(cr, path.get()); }, on.draw.polyFillMode,
                         SurfaceBounds(on.surface), out);
}

HRGN PathToRegion(HDC handle)
{
    DC* dc = ClipDC(handle);
    RectSet shape;
    if (!dc || !TakePathRegion(*dc, shape))
        return nullptr;
    // An empty region handle is made first, then takes the path's shape.
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    if (Region* made = FindRegion(region))
        made->shape = std::move(shape);
    return region;
}
