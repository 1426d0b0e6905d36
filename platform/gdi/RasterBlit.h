// Bit-block transfers of the graphics layer onto a DC's surface: pattern
// (the DC's brush from its brush origin), source and destination combined
// by any ternary raster operation, a row at a time over the visible part
// only; a mirrored destination flips the picture; a shrinking picture
// combines the source pixels each destination pixel covers as the stretch
// mode says. Internal to the graphics layer.
#pragma once

#include "platform/gdi/GdiObjects.h"

#include <functional>

namespace ZAV {
namespace Gdi {

// A source pixel of a picture whose rows count from the top; false where
// the source has none (outside it). The high byte carries the pixel's
// alpha where the picture has one (the alpha blend reads it), else 0.
using PixelSource = std::function<bool(LONG x, LONG y, COLORREF& colour)>;

struct BlitPlace {
    // The destination in device pixels, right and bottom exclusive once
    // ordered; left > right or top > bottom mirrors the picture.
    RECT dest{0, 0, 0, 0};
    // The source rectangle, rows from the picture's top.
    LONG sourceX = 0;
    LONG sourceY = 0;
    LONG sourceWidth = 0;
    LONG sourceHeight = 0;
};

// Draws onto the DC inside its drawable area. Without a source (null) the
// operation must not use one; without a brush selected the pattern is
// black.
void RasterBlit(const Canvas& on, const BlitPlace& place, const PixelSource* source, DWORD rop, int stretchMode);

// A mask of the size of the source rectangle, from (maskX, maskY): its
// white pixels take the foreground operation, its black ones the
// background one (MaskBlt's two operations).
struct BlitMask {
    PixelSource pixels;
    LONG maskX = 0;
    LONG maskY = 0;
    DWORD backgroundRop = 0;
};
void MaskedBlit(const Canvas& on, const BlitPlace& place, const PixelSource* source, const BlitMask& mask,
                DWORD foregroundRop);

// The nearest source pixel of each destination pixel, without raster
// operation: the blend and transparency blits combine it with the surface
// themselves. combine gets the source pixel (alpha in its high byte) and
// the surface's colour, and gives the new colour, or false to leave the
// pixel as it is.
using Combiner = std::function<bool(COLORREF source, COLORREF dest, COLORREF& out)>;
void SourceBlit(const Canvas& on, const BlitPlace& place, const PixelSource& source, const Combiner& combine);

}  // namespace Gdi
}  // namespace ZAV
