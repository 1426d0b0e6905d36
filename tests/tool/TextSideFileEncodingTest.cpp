// The text file beside a picture: UTF-8 (with or without a byte-order mark)
// is read as UTF-8, any other file byte for byte as Windows-1252; the page
// holds the characters in its own encoding, as pdftotext reads them back.
#include "ProgramRunner.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using ZAVTest::ShellQuote;
using ZAVToolTest::ProgramRunner;

// "Grüße – ÄÖÜ ß" in UTF-8 and in Windows-1252.
const char kUtf8Text[] = "Gr\xC3\xBC\xC3\x9F"
                         "e \xE2\x80\x93 \xC3\x84\xC3\x96\xC3\x9C \xC3\x9F";
const char kWindowsText[] = "Gr\xFC\xDF"
                            "e \x96 \xC4\xD6\xDC \xDF";

struct SideFileCase {
    const char* name;
    std::string file;
    // The text's line as pdftotext gives it in UTF-8.
    std::string shown;
};

class TextSideFile : public ::testing::TestWithParam<SideFileCase> {};

TEST_P(TextSideFile, GivesThePageItsCharacters)
{
    ASSERT_TRUE(ZAVTest::HaveTool("pdftotext"));
    const SideFileCase& c = GetParam();
    ProgramRunner runner;
    const std::string pictures = runner.File("pics");
    const ZAVTest::RunResult made = ZAVTest::Run(
        "mkdir -p " + ShellQuote(pictures) + " && /usr/bin/python3 -c \"import sys; from PIL import Image; " +
        "Image.new('L', (400, 300), 200).save(sys.argv[1] + '/a.png', dpi=(72, 72))\" " + ShellQuote(pictures) +
        " 2>&1");
    ASSERT_EQ(made.exitCode, 0) << made.output;
    ZAVTest::WriteText(pictures + "/a.txt", c.file);
    const std::string pdf = runner.File("doc.pdf");
    const auto result = runner.Run({"-i", "-w", pictures, "-m", "*.png", "-f", pdf});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const ZAVTest::RunResult text = ZAVTest::Run("pdftotext -enc UTF-8 " + ShellQuote(pdf) + " - 2>&1");
    ASSERT_EQ(text.exitCode, 0) << text.output;
    EXPECT_EQ(text.output, c.shown + "\n\n\f") << text.output;
}

INSTANTIATE_TEST_SUITE_P(Encodings, TextSideFile,
                         ::testing::Values(SideFileCase{"Utf8", std::string(kUtf8Text) + "\n", kUtf8Text},
                                           SideFileCase{"Utf8WithByteOrderMark",
                                                        "\xEF\xBB\xBF" + std::string(kUtf8Text) + "\r\n", kUtf8Text},
                                           SideFileCase{"Windows1252", std::string(kWindowsText) + "\n", kUtf8Text},
                                           // CJK has no code in the page's encoding.
                                           SideFileCase{"Utf8BeyondTheEncoding", "Tokyo \xE6\x9D\xB1\xE4\xBA\xAC\n",
                                                        "Tokyo ??"}),
                         [](const ::testing::TestParamInfo<SideFileCase>& info) { return info.param.name; });

}  // namespace
