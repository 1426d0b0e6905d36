// The run-length codes of DIBs (BI_RLE8 and BI_RLE4, as in BMP files): runs
// of one index, absolute runs, and the escapes for end of line, end of
// picture and delta.
#pragma once

#include "platform/gdi/GdiTypes.h"

#include <cstdint>
#include <vector>

namespace ZAV {
namespace Meta {

// Decodes the codes into rows of one 8-bit index a pixel, bottom row first,
// each padded to 4 bytes; pixels no code reaches stay index 0. Codes that
// end early end the picture there; false when an escape's operands run
// past the data.
bool DecodeRunLength(const uint8_t* codes, uint64_t size, bool rle4, LONG width, LONG rows, std::vector<uint8_t>& out);

}  // namespace Meta
}  // namespace ZAV
