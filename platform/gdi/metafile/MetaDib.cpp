#include "platform/gdi/metafile/MetaDib.h"

#include "platform/gdi/DibPixels.h"
#include "platform/gdi/metafile/MetaRle.h"
#include "platform/gdi/metafile/MetafileLimits.h"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace ZAV {
namespace Meta {

namespace {

constexpr uint32_t kCoreHeaderBytes = 12;
constexpr uint32_t kV2HeaderBytes = 52;  // the info header and the three masks
constexpr uint32_t kV3HeaderBytes = 56;  // and the alpha mask
constexpr uint32_t kV4HeaderBytes = 108;
constexpr uint32_t kV5HeaderBytes = 124;
constexpr uint32_t kMaskBytes = 12;
constexpr int64_t kPlayedBytesPerPixel = 3;
constexpr uint32_t kPaletteIndexBytes = 2;
constexpr DWORD BI_JPEG = 4;
constexpr DWORD BI_PNG = 5;

std::atomic<CompressedDibDecoder> g_compressedDecoder{nullptr};

// A header as read: the core header's fields widened to the info header's.
struct ReadHeader {
    BITMAPINFOHEADER h{};
    uint32_t entryBytes = 4;  // a core header's colours are 3-byte triples
    DWORD masks[3] = {0, 0, 0};
};

BITMAPINFOHEADER ReadInfoHeader(const uint8_t* p)
{
    BITMAPINFOHEADER h{};
    h.biSize = GetDword(p);
    h.biWidth = GetLong(p + 4);
    h.biHeight = GetLong(p + 8);
    h.biPlanes = GetWord(p + 12);
    h.biBitCount = GetWord(p + 14);
    h.biCompression = GetDword(p + 16);
    h.biSizeImage = GetDword(p + 20);
    h.biXPelsPerMeter = GetLong(p + 24);
    h.biYPelsPerMeter = GetLong(p + 28);
    h.biClrUsed = GetDword(p + 32);
    h.biClrImportant = GetDword(p + 36);
    return h;
}

bool KnownHeaderSize(uint32_t size)
{
    return size == kInfoHeaderBytes || size == kV2HeaderBytes || size == kV3HeaderBytes || size == kV4HeaderBytes ||
           size == kV5HeaderBytes;
}

// Reads the header at p (available bytes behind it); false when it is no
// header this layer knows or runs past them.
bool Read(const uint8_t* p, uint64_t available, ReadHeader& out)
{
    if (available < 4)
        return false;
    const uint32_t size = GetDword(p);
    if (size == kCoreHeaderBytes && available >= kCoreHeaderBytes) {
        out.h.biSize = kCoreHeaderBytes;
        out.h.biWidth = GetWord(p + 4);
        out.h.biHeight = GetWord(p + 6);
        out.h.biPlanes = GetWord(p + 8);
        out.h.biBitCount = GetWord(p + 10);
        out.h.biCompression = BI_RGB;
        out.entryBytes = 3;
        return true;
    }
    if (!KnownHeaderSize(size) || available < size)
        return false;
    out.h = ReadInfoHeader(p);
    if (size >= kV2HeaderBytes)
        for (int i = 0; i < 3; ++i)
            out.masks[i] = GetDword(p + kInfoHeaderBytes + 4 * i);
    return true;
}

bool RgbDepth(WORD bits)
{
    return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

// Whether this layer draws the header's pixels.
bool Drawable(const BITMAPINFOHEADER& h)
{
    switch (h.biCompression) {
    case BI_RGB:
        return RgbDepth(h.biBitCount);
    case BI_BITFIELDS:
        return h.biBitCount == 16 || h.biBitCount == 32;
    case BI_RLE8:
        return h.biBitCount == 8 && h.biHeight > 0;  // run-length pictures are bottom-up
    case BI_RLE4:
        return h.biBitCount == 4 && h.biHeight > 0;
    case BI_JPEG:
    case BI_PNG:
        return g_compressedDecoder.load() != nullptr;
    default:
        return false;
    }
}

bool RunLength(const BITMAPINFOHEADER& h)
{
    return h.biCompression == BI_RLE8 || h.biCompression == BI_RLE4;
}

bool Compressed(const BITMAPINFOHEADER& h)
{
    return h.biCompression == BI_JPEG || h.biCompression == BI_PNG;
}

// The codec's picture as the DIB's rows (3 bytes a pixel, blue first),
// bottom row first for a bottom-up DIB; false when its size is not the
// header's.
bool DecodeCompressed(const BITMAPINFOHEADER& h, const uint8_t* data, uint64_t size, RecordDib& dib)
{
    LONG width = 0, height = 0;
    std::vector<uint8_t> rgb;
    const CompressedDibDecoder decode = g_compressedDecoder.load();
    if (!decode || !decode(h.biCompression, data, size, width, height, rgb) || width != dib.width ||
        height != dib.rows || rgb.size() != size_t(width) * size_t(height) * 3)
        return false;
    const size_t stride = Gdi::DibStride(width, 24);
    dib.decoded.assign(stride * size_t(height), 0);
    for (LONG y = 0; y < height; ++y) {
        uint8_t* row = dib.decoded.data() + stride * size_t(dib.bottomUp ? height - 1 - y : y);
        const uint8_t* from = rgb.data() + size_t(y) * size_t(width) * 3;
        for (LONG x = 0; x < width; ++x)
            row[3 * x] = from[3 * x + 2], row[3 * x + 1] = from[3 * x + 1], row[3 * x + 2] = from[3 * x];
    }
    dib.bits = dib.decoded.data();
    return true;
}

// The header's kind: Ok, Unsupported (played by no one here) or Broken;
// colours gets the colour table's entries.
DibCheck CheckHeader(const BITMAPINFOHEADER& h, uint32_t usage, bool havePalette, uint64_t& colours)
{
    const bool indexes = usage == DIB_PAL_COLORS && havePalette && h.biBitCount <= 8;
    if ((usage != DIB_RGB_COLORS && !indexes) || !Drawable(h))
        return DibCheck::Unsupported;
    if (h.biWidth <= 0 || h.biHeight == 0 || h.biHeight == INT32_MIN || h.biPlanes != 1)
        return DibCheck::Broken;
    colours = 0;  // deeper pictures may carry a table for palette devices: not drawn
    if (h.biBitCount <= 8 && !Compressed(h)) {
        const uint64_t most = uint64_t(1) << h.biBitCount;
        colours = h.biClrUsed ? h.biClrUsed : most;
        if (colours > most)
            return DibCheck::Broken;
    }
    const int64_t rows = h.biHeight < 0 ? -int64_t(h.biHeight) : h.biHeight;
    if (int64_t(h.biWidth) * rows > kMaxMetafileImageBytes / kPlayedBytesPerPixel)
        return DibCheck::Broken;
    if ((RunLength(h) || Compressed(h)) && int64_t(h.biWidth) * rows > kMaxDecodedDibPixels)
        return DibCheck::Unsupported;  // a few bytes of runs may claim gigapixels
    return DibCheck::Ok;
}

// Bytes in front of the colour table: the header, and the masks of a
// BI_BITFIELDS picture with the plain info header.
uint64_t MasksEnd(const ReadHeader& r)
{
    return r.h.biSize + (r.h.biCompression == BI_BITFIELDS && r.h.biSize == kInfoHeaderBytes ? kMaskBytes : 0);
}

// The normalised 40-byte header, masks and table the player hands to
// StretchDIBits: run-length pictures become plain 8-bit ones.
void BuildInfo(const ReadHeader& r, const uint8_t* afterHeader, uint64_t colours, RecordDib& dib,
               const std::vector<PALETTEENTRY>* palette = nullptr)
{
    BITMAPINFOHEADER h = r.h;
    const bool fields = h.biCompression == BI_BITFIELDS;
    const uint64_t tableColours = h.biBitCount <= 8 ? colours : 0;
    if (RunLength(h)) {
        h.biBitCount = 8;
        h.biCompression = BI_RGB;
    } else if (Compressed(h)) {
        h.biBitCount = 24;
        h.biCompression = BI_RGB;
    }
    h.biSize = kInfoHeaderBytes;
    h.biClrUsed = static_cast<DWORD>(tableColours);
    h.biSizeImage = 0;
    const size_t masks = fields ? kMaskBytes : 0;
    dib.info.assign(kInfoHeaderBytes + masks + tableColours * 4, 0);
    std::memcpy(dib.info.data(), &h, sizeof h);
    uint8_t* out = dib.info.data() + kInfoHeaderBytes;
    if (fields) {
        // The masks follow a plain info header, or lie inside a longer one.
        for (int i = 0; i < 3; ++i) {
            const DWORD mask = r.h.biSize == kInfoHeaderBytes ? GetDword(afterHeader + 4 * i) : r.masks[i];
            std::memcpy(out + 4 * i, &mask, 4);
        }
        out += kMaskBytes;
        afterHeader += r.h.biSize == kInfoHeaderBytes ? kMaskBytes : 0;
    }
    for (uint64_t i = 0; i < tableColours; ++i) {
        const uint8_t* e = afterHeader + i * r.entryBytes;
        if (r.entryBytes == kPaletteIndexBytes) {
            // An index past the palette takes its last entry.
            const size_t index = std::min<size_t>(GetWord(e), palette->size() - 1);
            const PALETTEENTRY& p = (*palette)[index];
            out[4 * i] = p.peBlue, out[4 * i + 1] = p.peGreen, out[4 * i + 2] = p.peRed, out[4 * i + 3] = 0;
            continue;
        }
        out[4 * i] = e[0], out[4 * i + 1] = e[1], out[4 * i + 2] = e[2], out[4 * i + 3] = 0;
    }
    dib.width = h.biWidth;
    dib.bottomUp = h.biHeight > 0;
    dib.rows = dib.bottomUp ? h.biHeight : -h.biHeight;
}

bool Inside(uint64_t offset, uint64_t length, uint64_t size)
{
    return offset <= size && length <= size - offset;
}

}  // namespace

DibCheck LocateDib(const uint8_t* record, uint64_t recordSize, const DibPlace& place, uint32_t usage, RecordDib& dib,
                   const std::vector<PALETTEENTRY>* palette)
{
    if (place.cbInfo < kCoreHeaderBytes || !Inside(place.offInfo, place.cbInfo, recordSize) ||
        !Inside(place.offBits, place.cbBits, recordSize))
        return DibCheck::Broken;
    ReadHeader r;
    if (!Read(record + place.offInfo, place.cbInfo, r))
        return DibCheck::Broken;
    uint64_t colours = 0;
    const bool havePalette = palette && !palette->empty();
    const DibCheck check = CheckHeader(r.h, usage, havePalette, colours);
    if (check != DibCheck::Ok)
        return check;
    if (usage == DIB_PAL_COLORS)
        r.entryBytes = kPaletteIndexBytes;
    const uint64_t wholeRows = r.h.biHeight < 0 ? -int64_t(r.h.biHeight) : r.h.biHeight;
    const uint64_t rows = place.bandRows ? place.bandRows : wholeRows;
    const uint64_t tableBytes = (r.h.biBitCount <= 8 ? colours : 0) * r.entryBytes;
    if (MasksEnd(r) + tableBytes > place.cbInfo || rows > wholeRows)
        return DibCheck::Broken;
    ReadHeader band = r;
    band.h.biHeight = r.h.biHeight < 0 ? -static_cast<LONG>(rows) : static_cast<LONG>(rows);
    BuildInfo(band, record + place.offInfo + r.h.biSize, colours, dib, palette);
    if (RunLength(r.h)) {
        if (!DecodeRunLength(record + place.offBits, place.cbBits, r.h.biCompression == BI_RLE4, dib.width,
                             static_cast<LONG>(rows), dib.decoded))
            return DibCheck::Broken;
        dib.bits = dib.decoded.data();
        return DibCheck::Ok;
    }
    if (Compressed(r.h)) {
        if (place.bandRows || !DecodeCompressed(r.h, record + place.offBits, place.cbBits, dib))
            return DibCheck::Unsupported;
        return DibCheck::Ok;
    }
    if (Gdi::DibStride(r.h.biWidth, r.h.biBitCount) * rows > place.cbBits)
        return DibCheck::Broken;
    dib.bits = record + place.offBits;
    return DibCheck::Ok;
}

DibCheck LocatePackedDib(const uint8_t* data, uint64_t size, uint32_t usage, uint64_t bandRows, RecordDib& dib)
{
    ReadHeader r;
    if (!Read(data, size, r))
        return DibCheck::Broken;
    uint64_t colours = 0;
    const DibCheck check = CheckHeader(r.h, usage, false, colours);
    if (check != DibCheck::Ok)
        return check;
    DibPlace place;
    // A packed DIB's bits follow its table, which deeper pictures may carry too.
    place.cbInfo = MasksEnd(r) + (r.h.biBitCount <= 8 ? colours : uint64_t(r.h.biClrUsed)) * r.entryBytes;
    place.offBits = place.cbInfo;
    place.cbBits = size >= place.cbInfo ? size - place.cbInfo : 0;
    place.bandRows = bandRows;
    return LocateDib(data, size, place, usage, dib);
}

void SetCompressedDibDecoder(CompressedDibDecoder decoder)
{
    g_compressedDecoder.store(decoder);
}

DibCheck DescribeCallerDib(const BITMAPINFO* info, const void* bits, RecordDib& dib, uint64_t& bitsBytes)
{
    if (!info || !bits)
        return DibCheck::Broken;
    const BITMAPINFOHEADER& h = info->bmiHeader;
    uint64_t colours = 0;
    // Recording keeps to the plain pictures every player draws.
    if (h.biSize != kInfoHeaderBytes || h.biCompression != BI_RGB || h.biBitCount == 16)
        return DibCheck::Unsupported;
    const DibCheck check = CheckHeader(h, DIB_RGB_COLORS, false, colours);
    if (check != DibCheck::Ok)
        return check;
    ReadHeader r;
    r.h = h;
    BuildInfo(r, reinterpret_cast<const uint8_t*>(info->bmiColors), colours, dib);
    dib.bits = static_cast<const uint8_t*>(bits);
    bitsBytes = Gdi::DibStride(h.biWidth, h.biBitCount) * static_cast<uint64_t>(dib.rows);
    return DibCheck::Ok;
}

}  // namespace Meta
}  // namespace ZAV
