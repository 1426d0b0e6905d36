// Text strings from UTF-8: ASCII as it is, the rest UTF-16BE behind its
// byte-order mark, with U+FFFD for bytes that are no UTF-8; and back from
// the bytes of a file to UTF-8.
#include <gtest/gtest.h>

#include <string>

#include "pdf/document/PDFDocument.h"
#include "pdf/objects/PDFString.h"
#include "pdf/objects/PDFTextString.h"

using namespace ZAVPDF;

namespace {

std::string Hex(const std::string& bytes)
{
    static const char kDigits[] = "0123456789ABCDEF";
    std::string text;
    for (unsigned char c : bytes) {
        text += kDigits[c >> 4];
        text += kDigits[c & 0x0F];
    }
    return text;
}

TEST(PDFTextString, AsciiStaysAndTheRestIsUtf16BigEndian)
{
    const struct {
        const char* utf8;
        const char* hex;  // the text string's bytes
    } cases[] = {
        {"", ""},
        {"Layers (1)", "4C617965727320283129"},
        {"\xC3\x84pfel", "FEFF00C4007000660065006C"},  // two-byte sequence
        {"\xE2\x82\xAC", "FEFF20AC"},                  // three-byte sequence
        {"a\xF0\x9F\x98\x80", "FEFF0061D83DDE00"},     // a surrogate pair
        {"\xFF"
         "b",
         "FEFFFFFD0062"},      // no lead byte
        {"\xC3", "FEFFFFFD"},  // cut short
        {"\xC3"
         "b",
         "FEFFFFFD0062"},                              // no continuation
        {"\xC0\xAF", "FEFFFFFDFFFD"},                  // overlong
        {"\xED\xA0\x80", "FEFFFFFDFFFDFFFD"},          // a surrogate's code
        {"\xF4\x90\x80\x80", "FEFFFFFDFFFDFFFDFFFD"},  // past U+10FFFF
    };
    for (const auto& c : cases)
        EXPECT_EQ(Hex(PdfTextStringBytes(c.utf8)), c.hex) << Hex(c.utf8);
}

TEST(PDFTextString, FileBytesBecomeUtf8Text)
{
    const struct {
        std::string bytes;
        const char* utf8;
    } cases[] = {
        {"", ""},
        {"Plain (1)", "Plain (1)"},
        {std::string("\xFE\xFF", 2), ""},
        {std::string("\xFE\xFF\x00\xC4\x00p\x20\xAC", 8), "\xC3\x84p\xE2\x82\xAC"},
        {std::string("\xFE\xFF\xD8\x3D\xDE\x00", 6), "\xF0\x9F\x98\x80"},  // a surrogate pair
        {std::string("\xFE\xFF\xDE\x00\x00"
                     "a",
                     6),
         "\xEF\xBF\xBD"
         "a"},  // a lone low surrogate
        {std::string("\xFE\xFF\xD8\x3D\x00"
                     "a",
                     6),
         "\xEF\xBF\xBD"
         "a"},  // a high one without its low
        {std::string("\xFE\xFF\x00"
                     "a\x00",
                     5),
         "a\xEF\xBF\xBD"},  // an odd last byte
        // A language code between escapes is no text (ISO 32000-1, 7.9.2.2).
        {std::string("\xFE\xFF\x00\x1B\x00"
                     "d\x00"
                     "e\x00\x1B\x00"
                     "A",
                     12),
         "A"},
        {"\xEF\xBB\xBF\xC3\xA9t\xC3\xA9", "\xC3\xA9t\xC3\xA9"},
        // PDFDocEncoding: Latin-1 but for its own characters and gaps.
        {"caf\xE9 \x80 \x92 \xA0 \x18", "caf\xC3\xA9 \xE2\x80\xA2 \xE2\x84\xA2 \xE2\x82\xAC \xCB\x98"},
        {"\x9F\xAD\x7F", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PdfTextStringText(c.bytes), c.utf8) << Hex(c.bytes);
    // What the program writes reads back as it was given.
    for (const char* utf8 : {"Layers", "\xC3\x84pfel \xE2\x82\xAC", "a\xF0\x9F\x98\x80"})
        EXPECT_EQ(PdfTextStringText(PdfTextStringBytes(utf8)), utf8);
}

TEST(PDFTextString, WrittenLiteralForAsciiAndHexOtherwise)
{
    CPDFDocument document;
    EXPECT_EQ(CreatePDFTextString(&document, "Layers")->ToPDFString(), "(Layers)");
    EXPECT_EQ(CreatePDFTextString(&document, "\xC3\xBC")->ToPDFString(), "<FEFF00FC>");
}

}  // namespace
