// The pixels a shape fills, as a region: the shape is filled without
// antialiasing (a pixel is in when its centre is), within a rectangle of
// the device, so that the work is bounded by that rectangle. Internal to the
// graphics layer.
#pragma once

#include "platform/gdi/RectSet.h"

#include <cairo.h>

#include <functional>

namespace ZAV {
namespace Gdi {

// Adds the shape to the context's path, in device coordinates.
using DeviceShape = std::function<void(cairo_t*)>;

// False when the rectangle is too large to raster or the region too complex.
bool RegionOfShape(const DeviceShape& shape, int fillMode, const RECT& within, RectSet& out);

}  // namespace Gdi
}  // namespace ZAV
