// Pens of every kind on a black 32 x 32 device, a table of cases: line
// styles (the device's own, user styles, alternate pixels), geometric end
// caps and joins with the miter limit, inside-frame outlines, and pens of a
// hatch or pattern brush. Each probe is a pixel that the pen's geometry puts
// ink on or keeps clear.
#include "platform/gdi/PatternBrushes.h"
#include "platform/gdi/draw/Drawing.h"
#include "platform/gdi/draw/Shapes.h"
#include "support/GdiPixels.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// The device starts black, so a kBlack probe is a pixel the pen must leave untouched.
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);

// A pixel to read after drawing, and the colour it must hold there.
struct Probe {
    int x, y;
    COLORREF colour;
};

// Makes a solid red pen whose style carries the dash, cap and join flags. The count and entries
// are passed through for PS_USERSTYLE and must be 0 and null otherwise, as the refusal test
// checks.
HPEN Geometric(DWORD style, DWORD width, DWORD count = 0, const DWORD* entries = nullptr)
{
    const LOGBRUSH brush{BS_SOLID, kRed, 0};
    return ExtCreatePen(PS_GEOMETRIC | style, width, &brush, count, entries);
}

// Without PS_GEOMETRIC the pen is cosmetic, so its width is 1 and user-style entries count device
// pixels, not logical units.
HPEN Cosmetic(DWORD style, DWORD count = 0, const DWORD* entries = nullptr)
{
    const LOGBRUSH brush{BS_SOLID, kRed, 0};
    return ExtCreatePen(style, 1, &brush, count, entries);
}

// A geometric pen of a vertical red hatch (column 4 of each 8) in flat caps.
HPEN HatchedPen(DWORD width)
{
    const LOGBRUSH brush{BS_HATCHED, kRed, HS_VERTICAL};
    return ExtCreatePen(PS_GEOMETRIC | PS_ENDCAP_FLAT, width, &brush, 0, nullptr);
}

// A geometric pen of a 2 x 1 DIB pattern: red on even columns, green on odd.
HPEN StripedPen(DWORD width)
{
    // A standard BITMAPINFOHEADER: 40 bytes, 2 wide, 1 high, one plane, 32 bits per pixel
    // uncompressed, 8 bytes of pixels. The pixel words follow it with no colour table, which a
    // 32-bit BI_RGB image does not use.
    struct {
        BITMAPINFOHEADER header;
        uint32_t pixels[2];
    } dib{{40, 2, 1, 1, 32, BI_RGB, 8, 0, 0, 0, 0}, {0x00FF0000, 0x0000FF00}};
    HBRUSH cells = ZAV::Gdi::CreateDibPatternBrush(reinterpret_cast<const BITMAPINFO*>(&dib.header), dib.pixels, false);
    HPEN pen = ZAV::Gdi::ExtCreatePatternPen(PS_GEOMETRIC | PS_ENDCAP_FLAT, width, cells, 0, nullptr);
    DeleteObject(cells);  // the pen keeps its own copy of the cells
    return pen;
}

// LineTo leaves out its last point, which is why a flat-capped line ending at x = 24 leaves (24,
// 16) black.
void Line(HDC dc, int x0, int y0, int x1, int y1)
{
    MoveToEx(dc, x0, y0, nullptr);
    LineTo(dc, x1, y1);
}

// A right angle: along y = 20 to x = 20, then up.
void Corner(HDC dc)
{
    // With a pen 8 wide, the outer corner of the turn at (20, 20) sits near (24, 24). The probes
    // at (23, 23) and (21, 21) therefore tell miter, bevel and round joins apart.
    const POINT points[3] = {{4, 20}, {20, 20}, {20, 4}};
    Polyline(dc, points, 3);
}

TEST(Pens, EachKindDrawsWhereItsGeometrySays)
{
    // These arrays are static so the capture-free lambdas can use them: 2 pixels on and 5 off,
    // then 6 units on and 6 off.
    static const DWORD shortDash[2] = {2, 5};
    static const DWORD halves[2] = {6, 6};
    // Each case makes its pen fresh, draws on a new device and reads its probes. Worked dash:
    // width 4 gives 12 on and 4 off, so x 0..11 and 16..27 are red and 12..15 black. Flat caps on
    // y = 10 cover rows 8..11, leaving (5, 12) black.
    const struct {
        const char* name;
        std::function<HPEN()> pen;
        std::function<void(HDC)> draw;
        std::vector<Probe> probes;
    } cases[] = {
        {"a geometric dash is three widths on, one off",
         [] { return Geometric(PS_DASH | PS_ENDCAP_FLAT, 4); },
         [](HDC dc) { Line(dc, 0, 10, 32, 10); },
         {{5, 10, kRed}, {11, 8, kRed}, {13, 10, kBlack}, {15, 10, kBlack}, {20, 11, kRed}, {5, 12, kBlack}}},
        {"an old-style pen wider than a pixel has round caps",
         [] { return CreatePen(PS_SOLID, 6, kRed); },
         [](HDC dc) { Line(dc, 8, 16, 24, 16); },
         {{6, 16, kRed}, {5, 13, kBlack}, {25, 16, kRed}}},
        {"a cosmetic user style counts pixels",
         [] { return Cosmetic(PS_USERSTYLE, 2, shortDash); },
         [](HDC dc) { Line(dc, 0, 3, 32, 3); },
         {{0, 3, kRed}, {1, 3, kRed}, {2, 3, kBlack}, {6, 3, kBlack}, {7, 3, kRed}, {9, 3, kBlack}}},
        {"a geometric user style counts logical units",
         [] { return Geometric(PS_USERSTYLE | PS_ENDCAP_FLAT, 2, 2, halves); },
         [](HDC dc) { Line(dc, 0, 10, 32, 10); },
         {{3, 10, kRed}, {9, 10, kBlack}, {14, 10, kRed}, {14, 9, kRed}}},
        {"PS_ALTERNATE lights every other pixel",
         [] { return Cosmetic(PS_ALTERNATE); },
         [](HDC dc) { Line(dc, 0, 3, 32, 3); },
         {{0, 3, kRed}, {1, 3, kBlack}, {2, 3, kRed}, {3, 3, kBlack}}},
        {"flat caps end at the points",
         [] { return Geometric(PS_SOLID | PS_ENDCAP_FLAT, 6); },
         [](HDC dc) { Line(dc, 8, 16, 24, 16); },
         {{8, 16, kRed}, {7, 16, kBlack}, {23, 16, kRed}, {24, 16, kBlack}}},
        {"square caps reach half the width past them",
         [] { return Geometric(PS_SOLID | PS_ENDCAP_SQUARE, 6); },
         [](HDC dc) { Line(dc, 8, 16, 24, 16); },
         {{5, 13, kRed}, {4, 16, kBlack}, {26, 16, kRed}}},
        {"round caps leave the corners",
         [] { return Geometric(PS_SOLID | PS_ENDCAP_ROUND, 6); },
         [](HDC dc) { Line(dc, 8, 16, 24, 16); },
         {{6, 16, kRed}, {5, 13, kBlack}}},
        {"a miter join fills the outer corner",
         [] { return Geometric(PS_SOLID | PS_ENDCAP_FLAT | PS_JOIN_MITER, 8); },
         Corner,
         {{23, 23, kRed}, {21, 21, kRed}}},
        {"a bevel join cuts it",
         [] { return Geometric(PS_SOLID | PS_ENDCAP_FLAT | PS_JOIN_BEVEL, 8); },
         Corner,
         {{23, 23, kBlack}, {21, 21, kRed}}},
        {"a round join rounds it",
         [] { return Geometric(PS_SOLID | PS_ENDCAP_FLAT | PS_JOIN_ROUND, 8); },
         Corner,
         {{23, 23, kBlack}, {22, 22, kRed}}},
        {"a miter longer than the limit is bevelled",
         [] { return Geometric(PS_SOLID | PS_ENDCAP_FLAT | PS_JOIN_MITER, 8); },
         [](HDC dc) {
             // The 90-degree corner needs a miter about 1.41 times the pen width, which is more
             // than 1.2. The join falls back to a bevel, so (23, 23) stays black as in the bevel
             // case, where the default limit of 10 filled it.
             EXPECT_TRUE(SetMiterLimit(dc, 1.2f, nullptr));
             Corner(dc);
         },
         {{23, 23, kBlack}, {21, 21, kRed}}},
        {"PS_INSIDEFRAME keeps a rectangle's outline inside it",
         [] { return CreatePen(PS_INSIDEFRAME, 6, kRed); },
         [](HDC dc) {
             // The default white brush would fill the rectangle, so the null brush leaves only the
             // outline to probe.
             SelectObject(dc, GetStockObject(NULL_BRUSH));
             // Inside the frame, the 6-wide outline takes columns 4..9 on the left and 22..27 on
             // the right.
             Rectangle(dc, 4, 4, 28, 28);
         },
         {{4, 16, kRed}, {3, 16, kBlack}, {9, 16, kRed}, {10, 16, kBlack}, {27, 16, kRed}, {28, 16, kBlack}}},
        {"PS_INSIDEFRAME keeps an ellipse inside its box",
         [] { return CreatePen(PS_INSIDEFRAME, 6, kRed); },
         [](HDC dc) {
             SelectObject(dc, GetStockObject(NULL_BRUSH));
             // The bottom of the outline lies on rows 22..27, so (16, 27) is red and (16, 28),
             // outside the box, is black.
             Ellipse(dc, 4, 4, 28, 28);
         },
         {{4, 16, kRed}, {3, 16, kBlack}, {16, 27, kRed}, {16, 28, kBlack}}},
        {"a hatched pen strokes the hatch over the background colour",
         [] { return HatchedPen(8); },
         [](HDC dc) { Line(dc, 0, 16, 32, 16); },
         {{4, 14, kRed}, {12, 18, kRed}, {5, 16, kWhite}, {11, 13, kWhite}, {4, 8, kBlack}, {5, 22, kBlack}}},
        {"a hatched pen leaves its gaps in the transparent mode",
         [] { return HatchedPen(8); },
         [](HDC dc) {
             // In the default opaque mode the hatch gaps take the white background colour; here
             // they keep the black beneath.
             SetBkMode(dc, TRANSPARENT);
             Line(dc, 0, 16, 32, 16);
         },
         {{4, 16, kRed}, {5, 16, kBlack}}},
        {"a pattern pen strokes the pattern's colours from the brush origin",
         [] { return StripedPen(8); },
         [](HDC dc) { Line(dc, 0, 16, 32, 16); },
         {{4, 16, kRed}, {5, 16, kGreen}, {10, 14, kRed}, {11, 18, kGreen}, {4, 8, kBlack}}},
        {"a solid pen of the same width is centred on the edge",
         [] { return CreatePen(PS_SOLID, 6, kRed); },
         [](HDC dc) {
             // Centred on x = 4, the outline reaches 3 pixels each way, columns 1..6, so it spills
             // past the rectangle that PS_INSIDEFRAME kept it within.
             SelectObject(dc, GetStockObject(NULL_BRUSH));
             Rectangle(dc, 4, 4, 28, 28);
         },
         {{1, 16, kRed}, {6, 16, kRed}, {7, 16, kBlack}}},
    };
    // A device is made for each case, so no pen, mode or miter limit carries over to the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ZAV::TestDeviceSettings settings;
        settings.width = settings.height = 32;
        HDC dc = ZAV::CreateTestDC(settings);
        HPEN pen = c.pen();
        ASSERT_NE(nullptr, pen);
        SelectObject(dc, pen);
        c.draw(dc);
        for (const Probe& p : c.probes)
            EXPECT_EQ(p.colour, ZAVTest::PixelAt(dc, p.x, p.y)) << "at " << p.x << "," << p.y;
        // The stock pen goes back in first, so the made pen is not deleted while the DC still
        // holds it.
        SelectObject(dc, GetStockObject(BLACK_PEN));
        DeleteObject(pen);
        DeleteDC(dc);
    }
}

// Each refused call breaks one rule. A user style needs 1 to 16 entries and an array, and entries
// need PS_USERSTYLE. PS_ALTERNATE is cosmetic only, and a cosmetic pen takes only a solid brush.
TEST(Pens, ExtCreatePenRefusesWhatTheInterfaceRefuses)
{
    // Seventeen entries, one more than a user style may hold.
    const DWORD entries[17] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    const LOGBRUSH solid{BS_SOLID, kRed, 0};
    const LOGBRUSH hatched{BS_HATCHED, kRed, HS_CROSS};
    EXPECT_EQ(nullptr, ExtCreatePen(PS_USERSTYLE, 1, &solid, 0, entries));   // no entries
    EXPECT_EQ(nullptr, ExtCreatePen(PS_USERSTYLE, 1, &solid, 17, entries));  // past 16
    EXPECT_EQ(nullptr, ExtCreatePen(PS_USERSTYLE, 1, &solid, 2, nullptr));
    EXPECT_EQ(nullptr, ExtCreatePen(PS_SOLID, 1, &solid, 2, entries));  // entries without the style
    EXPECT_EQ(nullptr, ExtCreatePen(PS_GEOMETRIC | PS_ALTERNATE, 4, &solid, 0, nullptr));
    EXPECT_EQ(nullptr, ExtCreatePen(PS_SOLID, 1, &hatched, 0, nullptr));
    ZAV::TestDeviceSettings settings;
    HDC dc = ZAV::CreateTestDC(settings);
    float limit = 0;
    EXPECT_TRUE(GetMiterLimit(dc, &limit));
    EXPECT_EQ(10.0f, limit);
    // A limit of 0.5 is refused, while the 1.2 of the miter case is accepted.
    EXPECT_FALSE(SetMiterLimit(dc, 0.5f, nullptr));
    DeleteDC(dc);
}

TEST(Pens, AStyleFinerThanTheLineIsLongDrawsSolidWithoutCostingEachDash)
{
    ZAV::TestDeviceSettings settings;
    settings.width = settings.height = 32;
    HDC dc = ZAV::CreateTestDC(settings);
    HPEN pen = Cosmetic(PS_ALTERNATE);
    SelectObject(dc, pen);
    // Over this length the alternate style would be four million dashes. Both (1, 5) and (2, 5)
    // must be red, so the visible part comes out solid rather than alternating as on a 32-pixel
    // line.
    Line(dc, -4000000, 5, 4000000, 5);  // eight million pixels long
    EXPECT_EQ(kRed, ZAVTest::PixelAt(dc, 1, 5));
    EXPECT_EQ(kRed, ZAVTest::PixelAt(dc, 2, 5));
    SelectObject(dc, GetStockObject(BLACK_PEN));
    DeleteObject(pen);
    DeleteDC(dc);
}

}  // namespace
