// How a pen strokes: its width, end caps, joins, miter limit and dashes, as
// the graphics interface draws them. Cosmetic pens (and pens about a pixel
// wide on the device) are one device pixel wide, with pixel-long dashes;
// geometric pens are as wide as their logical width under the transform,
// with dashes that scale with it. Internal to the graphics layer.
#pragma once

#include "platform/gdi/GdiObjects.h"

#include <cairo.h>

#include <vector>

namespace ZAV {
namespace Gdi {

// Sets the context's line attributes for the pen over the path already
// built (in logical units, under the context's transform). A pen drawn one
// pixel wide leaves the context with the identity transform; a wider one is
// no wider on the device than kMaxPenPixels.
void SetPenStroke(cairo_t* cr, const DrawState& draw, const Pen& pen);

// How far past its path the pen's stroke reaches on the device under the
// transform: half the width, stretched by the longest miter the DC allows
// or a square cap's corner.
double StrokeReach(const cairo_matrix_t& m, const DrawState& draw, const Pen& pen);

// The dash lengths of a pen's style, in units of its width (PS_USERSTYLE:
// the entries as given); empty for a solid line.
std::vector<double> PenDashes(const Pen& pen, bool hairline);

// How far a box shape's outline moves in so that the ink of the DC's pen
// stays inside the box when it is PS_INSIDEFRAME, in logical units (the
// context's transform); 0 for other pens, for pens drawn one pixel wide and
// while a path bracket collects the shape.
double InsideFrameInset(cairo_t* cr, const Canvas& on);

}  // namespace Gdi
}  // namespace ZAV
