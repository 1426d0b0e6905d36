// The encoding of the page writer's text: its fonts are written with
// /WinAnsiEncoding (ISO 32000-1, Annex D.2), so a text reaches the page as
// the bytes of that encoding. Text held as UTF-8 is turned into them here.
#pragma once

#include <string>

namespace ZAV {

// What a character the encoding has no code for becomes: one character
// still stands for one, so the lines keep their length and the rest of the
// text is found by a search as it is.
constexpr char kUnencodedCharacter = '?';

// True when the text is well-formed UTF-8 (RFC 3629: no overlong forms, no
// surrogates, nothing past U+10FFFF, no sequence cut short).
bool IsWellFormedUtf8(const std::string& text);

// True when some byte of the text lies past ASCII.
bool HasNonAscii(const std::string& text);

// Each character of the UTF-8 text as its WinAnsiEncoding code;
// kUnencodedCharacter for one the encoding lacks and for each byte that
// starts no UTF-8 sequence.
std::string Utf8ToPageText(const std::string& utf8);

}  // namespace ZAV
