// The device-dependent bitmaps of old-style records ([MS-WMF] 2.2.2.1
// Bitmap16: Type, Width, Height, WidthBytes, Planes, BitsPixel, then the
// rows, top row first, each padded to a whole number of 16-bit words),
// repacked as DIBs the enhanced records carry. Internal to the WMF
// conversion.
#pragma once

#include "platform/gdi/metafile/MetaDib.h"

#include <cstdint>
#include <vector>

namespace ZAV {
namespace Meta {

constexpr uint64_t kBitmap16HeaderBytes = 10;

// The Bitmap16 whose header is at header and whose rows start at bits,
// with bitsAvailable bytes of the record from there, as a packed top-down
// DIB; a monochrome one takes zeroColour and oneColour as its two colours.
// Broken when its size is negative or its rows run past the record;
// Unsupported for more than one plane, or a depth without a colour table
// of its own (the device's palette is not known here).
DibCheck PackBitmap16(const uint8_t* header, const uint8_t* bits, uint64_t bitsAvailable, COLORREF zeroColour,
                      COLORREF oneColour, std::vector<uint8_t>& packed);

}  // namespace Meta
}  // namespace ZAV
