// A disk that fills up while a command writes is no fault of the page or
// picture being written: every later one would meet it too. The command
// ends at once (exit code 2, one line of text on standard error and in the
// log), nothing is written after the failure, and what was written before
// it stays whole.
#include "ProgramRunner.h"
#include "interfaces/PdfFileBuilder.h"
#include "support/FullDisk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using ZAVTest::CFullDisk;
using ZAVTest::ShellQuote;
using ZAVToolTest::Contains;
using ZAVToolTest::ProgramRunner;
using ZAVToolTest::ReadLines;
using ZAVToolTest::WriteNoisePictures;

constexpr size_t kDiskBytes = 1 << 20;

// One line on standard error, "error: " and the text.
void ExpectOneErrorLine(const ZAVToolTest::ProgramResult& result, const std::string& part, const CFullDisk& disk)
{
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(result.err.rfind("error: ", 0), 0u) << result.err;
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
    EXPECT_TRUE(Contains(result.err, part)) << result.err;
    EXPECT_TRUE(Contains(result.err, disk.Reason())) << result.err;
}

// A colour noise picture of the side as Pillow codes it in JPEG.
std::string NoiseJpeg(const ProgramRunner& runner, int side, int quality)
{
    const std::string path = runner.File("noise.jpg");
    const ZAVTest::RunResult made =
        ZAVTest::Run("/usr/bin/python3 -c \"from PIL import Image; Image.effect_noise((" + std::to_string(side) + ", " +
                     std::to_string(side) + "), 90).convert('RGB').save('" + path +
                     "', quality=" + std::to_string(quality) + ")\" 2>&1");
    EXPECT_EQ(made.exitCode, 0) << made.output;
    return ZAVTest::ReadText(path);
}

// One page per picture (JPEG, written byte for byte by -x), or per content
// stream when no pictures are given.
std::string PagesDocument(const std::vector<std::string>& jpegs, const std::vector<std::string>& contents)
{
    ZAVTest::PdfFileBuilder pdf;
    const int catalog = pdf.Reserve();
    const int tree = pdf.Reserve();
    std::string kids;
    const size_t count = std::max(jpegs.size(), contents.size());
    for (size_t i = 0; i < count; ++i) {
        std::string page = "<< /Type /Page /Parent " + std::to_string(tree) + " 0 R /MediaBox [0 0 100 100]";
        if (i < jpegs.size())
            page += " /Resources << /XObject << /Im1 " +
                    std::to_string(pdf.AddStream("/Type /XObject /Subtype /Image /Width 8 /Height 8 "
                                                 "/BitsPerComponent 8 /ColorSpace /DeviceRGB /Filter /DCTDecode",
                                                 jpegs[i])) +
                    " 0 R >> >>";
        const std::string content = i < contents.size() ? contents[i] : "q 100 0 0 100 0 0 cm /Im1 Do Q";
        page += " /Contents " + std::to_string(pdf.AddStream("", content)) + " 0 R >>";
        kids += std::to_string(pdf.Add(page)) + " 0 R ";
    }
    pdf.Set(catalog, "<< /Type /Catalog /Pages " + std::to_string(tree) + " 0 R >>");
    pdf.Set(tree, "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(count) + " >>");
    return pdf.Build(catalog);
}

TEST(FullDisk, ExtractingAllPagesEndsAtThePictureThatFindsNoRoom)
{
    ProgramRunner runner;
    const std::string small = NoiseJpeg(runner, 16, 75);
    const std::string large = NoiseJpeg(runner, 780, 95);
    ASSERT_LT(small.size(), 4096u);
    ASSERT_GT(large.size(), 500u * 1024);
    const std::string document = runner.File("doc.pdf");
    // The fourth page's picture would fit again: it must not be written.
    ZAVTest::WriteText(document, PagesDocument({small, small, large, small}, {}));
    CFullDisk disk(runner.File("disk"), kDiskBytes);
    disk.LeaveFree(300 * 1024);
    runner.SetShellSetup(disk.ShellSetup());

    const auto result = runner.Run({"-x", "-f", document, "-z", disk.Path() + "/", "-g", "-1", "-o", "log.txt"});
    const std::string third = disk.File("doc_3_1.jpg");
    ExpectOneErrorLine(result, "Can't extract pictures of page 3! Error writing file '" + third + "'!", disk);
    EXPECT_EQ(disk.Names(), (std::vector<std::string>{"doc_1_1.jpg", "doc_2_1.jpg"}));
    EXPECT_EQ(ZAVTest::ReadText(disk.File("doc_1_1.jpg")), small);
    EXPECT_EQ(ZAVTest::ReadText(disk.File("doc_2_1.jpg")), small);
    // The failure ends the open line of the picture, and the log.
    const std::vector<std::string> lines = ReadLines(runner.File("log.txt"));
    ASSERT_FALSE(lines.empty());
    ASSERT_GT(result.err.size(), 8u);
    EXPECT_EQ(lines.back(),
              "Save rawpicture 1 of page 3 to '" + third + "' ... " + result.err.substr(7, result.err.size() - 8));
    EXPECT_FALSE(Contains(ZAVTest::ReadText(runner.File("log.txt")), "page 4"));
}

TEST(FullDisk, SyntaxCheckKeepsTheWholePagesBeforeTheFirstOneLost)
{
    ProgramRunner runner;
    CFullDisk disk(runner.File("disk"), kDiskBytes);
    // Pages of 10, 10, 10 and 30 KB and then a small one that would fit.
    std::vector<std::string> contents;
    for (size_t kilobytes : {10u, 10u, 10u, 30u, 1u}) {
        std::string content;
        while (content.size() < kilobytes * 1024)
            content += "0 0 m 10 10 l S\n";
        contents.push_back(content);
    }
    const std::string document = disk.File("doc.pdf");
    ZAVTest::WriteText(document, PagesDocument({}, contents));
    disk.LeaveFree(40 * 1024);
    runner.SetShellSetup(disk.ShellSetup());

    const auto result = runner.Run({"-s", "-f", document, "-o", "log.txt"});
    ExpectOneErrorLine(result, "Can't write file '" + disk.File("doc_Content.txt") + "'!", disk);
    std::string kept;
    for (int page = 0; page < 3; ++page)
        kept += "Page " + std::to_string(page) + ":\n" + contents[page] + "\n\n\n";
    EXPECT_EQ(ZAVTest::ReadText(disk.File("doc_Content.txt")), kept);
    const std::vector<std::string> lines = ReadLines(runner.File("log.txt"));
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2], "\tSaving content of Page 3:");
    EXPECT_EQ("error: " + lines.back() + "\n", result.err);
}

// Grey pictures: their coding writes nowhere but to the output, also where
// the full disk falls back to a file-size limit for every file.
TEST(FullDisk, PicturesIntoAFullFolderLeaveNothingThere)
{
    ProgramRunner runner;
    const std::string pictures = runner.File("pics");
    WriteNoisePictures(pictures, 3, 200, 150, false);
    for (const char* command : {"-i", "-l"}) {
        SCOPED_TRACE(command);
        CFullDisk disk(runner.File(std::string("disk") + command), kDiskBytes);
        disk.Fill();
        runner.SetShellSetup(disk.ShellSetup());
        const auto result = runner.Run({command, "-w", pictures, "-f", disk.File("out.pdf"), "-o", "log.txt"});
        ExpectOneErrorLine(result, "error: ", disk);
        EXPECT_EQ(disk.Names(), std::vector<std::string>{});
        const std::vector<std::string> lines = ReadLines(runner.File("log.txt"));
        ASSERT_FALSE(lines.empty());
        EXPECT_TRUE(Contains(lines.back(), disk.Reason())) << lines.back();
    }
}

}  // namespace
