#include "platform/gdi/RasterBlit.h"

#include "platform/gdi/BrushPaint.h"
#include "platform/gdi/RasterOps.h"
#include "platform/gdi/SurfaceRows.h"

#include <algorithm>

namespace ZAV {
namespace Gdi {

namespace {

// Source pixels one destination pixel combines at most along each axis
// when a picture shrinks: evenly spread samples beyond it, so that a huge
// picture shrunk to a few pixels costs what its destination costs.
constexpr LONG kMostCombinedPerAxis = 32;

// One axis of a transfer: destination pixels [start, end), mirrored or not,
// and the source span each covers.
struct Axis {
    LONG start = 0;
    LONG end = 0;
    bool mirrored = false;
    LONG sourceStart = 0;
    LONG sourceLength = 0;

    LONG Length() const { return end - start; }
    // The source pixels [first, last) under the device pixel at.
    void Span(LONG at, LONG& first, LONG& last) const
    {
        const int64_t i = mirrored ? end - 1 - at : at - start;
        first = static_cast<LONG>(i * sourceLength / Length());
        last = std::max(first + 1, static_cast<LONG>((i + 1) * sourceLength / Length()));
        first += sourceStart;
        last += sourceStart;
    }
};

Axis MakeAxis(LONG a, LONG b, LONG sourceStart, LONG sourceLength)
{
    Axis axis;
    axis.start = std::min(a, b);
    axis.end = std::max(a, b);
    axis.mirrored = b < a;
    axis.sourceStart = sourceStart;
    axis.sourceLength = sourceLength;
    return axis;
}

// The source pixels [x0, x1) by [y0, y1) one destination pixel covers.
struct SourceSpan {
    LONG x0 = 0, x1 = 0, y0 = 0, y1 = 0;
};

// visit(x, y, span) for each destination pixel of the two axes that drawing
// on the surface may reach.
template <typename Visit>
void EachPixel(const Axis& ax, const Axis& ay, SurfaceRows& rows, const Visit& visit)
{
    SourceSpan span;
    rows.EachVisibleSpan(RECT{ax.start, ay.start, ax.end, ay.end}, [&](LONG y, const Span& visible) {
        ay.Span(y, span.y0, span.y1);
        for (LONG x = visible.left; x < visible.right; ++x) {
            ax.Span(x, span.x0, span.x1);
            visit(x, y, span);
        }
    });
}

// The stretch modes of SetStretchBltMode, for a pixel that covers several.
constexpr int kAndScans = 1;  // BLACKONWHITE
constexpr int kOrScans = 2;   // WHITEONBLACK
constexpr int kHalftone = 4;  // HALFTONE

// The source colour of one destination pixel: the covered pixels combined
// as the stretch mode says, or the first of them (COLORONCOLOR).
bool Sample(const PixelSource& source, LONG x0, LONG x1, LONG y0, LONG y1, int stretchMode, COLORREF& colour)
{
    if ((x1 - x0 == 1 && y1 - y0 == 1) ||
        (stretchMode != kAndScans && stretchMode != kOrScans && stretchMode != kHalftone))
        return source(x0, y0, colour);
    const LONG stepX = std::max<LONG>(1, (x1 - x0) / kMostCombinedPerAxis);
    const LONG stepY = std::max<LONG>(1, (y1 - y0) / kMostCombinedPerAxis);
    DWORD both = stretchMode == kAndScans ? 0xFFFFFFFF : 0;
    uint64_t sum[4] = {0, 0, 0, 0};
    uint64_t count = 0;
    for (LONG y = y0; y < y1; y += stepY)
        for (LONG x = x0; x < x1; x += stepX) {
            COLORREF c;
            if (!source(x, y, c))
                continue;
            both = stretchMode == kAndScans ? (both & c) : (both | c);
            sum[0] += GetRValue(c), sum[1] += GetGValue(c), sum[2] += GetBValue(c), sum[3] += c >> 24;
            ++count;
        }
    if (count == 0)
        return false;
    if (stretchMode != kHalftone) {
        colour = both;
        return true;
    }
    const auto mean = [count](uint64_t v) { return static_cast<BYTE>((v + count / 2) / count); };
    colour = RGB(mean(sum[0]), mean(sum[1]), mean(sum[2])) | (DWORD(mean(sum[3])) << 24);
    return true;
}

}  // namespace

namespace {

void Blit(const Canvas& on, const BlitPlace& place, const PixelSource* source, DWORD rop, int stretchMode,
          const BlitMask* mask)
{
    const BYTE fore = RopIndex(rop);
    const BYTE back = mask ? RopIndex(mask->backgroundRop) : fore;
    const bool useSource = source && (RopUsesSource(fore) || RopUsesSource(back));
    const bool usePattern = RopUsesPattern(fore) || RopUsesPattern(back);
    const bool useDest = RopUsesDest(fore) || RopUsesDest(back);
    const Axis ax = MakeAxis(place.dest.left, place.dest.right, place.sourceX, place.sourceWidth);
    const Axis ay = MakeAxis(place.dest.top, place.dest.bottom, place.sourceY, place.sourceHeight);
    if (ax.Length() <= 0 || ay.Length() <= 0 || ((useSource || mask) && (ax.sourceLength <= 0 || ay.sourceLength <= 0)))
        return;
    static const Brush kBlackBrush = [] {
        Brush b;
        b.colour = 0;
        return b;
    }();
    const Brush* brush = FindAs<Brush>(on.draw.brush, Kind::Brush);
    const BrushPaint paint(on.draw, brush ? *brush : kBlackBrush);
    SurfaceRows rows(on);
    EachPixel(ax, ay, rows, [&](LONG x, LONG y, const SourceSpan& span) {
        BYTE index = fore;
        if (mask) {
            COLORREF m = 0;
            const bool white =
                mask->pixels(mask->maskX + span.x0 - place.sourceX, mask->maskY + span.y0 - place.sourceY, m) &&
                (m & 0xFFFFFF) != 0;
            index = white ? fore : back;
        }
        COLORREF s = 0, p = 0;
        if (useSource && RopUsesSource(index) && !Sample(*source, span.x0, span.x1, span.y0, span.y1, stretchMode, s))
            return;
        if (usePattern && RopUsesPattern(index) && !paint.At(x, y, p))
            return;  // a hatch's gap in the transparent background mode
        rows.Write(x, y, Rop3(index, p, s & 0xFFFFFF, useDest ? rows.Read(x, y) : 0));
    });
}

}  // namespace

void RasterBlit(const Canvas& on, const BlitPlace& place, const PixelSource* source, DWORD rop, int stretchMode)
{
    Blit(on, place, source, rop, stretchMode, nullptr);
}

void MaskedBlit(const Canvas& on, const BlitPlace& place, const PixelSource* source, const BlitMask& mask,
                DWORD foregroundRop)
{
    Blit(on, place, source, foregroundRop, COLORONCOLOR, &mask);
}

void SourceBlit(const Canvas& on, const BlitPlace& place, const PixelSource& source, const Combiner& combine)
{
    const Axis ax = MakeAxis(place.dest.left, place.dest.right, place.sourceX, place.sourceWidth);
    const Axis ay = MakeAxis(place.dest.top, place.dest.bottom, place.sourceY, place.sourceHeight);
    if (ax.Length() <= 0 || ay.Length() <= 0 || ax.sourceLength <= 0 || ay.sourceLength <= 0)
        return;
    SurfaceRows rows(on);
    EachPixel(ax, ay, rows, [&](LONG x, LONG y, const SourceSpan& span) {
        COLORREF s = 0, out = 0;
        if (source(span.x0, span.y0, s) && combine(s, rows.Read(x, y), out))
            rows.Write(x, y, out);
    });
}

}  // namespace Gdi
}  // namespace ZAV
