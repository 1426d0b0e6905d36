// A DC's surface reached a row at a time: the surface, its drawable area
// and its colour mapping are looked up once per drawing, not once per
// pixel, so that filling, copying and laying a drawing over the surface
// cost what the pixels cost. Internal to the graphics layer.
#pragma once

#include "platform/gdi/DibPixels.h"
#include "platform/gdi/GdiObjects.h"

#include <vector>

namespace ZAV {
namespace Gdi {

// The intersection of two rectangles (right and bottom exclusive); empty
// ones come back with right <= left or bottom <= top.
RECT Intersect(const RECT& a, const RECT& b);

class SurfaceRows {
public:
    explicit SurfaceRows(const Canvas& on);

    // No surface, or nothing of it inside the clip.
    bool Empty() const { return m_area.right <= m_area.left || m_area.bottom <= m_area.top; }
    // The drawable area: the clip's bounds within the surface, right and
    // bottom exclusive. A clip of many rectangles limits the writes below
    // further, to the pixels it holds.
    const RECT& Area() const { return m_area; }

    // The surface's size in pixels (0 x 0 without a surface).
    LONG Width() const { return m_surface ? m_surface->width : 0; }
    LONG Height() const { return m_surface ? m_surface->height : 0; }
    // A pixel of the surface, as COLORREF.
    COLORREF Read(LONG x, LONG y) const;
    // A pixel of a visible span (below); on an 8-bit device the colour
    // becomes the nearest entry of the selected palette, as every drawing
    // does there.
    void Write(LONG x, LONG y, COLORREF colour);
    // The runs of row y within [left, right) that drawing may reach: cut to
    // the area and, under a clip of many rectangles, to the clip's spans of
    // that row, found once for the row rather than once a pixel. Valid until
    // the next call.
    const std::vector<Span>& VisibleSpans(LONG y, LONG left, LONG right);
    // visit(y, span) for each visible span of each row of the rectangle
    // (right and bottom exclusive).
    template <typename Visit>
    void EachVisibleSpan(const RECT& rect, const Visit& visit)
    {
        const RECT r = Intersect(rect, m_area);
        for (LONG y = r.top; y < r.bottom; ++y)
            for (const Span& s : VisibleSpans(y, r.left, r.right))
                visit(y, s);
    }
    // visit(x, y) for each visible pixel of the rectangle, row by row.
    template <typename Visit>
    void EachVisiblePixel(const RECT& rect, const Visit& visit)
    {
        EachVisibleSpan(rect, [&](LONG y, const Span& s) {
            for (LONG x = s.left; x < s.right; ++x)
                visit(x, y);
        });
    }
    // Pixels left to right - 1 of row y in one colour, cut to the area.
    void FillSpan(LONG y, LONG left, LONG right, COLORREF colour);
    // The rectangle (right and bottom exclusive) in one colour, cut to the area.
    void Fill(const RECT& rect, COLORREF colour);

private:
    COLORREF DeviceColour(COLORREF colour);
    // Pixels left to right - 1 of row y, all inside the clip.
    void FillRun(LONG y, LONG left, LONG right, COLORREF colour);

    Bitmap* m_surface = nullptr;
    RECT m_area{0, 0, 0, 0};
    // The clip, when it is more than its bounds; the visible spans of one row.
    bool m_complexClip = false;
    DCClip m_clip;
    std::vector<Span> m_spans;
    DibView m_view;
    bool m_paletteDevice = false;
    const std::vector<PALETTEENTRY>* m_entries = nullptr;
    // The last colour asked and what it became, for runs of one colour.
    COLORREF m_lastAsked = 0xFFFFFFFF;
    COLORREF m_lastGiven = 0;
};

}  // namespace Gdi
}  // namespace ZAV
