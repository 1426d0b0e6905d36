// The drawing engine of the software graphics layer: shapes and text are
// drawn by cairo, without antialiasing for shapes (the device draws whole
// pixels, as the designed-for device does), into a layer no larger than the
// visible part of the drawing, which is then laid over the DC's surface a
// row at a time, so that every surface kind (device bitmaps, DIB sections
// of any depth, palette devices) and the clip rectangle are honoured by one
// path. Internal to the graphics layer.
#pragma once

#include "platform/gdi/GdiObjects.h"

#include <cairo.h>

#include <functional>

namespace ZAV {
namespace Gdi {

// Builds a path in logical units; it runs with the DC's transform set.
// For the outline (and for a path bracket) boxes given right and bottom
// exclusive lose their last pixel, so that the outline of a rectangle from 0
// to 4 lies on pixels 0 and 3, inside the area its fill covers.
using PathBuilder = std::function<void(cairo_t*, bool outline)>;

enum PaintParts { kFillPart = 1, kStrokePart = 2 };

// Logical units to device pixels: the canvas's transform.
cairo_matrix_t DeviceMatrix(const Canvas& on);

// A device coordinate within [low, high]; low when it is not finite.
LONG ClampToDevice(double v, LONG low, LONG high);

// The device pixels the path that add builds reaches, grown by margin and
// kept within bounds (right and bottom exclusive). add starts from the
// identity transform. The path is built on a scratch context placed at the
// bounds, where cairo's fixed-point coordinates hold the visible part
// exactly. False when cairo cannot make the context or measure the path.
bool PathReach(const RECT& bounds, double margin, const std::function<void(cairo_t*)>& add, RECT& reach);

// Fills the shape with the selected brush and strokes it with the selected
// pen (the parts asked). While a path bracket is open the shape joins the
// path instead. A stroke runs through pixel centres, so that a line from
// (0, 0) to (3, 0) lights pixels 0 to 2 and a filled rectangle from 0 to 3
// covers pixels 0 to 2, as on the designed-for device.
bool PaintShape(const Canvas& on, int parts, const PathBuilder& build);

// A stroke in the selected pen from the current position, joined to the
// path's last point while a path bracket is open: add continues it. The
// stroke's last point, last, becomes the current position.
bool StrokeFromCurrent(const Canvas& on, POINT last, const std::function<void(cairo_t*)>& add);

// A builder that adds a path held in device coordinates.
PathBuilder DevicePathBuilder(const Canvas& on, const cairo_path_t* path);

// A drawing's layer: an image over the part of the DC's surface that the
// drawing can reach (its device extents within the drawable area), on which
// cairo draws in the DC's device coordinates. A shape a billion units wide
// costs what its visible part costs.
class Layer {
public:
    // reach in device pixels, right and bottom exclusive.
    Layer(const Canvas& on, const RECT& reach);
    ~Layer();
    Layer(const Layer&) = delete;
    Layer& operator=(const Layer&) = delete;

    // Nothing to draw: the reach lies outside the drawable area.
    bool Empty() const { return m_cr == nullptr; }
    // The context (antialiasing off); null when empty. Laying it over keeps
    // to the DC's clip.
    cairo_t* Context() const { return m_cr; }
    // What was drawn, over the DC's surface, mixed with it by the binary
    // mix (R2_COPYPEN lays it as it is).
    void LayOver(int mix);

private:
    Canvas m_on;
    RECT m_at{0, 0, 0, 0};
    cairo_surface_t* m_image = nullptr;
    cairo_t* m_cr = nullptr;
};

// Draws a drawing on layers that cover the reach (device pixels, right and
// bottom exclusive) a band of rows at a time, each band's memory bounded,
// and lays each over the DC's surface by the mix. draw makes the drawing on
// a band's context in the DC's device coordinates; it runs once a band, and
// cairo keeps its marks to the band, so the bands together are the drawing
// made on one layer of the whole reach.
void DrawInBands(const Canvas& on, const RECT& reach, int mix, const std::function<void(cairo_t*)>& draw);

// Draws what was recorded on the surface over the DC's surface, inside the
// DC's clip.
void LayOver(const Canvas& on, cairo_surface_t* recording);

// A cairo context over a new recording surface bounded by the DC's
// drawable area; null (and recording null) when cairo cannot make them.
cairo_t* OpenRecording(const Canvas& on, cairo_surface_t*& recording);

// The device path on a context whose transform is the identity for the call.
void AppendDevicePath(cairo_t* cr, const cairo_path_t* path);

// Sets the colour as the context's source.
void SetColour(cairo_t* cr, COLORREF colour);

}  // namespace Gdi
}  // namespace ZAV
