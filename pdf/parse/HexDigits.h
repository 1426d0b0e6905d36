// The digits of PDF's hexadecimal strings and of the ASCIIHexDecode filter
// (ISO 32000-1, 7.3.4.3 and 7.4.2).
#pragma once

namespace ZAVPDF {

// The digit's value, 0 to 15; -1 for any other character.
inline int HexDigitValue(int c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

}  // namespace ZAVPDF
