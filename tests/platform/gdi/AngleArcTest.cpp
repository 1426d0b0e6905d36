// An angle arc whose start angle lies past a double's precision for whole
// turns (a few bytes of a metafile may ask for 10^18 degrees) draws the arc
// that starts at that angle within one turn, and ends.
#include "platform/gdi/draw/AngleArc.h"
#include "platform/gdi/draw/Drawing.h"
#include "platform/gdi/draw/Shapes.h"
#include "support/GdiPixels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

std::vector<COLORREF> ArcPixels(float startAngle, float sweepAngle)
{
    ZAV::TestDeviceSettings settings;
    settings.width = settings.height = 64;
    HDC dc = ZAV::CreateTestDC(settings);
    HPEN pen = CreatePen(PS_SOLID, 3, RGB(255, 255, 0));
    HGDIOBJ old = SelectObject(dc, pen);
    MoveToEx(dc, 32, 32, nullptr);
    AngleArc(dc, 32, 32, 24, startAngle, sweepAngle);
    SelectObject(dc, old);
    DeleteObject(pen);
    int width = 0, height = 0;
    std::vector<COLORREF> pixels = ZAVTest::SurfacePixels(dc, width, height);
    DeleteDC(dc);
    return pixels;
}

TEST(AngleArc, StartAnglesOfBillionsOfTurnsDrawTheirArcWithinOneTurn)
{
    for (const float sweep : {90.0f, -450.0f, 3.3e20f}) {
        SCOPED_TRACE(sweep);
        const float far = -3.5e18f;
        const float withinOneTurn = static_cast<float>(std::fmod(double(far), 360.0));
        const std::vector<COLORREF> drawn = ArcPixels(far, sweep);
        EXPECT_EQ(ArcPixels(withinOneTurn, sweep), drawn);
        EXPECT_NE(std::vector<COLORREF>(drawn.size(), 0), drawn);  // the arc is there
    }
}

}  // namespace
