/*
 * Exercises the scriptable PDF document object through its public interface: a fresh object's
 * defaults and interface answers, loading files while keeping the last good load when a later one
 * fails, page objects that outlive their document's reloads, and how page content streams are read
 * back. Test files come from Ghostscript, from objects written by hand with PdfFileBuilder, or
 * from qpdf, and saved or appended output is checked with qpdf and pdftotext. Each test creates
 * its own document with CreatePdfDocumentSp, and page, save and append calls follow a Load or an
 * AddPage. The helpers below make the shared three-page file, compress text for Flate streams and
 * read a page's content as a string.
 */
#include "interfaces/ZAVPdfDocument.h"
#include "interfaces/ZAVPdfDocumentSp.h"
#include "interfaces/ZAVPdfPage.h"
#include "interfaces/ZAVPdfPageSp.h"

#include "PdfFileBuilder.h"
#include "foundation/text/TextException.h"
#include "foundation/coding/ZlibCoding.h"
#include "pdf/objects/PDFDictionary.h"
#include "pdf/document/PDFDocument.h"
#include "pdf/objects/PDFObject.h"
#include "pdf/document/PDFPage.h"
#include "support/NoDescriptorLeft.h"
#include "support/TestSupport.h"

#include "support/ThrownText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace ZAV;

// Three pages made by Ghostscript, each with its number as text.
std::string MakeThreePagePdf(const ZAVTest::TempDir& dir)
{
    // EXPECT rather than ASSERT: a missing Ghostscript is reported, but the run below still goes
    // ahead, and its exit code check then fails as well.
    EXPECT_TRUE(ZAVTest::HaveTool("gs"));
    const std::string ps = dir.File("three.ps");
    const std::string pdf = dir.File("three.pdf");
    // The PostScript loops n from 1 to 3, writing "Page n" and filling a rectangle n times 50
    // points wide, so each page's content differs; a later check finds the text as "(Page 3)Tj".
    ZAVTest::WriteText(ps, "%!PS\n/Helvetica findfont 24 scalefont setfont\n"
                           "1 1 3 { /n exch def 72 700 moveto (Page ) show n 3 string cvs show "
                           "100 100 n 50 mul 50 rectfill showpage } for\n");
    EXPECT_EQ(ZAVTest::Run("gs -q -dNOPAUSE -dBATCH -sDEVICE=pdfwrite -sOutputFile=" + ZAVTest::ShellQuote(pdf) + " " +
                           ZAVTest::ShellQuote(ps))
                  .exitCode,
              0);
    return pdf;
}

// Raw zlib bytes of the text held in a string, used both as a FlateDecode stream body and as the
// expected undecoded content.
std::string Deflated(const std::string& text)
{
    const std::vector<uint8_t> bytes = ZlibCompress(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    return std::string(bytes.begin(), bytes.end());
}

// Copies a page's content into a string one byte at a time; decode passes 1 for the decoded
// content and 0 for the stored bytes. The returned array must hold its only reference, so the
// caller owns it alone.
std::string ContentOf(IZAVPdfPageSp* page, bool decode)
{
    CZAVPtr<IZAVArrayByteSp> bytes = page->GetContentData(decode ? 1 : 0);
    EXPECT_EQ(bytes->GetRefCount(), 1);
    std::string text;
    for (int32_t i = 0; i < bytes->GetSize(); ++i)
        text += static_cast<char>(bytes->GetAt(i));
    return text;
}

TEST(PdfDocumentSp, ANewObjectHoldsAnEmptyDocument)
{
    CZAVPtr<IZAVPdfDocumentSp> document = CreatePdfDocumentSp();
    EXPECT_EQ(document->GetRefCount(), 1);
    EXPECT_EQ(document->GetPageCount(), 0);
    // A fresh object holds no document, so page access throws even though the page count answers
    // 0.
    EXPECT_EQ(ZAVTest::ThrownText([&] { document->GetPage(0); }), "No Pdf document loaded!");
    EXPECT_EQ(document->GetFileName(), "");

    // The document answers ids 1 and 104 but not 103, which is the id pages answer further down;
    // the refused QueryInterface throws and leaves the reference count at 1.
    EXPECT_TRUE(document->SupportsInterface(1));
    EXPECT_TRUE(document->SupportsInterface(104));
    EXPECT_FALSE(document->SupportsInterface(103));
    EXPECT_EQ(ZAVTest::ThrownText([&] { document->QueryInterface(103); }), "Interface not available!");
    EXPECT_EQ(document->GetRefCount(), 1);

    // Document info has defaults before any load; version 1.4 here becomes 1.7 once the
    // Ghostscript file is read.
    IZAVPdfDocumentInfoCpp* info = document->GetDocumentInfo();
    EXPECT_EQ(info->GetPdfVersion(), "1.4");
    EXPECT_EQ(info->GetCreator(), "ZAVImage Version 5.0");
    EXPECT_EQ(info->GetLayersName(), "Layers");
    info->SetTitle("A title");
    EXPECT_EQ(info->GetTitle(), "A title");
    // Only the fact that something is thrown is checked, not the text: a free-text date is
    // refused.
    EXPECT_NE(ZAVTest::ThrownText([&] { info->SetModDate("yesterday"); }), "(nothing thrown)");

    document->SetJbig2PluginPath("/x/ZAVJbg20.so");
    document->SetLogFileName("log.txt");
    EXPECT_EQ(document->GetJbig2PluginPath(), "/x/ZAVJbg20.so");
    EXPECT_EQ(document->GetLogFileName(), "log.txt");
    // SetDocumentOption returns 0 here, not the earlier 1, so its result is not the previous
    // value.
    EXPECT_EQ(document->GetDocumentOption(), 1);
    EXPECT_EQ(document->SetDocumentOption(0), 0);
    EXPECT_EQ(document->GetDocumentOption(), 0);

    // The object view reaches the document of the object model.
    CZAVPtr<IZAVObjectSp> view = document->GetObjectSp();
    // The object view holds a reference to the document, which raises the count from 1 to 2.
    EXPECT_EQ(document->GetRefCount(), 2);
    EXPECT_TRUE(static_cast<CZAVPdfDocument*>(view->GetImplementation())->GetDocument());
}

TEST(PdfDocumentSp, LoadsAFileAndKeepsItWhenTheNextLoadFails)
{
    ZAVTest::TempDir dir;
    const std::string three = MakeThreePagePdf(dir);
    CZAVPtr<IZAVPdfDocumentSp> document = CreatePdfDocumentSp();
    document->Load(three);
    EXPECT_EQ(document->GetFileName(), three);
    EXPECT_EQ(document->GetPageCount(), 3);
    EXPECT_EQ(document->GetDocumentInfo()->GetPdfVersion(), "1.7");

    const std::string missing = dir.File("missing.pdf");
    // Each of the four failed loads below throws, and the checks at the end show that the first
    // file's name, page count and pages survive all of them.
    EXPECT_EQ(ZAVTest::ThrownText([&] { document->Load(missing); }), "File '" + missing + "' not found!");
    const std::string broken = dir.File("broken.pdf");
    ZAVTest::WriteText(broken, "%PDF-1.4\nthis is not a PDF body\n");
    EXPECT_NE(ZAVTest::ThrownText([&] { document->Load(broken); }), "(nothing thrown)");
    // A file that cannot be mapped (an empty one) is still read, and refused
    // by the parser; a folder is no file.
    const std::string empty = dir.File("empty.pdf");
    ZAVTest::WriteText(empty, "");
    // An empty file gets past the open and fails at the trailer, so this message comes from the
    // parser and not from the file lookup.
    EXPECT_EQ(ZAVTest::ThrownText([&] { document->Load(empty); }), "Can't parse PDF file! Error parsing PDF trailer");
    // dir.File("") names the temporary folder itself, which is reported in the same way as a
    // missing file.
    EXPECT_EQ(ZAVTest::ThrownText([&] { document->Load(dir.File("")); }), "File '" + dir.File("") + "' not found!");
    // What was loaded before is still there.
    EXPECT_EQ(document->GetFileName(), three);
    EXPECT_EQ(document->GetPageCount(), 3);
    CZAVPtr<IZAVPdfPageSp> page = document->GetPage(2);
    // Index 2 is the third page, and its text operator shows that the loaded content is still the
    // first file's.
    EXPECT_NE(ContentOf(page.Get(), true).find("(Page 3)Tj"), std::string::npos);
}

// A file that is there, which the process has no descriptor left to open,
// is told with that reason, not as a missing file; like any document that
// cannot be read it is no failure of the system, which would end a command
// before it could log the load's failure.
TEST(PdfDocumentSp, AFileWithoutADescriptorLeftIsNotTakenForMissing)
{
    ZAVTest::TempDir dir;
    const std::string three = MakeThreePagePdf(dir);
    CZAVPtr<IZAVPdfDocumentSp> document = CreatePdfDocumentSp();
    // Both paths once first, so that the checks of the sanitizer build have
    // met every type they look at before no descriptor is left for them.
    document->Load(three);
    const std::string missing = dir.File("missing.pdf");
    EXPECT_EQ(ZAVTest::ThrownText([&] { document->Load(missing); }), "File '" + missing + "' not found!");
    // Starts as the no-throw text, so a load that succeeds despite the exhausted descriptors fails
    // the comparison below.
    std::string text = ZAVTest::kNothingThrown;
    bool systemFailure = false;
    {
        // Descriptors stay exhausted only while this object lives; the block closes before the
        // results are checked.
        ZAVTest::NoDescriptorLeft none;
        try {
            document->Load(three);
        } catch (const CTextException& failure) {
            text = failure.GetText();
            systemFailure = failure.IsSystemFailure();
        }
    }
    EXPECT_EQ(text, "Cannot open file '" + three + "'! Too many files are open.");
    EXPECT_FALSE(systemFailure);
}

TEST(PdfDocumentSp, PageObjectsAnswerTheirOwnInterfaceAndKeepTheirPage)
{
    ZAVTest::TempDir dir;
    CZAVPtr<IZAVPdfDocumentSp> document = CreatePdfDocumentSp();
    document->Load(MakeThreePagePdf(dir));
    // Three pages give indices 0 to 2, so index 3 is refused.
    EXPECT_EQ(ZAVTest::ThrownText([&] { document->GetPage(3); }), "Page does not exist!");

    CZAVPtr<IZAVPdfPageSp> first = document->GetPage(0);
    EXPECT_EQ(first->GetRefCount(), 1);
    // A page answers 103 and refuses 104, the reverse of the document object.
    EXPECT_TRUE(first->SupportsInterface(103));
    EXPECT_FALSE(first->SupportsInterface(104));
    EXPECT_EQ(ZAVTest::ThrownText([&] { first->QueryInterface(104); }), "Interface not available!");
    EXPECT_EQ(first->GetRefCount(), 1);

    // A second object for the same page; dropping the first must not change what the second reads.
    CZAVPtr<IZAVPdfPageSp> second = document->GetPage(0);
    const std::string content = ContentOf(second.Get(), true);
    first.Reset();
    EXPECT_EQ(ContentOf(second.Get(), true), content);

    // A page stays readable when its document object loads another file.
    document->Load(MakeThreePagePdf(dir));
    EXPECT_EQ(ContentOf(second.Get(), true), content);
}

TEST(PdfDocumentSp, ContentDataIsTheFirstStreamInflatedOnRequest)
{
    ZAVTest::TempDir dir;
    ZAVTest::PdfFileBuilder pdf;
    // The page dictionaries name their parent as 2 0 R, which relies on these two reservations
    // coming before any other object; their bodies are filled in with Set once the page numbers
    // are known.
    const int catalog = pdf.Reserve();
    const int pages = pdf.Reserve();
    const std::string flate = "0 0 m 10 10 l S";
    const int a = pdf.AddStream("/Filter /FlateDecode", Deflated(flate));
    const int b = pdf.AddStream("", "1 0 0 RG");
    // The four pages cover the content cases: an empty /Contents array, an array of a Flate stream
    // followed by a plain one, no /Contents at all, and a single plain stream reference.
    const int emptyArray = pdf.Add("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Contents [] >>");
    const int twoStreams = pdf.Add("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Contents [" +
                                   std::to_string(a) + " 0 R " + std::to_string(b) + " 0 R] >>");
    const int none = pdf.Add("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] >>");
    const int plain =
        pdf.Add("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Contents " + std::to_string(b) + " 0 R >>");
    pdf.Set(catalog, "<< /Type /Catalog /Pages 2 0 R >>");
    pdf.Set(pages, "<< /Type /Pages /Count 4 /Kids [" + std::to_string(emptyArray) + " 0 R " +
                       std::to_string(twoStreams) + " 0 R " + std::to_string(none) + " 0 R " + std::to_string(plain) +
                       " 0 R] >>");
    ZAVTest::WriteText(dir.File("content.pdf"), pdf.Build(catalog));

    CZAVPtr<IZAVPdfDocumentSp> document = CreatePdfDocumentSp();
    document->Load(dir.File("content.pdf"));
    ASSERT_EQ(document->GetPageCount(), 4);
    EXPECT_EQ(ContentOf(document->GetPage(0).Get(), true), "");
    // Only the first stream of the array comes back, so the plain stream's "1 0 0 RG" is not
    // appended; read undecoded, the result is the stored zlib bytes.
    EXPECT_EQ(ContentOf(document->GetPage(1).Get(), true), flate);
    EXPECT_EQ(ContentOf(document->GetPage(1).Get(), false), Deflated(flate));
    // A page without /Contents reads as empty, just like the empty array.
    EXPECT_EQ(ContentOf(document->GetPage(2).Get(), true), "");
    EXPECT_EQ(ContentOf(document->GetPage(3).Get(), true), "1 0 0 RG");
}

TEST(PdfDocumentSp, SavesWholeFilesOrReportsTheFailure)
{
    ASSERT_TRUE(ZAVTest::HaveTool("qpdf"));
    ZAVTest::TempDir dir;
    CZAVPtr<IZAVPdfDocumentSp> source = CreatePdfDocumentSp();
    source->Load(MakeThreePagePdf(dir));
    CZAVPtr<IZAVPdfDocumentSp> target = CreatePdfDocumentSp();
    // A page of another document is copied into an empty one, which is then saved on its own.
    target->AddPage(source->GetPage(1).Get());
    EXPECT_EQ(target->GetPageCount(), 1);

    const std::string out = dir.File("out.pdf");
    target->Save(out);
    // qpdf --check exits with 0 only for a structurally valid file; its output is printed when the
    // check fails.
    auto check = ZAVTest::Run("qpdf --check " + ZAVTest::ShellQuote(out));
    EXPECT_EQ(check.exitCode, 0) << check.output;

    const std::string nowhere = dir.File("no/such/folder/out.pdf");
    const std::string failure = ZAVTest::ThrownText([&] { target->Save(nowhere); });
    // rfind from position 0 tests that the message starts with this text, whatever detail follows
    // it.
    EXPECT_EQ(failure.rfind("Can't write file '" + nowhere + "'!", 0), 0u) << failure;
    // A failed save leaves no file behind.
    EXPECT_FALSE(ZAVTest::FileExists(nowhere));
}

// Counts matches that may overlap, since each search resumes one byte after the last hit: "aa"
// occurs twice in "aaa".
int Occurrences(const std::string& text, const std::string& part)
{
    int count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

TEST(PdfDocumentSp, AppendsPagesToAFileOneUpdateEach)
{
    ASSERT_TRUE(ZAVTest::HaveTool("qpdf"));
    ASSERT_TRUE(ZAVTest::HaveTool("pdftotext"));
    ZAVTest::TempDir dir;
    const std::string source = MakeThreePagePdf(dir);
    const std::string target = dir.File("target.pdf");
    // qpdf builds a one-page target from page 2 of the source; the test relies on this file having
    // no /Info dictionary.
    ASSERT_EQ(
        ZAVTest::Run("qpdf --empty --pages " + ZAVTest::ShellQuote(source) + " 2 -- " + ZAVTest::ShellQuote(target))
            .exitCode,
        0);
    const std::string before = ZAVTest::ReadText(target);

    CZAVPtr<IZAVPdfDocumentSp> document = CreatePdfDocumentSp();
    // Appending the whole document needs a loaded document.
    EXPECT_EQ(ZAVTest::ThrownText([&] { document->AppendDocumentPageToFile(target); }), "No Pdf document loaded!");
    document->Load(source);
    // The whole three-page document is appended first, then its page 0 on its own.
    document->AppendDocumentPageToFile(target);
    document->AppendPageToFile(target, document->GetPage(0).Get());

    const std::string after = ZAVTest::ReadText(target);
    // The old bytes remain as a prefix, so the pages were added as incremental updates rather than
    // by rewriting the file.
    EXPECT_EQ(after.substr(0, before.size()), before);
    // Four more end markers mean one update per appended page: three for the document and one for
    // the single page.
    EXPECT_EQ(Occurrences(after, "%%EOF"), Occurrences(before, "%%EOF") + 4);
    auto check = ZAVTest::Run("qpdf --check " + ZAVTest::ShellQuote(target));
    EXPECT_EQ(check.exitCode, 0) << check.output;
    // The text follows page order: the original page 2, then pages 1 to 3, then page 1 again.
    EXPECT_EQ(ZAVTest::Run("pdftotext " + ZAVTest::ShellQuote(target) + " -").output,
              "Page 2\n\n\fPage 1\n\n\fPage 2\n\n\fPage 3\n\n\fPage 1\n\n\f");
    // The file had no /Info: the updates give it their date alone.
    const ZAVTest::RunResult info =
        ZAVTest::Run("qpdf --json " + ZAVTest::ShellQuote(target) +
                     " | /usr/bin/python3 -c \"import json,sys; d=json.load(sys.stdin)['qpdf'][1]; "
                     "print(sorted(d['obj:'+d['trailer']['value']['/Info']]['value']))\"");
    EXPECT_EQ(info.output, "['/ModDate']\n");

    // A file that is no PDF is left as it was.
    const std::string text = dir.File("notes.pdf");
    ZAVTest::WriteText(text, "just some notes\n");
    // Appending to a file that is no PDF throws, and the file's bytes stay as they were.
    EXPECT_NE(ZAVTest::ThrownText([&] { document->AppendPageToFile(text, document->GetPage(0).Get()); }),
              "(nothing thrown)");
    EXPECT_EQ(ZAVTest::ReadText(text), "just some notes\n");
}

}  // namespace

// Defined after the anonymous namespace closes, but in the same file, so it still uses the helpers
// above.
TEST(PdfDocumentSp, ALoadedDocumentSavedAnewKeepsEveryPageAndStaysReadable)
{
    ASSERT_TRUE(ZAVTest::HaveTool("qpdf"));
    ZAVTest::TempDir dir;
    CZAVPtr<IZAVPdfDocumentSp> document = CreatePdfDocumentSp();
    document->Load(MakeThreePagePdf(dir));
    const std::string out = dir.File("copy.pdf");
    document->Save(out);

    auto check = ZAVTest::Run("qpdf --check " + ZAVTest::ShellQuote(out));
    EXPECT_EQ(check.exitCode, 0) << check.output;
    // The saved copy keeps all three pages.
    EXPECT_EQ(ZAVTest::Run("qpdf --show-npages " + ZAVTest::ShellQuote(out)).output, "3\n");
    // Objects the save did not need are still read from the original file.
    CZAVPtr<IZAVPdfPageSp> last = document->GetPage(2);
    EXPECT_FALSE(ContentOf(last.Get(), true).empty());
}
