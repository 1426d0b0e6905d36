/*
 * Works out what a brush lays on each device pixel, and builds the same tiling as a repeating
 * cairo source. The constructor fixes the cell size once: the pattern bitmap's size, 8 x 8 for a
 * hatch, otherwise 1 x 1 for a solid colour. It also copies the DC's text colour, background
 * colour and background mode. At wraps a device pixel into that cell relative to the brush origin
 * and asks Cell for it, and CreateCairoPattern fills its cell from the same Cell, so both paths
 * agree pixel for pixel. Only a reference to the brush is kept, so the brush must outlive the
 * BrushPaint.
 */
#include "platform/gdi/BrushPaint.h"

namespace ZAV {
namespace Gdi {

namespace {

// Side of a hatch cell in pixels; HatchBit tests columns and rows 0 to 7.
constexpr LONG kHatchCell = 8;

// The remainder in [0, divisor), for cells left of or above the origin too.
LONG Wrap(int64_t value, LONG divisor)
{
    // C++ % truncates toward zero, so a negative value gives a negative remainder; e.g. Wrap(-3,
    // 8): r = -3, result 5. The divisor is the cell size, which the constructor keeps at 1 or
    // more.
    const int64_t r = value % divisor;
    return static_cast<LONG>(r < 0 ? r + divisor : r);
}

}  // namespace

bool HatchBit(int hatch, int x, int y)
{
    switch (hatch) {
    case HS_HORIZONTAL:
        return y == 4;
    case HS_VERTICAL:
        return x == 4;
    case HS_FDIAGONAL:
        return x == y;
    case HS_BDIAGONAL:
        return x == 7 - y;
    case HS_CROSS:
        return x == 4 || y == 4;
    default:
        // Any other hatch value gets both diagonals; e.g. (2, 5) is set because 2 == 7 - 5.
        return x == y || x == 7 - y;
    }
}

// Masking to the low 24 bits keeps only the RGB part, so the mono test against 0xFFFFFF in Cell
// compares like with like.
BrushPaint::BrushPaint(const DrawState& draw, const Brush& brush)
    : m_brush(brush), m_text(draw.textColour & 0xFFFFFF), m_background(draw.background & 0xFFFFFF),
      m_opaque(draw.bkMode == OPAQUE), m_origin(draw.brushOrigin)
{
    // A non-empty pattern wins over a hatch; an empty pattern falls through to the hatch or to the
    // 1 x 1 solid cell.
    if (brush.pattern && brush.pattern->width > 0 && brush.pattern->height > 0) {
        m_width = brush.pattern->width;
        m_height = brush.pattern->height;
    } else if (brush.hatch >= 0) {
        m_width = m_height = kHatchCell;
    }
}

bool BrushPaint::Cell(LONG x, LONG y, COLORREF& colour) const
{
    if (m_brush.pattern && m_brush.pattern->width > 0 && m_brush.pattern->height > 0) {
        const BrushPattern& p = *m_brush.pattern;
        // x and y must already lie inside the cell: Wrap in At and the loops in CreateCairoPattern
        // keep them there.
        colour = p.pixels[static_cast<size_t>(y) * p.width + x];
        // Mono pattern: white pixels take the DC's background colour and every other value takes
        // the text colour.
        if (p.mono)
            colour = colour == 0xFFFFFF ? m_background : m_text;
        return true;
    }
    if (m_brush.hatch >= 0) {
        if (HatchBit(m_brush.hatch, x, y)) {
            colour = m_brush.colour;
            return true;
        }
        // A hatch gap carries the background colour, but it is painted only in OPAQUE mode;
        // otherwise false leaves the surface as it is.
        colour = m_background;
        return m_opaque;
    }
    colour = m_brush.colour;
    return true;
}

bool BrushPaint::At(LONG x, LONG y, COLORREF& colour) const
{
    if (m_brush.nullBrush)
        return false;
    // 64-bit subtraction so that a coordinate minus the origin cannot overflow LONG before it is
    // wrapped.
    return Cell(Wrap(int64_t(x) - m_origin.x, m_width), Wrap(int64_t(y) - m_origin.y, m_height), colour);
}

cairo_pattern_t* BrushPaint::CreateCairoPattern() const
{
    // A solid brush gets no pattern, so the caller fills with the plain colour.
    if (!m_brush.pattern && m_brush.hatch < 0)
        return nullptr;
    cairo_surface_t* cell = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, m_width, m_height);
    if (cairo_surface_status(cell) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(cell);
        return nullptr;
    }
    // Cairo requires a flush before its pixel data is written directly, and mark_dirty after the
    // writes.
    cairo_surface_flush(cell);
    uint8_t* data = cairo_image_surface_get_data(cell);
    const int stride = cairo_image_surface_get_stride(cell);
    for (LONG y = 0; y < m_height; ++y)
        for (LONG x = 0; x < m_width; ++x) {
            // ARGB32 pixels are 32-bit words with alpha on top; opaque cells get alpha 0xFF, and
            // gaps stay 0 (fully transparent) so the surface shows through, as At's false does.
            COLORREF c = 0;
            auto* pixel = reinterpret_cast<uint32_t*>(data + size_t(y) * stride + size_t(x) * 4);
            *pixel = Cell(x, y, c)
                         ? 0xFF000000u | (uint32_t(GetRValue(c)) << 16) | (uint32_t(GetGValue(c)) << 8) | GetBValue(c)
                         : 0;
        }
    cairo_surface_mark_dirty(cell);
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(cell);
    // The pattern holds its own reference to the cell, so dropping this one keeps the cell alive.
    cairo_surface_destroy(cell);
    // Repeat tiles the cell; nearest filtering keeps the cell edges from blending.
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT);
    cairo_pattern_set_filter(pattern, CAIRO_FILTER_NEAREST);
    cairo_matrix_t m;  // device pixel (origin) is the cell's pixel (0, 0)
    // E.g. with origin (3, 2), device pixel (1, 2) maps to (-2, 0), which the repeat wraps to
    // column 6 of an 8-wide cell, the column Wrap gives.
    cairo_matrix_init_translate(&m, -m_origin.x, -m_origin.y);
    cairo_pattern_set_matrix(pattern, &m);
    return pattern;
}

}  // namespace Gdi
}  // namespace ZAV
