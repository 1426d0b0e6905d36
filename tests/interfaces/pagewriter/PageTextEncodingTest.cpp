// Text given as UTF-8 reaches the page in WinAnsiEncoding, the encoding the
// page writer's fonts declare.
#include "interfaces/pagewriter/PageTextEncoding.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(PageTextEncoding, CharactersBecomeTheirWinAnsiCodes)
{
    const struct {
        const char* utf8;
        const char* page;
    } cases[] = {
        {"plain (ASCII)\t~", "plain (ASCII)\t~"},
        // Latin-1 letters keep their code; the dash and the euro sign are
        // among the codes 0x80-0x9F.
        {"Gr\xC3\xBC\xC3\x9F"
         "e \xE2\x80\x93 \xC3\x84\xC3\x96\xC3\x9C \xC3\x9F",
         "Gr\xFC\xDF"
         "e \x96 \xC4\xD6\xDC \xDF"},
        {"\xE2\x82\xAC \xC5\xB8 \xE2\x84\xA2 \xC2\xA0\xC3\xBF", "\x80 \x9F \x99 \xA0\xFF"},
        // The encoding has no CJK, no emoji and no C1 control character: one
        // question mark each.
        {"Tokyo \xE6\x9D\xB1\xE4\xBA\xAC", "Tokyo ??"},
        {"\xF0\x9F\x98\x80!", "?!"},
        {"\xC2\x81", "?"},
        // A byte that starts no sequence.
        {"a\xFF"
         "b",
         "a?b"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ZAV::Utf8ToPageText(c.utf8), c.page) << c.utf8;
}

TEST(PageTextEncoding, WellFormedUtf8IsToldFromOtherBytes)
{
    const struct {
        std::string text;
        bool wellFormed;
    } cases[] = {
        {"", true},
        {"ASCII only", true},
        {"\xEF\xBB\xBFGr\xC3\xBC\xC3\x9F"
         "e",
         true},
        {"\xEF\xBF\xBD", true},      // U+FFFD itself
        {"\xF4\x8F\xBF\xBF", true},  // U+10FFFF
        {"Gr\xFC\xDF"
         "e",
         false},                      // Windows-1252
        {"\xC0\xAF", false},          // overlong
        {"\xED\xA0\x80", false},      // a surrogate
        {"\xF4\x90\x80\x80", false},  // past U+10FFFF
        {"\xE2\x82", false},          // cut short
        {"\x80", false},              // a continuation byte alone
    };
    for (const auto& c : cases)
        EXPECT_EQ(ZAV::IsWellFormedUtf8(c.text), c.wellFormed) << c.text;
    EXPECT_FALSE(ZAV::HasNonAscii("plain"));
    EXPECT_TRUE(ZAV::HasNonAscii("\xC3\xBC"));
}

}  // namespace
