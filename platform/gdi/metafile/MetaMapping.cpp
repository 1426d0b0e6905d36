/*
 * Keeps the mapping state that turns logical coordinates into reference-device pixels as
 * mapping-mode, origin and extent records arrive. SetMode, the extent setters and ScaleExtent
 * change the shared origins and extents; X and Y read them back through ScaleX and ScaleY. Extents
 * change only in the two scalable modes, except that choosing MM_TEXT, or a metric mode when every
 * device size is positive, sets extents of its own.
 */
#include "platform/gdi/metafile/MetaMapping.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace ZAV {
namespace Meta {

namespace {

bool Scalable(int mode)
{
    return mode == MM_ISOTROPIC || mode == MM_ANISOTROPIC;
}

// Logical units of a metric mode in a millimetre, as a fraction (an inch
// is 25.4 mm).
struct UnitsPerMillimetre {
    int64_t numerator;
    int64_t denominator;
};

UnitsPerMillimetre UnitsOf(int mode)
{
    switch (mode) {
    case MM_LOMETRIC:
        return {10, 1};  // 0.1 mm
    case MM_HIMETRIC:
        return {100, 1};  // 0.01 mm
    case MM_LOENGLISH:
        return {1000, 254};  // 0.01 inch
    case MM_HIENGLISH:
        return {10000, 254};  // 0.001 inch
    default:
        return {14400, 254};  // MM_TWIPS: 1/1440 inch
    }
}

// The extents of a metric mode: the reference device's size in the mode's
// units against its size in pixels, y running up.
void SetMetricExtents(MetaMapping& m)
{
    const UnitsPerMillimetre u = UnitsOf(m.mapMode);
    const auto units = [u](LONG millimetres) {
        // Rounds to the nearest unit and never goes below 1, so no extent is zero: 320 mm in
        // MM_LOENGLISH gives (320000 + 127) / 254 = 1260.
        return LONG(std::max<int64_t>(1, (int64_t(millimetres) * u.numerator + u.denominator / 2) / u.denominator));
    };
    m.windowExt = SIZE{units(m.deviceMillimetres.cx), units(m.deviceMillimetres.cy)};
    // The negative viewport height makes y run up, so a larger logical y lands higher on the
    // device.
    m.viewportExt = SIZE{m.devicePixels.cx, -m.devicePixels.cy};
}

bool FitsLong(double value)
{
    // Zero is refused along with overflow, matching the zero checks of the extent setters.
    return value != 0 && std::fabs(value) <= double(INT32_MAX);
}

}  // namespace

bool MetaMapping::SetMode(int mode)
{
    if (mode < MM_TEXT || mode > MM_ANISOTROPIC)
        return false;
    mapMode = mode;
    // A metric mode whose device sizes are not all positive, and either scalable mode, keeps the
    // extents already set.
    if (mode == MM_TEXT) {
        windowExt = viewportExt = SIZE{1, 1};
    } else if (!Scalable(mode) && devicePixels.cx > 0 && devicePixels.cy > 0 && deviceMillimetres.cx > 0 &&
               deviceMillimetres.cy > 0) {
        SetMetricExtents(*this);
    }
    return true;
}

bool MetaMapping::SetWindowExt(LONG cx, LONG cy)
{
    if (cx == 0 || cy == 0)
        return false;
    if (Scalable(mapMode))
        windowExt = SIZE{cx, cy};
    return true;
}

bool MetaMapping::SetViewportExt(LONG cx, LONG cy)
{
    if (cx == 0 || cy == 0)
        return false;
    if (Scalable(mapMode))
        viewportExt = SIZE{cx, cy};
    return true;
}

bool MetaMapping::SetOriginOrExtent(uint32_t type, LONG x, LONG y)
{
    if (type == EMR_SETWINDOWORGEX)
        windowOrg = POINT{x, y};
    else if (type == EMR_SETVIEWPORTORGEX)
        viewportOrg = POINT{x, y};
    else if (type == EMR_SETWINDOWEXTEX)
        return SetWindowExt(x, y);
    else
        return SetViewportExt(x, y);
    return true;
}

bool MetaMapping::ScaleExtent(uint32_t type, LONG xNum, LONG xDenom, LONG yNum, LONG yDenom)
{
    if (xDenom == 0 || yDenom == 0)
        return false;
    // Outside the scalable modes the record succeeds with no change, but zero denominators are
    // still refused first.
    if (!Scalable(mapMode))
        return true;
    SIZE& extent = type == EMR_SCALEWINDOWEXTEX ? windowExt : viewportExt;
    // Truncates toward zero: an extent of 7 scaled by 1/2 becomes 3, and one of -7 becomes -3.
    const double cx = std::trunc(double(extent.cx) * xNum / xDenom);
    const double cy = std::trunc(double(extent.cy) * yNum / yDenom);
    if (!FitsLong(cx) || !FitsLong(cy))
        return false;
    extent = SIZE{LONG(cx), LONG(cy)};
    return true;
}

double MetaMapping::ScaleX() const
{
    const double sx = double(viewportExt.cx) / windowExt.cx;
    if (mapMode != MM_ISOTROPIC)
        return sx;
    const double sy = double(viewportExt.cy) / windowExt.cy;
    // Both axes take the smaller magnitude, each with its own sign: viewport (200, -100) over
    // window (100, 100) gives 1 here and -1 in ScaleY.
    return std::copysign(std::min(std::fabs(sx), std::fabs(sy)), sx);
}

double MetaMapping::ScaleY() const
{
    const double sy = double(viewportExt.cy) / windowExt.cy;
    if (mapMode != MM_ISOTROPIC)
        return sy;
    const double sx = double(viewportExt.cx) / windowExt.cx;
    return std::copysign(std::min(std::fabs(sx), std::fabs(sy)), sy);
}

double MetaMapping::X(double x) const
{
    return (x - windowOrg.x) * ScaleX() + viewportOrg.x;
}

double MetaMapping::Y(double y) const
{
    return (y - windowOrg.y) * ScaleY() + viewportOrg.y;
}

}  // namespace Meta
}  // namespace ZAV
