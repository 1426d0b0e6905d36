#include "interfaces/pagewriter/PageTextEncoding.h"

#include "pdf/objects/PDFUnicode.h"

#include <cstdint>
#include <iterator>

namespace ZAV {

namespace {

// WinAnsiEncoding's characters at 0x80-0x9F, by code (0: none there). The
// codes below and above that range are those of the same Latin-1 code
// point.
constexpr uint16_t kWinAnsiHigh[] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                     0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                     0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                     0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
constexpr uint32_t kFirstHighCode = 0x80;
constexpr uint32_t kFirstLatinUpper = 0xA0;
constexpr uint32_t kLastLatin = 0xFF;

char WinAnsiCode(uint32_t point)
{
    if (point < kFirstHighCode || (point >= kFirstLatinUpper && point <= kLastLatin))
        return static_cast<char>(point);
    for (uint32_t code = 0; code < std::size(kWinAnsiHigh); ++code)
        if (kWinAnsiHigh[code] == point)
            return static_cast<char>(kFirstHighCode + code);
    return kUnencodedCharacter;
}

}  // namespace

bool IsWellFormedUtf8(const std::string& text)
{
    for (size_t at = 0; at < text.size();) {
        const size_t start = at;
        const bool lead = static_cast<unsigned char>(text[at]) >= kFirstHighCode;
        ZAVPDF::NextUtf8CodePoint(text, at);
        // A sequence that is no character is passed over one byte at a time.
        if (lead && at - start == 1)
            return false;
    }
    return true;
}

bool HasNonAscii(const std::string& text)
{
    for (const char c : text)
        if (static_cast<unsigned char>(c) >= kFirstHighCode)
            return true;
    return false;
}

std::string Utf8ToPageText(const std::string& utf8)
{
    std::string text;
    text.reserve(utf8.size());
    for (size_t at = 0; at < utf8.size();)
        text += WinAnsiCode(ZAVPDF::NextUtf8CodePoint(utf8, at));
    return text;
}

}  // namespace ZAV
