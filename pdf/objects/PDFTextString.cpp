/*
 * Makes PDF text-string bytes from UTF-8: ASCII passes unchanged, and other text becomes UTF-16BE
 * units behind the byte-order mark.
 */
#include "pdf/objects/PDFTextString.h"

#include "pdf/objects/PDFFactories.h"
#include "pdf/objects/PDFString.h"
#include "pdf/objects/PDFUnicode.h"

#include <cstdint>

namespace ZAVPDF {

namespace {

bool IsAscii(const std::string& text)
{
    for (unsigned char c : text)
        if (c >= 0x80)
            return false;
    return true;
}

// Appends one 16-bit unit high byte first, as UTF-16BE wants.
void PutUnit(std::string& out, uint32_t unit)
{
    out += static_cast<char>((unit >> 8) & 0xFF);
    out += static_cast<char>(unit & 0xFF);
}

}  // namespace

std::string PdfTextStringBytes(const std::string& utf8)
{
    if (IsAscii(utf8))
        return utf8;
    std::string bytes = "\xFE\xFF";
    for (size_t at = 0; at < utf8.size();) {
        const uint32_t point = NextUtf8CodePoint(utf8, at);
        if (point < kFirstSupplementary) {
            PutUnit(bytes, point);
        } else {
            // A code point past the basic plane becomes a surrogate pair: the top ten bits of its
            // offset go into the first unit, the low ten into the second.
            const uint32_t offset = point - kFirstSupplementary;
            PutUnit(bytes, kFirstSurrogate + (offset >> 10));
            PutUnit(bytes, kFirstLowSurrogate + (offset & 0x3FF));
        }
    }
    return bytes;
}

boost::shared_ptr<CPDFString> CreatePDFTextString(CPDFDocument* document, const std::string& utf8)
{
    return CreatePDFString(document, PdfTextStringBytes(utf8), !IsAscii(utf8));
}

}  // namespace ZAVPDF
