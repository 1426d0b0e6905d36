// Text through cairo's font selection (fontconfig picks the nearest face
// present): the selected font's face, height (negative the character
// height, positive the cell height), width, weight, italic, underline,
// strike-out and escapement; the text colour; the background mode and
// colour; and the text alignment, with the current position for
// TA_UPDATECP. Internal to the graphics layer.
#pragma once

#include "platform/gdi/GdiObjects.h"

#include <string>

// The text of ExtTextOut holds glyph numbers, not characters.
constexpr UINT ETO_GLYPH_INDEX = 0x0010;

namespace ZAV {
namespace Gdi {

// Draws the characters (code points) at the logical point; advances, when
// given, place each character that many logical units after the one before
// (with ETO_PDY in pairs: that many along the baseline, then that many up).
// ETO_OPAQUE fills the rectangle in the background colour first;
// ETO_CLIPPED keeps the text inside it. With ETO_GLYPH_INDEX the text holds
// glyph numbers of the font's own file: drawn only when the face named by
// the font is installed, false (nothing drawn) otherwise. With TA_UPDATECP
// the text starts at the current position, which moves to the position
// after it.
bool PaintText(const Canvas& on, int x, int y, UINT options, const RECT* rect, const std::u32string& text,
               const int* advances);

// The characters as UTF-8.
std::string ToUtf8(const std::u32string& text);

}  // namespace Gdi
}  // namespace ZAV
