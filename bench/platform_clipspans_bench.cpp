// Times a filled polygon across a large memory surface, once unclipped and
// once under a clip of many separate rectangles, and prints the two times
// and their ratio: a clip of many rectangles should cost about what the
// pixels it lets through cost, not a search of the clip for every pixel.
//
//   platform_clipspans_bench [side [rectangles]]   (4000 and 2000 by default)
#include "platform/gdi/Bitmaps.h"
#include "platform/gdi/DeviceContexts.h"
#include "platform/gdi/Regions.h"
#include "platform/gdi/Objects.h"
#include "platform/gdi/draw/Drawing.h"
#include "platform/gdi/draw/Shapes.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// Upright strips a pixel apart or more across the whole surface: one band
// of count rectangles, so that every row of pixels holds them all.
HRGN ManyRectangles(int side, int count)
{
    const int cell = std::max(2, side / std::max(1, count));
    HRGN clip = CreateRectRgn(0, 0, 0, 0);
    for (int k = 0; k < count && k * cell < side; ++k) {
        HRGN strip = CreateRectRgn(k * cell, 0, k * cell + cell / 2, side);
        CombineRgn(clip, clip, strip, RGN_OR);
        DeleteObject(strip);
    }
    return clip;
}

double PolygonSeconds(HDC dc, int side)
{
    const POINT diamond[4] = {{side / 2, 0}, {side, side / 2}, {side / 2, side}, {0, side / 2}};
    const auto start = std::chrono::steady_clock::now();
    Polygon(dc, diamond, 4);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv)
{
    const int side = argc > 1 ? std::atoi(argv[1]) : 4000;
    const int count = argc > 2 ? std::atoi(argv[2]) : 2000;
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, side, side);
    if (!dc || !bitmap) {
        std::fprintf(stderr, "no %d x %d surface\n", side, side);
        return 1;
    }
    HGDIOBJ previous = SelectObject(dc, bitmap);
    HBRUSH brush = CreateSolidBrush(RGB(200, 30, 30));
    SelectObject(dc, brush);
    const double unclipped = PolygonSeconds(dc, side);
    HRGN clip = ManyRectangles(side, count);
    SelectClipRgn(dc, clip);
    const double clipped = PolygonSeconds(dc, side);
    std::printf("polygon on %d x %d: unclipped %.3f s, clipped to %d rectangles %.3f s, ratio %.2f\n", side, side,
                unclipped, count, clipped, clipped / unclipped);
    SelectObject(dc, previous);
    DeleteObject(clip);
    DeleteObject(brush);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    return 0;
}
