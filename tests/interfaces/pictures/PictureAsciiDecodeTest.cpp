// The ASCIIHex and ASCII85 decoders of the picture path's filter chain:
// the forms of ISO 32000-1, 7.4.2 and 7.4.3 (white space, end markers, short
// last groups, "z"), the limit, and the data they refuse. The ASCII85
// vectors are Python's base64.a85encode.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "foundation/text/TextException.h"
#include "interfaces/pictures/PictureAsciiDecode.h"

namespace {

using ZAV::DecodeAscii85;
using ZAV::DecodeAsciiHex;

typedef ZAV::CArraySimple<unsigned char, 1> (*Decoder)(const uint8_t*, size_t, uint64_t);

// The decoded bytes, or "error: TEXT".
std::string Decoded(Decoder decode, const std::string& text, uint64_t limit = 1000)
{
    try {
        const auto bytes = decode(reinterpret_cast<const uint8_t*>(text.data()), text.size(), limit);
        return std::string(reinterpret_cast<const char*>(bytes.GetData()), static_cast<size_t>(bytes.GetSize()));
    } catch (const CTextException& e) {
        return std::string("error: ") + e.GetText();
    }
}

TEST(PictureAsciiDecode, DecodesTheFormsTheStandardAllows)
{
    const struct {
        Decoder decode;
        std::string text;
        uint64_t limit;
        std::string expected;
    } cases[] = {
        {DecodeAsciiHex, "48 65\n6C6c 6F>ignored", 1000, "Hello"},
        {DecodeAsciiHex, "4865>", 1000, "He"},
        {DecodeAsciiHex, "486", 1000, std::string("H`")},
        {DecodeAsciiHex, "48656C6C6F", 3, "Hel"},
        {DecodeAsciiHex, "", 1000, ""},
        {DecodeAsciiHex, "48G5", 1000, "error: Invalid ASCIIHex data!"},
        {DecodeAscii85, "87cURD_*#TDfTZ)+T~>", 1000, "Hello, world!"},
        {DecodeAscii85, "87cUR D_*#T\r\nDfTZ)+T", 1000, "Hello, world!"},
        {DecodeAscii85, "z@:B~>", 1000, std::string("\0\0\0\0ab", 6)},
        {DecodeAscii85, "zzzz", 6, std::string(6, '\0')},
        {DecodeAscii85, "87cURD_*#TDfTZ)+T", 4, "Hell"},
        {DecodeAscii85, "87cURD", 1000, "error: Invalid ASCII85 data!"},
        {DecodeAscii85, "87cU{D", 1000, "error: Invalid ASCII85 data!"},
        {DecodeAscii85, "s8W-\"~>", 1000, "error: Invalid ASCII85 data!"},
        {DecodeAscii85, "uuuuu", 1000, "error: Invalid ASCII85 data!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Decoded(c.decode, c.text, c.limit), c.expected);
    }
}

}  // namespace
