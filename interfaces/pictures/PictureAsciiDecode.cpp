/*
 * Decodes the ASCIIHex and ASCII85 filters of PDF streams into byte arrays. Each decoder reads
 * until its end marker, the end of the input or the clamped limit, collects the bytes in a vector
 * and hands it to ToArray. A full ASCII85 group or a "z" can overshoot the limit, so DecodeAscii85
 * trims its output at the end.
 */
#include "interfaces/pictures/PictureAsciiDecode.h"

#include <algorithm>
#include <vector>

#include "foundation/text/TextException.h"
#include "pdf/parse/HexDigits.h"

namespace ZAV {

namespace {

// The white-space characters of PDF (ISO 32000-1, 7.2.2).
bool IsWhiteSpace(uint8_t c)
{
    return c == 0 || c == 9 || c == 10 || c == 12 || c == 13 || c == 32;
}

CArraySimple<unsigned char, 1> ToArray(const std::vector<uint8_t>& bytes)
{
    CArraySimple<unsigned char, 1> result;
    // An empty vector gives an empty array without calling SetData.
    if (!bytes.empty())
        result.SetData(bytes.data(), static_cast<int32_t>(bytes.size()));
    return result;
}

// A decoded array holds at most what an int32_t counts.
uint64_t Ceiling(uint64_t limit)
{
    // Clamping to INT32_MAX keeps the size cast in ToArray in range.
    return std::min<uint64_t>(limit, INT32_MAX);
}

// The bytes of a group of 85-digits: 4 for a whole group, count - 1 for
// the last one of count digits (padded with "u", the highest digit).
void AppendGroup(const uint8_t* digits, int count, std::vector<uint8_t>& out)
{
    uint64_t value = 0;
    for (int i = 0; i < 5; ++i)
        value = value * 85 + (i < count ? digits[i] : 84);
    // Five "u" digits give 85^5 - 1 = 4437053124, which is more than UINT32_MAX, so they fail
    // here.
    if (value > UINT32_MAX)
        ThrowTextException("Invalid ASCII85 data!");
    // Byte i takes bits 24 - 8i and down, so a last group of 3 digits gives value >> 24 and value
    // >> 16.
    for (int i = 0; i < count - 1; ++i)
        out.push_back(static_cast<uint8_t>(value >> (24 - 8 * i)));
}

}  // namespace

CArraySimple<unsigned char, 1> DecodeAsciiHex(const uint8_t* data, size_t size, uint64_t limit)
{
    const uint64_t ceiling = Ceiling(limit);
    std::vector<uint8_t> out;
    int high = -1;
    for (size_t i = 0; i < size && out.size() < ceiling; ++i) {
        const uint8_t c = data[i];
        if (c == '>')
            break;
        if (IsWhiteSpace(c))
            continue;
        const int value = ZAVPDF::HexDigitValue(c);
        if (value < 0)
            ThrowTextException("Invalid ASCIIHex data!");
        if (high < 0) {
            high = value;
        } else {
            out.push_back(static_cast<uint8_t>(high << 4 | value));
            high = -1;
        }
    }
    // A pending lone digit counts as followed by 0, so "A>" gives 0xA0.
    if (high >= 0 && out.size() < ceiling)
        out.push_back(static_cast<uint8_t>(high << 4));
    return ToArray(out);
}

CArraySimple<unsigned char, 1> DecodeAscii85(const uint8_t* data, size_t size, uint64_t limit)
{
    const uint64_t ceiling = Ceiling(limit);
    std::vector<uint8_t> out;
    uint8_t digits[5];
    int count = 0;
    for (size_t i = 0; i < size && out.size() < ceiling; ++i) {
        const uint8_t c = data[i];
        if (c == '~')
            break;
        if (IsWhiteSpace(c))
            continue;
        // "z" counts only at a group's start; inside a group it is above "u" and fails the range
        // check below.
        if (c == 'z' && count == 0) {
            out.insert(out.end(), 4, 0);
            continue;
        }
        if (c < '!' || c > 'u')
            ThrowTextException("Invalid ASCII85 data!");
        digits[count++] = static_cast<uint8_t>(c - '!');
        if (count == 5) {
            AppendGroup(digits, 5, out);
            count = 0;
        }
    }
    // Data cut at the limit ends there, whatever group it was in.
    if (out.size() < ceiling) {
        // A single leftover digit cannot hold a whole byte.
        if (count == 1)
            ThrowTextException("Invalid ASCII85 data!");
        if (count > 1)
            AppendGroup(digits, count, out);
    }
    // A "z" or a group of 4 bytes checked just below the ceiling can pass it by up to 3 bytes.
    if (out.size() > ceiling)
        out.resize(static_cast<size_t>(ceiling));
    return ToArray(out);
}

}  // namespace ZAV
