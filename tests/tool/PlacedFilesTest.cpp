// The files -x and -s place a batch at a time, as a user meets them: every
// picture kept however few descriptors the process has, a run stopped by a
// signal keeping what it finished, page text the disk lost cut back.
#include "ProgramRunner.h"
#include "foundation/coding/ZlibCoding.h"
#include "interfaces/PdfFileBuilder.h"
#include "support/FailingSync.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using ZAVTest::ShellQuote;
using ZAVToolTest::Contains;
using ZAVToolTest::NoiseBytes;
using ZAVToolTest::ProgramRunner;
using ZAVToolTest::ReadLines;

// A small colour JPEG of its own for each seed, as Pillow codes it.
std::string SmallJpeg(const ProgramRunner& runner, int seed)
{
    const std::string path = runner.File("small.jpg");
    const ZAVTest::RunResult made =
        ZAVTest::Run("/usr/bin/python3 -c \"from PIL import Image; Image.new('RGB', (16, 12), (" +
                     std::to_string(seed % 256) + ", 80, 160)).save('" + path + "')\" 2>&1");
    EXPECT_EQ(made.exitCode, 0) << made.output;
    return ZAVTest::ReadText(path);
}

// Pages with two pictures each: a Flate grey noise picture of the side
// (written decoded, as .png) and a JPEG (written byte for byte, as .jpg).
std::string TwoPicturePages(const ProgramRunner& runner, int pages, int side)
{
    std::vector<std::string> jpegs;
    for (int seed = 0; seed < 4; ++seed)
        jpegs.push_back(SmallJpeg(runner, 60 * seed));
    ZAVTest::PdfFileBuilder pdf;
    const int catalog = pdf.Reserve();
    const int tree = pdf.Reserve();
    std::string kids;
    for (int i = 0; i < pages; ++i) {
        const std::string samples = NoiseBytes(static_cast<size_t>(side) * side, 11 + i);
        const std::vector<uint8_t> coded =
            ZAV::ZlibCompress(reinterpret_cast<const uint8_t*>(samples.data()), samples.size());
        const std::string size = "/Width " + std::to_string(side) + " /Height " + std::to_string(side);
        const int grey = pdf.AddStream("/Type /XObject /Subtype /Image " + size +
                                           " /BitsPerComponent 8 /ColorSpace /DeviceGray /Filter /FlateDecode",
                                       std::string(coded.begin(), coded.end()));
        const int jpeg = pdf.AddStream("/Type /XObject /Subtype /Image /Width 16 /Height 12 /BitsPerComponent 8 "
                                       "/ColorSpace /DeviceRGB /Filter /DCTDecode",
                                       jpegs[i % jpegs.size()]);
        const int content = pdf.AddStream("", "q 50 0 0 50 0 0 cm /Im1 Do Q q 20 0 0 15 60 60 cm /Im2 Do Q");
        kids += std::to_string(pdf.Add("<< /Type /Page /Parent " + std::to_string(tree) +
                                       " 0 R /MediaBox [0 0 100 100] /Resources << /XObject << /Im1 " +
                                       std::to_string(grey) + " 0 R /Im2 " + std::to_string(jpeg) +
                                       " 0 R >> >> /Contents " + std::to_string(content) + " 0 R >>")) +
                " 0 R ";
    }
    pdf.Set(catalog, "<< /Type /Catalog /Pages " + std::to_string(tree) + " 0 R >>");
    pdf.Set(tree, "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages) + " >>");
    return pdf.Build(catalog);
}

size_t OkLines(const std::string& log)
{
    const std::vector<std::string> lines = ReadLines(log);
    return static_cast<size_t>(std::count_if(lines.begin(), lines.end(), [](const std::string& line) {
        return line.size() >= 3 && line.compare(line.size() - 3, 3, "Ok.") == 0;
    }));
}

}  // namespace

// Each picture is kept whatever the descriptor limit and whatever
// descriptors the parent left open: the batch holds no more files than the
// free descriptors allow, and makes room when a file finds none.
TEST(PlacedFiles, EveryPictureIsKeptHoweverFewTheDescriptors)
{
    ProgramRunner runner;
    constexpr int kPages = 40;
    const std::string document = runner.File("doc.pdf");
    ZAVTest::WriteText(document, TwoPicturePages(runner, kPages, 24));
    // bash: a parent that holds descriptors 10 to 55 of 64 as it starts us.
    const std::string holdMost =
        "ulimit -n 64 && bash -c 'for fd in $(seq 10 55); do eval \"exec $fd</dev/null\"; done; exec \"$@\"' holder ";
    const struct {
        const char* name;
        std::string setup;
    } cases[] = {{"ulimit -n 16", "ulimit -n 16 && "}, {"46 of 64 held by the parent", holdMost}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string folder = runner.File(std::string("out-") + (c.setup.size() < 20 ? "limit" : "held"));
        ZAVTest::Run("mkdir -p " + ShellQuote(folder));
        runner.SetShellSetup(c.setup);
        const auto result = runner.Run({"-x", "-f", document, "-z", folder + "/", "-g", "-1", "-o", "log.txt"});
        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(ZAVTest::FolderNames(folder).size(), size_t(2 * kPages));
        EXPECT_EQ(OkLines(runner.File("log.txt")), size_t(2 * kPages));
        ZAVTest::Run("rm -f " + ShellQuote(runner.File("log.txt")));
    }
}

// SIGTERM or SIGINT while -x runs: the run stops before its next picture,
// puts every picture it finished in place with its line, and ends by the
// signal. What is kept is whole.
TEST(PlacedFiles, AStoppedRunKeepsThePicturesItFinished)
{
    ProgramRunner runner;
    constexpr int kPages = 1500;
    const std::string document = runner.File("doc.pdf");
    ZAVTest::WriteText(document, TwoPicturePages(runner, kPages, 16));
    const std::string reference = runner.File("ref");
    ZAVTest::Run("mkdir -p " + ShellQuote(reference));
    ASSERT_EQ(runner.Run({"-x", "-f", document, "-z", reference + "/", "-g", "-1"}).exitCode, 0);
    // The stop comes once the log shows the fifth page begun. SIGINT is
    // not ignored, as it would be for a job the shell runs in the
    // background.
    ZAVTest::WriteText(runner.File("stop-when-logged.sh"),
                       "sig=$1; shift\nenv --default-signal=INT \"$@\" & job=$!\n"
                       "while kill -0 $job 2>/dev/null && ! grep -q 'of page 5 ' log.txt 2>/dev/null; do "
                       "sleep 0.01; done\nkill -$sig $job; wait $job\n");
    const struct {
        const char* name;
        int number;
    } signals[] = {{"TERM", SIGTERM}, {"INT", SIGINT}};
    for (const auto& signal : signals) {
        SCOPED_TRACE(signal.name);
        const std::string folder = runner.File(std::string("out-") + signal.name);
        ZAVTest::Run("mkdir -p " + ShellQuote(folder) + " && rm -f " + ShellQuote(runner.File("log.txt")));
        runner.SetShellSetup("sh stop-when-logged.sh " + std::string(signal.name) + " ");
        const auto result = runner.Run({"-x", "-f", document, "-z", folder + "/", "-g", "-1", "-o", "log.txt"});
        EXPECT_EQ(result.exitCode, 128 + signal.number) << result.err;
        const size_t kept = ZAVTest::FolderNames(folder).size();
        EXPECT_GE(kept, 8u);
        EXPECT_LT(kept, size_t(2 * kPages));
        // Every picture begun was finished and told of: the run stopped
        // between two pictures.
        const std::vector<std::string> lines = ReadLines(runner.File("log.txt"));
        const size_t begun = static_cast<size_t>(std::count_if(
            lines.begin(), lines.end(), [](const std::string& line) { return line.rfind("Save ", 0) == 0; }));
        EXPECT_EQ(OkLines(runner.File("log.txt")), kept);
        EXPECT_EQ(begun, kept);
        ZAVToolTest::ExpectEveryPictureWhole(folder, reference);
    }
}

// -s onto a disk that loses the page text at write-back: the command fails
// with one line, no page is logged saved, a text file it made is gone and
// an earlier one is back at its earlier length.
TEST(PlacedFiles, PageTextTheDiskLostIsCutBack)
{
    ProgramRunner runner;
    const std::string document = runner.File("doc.pdf");
    ZAVTest::WriteText(document, TwoPicturePages(runner, 3, 8));
    const std::string text = runner.File("doc_Content.txt");
    const char* earlierTexts[] = {nullptr, "earlier text\n"};
    for (const char* earlier : earlierTexts) {
        SCOPED_TRACE(earlier ? "earlier file" : "new file");
        ZAVTest::Run("rm -f " + ShellQuote(text) + " " + ShellQuote(runner.File("log.txt")));
        if (earlier)
            ZAVTest::WriteText(text, earlier);
        const int outcome = ZAVTest::WithFailingSyncs(EIO, [&] {
            const auto result = runner.Run({"-s", "-f", document, "-o", "log.txt"});
            const bool oneLine = std::count(result.err.begin(), result.err.end(), '\n') == 1;
            const bool named = Contains(result.err, "error: Can't write file '" + text +
                                                        "'! The device could not read or write the data.");
            return result.exitCode != 2 ? 1 : !oneLine || !named ? 2 : 0;
        });
        EXPECT_EQ(outcome, 0);
        if (earlier)
            EXPECT_EQ(ZAVTest::ReadText(text), earlier);
        else
            EXPECT_FALSE(ZAVTest::FileExists(text));
        EXPECT_FALSE(Contains(ZAVTest::ReadText(runner.File("log.txt")), "Content of page"));
    }
}
