// Pattern brushes: a cell of colours taken from a DIB, or a mono cell whose
// black and white draw in the DC's text and background colours, laid from
// the DC's brush origin (BrushPaint.h).
#pragma once

#include "platform/gdi/GdiTypes.h"

namespace ZAV {
namespace Gdi {

// A brush whose cell is the DIB (a 40-byte header, masks, colour table;
// bits separate). A mono brush keeps each pixel's bit (index 0 black,
// else white) instead of its colour. Null for a DIB the layer cannot read
// or a cell past the ceiling.
HBRUSH CreateDibPatternBrush(const BITMAPINFO* info, const void* bits, bool mono);

}  // namespace Gdi
}  // namespace ZAV
