#include "platform/gdi/draw/PenStroke.h"

#include "platform/PlatformLimits.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace ZAV {
namespace Gdi {

namespace {

cairo_line_cap_t CapOf(const Pen& pen)
{
    if (pen.endCap == PS_ENDCAP_FLAT)
        return CAIRO_LINE_CAP_BUTT;
    return pen.endCap == PS_ENDCAP_SQUARE ? CAIRO_LINE_CAP_SQUARE : CAIRO_LINE_CAP_ROUND;
}

cairo_line_join_t JoinOf(const Pen& pen)
{
    if (pen.join == PS_JOIN_MITER)
        return CAIRO_LINE_JOIN_MITER;
    return pen.join == PS_JOIN_BEVEL ? CAIRO_LINE_JOIN_BEVEL : CAIRO_LINE_JOIN_ROUND;
}

// Device pixels per logical unit under the transform (the mean of the axes).
double DeviceScale(const cairo_matrix_t& m)
{
    double dx = 1, dy = 1;
    cairo_matrix_transform_distance(&m, &dx, &dy);
    return std::sqrt(std::fabs(dx * dy));
}

// How far one user unit reaches on the device at most, in any direction.
double LargestScale(const cairo_matrix_t& m)
{
    return std::max(std::hypot(m.xx, m.yx), std::hypot(m.xy, m.yy));
}

// A pen about one pixel wide draws as the device's thin lines: one pixel,
// without caps past the end point.
bool IsHairline(const cairo_matrix_t& m, const Pen& pen)
{
    return pen.cosmetic || pen.width <= 0 || pen.width * DeviceScale(m) < 1.5;
}

// The pen's width in user units under the transform, no wider on the
// device than the ceiling.
double ClampedWidth(const cairo_matrix_t& m, const Pen& pen)
{
    const double scale = LargestScale(m);
    const double width = pen.width;
    return width * scale > kMaxPenPixels && scale > 0 ? kMaxPenPixels / scale : width;
}

cairo_matrix_t MatrixOf(cairo_t* cr)
{
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    return m;
}

// The length of the context's path in its user units.
double PathLength(cairo_t* cr)
{
    cairo_path_t* path = cairo_copy_path_flat(cr);
    double length = 0, x = 0, y = 0, startX = 0, startY = 0;
    for (int i = 0; i < path->num_data; i += path->data[i].header.length) {
        const cairo_path_data_t& head = path->data[i];
        if (head.header.type == CAIRO_PATH_MOVE_TO) {
            x = startX = path->data[i + 1].point.x, y = startY = path->data[i + 1].point.y;
        } else if (head.header.type == CAIRO_PATH_LINE_TO || head.header.type == CAIRO_PATH_CLOSE_PATH) {
            const bool close = head.header.type == CAIRO_PATH_CLOSE_PATH;
            const double toX = close ? startX : path->data[i + 1].point.x;
            const double toY = close ? startY : path->data[i + 1].point.y;
            length += std::hypot(toX - x, toY - y);
            x = toX, y = toY;
        }
    }
    cairo_path_destroy(path);
    return length;
}

}  // namespace

std::vector<double> PenDashes(const Pen& pen, bool hairline)
{
    if (pen.style == PS_USERSTYLE)
        return std::vector<double>(pen.styleEntries.begin(), pen.styleEntries.end());
    if (pen.style == PS_ALTERNATE)
        return {1, 1};
    // Thin lines have the device's pixel patterns; wide ones patterns in
    // pen widths.
    switch (pen.style) {
    case PS_DASH:
        return hairline ? std::vector<double>{18, 6} : std::vector<double>{3, 1};
    case PS_DOT:
        return hairline ? std::vector<double>{3, 3} : std::vector<double>{1, 1};
    case PS_DASHDOT:
        return hairline ? std::vector<double>{9, 6, 3, 6} : std::vector<double>{3, 1, 1, 1};
    case PS_DASHDOTDOT:
        return hairline ? std::vector<double>{9, 3, 3, 3, 3, 3} : std::vector<double>{3, 1, 1, 1, 1, 1};
    default:
        return {};
    }
}

void SetPenStroke(cairo_t* cr, const DrawState& draw, const Pen& pen)
{
    const cairo_matrix_t m = MatrixOf(cr);
    const bool hairline = IsHairline(m, pen);
    // Style entries of a geometric pen are logical units, of a cosmetic one pixels.
    const double logicalScale = pen.cosmetic ? 1.0 : DeviceScale(m);
    if (hairline)
        cairo_identity_matrix(cr);
    const double width = hairline ? 1.0 : ClampedWidth(m, pen);
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, hairline ? CAIRO_LINE_CAP_BUTT : CapOf(pen));
    cairo_set_line_join(cr, hairline ? CAIRO_LINE_JOIN_MITER : JoinOf(pen));
    cairo_set_miter_limit(cr, std::max(1.0, double(draw.miterLimit)));
    std::vector<double> dashes = PenDashes(pen, hairline);
    const double unit = pen.style == PS_USERSTYLE ? (hairline ? logicalScale : 1.0) : width;
    for (double& d : dashes)
        d *= unit;
    const double period = std::accumulate(dashes.begin(), dashes.end(), 0.0);
    // An all-zero pattern, and one too fine for the line's length, draw solid.
    if (!(period > 0) || PathLength(cr) / period > kMaxStrokeDashes)
        dashes.clear();
    cairo_set_dash(cr, dashes.data(), static_cast<int>(dashes.size()), 0);
}

double StrokeReach(const cairo_matrix_t& m, const DrawState& draw, const Pen& pen)
{
    if (IsHairline(m, pen))
        return 1;
    const double half = ClampedWidth(m, pen) * LargestScale(m) / 2;
    const double miter = pen.join == PS_JOIN_MITER ? std::max(1.0, double(draw.miterLimit)) : 1.0;
    return half * std::max(miter, M_SQRT2) + 1;
}

double InsideFrameInset(cairo_t* cr, const Canvas& on)
{
    const Pen* pen = on.draw.path.open ? nullptr : FindAs<Pen>(on.draw.pen, Kind::Pen);
    if (!pen || pen->style != PS_INSIDEFRAME || IsHairline(MatrixOf(cr), *pen))
        return 0;
    // The outline runs through pixel centres, the last pixel's included.
    return (pen->width - 1) / 2.0;
}

}  // namespace Gdi
}  // namespace ZAV
