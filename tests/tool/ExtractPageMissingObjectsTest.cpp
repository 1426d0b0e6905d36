// The extractpage command on a page that refers to objects its file does
// not hold (beyond the cross-reference table, or free in it): the copy says
// null where the reference stood, as readers take it, and holds no empty
// object; qpdf checks it without a warning.
#include "ProgramRunner.h"
#include "interfaces/PdfFileBuilder.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

namespace {

using ZAVTest::ShellQuote;
using ZAVToolTest::ProgramRunner;

std::string Ref(int number)
{
    return std::to_string(number) + " 0 R";
}

// The page's text font is real; /F1 names an object beyond the table, /F2
// a free one, and the /ProcSet array holds a reference beyond the table.
std::string MakeSource(const ProgramRunner& runner)
{
    ZAVTest::PdfFileBuilder pdf;
    const int catalog = pdf.Reserve();
    const int tree = pdf.Reserve();
    const int freed = pdf.Reserve();
    const int font = pdf.Add("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    const int content = pdf.AddStream("", "BT /F0 12 Tf 10 10 Td (Kept) Tj ET");
    const int page =
        pdf.Add("<< /Type /Page /Parent " + Ref(tree) + " /MediaBox [0 0 100 40] /Resources << /Font << /F0 " +
                Ref(font) + " /F1 " + Ref(90) + " /F2 " + Ref(freed) + " >> /ProcSet [/PDF " + Ref(91) +
                "] >> /Contents " + Ref(content) + " >>");
    pdf.Set(catalog, "<< /Type /Catalog /Pages " + Ref(tree) + " >>");
    pdf.Set(tree, "<< /Type /Pages /Kids [" + Ref(page) + "] /Count 1 >>");
    const std::string path = runner.File("source.pdf");
    ZAVTest::WriteText(path, pdf.Build(catalog));
    return path;
}

TEST(ExtractPageMissingObjects, MissingObjectsBecomeNullAndNoEmptyObjectIsWritten)
{
    ASSERT_TRUE(ZAVTest::HaveTool("qpdf"));
    ASSERT_TRUE(ZAVTest::HaveTool("pdftotext"));
    ProgramRunner runner;
    const std::string source = MakeSource(runner);
    const auto result = runner.Run({"-p", "-f", source, "-g", "1", "-z", runner.File("copy.pdf")});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const std::string copy = runner.File("copy.pdf");
    const std::string bytes = ZAVTest::ReadText(copy);

    // qpdf warns of an empty object ("empty object treated as null") and
    // then exits with 3.
    const ZAVTest::RunResult check = ZAVTest::Run("qpdf --check " + ShellQuote(copy));
    EXPECT_EQ(check.exitCode, 0) << check.output;
    EXPECT_EQ(check.output.find("WARNING"), std::string::npos) << check.output;
    EXPECT_FALSE(std::regex_search(bytes, std::regex("obj\\s*endobj"))) << bytes;
    for (const char* entry : {"/F1 null", "/F2 null", "/PDF null]"})
        EXPECT_NE(bytes.find(entry), std::string::npos) << entry << "\n" << bytes;
    // Poppler notes the null fonts on standard error, as for the source.
    EXPECT_EQ(ZAVTest::Run("pdftotext " + ShellQuote(copy) + " - 2>/dev/null").output, "Kept\n\n\f");
}

}  // namespace
