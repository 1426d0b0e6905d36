// The bitmap records ([MS-EMF] 2.3.1): EMR_BITBLT and EMR_STRETCHBLT with
// and without a source, EMR_MASKBLT, EMR_PLGBLT, EMR_SETDIBITSTODEVICE,
// EMR_STRETCHDIBITS, EMR_ALPHABLEND and EMR_TRANSPARENTBLT. Each draws its
// DIB (once it lies inside the record) onto the target's pixels, combined
// with the brush and the surface by the record's raster operation, in the
// place the world transform, the mapping and the frame give it; a
// destination whose width or height turns negative there mirrors the
// picture. Under a transform that turns or shears, the destination
// rectangle becomes a parallelogram, drawn as EMR_PLGBLT draws its own:
// each device pixel takes the nearest source pixel.
#include "platform/gdi/DibPixels.h"
#include "platform/gdi/RasterBlit.h"
#include "platform/gdi/RasterOps.h"
#include "platform/gdi/draw/CairoPaint.h"
#include "platform/gdi/metafile/play/EmfPlayBitmapPlace.h"
#include "platform/gdi/metafile/play/EmfPlayTable.h"
#include "platform/gdi/metafile/MetaBytes.h"
#include "platform/gdi/metafile/MetaDib.h"

#include <algorithm>
#include <cmath>

namespace ZAV {
namespace Meta {

namespace {

constexpr uint8_t AC_SRC_ALPHA = 1;

// One bitmap record's fields, whichever its type.
struct BitmapFields {
    LONG xDest = 0, yDest = 0, cxDest = 0, cyDest = 0;
    LONG xSrc = 0, ySrc = 0, cxSrc = 0, cySrc = 0;
    DWORD rop = SRCCOPY;
    DWORD usage = DIB_RGB_COLORS;
    DibPlace place;
    bool topDownSource = true;  // the blits count source rows from the top
    uint32_t startScan = 0;
    const uint8_t* xform = nullptr;  // XformSrc of the blits
    DWORD extra = 0;                 // the blend function or the transparent colour
};

// Whether the high byte of a 32-bit pixel is its alpha: with BI_RGB, and
// with BI_BITFIELDS masks that leave that byte to none of the colours (the
// masks 0xFF0000, 0xFF00 and 0xFF lay the pixels out as BI_RGB does).
bool HighByteIsAlpha(const Gdi::DibView& view)
{
    constexpr DWORD kHighByte = 0xFF000000;
    return view.bitCount == 32 && ((view.masks[0] | view.masks[1] | view.masks[2]) & kHighByte) == 0;
}

// The DIB of a record as pixels, rows from the picture's top, with the
// alpha of a 32-bit pixel in the high byte.
Gdi::PixelSource DibPixels(const RecordDib& dib)
{
    Gdi::DibView view;
    Gdi::MakeDibView(dib.Info(), dib.bits, view);
    const bool alpha = HighByteIsAlpha(view);
    return [view, alpha](LONG x, LONG y, COLORREF& colour) {
        if (x < 0 || y < 0 || x >= view.width || y >= view.height)
            return false;
        colour = Gdi::ReadDibPixel(view, x, y);
        if (alpha) {
            const LONG stored = view.bottomUp ? view.height - 1 - y : y;
            colour |= DWORD(view.bits[size_t(stored) * view.stride + size_t(x) * 4 + 3]) << 24;
        }
        return true;
    };
}

PlayResult FromCheck(DibCheck check)
{
    return check == DibCheck::Unsupported ? PlayResult::PassedOver : PlayResult::Damaged;
}

// The source transform of a blit: a scale and a move are played on the
// source rectangle; a turn or a shear, or a mirrored source, is passed over.
bool ApplySourceTransform(BitmapFields& f)
{
    if (!f.xform)
        return true;
    float m[6];
    for (int i = 0; i < 6; ++i)
        m[i] = GetFloat(f.xform + 4 * i);
    if (m[1] != 0 || m[2] != 0 || !(m[0] > 0) || !(m[3] > 0) || !std::isfinite(m[4]) || !std::isfinite(m[5]))
        return false;
    const double x = f.xSrc * double(m[0]) + m[4], y = f.ySrc * double(m[3]) + m[5];
    const double cx = f.cxSrc * double(m[0]), cy = f.cySrc * double(m[3]);
    if (std::fabs(x) > INT32_MAX / 2 || std::fabs(y) > INT32_MAX / 2 || cx > INT32_MAX / 2 || cy > INT32_MAX / 2)
        return false;
    f.xSrc = LONG(std::lround(x)), f.ySrc = LONG(std::lround(y));
    f.cxSrc = LONG(std::lround(cx)), f.cySrc = LONG(std::lround(cy));
    return true;
}

// A DIB's offBmi, cbBmi, offBits and cbBits, one after another at p.
DibPlace ReadDibPlace(const uint8_t* p)
{
    DibPlace place;
    place.offInfo = GetDword(p), place.cbInfo = GetDword(p + 4);
    place.offBits = GetDword(p + 8), place.cbBits = GetDword(p + 12);
    return place;
}

// EMR_BITBLT, EMR_STRETCHBLT (and the start of EMR_MASKBLT), EMR_ALPHABLEND
// and EMR_TRANSPARENTBLT: Bounds, xDest, yDest, cxDest, cyDest, the DWORD
// returned (BitBltRasterOperation, the blend function or the transparent
// colour), xSrc, ySrc, XformSrc, BkColorSrc, UsageSrc, offBmiSrc, cbBmiSrc,
// offBitsSrc, cbBitsSrc, then cxSrc and cySrc when stretched.
DWORD ReadBlitFields(const EmfRecord& r, bool stretched, BitmapFields& f)
{
    const uint8_t* p = r.data;
    f.xDest = GetLong(p + 24), f.yDest = GetLong(p + 28), f.cxDest = GetLong(p + 32), f.cyDest = GetLong(p + 36);
    f.xSrc = GetLong(p + 44), f.ySrc = GetLong(p + 48);
    f.xform = p + 52;
    f.usage = GetDword(p + 80);
    f.place = ReadDibPlace(p + 84);
    f.cxSrc = stretched ? GetLong(p + 100) : f.cxDest;
    f.cySrc = stretched ? GetLong(p + 104) : f.cyDest;
    return GetDword(p + 40);
}

void ReadBlit(const EmfRecord& r, BitmapFields& f)
{
    f.rop = ReadBlitFields(r, r.type == EMR_STRETCHBLT, f);
}

void ReadBlend(const EmfRecord& r, BitmapFields& f)
{
    f.extra = ReadBlitFields(r, true, f);
}

// EMR_SETDIBITSTODEVICE and EMR_STRETCHDIBITS: Bounds, xDest, yDest, xSrc,
// ySrc, cxSrc, cySrc, the DIB's offsets and sizes, UsageSrc, then iStartScan
// and cScans, or BitBltRasterOperation, cxDest and cyDest. Their source
// rows count from the bottom of a bottom-up DIB.
PlayResult ReadDibCopy(const EmfRecord& r, BitmapFields& f)
{
    const bool stretch = r.type == EMR_STRETCHDIBITS;
    const uint8_t* p = r.data;
    f.xDest = GetLong(p + 24), f.yDest = GetLong(p + 28), f.xSrc = GetLong(p + 32), f.ySrc = GetLong(p + 36);
    f.cxSrc = GetLong(p + 40), f.cySrc = GetLong(p + 44);
    f.place = ReadDibPlace(p + 48);
    f.usage = GetDword(p + 64);
    f.topDownSource = false;
    if (stretch) {
        f.rop = GetDword(p + 68);
        f.cxDest = GetLong(p + 72), f.cyDest = GetLong(p + 76);
    } else {
        f.startScan = GetDword(p + 68);
        f.place.bandRows = GetDword(p + 72);
        f.cxDest = f.cxSrc, f.cyDest = f.cySrc;
        if (f.place.bandRows == 0)
            return PlayResult::PassedOver;  // no rows to set
    }
    return PlayResult::Played;
}

// The record's DIB, its source rectangle checked to lie inside it (the
// band's rows for EMR_SETDIBITSTODEVICE) and turned to rows from the top.
PlayResult LocateSource(const PlayContext& c, const EmfRecord& r, BitmapFields& f, RecordDib& dib)
{
    if (f.cxSrc < 0 || f.cySrc < 0 || f.xSrc < 0 || f.ySrc < 0)
        return PlayResult::PassedOver;
    const DibCheck check = LocateDib(r.data, r.size, f.place, f.usage, dib, &PlayPalette(c));
    if (check != DibCheck::Ok)
        return FromCheck(check);
    const int64_t firstRow = int64_t(f.ySrc) - (f.topDownSource ? 0 : f.startScan);
    if (int64_t(f.xSrc) + f.cxSrc > dib.width || firstRow < 0 || firstRow + f.cySrc > dib.rows)
        return PlayResult::Damaged;
    if (!f.topDownSource && dib.bottomUp)
        f.ySrc = static_cast<LONG>(dib.rows - firstRow - f.cySrc);
    else
        f.ySrc = static_cast<LONG>(firstRow);
    return PlayResult::Played;
}

// A blit's mask: xMask, yMask, UsageMask and the mask DIB's offsets and
// sizes, and the DIB its pixels are read from once located.
struct MaskFields {
    Gdi::BlitMask blit;
    uint32_t usage = DIB_RGB_COLORS;
    DibPlace place;
    RecordDib dib;
};

void ReadMask(const uint8_t* p, MaskFields& mask)
{
    mask.blit.maskX = GetLong(p), mask.blit.maskY = GetLong(p + 4);
    mask.usage = GetDword(p + 8);
    mask.place = ReadDibPlace(p + 12);
}

PlayResult LocateMask(const PlayContext& c, const EmfRecord& r, MaskFields& mask)
{
    const DibCheck check = LocateDib(r.data, r.size, mask.place, mask.usage, mask.dib, &PlayPalette(c));
    if (check != DibCheck::Ok)
        return FromCheck(check);
    mask.blit.pixels = DibPixels(mask.dib);
    return PlayResult::Played;
}

// Where the record's destination lands on the target's device, with its
// source rectangle; false when it lies out of range or is turned.
PlayResult Place(const Gdi::Canvas& on, const BitmapFields& f, Gdi::BlitPlace& place)
{
    if (!DestinationOnDevice(on, f.xDest, f.yDest, f.cxDest, f.cyDest, place.dest))
        return PlayResult::PassedOver;
    place.sourceX = f.xSrc, place.sourceY = f.ySrc;
    place.sourceWidth = f.cxSrc, place.sourceHeight = f.cySrc;
    return PlayResult::Played;
}

// The source over a turned or sheared destination: the destination
// rectangle's corners on the device, filled as EMR_PLGBLT fills its
// parallelogram, each pixel combined with the surface by combine (copied
// without one).
PlayResult DrawTurned(const Gdi::Canvas& on, const BitmapFields& f, const Gdi::PixelSource& source,
                      const Gdi::Combiner* combine)
{
    double device[6];
    if (!RectangleOnDevice(on, f.xDest, f.yDest, f.cxDest, f.cyDest, device))
        return PlayResult::PassedOver;
    DrawParallelogram(on, device, f.xSrc, f.ySrc, f.cxSrc, f.cySrc, source, nullptr, combine);
    return PlayResult::Played;
}

// The record's source drawn by its raster operation, turned or not. A
// turned one plays the operations of source and surface alone; those that
// take the brush's pattern are passed over there.
PlayResult DrawSource(const Gdi::Canvas& on, const BitmapFields& f, const Gdi::PixelSource& source)
{
    if (!TransformTurns(on)) {
        Gdi::BlitPlace place;
        const PlayResult placed = Place(on, f, place);
        if (placed == PlayResult::Played)
            Gdi::RasterBlit(on, place, &source, f.rop, on.draw.stretchMode);
        return placed;
    }
    const BYTE index = Gdi::RopIndex(f.rop);
    if (Gdi::RopUsesPattern(index))
        return PlayResult::PassedOver;
    if (index == Gdi::RopIndex(SRCCOPY))
        return DrawTurned(on, f, source, nullptr);
    const Gdi::Combiner byRop = [index](COLORREF s, COLORREF d, COLORREF& out) {
        out = Gdi::Rop3(index, 0, s & 0xFFFFFF, d);
        return true;
    };
    return DrawTurned(on, f, source, &byRop);
}

// The blend and transparency records: the source combined with the
// surface, into the destination or the parallelogram it turns into.
PlayResult DrawCombined(const Gdi::Canvas& on, const BitmapFields& f, const Gdi::PixelSource& source,
                        const Gdi::Combiner& combine)
{
    if (TransformTurns(on))
        return DrawTurned(on, f, source, &combine);
    Gdi::BlitPlace place;
    const PlayResult placed = Place(on, f, place);
    if (placed == PlayResult::Played)
        Gdi::SourceBlit(on, place, source, combine);
    return placed;
}

// The record's DIB onto the target by its raster operation.
PlayResult BlitSource(PlayContext& c, const Gdi::Canvas& on, const EmfRecord& r, BitmapFields& f)
{
    RecordDib dib;
    const PlayResult located = LocateSource(c, r, f, dib);
    return located == PlayResult::Played ? DrawSource(on, f, DibPixels(dib)) : located;
}

PlayResult Blit(PlayContext& c, const Gdi::Canvas& on, const EmfRecord& r)
{
    BitmapFields f;
    ReadBlit(r, f);
    Gdi::BlitPlace place;
    if (f.place.cbInfo == 0) {
        // No source: the brush and the surface alone.
        if (Gdi::RopUsesSource(Gdi::RopIndex(f.rop)))
            return PlayResult::PassedOver;
        f.cxSrc = f.cySrc = 0;
        const PlayResult placed = Place(on, f, place);
        if (placed == PlayResult::Played)
            Gdi::RasterBlit(on, place, nullptr, f.rop, on.draw.stretchMode);
        return placed;
    }
    if (!ApplySourceTransform(f))
        return PlayResult::PassedOver;
    return BlitSource(c, on, r, f);
}

PlayResult DibCopy(PlayContext& c, const Gdi::Canvas& on, const EmfRecord& r)
{
    BitmapFields f;
    const PlayResult read = ReadDibCopy(r, f);
    return read == PlayResult::Played ? BlitSource(c, on, r, f) : read;
}

// EMR_MASKBLT: EMR_BITBLT's fields with a ROP4 (foreground operation in
// its low three bytes, background index in its high byte), then xMask,
// yMask, UsageMask and the mask DIB's offsets and sizes.
PlayResult MaskBlit(PlayContext& c, const Gdi::Canvas& on, const EmfRecord& r)
{
    BitmapFields f;
    ReadBlit(r, f);
    MaskFields mask;
    ReadMask(r.data + 100, mask);
    const DWORD foreground = f.rop & 0x00FFFFFF;
    mask.blit.backgroundRop = (f.rop >> 8) & 0x00FF0000;
    f.rop = foreground;
    if (mask.place.cbInfo == 0)
        return Blit(c, on, r);
    const PlayResult maskLocated = LocateMask(c, r, mask);
    if (maskLocated != PlayResult::Played)
        return maskLocated;
    if (!ApplySourceTransform(f))
        return PlayResult::PassedOver;
    RecordDib dib;
    Gdi::BlitPlace place;
    PlayResult result = PlayResult::Played;
    Gdi::PixelSource source;
    if (f.place.cbInfo != 0) {
        result = LocateSource(c, r, f, dib);
        source = DibPixels(dib);
    }
    if (result == PlayResult::Played)
        result = Place(on, f, place);
    if (result != PlayResult::Played)
        return result;
    Gdi::MaskedBlit(on, place, f.place.cbInfo ? &source : nullptr, mask.blit, foreground);
    return PlayResult::Played;
}

// EMR_PLGBLT: Bounds, aptlDest (the parallelogram's upper-left,
// upper-right and lower-left corners), xSrc, ySrc, cxSrc, cySrc, XformSrc,
// BkColorSrc, UsageSrc, the source DIB, xMask, yMask, UsageMask and the
// mask DIB.
PlayResult PlgBlit(PlayContext& c, const Gdi::Canvas& on, const EmfRecord& r)
{
    const uint8_t* p = r.data;
    BitmapFields f;
    POINT corners[3];
    for (int i = 0; i < 3; ++i)
        corners[i] = POINT{GetLong(p + 24 + 8 * i), GetLong(p + 28 + 8 * i)};
    f.xSrc = GetLong(p + 48), f.ySrc = GetLong(p + 52), f.cxSrc = GetLong(p + 56), f.cySrc = GetLong(p + 60);
    f.xform = p + 64;
    f.usage = GetDword(p + 92);
    f.place = ReadDibPlace(p + 96);
    MaskFields mask;
    ReadMask(p + 112, mask);
    if (f.place.cbInfo == 0 || !ApplySourceTransform(f))
        return PlayResult::PassedOver;
    RecordDib dib;
    const PlayResult located = LocateSource(c, r, f, dib);
    if (located != PlayResult::Played)
        return located;
    if (mask.place.cbInfo != 0) {
        const PlayResult maskLocated = LocateMask(c, r, mask);
        if (maskLocated != PlayResult::Played)
            return maskLocated;
    }
    double device[6];
    if (!ParallelogramOnDevice(on, corners, device))
        return PlayResult::PassedOver;
    DrawParallelogram(on, device, f.xSrc, f.ySrc, f.cxSrc, f.cySrc, DibPixels(dib),
                      mask.place.cbInfo ? &mask.blit : nullptr);
    return PlayResult::Played;
}

// EMR_ALPHABLEND: the source over the surface by its constant alpha and,
// with AC_SRC_ALPHA, its own premultiplied alpha per pixel.
PlayResult AlphaBlend(PlayContext& c, const Gdi::Canvas& on, const EmfRecord& r)
{
    BitmapFields f;
    ReadBlend(r, f);
    const uint32_t constant = (f.extra >> 16) & 0xFF;
    const bool perPixel = ((f.extra >> 24) & 0xFF) & AC_SRC_ALPHA;
    if ((f.extra & 0xFF) != 0 || !ApplySourceTransform(f))
        return PlayResult::PassedOver;  // AC_SRC_OVER is the one blend operation
    RecordDib dib;
    const PlayResult result = LocateSource(c, r, f, dib);
    if (result != PlayResult::Played)
        return result;
    return DrawCombined(on, f, DibPixels(dib), [constant, perPixel](COLORREF s, COLORREF d, COLORREF& out) {
        const uint32_t sourceAlpha = perPixel ? (s >> 24) : 255;
        const uint32_t a = sourceAlpha * constant / 255;
        // The source counts premultiplied by its own alpha with AC_SRC_ALPHA.
        const auto channel = [&](BYTE sc, BYTE dc) {
            const uint32_t src = perPixel ? sc * constant / 255 : sc * a / 255;
            return BYTE(std::min<uint32_t>(255, src + dc * (255 - a) / 255));
        };
        out = RGB(channel(GetRValue(s), GetRValue(d)), channel(GetGValue(s), GetGValue(d)),
                  channel(GetBValue(s), GetBValue(d)));
        return true;
    });
}

// EMR_TRANSPARENTBLT: the source without its pixels of the transparent
// colour.
PlayResult TransparentBlit(PlayContext& c, const Gdi::Canvas& on, const EmfRecord& r)
{
    BitmapFields f;
    ReadBlend(r, f);
    const COLORREF transparent = f.extra & 0xFFFFFF;
    if (!ApplySourceTransform(f))
        return PlayResult::PassedOver;
    RecordDib dib;
    const PlayResult result = LocateSource(c, r, f, dib);
    if (result != PlayResult::Played)
        return result;
    return DrawCombined(on, f, DibPixels(dib), [transparent](COLORREF s, COLORREF, COLORREF& out) {
        out = s & 0xFFFFFF;
        return out != transparent;
    });
}

}  // namespace

RecordFamily BitmapRecords()
{
    return {
        {EMR_BITBLT, kBitBltFixedBytes, Drawn<Blit>},
        {EMR_STRETCHBLT, kStretchBltFixedBytes, Drawn<Blit>},
        {EMR_MASKBLT, kMaskBltFixedBytes, Drawn<MaskBlit>},
        {EMR_PLGBLT, kPlgBltFixedBytes, Drawn<PlgBlit>},
        {EMR_SETDIBITSTODEVICE, kSetDIBitsFixedBytes, Drawn<DibCopy>},
        {EMR_STRETCHDIBITS, kStretchDIBitsFixedBytes, Drawn<DibCopy>},
        {EMR_ALPHABLEND, kBlendFixedBytes, Drawn<AlphaBlend>},
        {EMR_TRANSPARENTBLT, kBlendFixedBytes, Drawn<TransparentBlit>},
    };
}

}  // namespace Meta
}  // namespace ZAV
