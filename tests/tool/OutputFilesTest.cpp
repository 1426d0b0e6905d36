// Where the commands' output files go when the ground is not friendly. On
// a full disk and in a read-only folder a command whose output could not be
// written fails (exit code 2, the system's reason on standard error), an
// earlier output keeps its bytes, and no temporary or empty file is left
// behind. Two jobs naming one output both keep their documents. A missing
// output folder is named as such, and the current folder names its PDF.
#include "ProgramRunner.h"
#include "foundation/coding/ZlibCoding.h"
#include "foundation/text/String.h"
#include "interfaces/PdfFileBuilder.h"
#include "support/FullDisk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using ZAVTest::CFullDisk;
using ZAVToolTest::CheckedPageCount;
using ZAVToolTest::Contains;
using ZAVToolTest::NoiseBytes;
using ZAVToolTest::ProgramRunner;
using ZAVToolTest::WriteNoisePictures;

// Side of the pictures: noise this large codes to more than the file-size
// limit the disk falls back to.
constexpr int kSide = 128;

// A grey noise picture, Flate-coded: written as PNG.
std::string FlatePicture()
{
    const std::string samples = NoiseBytes(kSide * kSide, 99);
    const std::vector<uint8_t> coded =
        ZAV::ZlibCompress(reinterpret_cast<const uint8_t*>(samples.data()), samples.size());
    return std::string(coded.begin(), coded.end());
}

// A colour noise picture that Pillow codes as JPEG: written byte for byte.
std::string JpegPicture(const ProgramRunner& runner)
{
    const std::string path = runner.File("noise.jpg");
    const ZAVTest::RunResult made =
        ZAVTest::Run("/usr/bin/python3 -c \"from PIL import Image; Image.effect_noise((" + std::to_string(kSide) +
                     ", " + std::to_string(kSide) + "), 90).convert('RGB').save('" + path + "', quality=95)\" 2>&1");
    EXPECT_EQ(made.exitCode, 0) << made.output;
    return ZAVTest::ReadText(path);
}

// A one-page document showing one picture, written to path.
void WritePictureDocument(const std::string& path, const std::string& entries, const std::string& data)
{
    ZAVTest::PdfFileBuilder pdf;
    const int catalog = pdf.Reserve();
    const int tree = pdf.Reserve();
    const std::string side = std::to_string(kSide);
    const int picture = pdf.AddStream(
        "/Type /XObject /Subtype /Image /Width " + side + " /Height " + side + " /BitsPerComponent 8 " + entries, data);
    // A comment longer than the file-size limit: the page's text does not
    // fit where a full disk falls back to that limit.
    const std::string comment = "\n%" + std::string(CFullDisk::kLimitBytes, 'c') + "\n";
    const int content = pdf.AddStream("", "q 100 0 0 100 0 0 cm /Im1 Do Q" + comment);
    const int page = pdf.Add("<< /Type /Page /Parent " + std::to_string(tree) +
                             " 0 R /MediaBox [0 0 100 100] /Resources << /XObject << /Im1 " + std::to_string(picture) +
                             " 0 R >> >> /Contents " + std::to_string(content) + " 0 R >>");
    pdf.Set(catalog, "<< /Type /Catalog /Pages " + std::to_string(tree) + " 0 R >>");
    pdf.Set(tree, "<< /Type /Pages /Kids [" + std::to_string(page) + " 0 R] /Count 1 >>");
    ZAVTest::WriteText(path, pdf.Build(catalog));
}

}  // namespace

TEST(OutputFiles, ExtractPictureOnAFullDiskKeepsTheEarlierPictureAndFails)
{
    ASSERT_TRUE(ZAVTest::HaveTool("pngcheck"));
    const struct {
        const char* picture;
        const char* entries;
        const char* file;
        const char* checker;
    } cases[] = {
        {"flate", "/ColorSpace /DeviceGray /Filter /FlateDecode", "doc_1_1.png", "pngcheck -q"},
        {"jpeg", "/ColorSpace /DeviceRGB /Filter /DCTDecode", "doc_1_1.jpg",
         "/usr/bin/python3 -c \"import sys; from PIL import Image; Image.open(sys.argv[1]).load()\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.picture);
        ProgramRunner runner;
        const std::string document = runner.File("doc.pdf");
        WritePictureDocument(document, c.entries,
                             std::string(c.picture) == "flate" ? FlatePicture() : JpegPicture(runner));
        CFullDisk disk(runner.File("disk"));
        const std::vector<std::string> arguments = {"-x", "-f", document, "-z", "disk/", "-g", "1"};
        ASSERT_EQ(runner.Run(arguments).exitCode, 0);
        const std::string picture = disk.File(c.file);
        const std::string earlier = ZAVTest::ReadText(picture);

        disk.Fill();
        runner.SetShellSetup(disk.ShellSetup());
        const ZAVToolTest::ProgramResult result = runner.Run(arguments);
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_TRUE(Contains(result.err, disk.Reason())) << result.err;
        EXPECT_EQ(ZAVTest::ReadText(picture), earlier);
        EXPECT_EQ(disk.Names(), std::vector<std::string>{c.file});
        const ZAVTest::RunResult check = ZAVTest::Run(std::string(c.checker) + " " + ZAVTest::ShellQuote(picture));
        EXPECT_EQ(check.exitCode, 0) << check.output;
    }
}

TEST(OutputFiles, SyntaxCheckFailsWhenThePageTextCannotBeKept)
{
    const std::string blockOfText = "Page 0:\n" + std::string(4096 - 11, 'x') + "\n\n\n";
    const struct {
        const char* name;
        bool readOnly;
        const char* earlierText;  // nullptr: no page text file before the run
        const char* reason;       // nullptr: the full disk's
    } cases[] = {
        {"full disk, new file", false, nullptr, nullptr},
        // A whole block, so that the smallest append needs a new one.
        {"full disk, earlier file", false, blockOfText.c_str(), nullptr},
        {"read-only folder", true, nullptr, "Cannot open file '"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramRunner runner;
        CFullDisk disk(runner.File("disk"));
        const std::string document = disk.File("doc.pdf");
        WritePictureDocument(document, "/ColorSpace /DeviceGray /Filter /FlateDecode", FlatePicture());
        const std::string texts = disk.File("doc_Content.txt");
        if (c.earlierText)
            ZAVTest::WriteText(texts, c.earlierText);
        if (c.readOnly) {
            disk.MakeReadOnly();
        } else {
            disk.Fill();
            runner.SetShellSetup(disk.ShellSetup());
        }
        const ZAVToolTest::ProgramResult result = runner.Run({"-s", "-f", document});
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_TRUE(Contains(result.err, "error: ")) << result.err;
        EXPECT_TRUE(Contains(result.err, c.reason ? c.reason : disk.Reason())) << result.err;
        EXPECT_TRUE(Contains(result.err, "doc_Content.txt")) << result.err;
        if (c.earlierText)
            EXPECT_EQ(ZAVTest::ReadText(texts), c.earlierText);
        else
            EXPECT_FALSE(ZAVTest::FileExists(texts));
    }
}

TEST(OutputFiles, TwoJobsNamingOneOutputBothKeepTheirDocuments)
{
    ASSERT_TRUE(ZAVTest::HaveTool("qpdf"));
    ProgramRunner runner;
    const int pictures[] = {2, 3};
    std::string jobs;
    for (int job = 0; job < 2; ++job) {
        const std::string name = "job" + std::to_string(job);
        WriteNoisePictures(runner.File(name), pictures[job], 160, 120, true);
        jobs += "(" + ZAVTest::ShellQuote(ZAVTest::BinPath("ZAVPdf")) + " -i -f out.pdf -w " + name + " -o " + name +
                ".log; echo $? > " + name + ".rc) & ";
    }
    // Both choose out.pdf at their start; whichever puts its file in place
    // second takes the next number.
    ZAVTest::Run("cd " + ZAVTest::ShellQuote(runner.Dir().Path()) + " && { " + jobs + "wait; }");
    std::vector<int> pageCounts;
    for (const char* output : {"out.pdf", "out_1.pdf"})
        pageCounts.push_back(CheckedPageCount(runner.File(output)));
    std::sort(pageCounts.begin(), pageCounts.end());
    EXPECT_EQ(pageCounts, (std::vector<int>{2, 3}));
    for (const char* job : {"job0", "job1"}) {
        EXPECT_EQ(ZAVTest::ReadText(runner.File(std::string(job) + ".rc")), "0\n") << job;
        EXPECT_TRUE(Contains(ZAVTest::ReadText(runner.File(std::string(job) + ".log")), "...ok.")) << job;
    }
    EXPECT_FALSE(ZAVTest::FileExists(runner.File("out_2.pdf")));
}

TEST(OutputFiles, AMissingOutputFolderIsNamedAndTheCurrentFolderNamesItsPdf)
{
    ASSERT_TRUE(ZAVTest::HaveTool("qpdf"));
    ProgramRunner runner;
    const std::string document = runner.File("doc.pdf");
    WritePictureDocument(document, "/ColorSpace /DeviceGray /Filter /FlateDecode", FlatePicture());
    const struct {
        std::vector<std::string> arguments;
        const char* text;
    } missing[] = {
        {{"-p", "-f", document, "-z", "outdir/"}, "Output folder 'outdir/' does not exist!"},
        {{"-p", "-f", document, "-z", "newdir/page.pdf"}, "Output folder 'newdir/' does not exist!"},
        {{"-x", "-f", document, "-z", "newdir/", "-g", "1"},
         "Can't extract pictures of page 1! Output folder 'newdir/' does not exist!"},
        {{"-i", "-w", "pics", "-f", "newdir/out.pdf"}, "Output folder 'newdir/' does not exist!"},
    };
    WriteNoisePictures(runner.File("pics"), 1, 160, 120, true);
    for (const auto& c : missing) {
        SCOPED_TRACE(c.arguments[4]);
        const ZAVToolTest::ProgramResult result = runner.Run(c.arguments);
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_EQ(result.err, std::string("error: ") + c.text + "\n");
    }
    EXPECT_EQ(ZAVTest::FolderNames(runner.Dir().Path()),
              (std::vector<std::string>{".stderr", ".stdout", "doc.pdf", "pics"}));

    // "./" is the current folder: its PDF is named after the folder's own
    // name, not the hidden ".pdf".
    ASSERT_EQ(runner.Run({"-p", "-f", document, "-z", "./"}).exitCode, 0);
    const std::string folderName = std::filesystem::path(runner.Dir().Path()).filename().string();
    const std::string letters = ZAV::String(folderName).StripNonAlphanumeric().ToStdString();
    ASSERT_FALSE(letters.empty());
    EXPECT_EQ(CheckedPageCount(runner.File(letters + ".pdf")), 1);
    EXPECT_FALSE(ZAVTest::FileExists(runner.File(".pdf")));
}
