// ExtFloodFill: a scanline fill over the DC's surface, inside its clip, so
// that the work is bounded by the pixels the fill reaches.
#include "platform/gdi/draw/RegionPaint.h"

#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/draw/CairoPaint.h"
#include "platform/gdi/draw/DrawingDC.h"

#include <algorithm>
#include <cmath>
#include <vector>

using namespace ZAV::Gdi;

namespace {

// Rows of pixels found before they are painted in one go: a few thousand
// rectangles at most per painting.
constexpr LONG kRowsPerPainting = 64;

class Filler {
public:
    Filler(const Canvas& on, COLORREF colour, UINT type)
        : m_clip(on.draw.clip), m_surface(*SurfaceOf(on.surface)), m_area(DrawableArea(on)),
          m_colour(colour & 0xFFFFFF), m_type(type),
          m_complexClip(m_clip.Limits() && m_clip.Visible().Kind() == COMPLEXREGION)
    {
        if (m_area.right > m_area.left && m_area.bottom > m_area.top)
            m_done.assign(size_t(m_area.right - m_area.left) * size_t(m_area.bottom - m_area.top), false);
    }

    // Whether the pixel is to be filled and not yet marked.
    bool Takes(LONG x, LONG y) const
    {
        if (x < m_area.left || x >= m_area.right || y < m_area.top || y >= m_area.bottom || Done(x, y) ||
            (m_complexClip && !m_clip.Admits(x, y)))
            return false;
        const bool same = (ReadPixel(m_surface, x, y) & 0xFFFFFF) == m_colour;
        return m_type == FLOODFILLSURFACE ? same : !same;
    }

    // Marks every pixel reached from the seed; the spans of each row.
    void Spread(LONG x, LONG y, std::vector<std::vector<Span>>& rows)
    {
        std::vector<POINT> seeds{POINT{x, y}};
        while (!seeds.empty()) {
            const POINT seed = seeds.back();
            seeds.pop_back();
            if (!Takes(seed.x, seed.y))
                continue;
            LONG left = seed.x, right = seed.x + 1;
            while (Takes(left - 1, seed.y))
                --left;
            while (Takes(right, seed.y))
                ++right;
            for (LONG k = left; k < right; ++k)
                Mark(k, seed.y);
            rows[size_t(seed.y - m_area.top)].push_back(Span{left, right});
            for (LONG row : {seed.y - 1, seed.y + 1})
                AddSeeds(left, right, row, seeds);
        }
    }

    const RECT& Area() const { return m_area; }

private:
    // One seed for each run of fillable pixels of the row under a span.
    void AddSeeds(LONG left, LONG right, LONG y, std::vector<POINT>& seeds) const
    {
        bool inRun = false;
        for (LONG k = left; k < right; ++k) {
            const bool takes = Takes(k, y);
            if (takes && !inRun)
                seeds.push_back(POINT{k, y});
            inRun = takes;
        }
    }

    size_t Index(LONG x, LONG y) const
    {
        return size_t(y - m_area.top) * size_t(m_area.right - m_area.left) + size_t(x - m_area.left);
    }
    bool Done(LONG x, LONG y) const { return m_done[Index(x, y)]; }
    void Mark(LONG x, LONG y) { m_done[Index(x, y)] = true; }

    const DCClip& m_clip;
    const Bitmap& m_surface;
    RECT m_area;
    COLORREF m_colour;
    UINT m_type;
    // A clip of one rectangle is the area already: no lookup per pixel.
    bool m_complexClip;
    std::vector<bool> m_done;
};

// The rows' spans (device pixels) in the DC's brush, a band of rows at a time.
void PaintRows(const Canvas& on, LONG top, std::vector<std::vector<Span>>& rows)
{
    const cairo_matrix_t identity{1, 0, 0, 1, 0, 0};
    for (size_t first = 0; first < rows.size(); first += kRowsPerPainting) {
        const size_t last = std::min(rows.size(), first + kRowsPerPainting);
        if (std::all_of(rows.begin() + first, rows.begin() + last, [](const auto& row) { return row.empty(); }))
            continue;  // the fill did not reach these rows
        PaintShape(on, kFillPart, [&](cairo_t* cr, bool) {
            cairo_set_matrix(cr, &identity);
            for (size_t y = first; y < last; ++y)
                for (const Span& s : rows[y])
                    cairo_rectangle(cr, s.left, top + LONG(y), s.right - s.left, 1);
        });
    }
}

}  // namespace

bool ZAV::Gdi::FloodFill(const Canvas& on, int x, int y, COLORREF colour, UINT type)
{
    if ((type != FLOODFILLBORDER && type != FLOODFILLSURFACE) || !SurfaceOf(on.surface))
        return false;
    double dx = x, dy = y;
    const cairo_matrix_t m = DeviceMatrix(on);
    cairo_matrix_transform_point(&m, &dx, &dy);
    if (!(std::fabs(dx) < 1e9 && std::fabs(dy) < 1e9))
        return false;
    const LONG px = LONG(std::floor(dx)), py = LONG(std::floor(dy));
    Filler filler(on, colour, type);
    if (!filler.Takes(px, py))
        return false;
    const RECT& area = filler.Area();
    std::vector<std::vector<Span>> rows(size_t(area.bottom - area.top));
    filler.Spread(px, py, rows);
    PaintRows(on, area.top, rows);
    return true;
}

BOOL ExtFloodFill(HDC handle, int x, int y, COLORREF colour, UINT type)
{
    return DrawOnDC(handle, [&](DC& dc) { return FloodFill(dc, x, y, colour, type); });
}
