/*
 * Maps logical points through the canvas's device matrix and rejects any result that is not finite
 * or exceeds kMaxPlayCoordinate. DestinationOnDevice serves unturned blits. The parallelogram
 * helpers give three device corners, and DrawParallelogram fills them by mapping each device pixel
 * back to a source pixel. BrushOriginOnTarget places a point by the context's frame offset and
 * scale instead.
 */
#include "platform/gdi/metafile/play/EmfPlayBitmapPlace.h"

#include "platform/gdi/SurfaceRows.h"
#include "platform/gdi/draw/CairoPaint.h"
#include "platform/gdi/metafile/MetafileLimits.h"

#include <algorithm>
#include <cmath>

namespace ZAV {
namespace Meta {

namespace {

bool Within(double v)
{
    return std::isfinite(v) && std::fabs(v) <= kMaxPlayCoordinate;
}

}  // namespace

const std::vector<PALETTEENTRY>& PlayPalette(const PlayContext& c)
{
    return Gdi::SelectedPaletteEntries(c.state.draw);
}

bool PointOnDevice(const Gdi::Canvas& on, double x, double y, double& deviceX, double& deviceY)
{
    const cairo_matrix_t m = Gdi::DeviceMatrix(on);
    cairo_matrix_transform_point(&m, &x, &y);
    deviceX = x, deviceY = y;
    return Within(x) && Within(y);
}

bool TransformTurns(const Gdi::Canvas& on)
{
    const cairo_matrix_t m = Gdi::DeviceMatrix(on);
    // A nonzero off-diagonal term means a rotation or a shear, which a rectangle of two device
    // corners cannot describe.
    return m.xy != 0 || m.yx != 0;
}

bool DestinationOnDevice(const Gdi::Canvas& on, LONG x, LONG y, LONG cx, LONG cy, RECT& out)
{
    if (TransformTurns(on))
        return false;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // The far corner is summed in double, so x + cx cannot overflow LONG.
    if (!PointOnDevice(on, x, y, x0, y0) || !PointOnDevice(on, double(x) + cx, double(y) + cy, x1, y1))
        return false;
    out = RECT{LONG(std::lround(x0)), LONG(std::lround(y0)), LONG(std::lround(x1)), LONG(std::lround(y1))};
    return true;
}

bool RectangleOnDevice(const Gdi::Canvas& on, LONG x, LONG y, LONG cx, LONG cy, double d[6])
{
    return PointOnDevice(on, x, y, d[0], d[1]) && PointOnDevice(on, double(x) + cx, y, d[2], d[3]) &&
           PointOnDevice(on, x, double(y) + cy, d[4], d[5]);
}

bool ParallelogramOnDevice(const Gdi::Canvas& on, const POINT corners[3], double device[6])
{
    for (int i = 0; i < 3; ++i)
        if (!PointOnDevice(on, corners[i].x, corners[i].y, device[2 * i], device[2 * i + 1]))
            return false;
    return true;
}

void DrawParallelogram(const Gdi::Canvas& on, const double d[6], LONG sourceX, LONG sourceY, LONG sourceWidth,
                       LONG sourceHeight, const Gdi::PixelSource& source, const Gdi::BlitMask* mask,
                       const Gdi::Combiner* combine)
{
    // P(u, v) = A + u (B - A) + v (C - A), u and v from 0 to 1 across the
    // source rectangle; each pixel centre is taken back to (u, v).
    const double ux = d[2] - d[0], uy = d[3] - d[1], vx = d[4] - d[0], vy = d[5] - d[1];
    const double det = ux * vy - uy * vx;
    if (std::fabs(det) < 1e-9 || sourceWidth <= 0 || sourceHeight <= 0)
        return;
    // The fourth corner is B + (C - A), and the bounding box of all four corners limits the pixels
    // visited.
    const double xs[4] = {d[0], d[2], d[4], d[2] + vx};
    const double ys[4] = {d[1], d[3], d[5], d[3] + vy};
    Gdi::SurfaceRows rows(on);
    const RECT box{LONG(std::floor(*std::min_element(xs, xs + 4))), LONG(std::floor(*std::min_element(ys, ys + 4))),
                   LONG(std::ceil(*std::max_element(xs, xs + 4))), LONG(std::ceil(*std::max_element(ys, ys + 4)))};
    rows.EachVisiblePixel(box, [&](LONG x, LONG y) {
        const double px = x + 0.5 - d[0], py = y + 0.5 - d[1];
        // Cramer's rule solves P = u (B - A) + v (C - A) for the pixel centre. With A at 0, B at
        // (10, 0) and C at (0, 10), the centre (5.5, 2.5) gives u 0.55 and v 0.25.
        const double u = (px * vy - py * vx) / det, v = (ux * py - uy * px) / det;
        if (u < 0 || u >= 1 || v < 0 || v >= 1)
            return;
        // Truncation picks the source pixel whose cell holds (u, v), and u below 1 keeps sx under
        // sourceWidth.
        const LONG sx = LONG(u * sourceWidth), sy = LONG(v * sourceHeight);
        COLORREF colour = 0, m = 0;
        // A mask pixel that cannot be read, or whose colour bits are all zero, leaves the surface
        // pixel unchanged.
        if (mask && (!mask->pixels(mask->maskX + sx, mask->maskY + sy, m) || (m & 0xFFFFFF) == 0))
            return;
        if (!source(sourceX + sx, sourceY + sy, colour))
            return;
        if (combine && !(*combine)(colour, rows.Read(x, y), colour))
            return;
        // The high byte is cleared, so source alpha never reaches the surface.
        rows.Write(x, y, colour & 0xFFFFFF);
    });
}

POINT BrushOriginOnTarget(const PlayContext& c, POINT p)
{
    const double x = c.originX + (p.x - c.frameLeft) * c.scaleX - c.target->windowOrg.x;
    const double y = c.originY + (p.y - c.frameTop) * c.scaleY - c.target->windowOrg.y;
    // An out-of-range coordinate falls back to 0 instead of overflowing LONG.
    return POINT{Within(x) ? LONG(std::lround(x)) : 0, Within(y) ? LONG(std::lround(y)) : 0};
}

}  // namespace Meta
}  // namespace ZAV
