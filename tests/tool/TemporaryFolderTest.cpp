// The temporary folder as -i meets it on a small machine: a full one costs
// no picture (the coded bytes are then held in memory), and a job killed
// while it codes leaves nothing there, since the document's stream store
// has no name.
#include "ProgramRunner.h"
#include "support/FullDisk.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ZAVTest::CFullDisk;
using ZAVTest::ShellQuote;
using ZAVToolTest::ProgramRunner;

// Guards against a hang, not speed: the third picture is begun within 3 s
// of the job's start on a busy core.
constexpr int kMostSecondsBeforeTheThirdPicture = 120;

// Photo-like colour pictures p00.png ... in folder, coded JPEG 2000 by -i.
void MakeColourPictures(const std::string& folder, int count, int width, int height)
{
    const std::string script = "import numpy as np, os\nfrom PIL import Image\nos.makedirs('" + folder +
                               "', exist_ok=True)\nW, H = " + std::to_string(width) + ", " + std::to_string(height) +
                               "\nfor i in range(" + std::to_string(count) +
                               "):\n"
                               "    r = np.random.default_rng(i)\n"
                               "    y, x = np.mgrid[0:H, 0:W] / np.array([H, W]).reshape(2, 1, 1)\n"
                               "    a = np.dstack([128 + 90 * np.sin(x * (3 + c + i) * 3.1 + y * (2 + c))"
                               " for c in range(3)]) + r.normal(0, 8, (H, W, 3))\n"
                               "    Image.fromarray(a.clip(0, 255).astype(np.uint8), 'RGB').save('" +
                               folder + "/p%02d.png' % i, dpi=(300, 300))\n";
    const ZAVTest::RunResult made = ZAVTest::Run("/usr/bin/python3 -c " + ShellQuote(script));
    ASSERT_EQ(made.exitCode, 0) << made.output;
}

// What pdfimages lists of the document: one line per picture, its coding
// in the ninth column.
std::vector<std::string> PictureCodings(const std::string& pdf)
{
    EXPECT_TRUE(ZAVTest::HaveTool("pdfimages"));
    const ZAVTest::RunResult list = ZAVTest::Run("pdfimages -list " + ShellQuote(pdf) + " | awk 'NR > 2 { print $9 }'");
    EXPECT_EQ(list.exitCode, 0) << list.output;
    std::vector<std::string> codings;
    size_t start = 0;
    for (size_t end; (end = list.output.find('\n', start)) != std::string::npos; start = end + 1)
        codings.push_back(list.output.substr(start, end - start));
    return codings;
}

TEST(TemporaryFolder, AFullOneCostsNoPicture)
{
    ProgramRunner runner;
    const std::string pictures = runner.File("pics");
    MakeColourPictures(pictures, 3, 700, 500);
    CFullDisk disk(runner.File("tmp"));
    // Without a small disk of its own, a folder nothing can be made in.
    if (disk.Mounted())
        disk.Fill();
    else
        disk.MakeReadOnly();
    runner.SetShellSetup("export TMPDIR=" + ShellQuote(disk.Path()) + " && ");
    const std::string pdf = runner.File("out.pdf");
    const auto result = runner.Run({"-i", "-w", pictures, "-m", "*.png", "-f", pdf});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(PictureCodings(pdf), (std::vector<std::string>{"jpx", "jpx", "jpx"}));
    const std::vector<std::string> left = ZAVTest::FolderNames(disk.Path());
    EXPECT_EQ(left, disk.Mounted() ? std::vector<std::string>{"filler"} : std::vector<std::string>{});
}

TEST(TemporaryFolder, AJobKilledWhileCodingLeavesNothingThere)
{
    ProgramRunner runner;
    const std::string pictures = runner.File("pics");
    MakeColourPictures(pictures, 4, 900, 700);
    const std::string temporary = runner.File("tmp");
    const std::string log = runner.File("log.txt");
    // Killed once the third picture is being coded: the first two wait in
    // the store by then. The log is looked at 20 times a second.
    const std::string script =
        "exec 2>/dev/null; mkdir " + ShellQuote(temporary) + " && TMPDIR=" + ShellQuote(temporary) + " " +
        ShellQuote(ZAVTest::BinPath("ZAVPdf")) + " -i -w " + ShellQuote(pictures) + " -m '*.png' -f " +
        ShellQuote(runner.File("out.pdf")) + " -o " + ShellQuote(log) +
        " >/dev/null 2>&1 & job=$!; "
        "for i in $(seq " +
        std::to_string(kMostSecondsBeforeTheThirdPicture * 20) + "); do grep -q p02 " + ShellQuote(log) +
        " 2>/dev/null && break; sleep 0.05; done; "
        "kill -9 $job; wait $job; grep -c Loading " +
        ShellQuote(log);
    const ZAVTest::RunResult killed = ZAVTest::Run(script);
    EXPECT_EQ(killed.output, "3\n");
    EXPECT_TRUE(ZAVTest::FolderNames(temporary).empty());
}

}  // namespace
