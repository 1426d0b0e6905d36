// What a brush paints at each device pixel: its colour, its hatch (the gaps
// in the background colour, or left as they are in the transparent
// background mode) or its pattern cell, the cells laid from the DC's brush
// origin. The fills of shapes and the bit-block transfers share it.
// Internal to the graphics layer.
#pragma once

#include "platform/gdi/GdiObjects.h"

#include <cairo.h>

namespace ZAV {
namespace Gdi {

// Whether the 8 x 8 hatch cell carries the colour at column x, row y.
bool HatchBit(int hatch, int x, int y);

class BrushPaint {
public:
    BrushPaint(const DrawState& draw, const Brush& brush);

    // False where the brush leaves the surface as it is.
    bool At(LONG x, LONG y, COLORREF& colour) const;

    // The brush as a cairo source in device space: repeating cells tied to
    // the device grid from the brush origin. Null for a solid brush.
    cairo_pattern_t* CreateCairoPattern() const;

private:
    // A cell pixel: true with its colour, false for a transparent gap.
    bool Cell(LONG x, LONG y, COLORREF& colour) const;

    const Brush& m_brush;
    COLORREF m_text = 0;
    COLORREF m_background = 0xFFFFFF;
    bool m_opaque = true;
    POINT m_origin{0, 0};
    LONG m_width = 1;
    LONG m_height = 1;
};

}  // namespace Gdi
}  // namespace ZAV
