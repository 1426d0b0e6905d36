// The mixes of the graphics layer, bit by bit on 24-bit colours: the
// sixteen binary mixes of pen and destination (SetROP2, [MS-WMF] 2.1.1.2
// BinaryRasterOperation) and the 256 ternary operations of pattern, source
// and destination of the bit-block transfers ([MS-WMF] 2.1.1.31
// TernaryRasterOperation).
#pragma once

#include "platform/gdi/GdiTypes.h"

// Binary mixes ([MS-WMF] 2.1.1.2).
constexpr int R2_BLACK = 1;
constexpr int R2_NOTMERGEPEN = 2;
constexpr int R2_MASKNOTPEN = 3;
constexpr int R2_NOTCOPYPEN = 4;
constexpr int R2_MASKPENNOT = 5;
constexpr int R2_NOT = 6;
constexpr int R2_XORPEN = 7;
constexpr int R2_NOTMASKPEN = 8;
constexpr int R2_MASKPEN = 9;
constexpr int R2_NOTXORPEN = 10;
constexpr int R2_NOP = 11;
constexpr int R2_MERGENOTPEN = 12;
constexpr int R2_COPYPEN = 13;
constexpr int R2_MERGEPENNOT = 14;
constexpr int R2_MERGEPEN = 15;
constexpr int R2_WHITE = 16;

// Ternary operations besides those declared with the types.
constexpr DWORD BLACKNESS = 0x00000042;
constexpr DWORD NOTSRCERASE = 0x001100A6;
constexpr DWORD SRCERASE = 0x00440328;
constexpr DWORD DSTINVERT = 0x00550009;
constexpr DWORD PATINVERT = 0x005A0049;
constexpr DWORD SRCINVERT = 0x00660046;
constexpr DWORD MERGEPAINT = 0x00BB0226;
constexpr DWORD MERGECOPY = 0x00C000CA;
constexpr DWORD PATCOPY = 0x00F00021;
constexpr DWORD PATPAINT = 0x00FB0A09;
constexpr DWORD WHITENESS = 0x00FF0062;

namespace ZAV {
namespace Gdi {

// A mix is a truth table: bit (2 x pen + destination) of (mix - 1) is the
// result for one bit of pen and one of destination. Mixes outside 1-16
// draw as R2_COPYPEN.
COLORREF Mix(int mix, COLORREF pen, COLORREF dest);

// The operation index is the raster operation's bits 16-23: bit
// (4 x pattern + 2 x source + destination) of it is the result.
BYTE RopIndex(DWORD rop);
COLORREF Rop3(BYTE index, COLORREF pattern, COLORREF source, COLORREF dest);

// Which operands an operation's result depends on.
bool RopUsesSource(BYTE index);
bool RopUsesPattern(BYTE index);
bool RopUsesDest(BYTE index);

}  // namespace Gdi
}  // namespace ZAV
