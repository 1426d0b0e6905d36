// The old-style bitmap records ([MS-WMF] 2.3.1 bitmap record types):
// META_DIBBITBLT, META_DIBSTRETCHBLT, META_SETDIBTODEV and META_STRETCHDIB
// keep their DIBs and raster operations in the enhanced records of the same
// names; META_PATBLT and the forms of the blits that carry no bitmap fill
// their destination through the pattern, as EMR_BITBLT without a source.
// The blits of device-dependent bitmaps (META_BITBLT and META_STRETCHBLT
// with a Bitmap16) carry it repacked as a DIB.
#include "platform/gdi/DibPixels.h"
#include "platform/gdi/metafile/MetaBytes.h"
#include "platform/gdi/metafile/MetaDib.h"
#include "platform/gdi/metafile/wmf/WmfBitmap16.h"
#include "platform/gdi/metafile/wmf/WmfConvert.h"

namespace ZAV {
namespace Meta {

namespace {

constexpr size_t kBlitParamBytes = 16;         // RasterOperation, YSrc, XSrc, Height, Width, YDest, XDest
constexpr size_t kStretchBlitParamBytes = 20;  // with SrcHeight and SrcWidth
constexpr size_t kNoBitmapExtraBytes = 2;      // the Reserved word of the forms without a bitmap
constexpr size_t kSetDibParamBytes = 18;       // ColorUsage to xDest
constexpr size_t kStretchDibParamBytes = 22;   // RasterOperation to xDst

// A packed DIB of size bytes in a record. A DIB the layer does not play
// passes the record over.
Outcome AppendPackedDib(EmfRecording& r, uint32_t type, const uint8_t* packed, uint64_t size, uint16_t usage,
                        const BlitFields& f, uint64_t bandRows)
{
    RecordDib dib;
    const DibCheck check = LocatePackedDib(packed, size, usage, bandRows, dib);
    if (check != DibCheck::Ok)
        return OutcomeOfDib(check);
    const uint64_t bitsBytes = Gdi::DibStride(dib.width, dib.Info()->bmiHeader.biBitCount) * uint64_t(dib.rows);
    return Check(AppendBitmapRecord(r, type, f, dib, bitsBytes));
}

// The parameters of a DIB record: fixed bytes, then the packed DIB.
Outcome AppendDib(EmfRecording& r, uint32_t type, const WmfRecord& w, size_t fixed, uint16_t usage, const BlitFields& f,
                  uint64_t bandRows)
{
    return AppendPackedDib(r, type, w.params + fixed, w.paramBytes - fixed, usage, f, bandRows);
}

// The fixed fields are followed by a Bitmap16; its monochrome pixels draw
// in the text colour for 0 and the background colour for 1, as a blit from
// a monochrome bitmap to a colour device draws them.
Outcome AppendBitmap16(WmfConversion& c, uint32_t type, const WmfRecord& w, size_t fixed, const BlitFields& f)
{
    if (w.paramBytes < fixed + kBitmap16HeaderBytes)
        return Outcome::Broken;
    const uint8_t* header = w.params + fixed;
    std::vector<uint8_t> packed;
    const DibCheck check =
        PackBitmap16(header, header + kBitmap16HeaderBytes, w.paramBytes - fixed - kBitmap16HeaderBytes, c.colours.text,
                     c.colours.background, packed);
    if (check != DibCheck::Ok)
        return OutcomeOfDib(check);
    return AppendPackedDib(*c.recording, type, packed.data(), packed.size(), DIB_RGB_COLORS, f, 0);
}

// EMR_BITBLT without a source bitmap: Bounds, the destination, the raster
// operation, then the source fields all zero but an identity transform.
Outcome AppendPatternBlit(EmfRecording& r, DWORD rop, int x, int y, int width, int height)
{
    const RECTL bounds = JoinBounds(r, {POINT{x, y}, POINT{x + width, y + height}});
    RecordBody b;
    b.w.Rectl(bounds);
    b.w.Long(x), b.w.Long(y), b.w.Long(width), b.w.Long(height);
    b.w.Dword(rop);
    b.w.Long(0), b.w.Long(0);
    for (uint32_t v : {0x3F800000u, 0u, 0u, 0x3F800000u, 0u, 0u})  // XformSrc: identity
        b.w.Dword(v);
    for (int i = 0; i < 6; ++i)  // BkColorSrc, UsageSrc, offBmiSrc, cbBmiSrc, offBitsSrc, cbBitsSrc
        b.w.Dword(0);
    return Check(AppendRecord(r, EMR_BITBLT, b.bytes));
}

// META_PATBLT: RasterOperation, Height, Width, YLeft, XLeft.
Outcome ConvertPatBlt(WmfConversion& c, const WmfRecord& w)
{
    const uint8_t* p = w.params;
    return AppendPatternBlit(*c.recording, GetDword(p), GetShort(p + 10), GetShort(p + 8), GetShort(p + 6),
                             GetShort(p + 4));
}

// The blits' forms without a bitmap: the fixed fields with a Reserved word
// before the destination's Height, Width, YDest and XDest.
Outcome ConvertBlitWithoutBitmap(WmfConversion& c, const WmfRecord& w, size_t fixed)
{
    const uint8_t* q = w.params + fixed - 8 + kNoBitmapExtraBytes;
    return AppendPatternBlit(*c.recording, GetDword(w.params), GetShort(q + 6), GetShort(q + 4), GetShort(q + 2),
                             GetShort(q));
}

// META_DIBBITBLT and META_DIBSTRETCHBLT: RasterOperation, then (SrcHeight,
// SrcWidth for the stretch) YSrc, XSrc, Height, Width, YDest, XDest, DIB;
// META_BITBLT and META_STRETCHBLT have a Bitmap16 in place of the DIB.
Outcome ConvertDibBlit(WmfConversion& c, const WmfRecord& w)
{
    const bool stretch = w.function == META_DIBSTRETCHBLT || w.function == META_STRETCHBLT;
    const size_t fixed = stretch ? kStretchBlitParamBytes : kBlitParamBytes;
    if (w.paramBytes == fixed + kNoBitmapExtraBytes)
        return ConvertBlitWithoutBitmap(c, w, fixed);
    const uint8_t* p = w.params;
    BlitFields f;
    f.rop = GetDword(p);
    const uint8_t* q = p + (stretch ? 8 : 4);
    f.ySrc = GetShort(q), f.xSrc = GetShort(q + 2), f.cyDest = GetShort(q + 4), f.cxDest = GetShort(q + 6);
    f.yDest = GetShort(q + 8), f.xDest = GetShort(q + 10);
    f.cySrc = stretch ? GetShort(p + 4) : f.cyDest;
    f.cxSrc = stretch ? GetShort(p + 6) : f.cxDest;
    const uint32_t type = stretch ? EMR_STRETCHBLT : EMR_BITBLT;
    if (w.function == META_BITBLT || w.function == META_STRETCHBLT)
        return AppendBitmap16(c, type, w, fixed, f);
    return AppendDib(*c.recording, type, w, fixed, DIB_RGB_COLORS, f, 0);
}

// META_SETDIBTODEV: ColorUsage, ScanCount, StartScan, yDib, xDib, Height,
// Width, yDest, xDest. The band's rows become a DIB of their own.
Outcome ConvertSetDib(WmfConversion& c, const WmfRecord& w)
{
    const uint8_t* p = w.params;
    const uint16_t scans = GetWord(p + 2);
    if (scans == 0)
        return Outcome::PassedOver;  // no rows: nothing to set
    BlitFields f;
    f.ySrc = GetShort(p + 6) - GetWord(p + 4), f.xSrc = GetShort(p + 8);
    f.cySrc = GetShort(p + 10), f.cxSrc = GetShort(p + 12);
    f.yDest = GetShort(p + 14), f.xDest = GetShort(p + 16);
    return AppendDib(*c.recording, EMR_SETDIBITSTODEVICE, w, kSetDibParamBytes, GetWord(p), f, scans);
}

// META_STRETCHDIB: RasterOperation, ColorUsage, SrcHeight, SrcWidth, YSrc,
// XSrc, DestHeight, DestWidth, yDst, xDst, DIB.
Outcome ConvertStretchDib(WmfConversion& c, const WmfRecord& w)
{
    const uint8_t* p = w.params;
    BlitFields f;
    f.rop = GetDword(p);
    f.cySrc = GetShort(p + 6), f.cxSrc = GetShort(p + 8), f.ySrc = GetShort(p + 10), f.xSrc = GetShort(p + 12);
    f.cyDest = GetShort(p + 14), f.cxDest = GetShort(p + 16), f.yDest = GetShort(p + 18), f.xDest = GetShort(p + 20);
    return AppendDib(*c.recording, EMR_STRETCHDIBITS, w, kStretchDibParamBytes, GetWord(p + 4), f, 0);
}

}  // namespace

WmfFamily WmfBitmapConversions()
{
    return {
        {META_PATBLT, kWmfRecordHead + 12, ConvertPatBlt},
        {META_DIBBITBLT, kWmfRecordHead + kBlitParamBytes, ConvertDibBlit},
        {META_DIBSTRETCHBLT, kWmfRecordHead + kStretchBlitParamBytes, ConvertDibBlit},
        {META_BITBLT, kWmfRecordHead + kBlitParamBytes, ConvertDibBlit},
        {META_STRETCHBLT, kWmfRecordHead + kStretchBlitParamBytes, ConvertDibBlit},
        {META_SETDIBTODEV, kWmfRecordHead + kSetDibParamBytes, ConvertSetDib},
        {META_STRETCHDIB, kWmfRecordHead + kStretchDibParamBytes, ConvertStretchDib},
    };
}

}  // namespace Meta
}  // namespace ZAV
