// The device-independent bitmaps inside bitmap records: located and checked
// (header, colour table and bits inside their record, sizes within the
// ceiling), and written. The layer plays DIBs of 1, 4, 8, 16, 24 and 32
// bits, bottom-up or top-down, with core, info, V4 and V5 headers, RGB
// colour tables, BI_BITFIELDS masks, RLE4 and RLE8 runs (decoded into a
// plain 8-bit picture), and JPEG and PNG pictures through the image
// library's codecs (decoded into a plain 24-bit one).
#pragma once

#include "platform/gdi/metafile/MetaBytes.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace ZAV {
namespace Meta {

// A BITMAPINFOHEADER, the header of every DIB this layer writes.
constexpr uint32_t kInfoHeaderBytes = sizeof(BITMAPINFOHEADER);

enum class DibCheck { Ok, Unsupported, Broken };

// Where a DIB lies in its record, in bytes from the record's start.
struct DibPlace {
    uint64_t offInfo = 0;
    uint64_t cbInfo = 0;
    uint64_t offBits = 0;
    uint64_t cbBits = 0;
    // Set for a band of a DIB: the rows the bits hold, from the header's
    // first; 0 for the whole DIB.
    uint64_t bandRows = 0;
};

struct RecordDib {
    std::vector<uint8_t> info;      // a 40-byte header, masks and the colour table, aligned for BITMAPINFO
    const uint8_t* bits = nullptr;  // in the record, or in decoded
    std::vector<uint8_t> decoded;   // the rows of a run-length picture
    LONG width = 0;
    LONG rows = 0;
    bool bottomUp = true;
    const BITMAPINFO* Info() const { return reinterpret_cast<const BITMAPINFO*>(info.data()); }
};

// The DIB at that place of a record of recordSize bytes, for colour usage
// usage: DIB_RGB_COLORS, or DIB_PAL_COLORS when the palette its 16-bit
// indexes name is given (the one selected where the record plays).
DibCheck LocateDib(const uint8_t* record, uint64_t recordSize, const DibPlace& place, uint32_t usage, RecordDib& dib,
                   const std::vector<PALETTEENTRY>* palette = nullptr);

// Pictures a DIB carries compressed in its bits (BI_JPEG, BI_PNG), decoded
// into rows of 3 bytes a pixel, red first, top row first, with the
// picture's size. The image library holds the codecs and sets the decoder;
// without one such DIBs are passed over.
using CompressedDibDecoder = bool (*)(uint32_t compression, const uint8_t* data, uint64_t size, LONG& width,
                                      LONG& height, std::vector<uint8_t>& rgb);
void SetCompressedDibDecoder(CompressedDibDecoder decoder);

// A packed DIB (header, colour table, bits) filling size bytes; bandRows
// as in DibPlace.
DibCheck LocatePackedDib(const uint8_t* data, uint64_t size, uint32_t usage, uint64_t bandRows, RecordDib& dib);

// A caller's DIB for recording: its header and colour table as they will
// be written, and the bytes of its bits. Unsupported for what is not played.
DibCheck DescribeCallerDib(const BITMAPINFO* info, const void* bits, RecordDib& dib, uint64_t& bitsBytes);

}  // namespace Meta
}  // namespace ZAV
