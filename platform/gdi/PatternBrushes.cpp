/*
 * Builds pattern brushes from DIBs and pens that stroke with them. The DIB's pixels are copied
 * once into a shared cell, top row first, so the caller's bits are not needed afterwards. A
 * pattern pen is an ordinary geometric pen from ExtCreatePen with a copy of the brush attached, so
 * deleting the brush leaves the pen's stroke intact.
 */
#include "platform/gdi/PatternBrushes.h"

#include "platform/PlatformLimits.h"
#include "platform/gdi/DibPixels.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/draw/Shapes.h"

namespace ZAV {
namespace Gdi {

namespace {

// The index of a 1-bit pixel, rows from the top.
bool BitSet(const DibView& view, LONG x, LONG y)
{
    // Bottom-up rows are flipped: with height 8, y 0 reads stored row 7. Bits run from the most
    // significant: x 10 is byte 1, shift 5.
    const LONG stored = view.bottomUp ? view.height - 1 - y : y;
    return (view.bits[size_t(stored) * view.stride + size_t(x) / 8] >> (7 - x % 8)) & 1;
}

}  // namespace

HBRUSH CreateDibPatternBrush(const BITMAPINFO* info, const void* bits, bool mono)
{
    DibView view;
    // The pixel count is taken in 64 bits so a huge width times height cannot wrap past the
    // ceiling.
    if (!MakeDibView(info, bits, view) || int64_t(view.width) * view.height > kMaxPatternBrushPixels)
        return nullptr;
    auto cell = std::make_shared<BrushPattern>();
    cell->width = view.width;
    cell->height = view.height;
    cell->mono = mono;
    cell->pixels.resize(size_t(view.width) * size_t(view.height));
    for (LONG y = 0; y < view.height; ++y)
        for (LONG x = 0; x < view.width; ++x) {
            COLORREF c = ReadDibPixel(view, x, y);
            // A 1-bit DIB gives white for index 1, whatever its colour table holds; other depths
            // give white for any non-black colour.
            if (mono)
                c = (view.bitCount == 1 ? BitSet(view, x, y) : c != 0) ? 0xFFFFFF : 0;
            cell->pixels[size_t(y) * view.width + x] = c;
        }
    auto brush = std::make_unique<Brush>();
    brush->pattern = std::move(cell);
    return Register(std::move(brush));
}

HPEN ExtCreatePatternPen(DWORD style, DWORD width, HBRUSH pattern, DWORD styleCount, const DWORD* styles)
{
    const Brush* cells = FindAs<Brush>(pattern, Kind::Brush);
    // Only geometric pens take a pattern; a cosmetic style is refused.
    if (!cells || !cells->pattern || (style & PS_TYPE_MASK) != PS_GEOMETRIC)
        return nullptr;
    const LOGBRUSH solid{BS_SOLID, 0, 0};
    // The pen is first made with a plain solid brush; a handle ExtCreatePen refuses is returned as
    // it came, with no pattern attached.
    HPEN handle = ::ExtCreatePen(style, width, &solid, styleCount, styles);
    if (Pen* pen = FindAs<Pen>(handle, Kind::Pen))
        pen->brush = std::make_shared<Brush>(*cells);
    return handle;
}

}  // namespace Gdi
}  // namespace ZAV
