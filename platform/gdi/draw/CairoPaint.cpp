/*
 * Paints shapes and text with cairo onto a DC's surface through bounded ARGB layers. PaintShape
 * either appends a shape to an open path bracket, or measures the fill's and stroke's reach on a
 * 1x1 scratch context, unions them and passes the result to DrawInBands. DrawInBands makes one
 * Layer per band of rows, at most kMaxLayerPixels each, runs the drawing on it and lays it over
 * the surface through SurfaceRows using the mix. Text is drawn into a recording from
 * OpenRecording, then LayOver measures its ink and replays it in bands the same way.
 */
#include "platform/gdi/draw/CairoPaint.h"

#include "platform/PlatformLimits.h"
#include "platform/gdi/BrushPaint.h"
#include "platform/gdi/RasterOps.h"
#include "platform/gdi/SurfaceRows.h"
#include "platform/gdi/draw/PenStroke.h"

#include <algorithm>
#include <cmath>

namespace ZAV {
namespace Gdi {

namespace {

// Pixels of one band of a drawing's layer (16 MB of ARGB): a drawing over a
// whole large surface is drawn a band at a time rather than on a second
// picture of the surface's size.
constexpr int64_t kMaxLayerPixels = int64_t(1) << 22;

// The brush as the context's source: a colour, or the cells of a hatch or
// pattern tied to the device grid from the brush origin.
void SetBrushSource(cairo_t* cr, const DrawState& draw, const Brush& brush)
{
    // A brush with hatch or pattern cells yields a pattern; a null result falls back to the
    // brush's plain colour.
    if (cairo_pattern_t* cells = BrushPaint(draw, brush).CreateCairoPattern()) {
        // The matrix is restored once the source is set, so the fill or stroke that follows still
        // uses the DC's transform.
        cairo_matrix_t keep;
        cairo_get_matrix(cr, &keep);
        cairo_identity_matrix(cr);  // the pattern takes the user space in effect now
        cairo_set_source(cr, cells);
        cairo_set_matrix(cr, &keep);
        // The context holds its own reference to the source, so the local one is released.
        cairo_pattern_destroy(cells);
    } else {
        SetColour(cr, brush.colour);
    }
}

void Fill(cairo_t* cr, const DrawState& draw, const Brush& brush)
{
    // Any polyFillMode other than WINDING, ALTERNATE included, fills even-odd.
    cairo_set_fill_rule(cr, draw.polyFillMode == WINDING ? CAIRO_FILL_RULE_WINDING : CAIRO_FILL_RULE_EVEN_ODD);
    SetBrushSource(cr, draw, brush);
    cairo_fill(cr);
}

// The pen's line attributes (PenStroke.h), then its colour, or its brush's
// cells over the area the stroke covers.
void Stroke(cairo_t* cr, const DrawState& draw, const Pen& pen)
{
    SetPenStroke(cr, draw, pen);
    // A pen with a brush paints its stroke with the brush's cells instead of pen.colour.
    if (pen.brush)
        SetBrushSource(cr, draw, *pen.brush);
    else
        SetColour(cr, pen.colour);
    cairo_stroke(cr);
}

RECT Union(const RECT& a, const RECT& b)
{
    // An empty side returns the other unchanged, so an unmeasured part left at {0,0,0,0} does not
    // pull the union to the origin: {0,0,0,0} with {10,10,20,20} gives {10,10,20,20}.
    if (a.right <= a.left || a.bottom <= a.top)
        return b;
    if (b.right <= b.left || b.bottom <= b.top)
        return a;
    return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom)};
}

// Premultiplied ARGB of a layer pixel over a surface colour.
COLORREF Over(uint32_t p, COLORREF under)
{
    const uint32_t a = p >> 24;
    // An opaque pixel replaces the surface colour, which is then not used.
    if (a == 255)
        return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
    // Source-over on premultiplied channels, rounded: with a=128, red 64 over red 200 gives 64 +
    // (200*127+127)/255 = 64 + 100 = 164.
    const auto over = [a](uint32_t src, BYTE dst) { return BYTE(src + (dst * (255 - a) + 127) / 255); };
    return RGB(over((p >> 16) & 0xFF, GetRValue(under)), over((p >> 8) & 0xFF, GetGValue(under)),
               over(p & 0xFF, GetBValue(under)));
}

COLORREF Unpremultiplied(uint32_t p)
{
    const uint32_t a = p >> 24;
    // Each channel is v*255/a rounded and capped at 255: a=128, v=64 gives (16320+64)/128 = 128.
    // The only caller skips alpha 0 first, so a is never 0 here.
    const auto channel = [a](uint32_t v) { return BYTE(std::min<uint32_t>(255, (v * 255 + a / 2) / a)); };
    return RGB(channel((p >> 16) & 0xFF), channel((p >> 8) & 0xFF), channel(p & 0xFF));
}

uint32_t Premultiplied(COLORREF c, uint32_t a)
{
    // Rounded to nearest: a=128 turns channel 255 into (32640+127)/255 = 128.
    const auto channel = [a](BYTE v) { return (uint32_t(v) * a + 127) / 255; };
    return (a << 24) | (channel(GetRValue(c)) << 16) | (channel(GetGValue(c)) << 8) | channel(GetBValue(c));
}

cairo_matrix_t Shifted(cairo_matrix_t m, double by)
{
    // Only the translation changes, so the shift is in device pixels, applied after the
    // logical-to-device scale.
    m.x0 += by;
    m.y0 += by;
    return m;
}

}  // namespace

LONG ClampToDevice(double v, LONG low, LONG high)
{
    // NaN and infinities give low; finite values are clamped before the cast, which truncates
    // toward zero, so they always fit a LONG.
    return std::isfinite(v) ? LONG(std::clamp(v, double(low), double(high))) : low;
}

bool PathReach(const RECT& bounds, double margin, const std::function<void(cairo_t*)>& add, RECT& reach)
{
    // Nothing is drawn here, only the path is measured, so a 1x1 surface is enough.
    cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
    cairo_surface_set_device_offset(scratch, -bounds.left, -bounds.top);
    cairo_t* cr = cairo_create(scratch);  // in error, not null, when the surface failed
    if (cairo_status(cr) == CAIRO_STATUS_SUCCESS)
        add(cr);
    // Reset to identity so the extents come back in device coordinates rather than in add's user
    // space.
    cairo_identity_matrix(cr);
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    cairo_path_extents(cr, &x0, &y0, &x1, &y1);
    // Checked after both add and the measuring, so a failure in either one makes the result false.
    const bool ok = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
    cairo_destroy(cr);
    cairo_surface_destroy(scratch);
    if (!ok)
        return false;
    // Rounded outward and grown by the margin, with one more pixel right and bottom for exclusive
    // edges: extents 2.3 to 7.6 with margin 1 give left 1 and right 10.
    reach = RECT{ClampToDevice(std::floor(x0 - margin), bounds.left, bounds.right),
                 ClampToDevice(std::floor(y0 - margin), bounds.top, bounds.bottom),
                 ClampToDevice(std::ceil(x1 + margin) + 1, bounds.left, bounds.right),
                 ClampToDevice(std::ceil(y1 + margin) + 1, bounds.top, bounds.bottom)};
    return true;
}

void SetColour(cairo_t* cr, COLORREF c)
{
    cairo_set_source_rgb(cr, GetRValue(c) / 255.0, GetGValue(c) / 255.0, GetBValue(c) / 255.0);
}

PathBuilder DevicePathBuilder(const Canvas& on, const cairo_path_t* path)
{
    const cairo_matrix_t m = DeviceMatrix(on);
    // The outline flag is ignored. The path is appended under a pure translation by the current
    // offset minus the DC's, so under PaintShape's centred matrix it moves by the same shift
    // without being scaled again.
    return [m, path](cairo_t* cr, bool) {
        cairo_matrix_t current;
        cairo_get_matrix(cr, &current);
        cairo_matrix_t shift;  // the half-pixel shift of an outline, if any
        cairo_matrix_init_translate(&shift, current.x0 - m.x0, current.y0 - m.y0);
        cairo_set_matrix(cr, &shift);
        cairo_append_path(cr, path);
        // Restored so that later drawing sees the matrix PaintShape set.
        cairo_set_matrix(cr, &current);
    };
}

cairo_matrix_t DeviceMatrix(const Canvas& on)
{
    const double* t = on.toDevice;
    cairo_matrix_t m;
    // toDevice holds the six terms in cairo's order: xx, yx, xy, yy, x0, y0.
    cairo_matrix_init(&m, t[0], t[1], t[2], t[3], t[4], t[5]);
    return m;
}

void AppendDevicePath(cairo_t* cr, const cairo_path_t* path)
{
    cairo_matrix_t keep;
    cairo_get_matrix(cr, &keep);
    cairo_identity_matrix(cr);
    cairo_append_path(cr, path);
    cairo_set_matrix(cr, &keep);
}

Layer::Layer(const Canvas& on, const RECT& reach) : m_on(on)
{
    // The reach is cut to the drawable area first, so the image never exceeds the visible part; an
    // empty cut leaves m_cr null and the layer Empty.
    m_at = Intersect(reach, DrawableArea(on));
    if (m_at.right <= m_at.left || m_at.bottom <= m_at.top)
        return;
    m_image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, m_at.right - m_at.left, m_at.bottom - m_at.top);
    // A failed image stays in m_image for the destructor to release, and m_cr stays null.
    if (cairo_surface_status(m_image) != CAIRO_STATUS_SUCCESS)
        return;
    // The layer's pixel (0, 0) is the device pixel (left, top): cairo draws
    // in the DC's device coordinates.
    cairo_surface_set_device_offset(m_image, -m_at.left, -m_at.top);
    m_cr = cairo_create(m_image);
    if (cairo_status(m_cr) != CAIRO_STATUS_SUCCESS) {
        // cairo_create returns a context in error rather than null, so it must still be destroyed.
        cairo_destroy(m_cr);
        m_cr = nullptr;
        return;
    }
    cairo_set_antialias(m_cr, CAIRO_ANTIALIAS_NONE);
}

Layer::~Layer()
{
    if (m_cr)
        cairo_destroy(m_cr);
    if (m_image)
        cairo_surface_destroy(m_image);
}

void Layer::LayOver(int mix)
{
    if (!m_cr)
        return;
    // Flushed so that pending drawing is in the image data before it is read directly.
    cairo_surface_flush(m_image);
    // A fresh SurfaceRows takes the surface and clip as they stand now, once for the whole layer.
    SurfaceRows rows(m_on);
    const uint8_t* data = cairo_image_surface_get_data(m_image);
    const int stride = cairo_image_surface_get_stride(m_image);
    rows.EachVisibleSpan(m_at, [&](LONG y, const Span& span) {
        // x and y are device pixels; subtracting m_at's corner indexes the layer image.
        const auto* line = reinterpret_cast<const uint32_t*>(data + size_t(y - m_at.top) * stride);
        for (LONG x = span.left; x < span.right; ++x) {
            const uint32_t p = line[x - m_at.left];
            // Pixels the drawing left untouched keep the surface as it is.
            if ((p >> 24) == 0)
                continue;
            if (mix == R2_COPYPEN) {
                // An opaque pixel does not read the surface; a partly covered one blends over what
                // is there.
                rows.Write(x, y, Over(p, (p >> 24) == 255 ? 0 : rows.Read(x, y)));
                continue;
            }
            // The layer's colour mixed with the surface's, then laid over it
            // as much as the layer covers the pixel.
            const COLORREF under = rows.Read(x, y);
            const uint32_t a = p >> 24;
            // Unpremultiplied so that Mix sees the drawn colour, then premultiplied again at the
            // same alpha to blend.
            const COLORREF mixed = Mix(mix, Unpremultiplied(p), under);
            rows.Write(x, y, Over(Premultiplied(mixed, a), under));
        }
    });
}

void DrawInBands(const Canvas& on, const RECT& reach, int mix, const std::function<void(cairo_t*)>& draw)
{
    const RECT at = Intersect(reach, DrawableArea(on));
    if (at.right <= at.left || at.bottom <= at.top)
        return;
    // Rows per band keep each band within kMaxLayerPixels and at least one row: a reach 1000 wide
    // gives 4194 rows, 4,194,000 pixels.
    const LONG rows = LONG(std::max<int64_t>(1, kMaxLayerPixels / (int64_t(at.right) - at.left)));
    for (LONG top = at.top; top < at.bottom; top += rows) {
        Layer band(on, RECT{at.left, top, at.right, std::min<LONG>(top + rows, at.bottom)});
        // A band that cannot be made ends the drawing there, and later bands are not drawn.
        if (band.Empty())
            return;
        draw(band.Context());
        band.LayOver(mix);
    }
}

cairo_t* OpenRecording(const Canvas& on, cairo_surface_t*& recording)
{
    const RECT area = DrawableArea(on);
    // Width and height are kept non-negative for the recording's extents.
    const cairo_rectangle_t extents{double(area.left), double(area.top),
                                    double(std::max<LONG>(area.right - area.left, 0)),
                                    double(std::max<LONG>(area.bottom - area.top, 0))};
    recording = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, &extents);
    cairo_t* cr = cairo_create(recording);  // in error, not null, when the surface failed
    // Both the context and the surface are released and recording is reset, so the caller sees
    // null for both.
    if (cairo_status(cr) != CAIRO_STATUS_SUCCESS) {
        cairo_destroy(cr);
        cairo_surface_destroy(recording);
        recording = nullptr;
        return nullptr;
    }
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    return cr;
}

void LayOver(const Canvas& on, cairo_surface_t* recording)
{
    // The recording is bounded by the drawable area, so its ink is too.
    double x0 = 0, y0 = 0, w = 0, h = 0;
    cairo_recording_surface_ink_extents(recording, &x0, &y0, &w, &h);
    // !(w > 0) also rejects NaN; with no ink there is nothing to lay over.
    if (cairo_surface_status(recording) != CAIRO_STATUS_SUCCESS || !(w > 0) || !(h > 0))
        return;
    const RECT area = DrawableArea(on);
    // Rounded outward so partly inked pixels are included, then kept within the area.
    const RECT reach{ClampToDevice(std::floor(x0), area.left, area.right),
                     ClampToDevice(std::floor(y0), area.top, area.bottom),
                     ClampToDevice(std::ceil(x0 + w), area.left, area.right),
                     ClampToDevice(std::ceil(y0 + h), area.top, area.bottom)};
    // The recording is always laid with R2_COPYPEN, whatever the DC's rop2.
    DrawInBands(on, reach, R2_COPYPEN, [recording](cairo_t* cr) {
        // Offset 0, 0: the recording and the band share device coordinates.
        cairo_set_source_surface(cr, recording, 0, 0);
        cairo_paint(cr);
    });
}

bool StrokeFromCurrent(const Canvas& on, POINT last, const std::function<void(cairo_t*)>& add)
{
    const POINT from = on.draw.current;
    const bool inPath = on.draw.path.open != nullptr;
    // The current position moves before painting, so it moves even when nothing is drawn.
    on.draw.current = last;
    return PaintShape(on, kStrokePart, [&](cairo_t* cr, bool) {
        // Outside a bracket each stroke starts at the old current position; inside one it joins
        // the path's last point and uses from only when the path has none.
        if (!inPath || !cairo_has_current_point(cr))
            cairo_move_to(cr, from.x, from.y);
        add(cr);
    });
}

bool PaintShape(const Canvas& on, int parts, const PathBuilder& build)
{
    const DrawState& draw = on.draw;
    const cairo_matrix_t m = DeviceMatrix(on);
    // Inside a bracket the shape is built as an outline on the bracket's context under the DC's
    // transform, and nothing is painted.
    if (cairo_t* path = on.draw.path.open.get()) {
        cairo_set_matrix(path, &m);
        build(path, true);
        return true;
    }
    const Brush* brush = FindAs<Brush>(draw.brush, Kind::Brush);
    const Pen* pen = FindAs<Pen>(draw.pen, Kind::Pen);
    // A null brush or a PS_NULL pen drops that part; with neither part left the call still
    // succeeds.
    bool fill = (parts & kFillPart) && brush && !brush->nullBrush;
    bool stroke = (parts & kStrokePart) && pen && pen->style != PS_NULL;
    if (!fill && !stroke)
        return true;
    // Just short of half a pixel, so that pixel centres on a line's end
    // fall outside it and those on its start inside.
    const cairo_matrix_t centred = Shifted(m, 0.5 - 1.0 / 64);
    const RECT area = DrawableArea(on);
    // Wraps build with a fixed matrix for PathReach, whose add starts from the identity.
    const auto built = [&build](const cairo_matrix_t& at, bool outline) {
        return [&build, at, outline](cairo_t* cr) {
            cairo_set_matrix(cr, &at);
            build(cr, outline);
        };
    };
    // A part whose path cairo cannot measure is not drawn.
    RECT fillReach{0, 0, 0, 0}, strokeReach{0, 0, 0, 0};
    // The fill is measured under the plain matrix with a one-pixel margin, the stroke under the
    // centred one with StrokeReach's margin.
    fill = fill && PathReach(area, 1, built(m, false), fillReach);
    stroke = stroke && PathReach(area, StrokeReach(centred, draw, *pen), built(centred, true), strokeReach);
    const RECT reach = Union(fillReach, strokeReach);
    // Each band runs the fill, then the stroke, with the DC's rop2 as the mix, so the stroke lies
    // over the fill's edge.
    DrawInBands(on, reach, draw.rop2, [&](cairo_t* cr) {
        if (fill) {
            cairo_set_matrix(cr, &m);
            build(cr, false);
            Fill(cr, draw, *brush);
        }
        if (stroke) {
            cairo_set_matrix(cr, &centred);
            // Clears any path left on the context so the outline is built on its own.
            cairo_new_path(cr);
            build(cr, true);
            Stroke(cr, draw, *pen);
        }
    });
    return true;
}

}  // namespace Gdi
}  // namespace ZAV
