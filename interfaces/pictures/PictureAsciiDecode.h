// The two ASCII filters of PDF streams, which turn text back into the bytes
// another filter (or a picture) takes.
#pragma once

#include <cstddef>
#include <cstdint>

#include "foundation/containers/ArraySimple.h"

namespace ZAV {

// ISO 32000-1, 7.4.2: pairs of hex digits, white space ignored, ">" ends
// the data; an odd last digit counts as followed by 0. Any other character
// fails with "Invalid ASCIIHex data!". At most limit bytes are given.
CArraySimple<unsigned char, 1> DecodeAsciiHex(const uint8_t* data, size_t size, uint64_t limit);

// ISO 32000-1, 7.4.3: groups of five characters "!" to "u" give four
// bytes, "z" four zero bytes, white space is ignored and "~>" ends the
// data; a last group of n characters gives n - 1 bytes. A character out of
// range, a group worth more than 2^32 - 1 or a last group of one character
// fails with "Invalid ASCII85 data!". At most limit bytes are given.
CArraySimple<unsigned char, 1> DecodeAscii85(const uint8_t* data, size_t size, uint64_t limit);

}  // namespace ZAV
