// The canvas calls: drawing on a DC's surface with attributes that are not
// the DC's own (as the metafile player draws), the DC's own left as they
// are and the current position of the given attributes moved.
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/draw/Drawing.h"
#include "platform/gdi/draw/Shapes.h"
#include "support/GdiPixels.h"

#include <gtest/gtest.h>

namespace {

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
// Logical units are the surface's pixels.
constexpr double kIdentity[6] = {1, 0, 0, 1, 0, 0};

struct Fixture {
    Fixture()
    {
        ZAV::TestDeviceSettings settings;
        settings.width = settings.height = 16;
        dc = ZAV::CreateTestDC(settings);
        own = *ZAV::Gdi::FindDC(dc);
        given = own;
        given.pen = static_cast<HPEN>(GetStockObject(NULL_PEN));
        given.brush = red;
    }
    ~Fixture()
    {
        DeleteDC(dc);
        DeleteObject(red);
    }
    ZAV::Gdi::DC& Surface() { return *ZAV::Gdi::FindDC(dc); }

    HBRUSH red = CreateSolidBrush(kRed);
    HDC dc = nullptr;
    ZAV::Gdi::DrawState own;
    ZAV::Gdi::DrawState given;
};

TEST(Canvas, DrawsWithTheGivenAttributesAndLeavesTheDCsOwn)
{
    Fixture f;
    ASSERT_TRUE(ZAV::Gdi::Rectangle(ZAV::Gdi::Canvas(f.Surface(), f.given, kIdentity), RECT{2, 2, 6, 6}));
    EXPECT_EQ(kRed, ZAVTest::PixelAt(f.dc, 3, 3));
    EXPECT_EQ(kBlack, ZAVTest::PixelAt(f.dc, 7, 7));
    EXPECT_EQ(f.own.brush, GetCurrentObject(f.dc, OBJ_BRUSH));
    EXPECT_EQ(f.own.pen, GetCurrentObject(f.dc, OBJ_PEN));
    // The DC's own call still draws in its own white brush.
    Rectangle(f.dc, 8, 8, 12, 12);
    EXPECT_EQ(kWhite, ZAVTest::PixelAt(f.dc, 9, 9));
}

TEST(Canvas, TheCurrentPositionOfTheGivenAttributesMovesAndTheDCsStays)
{
    Fixture f;
    f.given.pen = static_cast<HPEN>(GetStockObject(WHITE_PEN));
    f.given.current = POINT{1, 1};
    const POINT to{8, 1};
    ASSERT_TRUE(ZAV::Gdi::PolylineTo(ZAV::Gdi::Canvas(f.Surface(), f.given, kIdentity), &to, 1));
    EXPECT_EQ(8, f.given.current.x);
    EXPECT_EQ(1, f.given.current.y);
    EXPECT_EQ(kWhite, ZAVTest::PixelAt(f.dc, 1, 1));
    EXPECT_EQ(kWhite, ZAVTest::PixelAt(f.dc, 7, 1));
    POINT dcCurrent{-1, -1};
    MoveToEx(f.dc, 0, 0, &dcCurrent);
    EXPECT_EQ(0, dcCurrent.x);
    EXPECT_EQ(0, dcCurrent.y);
}

}  // namespace
