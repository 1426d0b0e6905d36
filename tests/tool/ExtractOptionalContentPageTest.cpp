// extractpage on a page whose content is optional: marked content and a
// form XObject that the source's default configuration turns off (through a
// group and through a membership dictionary) stay hidden in the copy, and
// the copy draws in poppler as the source page does.
#include "ProgramRunner.h"
#include "interfaces/PdfFileBuilder.h"
#include "support/PdfRendering.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using ZAVTest::ShellQuote;
using ZAVToolTest::ProgramRunner;

std::string Ref(int number)
{
    return std::to_string(number) + " 0 R";
}

// Page 2 of two: a black square always shown, a red one in the group "Off",
// a green form XObject in the membership of "Off" and "Hidden", a blue
// square in the group "On". The configuration shows "On" only. Without its
// /OCProperties a reader shows everything.
std::string MakeLayeredPdf(const std::string& path, bool withProperties)
{
    ZAVTest::PdfFileBuilder pdf;
    const int catalog = pdf.Reserve();
    const int pages = pdf.Reserve();
    const int off = pdf.Add("<< /Type /OCG /Name (Off) >>");
    const int hidden = pdf.Add("<< /Type /OCG /Name (Hidden) >>");
    const int on = pdf.Add("<< /Type /OCG /Name (On) >>");
    const int unused = pdf.Add("<< /Type /OCG /Name (Elsewhere) >>");
    const int membership = pdf.Add("<< /Type /OCMD /OCGs [" + Ref(off) + " " + Ref(hidden) + "] /P /AnyOn >>");
    const int form = pdf.AddStream("/Type /XObject /Subtype /Form /BBox [0 0 200 200] /OC " + Ref(membership),
                                   "0 1 0 rg 110 110 60 60 re f");
    const int content = pdf.AddStream("", "0 g 10 10 40 40 re f "
                                          "/OC /Red BDC 1 0 0 rg 60 10 40 40 re f EMC "
                                          "/OC /Blue BDC 0 0 1 rg 10 110 40 40 re f EMC /Green Do");
    const int page = pdf.Add("<< /Type /Page /Parent " + Ref(pages) + " /MediaBox [0 0 200 200] /Contents " +
                             Ref(content) + " /Resources << /Properties << /Red " + Ref(off) + " /Blue " + Ref(on) +
                             " >> /XObject << /Green " + Ref(form) + " >> >> >>");
    const int first = pdf.Add("<< /Type /Page /Parent " + Ref(pages) + " /MediaBox [0 0 200 200] >>");
    pdf.Set(pages, "<< /Type /Pages /Kids [" + Ref(first) + " " + Ref(page) + "] /Count 2 >>");
    const std::string groups = "[" + Ref(off) + " " + Ref(hidden) + " " + Ref(on) + " " + Ref(unused) + "]";
    std::string root = "<< /Type /Catalog /Pages " + Ref(pages);
    if (withProperties)
        root += " /OCProperties << /OCGs " + groups + " /D << /Order " + groups + " /OFF [" + Ref(off) + " " +
                Ref(hidden) + " " + Ref(unused) + "] >> >>";
    pdf.Set(catalog, root + " >>");
    ZAVTest::WriteText(path, pdf.Build(catalog, 0, "1.5"));
    return path;
}

TEST(ExtractOptionalContentPage, TheCopyHidesWhatTheSourceHides)
{
    ASSERT_TRUE(ZAVTest::HaveTool("qpdf"));
    ASSERT_TRUE(ZAVTest::HaveTool("pdftoppm"));
    ProgramRunner runner;
    const std::string source = MakeLayeredPdf(runner.File("layers.pdf"), true);
    const std::string copy = runner.File("page.pdf");
    const auto result = runner.Run({"-p", "-f", source, "-g", "2", "-z", copy});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const auto check = ZAVTest::Run("qpdf --check " + ShellQuote(copy));
    EXPECT_EQ(check.exitCode, 0) << check.output;

    const ZAVTest::RgbPicture shown = ZAVTest::RenderPage("pdftoppm", source, 2, 36);
    const ZAVTest::RgbPicture everything =
        ZAVTest::RenderPage("pdftoppm", MakeLayeredPdf(runner.File("plain.pdf"), false), 2, 36);
    ASSERT_FALSE(shown.rgb.empty());
    // The hidden squares show without the configuration: the test sees them.
    ASSERT_NE(shown.rgb, everything.rgb);
    const ZAVTest::RgbPicture copied = ZAVTest::RenderPage("pdftoppm", copy, 1, 36);
    EXPECT_EQ(copied.width, shown.width);
    EXPECT_TRUE(copied.rgb == shown.rgb) << "the copy shows other content than the source page";
}

// A page that uses no group of the source gets no optional content.
TEST(ExtractOptionalContentPage, APageWithoutOptionalContentGetsNone)
{
    ProgramRunner runner;
    const std::string source = MakeLayeredPdf(runner.File("layers.pdf"), true);
    const std::string copy = runner.File("first.pdf");
    const auto result = runner.Run({"-p", "-f", source, "-g", "1", "-z", copy});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(ZAVTest::ReadText(copy).find("/OCProperties"), std::string::npos);
    EXPECT_EQ(ZAVTest::ReadText(copy).find("/OCG"), std::string::npos);
}

}  // namespace
