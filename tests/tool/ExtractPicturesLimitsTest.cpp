// What -x tells when a picture fails: every log entry is one line whatever
// text it carries (a colour space printed as PDF text), and a write refused
// by the file-size limit names that limit, not a full disk, and ends the
// command at once with one line.
#include "ProgramRunner.h"
#include "interfaces/PdfFileBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using ZAVToolTest::Contains;
using ZAVToolTest::ProgramRunner;
using ZAVToolTest::ReadLines;

// A document of the pages, each showing one picture object made of the
// dictionary entries and the data.
std::string PicturePages(const ProgramRunner& runner, int pages, const std::string& entries, const std::string& data)
{
    ZAVTest::PdfFileBuilder pdf;
    const int catalog = pdf.Reserve();
    const int tree = pdf.Reserve();
    const int picture = pdf.AddStream("/Type /XObject /Subtype /Image " + entries, data);
    std::string kids;
    for (int i = 0; i < pages; ++i)
        kids += std::to_string(pdf.Add("<< /Type /Page /Parent " + std::to_string(tree) +
                                       " 0 R /MediaBox [0 0 64 64] /Resources << /XObject << /Im1 " +
                                       std::to_string(picture) + " 0 R >> >> >>")) +
                " 0 R ";
    pdf.Set(catalog, "<< /Type /Catalog /Pages " + std::to_string(tree) + " 0 R >>");
    pdf.Set(tree, "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages) + " >>");
    const std::string path = runner.File("doc.pdf");
    ZAVTest::WriteText(path, pdf.Build(catalog));
    return path;
}

void ExpectOneLineEach(const std::string& text)
{
    EXPECT_EQ(text.find('\r'), std::string::npos) << text;
}

TEST(ExtractPicturesLimits, APictureWhoseColourSpaceIsPrintedLogsOneLine)
{
    ProgramRunner runner;
    const std::string document =
        PicturePages(runner, 1,
                     "/Width 4 /Height 2 /BitsPerComponent 8 /ColorSpace [/Separation /Spot /DeviceRGB "
                     "<< /FunctionType 2 /Domain [0 1] /C0 [1 1 1] /C1 [1 0 0] /N 1 >>]",
                     "01234567");
    ZAVTest::Run("mkdir -p " + ZAVTest::ShellQuote(runner.File("out")));
    const auto result = runner.Run({"-x", "-f", document, "-z", "out/", "-g", "1", "-o", "log.txt"});
    // The only picture failed: nothing written, the command failed.
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;

    const std::string log = ZAVTest::ReadText(runner.File("log.txt"));
    ExpectOneLineEach(log);
    const std::vector<std::string> lines = ReadLines(runner.File("log.txt"));
    const auto entry = std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
        return line.rfind("Error reading PDF Image  0! Unsupported colorspace [/Separation /Spot /DeviceRGB", 0) == 0;
    });
    ASSERT_NE(entry, lines.end()) << log;
    // The whole colour space, its function included, stands on the entry's line.
    EXPECT_TRUE(Contains(*entry, "/FunctionType 2")) << *entry;
    EXPECT_TRUE(Contains(*entry, "/C1 [1 0 0]")) << *entry;
    EXPECT_EQ(entry->back(), ']') << *entry;
    EXPECT_EQ(lines.back(), "Can't extract pictures of page 1! " + *entry);
    EXPECT_EQ(result.err, "error: " + lines.back() + "\n");
}

// dash counts ulimit -f in blocks of 512 bytes; the picture files are
// several times larger, the log stays well below.
const char kFileSizeLimit[] = "trap '' XFSZ && ulimit -f 8 && ";

TEST(ExtractPicturesLimits, AWriteBeyondTheFileSizeLimitNamesTheLimitAndEndsTheCommand)
{
    ASSERT_TRUE(ZAVTest::HaveTool("/usr/bin/python3"));
    ProgramRunner runner;
    const std::string jpegPath = runner.File("noise.jpg");
    const ZAVTest::RunResult made =
        ZAVTest::Run("/usr/bin/python3 -c \"from PIL import Image; Image.effect_noise((96, 96), 90).convert('RGB')"
                     ".save('" +
                     jpegPath + "', quality=95)\" 2>&1");
    ASSERT_EQ(made.exitCode, 0) << made.output;
    const std::string jpeg = ZAVTest::ReadText(jpegPath);
    ASSERT_GT(jpeg.size(), 4096u * 2);
    const std::string noise = ZAVToolTest::NoiseBytes(96 * 96 * 3, 7);
    const struct {
        const char* name;
        std::string entries;
        std::string data;
        const char* file;
    } cases[] = {
        {"decoded picture", "/Width 96 /Height 96 /BitsPerComponent 8 /ColorSpace /DeviceRGB", noise, "doc_1_1.png"},
        {"stored JPEG", "/Width 96 /Height 96 /BitsPerComponent 8 /ColorSpace /DeviceRGB /Filter /DCTDecode", jpeg,
         "doc_1_1.jpg"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Two pages: were the refusal taken for a fault of the picture, the
        // second page would be tried as well.
        const std::string document = PicturePages(runner, 2, c.entries, c.data);
        ZAVTest::Run("rm -rf " + ZAVTest::ShellQuote(runner.File("out")) + " && mkdir " +
                     ZAVTest::ShellQuote(runner.File("out")));
        runner.SetShellSetup(kFileSizeLimit);
        const auto result = runner.Run({"-x", "-f", document, "-z", "out/", "-g", "-1", "-o", "log.txt"});
        runner.SetShellSetup("");

        EXPECT_EQ(result.exitCode, 2);
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
        EXPECT_EQ(result.err.rfind("error: Can't extract pictures of page 1! ", 0), 0u) << result.err;
        EXPECT_TRUE(Contains(result.err, "The file would exceed the file size limit.")) << result.err;
        EXPECT_FALSE(Contains(result.err, "not enough space")) << result.err;
        EXPECT_FALSE(Contains(result.err, "  ")) << result.err;
        EXPECT_TRUE(ZAVTest::FolderNames(runner.File("out")).empty());
        const std::string log = ZAVTest::ReadText(runner.File("log.txt"));
        EXPECT_FALSE(Contains(log, "page 2")) << log;
        const std::vector<std::string> lines = ReadLines(runner.File("log.txt"));
        ASSERT_FALSE(lines.empty());
        EXPECT_TRUE(Contains(lines.back(), result.err.substr(7, result.err.size() - 8))) << lines.back();
    }
}

}  // namespace
