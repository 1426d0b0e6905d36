// createfromimagefiles (-i) on a folder holding an enhanced metafile that
// draws shapes and curves (written through libEMF): the page renders like
// the metafile as an independent renderer (emf2svg-conv piped to
// rsvg-convert) draws it.
#include "ProgramRunner.h"
#include "support/InkComparison.h"
#include "support/MetafileBuilder.h"
#include "support/PdfRendering.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>

namespace {

using ZAVTest::ShellQuote;
using ZAVToolTest::ProgramRunner;

// The page's width and height in points, as pdfinfo reports them.
bool PageSize(const std::string& pdf, double& width, double& height)
{
    const ZAVTest::RunResult info = ZAVTest::Run("pdfinfo " + ShellQuote(pdf));
    const size_t at = info.output.find("Page size:");
    if (info.exitCode != 0 || at == std::string::npos)
        return false;
    std::istringstream in(info.output.substr(at + 10));
    std::string x;
    return static_cast<bool>(in >> width >> x >> height);
}

TEST(CreateFromImageFiles, EnhancedMetafileDrawingShapesRendersLikeTheMetafile)
{
    ASSERT_TRUE(ZAVTest::HaveTool("emf2svg-conv"));
    ASSERT_TRUE(ZAVTest::HaveTool("rsvg-convert"));
    ASSERT_TRUE(ZAVTest::HaveTool("convert"));
    ProgramRunner runner;
    const std::string pics = runner.File("pics");
    ZAVTest::Run("mkdir -p " + ShellQuote(pics));
    const std::string emf = pics + "/large.emf";
    const ZAVTest::RunResult made = ZAVTest::Run(std::string(ZAV_EMF_SAMPLE_WRITER) + " large " + ShellQuote(emf));
    ASSERT_EQ(0, made.exitCode) << made.output;
    const std::string pdf = runner.File("doc.pdf");
    const auto result = runner.Run({"-i", "-w", pics, "-m", "*.emf", "-f", pdf});
    ASSERT_EQ(0, result.exitCode) << result.err;
    double width = 0, height = 0;
    ASSERT_TRUE(PageSize(pdf, width, height));
    // The metafile is 300 pixels wide: render the page at that many pixels.
    const ZAVTest::RgbPicture page = ZAVTest::RenderPage("pdftoppm", pdf, 1, static_cast<int>(300 * 72 / width));
    ASSERT_GT(page.width, 0);
    const std::string size = std::to_string(page.width) + "x" + std::to_string(page.height);
    const ZAVTest::RunResult svg =
        ZAVTest::Run("emf2svg-conv -i " + ShellQuote(emf) + " -o " + ShellQuote(runner.File("ref.svg")) + " -w " +
                     std::to_string(page.width) + " -h " + std::to_string(page.height));
    ASSERT_EQ(0, svg.exitCode) << svg.output;
    const ZAVTest::RunResult png =
        ZAVTest::Run("rsvg-convert -b white -w " + std::to_string(page.width) + " -h " + std::to_string(page.height) +
                     " -o " + ShellQuote(runner.File("ref.png")) + " " + ShellQuote(runner.File("ref.svg")) +
                     " && convert " + ShellQuote(runner.File("ref.png")) + " " + ShellQuote(runner.File("ref.ppm")));
    ASSERT_EQ(0, png.exitCode) << png.output;
    const ZAVTest::RgbPicture reference = ZAVTest::ReadPpm(runner.File("ref.ppm"));
    ASSERT_EQ(page.width, reference.width) << size;
    ASSERT_EQ(page.height, reference.height) << size;
    const ZAVTest::InkMask ours(page.rgb, page.width, page.height), theirs(reference.rgb, page.width, page.height);
    EXPECT_GE(ZAVTest::IntersectionOverUnion(ours.Filled(), theirs.Filled()), 0.9);
    EXPECT_GE(ZAVTest::ShareNear(ours, theirs, 3), 0.97);
    EXPECT_GE(ZAVTest::ShareNear(theirs, ours, 3), 0.97);
    // The triangle's blue and the ellipse's white, within the page's coding.
    const auto near = [](uint32_t a, uint32_t b) {
        for (int shift : {0, 8, 16})
            if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > 8)
                return false;
        return true;
    };
    EXPECT_TRUE(near(0x005AC8, page.At(page.width / 2, page.height * 100 / 240))) << std::hex << page.At(150, 100);
    EXPECT_TRUE(near(0xFFFFFF, page.At(page.width / 2, page.height * 150 / 240)));
}

// A header-only metafile of an empty frame is a picture of no pixels, as
// one whose frame spans a single unit is: a page either way.
TEST(CreateFromImageFiles, HeaderOnlyMetafilesOfEmptyAndOneUnitFramesMakePages)
{
    for (const char* name : {"r9-header-only-empty-frame.emf", "r9-header-only.emf"}) {
        SCOPED_TRACE(name);
        ProgramRunner runner;
        const std::string pics = runner.File("pics");
        const std::string source = std::string(ZAV_TEST_DATA_DIR) + "/metafiles/office/" + name;
        ZAVTest::Run("mkdir -p " + ShellQuote(pics) + " && cp " + ShellQuote(source) + " " + ShellQuote(pics));
        const std::string pdf = runner.File("doc.pdf");
        const auto result = runner.Run({"-i", "-w", pics, "-m", "*.emf", "-f", pdf});
        ASSERT_EQ(0, result.exitCode) << result.err;
        const ZAVTest::RunResult info = ZAVTest::Run("pdfinfo " + ShellQuote(pdf));
        EXPECT_NE(std::string::npos, info.output.find("Pages:           1")) << info.output;
    }
}

// An old-style metafile whose carried enhanced original is damaged (one
// record of 11 bytes) is drawn from its own records: a red square.
TEST(CreateFromImageFiles, MetafileWithADamagedCarriedOriginalMakesAPageOfItsOwnRecords)
{
    ProgramRunner runner;
    const std::string pics = runner.File("pics");
    const std::string source = std::string(ZAV_TEST_DATA_DIR) + "/metafiles/office/r8-embedded-emf-damaged.wmf";
    ZAVTest::Run("mkdir -p " + ShellQuote(pics) + " && cp " + ShellQuote(source) + " " + ShellQuote(pics));
    const std::string pdf = runner.File("doc.pdf");
    const auto result = runner.Run({"-i", "-w", pics, "-m", "*.wmf", "-f", pdf});
    ASSERT_EQ(0, result.exitCode) << result.err;
    const ZAVTest::RgbPicture page = ZAVTest::RenderPage("pdftoppm", pdf, 1, 72);
    ASSERT_GT(page.width, 0);
    const uint32_t middle = page.At(page.width / 2, page.height / 2);
    EXPECT_GT(int(middle >> 16), 200) << std::hex << middle;
    EXPECT_LT(int((middle >> 8) & 0xFF), 60) << std::hex << middle;
}

// The middle of the page -i makes of the one metafile given, as pdftoppm
// draws it; false when no page is made.
bool MiddleOfItsPage(const std::string& name, const ZAVTest::MetaBytes& bytes, uint32_t& middle)
{
    ProgramRunner runner;
    const std::string pics = runner.File("pics");
    ZAVTest::Run("mkdir -p " + ShellQuote(pics));
    ZAVTest::WriteBytes(pics + "/" + name, bytes);
    const std::string pdf = runner.File("doc.pdf");
    const auto result = runner.Run({"-i", "-w", pics, "-f", pdf});
    EXPECT_EQ(0, result.exitCode) << result.err;
    const ZAVTest::RgbPicture page = ZAVTest::RenderPage("pdftoppm", pdf, 1, 72);
    if (result.exitCode != 0 || page.width == 0)
        return false;
    middle = page.At(page.width / 2, page.height / 2);
    return true;
}

bool Red(uint32_t rgb)
{
    return (rgb >> 16) > 200 && ((rgb >> 8) & 0xFF) < 60 && (rgb & 0xFF) < 60;
}

// Old-style metafiles of 256, 257 and 301 nested saves, each then filling
// its window red: saves past the depth ceiling are passed over, and each
// makes a red page.
TEST(CreateFromImageFiles, MetafilesOfDeepSavesMakeTheirPages)
{
    using namespace ZAV::Meta;
    for (int saves : {256, 257, 301}) {
        SCOPED_TRACE(saves);
        ZAVTest::WmfBuilder wmf;
        for (int i = 0; i < saves; ++i)
            wmf.Record(META_SAVEDC, {});
        wmf.Record(META_SETWINDOWORG, {0, 0}).Record(META_SETWINDOWEXT, {100, 100});
        wmf.Record(META_CREATEBRUSHINDIRECT, {0, 0x00FF, 0, 0}).Record(META_SELECTOBJECT, {0});
        wmf.Record(META_RECTANGLE, {100, 100, 0, 0});
        uint32_t middle = 0;
        ASSERT_TRUE(MiddleOfItsPage("deep.wmf", wmf.FinishPlaceable(0, 0, 1440, 1440, 1440), middle));
        EXPECT_TRUE(Red(middle)) << std::hex << middle;
    }
}

// The office metafile whose carried original is damaged, with 301 saves
// put in front of its own records (its size and checksum made to hold
// again): those records still draw the red square.
TEST(CreateFromImageFiles, MetafileWithADamagedCarriedOriginalAndDeepSavesMakesAPageOfItsOwnRecords)
{
    ZAVTest::MetaBytes bytes =
        ZAVTest::ReadBytes(std::string(ZAV_TEST_DATA_DIR) + "/metafiles/office/r8-embedded-emf-damaged.wmf");
    constexpr size_t kOwnRecordsAt = 18 + 212;  // META_HEADER, then the one escape that carries the original
    constexpr size_t kChecksumAt = 18 + 6 + 16;
    ASSERT_GT(bytes.size(), kOwnRecordsAt);
    ZAVTest::MetaBytes saves;
    for (int i = 0; i < 301; ++i)
        ZAVTest::Put32(saves, 3), ZAVTest::Put16(saves, ZAV::Meta::META_SAVEDC);
    bytes.insert(bytes.begin() + kOwnRecordsAt, saves.begin(), saves.end());
    ZAVTest::Patch32(bytes, 6, static_cast<uint32_t>(bytes.size() / 2));
    bytes[kChecksumAt] = bytes[kChecksumAt + 1] = 0;
    uint16_t sum = 0;
    for (size_t at = 0; at + 1 < bytes.size(); at += 2)
        sum = static_cast<uint16_t>(sum + (bytes[at] | bytes[at + 1] << 8));
    const uint16_t checksum = static_cast<uint16_t>(0x10000 - sum);
    bytes[kChecksumAt] = static_cast<uint8_t>(checksum), bytes[kChecksumAt + 1] = static_cast<uint8_t>(checksum >> 8);
    uint32_t middle = 0;
    ASSERT_TRUE(MiddleOfItsPage("deep.wmf", bytes, middle));
    EXPECT_TRUE(Red(middle)) << std::hex << middle;
}

}  // namespace
