// Colour pictures large enough to span many JPEG 2000 code blocks and
// tiles, through -i as a user runs it: the document passes qpdf, pdfimages
// takes each page's JPEG 2000 stream out, and opj_decompress decodes it
// close to the picture. The coded pictures wait in the document's stream
// store until the save, so two pages also show that each page gets its
// own picture's bytes back.
#include "ProgramRunner.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

using ZAVTest::ShellQuote;
using ZAVToolTest::ProgramRunner;

// Photographic shading with noise, different for each seed, 300 dpi.
void MakeScanPicture(const std::string& path, int width, int height, int seed)
{
    const std::string script = "import numpy as np\nfrom PIL import Image\n"
                               "W, H, S = " +
                               std::to_string(width) + ", " + std::to_string(height) + ", " + std::to_string(seed) +
                               "\n"
                               "r = np.random.default_rng(S)\n"
                               "y, x = np.mgrid[0:H, 0:W] / np.array([H, W]).reshape(2, 1, 1)\n"
                               "planes = [128 + 90 * np.sin(x * (3 + c + S) * 3.1 + y * (2 + c) * 2.3) * "
                               "np.cos(y * (4 + S) * 1.7) for c in range(3)]\n"
                               "a = np.dstack(planes) + r.normal(0, 4, (H, W, 3))\n"
                               "Image.fromarray(a.clip(0, 255).astype(np.uint8), 'RGB').save('" +
                               path + "', dpi=(300, 300))\n";
    const ZAVTest::RunResult made = ZAVTest::Run("/usr/bin/python3 -c " + ShellQuote(script));
    ASSERT_EQ(made.exitCode, 0) << made.output;
}

std::string Output(const std::string& commandLine)
{
    const ZAVTest::RunResult result = ZAVTest::Run(commandLine);
    EXPECT_EQ(result.exitCode, 0) << commandLine << "\n" << result.output;
    return result.output;
}

// The peak signal-to-noise ratio in dB of a decoded picture against the
// source, over all three colour samples; 0 when the sizes differ.
double Psnr(const std::string& decoded, const std::string& source)
{
    const std::string script = "import sys, numpy as np\nfrom PIL import Image\n"
                               "a = np.asarray(Image.open('" +
                               decoded +
                               "').convert('RGB'), dtype=np.float64)\n"
                               "b = np.asarray(Image.open('" +
                               source +
                               "').convert('RGB'), dtype=np.float64)\n"
                               "print(0 if a.shape != b.shape else 10 * np.log10(255 ** 2 / max(np.mean((a - b) ** "
                               "2), 1e-12)))\n";
    return std::atof(Output("/usr/bin/python3 -c " + ShellQuote(script)).c_str());
}

// Runs -i over the folder and checks every page's picture; the pictures
// are named p0.png, p1.png, ... in page order.
void ExpectPagesDecodeToThePictures(const ProgramRunner& runner, const std::string& folder, int count)
{
    for (const char* tool : {"qpdf", "pdfimages", "opj_decompress", "/usr/bin/python3"})
        ASSERT_TRUE(ZAVTest::HaveTool(tool)) << tool;
    const std::string pdf = runner.File("large.pdf");
    const auto result = runner.Run({"-i", "-w", folder, "-m", "*.png", "-f", pdf, "-q", "10"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    Output("qpdf --check " + ShellQuote(pdf));
    const std::string images = runner.File("out");
    // -jp2 writes each JPEG 2000 stream as it is, out-000.jp2 and so on.
    Output("pdfimages -jp2 " + ShellQuote(pdf) + " " + ShellQuote(images));
    for (int i = 0; i < count; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "-%03d.jp2", i);
        const std::string decoded = runner.File("decoded" + std::to_string(i) + ".png");
        Output("opj_decompress -i " + ShellQuote(images + name) + " -o " + ShellQuote(decoded));
        EXPECT_GE(Psnr(decoded, folder + "/p" + std::to_string(i) + ".png"), 30.0) << "page " << i + 1;
    }
}

TEST(LargePicturePages, EachPageDecodesToItsPicture)
{
    ProgramRunner runner;
    const std::string folder = runner.File("pics");
    ZAVTest::Run("mkdir -p " + ShellQuote(folder));
    MakeScanPicture(folder + "/p0.png", 2100, 1500, 1);
    MakeScanPicture(folder + "/p1.png", 1300, 1700, 2);
    ExpectPagesDecodeToThePictures(runner, folder, 2);
}

// Without a usable temporary folder the coded bytes are held in memory and
// the document is the same.
TEST(LargePicturePages, WithoutATemporaryFolderThePagesStillComeOut)
{
    ProgramRunner runner;
    const std::string folder = runner.File("pics");
    ZAVTest::Run("mkdir -p " + ShellQuote(folder));
    MakeScanPicture(folder + "/p0.png", 1200, 900, 3);
    runner.SetShellSetup("export TMPDIR=" + ShellQuote(runner.File("missing")) + " && ");
    ExpectPagesDecodeToThePictures(runner, folder, 1);
}

}  // namespace
