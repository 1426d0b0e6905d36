// The information lines of the commands that read a document: only the
// entries the file holds, never the defaults of a document made now.
#include "ProgramRunner.h"
#include "interfaces/PdfFileBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using ZAVToolTest::ProgramRunner;
using ZAVToolTest::ReadLines;

// One run of a command switch on a one-page document, with the information lines it must log.
struct InformationCase {
    const char* name;
    const char* command;
    // The /Info dictionary, "" for a file without one.
    const char* info;
    // The lines expected between the document's header line and "Pages: 1", in order.
    std::vector<std::string> lines;
};

// One empty page, with the information dictionary when one is given.
std::string OnePage(const std::string& info)
{
    ZAVTest::PdfFileBuilder pdf;
    // The hard-coded references 2 0 R and 3 0 R hold only while Add numbers the objects 1, 2 and 3
    // in the order of these calls.
    const int catalog = pdf.Add("<< /Type /Catalog /Pages 2 0 R >>");
    pdf.Add("<< /Type /Pages /Count 1 /Kids [3 0 R] >>");
    pdf.Add("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] >>");
    // With no info, no object is added and 0 goes to Build in its place. Otherwise the dictionary
    // is added after the page, as object 4 if the numbering above holds.
    return pdf.Build(catalog, info.empty() ? 0 : pdf.Add(info));
}

class InformationLines : public ::testing::TestWithParam<InformationCase> {};

TEST_P(InformationLines, AreThoseOfTheEntriesTheFileHolds)
{
    const InformationCase& c = GetParam();
    ProgramRunner runner;
    const std::string document = runner.File("info.pdf");
    ZAVTest::WriteText(document, OnePage(c.info));
    // The log is named relatively but read back through runner.File, so the run is expected to
    // write it inside the runner's folder.
    const auto result = runner.Run({c.command, "-f", document, "-z", runner.File("out"), "-g", "-1", "-o", "log.txt"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    const std::vector<std::string> lines = ReadLines(runner.File("log.txt"));
    const auto head = std::find(lines.begin(), lines.end(), document + ":");
    ASSERT_NE(head, lines.end());
    // The search starts at the header, so a "Pages: 1" earlier in the log cannot end the block.
    const auto pages = std::find(head, lines.end(), "Pages: 1");
    ASSERT_NE(pages, lines.end());
    // The whole block is compared, so any extra entry, such as a default the program filled in,
    // fails the case.
    EXPECT_EQ(std::vector<std::string>(head + 1, pages), c.lines);
}

// Each case's name becomes its test's name, so the names must be unique and made only of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(ExtractAndSyntaxCheck, InformationLines,
                         ::testing::Values(InformationCase{"ExtractWithoutInfo", "-x", "", {"\tPdfVersion - '1.4'"}},
                                           InformationCase{
                                               "SyntaxCheckWithoutInfo", "-s", "", {"\tPdfVersion - '1.4'"}},
                                           InformationCase{"ExtractWithProducerOnly",
                                                           "-x",
                                                           "<< /Producer (Scanner 3.1) >>",
                                                           {"\tProducer - 'Scanner 3.1'", "\tPdfVersion - '1.4'"}},
                                           InformationCase{"SyntaxCheckWithProducerOnly",
                                                           "-s",
                                                           "<< /Producer (Scanner 3.1) >>",
                                                           {"\tProducer - 'Scanner 3.1'", "\tPdfVersion - '1.4'"}}),
                         [](const ::testing::TestParamInfo<InformationCase>& info) { return info.param.name; });

}  // namespace
