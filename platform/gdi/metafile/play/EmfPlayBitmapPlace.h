// Where the bitmap and gradient records land on the target's device: the
// world transform, the mapping and the frame placement together, the
// transform of the canvas a drawing record draws on (DrawingAttributes).
// Internal to the player's files.
#pragma once

#include "platform/gdi/RasterBlit.h"
#include "platform/gdi/metafile/play/EmfPlayContext.h"

namespace ZAV {
namespace Meta {

// The palette the metafile has selected, whose entries DIB_PAL_COLORS
// tables name.
const std::vector<PALETTEENTRY>& PlayPalette(const PlayContext& context);

// A logical point on the target's device; false when it lies out of range.
bool PointOnDevice(const Gdi::Canvas& on, double x, double y, double& deviceX, double& deviceY);

// The logical rectangle (x, y, cx, cy) on the target's device, its corners
// rounded; a negative width or height there mirrors the picture. False
// when it lies out of range or the transform turns it.
bool DestinationOnDevice(const Gdi::Canvas& on, LONG x, LONG y, LONG cx, LONG cy, RECT& out);

// The transform onto the device turns or shears the picture.
bool TransformTurns(const Gdi::Canvas& on);

// The logical rectangle (x, y, cx, cy) as the parallelogram it becomes on
// the target's device, as ParallelogramOnDevice gives it.
bool RectangleOnDevice(const Gdi::Canvas& on, LONG x, LONG y, LONG cx, LONG cy, double device[6]);

// The three logical corners of a parallelogram (upper-left, upper-right,
// lower-left) on the target's device, as x0, y0, x1, y1, x2, y2.
bool ParallelogramOnDevice(const Gdi::Canvas& on, const POINT corners[3], double device[6]);

// The source rectangle mapped onto the parallelogram, pixel by pixel; the
// mask's black pixels leave the surface as it is. Without a combiner the
// source pixel is copied; with one it is combined with the surface's.
void DrawParallelogram(const Gdi::Canvas& on, const double device[6], LONG sourceX, LONG sourceY, LONG sourceWidth,
                       LONG sourceHeight, const Gdi::PixelSource& source, const Gdi::BlitMask* mask,
                       const Gdi::Combiner* combine = nullptr);

}  // namespace Meta
}  // namespace ZAV
