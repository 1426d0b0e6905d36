// -x and -s when the process has no descriptor left beside its standard
// streams and its log: each fails with what it could not open and the
// system's reason, after the lines its command writes up to there. The
// plug-in beside the program is not taken for a missing one, and the syntax
// check logs both its parts as for any document it cannot read.
#include "ProgramRunner.h"
#include "interfaces/PdfFileBuilder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ZAVToolTest::LogWith;
using ZAVToolTest::ProgramRunner;
using ZAVToolTest::ReadLines;

// The sanitizer's runtime opens a pipe for a moment each time it meets the
// type of an object for the first time, and ends the program where it finds
// no descriptor for it: a limit that leaves the program none leaves the
// runtime none either, and one that leaves the runtime its two leaves them
// to the program too, between its checks. The in-process tests of the
// loader, the plug-in binding and the document's load cover that build;
// scripts/thread-check.sh runs this one in a build without that check.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kRuntimeNeedsDescriptors = true;
#else
constexpr bool kRuntimeNeedsDescriptors = false;
#endif

// Standard input, output and error, and the log: nothing left beside them.
constexpr int kDescriptorLimit = 4;

const char kReason[] = "Too many files are open.";

std::string OnePageDocument()
{
    ZAVTest::PdfFileBuilder pdf;
    const int pages = pdf.Reserve();
    const int page = pdf.Add("<< /Type /Page /Parent " + std::to_string(pages) + " 0 R /MediaBox [0 0 10 10] >>");
    pdf.Set(pages, "<< /Type /Pages /Kids [" + std::to_string(page) + " 0 R] /Count 1 >>");
    return pdf.Build(pdf.Add("<< /Type /Catalog /Pages " + std::to_string(pages) + " 0 R >>"));
}

TEST(NoDescriptorLeft, ACommandFailsWithWhatItCouldNotOpenAndWhy)
{
    if (kRuntimeNeedsDescriptors)
        GTEST_SKIP() << "the sanitizer's runtime cannot run without a free descriptor";
    ProgramRunner runner;
    const std::string document = runner.File("doc.pdf");
    ZAVTest::WriteText(document, OnePageDocument());
    const std::string folder = runner.File("out");
    ZAVTest::Run("mkdir -p " + ZAVTest::ShellQuote(folder));
    const std::string notOpened = "Cannot open file '" + document + "'! " + kReason;
    const std::string loading = "Loading PDF '" + document + "'";
    const std::string plugin = "Dll '" + ZAVTest::BinPath("ZAVJ2k20.so") + "' not found! " + kReason;
    const struct {
        const char* name;
        std::vector<std::string> arguments;
        std::string failure;
        std::vector<std::string> log;
    } cases[] = {
        {"-x",
         {"-x", "-f", document, "-z", folder + "/", "-g", "-1", "-o", "log.txt"},
         plugin,
         LogWith(
             {"", "Extracting all pictures of all pages from '" + document + "' to '" + folder + "/'", "", plugin})},
        {"-s",
         {"-s", "-f", document, "-o", "log.txt"},
         notOpened,
         LogWith({"", "Listing all objects for each Page in the PDF document '" + document + "'", "",
                  loading + "Error listing contained objects! " + notOpened,
                  loading + "Error listing content data! " + notOpened, notOpened})},
    };
    // The limit is set once the outputs are open, and what the test's own
    // parents left open is closed first, so that the program has the same
    // descriptors wherever the test runs.
    runner.SetShellSetup("bash -c 'for fd in $(ls /proc/$$/fd); do [ $fd -gt 2 ] && eval \"exec $fd>&-\"; done; "
                         "ulimit -n " +
                         std::to_string(kDescriptorLimit) + " && exec \"$@\"' limited ");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ZAVTest::Run("rm -f " + ZAVTest::ShellQuote(runner.File("log.txt")));
        const auto result = runner.Run(c.arguments);
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_EQ(result.err, "error: " + c.failure + "\n");
        EXPECT_EQ(ReadLines(runner.File("log.txt")), c.log);
        EXPECT_EQ(ZAVTest::FolderNames(folder), std::vector<std::string>());
        EXPECT_FALSE(ZAVTest::FileExists(runner.File("doc_Content.txt")));
    }
}

}  // namespace
