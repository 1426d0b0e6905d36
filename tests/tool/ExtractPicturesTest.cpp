// The extractpicture command run as a user runs it: the files it writes
// (held against what pdfimages writes), its log line by line, its exit
// codes, and what it leaves behind when it cannot write.
#include "ProgramRunner.h"
#include "interfaces/PdfFileBuilder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "foundation/coding/ZlibCoding.h"

namespace {

using ZAVTest::ShellQuote;
using ZAVToolTest::LogWith;
using ZAVToolTest::ProgramRunner;
using ZAVToolTest::ReadLines;

// The grey and JPEG pictures are both 16 x 8 samples, matching /Width 16 /Height 8 in MakeReport
// and the Pillow image size, so GrayRows yields W * H = 128 bytes.
constexpr int W = 16;
constexpr int H = 8;

// Gives row-major 8-bit grey samples of value x * 15 + y * 3, one byte each. The largest is 15 *
// 15 + 7 * 3 = 246, so no sample wraps past 255; for example x = 2, y = 1 gives 33.
std::string GrayRows()
{
    std::string rows;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            rows += static_cast<char>(x * 15 + y * 3);
    return rows;
}

// Compresses with zlib so the grey picture can carry /FlateDecode. The coded vector is copied back
// into a string because the builder's stream data is a string.
std::string Deflated(const std::string& bytes)
{
    const std::vector<uint8_t> coded = ZAV::ZlibCompress(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    return std::string(coded.begin(), coded.end());
}

// A JPEG file made by Pillow.
std::string MakeJpeg(const ProgramRunner& runner)
{
    // EXPECT instead of ASSERT, because ASSERT can only return from a void function; a missing
    // interpreter marks the test failed and the code goes on.
    EXPECT_TRUE(ZAVTest::HaveTool("/usr/bin/python3"));
    const std::string path = runner.File("photo.jpg");
    // Draws a 16 x 8 RGB gradient (red x * 16, green y * 30, blue 99) and saves it to photo.jpg at
    // quality 95. Those file bytes become the /DCTDecode stream, and ExpectPicturesOfPageOne later
    // compares the extracted JPEG with this file byte for byte.
    const ZAVTest::RunResult made =
        ZAVTest::Run("/usr/bin/python3 -c \"from PIL import Image; im = Image.new('RGB', (16, 8)); "
                     "im.putdata([(x * 16, y * 30, 99) for y in range(8) for x in range(16)]); im.save('" +
                     path + "', quality=95)\"");
    EXPECT_EQ(made.exitCode, 0) << made.output;
    return ZAVTest::ReadText(path);
}

// Page 1 holds a grey Flate picture and then a JPEG; page 2 (when asked
// for) holds none.
std::string MakeReport(const ProgramRunner& runner, int pages)
{
    const std::string jpeg = MakeJpeg(runner);
    ZAVTest::PdfFileBuilder pdf;
    const int catalog = pdf.Reserve();
    const int tree = pdf.Reserve();
    const int gray = pdf.AddStream("/Type /XObject /Subtype /Image /Width 16 /Height 8 /BitsPerComponent 8 "
                                   "/ColorSpace /DeviceGray /Filter /FlateDecode",
                                   Deflated(GrayRows()));
    const int photo = pdf.AddStream("/Type /XObject /Subtype /Image /Width 16 /Height 8 /BitsPerComponent 8 "
                                    "/ColorSpace /DeviceRGB /Filter /DCTDecode",
                                    jpeg);
    // Draws /A at the origin and /B ten units above it, both inside the 20 x 20 MediaBox. The
    // tests expect the grey picture as report_1_1.png and the JPEG as report_1_2.jpg.
    const int content = pdf.AddStream("", "q 16 0 0 8 0 0 cm /A Do Q q 16 0 0 8 0 10 cm /B Do Q");
    std::string kids;
    for (int page = 0; page < pages; ++page) {
        // Only the first page gets resources and content. With pages = 2, the second page is bare,
        // and the log must say "No supported pictures found on page 2!".
        const std::string resources = page == 0 ? "/Resources << /XObject << /A " + std::to_string(gray) + " 0 R /B " +
                                                      std::to_string(photo) + " 0 R >> >> /Contents " +
                                                      std::to_string(content) + " 0 R "
                                                : "";
        kids += std::to_string(pdf.Add("<< /Type /Page /Parent " + std::to_string(tree) +
                                       " 0 R /MediaBox [0 0 20 20] " + resources + ">>")) +
                " 0 R ";
    }
    pdf.Set(catalog, "<< /Type /Catalog /Pages " + std::to_string(tree) + " 0 R >>");
    pdf.Set(tree, "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages) + " >>");
    // The Info dictionary passed to Build; its entries reappear in the log lines OpeningLines
    // expects.
    const int info = pdf.Add("<< /Title (Quarterly report) /Producer (Test builder) /Creator (Writer) "
                             "/CreationDate (D:20240102030405) /ModDate (D:20240607080910) >>");
    const std::string path = runner.File("report.pdf");
    ZAVTest::WriteText(path, pdf.Build(catalog, info));
    return path;
}

// The expected start of the log, in the order the program must write it. The test expects
// PdfVersion '1.4' for a file built without a version argument. LogWith puts the "first" line at
// index 5, which NegativePagesMeanAllPages reads directly.
std::vector<std::string> OpeningLines(const std::string& first, const std::string& report, int pages)
{
    return LogWith({"", first, "", "Loading PDF '" + report + "'ok.", report + ":", "\tTitle - 'Quarterly report'",
                    "\tProducer - 'Test builder'", "\tPdfVersion - '1.4'", "\tModDate - 'D:20240607080910'",
                    "\tCreator - 'Writer'", "\tCreationDate - 'D:20240102030405'", "Pages: " + std::to_string(pages)});
}

// pdfimages writes page 1's grey picture as ref-000.png. Pillow compares it with the extracted PNG
// by size and RGB bytes, exiting 0 only on a match. The JPEG must be written unchanged, equal to
// photo.jpg.
void ExpectPicturesOfPageOne(const ProgramRunner& runner, const std::string& folder)
{
    ASSERT_TRUE(ZAVTest::HaveTool("pdfimages"));
    const std::string report = runner.File("report.pdf");
    ZAVTest::Run("pdfimages -png -f 1 -l 1 " + ShellQuote(report) + " " + ShellQuote(runner.File("ref")));
    const ZAVTest::RunResult same = ZAVTest::Run(
        "/usr/bin/python3 -c \"import sys; from PIL import Image; a, b = (Image.open(p).convert('RGB') for p in "
        "sys.argv[1:]); sys.exit(a.size != b.size or a.tobytes() != b.tobytes())\" " +
        ShellQuote(folder + "/report_1_1.png") + " " + ShellQuote(runner.File("ref-000.png")));
    EXPECT_EQ(same.exitCode, 0) << same.output;
    EXPECT_EQ(ZAVTest::ReadText(folder + "/report_1_2.jpg"), ZAVTest::ReadText(runner.File("photo.jpg")));
}

// Runs over both pages. The log must match line for line, and page 2 adds only its "no pictures"
// line.
TEST(ExtractPictures, WritesEveryPictureAndLogsTheRun)
{
    ProgramRunner runner;
    const std::string report = MakeReport(runner, 2);
    ZAVTest::Run("mkdir " + ShellQuote(runner.File("out")));
    // A second run replaces what is there.
    ZAVTest::WriteText(runner.File("out/report_1_2.jpg"), "older picture");
    // Before this run out/report_1_2.jpg holds "older picture". The later byte comparison and the
    // count of two files show it was replaced, not kept beside a new name.
    const auto result = runner.Run({"-x", "-f", report, "-z", "out/", "-g", "-1", "-o", "log.txt"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.err, "");
    std::vector<std::string> expected =
        OpeningLines("Extracting all pictures of all pages from '" + report + "' to 'out/'", report, 2);
    // Only the Flate picture gets a "Decoding" line. The JPEG is saved as a "rawpicture", its
    // stored bytes written as they are.
    for (const char* line :
         {"\tDecoding Picture (16x8 8bpp) /FlateDecode", "Save picture 1 of page 1 to 'out/report_1_1.png' ... Ok.",
          "Save rawpicture 2 of page 1 to 'out/report_1_2.jpg' ... Ok.", "No supported pictures found on page 2!"})
        expected.push_back(line);
    EXPECT_EQ(ReadLines(runner.File("log.txt")), expected);
    ExpectPicturesOfPageOne(runner, runner.File("out"));
    EXPECT_EQ(ZAVTest::FolderNames(runner.File("out")).size(), 2u);
}

TEST(ExtractPictures, NegativePagesMeanAllPages)
{
    ProgramRunner runner;
    const std::string report = MakeReport(runner, 1);
    // -g -5 must act as all pages. -z names x without a trailing slash, and the test expects the
    // pictures in the runner's own folder.
    const auto result = runner.Run({"-x", "-f", report, "-z", runner.File("x"), "-g", "-5", "-o", "log.txt"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const std::vector<std::string> lines = ReadLines(runner.File("log.txt"));
    // Guards the read of lines[5], the line OpeningLines places after the log head.
    ASSERT_GT(lines.size(), 5u);
    EXPECT_EQ(lines[5], "Extracting all pictures of Page -5 from '" + report + "' to '" + runner.File("x") + "'");
    ExpectPicturesOfPageOne(runner, runner.Dir().Path());
}

TEST(ExtractPictures, FailsWithTheTextOfThePage)
{
    ProgramRunner runner;
    const std::string report = MakeReport(runner, 1);
    struct Case {
        std::vector<std::string> arguments;
        std::string error;
    };
    // Covers a page beyond the count, page 0, and a run without -z. Each one fails with exit code
    // 2 and the same text on standard error and as the log's last line.
    const Case cases[] = {
        {{"-g", "2", "-z", "out/"},
         "Can't extract pictures of page 2! Invalid page '2'. Use values from 1 to 1 or -1 for all pages."},
        {{"-g", "0", "-z", "out/"},
         "Can't extract pictures of page 0! Invalid page '0'. Use values from 1 to 1 or -1 for all pages."},
        {{"-g", "1"}, "Can't extract pictures of page 1! No outputfile available!"},
    };
    // All cases write the same log.txt, and only its last line is checked, so earlier runs' lines
    // do not matter.
    for (const Case& c : cases) {
        std::vector<std::string> arguments = {"-x", "-f", report, "-o", "log.txt"};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        const auto result = runner.Run(arguments);
        EXPECT_EQ(result.exitCode, 2) << c.error;
        EXPECT_EQ(result.err, "error: " + c.error + "\n");
        EXPECT_EQ(ReadLines(runner.File("log.txt")).back(), c.error);
    }
    // All pages: each page's failure is a line of the log, the command goes
    // on, and with not one picture written it fails with the first page's text.
    const std::string noOutput = "Can't extract pictures of page 1! No outputfile available!";
    // The report has one page. Its failure line comes first, and then the final failure repeats
    // page 1's text, so the last two lines are equal.
    const auto all = runner.Run({"-x", "-f", report, "-g", "-1", "-o", "log.txt"});
    EXPECT_EQ(all.exitCode, 2);
    EXPECT_EQ(all.err, "error: " + noOutput + "\n");
    const std::vector<std::string> lines = ReadLines(runner.File("log.txt"));
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(std::vector<std::string>(lines.end() - 2, lines.end()), (std::vector<std::string>{noOutput, noOutput}));
}

// All pages into a folder that is missing (or whose path runs through a
// file): every page says so, no picture is written, and the command fails,
// although page 2 holds nothing to write.
TEST(ExtractPictures, AllPagesFailWhenNoPictureCouldBeWritten)
{
    ProgramRunner runner;
    const std::string report = MakeReport(runner, 2);
    ZAVTest::WriteText(runner.File("plain"), "a file");
    // A missing folder and a path through a file must give the same message. The last three log
    // lines are page 1's failure, page 2's failure and the closing failure, which repeats page 1's
    // text.
    for (const std::string folder : {"missing/", "plain/out/"}) {
        SCOPED_TRACE(folder);
        const auto result = runner.Run({"-x", "-f", report, "-z", folder, "-g", "-1", "-o", "log.txt"});
        EXPECT_EQ(result.exitCode, 2);
        const std::string missing = "Output folder '" + folder + "' does not exist!";
        const std::string failure = "Can't extract pictures of page 1! " + missing;
        EXPECT_EQ(result.err, "error: " + failure + "\n");
        const std::vector<std::string> lines = ReadLines(runner.File("log.txt"));
        ASSERT_GE(lines.size(), 3u);
        EXPECT_EQ(lines[lines.size() - 3], failure);
        EXPECT_EQ(lines[lines.size() - 2], "Can't extract pictures of page 2! " + missing);
        EXPECT_EQ(lines.back(), failure);
    }
    // A failed run must not create the missing folder.
    EXPECT_FALSE(ZAVTest::FileExists(runner.File("missing")));
}

// Written pictures, decoded or stored, get the mode of any new file under
// the process's umask.
TEST(ExtractPictures, PictureFilesGetTheModeOfANewFile)
{
    ProgramRunner runner;
    const std::string report = MakeReport(runner, 1);
    ZAVTest::Run("mkdir " + ShellQuote(runner.File("out")));
    // umask 027 makes a new file 0666 & ~027 = 0640, which the child process inherits. It is
    // restored at once because umask is process-wide.
    const mode_t previous = umask(027);
    const auto result = runner.Run({"-x", "-f", report, "-z", "out/", "-g", "1"});
    umask(previous);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    for (const char* name : {"out/report_1_1.png", "out/report_1_2.jpg"}) {
        // Both the decoded PNG and the stored JPEG must show 0640.
        struct stat facts = {};
        ASSERT_EQ(stat(runner.File(name).c_str(), &facts), 0) << name;
        EXPECT_EQ(facts.st_mode & 0777, 0640u) << name;
    }
}

// A copy of the binary alone in a folder, run with the runner's registry, must fail at once and
// name ZAVJ2k20 in its output.
TEST(ExtractPictures, FailsBeforeAnythingWithoutItsPlugins)
{
    ProgramRunner runner;
    const std::string report = MakeReport(runner, 1);
    const std::string lonely = runner.File("alone");
    ZAVTest::Run("mkdir " + ShellQuote(lonely) + " && cp " + ShellQuote(ZAVTest::BinPath("ZAVPdf")) + " " +
                 ShellQuote(lonely));
    const ZAVTest::RunResult result = ZAVTest::Run(
        "cd " + ShellQuote(runner.Dir().Path()) + " && ZAVPDF_REGISTRY=" + ShellQuote(runner.RegistryPath()) + " " +
        ShellQuote(lonely + "/ZAVPdf") + " -x -f " + ShellQuote(report) + " -z out/ -g -1 -o log.txt");
    EXPECT_EQ(result.exitCode, 2) << result.output;
    EXPECT_NE(result.output.find("error: "), std::string::npos) << result.output;
    EXPECT_NE(result.output.find("ZAVJ2k20"), std::string::npos) << result.output;
    const std::vector<std::string> lines = ReadLines(runner.File("log.txt"));
    // Nothing was loaded: the failure follows the opening lines.
    ASSERT_EQ(lines.size(), ZAVToolTest::LogHead().size() + 4u);
    // The folder still holds only the copied binary, so the run wrote nothing beside it.
    EXPECT_EQ(ZAVTest::FolderNames(runner.Dir().Path() + "/alone").size(), 1u);
}

TEST(ExtractPictures, LeavesNothingWhereItCannotWrite)
{
    ProgramRunner runner;
    const std::string report = MakeReport(runner, 1);
    // A folder whose path runs through a file cannot be written, even by root.
    ZAVTest::WriteText(runner.File("plain"), "a file");
    // plain is a file, so plain/out/ cannot exist. The failure names the folder, not a write
    // error.
    const auto decoded = runner.Run({"-x", "-f", report, "-z", "plain/out/", "-g", "1", "-o", "log.txt"});
    EXPECT_EQ(decoded.exitCode, 2);
    EXPECT_EQ(decoded.err.rfind("error: Can't extract pictures of page 1! ", 0), 0u) << decoded.err;
    EXPECT_EQ(ReadLines(runner.File("log.txt")).back(),
              "Can't extract pictures of page 1! Output folder 'plain/out/' does not exist!");

    // The stored JPEG's name is taken by a folder: its bytes cannot be
    // written, and no temporary file stays beside it.
    ZAVTest::Run("mkdir -p " + ShellQuote(runner.File("out/report_1_2.jpg")));
    // report_1_2.jpg is a folder here, so the JPEG's bytes cannot be written there. The error ends
    // with "Access is denied." and the command exits with 2.
    const auto raw = runner.Run({"-x", "-f", report, "-z", "out/", "-g", "1", "-o", "log.txt"});
    EXPECT_EQ(raw.exitCode, 2);
    EXPECT_EQ(raw.err,
              "error: Can't extract pictures of page 1! Error writing file 'out/report_1_2.jpg'! Access is denied.\n");
    // Only the written PNG and the blocking folder remain: no temporary file is left behind.
    EXPECT_EQ(ZAVTest::FolderNames(runner.File("out")), (std::vector<std::string>{"report_1_1.png", "report_1_2.jpg"}));
}

}  // namespace
