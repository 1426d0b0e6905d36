/*
 * Rasters a shape into an A8 mask covering its reach inside a given rectangle, without
 * antialiasing, then reads the mask back row by row. Each row becomes runs of lit pixels, fed to a
 * RectSet builder as a one-pixel-tall band. RowRuns turns one mask row into spans, and
 * RegionOfShape owns the surface, the context and the builder.
 */
#include "platform/gdi/draw/PathRegion.h"

#include "platform/PlatformLimits.h"
#include "platform/gdi/draw/CairoPaint.h"

#include <vector>

namespace ZAV {
namespace Gdi {

namespace {

// The runs of lit pixels of one row of an A8 mask, moved by left.
void RowRuns(const uint8_t* row, int width, LONG left, std::vector<Span>& spans)
{
    // The vector is reused across rows, so it is cleared first. For example, the row
    // {0,255,255,0,255} with left 10 gives the spans [11,13) and [14,15).
    spans.clear();
    for (int x = 0; x < width;) {
        if (!row[x]) {
            ++x;
            continue;
        }
        const int start = x;
        while (x < width && row[x])
            ++x;
        spans.push_back(Span{left + start, left + x});
    }
}

}  // namespace

bool RegionOfShape(const DeviceShape& shape, int fillMode, const RECT& within, RectSet& out)
{
    // Cleared first, so every false return leaves out as an empty region.
    out = RectSet();
    RECT area{0, 0, 0, 0};
    if (!PathReach(within, 0, shape, area))
        return false;
    if (area.right <= area.left || area.bottom <= area.top)
        return true;
    const int width = area.right - area.left, height = area.bottom - area.top;
    if (uint64_t(width) * uint64_t(height) > kMaxBitmapPixels)
        return false;
    cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, width, height);
    if (cairo_surface_status(mask) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(mask);
        return false;
    }
    cairo_t* cr = cairo_create(mask);
    if (cairo_status(cr) != CAIRO_STATUS_SUCCESS) {
        cairo_destroy(cr);
        cairo_surface_destroy(mask);
        return false;
    }
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    // Shifts device pixel (area.left, area.top) onto mask pixel (0, 0), so the mask covers only
    // the reach.
    cairo_translate(cr, -area.left, -area.top);
    shape(cr);
    cairo_identity_matrix(cr);
    // Any fill mode other than WINDING fills by the even-odd rule.
    cairo_set_fill_rule(cr, fillMode == WINDING ? CAIRO_FILL_RULE_WINDING : CAIRO_FILL_RULE_EVEN_ODD);
    cairo_fill(cr);
    cairo_destroy(cr);
    cairo_surface_flush(mask);
    const uint8_t* data = cairo_image_surface_get_data(mask);
    const int stride = cairo_image_surface_get_stride(mask);
    RectSet::Builder builder;
    std::vector<Span> spans;
    bool fits = true;
    for (int y = 0; y < height && fits; ++y) {
        // Rows lie stride bytes apart, and stride can exceed width because cairo pads image rows.
        RowRuns(data + size_t(y) * stride, width, area.left, spans);
        fits = builder.AddBand(area.top + y, area.top + y + 1, spans);
    }
    cairo_surface_destroy(mask);
    if (fits)
        out = builder.Finish();
    return fits;
}

}  // namespace Gdi
}  // namespace ZAV
