// The code points both directions of text-string coding work with, and
// the reading of UTF-8 text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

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

// The code point of the UTF-8 sequence at text[at] (at below the size),
// advancing at past it; an invalid, overlong or truncated sequence, a
// surrogate or a point past kUnicodeLast gives kUnicodeReplacement for its
// first byte (RFC 3629).
uint32_t NextUtf8CodePoint(const std::string& text, size_t& at);

}  // namespace ZAVPDF
