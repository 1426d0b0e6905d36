/*
 * Decodes the bytes of a PDF text string into UTF-8 text. The leading mark picks the path:
 * UTF-16BE units are decoded with surrogate pairs joined, UTF-8 after its mark is returned as it
 * stands, and anything else is read byte by byte through PDFDocEncoding. Every decoded code point
 * reaches the output through PutUtf8.
 */
#include "pdf/objects/PDFTextString.h"

#include <cstdint>

#include "pdf/objects/PDFUnicode.h"

namespace ZAVPDF {

namespace {

// Marks a language code inside UTF-16 text (ISO 32000-1, 7.9.2.2).
constexpr uint32_t kLanguageEscape = 0x001B;

const char kUtf16BigEndianMark[] = "\xFE\xFF";
const char kUtf8Mark[] = "\xEF\xBB\xBF";

// PDFDocEncoding (ISO 32000-1, Annex D.2) where it differs from Latin-1:
// 0x18-0x1F and 0x80-0xA0; 0x7F, 0x9F and 0xAD stand for no character.
constexpr uint16_t kDocEncodingLow[8] = {0x02D8, 0x02C7, 0x02C6, 0x02D9, 0x02DD, 0x02DB, 0x02DA, 0x02DC};
constexpr uint16_t kDocEncodingHigh[33] = {0x2022, 0x2020, 0x2021, 0x2026, 0x2014, 0x2013, 0x0192, 0x2044, 0x2039,
                                           0x203A, 0x2212, 0x2030, 0x201E, 0x201C, 0x201D, 0x2018, 0x2019, 0x201A,
                                           0x2122, 0xFB01, 0xFB02, 0x0141, 0x0152, 0x0160, 0x0178, 0x017D, 0x0131,
                                           0x0142, 0x0153, 0x0161, 0x017E, 0xFFFD, 0x20AC};

// Bytes outside the two table ranges and the two single exceptions are the same code point as in
// Latin-1, so 0x41 gives 0x41; 0x9F lies in the high range, so the table answers for it.
uint32_t DocEncodingCodePoint(unsigned char byte)
{
    if (byte >= 0x18 && byte <= 0x1F)
        return kDocEncodingLow[byte - 0x18];
    if (byte >= 0x80 && byte <= 0xA0)
        return kDocEncodingHigh[byte - 0x80];
    if (byte == 0x7F || byte == 0xAD)
        return kUnicodeReplacement;
    return byte;
}

void PutUtf8(std::string& out, uint32_t point)
{
    // Picks one to four bytes by the size of the point; 0xE9, for example, is below 0x800 and
    // gives 0xC3 0xA9.
    if (point < 0x80) {
        out += static_cast<char>(point);
    } else if (point < 0x800) {
        out += static_cast<char>(0xC0 | (point >> 6));
        out += static_cast<char>(0x80 | (point & 0x3F));
    } else if (point < kFirstSupplementary) {
        out += static_cast<char>(0xE0 | (point >> 12));
        out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (point & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (point >> 18));
        out += static_cast<char>(0x80 | ((point >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (point & 0x3F));
    }
}

bool StartsWith(const std::string& bytes, const char* mark, size_t length)
{
    return bytes.compare(0, length, mark, length) == 0;
}

// The UTF-16BE units after the byte-order mark; a lone surrogate and an odd
// last byte stand for U+FFFD, a language code between two escapes is left out.
std::string Utf16Text(const std::string& bytes)
{
    std::string text;
    bool inLanguageCode = false;
    // Starts at 2 to skip the mark; a trailing single byte has no partner and ends the text with
    // U+FFFD.
    for (size_t at = 2; at < bytes.size(); at += 2) {
        if (at + 1 >= bytes.size()) {
            PutUtf8(text, kUnicodeReplacement);
            break;
        }
        uint32_t unit = static_cast<unsigned char>(bytes[at]) << 8 | static_cast<unsigned char>(bytes[at + 1]);
        // Each escape opens or closes a language code, and every unit in between, surrogates
        // included, is dropped.
        if (unit == kLanguageEscape) {
            inLanguageCode = !inLanguageCode;
            continue;
        }
        if (inLanguageCode)
            continue;
        // A high surrogate joins the next unit only when that unit is a low surrogate; otherwise
        // it stays alone and the check below replaces it.
        if (unit >= kFirstSurrogate && unit < kFirstLowSurrogate && at + 3 < bytes.size()) {
            const uint32_t low =
                static_cast<unsigned char>(bytes[at + 2]) << 8 | static_cast<unsigned char>(bytes[at + 3]);
            if (low >= kFirstLowSurrogate && low <= kLastSurrogate) {
                unit = kFirstSupplementary + ((unit - kFirstSurrogate) << 10) + (low - kFirstLowSurrogate);
                at += 2;
            }
        }
        // Anything still in the surrogate range is unpaired and becomes U+FFFD.
        PutUtf8(text, unit >= kFirstSurrogate && unit <= kLastSurrogate ? kUnicodeReplacement : unit);
    }
    return text;
}

}  // namespace

std::string PdfTextStringText(const std::string& bytes)
{
    if (StartsWith(bytes, kUtf16BigEndianMark, 2))
        return Utf16Text(bytes);
    // PDF 2.0 text strings may be UTF-8 behind its mark (ISO 32000-2, 7.9.2.2).
    if (StartsWith(bytes, kUtf8Mark, 3))
        return bytes.substr(3);
    std::string text;
    for (unsigned char byte : bytes)
        PutUtf8(text, DocEncodingCodePoint(byte));
    return text;
}

}  // namespace ZAVPDF
