// Regions painted on a black 20 x 20 device (filled, painted, framed,
// inverted) and flood fills of both kinds, a table of cases with probes on
// the pixels each call must change or leave.
#include "platform/gdi/DCState.h"
#include "platform/gdi/Regions.h"
#include "platform/gdi/draw/Drawing.h"
#include "platform/gdi/draw/RegionPaint.h"
#include "platform/gdi/draw/Shapes.h"
#include "support/GdiPixels.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// Devices start black, so kBlack probes mark pixels a call must leave alone. kCyan is what
// inverting red gives, and kWhite what inverting black gives.
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kCyan = RGB(0, 255, 255);

// A pixel to read after the call, and the colour it must hold there.
struct Probe {
    int x, y;
    COLORREF colour;
};

// Two squares, (2, 2)-(8, 8) and (12, 12)-(18, 18), joined by nothing.
HRGN TwoSquares()
{
    // CombineRgn writes the union into a, so only b is freed here, and the caller owns and deletes
    // the result.
    HRGN a = CreateRectRgn(2, 2, 8, 8);
    HRGN b = CreateRectRgn(12, 12, 18, 18);
    CombineRgn(a, a, b, RGN_OR);
    DeleteObject(b);
    return a;
}

// An L: a bar along the top and one down the left.
HRGN Ell()
{
    // The top bar is 16 wide and 6 high; the left bar is 6 wide, from row 6 down to 16.
    HRGN a = CreateRectRgn(0, 0, 16, 6);
    HRGN b = CreateRectRgn(0, 6, 6, 16);
    CombineRgn(a, a, b, RGN_OR);
    DeleteObject(b);
    return a;
}

// A white outline of (4, 4)-(14, 14) and a white column at x = 16.
void Walls(HDC dc)
{
    // The 1-pixel outline lands on columns and rows 4 and 13, since the right and bottom edges are
    // excluded. That leaves an inside of 5..12, while column 16 runs the full height.
    SelectObject(dc, GetStockObject(WHITE_PEN));
    SelectObject(dc, GetStockObject(NULL_BRUSH));
    Rectangle(dc, 4, 4, 14, 14);
    MoveToEx(dc, 16, 0, nullptr);
    LineTo(dc, 16, 20);
}

TEST(RegionPaint, EachCallPaintsWhatItsRegionSays)
{
    const struct {
        const char* name;
        // Each case returns the call's BOOL, which must be TRUE. The red brush is made and freed
        // by the loop.
        std::function<BOOL(HDC, HBRUSH)> paint;
        std::vector<Probe> probes;
    } cases[] = {
        {"FillRgn in the given brush",
         [](HDC dc, HBRUSH red) {
             HRGN r = TwoSquares();
             // Region edges on the right and bottom are excluded, so (7, 7) is red and (8, 8)
             // black.
             const BOOL done = FillRgn(dc, r, red);
             DeleteObject(r);
             return done;
         },
         {{2, 2, kRed}, {7, 7, kRed}, {8, 8, kBlack}, {10, 10, kBlack}, {17, 17, kRed}}},
        {"PaintRgn in the selected brush, moved by the window origin",
         [](HDC dc, HBRUSH red) {
             SelectObject(dc, red);
             // Logical (2, 2) now lands on device (0, 0). The squares therefore paint at 0..5 and
             // 10..15, so (6, 6) stays black.
             SetWindowOrgEx(dc, 2, 2, nullptr);
             HRGN r = TwoSquares();
             const BOOL done = PaintRgn(dc, r);
             DeleteObject(r);
             return done;
         },
         {{0, 0, kRed}, {5, 5, kRed}, {6, 6, kBlack}, {15, 15, kRed}}},
        {"FrameRgn: 2 wide at the sides, 1 high at the top and bottom",
         [](HDC dc, HBRUSH red) {
             HRGN r = Ell();
             // On row 8, inside the left bar 0..5, columns 0, 1, 4 and 5 are frame and 2 and 3
             // stay black. On column 8 of the top bar, only rows 0 and 5 are frame; the outer
             // edges at x = 15 and y = 15 are framed the same way.
             const BOOL done = FrameRgn(dc, r, red, 2, 1);
             DeleteObject(r);
             return done;
         },
         {{0, 8, kRed},
          {1, 8, kRed},
          {2, 8, kBlack},
          {3, 8, kBlack},
          {4, 8, kRed},
          {5, 8, kRed},
          {8, 0, kRed},
          {8, 1, kBlack},
          {8, 5, kRed},
          {8, 4, kBlack},
          {15, 3, kRed},
          {13, 3, kBlack},
          {3, 15, kRed},
          {3, 14, kBlack},
          {10, 10, kBlack}}},
        {"InvertRgn turns each colour over",
         [](HDC dc, HBRUSH red) {
             const RECT left{0, 0, 10, 20};
             // With the left half red, (6, 6) in the region turns from red to cyan and (12, 12)
             // from black to white. (2, 2), outside the region, stays red.
             FillRect(dc, &left, red);
             HRGN r = CreateRectRgn(5, 5, 15, 15);
             const BOOL done = InvertRgn(dc, r);
             DeleteObject(r);
             return done;
         },
         {{2, 2, kRed}, {6, 6, kCyan}, {12, 12, kWhite}, {16, 16, kBlack}}},
        {"InvertRgn stays inside the clip",
         [](HDC dc, HBRUSH) {
             // Columns from 10 on are clipped away, so (10, 9), though inside the region, stays
             // black.
             IntersectClipRect(dc, 0, 0, 10, 20);
             HRGN r = CreateRectRgn(5, 5, 15, 15);
             const BOOL done = InvertRgn(dc, r);
             DeleteObject(r);
             return done;
         },
         {{9, 9, kWhite}, {10, 9, kBlack}}},
        {"ExtFloodFill FLOODFILLBORDER stops at the border colour",
         [](HDC dc, HBRUSH red) {
             Walls(dc);
             SelectObject(dc, red);
             // The fill starts at (8, 8) inside the walls and spreads over every colour but white,
             // covering 5..12 each way.
             return ExtFloodFill(dc, 8, 8, kWhite, FLOODFILLBORDER);
         },
         {{5, 5, kRed}, {12, 12, kRed}, {4, 8, kWhite}, {13, 8, kWhite}, {2, 2, kBlack}, {15, 8, kBlack}}},
        {"ExtFloodFill FLOODFILLSURFACE spreads over its colour",
         [](HDC dc, HBRUSH red) {
             Walls(dc);
             SelectObject(dc, red);
             // From (1, 1) the black outside the walls floods up to column 16. The black inside
             // the square and the black past column 16 are not connected to it, so they stay
             // black.
             return ExtFloodFill(dc, 1, 1, kBlack, FLOODFILLSURFACE);
         },
         {{1, 1, kRed}, {15, 19, kRed}, {8, 8, kBlack}, {4, 8, kWhite}, {16, 8, kWhite}, {18, 8, kBlack}}},
        {"a flood fill stays inside the clip",
         [](HDC dc, HBRUSH red) {
             Walls(dc);
             SelectObject(dc, red);
             // Rows from 10 down are excluded, so the fill stops at row 9 even though the black
             // goes on.
             ExcludeClipRect(dc, 0, 10, 20, 20);
             return ExtFloodFill(dc, 1, 1, kBlack, FLOODFILLSURFACE);
         },
         {{1, 1, kRed}, {1, 9, kRed}, {1, 10, kBlack}, {15, 12, kBlack}}},
        {"a hatched brush floods with its hatch",
         [](HDC dc, HBRUSH) {
             Walls(dc);
             // This brush is still selected when the case ends, so the loop's cleanup deletes it.
             SelectObject(dc, CreateHatchBrush(HS_HORIZONTAL, kRed));
             // Transparent mode keeps the rows between hatch lines black; the probes put a line on
             // row 12 and none on row 11.
             SetBkMode(dc, TRANSPARENT);
             return ExtFloodFill(dc, 8, 8, kWhite, FLOODFILLBORDER);
         },
         {{8, 12, kRed}, {8, 11, kBlack}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ZAV::TestDeviceSettings settings;
        settings.width = settings.height = 20;
        HDC dc = ZAV::CreateTestDC(settings);
        HBRUSH red = CreateSolidBrush(kRed);
        EXPECT_TRUE(c.paint(dc, red));
        for (const Probe& p : c.probes)
            EXPECT_EQ(p.colour, ZAVTest::PixelAt(dc, p.x, p.y)) << "at " << p.x << "," << p.y;
        // Putting the stock brush back releases whatever the case left selected. Anything other
        // than red was made by the case and is freed here.
        HGDIOBJ last = SelectObject(dc, GetStockObject(WHITE_BRUSH));
        if (last != red)
            DeleteObject(last);
        DeleteObject(red);
        DeleteDC(dc);
    }
}

TEST(RegionPaint, ExtremeWidthsAndCoordinatesStayInsideTheDevice)
{
    ZAV::TestDeviceSettings settings;
    settings.width = settings.height = 20;
    HDC dc = ZAV::CreateTestDC(settings);
    HBRUSH red = CreateSolidBrush(kRed);
    // A frame thicker than the region is the whole region.
    HRGN square = CreateRectRgn(2, 2, 8, 8);
    // Even at INT32_MIN for both widths, the paint stays within the square: (5, 5) is red and (8,
    // 8) black.
    EXPECT_TRUE(FrameRgn(dc, square, red, INT32_MIN, INT32_MIN));
    EXPECT_EQ(kRed, ZAVTest::PixelAt(dc, 5, 5));
    EXPECT_EQ(kBlack, ZAVTest::PixelAt(dc, 8, 8));
    // A region reaching a billion units each way inverts the device only.
    HRGN huge = CreateRectRgn(-1000000000, -1000000000, 1000000000, 1000000000);
    // The region is cut to the 20 x 20 device: (5, 5) goes from red to cyan and (19, 19) from
    // black to white.
    EXPECT_TRUE(InvertRgn(dc, huge));
    EXPECT_EQ(kCyan, ZAVTest::PixelAt(dc, 5, 5));
    EXPECT_EQ(kWhite, ZAVTest::PixelAt(dc, 19, 19));
    for (HGDIOBJ o : {square, huge, red})
        DeleteObject(o);
    DeleteDC(dc);
}

TEST(RegionPaint, AFloodFillFromWhereItCannotStartDoesNothing)
{
    ZAV::TestDeviceSettings settings;
    settings.width = settings.height = 20;
    HDC dc = ZAV::CreateTestDC(settings);
    HBRUSH red = CreateSolidBrush(kRed);
    SelectObject(dc, red);
    EXPECT_FALSE(ExtFloodFill(dc, 30, 5, kBlack, FLOODFILLSURFACE));  // off the device
    EXPECT_FALSE(ExtFloodFill(dc, 5, 5, kWhite, FLOODFILLSURFACE));   // not that colour
    EXPECT_FALSE(ExtFloodFill(dc, 5, 5, kBlack, FLOODFILLBORDER));    // on the border colour
    // FLOODFILLBORDER and FLOODFILLSURFACE are 0 and 1, so 2 is neither.
    EXPECT_FALSE(ExtFloodFill(dc, 5, 5, kBlack, 2));                  // no such kind
    IntersectClipRect(dc, 10, 10, 20, 20);
    EXPECT_FALSE(ExtFloodFill(dc, 5, 5, kBlack, FLOODFILLSURFACE));  // outside the clip
    // None of the refused calls painted anything, inside or outside the clip.
    EXPECT_EQ(kBlack, ZAVTest::PixelAt(dc, 5, 5));
    EXPECT_EQ(kBlack, ZAVTest::PixelAt(dc, 15, 15));
    SelectObject(dc, GetStockObject(WHITE_BRUSH));
    DeleteObject(red);
    DeleteDC(dc);
}

}  // namespace
