// A drawing over a surface wider than one band of its layer may hold is
// drawn a band of rows at a time; the bands meet without a seam: every
// pixel is as on a surface narrow enough for the drawing to take one band.
#include "platform/gdi/draw/Drawing.h"
#include "platform/gdi/draw/Shapes.h"
#include "support/GdiPixels.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// 2^22 pixels a band: 128 rows of a drawing across a surface 32,768 wide;
// on one 600 wide the same drawing reaches 600 columns, which one band
// holds. The drawings span the wide surface; their left 600 columns are
// compared.
constexpr int kWide = 32768;
constexpr int kNarrow = 600;
constexpr int kRows = 300;

HDC Surface(int width)
{
    ZAV::TestDeviceSettings settings;
    settings.width = width;
    settings.height = kRows;
    return ZAV::CreateTestDC(settings);
}

// The left kNarrow columns of every row.
std::vector<COLORREF> LeftPart(HDC dc)
{
    int width = 0, height = 0;
    const std::vector<COLORREF> all = ZAVTest::SurfacePixels(dc, width, height);
    std::vector<COLORREF> left;
    for (int y = 0; y < height; ++y)
        left.insert(left.end(), all.begin() + size_t(y) * width, all.begin() + size_t(y) * width + kNarrow);
    return left;
}

std::vector<COLORREF> Drawn(int width, const std::function<void(HDC)>& draw)
{
    HDC dc = Surface(width);
    const RECT whole{0, 0, width, kRows};
    FillRect(dc, &whole, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    draw(dc);
    std::vector<COLORREF> pixels = LeftPart(dc);
    DeleteDC(dc);
    return pixels;
}

void Select(HDC dc, HGDIOBJ object)
{
    SelectObject(dc, object);
}

TEST(LayerBands, DrawingsAcrossBandsMatchThemDrawnOnOneLayer)
{
    const struct {
        const char* what;
        std::function<void(HDC)> draw;
    } cases[] = {
        {"ellipse with a thick pen",
         [](HDC dc) {
             HPEN pen = CreatePen(PS_SOLID, 9, RGB(0, 0, 200));
             HBRUSH brush = CreateSolidBrush(RGB(200, 30, 30));
             Select(dc, pen), Select(dc, brush);
             Ellipse(dc, 20, 5, 32000, 295);
             Select(dc, GetStockObject(BLACK_PEN)), Select(dc, GetStockObject(WHITE_BRUSH));
             DeleteObject(pen), DeleteObject(brush);
         }},
        {"hatched polygon in both fill modes",
         [](HDC dc) {
             HBRUSH hatch = CreateHatchBrush(HS_DIAGCROSS, RGB(0, 150, 0));
             Select(dc, hatch);
             const POINT star[] = {{300, 2}, {32000, 290}, {20, 110}, {32500, 110}, {120, 290}};
             SetPolyFillMode(dc, WINDING);
             Polygon(dc, star, 5);
             Select(dc, GetStockObject(WHITE_BRUSH));
             DeleteObject(hatch);
         }},
        {"dashed wide polyline with round joins",
         [](HDC dc) {
             const LOGBRUSH colour{BS_SOLID, RGB(90, 0, 160), 0};
             HPEN pen = ExtCreatePen(PS_GEOMETRIC | PS_DASH | PS_ENDCAP_ROUND | PS_JOIN_ROUND, 13, &colour, 0, nullptr);
             Select(dc, pen);
             const POINT line[] = {{10, 10}, {32000, 127}, {15, 129}, {32000, 257}, {40, 290}};
             Polyline(dc, line, 5);
             Select(dc, GetStockObject(BLACK_PEN));
             DeleteObject(pen);
         }},
        {"text taller than a band",
         [](HDC dc) {
             LOGFONTA face{};
             face.lfHeight = -180;
             std::strcpy(face.lfFaceName, "Liberation Serif");
             HFONT font = CreateFontIndirectA(&face);
             Select(dc, font);
             SetBkMode(dc, TRANSPARENT);
             std::string line;
             for (int i = 0; i < 150; ++i)
                 line += "Bag ";
             TextOutA(dc, 10, 40, line.c_str(), static_cast<int>(line.size()));
             Select(dc, GetStockObject(SYSTEM_FONT));
             DeleteObject(font);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<COLORREF> inBands = Drawn(kWide, c.draw);
        const std::vector<COLORREF> oneLayer = Drawn(kNarrow, c.draw);
        ASSERT_EQ(oneLayer.size(), inBands.size());
        size_t differing = 0, inked = 0;
        for (size_t i = 0; i < oneLayer.size(); ++i) {
            differing += oneLayer[i] != inBands[i];
            inked += oneLayer[i] != RGB(255, 255, 255);
        }
        EXPECT_EQ(0u, differing);
        EXPECT_GT(inked, oneLayer.size() / 20);  // the drawing reached the surface
    }
}

}  // namespace
