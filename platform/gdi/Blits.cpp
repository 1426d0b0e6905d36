/*
 * Implements BitBlt, StretchBlt, StretchDIBits and PatBlt on the software layer. Each hands the
 * call to a metafile recording when the destination DC has one, except PatBlt, which fails where
 * RefusedOnMetafile says so. Otherwise it checks that the DC has a surface and that the size is
 * positive. The source is wrapped in a Sampler that turns source coordinates into a colour in the
 * destination's terms. RasterBlit then picks a source pixel for each target pixel and combines it
 * by the raster operation. BitBlt becomes a StretchBlt whose source size equals its target size.
 */
#include "platform/gdi/Blits.h"

#include "platform/gdi/DibPixels.h"
#include "platform/gdi/GdiKnobs.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/RasterBlit.h"
#include "platform/gdi/RasterOps.h"
#include "platform/gdi/SurfaceRows.h"
#include "platform/gdi/metafile/record/MetafileDC.h"

#include <algorithm>
#include <functional>
#include <memory>

using namespace ZAV::Gdi;

namespace {

constexpr COLORREF kWhite = 0xFFFFFF;

// A source pixel already in the destination's terms: black or white for a
// monochrome destination, a colour otherwise. False when outside the source.
using Sampler = PixelSource;

// A DIB section counts as colour even at 1 bit. Only a 1-bit device bitmap is monochrome.
bool IsMonoSurface(const Bitmap* bitmap)
{
    return bitmap && !bitmap->dibSection && bitmap->bitsPixel == 1;
}

// Maps each destination pixel of the rectangle to its nearest source
// pixel, combined with the brush and the surface by the operation.
void Transfer(DC& dest, RECT target, LONG sourceWidth, LONG sourceHeight, const Sampler& sample, DWORD rop)
{
    BlitPlace place;
    place.dest = target;
    place.sourceWidth = sourceWidth;
    place.sourceHeight = sourceHeight;
    RasterBlit(dest, place, &sample, rop, COLORONCOLOR);
}

Sampler DCSampler(DC& source, const DC& dest, LONG originX, LONG originY)
{
    // Shared, so every copy of the returned sampler reads through one SurfaceRows.
    const auto from = std::make_shared<SurfaceRows>(source);
    const bool monoFrom = IsMonoSurface(SurfaceOf(source));
    const bool monoTo = IsMonoSurface(SurfaceOf(const_cast<DC&>(dest)));
    // The top byte is masked off, so only red, green and blue take part in the comparisons below.
    const COLORREF key = source.background & kWhite;
    const COLORREF foreground = dest.textColour & kWhite;
    const COLORREF background = dest.background & kWhite;
    return [=](LONG sx, LONG sy, COLORREF& colour) {
        const LONG x = originX + sx;
        const LONG y = originY + sy;
        if (x < 0 || y < 0 || x >= from->Width() || y >= from->Height())
            return false;
        colour = from->Read(x, y);
        // Colour to mono: a pixel equal to the source's background becomes white, any other black.
        // Mono to colour: white becomes the destination's background and black its text colour.
        if (monoTo && !monoFrom)
            colour = colour == key ? kWhite : 0;
        else if (monoFrom && !monoTo)
            colour = colour == kWhite ? background : foreground;
        return true;
    };
}

bool Prepare(HDC destHandle, int width, int height, DC*& dest)
{
    dest = FindDC(destHandle);
    // Fails on an unknown DC, a DC without a surface, or a width or height of 0 or less.
    return dest && SurfaceOf(*dest) && width > 0 && height > 0;
}

RECT DeviceRect(const DC& dc, int x, int y, int width, int height)
{
    const POINT p = ToDevice(dc, x, y);
    // Only the origin is mapped. Width and height are taken as device units as they are.
    return RECT{p.x, p.y, p.x + width, p.y + height};
}

}  // namespace

BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int sourceX, int sourceY, DWORD rop)
{
    // A recording DC gets the blit recorded, with the target size as the source size and no
    // stretch.
    if (ZAV::Meta::EmfRecording* recording = ZAV::Meta::RecordingOf(dest))
        return ZAV::Meta::RecordBlit(*recording, x, y, width, height, source, sourceX, sourceY, width, height, rop,
                                     false);
    return StretchBlt(dest, x, y, width, height, source, sourceX, sourceY, width, height, rop);
}

BOOL StretchBlt(HDC destHandle, int x, int y, int width, int height, HDC sourceHandle, int sourceX, int sourceY,
                int sourceWidth, int sourceHeight, DWORD rop)
{
    if (ZAV::Meta::EmfRecording* recording = ZAV::Meta::RecordingOf(destHandle))
        return ZAV::Meta::RecordBlit(*recording, x, y, width, height, sourceHandle, sourceX, sourceY, sourceWidth,
                                     sourceHeight, rop, true);
    DC* dest = nullptr;
    DC* source = FindDC(sourceHandle);
    // The GdiKnobs blit switch fails BitBlt too, since BitBlt draws through here.
    if (ZAV::GdiKnobs().blit || !Prepare(destHandle, width, height, dest) || !source || sourceWidth <= 0 ||
        sourceHeight <= 0)
        return FALSE;
    // The source origin is mapped in the source DC's own coordinates.
    const POINT origin = ToDevice(*source, sourceX, sourceY);
    Transfer(*dest, DeviceRect(*dest, x, y, width, height), sourceWidth, sourceHeight,
             DCSampler(*source, *dest, origin.x, origin.y), rop);
    return TRUE;
}

int StretchDIBits(HDC destHandle, int x, int y, int width, int height, int sourceX, int sourceY, int sourceWidth,
                  int sourceHeight, const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop)
{
    if (ZAV::Meta::EmfRecording* recording = ZAV::Meta::RecordingOf(destHandle))
        return ZAV::Meta::RecordStretchDIBits(*recording, x, y, width, height, sourceX, sourceY, sourceWidth,
                                              sourceHeight, bits, info, usage, rop);
    DC* dest = nullptr;
    DibView view;
    if (!Prepare(destHandle, width, height, dest) || !MakeDibView(info, bits, view) || sourceWidth <= 0 ||
        sourceHeight <= 0)
        return 0;
    // Rows of the source rectangle from the top of the picture.
    const LONG top = view.bottomUp ? view.height - sourceY - sourceHeight : sourceY;
    const bool monoTo = IsMonoSurface(SurfaceOf(*dest));
    // Captures by reference, which holds because Transfer runs the sampler before this function
    // returns.
    Sampler sample = [&](LONG sx, LONG sy, COLORREF& colour) {
        const LONG px = sourceX + sx;
        // For a bottom-up DIB of height 100, sourceY 10 and sourceHeight 20 give top 70, so rows
        // 70 to 89 from the top are read.
        const LONG py = top + sy;
        if (px < 0 || py < 0 || px >= view.width || py >= view.height)
            return false;
        colour = ReadDibPixel(view, px, py);
        if (monoTo)
            colour = colour == (dest->background & kWhite) ? kWhite : 0;
        return true;
    };
    Transfer(*dest, DeviceRect(*dest, x, y, width, height), sourceWidth, sourceHeight, sample, rop);
    // Reports the source rectangle's height as the lines drawn.
    return sourceHeight;
}

BOOL PatBlt(HDC destHandle, int x, int y, int width, int height, DWORD rop)
{
    DC* dest = nullptr;
    if (ZAV::Meta::RefusedOnMetafile(destHandle) || !Prepare(destHandle, width, height, dest) ||
        RopUsesSource(RopIndex(rop)))
        return FALSE;
    BlitPlace place;
    place.dest = DeviceRect(*dest, x, y, width, height);
    RasterBlit(*dest, place, nullptr, rop, COLORONCOLOR);
    return TRUE;
}
