// The extractpicture command on pages whose pictures cannot be read: with
// nothing written it fails (exit code 2, "error: TEXT" on standard error,
// the log keeping every line), for one page as for all pages; a page
// without pictures, or a failed picture beside a written one, is no failure.
#include "ProgramRunner.h"
#include "interfaces/PdfFileBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using ZAVToolTest::ProgramRunner;
using ZAVToolTest::ReadLines;

// An 8-bit grey picture of 4 x 2 samples, unfiltered.
const char kGoodPicture[] = "/Type /XObject /Subtype /Image /Name /Good /Width 4 /Height 2 /BitsPerComponent 8 "
                            "/ColorSpace /DeviceGray";
// Four bits a sample: the reader refuses it.
const char kBadPicture[] = "/Type /XObject /Subtype /Image /Name /Bad /Width 4 /Height 2 /BitsPerComponent 4 "
                           "/ColorSpace /DeviceGray";

// One page per entry of pages: "bad", "good", "both" or "none".
std::string MakeDocument(const ProgramRunner& runner, const std::vector<std::string>& pages)
{
    ZAVTest::PdfFileBuilder pdf;
    const int catalog = pdf.Reserve();
    const int tree = pdf.Reserve();
    const int good = pdf.AddStream(kGoodPicture, "01234567");
    const int bad = pdf.AddStream(kBadPicture, "0123");
    std::string kids;
    for (const std::string& kind : pages) {
        std::string objects;
        if (kind == "bad" || kind == "both")
            objects += "/B " + std::to_string(bad) + " 0 R ";
        if (kind == "good" || kind == "both")
            objects += "/G " + std::to_string(good) + " 0 R ";
        const std::string resources = objects.empty() ? "" : "/Resources << /XObject << " + objects + ">> >> ";
        kids += std::to_string(pdf.Add("<< /Type /Page /Parent " + std::to_string(tree) + " 0 R /MediaBox [0 0 4 2] " +
                                       resources + ">>")) +
                " 0 R ";
    }
    pdf.Set(catalog, "<< /Type /Catalog /Pages " + std::to_string(tree) + " 0 R >>");
    pdf.Set(tree, "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages.size()) + " >>");
    const std::string path = runner.File("doc.pdf");
    ZAVTest::WriteText(path, pdf.Build(catalog));
    return path;
}

// extractpicture of the page (-g) of a document of those pages, into an
// emptied folder out/, logging to log.txt.
ZAVToolTest::ProgramResult ExtractPictures(const ProgramRunner& runner, const std::vector<std::string>& pages,
                                           const std::string& page)
{
    const std::string document = MakeDocument(runner, pages);
    ZAVTest::Run("rm -rf " + ZAVTest::ShellQuote(runner.File("out")) + " && mkdir " +
                 ZAVTest::ShellQuote(runner.File("out")));
    return runner.Run({"-x", "-f", document, "-z", "out/", "-g", page, "-o", "log.txt"});
}

const char kBadLine[] = "Error reading PDF Image /Bad 0! Invalid image BitsPerComponent value! (4)";

TEST(ExtractPicturesFailure, FailsWhenPicturesFailedAndNoneWasWritten)
{
    ProgramRunner runner;
    struct Case {
        std::vector<std::string> pages;
        std::string page;
        std::string failedPage;
    };
    const Case cases[] = {
        {{"bad"}, "1", "1"},
        {{"bad"}, "-1", "1"},
        {{"none", "bad", "none"}, "-1", "2"},
        {{"none", "bad"}, "2", "2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.pages.size()) + " pages, -g " + c.page);
        const auto result = ExtractPictures(runner, c.pages, c.page);
        const std::string failure = "Can't extract pictures of page " + c.failedPage + "! " + kBadLine;
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_EQ(result.err, "error: " + failure + "\n");
        const std::vector<std::string> lines = ReadLines(runner.File("log.txt"));
        ASSERT_GE(lines.size(), 3u);
        // The picture's own line and the page's line stay; the failure ends the log.
        const std::vector<std::string> pageLines = {kBadLine,
                                                    "No supported pictures found on page " + c.failedPage + "!"};
        const auto found = std::search(lines.begin(), lines.end(), pageLines.begin(), pageLines.end());
        EXPECT_NE(found, lines.end());
        EXPECT_EQ(lines.back(), failure);
        EXPECT_TRUE(ZAVTest::FolderNames(runner.File("out")).empty());
    }
}

TEST(ExtractPicturesFailure, SucceedsWithoutPicturesOrWithOneWritten)
{
    ProgramRunner runner;
    struct Case {
        std::vector<std::string> pages;
        std::string page;
        size_t files;
    };
    const Case cases[] = {
        {{"none"}, "1", 0}, {{"none", "none"}, "-1", 0}, {{"bad", "none"}, "2", 0},
        {{"both"}, "1", 1}, {{"bad", "good"}, "-1", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.pages.size()) + " pages, -g " + c.page);
        const auto result = ExtractPictures(runner, c.pages, c.page);
        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(result.err, "");
        EXPECT_EQ(ZAVTest::FolderNames(runner.File("out")).size(), c.files);
    }
}

}  // namespace
