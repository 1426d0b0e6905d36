// Drawing costs what its visible part costs: shapes, pens, text
// backgrounds and fills far larger than the surface draw the pixels they
// cover on it, whatever their size in logical units. Drawn whole, their
// billions of pixels would take many minutes; the visible part takes well
// under a second, so the bound below only tells the two apart.
#include "platform/gdi/draw/Drawing.h"
#include "platform/gdi/draw/Shapes.h"
#include "support/GdiPixels.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
// Guards against a hang, not speed: a call takes up to 0.4 s on a busy core.
constexpr double kMostSeconds = 60;

HDC SmallDC(int side)
{
    ZAV::TestDeviceSettings settings;
    settings.width = settings.height = side;
    return ZAV::CreateTestDC(settings);
}

template <class Draw>
double Timed(Draw draw)
{
    const auto start = std::chrono::steady_clock::now();
    draw();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Millions of pixels wide: within the reach of cairo's fixed-point
// coordinates, far past any surface.
TEST(DrawingCost, ShapesAndFillsMillionsOfPixelsWideDrawTheirVisiblePart)
{
    HDC dc = SmallDC(16);
    HBRUSH brush = CreateSolidBrush(kBlue);
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
    const RECT huge{-1000000000, -1000000000, 1000000000, 1000000000};
    EXPECT_LT(Timed([&] { FillRect(dc, &huge, brush); }), kMostSeconds);
    EXPECT_EQ(kBlue, ZAVTest::PixelAt(dc, 15, 15));
    HBRUSH red = CreateSolidBrush(kRed);
    SelectObject(dc, red);
    const POINT triangle[] = {{-4000000, 8}, {4000000, 8}, {0, 4000000}};
    EXPECT_LT(Timed([&] { Polygon(dc, triangle, 3); }), kMostSeconds);
    EXPECT_EQ(kBlue, ZAVTest::PixelAt(dc, 8, 7));
    EXPECT_EQ(kRed, ZAVTest::PixelAt(dc, 8, 9));
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(brush);
    DeleteObject(red);
    DeleteDC(dc);
}

TEST(DrawingCost, APenABillionUnitsWideIsClampedAndCoversWhatItReaches)
{
    HDC dc = SmallDC(16);
    HPEN pen = CreatePen(PS_SOLID, 1000000000, kRed);
    HGDIOBJ oldPen = SelectObject(dc, pen);
    const POINT line[] = {{0, 8}, {15, 8}, {15, 9}, {0, 9}};
    EXPECT_LT(Timed([&] { Polygon(dc, line, 4); }), kMostSeconds);
    EXPECT_EQ(kRed, ZAVTest::PixelAt(dc, 0, 0));
    EXPECT_EQ(kRed, ZAVTest::PixelAt(dc, 15, 15));
    SelectObject(dc, oldPen);
    DeleteObject(pen);
    DeleteDC(dc);
}

TEST(DrawingCost, AnOpaqueTextBackgroundFarPastTheSurfaceFillsItQuickly)
{
    HDC dc = SmallDC(16);
    SetBkColor(dc, kBlue);
    const RECT background{2, -262145, 524288, 65528};
    const WCHAR text[] = {'A', 'B'};
    EXPECT_LT(Timed([&] { ExtTextOutW(dc, 13369376, 4, ETO_OPAQUE, &background, text, 2, nullptr); }), kMostSeconds);
    EXPECT_EQ(kBlue, ZAVTest::PixelAt(dc, 2, 0));
    EXPECT_EQ(0u, ZAVTest::PixelAt(dc, 1, 0));
    DeleteDC(dc);
}

}  // namespace
