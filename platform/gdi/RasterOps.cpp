#include "platform/gdi/RasterOps.h"

namespace ZAV {
namespace Gdi {

namespace {

constexpr DWORD kColourBits = 0xFFFFFF;

}  // namespace

COLORREF Mix(int mix, COLORREF pen, COLORREF dest)
{
    if (mix < R2_BLACK || mix > R2_WHITE)
        mix = R2_COPYPEN;
    const DWORD table = static_cast<DWORD>(mix - 1);
    const DWORD p = pen & kColourBits, d = dest & kColourBits;
    DWORD out = 0;
    // Each of the four minterms whose table bit is set adds its bits.
    if (table & 1)
        out |= ~p & ~d;
    if (table & 2)
        out |= ~p & d;
    if (table & 4)
        out |= p & ~d;
    if (table & 8)
        out |= p & d;
    return out & kColourBits;
}

BYTE RopIndex(DWORD rop)
{
    return static_cast<BYTE>(rop >> 16);
}

COLORREF Rop3(BYTE index, COLORREF pattern, COLORREF source, COLORREF dest)
{
    const DWORD p = pattern & kColourBits, s = source & kColourBits, d = dest & kColourBits;
    DWORD out = 0;
    for (int term = 0; term < 8; ++term) {
        if (!(index & (1 << term)))
            continue;
        out |= ((term & 4) ? p : ~p) & ((term & 2) ? s : ~s) & ((term & 1) ? d : ~d);
    }
    return out & kColourBits;
}

// An operand matters when flipping it changes some entry of the table.
bool RopUsesSource(BYTE index)
{
    return ((index >> 2) ^ index) & 0x33;
}

bool RopUsesPattern(BYTE index)
{
    return ((index >> 4) ^ index) & 0x0F;
}

bool RopUsesDest(BYTE index)
{
    return ((index >> 1) ^ index) & 0x55;
}

}  // namespace Gdi
}  // namespace ZAV
