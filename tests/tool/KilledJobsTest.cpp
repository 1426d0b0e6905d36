// A job killed at any moment leaves in its output folder only whole files:
// an output is written unnamed and gets its name once it is whole.
#include "ProgramRunner.h"
#include "foundation/coding/ZlibCoding.h"
#include "interfaces/PdfFileBuilder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using ZAVTest::ShellQuote;
using ZAVToolTest::CheckedPageCount;
using ZAVToolTest::NoiseBytes;
using ZAVToolTest::ProgramRunner;

// Moments of a kill, as parts of the time an uninterrupted run takes.
const double kKillMoments[] = {0.2, 0.4, 0.6, 0.8, 0.9, 1.0};

// pages pages, each showing one grey noise picture of side x side, Flate-coded.
std::string NoisePagesDocument(int pages, int side)
{
    ZAVTest::PdfFileBuilder pdf;
    const int catalog = pdf.Reserve();
    const int tree = pdf.Reserve();
    std::string kids;
    for (int i = 0; i < pages; ++i) {
        const std::string samples = NoiseBytes(static_cast<size_t>(side) * side, 7 + i);
        const std::vector<uint8_t> coded =
            ZAV::ZlibCompress(reinterpret_cast<const uint8_t*>(samples.data()), samples.size());
        const int picture = pdf.AddStream("/Type /XObject /Subtype /Image /Width " + std::to_string(side) +
                                              " /Height " + std::to_string(side) +
                                              " /BitsPerComponent 8 /ColorSpace /DeviceGray /Filter /FlateDecode",
                                          std::string(coded.begin(), coded.end()));
        const int content = pdf.AddStream("", "q 100 0 0 100 0 0 cm /Im1 Do Q");
        kids += std::to_string(pdf.Add("<< /Type /Page /Parent " + std::to_string(tree) +
                                       " 0 R /MediaBox [0 0 100 100] /Resources << /XObject << /Im1 " +
                                       std::to_string(picture) + " 0 R >> >> /Contents " + std::to_string(content) +
                                       " 0 R >>")) +
                " 0 R ";
    }
    pdf.Set(catalog, "<< /Type /Catalog /Pages " + std::to_string(tree) + " 0 R >>");
    pdf.Set(tree, "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages) + " >>");
    return pdf.Build(catalog);
}

// Seconds an uninterrupted run takes.
double TimedRun(const ProgramRunner& runner, const std::vector<std::string>& arguments)
{
    const auto start = std::chrono::steady_clock::now();
    const auto result = runner.Run(arguments);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// From now on the runner's program is killed (SIGKILL) after the seconds.
void KillAfter(ProgramRunner& runner, double seconds)
{
    runner.SetShellSetup("timeout -s KILL " + std::to_string(seconds) + " ");
}

}  // namespace

TEST(KilledJobs, PicturesToPdfLeaveAWholeDocumentOrNothing)
{
    ASSERT_TRUE(ZAVTest::HaveTool("qpdf"));
    ProgramRunner runner;
    const std::string pictures = runner.File("pics");
    ZAVToolTest::WriteNoisePictures(pictures, 12, 300, 200, true);
    // Killed as soon as the output folder shows a file.
    ZAVTest::WriteText(runner.File("kill-when-shown.sh"),
                       "folder=$1; shift\n\"$@\" & job=$!\n"
                       "while kill -0 $job 2>/dev/null && [ -z \"$(ls -A \"$folder\")\" ]; do :; done\n"
                       "kill -KILL $job 2>/dev/null; wait $job\n");
    for (int run = 0; run < 3; ++run) {
        SCOPED_TRACE(run);
        const std::string folder = runner.File("out" + std::to_string(run));
        ZAVTest::Run("mkdir -p " + ShellQuote(folder));
        runner.SetShellSetup("sh kill-when-shown.sh " + ShellQuote(folder) + " ");
        runner.Run({"-i", "-w", pictures, "-f", folder + "/doc.pdf"});
        const std::vector<std::string> names = ZAVTest::FolderNames(folder);
        ASSERT_LE(names.size(), 1u);
        if (!names.empty()) {
            EXPECT_EQ(names.front(), "doc.pdf");
            EXPECT_EQ(CheckedPageCount(folder + "/doc.pdf"), 12);
        }
    }
}

TEST(KilledJobs, APageCopyKilledDuringItsSaveLeavesNothingOrAWholeDocument)
{
    ASSERT_TRUE(ZAVTest::HaveTool("qpdf"));
    ProgramRunner runner;
    const std::string document = runner.File("doc.pdf");
    // Incompressible pictures make the save the longest part of the run.
    ZAVTest::WriteText(document, NoisePagesDocument(1, 3000));
    const double seconds = TimedRun(runner, {"-p", "-f", document, "-z", runner.File("page.pdf")});
    ASSERT_EQ(CheckedPageCount(runner.File("page.pdf")), 1);
    for (double moment : kKillMoments) {
        SCOPED_TRACE(moment);
        const std::string folder = runner.File("out" + std::to_string(static_cast<int>(moment * 100)));
        ZAVTest::Run("mkdir -p " + ShellQuote(folder));
        KillAfter(runner, seconds * moment);
        runner.Run({"-p", "-f", document, "-z", folder + "/page.pdf"});
        const std::vector<std::string> names = ZAVTest::FolderNames(folder);
        ASSERT_LE(names.size(), 1u);
        if (!names.empty()) {
            EXPECT_EQ(names.front(), "page.pdf");
            EXPECT_EQ(CheckedPageCount(folder + "/page.pdf"), 1);
        }
    }
}

TEST(KilledJobs, PicturesKilledWhileWrittenLeaveOnlyWholeOnes)
{
    ProgramRunner runner;
    const std::string document = runner.File("doc.pdf");
    ZAVTest::WriteText(document, NoisePagesDocument(12, 400));
    const std::string reference = runner.File("ref");
    ZAVTest::Run("mkdir -p " + ShellQuote(reference));
    const double seconds = TimedRun(runner, {"-x", "-f", document, "-z", reference + "/", "-g", "-1"});
    ASSERT_EQ(ZAVTest::FolderNames(reference).size(), 12u);
    for (double moment : kKillMoments) {
        SCOPED_TRACE(moment);
        const std::string folder = runner.File("out" + std::to_string(static_cast<int>(moment * 100)));
        ZAVTest::Run("mkdir -p " + ShellQuote(folder));
        // Each run replaces the pictures an earlier one left.
        ZAVTest::Run("cp " + ShellQuote(reference) + "/doc_1_1.png " + ShellQuote(folder));
        KillAfter(runner, seconds * moment);
        runner.Run({"-x", "-f", document, "-z", folder + "/", "-g", "-1"});
        // Every file is one of the pictures, whole: its pixels those of the
        // picture an uninterrupted run wrote.
        ZAVToolTest::ExpectEveryPictureWhole(folder, reference);
    }
}
