// The code points both directions of text-string coding work with.
#pragma once

#include <cstdint>

namespace ZAVPDF {

// Stands for a byte or unit that is no character.
constexpr uint32_t kUnicodeReplacement = 0xFFFD;
constexpr uint32_t kUnicodeLast = 0x10FFFF;
// UTF-16 surrogates: high ones from the first, low ones from the first low.
constexpr uint32_t kFirstSurrogate = 0xD800;
constexpr uint32_t kFirstLowSurrogate = 0xDC00;
constexpr uint32_t kLastSurrogate = 0xDFFF;
// The first code point UTF-16 writes as a surrogate pair.
constexpr uint32_t kFirstSupplementary = 0x10000;

}  // namespace ZAVPDF
