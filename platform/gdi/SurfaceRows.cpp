/*
 * Reads and writes a DC's surface a row at a time. The constructor looks up, once per drawing, the
 * surface, the drawable area, a copy of the clip when it is complex, a DIB view for DIB sections,
 * and the palette entries for palette devices; later calls use that state for each pixel or run.
 * VisibleSpans cuts a row to the area and clip, FillSpan sends each span to FillRun, and Fill
 * walks a rectangle's rows through FillSpan. The last device colour is cached, so a run of one
 * colour is mapped once.
 */
#include "platform/gdi/SurfaceRows.h"

#include <algorithm>

namespace ZAV {
namespace Gdi {

// Each edge is taken on its own, so disjoint inputs come back empty: {0,0,4,4} with {6,0,9,4}
// gives {6,0,4,4}, which loops over it skip.
RECT Intersect(const RECT& a, const RECT& b)
{
    return RECT{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                std::min(a.bottom, b.bottom)};
}

SurfaceRows::SurfaceRows(const Canvas& on)
{
    m_surface = SurfaceOf(on.surface);
    // Without a surface the area stays {0,0,0,0}, so Empty() is true and every other member keeps
    // its default.
    if (!m_surface)
        return;
    m_area = DrawableArea(on);
    // Only a clip that limits drawing is copied; a complex one is tested row by row in
    // VisibleSpans.
    if (on.draw.clip.Limits()) {
        m_complexClip = on.draw.clip.Visible().Kind() == COMPLEXREGION;
        m_clip = on.draw.clip;
    }
    if (m_surface->dibSection)
        MakeDibView(reinterpret_cast<const BITMAPINFO*>(m_surface->dibInfo.data()), m_surface->dibBits.get(), m_view);
    // Palette mapping applies only to device bitmaps other than 1-bit ones on an 8-bit device; DIB
    // sections write through the view, and 1-bit bitmaps become black or white in DeviceColour.
    m_paletteDevice = on.surface.caps.bitsPixel == 8 && !m_surface->dibSection && m_surface->bitsPixel != 1;
    if (m_paletteDevice)
        m_entries = &SelectedPaletteEntries(on.draw);
}

COLORREF SurfaceRows::Read(LONG x, LONG y) const
{
    if (m_surface->dibSection)
        return ReadDibPixel(m_view, x, y);
    return m_surface->pixels[static_cast<size_t>(y) * m_surface->width + x];
}

COLORREF SurfaceRows::DeviceColour(COLORREF colour)
{
    // Masking the top byte lets colours that differ only there share the cache and the mapping.
    colour &= 0xFFFFFF;
    // The cache starts at 0xFFFFFFFF, which no masked colour equals, so the first call always
    // maps.
    if (colour == m_lastAsked)
        return m_lastGiven;
    COLORREF given = colour;
    if (m_paletteDevice) {
        const PALETTEENTRY& e = (*m_entries)[NearestEntry(*m_entries, colour)];
        given = RGB(e.peRed, e.peGreen, e.peBlue);
    } else if (!m_surface->dibSection && m_surface->bitsPixel == 1) {
        // Only pure white stays white; any other colour, even 0xFEFFFF, becomes black.
        given = colour == 0xFFFFFF ? 0xFFFFFF : 0;
    }
    m_lastAsked = colour;
    m_lastGiven = given;
    return given;
}

void SurfaceRows::Write(LONG x, LONG y, COLORREF colour)
{
    if (m_surface->dibSection) {
        WriteDibPixel(m_view, x, y, colour & 0xFFFFFF);
        return;
    }
    // x and y must lie inside the surface, as a visible span keeps them; pixels are stored
    // row-major at y * width + x.
    m_surface->pixels[static_cast<size_t>(y) * m_surface->width + x] = DeviceColour(colour);
}

const std::vector<Span>& SurfaceRows::VisibleSpans(LONG y, LONG left, LONG right)
{
    // The one vector is reused, so each call overwrites what the last returned.
    m_spans.clear();
    left = std::max(left, m_area.left);
    right = std::min(right, m_area.right);
    // A row outside the area or an empty range gives no spans.
    if (y < m_area.top || y >= m_area.bottom || right <= left)
        return m_spans;
    if (m_complexClip)
        m_clip.Visible().RowSpans(y, left, right, m_spans);
    else
        m_spans.push_back(Span{left, right});
    return m_spans;
}

void SurfaceRows::FillSpan(LONG y, LONG left, LONG right, COLORREF colour)
{
    for (const Span& s : VisibleSpans(y, left, right))
        FillRun(y, s.left, s.right, colour);
}

void SurfaceRows::FillRun(LONG y, LONG left, LONG right, COLORREF colour)
{
    if (m_surface->dibSection) {
        for (LONG x = left; x < right; ++x)
            WriteDibPixel(m_view, x, y, colour & 0xFFFFFF);
        return;
    }
    COLORREF* row = m_surface->pixels.data() + static_cast<size_t>(y) * m_surface->width;
    // DeviceColour runs once for the whole run, not once a pixel.
    std::fill(row + left, row + right, DeviceColour(colour));
}

void SurfaceRows::Fill(const RECT& rect, COLORREF colour)
{
    const RECT r = Intersect(rect, m_area);
    for (LONG y = r.top; y < r.bottom; ++y)
        FillSpan(y, r.left, r.right, colour);
}

}  // namespace Gdi
}  // namespace ZAV
