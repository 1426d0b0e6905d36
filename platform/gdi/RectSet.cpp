/*
 * Keeps a region's shape as banded, disjoint rectangles, and builds every set through
 * RectSet::Builder. The builder takes bands from top to bottom and stretches the previous band
 * when the next one meets it with the same spans. CombineRects cuts both sets at every band edge
 * either one has. For each slice it reads the spans of each set with a BandCursor and merges the
 * two lists with CombineSpans, a sweep over their boundaries. FromRects reads rectangles that are
 * already banded in one pass, and otherwise unions them pairwise through CombineRects; ErodeRects
 * is built from these same calls.
 */
#include "platform/gdi/RectSet.h"

#include "platform/PlatformLimits.h"

#include <algorithm>

namespace ZAV {
namespace Gdi {

namespace {

// Clamps to plus or minus kMaxRegionCoordinate, so no coordinate of a set leaves that range.
LONG Bounded(LONG v)
{
    return std::clamp(v, -kMaxRegionCoordinate, kMaxRegionCoordinate);
}

// A rectangle with its corners in order and within the region coordinates.
RECT Ordered(const RECT& r)
{
    // For example {10, 5, 2, 1} becomes {2, 1, 10, 5}; each corner is clamped after the ordering.
    return RECT{Bounded(std::min(r.left, r.right)), Bounded(std::min(r.top, r.bottom)),
                Bounded(std::max(r.left, r.right)), Bounded(std::max(r.top, r.bottom))};
}

// Zero width or height counts as empty: {3, 0, 3, 9} holds no pixel.
bool IsEmpty(const RECT& r)
{
    return r.right <= r.left || r.bottom <= r.top;
}

// Whether an inside-a and inside-b pair is inside the combination.
bool Keeps(int mode, bool inA, bool inB)
{
    // Reached only with a mode CombineRects has already checked, so the default stands for
    // RGN_DIFF alone.
    switch (mode) {
    case RGN_AND:
        return inA && inB;
    case RGN_OR:
        return inA || inB;
    case RGN_XOR:
        return inA != inB;
    default:  // RGN_DIFF
        return inA && !inB;
    }
}

// The spans of two sorted, disjoint span lists under a combine mode.
void CombineSpans(const std::vector<Span>& a, const std::vector<Span>& b, int mode, std::vector<Span>& out)
{
    out.clear();
    // An odd count means the sweep stands inside a span of that list. Example with RGN_XOR, a =
    // [0,10) and b = [5,15): at 0 only a is in, so a run opens. At 5 both are in, so [0,5) closes.
    // At 10 only b is in, so a run opens. At 15 neither is in, so [10,15) closes.
    size_t i = 0, j = 0;  // boundaries passed: 2 per span, left then right
    bool open = false;
    LONG start = 0;
    const auto at = [](const std::vector<Span>& s, size_t k) { return k % 2 ? s[k / 2].right : s[k / 2].left; };
    while (i < 2 * a.size() || j < 2 * b.size()) {
        // The next boundary is the smaller of the two lists' next ones; once a is used up, it is
        // b's alone.
        LONG x = i < 2 * a.size() ? at(a, i) : at(b, j);
        if (j < 2 * b.size())
            x = std::min(x, at(b, j));
        // Every boundary at x is passed before the test, so a span that ends where another begins
        // leaves the parity right.
        while (i < 2 * a.size() && at(a, i) == x)
            ++i;
        while (j < 2 * b.size() && at(b, j) == x)
            ++j;
        const bool in = Keeps(mode, i % 2 == 1, j % 2 == 1);
        // A run opens or closes only when membership changes, so touching pieces come out as one
        // span: with RGN_OR, [0,5) and [5,10) give [0,10). After the last boundary no mode keeps
        // anything, so no run is left open.
        if (in && !open)
            start = x, open = true;
        else if (!in && open) {
            out.push_back(Span{start, x});
            open = false;
        }
    }
}

// The band of a set that covers row y, from a cursor that only moves down.
class BandCursor {
public:
    explicit BandCursor(const std::vector<RECT>& rects) : m_rects(rects) {}

    // y must not decrease between calls, since the cursor never looks at bands it has passed
    // again.
    void SpansAt(LONG y, std::vector<Span>& out)
    {
        out.clear();
        // Skips the bands that end at or above y; bottoms rise with the index.
        while (m_at < m_rects.size() && m_rects[m_at].bottom <= y)
            ++m_at;
        // Gives no spans when y lies in a gap above the next band or the set is used up.
        if (m_at == m_rects.size() || m_rects[m_at].top > y)
            return;
        for (size_t k = m_at; k < m_rects.size() && m_rects[k].top == m_rects[m_at].top; ++k)
            out.push_back(Span{m_rects[k].left, m_rects[k].right});
    }

private:
    // Held by reference, so the rectangles must outlive the cursor.
    const std::vector<RECT>& m_rects;
    size_t m_at = 0;
};

void AddBandEdges(const std::vector<RECT>& rects, std::vector<LONG>& ys)
{
    // Adds the top and bottom of each band once, from its first rectangle; the caller removes the
    // duplicates across both sets.
    for (size_t k = 0; k < rects.size(); ++k)
        if (k == 0 || rects[k].top != rects[k - 1].top) {
            ys.push_back(rects[k].top);
            ys.push_back(rects[k].bottom);
        }
}

}  // namespace

bool RectSet::Builder::AddBand(LONG top, LONG bottom, const std::vector<Span>& spans)
{
    std::vector<RECT>& rects = m_set.m_rects;
    // An empty or zero-height band adds nothing and leaves the last band as it was.
    if (spans.empty() || bottom <= top)
        return true;
    // A band that meets the last one with the same spans stretches the last band's rectangles
    // instead of adding new ones, which keeps one form for each shape.
    if (m_bandBottom == top && SameAsLastBand(spans)) {
        for (size_t k = m_bandStart; k < rects.size(); ++k)
            rects[k].bottom = bottom;
        m_bandBottom = bottom;
        return true;
    }
    // Checked before adding, so the limit is never passed; on false, the bands added so far stay.
    if (rects.size() + spans.size() > kMaxRegionRects)
        return false;
    m_bandStart = rects.size();
    m_bandBottom = bottom;
    for (const Span& s : spans)
        rects.push_back(RECT{s.left, top, s.right, bottom});
    return true;
}

RectSet RectSet::Builder::Finish()
{
    // Resets the builder so that it can start a new set.
    RectSet out = std::move(m_set);
    m_set = RectSet();
    m_bandStart = 0;
    m_bandBottom = 0;
    if (!out.m_rects.empty()) {
        RECT b = out.m_rects.front();
        for (const RECT& r : out.m_rects)
            b = RECT{std::min(b.left, r.left), b.top, std::max(b.right, r.right), r.bottom};
        out.m_bounds = b;
    }
    return out;
}

bool RectSet::Builder::SameAsLastBand(const std::vector<Span>& spans) const
{
    const std::vector<RECT>& rects = m_set.m_rects;
    // The same spans means the same count, and the same left and right for each span in order.
    if (rects.size() - m_bandStart != spans.size())
        return false;
    for (size_t k = 0; k < spans.size(); ++k)
        if (rects[m_bandStart + k].left != spans[k].left || rects[m_bandStart + k].right != spans[k].right)
            return false;
    return true;
}

RectSet::RectSet(const RECT& rect)
{
    // Because the rectangle is ordered first, corners in any order work; an empty rectangle leaves
    // the set empty.
    const RECT r = Ordered(rect);
    if (!IsEmpty(r)) {
        m_rects.push_back(r);
        m_bounds = r;
    }
}

namespace {

// Rectangles already in the banded form (as the graphics interface writes a
// region's data) become a set in one pass; false when they are not.
bool FromBands(const RECT* rects, size_t count, RectSet& out)
{
    RectSet::Builder builder;
    std::vector<Span> spans;
    LONG lastBottom = -kMaxRegionCoordinate;
    for (size_t k = 0; k < count;) {
        const LONG top = rects[k].top, bottom = rects[k].bottom;
        // A band must start at or below the last band's bottom (meeting it is allowed and may
        // merge), have a positive height and lie within the region coordinates. Any breach sends
        // FromRects to the general union.
        if (top < lastBottom || bottom <= top || top < -kMaxRegionCoordinate || bottom > kMaxRegionCoordinate)
            return false;
        spans.clear();
        for (; k < count && rects[k].top == top; ++k) {
            const RECT& r = rects[k];
            // Within a band, each rectangle must share the bottom, have a positive width and start
            // past the previous right, so touching spans are refused too.
            if (r.bottom != bottom || r.right <= r.left || r.left < -kMaxRegionCoordinate ||
                r.right > kMaxRegionCoordinate || (!spans.empty() && r.left <= spans.back().right))
                return false;
            spans.push_back(Span{r.left, r.right});
        }
        if (!builder.AddBand(top, bottom, spans))
            return false;
        lastBottom = bottom;
    }
    out = builder.Finish();
    return true;
}

}  // namespace

bool RectSet::FromRects(const RECT* rects, size_t count, RectSet& out)
{
    if (count > kMaxRegionRects)
        return false;
    if (FromBands(rects, count, out))
        return true;
    // Pairwise unions, level by level: each level costs what its sets hold.
    std::vector<RectSet> level;
    // Empty rectangles are dropped. Each level then ORs neighbours: five sets become three, then
    // two, then one, and the odd one is carried over unchanged.
    for (size_t k = 0; k < count; ++k)
        if (!IsEmpty(Ordered(rects[k])))
            level.emplace_back(rects[k]);
    while (level.size() > 1) {
        std::vector<RectSet> next((level.size() + 1) / 2);
        for (size_t k = 0; k + 1 < level.size(); k += 2)
            if (!CombineRects(level[k], level[k + 1], RGN_OR, next[k / 2]))
                return false;
        if (level.size() % 2)
            next.back() = std::move(level.back());
        level = std::move(next);
    }
    // Input with no nonempty rectangle gives the empty set.
    out = level.empty() ? RectSet() : std::move(level.front());
    return true;
}

int RectSet::Kind() const
{
    return m_rects.empty() ? NULLREGION : m_rects.size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

bool RectSet::Contains(LONG x, LONG y) const
{
    // Bands lie top to bottom, so their bottoms rise with the index.
    auto it =
        std::upper_bound(m_rects.begin(), m_rects.end(), y, [](LONG row, const RECT& r) { return row < r.bottom; });
    // upper_bound finds the first rectangle whose bottom lies below y. The walk stops at a top
    // past y, which means y is in a gap, or at a left past x: spans lie left to right, so no later
    // one can hold x.
    for (; it != m_rects.end() && it->top <= y && it->left <= x; ++it)
        if (x < it->right)
            return true;
    return false;
}

void RectSet::RowSpans(LONG y, LONG left, LONG right, std::vector<Span>& out) const
{
    out.clear();
    auto it =
        std::upper_bound(m_rects.begin(), m_rects.end(), y, [](LONG row, const RECT& r) { return row < r.bottom; });
    // This is the same search as in Contains. Spans that start at or past right are not taken, and
    // each kept span is clipped, so out is sorted.
    for (; it != m_rects.end() && it->top <= y && it->left < right; ++it) {
        const LONG l = std::max(left, it->left), r = std::min(right, it->right);
        if (l < r)
            out.push_back(Span{l, r});
    }
}

bool RectSet::Offset(LONG dx, LONG dy)
{
    if (m_rects.empty())
        return true;
    const auto fits = [](int64_t v) { return v >= -kMaxRegionCoordinate && v <= kMaxRegionCoordinate; };
    // The sums are in 64 bits so no LONG overflows. Checking the bounds covers every rectangle,
    // since all lie inside them. Example: with right at kMaxRegionCoordinate - 5, dx = 10 fails
    // and nothing moves.
    if (!fits(int64_t(m_bounds.left) + dx) || !fits(int64_t(m_bounds.right) + dx) ||
        !fits(int64_t(m_bounds.top) + dy) || !fits(int64_t(m_bounds.bottom) + dy))
        return false;
    m_bounds = RECT{m_bounds.left + dx, m_bounds.top + dy, m_bounds.right + dx, m_bounds.bottom + dy};
    for (RECT& r : m_rects)
        r = RECT{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
    return true;
}

bool RectSet::operator==(const RectSet& other) const
{
    // Each shape has a single form, so comparing the rectangle lists in order compares the pixels;
    // the bounds follow from the rectangles.
    if (m_rects.size() != other.m_rects.size())
        return false;
    for (size_t k = 0; k < m_rects.size(); ++k) {
        const RECT &a = m_rects[k], &b = other.m_rects[k];
        if (a.left != b.left || a.top != b.top || a.right != b.right || a.bottom != b.bottom)
            return false;
    }
    return true;
}

bool CombineRects(const RectSet& a, const RectSet& b, int mode, RectSet& out)
{
    if (mode == RGN_COPY) {
        out = a;
        return true;
    }
    if (mode < RGN_AND || mode > RGN_DIFF)
        return false;
    // Between two consecutive edges of either set, each set's spans stay the same, so each slice
    // becomes one band. Example with RGN_OR, a = [0,10) by [0,10) and b = [5,15) by [5,15): the
    // edges 0, 5, 10, 15 give rows [0,10), [0,15) and [5,15). Slices that fall in a gap of both
    // sets give no spans and add nothing.
    std::vector<LONG> ys;
    AddBandEdges(a.Rects(), ys);
    AddBandEdges(b.Rects(), ys);
    std::sort(ys.begin(), ys.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
    BandCursor inA(a.Rects()), inB(b.Rects());
    std::vector<Span> spansA, spansB, spans;
    RectSet::Builder builder;
    for (size_t k = 0; k + 1 < ys.size(); ++k) {
        inA.SpansAt(ys[k], spansA);
        inB.SpansAt(ys[k], spansB);
        CombineSpans(spansA, spansB, mode, spans);
        if (!builder.AddBand(ys[k], ys[k + 1], spans))
            return false;
    }
    // out is written only on success and only after a and b have been read, so out may be one of
    // them.
    out = builder.Finish();
    return true;
}

bool ErodeRects(const RectSet& set, LONG dx, LONG dy, RectSet& out)
{
    if (set.Empty() || dx < 0 || dy < 0)
        return false;
    dx = std::min(dx, kMaxRegionCoordinate);
    dy = std::min(dy, kMaxRegionCoordinate);
    // What lies outside the set, within a margin, grown by the distances,
    // is what the eroded set loses.
    const RECT b = set.Bounds();
    // The frame is the bounds grown by one pixel, so the outside includes a ring around the set
    // and the set's edges erode too. Example: for the set [0,10) by [0,10) with dx = dy = 2, the
    // left strip [-1,0) grows to [-3,2) and the right strip [10,11) to [8,13), and likewise in y,
    // which leaves [2,8) by [2,8).
    const RectSet frame(RECT{b.left - 1, b.top - 1, b.right + 1, b.bottom + 1});
    RectSet outside;
    if (!CombineRects(frame, set, RGN_DIFF, outside))
        return false;
    std::vector<RECT> grown;
    grown.reserve(outside.Rects().size());
    for (const RECT& r : outside.Rects())
        grown.push_back(RECT{r.left - dx, r.top - dy, r.right + dx, r.bottom + dy});
    RectSet lost;
    return RectSet::FromRects(grown.data(), grown.size(), lost) && CombineRects(set, lost, RGN_DIFF, out);
}

}  // namespace Gdi
}  // namespace ZAV
