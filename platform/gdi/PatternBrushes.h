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

// A geometric pen (ExtCreatePen's style, width and entries) whose stroke is
// painted with a copy of the pattern brush's cells, as a pen made with a
// BS_DIBPATTERNPT brush. Null for a cosmetic pen or a brush of no pattern.
HPEN ExtCreatePatternPen(DWORD style, DWORD width, HBRUSH pattern, DWORD styleCount, const DWORD* styles);

}  // namespace Gdi
}  // namespace ZAV
