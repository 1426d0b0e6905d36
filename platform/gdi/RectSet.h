// The shape of a region: disjoint rectangles in horizontal bands, the form
// the graphics interface keeps regions in (and [MS-EMF] 2.2.24 RegionData
// carries). Rectangles are sorted by top, then left; the rectangles of one
// band share their top and bottom and neither overlap nor touch; two bands
// that meet with the same spans are one band. Right and bottom exclusive.
// Internal to the graphics layer.
#pragma once

#include "platform/gdi/GdiTypes.h"

#include <cstddef>
#include <utility>
#include <vector>

namespace ZAV {
namespace Gdi {

// A horizontal run of pixels, right exclusive.
struct Span {
    LONG left;
    LONG right;
};

class RectSet {
public:
    RectSet() = default;
    explicit RectSet(const RECT& rect);

    // The union of any rectangles (overlapping, unsorted, empty ones
    // ignored); false when the union would pass kMaxRegionRects.
    static bool FromRects(const RECT* rects, size_t count, RectSet& out);

    const std::vector<RECT>& Rects() const { return m_rects; }
    bool Empty() const { return m_rects.empty(); }
    // All zero when empty.
    RECT Bounds() const { return m_bounds; }
    // NULLREGION, SIMPLEREGION or COMPLEXREGION.
    int Kind() const;
    bool Contains(LONG x, LONG y) const;
    // The spans of row y, cut to [left, right).
    void RowSpans(LONG y, LONG left, LONG right, std::vector<Span>& out) const;
    // False (and unchanged) when a coordinate would leave kMaxRegionCoordinate.
    bool Offset(LONG dx, LONG dy);

    bool operator==(const RectSet& other) const;
    bool operator!=(const RectSet& other) const { return !(*this == other); }

    class Builder;

private:
    std::vector<RECT> m_rects;
    RECT m_bounds{0, 0, 0, 0};
};

// Builds a set band by band, top to bottom (a band's spans sorted and
// apart); bands that meet with equal spans become one.
class RectSet::Builder {
public:
    // False when the set would pass kMaxRegionRects.
    bool AddBand(LONG top, LONG bottom, const std::vector<Span>& spans);
    RectSet Finish();

private:
    bool SameAsLastBand(const std::vector<Span>& spans) const;

    RectSet m_set;
    size_t m_bandStart = 0;
    LONG m_bandBottom = 0;
};

// The rectangles of a with those of b under a combine mode (RGN_AND, RGN_OR,
// RGN_XOR, RGN_DIFF; RGN_COPY gives a); false for another mode or when the
// result would pass kMaxRegionRects.
bool CombineRects(const RectSet& a, const RectSet& b, int mode, RectSet& out);

// The set shrunk by dx on the left and right and dy on the top and bottom:
// the pixels whose neighbours up to that far all lie in the set.
bool ErodeRects(const RectSet& set, LONG dx, LONG dy, RectSet& out);

}  // namespace Gdi
}  // namespace ZAV
