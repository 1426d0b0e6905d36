/*
 * Holds the path bracket of a DC's drawing state and the calls that end, change or use it.
 * BeginPath opens a scratch cairo context for shape calls to add to, and EndPath copies its path
 * in device coordinates into the bracket's ended path. Flattening and widening replace the ended
 * path, while stroking and filling move it out and paint it. Widening rasters the pen's stroke
 * into a mask and turns its set pixels into one-pixel-tall rectangles. The HDC entry points
 * forward each call through DrawOnDC to the Canvas overload.
 */
#include "platform/gdi/draw/Paths.h"

#include "platform/gdi/draw/CairoPaint.h"
#include "platform/gdi/draw/DrawingDC.h"
#include "platform/gdi/draw/PenStroke.h"
#include "platform/PlatformLimits.h"
#include "platform/gdi/Objects.h"
#include "platform/gdi/Regions.h"

using namespace ZAV::Gdi;

namespace {

// Deleter for the shared pointers that own copied cairo paths.
void DestroyPath(cairo_path* path)
{
    cairo_path_destroy(path);
}

// The device rectangles of a mask's set pixels, a run of a row each.
void AddRuns(cairo_t* cr, const uint8_t* data, int stride, const RECT& at)
{
    for (LONG y = at.top; y < at.bottom; ++y) {
        const uint8_t* row = data + size_t(y - at.top) * size_t(stride);
        for (LONG x = at.left; x < at.right;) {
            // A mask pixel counts as set from 128 up.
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
bool AddStrokeRuns(const Canvas& on, const Pen& pen, const cairo_path_t* path, const RECT& at, cairo_t* out)
{
    cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, at.right - at.left, at.bottom - at.top);
    // With this offset the context draws in device coordinates, and device pixel (at.left, at.top)
    // lands on mask pixel (0, 0).
    cairo_surface_set_device_offset(mask, -at.left, -at.top);
    cairo_t* cr = cairo_create(mask);  // in error, not null, when the surface failed
    const bool made = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
    if (made) {
        const cairo_matrix_t m = DeviceMatrix(on);
        cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
        // SetPenStroke reads the context's matrix to size the pen and measures the path already
        // appended for its dashes, so both the matrix and the path must be in place before it
        // runs.
        cairo_set_matrix(cr, &m);
        AppendDevicePath(cr, path);
        SetPenStroke(cr, on.draw, pen);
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
std::shared_ptr<cairo_path> StrokeArea(const Canvas& on, const Pen& pen, const cairo_path_t* path)
{
    // One pixel of margin beyond the stroke's reach on the device.
    const double reach = StrokeReach(DeviceMatrix(on), on.draw, pen) + 1;
    RECT at{0, 0, 0, 0};
    const auto add = [path](cairo_t* cr) { cairo_append_path(cr, path); };
    if (!PathReach(DrawableArea(on), reach, add, at))
        return nullptr;
    const std::shared_ptr<_cairo> out = ScratchContext();
    if (!out)
        return nullptr;
    const int width = at.right - at.left, height = at.bottom - at.top;
    if (width > 0 && height > 0 && uint64_t(width) * uint64_t(height) <= ZAV::kMaxBitmapPixels &&
        !AddStrokeRuns(on, pen, path, at, out.get()))
        return nullptr;
    // cairo_copy_path reports failure through the copy's status, not through a null pointer.
    std::shared_ptr<cairo_path> covered(cairo_copy_path(out.get()), DestroyPath);
    return covered->status == CAIRO_STATUS_SUCCESS ? covered : nullptr;
}

bool PaintPath(const Canvas& on, int parts)
{
    PathBracket& bracket = on.draw.path;
    // Only an ended path can be painted, and only when no bracket is open.
    if (!bracket.ended || bracket.open)
        return false;
    // Moving the path out empties the bracket whether or not painting succeeds.
    const std::shared_ptr<cairo_path> path = std::move(bracket.ended);
    return PaintShape(on, parts, DevicePathBuilder(on, path.get()));
}

}  // namespace

namespace ZAV {
namespace Gdi {

bool BeginPath(const Canvas& on)
{
    PathBracket& bracket = on.draw.path;
    // A new bracket drops any path that a previous one ended.
    bracket.ended.reset();
    bracket.open = ScratchContext();
    return bracket.open != nullptr;
}

bool EndPath(const Canvas& on)
{
    PathBracket& bracket = on.draw.path;
    if (!bracket.open)
        return false;
    cairo_t* cr = bracket.open.get();
    // cairo copies a path in the context's user space, so with the identity matrix the copy holds
    // device coordinates whatever transform was last set.
    cairo_identity_matrix(cr);
    bracket.ended.reset(cairo_copy_path(cr), DestroyPath);
    bracket.open.reset();
    return true;
}

bool AbortPath(const Canvas& on)
{
    // Clears both the open context and the ended path, and returns true even when there is no
    // bracket.
    on.draw.path = PathBracket{};
    return true;
}

bool FlattenPath(const Canvas& on)
{
    PathBracket& bracket = on.draw.path;
    if (!bracket.ended || bracket.open)
        return false;
    const std::shared_ptr<_cairo> cr = ScratchContext();
    if (!cr)
        return false;
    cairo_append_path(cr.get(), bracket.ended.get());
    // Curves become line segments; when the copy fails, the ended path is kept as it was.
    std::shared_ptr<cairo_path> flat(cairo_copy_path_flat(cr.get()), DestroyPath);
    if (flat->status != CAIRO_STATUS_SUCCESS)
        return false;
    bracket.ended = std::move(flat);
    return true;
}

bool WidenPath(const Canvas& on)
{
    PathBracket& bracket = on.draw.path;
    const Pen* pen = FindAs<Pen>(on.draw.pen, Kind::Pen);
    // A handle that is not a pen, or a null pen, fails and leaves the ended path unchanged.
    if (!bracket.ended || bracket.open || !pen || pen->style == PS_NULL)
        return false;
    std::shared_ptr<cairo_path> widened = StrokeArea(on, *pen, bracket.ended.get());
    if (!widened)
        return false;
    bracket.ended = std::move(widened);
    return true;
}

bool CloseFigure(const Canvas& on)
{
    // Works only while a bracket collects shapes; an ended path cannot be closed.
    if (!on.draw.path.open)
        return false;
    cairo_close_path(on.draw.path.open.get());
    return true;
}

bool StrokePath(const Canvas& on)
{
    return PaintPath(on, kStrokePart);
}

bool FillPath(const Canvas& on)
{
    return PaintPath(on, kFillPart);
}

bool StrokeAndFillPath(const Canvas& on)
{
    return PaintPath(on, kFillPart | kStrokePart);
}

int SelectClipPath(const Canvas& on, int mode)
{
    RectSet region;
    // Without a region from the path, the clip is not combined.
    if (!TakePathRegion(on, region))
        return ERROR;
    return CombineClipRegion(on, &region, mode);
}

}  // namespace Gdi
}  // namespace ZAV

BOOL BeginPath(HDC handle)
{
    return DrawOnDC(handle, [](DC& dc) { return BeginPath(dc); });
}

BOOL EndPath(HDC handle)
{
    return DrawOnDC(handle, [](DC& dc) { return EndPath(dc); });
}

BOOL AbortPath(HDC handle)
{
    return DrawOnDC(handle, [](DC& dc) { return AbortPath(dc); });
}

BOOL FlattenPath(HDC handle)
{
    return DrawOnDC(handle, [](DC& dc) { return FlattenPath(dc); });
}

BOOL WidenPath(HDC handle)
{
    return DrawOnDC(handle, [](DC& dc) { return WidenPath(dc); });
}

BOOL CloseFigure(HDC handle)
{
    return DrawOnDC(handle, [](DC& dc) { return CloseFigure(dc); });
}

BOOL StrokePath(HDC handle)
{
    return DrawOnDC(handle, [](DC& dc) { return StrokePath(dc); });
}

BOOL FillPath(HDC handle)
{
    return DrawOnDC(handle, [](DC& dc) { return FillPath(dc); });
}

BOOL StrokeAndFillPath(HDC handle)
{
    return DrawOnDC(handle, [](DC& dc) { return StrokeAndFillPath(dc); });
}

BOOL SelectClipPath(HDC handle, int mode)
{
    // The Canvas overload returns a region kind or ERROR, and only ERROR counts as failure here.
    return DrawOnDC(handle, [&](DC& dc) { return SelectClipPath(dc, mode) != ERROR; });
}
