// Regions as sets of banded rectangles, a table of combine cases; then the
// clip of a DC built from them, a table of clip calls each probed on the
// pixels a fill leaves on a black 20 x 20 device.
#include "platform/PlatformLimits.h"
#include "platform/gdi/DCState.h"
#include "platform/gdi/RectSet.h"
#include "platform/gdi/Regions.h"
#include "platform/gdi/draw/Drawing.h"
#include "platform/gdi/draw/Paths.h"
#include "platform/gdi/draw/Shapes.h"
#include "support/GdiPixels.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

using ZAV::Gdi::CombineRects;
using ZAV::Gdi::RectSet;

namespace {

// Devices start black, so kRed marks the pixels a clip let the fill reach.
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);

// Prints rectangles as (left,top,right,bottom) in order, so a mismatch shows both sets in full,
// order included.
std::string Text(const std::vector<RECT>& rects)
{
    std::ostringstream out;
    for (const RECT& r : rects)
        out << "(" << r.left << "," << r.top << "," << r.right << "," << r.bottom << ")";
    return out.str();
}

// If FromRects fails, the failure is recorded, but the set is still returned and the checks after
// it run on.
RectSet Set(const std::vector<RECT>& rects)
{
    RectSet set;
    EXPECT_TRUE(RectSet::FromRects(rects.data(), rects.size(), set));
    return set;
}

TEST(Regions, CombiningKeepsTheBandedFormOfEveryMode)
{
    const RECT square{0, 0, 4, 4}, shifted{2, 2, 6, 6}, big{0, 0, 6, 6}, hole{2, 2, 4, 4};
    // Worked RGN_OR: square 0..4 and shifted 2..6 split at y = 2 and 4 into three bands. These are
    // 0..4 wide on rows 0..2, 0..6 on rows 2..4 and 2..6 on rows 4..6. XOR and DIFF then cut the
    // middle band into pieces.
    const struct {
        const char* name;
        std::vector<RECT> a, b;
        int mode;
        std::vector<RECT> expected;
    } cases[] = {
        {"RGN_AND", {square}, {shifted}, RGN_AND, {{2, 2, 4, 4}}},
        {"RGN_OR", {square}, {shifted}, RGN_OR, {{0, 0, 4, 2}, {0, 2, 6, 4}, {2, 4, 6, 6}}},
        {"RGN_XOR", {square}, {shifted}, RGN_XOR, {{0, 0, 4, 2}, {0, 2, 2, 4}, {4, 2, 6, 4}, {2, 4, 6, 6}}},
        {"RGN_DIFF", {square}, {shifted}, RGN_DIFF, {{0, 0, 4, 2}, {0, 2, 2, 4}}},
        {"RGN_COPY ignores the second", {square}, {shifted}, RGN_COPY, {square}},
        {"RGN_DIFF cuts a hole", {big}, {hole}, RGN_DIFF, {{0, 0, 6, 2}, {0, 2, 2, 4}, {4, 2, 6, 4}, {0, 4, 6, 6}}},
        {"RGN_OR fills the hole again, one band",
         {{0, 0, 6, 2}, {0, 2, 2, 4}, {4, 2, 6, 4}, {0, 4, 6, 6}},
         {hole},
         RGN_OR,
         {big}},
        {"touching spans join", {{0, 0, 2, 2}}, {{2, 0, 4, 2}}, RGN_OR, {{0, 0, 4, 2}}},
        {"RGN_AND of apart rectangles is empty", {{0, 0, 2, 2}}, {{3, 3, 5, 5}}, RGN_AND, {}},
        {"RGN_XOR of a set with itself is empty", {square, {6, 0, 8, 2}}, {square, {6, 0, 8, 2}}, RGN_XOR, {}},
        {"many rectangles against one",
         {{0, 0, 2, 8}, {4, 0, 6, 8}, {8, 0, 10, 8}},
         {{1, 2, 9, 4}},
         RGN_AND,
         {{1, 2, 2, 4}, {4, 2, 6, 4}, {8, 2, 9, 4}}},
        {"an empty second set", {square}, {}, RGN_OR, {square}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RectSet out;
        // Both sets are compared as text, so the expected lists must be in band order: top to
        // bottom, then left to right.
        ASSERT_TRUE(CombineRects(Set(c.a), Set(c.b), c.mode, out));
        EXPECT_EQ(Text(c.expected), Text(out.Rects()));
    }
    RectSet out;
    // RGN_AND to RGN_COPY are 1 to 5, so 7 must be refused rather than read as one of them.
    EXPECT_FALSE(CombineRects(Set({square}), Set({shifted}), 7, out));  // no such mode
}

TEST(Regions, ASetAnswersForItsPixelsAndBoundsItsCost)
{
    // Overlapping, unordered and inverted rectangles make one banded set.
    const RectSet set = Set({{6, 6, 2, 2}, {0, 0, 4, 4}, {5, 5, 5, 9}});
    // (6,6,2,2) counts as (2,2,6,6), and (5,5,5,9) is zero wide and adds nothing. The result is
    // the same three bands as the RGN_OR case.
    EXPECT_EQ("(0,0,4,2)(0,2,6,4)(2,4,6,6)", Text(set.Rects()));
    // Banded rectangles are taken as they are, bands of equal spans joined.
    EXPECT_EQ("(0,0,4,4)(1,4,2,5)(3,4,4,5)",
              Text(Set({{0, 0, 4, 2}, {0, 2, 4, 4}, {1, 4, 2, 5}, {3, 4, 4, 5}}).Rects()));
    EXPECT_EQ("(0,0,4,1)", Text(Set({{0, 0, 2, 1}, {2, 0, 4, 1}}).Rects()));  // touching spans join
    EXPECT_EQ(COMPLEXREGION, set.Kind());
    const RECT b = set.Bounds();
    EXPECT_EQ("(0,0,6,6)", Text({b}));
    EXPECT_TRUE(set.Contains(0, 0));
    EXPECT_TRUE(set.Contains(5, 3));
    EXPECT_FALSE(set.Contains(5, 1));
    EXPECT_FALSE(set.Contains(1, 5));
    EXPECT_FALSE(set.Contains(6, 3));
    std::vector<ZAV::Gdi::Span> spans;
    // Whichever row is asked, the span is cut to the columns passed in, so it starts at 3 instead
    // of the band's own left edge.
    set.RowSpans(4, 3, 10, spans);
    ASSERT_EQ(1u, spans.size());
    EXPECT_EQ(3, spans[0].left);
    EXPECT_EQ(6, spans[0].right);

    // Shrinking an L by one pixel each way keeps the pixels with all neighbours inside.
    RectSet inner;
    // Worked: the top bar 0..7 by 0..2 shrinks to row 1, columns 1..6. (2, 2) is dropped because
    // its diagonal neighbour (3, 3) lies outside the L. (1, 2) keeps all eight neighbours, and its
    // column runs down to row 6.
    ASSERT_TRUE(ZAV::Gdi::ErodeRects(Set({{0, 0, 8, 3}, {0, 3, 3, 8}}), 1, 1, inner));
    EXPECT_EQ("(1,1,7,2)(1,2,2,7)", Text(inner.Rects()));

    // Moves past the coordinate range fail and leave the set.
    RectSet moved = set;
    // The shift would push the right edge past kMaxRegionCoordinate; afterwards the set must still
    // equal the original.
    EXPECT_FALSE(moved.Offset(ZAV::kMaxRegionCoordinate, 0));
    EXPECT_TRUE(moved == set);
    ASSERT_TRUE(moved.Offset(-1, 2));
    // Worked: (0,0,4,2) moved by (-1, 2) becomes (-1,2,3,4).
    EXPECT_EQ("(-1,2,3,4)(-1,4,5,6)(1,6,5,8)", Text(moved.Rects()));

    // A grid of crossing strips would pass the rectangle ceiling: refused.
    std::vector<RECT> rows, columns;
    // Rows lie on even y and columns on even x, each 1 thick and 2200 long.
    for (LONG k = 0; k < 1100; ++k) {
        rows.push_back(RECT{0, 2 * k, 2200, 2 * k + 1});
        columns.push_back(RECT{2 * k, 0, 2 * k + 1, 2200});
    }
    RectSet grid;
    // Their XOR cuts each of about 2200 one-pixel bands into about 1100 spans, some 2.4 million
    // rectangles in all.
    EXPECT_FALSE(CombineRects(Set(rows), Set(columns), RGN_XOR, grid));

    // On a DC such a clip is refused and the clip before it stays.
    ZAV::TestDeviceSettings settings;
    HDC dc = ZAV::CreateTestDC(settings);
    // Builds RGNDATA: a 32-byte header of type 1 (RDH_RECTANGLES) with the rectangle count, their
    // byte size and zero bounds, followed by the rectangles.
    const auto region = [](const std::vector<RECT>& rects) {
        std::vector<uint8_t> data(sizeof(RGNDATAHEADER) + rects.size() * sizeof(RECT));
        const RGNDATAHEADER header{32, 1, DWORD(rects.size()), DWORD(rects.size() * sizeof(RECT)), {}};
        std::memcpy(data.data(), &header, sizeof header);
        std::memcpy(data.data() + sizeof header, rects.data(), rects.size() * sizeof(RECT));
        return ExtCreateRegion(nullptr, DWORD(data.size()), reinterpret_cast<const RGNDATA*>(data.data()));
    };
    HRGN rowsRegion = region(rows), columnsRegion = region(columns);
    // The 1100 row strips alone select as a complex clip; only the XOR with the columns is
    // refused.
    EXPECT_EQ(COMPLEXREGION, ExtSelectClipRgn(dc, rowsRegion, RGN_COPY));
    EXPECT_EQ(ERROR, ExtSelectClipRgn(dc, columnsRegion, RGN_XOR));
    HRGN kept = CreateRectRgn(0, 0, 0, 0);
    // GetClipRgn returns 1 when the DC has a clip and copies that clip into kept.
    ASSERT_EQ(1, GetClipRgn(dc, kept));
    EXPECT_TRUE(EqualRgn(kept, rowsRegion));
    for (HRGN r : {rowsRegion, columnsRegion, kept})
        DeleteObject(r);
    DeleteDC(dc);
}

TEST(Regions, RegionHandlesCombineMoveAndReport)
{
    struct {
        RGNDATAHEADER header;
        RECT rects[2];
    } data{{32, 1, 2, 32, {0, 0, 10, 10}}, {{0, 0, 4, 4}, {6, 6, 10, 10}}};
    HRGN two = ExtCreateRegion(nullptr, sizeof data, reinterpret_cast<const RGNDATA*>(&data));
    ASSERT_NE(nullptr, two);
    // One byte short of the two rectangles the header declares, so no region is made.
    EXPECT_EQ(nullptr, ExtCreateRegion(nullptr, sizeof data - 1, reinterpret_cast<const RGNDATA*>(&data)));
    HRGN middle = CreateRectRgn(2, 2, 8, 8);
    HRGN out = CreateRectRgn(0, 0, 0, 0);
    // The middle keeps (2,2,4,4) and (6,6,8,8) of the two squares, so (5, 5) falls in the gap
    // between them.
    EXPECT_EQ(COMPLEXREGION, CombineRgn(out, two, middle, RGN_AND));
    EXPECT_TRUE(PtInRegion(out, 3, 3));
    EXPECT_FALSE(PtInRegion(out, 5, 5));
    EXPECT_EQ(COMPLEXREGION, OffsetRgn(out, 1, 1));
    RECT box{};
    EXPECT_EQ(COMPLEXREGION, GetRgnBox(out, &box));
    // These are the AND result's bounds, 2..8, moved by one each way.
    EXPECT_EQ("(3,3,9,9)", Text({box}));
    EXPECT_EQ(NULLREGION, CombineRgn(out, two, two, RGN_DIFF));
    // RGN_COPY does not use the second region, so it may be null; RGN_OR needs one, so the call
    // after this fails.
    EXPECT_EQ(SIMPLEREGION, CombineRgn(out, middle, nullptr, RGN_COPY));
    EXPECT_TRUE(EqualRgn(out, middle));
    EXPECT_EQ(ERROR, CombineRgn(out, two, nullptr, RGN_OR));
    for (HRGN r : {two, middle, out})
        DeleteObject(r);
}

// Squares 2..7 and 12..17, with bounds 2..18, made from RGNDATA so that the clip cases go through
// ExtCreateRegion.
HRGN TwoSquares()
{
    struct {
        RGNDATAHEADER header;
        RECT rects[2];
    } data{{32, 1, 2, 32, {2, 2, 18, 18}}, {{2, 2, 8, 8}, {12, 12, 18, 18}}};
    return ExtCreateRegion(nullptr, sizeof data, reinterpret_cast<const RGNDATA*>(&data));
}

struct Probe {
    int x, y;
    COLORREF colour;
};

// Sets the clip, fills the whole device red and reads the probes.
void ExpectClip(const std::function<int(HDC)>& clip, int kind, const std::vector<Probe>& probes)
{
    ZAV::TestDeviceSettings settings;
    settings.width = settings.height = 20;
    HDC dc = ZAV::CreateTestDC(settings);
    // The clip call's result is checked before the fill: a region kind in most cases, a count or a
    // BOOL in the rest.
    EXPECT_EQ(kind, clip(dc));
    HBRUSH red = CreateSolidBrush(kRed);
    const RECT whole{0, 0, 20, 20};
    // FillRect is limited by the clip, so every probe outside it must stay black.
    FillRect(dc, &whole, red);
    for (const Probe& p : probes)
        EXPECT_EQ(p.colour, ZAVTest::PixelAt(dc, p.x, p.y)) << "at " << p.x << "," << p.y;
    DeleteObject(red);
    DeleteDC(dc);
}

// Selects a region and deletes it; the DC keeps a copy.
int Select(HDC dc, HRGN region, int mode)
{
    const int kind = ExtSelectClipRgn(dc, region, mode);
    // Deleting at once lets a case pass a freshly made region inline without leaking it.
    DeleteObject(region);
    return kind;
}

TEST(Regions, EveryClipCallLimitsTheFill)
{
    const struct {
        const char* name;
        std::function<int(HDC)> clip;
        int kind;
        std::vector<Probe> probes;
    } cases[] = {
        {"RGN_COPY of two squares",
         [](HDC dc) { return Select(dc, TwoSquares(), RGN_COPY); },
         COMPLEXREGION,
         {{2, 2, kRed},
          {7, 7, kRed},
          {8, 8, kBlack},
          {10, 10, kBlack},
          {12, 12, kRed},
          {17, 17, kRed},
          {1, 1, kBlack}}},
        {"RGN_AND with no clip starts from the whole device",
         [](HDC dc) { return Select(dc, CreateRectRgn(5, 5, 10, 10), RGN_AND); },
         SIMPLEREGION,
         {{5, 5, kRed}, {4, 5, kBlack}, {10, 9, kBlack}}},
        {"RGN_OR adds a rectangle",
         [](HDC dc) {
             Select(dc, TwoSquares(), RGN_COPY);
             // Row 10 is added across the full width: (10, 10), outside both squares, turns red,
             // while (10, 11) stays black.
             return Select(dc, CreateRectRgn(0, 10, 20, 11), RGN_OR);
         },
         COMPLEXREGION,
         {{0, 10, kRed}, {10, 10, kRed}, {10, 11, kBlack}, {3, 3, kRed}}},
        {"RGN_XOR flips the overlap",
         [](HDC dc) {
             Select(dc, TwoSquares(), RGN_COPY);
             // The overlaps 5..7 and 12..14 flip to black, at (6, 6) and (13, 13). The rectangle's
             // middle (10, 10), outside both squares, turns red.
             return Select(dc, CreateRectRgn(5, 5, 15, 15), RGN_XOR);
         },
         COMPLEXREGION,
         {{3, 3, kRed}, {6, 6, kBlack}, {10, 10, kRed}, {13, 13, kBlack}, {16, 16, kRed}}},
        {"RGN_DIFF with no clip cuts a hole in the device",
         [](HDC dc) { return Select(dc, CreateRectRgn(5, 5, 15, 15), RGN_DIFF); },
         COMPLEXREGION,
         {{0, 0, kRed}, {5, 5, kBlack}, {14, 14, kBlack}, {15, 15, kRed}, {19, 10, kRed}}},
        {"RGN_COPY of no region removes the clip",
         [](HDC dc) {
             Select(dc, TwoSquares(), RGN_COPY);
             // A null region with RGN_COPY gives back the whole device, and the whole device is a
             // simple region.
             return ExtSelectClipRgn(dc, nullptr, RGN_COPY);
         },
         SIMPLEREGION,
         {{10, 10, kRed}, {0, 0, kRed}}},
        {"ExcludeClipRect in logical units",
         [](HDC dc) {
             SetWindowOrgEx(dc, 10, 0, nullptr);
             // With the window origin at x = 10, these logical columns map to device columns 0..4,
             // which the probes check.
             return ExcludeClipRect(dc, 10, 0, 15, 20);  // device columns 0 to 4
         },
         SIMPLEREGION,
         {{4, 10, kBlack}, {5, 10, kRed}, {0, 0, kBlack}}},
        {"IntersectClipRect, then OffsetClipRgn",
         [](HDC dc) {
             IntersectClipRect(dc, 0, 0, 4, 4);
             // The 4 x 4 clip at 0..3 moves to columns 10..13 and rows 5..8.
             return OffsetClipRgn(dc, 10, 5);
         },
         SIMPLEREGION,
         {{0, 0, kBlack}, {10, 5, kRed}, {13, 8, kRed}, {14, 8, kBlack}}},
        {"SetMetaRgn keeps a later RGN_COPY inside it",
         [](HDC dc) {
             IntersectClipRect(dc, 0, 0, 10, 20);
             SetMetaRgn(dc);
             // The new clip is intersected with the meta region's columns 0..9, leaving columns
             // 5..9.
             return Select(dc, CreateRectRgn(5, 0, 20, 20), RGN_COPY);
         },
         SIMPLEREGION,
         {{4, 5, kBlack}, {5, 5, kRed}, {9, 5, kRed}, {10, 5, kBlack}}},
        {"the meta region outlives removing the clip",
         [](HDC dc) {
             IntersectClipRect(dc, 0, 0, 10, 20);
             SetMetaRgn(dc);
             Select(dc, CreateRectRgn(5, 0, 20, 20), RGN_COPY);
             // Only the clip goes; the meta region still limits drawing to columns 0..9.
             return ExtSelectClipRgn(dc, nullptr, RGN_COPY);
         },
         SIMPLEREGION,
         {{0, 5, kRed}, {9, 5, kRed}, {10, 5, kBlack}}},
        {"RestoreDC brings back the saved clip and meta region",
         [](HDC dc) {
             Select(dc, TwoSquares(), RGN_COPY);
             const int saved = SaveDC(dc);
             SetMetaRgn(dc);
             Select(dc, CreateRectRgn(0, 0, 20, 20), RGN_COPY);
             // Restoring undoes both SetMetaRgn and the full-device clip, leaving the two squares
             // as the clip.
             RestoreDC(dc, saved);
             HRGN probe = CreateRectRgn(0, 0, 0, 0);
             const int metas = GetMetaRgn(dc, probe) + GetClipRgn(dc, probe);
             DeleteObject(probe);
             return metas;  // no meta region, a clip region
         },
         1,
         {{3, 3, kRed}, {10, 10, kBlack}, {13, 13, kRed}}},
        {"SelectClipPath RGN_DIFF takes a triangle out",
         [](HDC dc) {
             BeginPath(dc);
             MoveToEx(dc, 0, 0, nullptr);
             LineTo(dc, 20, 0);
             // The triangle lies above the diagonal from (20, 0) to (0, 20). Taking it out leaves
             // the far half, so (18, 18) and (19, 19) are red and (17, 1) black.
             LineTo(dc, 0, 20);
             CloseFigure(dc);
             EndPath(dc);
             // SelectClipPath returns a BOOL, turned into 1 or 0 to fit the kind column.
             return SelectClipPath(dc, RGN_DIFF) ? 1 : 0;
         },
         1,
         {{2, 2, kBlack}, {18, 18, kRed}, {17, 1, kBlack}, {19, 19, kRed}}},
        {"SelectClipPath RGN_AND within a clip",
         [](HDC dc) {
             IntersectClipRect(dc, 0, 0, 10, 20);
             BeginPath(dc);
             // The path's rectangle 5..14 meets the clip 0..9 in columns 5..9 and rows 5..14, so
             // (7, 4) above it stays black.
             Rectangle(dc, 5, 5, 15, 15);
             EndPath(dc);
             return SelectClipPath(dc, RGN_AND) ? 1 : 0;
         },
         1,
         {{4, 8, kBlack}, {5, 8, kRed}, {9, 8, kRed}, {10, 8, kBlack}, {7, 4, kBlack}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectClip(c.clip, c.kind, c.probes);
    }
}

}  // namespace
