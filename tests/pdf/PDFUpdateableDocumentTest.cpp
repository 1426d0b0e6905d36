// Appending pages to an existing file: checked with qpdf and pdfinfo, the
// file's own pages kept, each object appended once, a failure leaving the
// file as it was.
#include <gtest/gtest.h>

#include <boost/make_shared.hpp>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "PDFTestFiles.h"
#include "foundation/text/TextException.h"
#include "pdf/objects/PDFArray.h"
#include "pdf/document/PDFCrt.h"
#include "pdf/document/PDFInfo.h"
#include "pdf/objects/PDFDictionary.h"
#include "pdf/objects/PDFFactories.h"
#include "pdf/objects/PDFObject.h"
#include "pdf/document/PDFPage.h"
#include "pdf/objects/PDFRef.h"
#include "pdf/document/PDFTransfer.h"
#include "pdf/document/PDFUpdateableDocument.h"
#include "support/TestSupport.h"

using namespace ZAVPDF;

namespace {

// Every path spliced into a command for ZAVTest::Run passes through here, so all commands below
// quote their paths the same way.
std::string Quote(const std::string& path)
{
    return ZAVTest::ShellQuote(path);
}

// A file of another tool with the given number of pages.
std::string MakeGhostscriptFile(const ZAVTest::TempDir& dir, int pages)
{
    // The file lives in the test's temporary folder under a fixed name; a second call in the same
    // folder would overwrite it.
    std::string path = dir.File("gs.pdf");
    // The PostScript program repeats its body once per page, drawing "Old" at 72 72 and ending
    // each page with showpage, so three repeats give a three-page file written at compatibility
    // level 1.4.
    ZAVTest::RunResult made =
        ZAVTest::Run("gs -q -dNOPAUSE -dBATCH -sDEVICE=pdfwrite -dCompatibilityLevel=1.4 -sOutputFile=" + Quote(path) +
                     " -c \"/Helvetica findfont 20 scalefont setfont " + std::to_string(pages) +
                     " { 72 72 moveto (Old) show showpage } repeat\"");
    // The path is returned even when Ghostscript failed; the test then fails again when it reads
    // or opens the missing file.
    EXPECT_EQ(0, made.exitCode) << made.output;
    return path;
}

int PdfinfoPages(const std::string& path)
{
    // Reads the count from pdfinfo's "Pages:" line, as another tool sees it, not as this library's
    // reader does.
    ZAVTest::RunResult info = ZAVTest::Run("pdfinfo " + Quote(path));
    EXPECT_EQ(0, info.exitCode) << info.output;
    size_t at = info.output.find("Pages:");
    // A missing line gives -1, which cannot equal any real page count that a caller expects.
    if (at == std::string::npos)
        return -1;
    // The number starts six characters after the match, the length of "Pages:"; std::stoi skips
    // the padding spaces, so "Pages:          5" gives 5, and it throws if no digits follow.
    return std::stoi(info.output.substr(at + 6));
}

// The object numbers of the "N G obj" headers in text, with how often each stands there.
std::map<int, int> ObjectHeaders(const std::string& text)
{
    // Counting each number, not only collecting it, lets a test see an object that was written
    // twice.
    std::map<int, int> headers;
    // Only headers ending in CRLF right after "obj" are found, which is how this library writes
    // them; another tool's LF-only headers are not counted.
    for (size_t at = text.find(" obj\r\n"); at != std::string::npos; at = text.find(" obj\r\n", at + 1)) {
        // The header line starts after the last newline before the match, or at offset 0 for a
        // header on the first line.
        size_t lineStart = text.rfind('\n', at);
        lineStart = lineStart == std::string::npos ? 0 : lineStart + 1;
        // The text between line start and match is "N G", and std::stoi stops at the space, so "12
        // 0 obj" counts once for 12.
        ++headers[std::stoi(text.substr(lineStart, at - lineStart))];
    }
    return headers;
}

// Appends the pages of a small source document to target; returns the
// standard output printed meanwhile.
std::string AppendPages(const std::string& target, int newPages)
{
    // The source is built and parsed in memory from a generated file with newPages pages.
    std::string sourceBytes = PDFTest::PagesFile(newPages).Build();
    PDFTest::OpenedFile source(sourceBytes);
    EXPECT_EQ("", source.error);
    // Capture starts before the target is read, so anything printed while reading, importing or
    // writing is returned to the caller.
    testing::internal::CaptureStdout();
    {
        // The update lives in its own block so it is destroyed before the transfer map is cleared.
        boost::shared_ptr<CPDFUpdateableDocument> update = boost::make_shared<CPDFUpdateableDocument>();
        update->ReadIncrementalUpdateFile(target.c_str());
        for (int i = 0; i < source.document->GetPageCount(); ++i)
            update->ImportPage(source.document->GetPage(i)->GetPageObject());
        // The update is written back to the same path it was read from, so the target itself
        // grows.
        update->WriteUpdate(target.c_str());
    }
    // The transfer map is shared by every document, so it is cleared after each update to let the
    // next call or test start empty.
    TransferObjectsMap().Clear();
    return testing::internal::GetCapturedStdout();
}

TEST(PDFUpdateableDocument, WritingBeforeReadingIsRefused)
{
    CPDFUpdateableDocument update;
    try {
        // No file was read, so the path is never opened; the call must throw before touching it.
        update.WriteUpdate("/nonexistent/x.pdf");
        // Reaching this line means WriteUpdate returned instead of throwing.
        FAIL();
    } catch (const CTextException& e) {
        EXPECT_STREQ("Call ReadIncrementalUpdateFile before updating the actual file!", e.GetText());
    }
}

TEST(PDFUpdateableDocument, UpdateOfAnotherToolsFilePassesQpdfAndKeepsOldPages)
{
    ASSERT_TRUE(ZAVTest::HaveTool("qpdf"));
    ASSERT_TRUE(ZAVTest::HaveTool("pdfinfo"));
    ASSERT_TRUE(ZAVTest::HaveTool("gs"));
    ZAVTest::TempDir dir;
    std::string target = MakeGhostscriptFile(dir, 3);
    std::string before = ZAVTest::ReadText(target);
    PDFTest::OpenedFile original(before);
    ASSERT_EQ("", original.error);
    // The startxref of the original file is taken before the update, since the appended trailer's
    // /Prev must name it.
    const int oldStartXref = original.document->GetStartXref();

    EXPECT_EQ("", AppendPages(target, 2));  // nothing on standard output

    std::string after = ZAVTest::ReadText(target);
    // The file must have grown, and the check below then proves its old bytes are untouched.
    ASSERT_GT(after.size(), before.size());
    EXPECT_EQ(before, after.substr(0, before.size()));  // appended, not rewritten
    ZAVTest::RunResult check = ZAVTest::Run("qpdf --check " + Quote(target));
    EXPECT_EQ(0, check.exitCode) << check.output;
    // qpdf --check can exit with 0 and still print warnings, so its output is searched as well.
    EXPECT_EQ(std::string::npos, check.output.find("WARNING")) << check.output;
    EXPECT_EQ(5, PdfinfoPages(target));
    ZAVTest::RunResult npages = ZAVTest::Run("qpdf --show-npages " + Quote(target));
    // Only the first character is compared, so a trailing newline or further text does not matter;
    // five is three old pages plus two new ones.
    EXPECT_EQ("5", npages.output.substr(0, 1));

    // The appended section: /Prev is the old startxref, startxref points at "xref".
    std::string update = after.substr(before.size());
    EXPECT_NE(std::string::npos, update.find("/Prev " + std::to_string(oldStartXref)));
    // The last "startxref\r\n" of the update is the one a reader uses; its number starts 11
    // characters later, the length of that keyword and its CRLF.
    size_t startxref = update.rfind("startxref\r\n");
    ASSERT_NE(std::string::npos, startxref);
    // The last 9 bytes are exactly CRLF, "%%EOF" and CRLF.
    EXPECT_EQ("\r\n%%EOF\r\n", update.substr(update.size() - 9));
    // The offset is looked up in the whole file, so landing on "xref" shows that the update's
    // offsets count from the file's first byte.
    EXPECT_EQ("xref", after.substr(std::stoul(update.substr(startxref + 11)), 4));

    // Each object is appended once.
    std::map<int, int> headers = ObjectHeaders(update);
    // At least five distinct headers keep the once-only check below from passing on a nearly empty
    // update.
    EXPECT_GE(headers.size(), 5u);
    for (const auto& entry : headers)
        EXPECT_EQ(1, entry.second) << "object " << entry.first;

    // The file opens again here, old pages first.
    PDFTest::OpenedFile reopened(after);
    // This library's own reader must also follow the chain from the new section back to the old
    // one.
    ASSERT_EQ("", reopened.error);
    EXPECT_EQ(5, reopened.document->GetPageCount());
}

TEST(PDFUpdateableDocument, TwoUpdatesInARow)
{
    ASSERT_TRUE(ZAVTest::HaveTool("qpdf"));
    ZAVTest::TempDir dir;
    std::string target = dir.File("own.pdf");
    ZAVTest::WriteText(target, PDFTest::PagesFile(1).Build());
    // The second update must chain its /Prev to the first update's section, not to the original
    // file.
    AppendPages(target, 2);
    AppendPages(target, 3);
    ZAVTest::RunResult check = ZAVTest::Run("qpdf --check " + Quote(target));
    EXPECT_EQ(0, check.exitCode) << check.output;
    EXPECT_EQ(std::string::npos, check.output.find("WARNING")) << check.output;
    ZAVTest::RunResult npages = ZAVTest::Run("qpdf --show-npages " + Quote(target));
    // 1 + 2 + 3 pages; the whole output is compared, including qpdf's newline.
    EXPECT_EQ("6\n", npages.output);
    PDFTest::OpenedFile reopened(ZAVTest::ReadText(target));
    ASSERT_EQ("", reopened.error);
    EXPECT_EQ(6, reopened.document->GetPageCount());
}

TEST(PDFUpdateableDocument, CatalogEntriesOfTheFileAreKept)
{
    ZAVTest::TempDir dir;
    std::string target = dir.File("own.pdf");
    PDFTest::FileBuilder file = PDFTest::PagesFile(1);
    // The catalog in the first body is replaced so it carries entries that the update does not
    // make itself.
    file.bodies[0] = "<< /Type /Catalog /Pages 2 0 R /PageMode /UseOutlines /Lang (de) >>";
    ZAVTest::WriteText(target, file.Build());
    AppendPages(target, 1);
    PDFTest::OpenedFile reopened(ZAVTest::ReadText(target));
    ASSERT_EQ("", reopened.error);
    // The update writes a new catalog, so these entries survive only if it copies them from the
    // old one.
    EXPECT_TRUE(reopened.document->GetRootCatalog()->EntryTextEquals("/PageMode", "/UseOutlines"));
    EXPECT_TRUE(reopened.document->GetRootCatalog()->HasKey("/Lang"));
}

TEST(PDFUpdateableDocument, TheFilesInformationIsKept)
{
    ASSERT_TRUE(ZAVTest::HaveTool("pdfinfo"));
    ZAVTest::TempDir dir;
    std::string target = dir.File("own.pdf");
    PDFTest::FileBuilder file = PDFTest::PagesFile(1);
    // Add returns the number it gives the new object, which the trailer then names as /Info.
    const int info =
        file.Add("<< /Title (Annual report) /Author (The author) /CreationDate (D:19990102030405+01'00') >>");
    file.trailerEntries += " /Info " + std::to_string(info) + " 0 R";
    ZAVTest::WriteText(target, file.Build());
    AppendPages(target, 1);

    // With -isodates pdfinfo prints D:19990102030405+01'00' as 1999-01-02T03:04:05+01, which shows
    // the date was read as a date.
    ZAVTest::RunResult shown = ZAVTest::Run("pdfinfo -isodates " + Quote(target));
    EXPECT_EQ(0, shown.exitCode) << shown.output;
    EXPECT_NE(std::string::npos, shown.output.find("Annual report")) << shown.output;
    EXPECT_NE(std::string::npos, shown.output.find("The author")) << shown.output;
    EXPECT_NE(std::string::npos, shown.output.find("1999-01-02T03:04:05+01")) << shown.output;
    PDFTest::OpenedFile reopened(ZAVTest::ReadText(target));
    ASSERT_EQ("", reopened.error);
    EXPECT_EQ("Annual report", reopened.document->GetInfo().GetTitle());
    EXPECT_EQ("D:19990102030405+01'00'", reopened.document->GetInfo().GetCreationDate());
    // One page from the file plus the one appended.
    EXPECT_EQ(2, reopened.document->GetPageCount());
}

// The /Info dictionary the file's trailer names, as qpdf reads it: its
// entries but /ModDate as JSON with sorted keys on one line, /ModDate on the
// next ("None" when missing).
std::string QpdfInfo(const std::string& path)
{
    // The Python script takes the second element of qpdf's "qpdf" list, follows the trailer's
    // /Info to its object, pops /ModDate and prints the rest with sorted keys, then the date or
    // None; qpdf marks strings with "u:".
    const ZAVTest::RunResult shown =
        ZAVTest::Run("qpdf --json " + Quote(path) +
                     " | /usr/bin/python3 -c \"import json,sys; d=json.load(sys.stdin)['qpdf'][1]; "
                     "t=d['trailer']['value']; info=d['obj:'+t['/Info']]['value'] if '/Info' in t else {}; "
                     "date=info.pop('/ModDate', None); print(json.dumps(info, sort_keys=True)); print(date)\"");
    EXPECT_EQ(0, shown.exitCode) << shown.output;
    return shown.output;
}

// An update keeps every entry of the file's /Info and dates itself with the
// time of the update; it makes up no creator or creation date.
TEST(PDFUpdateableDocument, TheUpdateKeepsTheFilesInformationAndDatesItself)
{
    ASSERT_TRUE(ZAVTest::HaveTool("qpdf"));
    const struct {
        const char* name;
        // PagesFile(1) holds objects 1 to 3, so an /Info added first becomes 4 and the text after
        // it 5, which the last case's "/Producer 5 0 R" names.
        std::vector<std::string> objects;  // after the catalog and pages; the first is /Info when named
        bool named;
        // The expected JSON line without /ModDate, since that date differs on every run.
        const char* kept;  // the entries but /ModDate after the update, as QpdfInfo shows them
    } cases[] = {
        {"no /Info", {}, false, "{}"},
        {"a title", {"<< /Title (Annual report) >>"}, true, "{\"/Title\": \"u:Annual report\"}"},
        {"a UTF-16 title", {"<< /Title <FEFF00C4007000660065006C> >>"}, true, "{\"/Title\": \"u:\\u00c4pfel\"}"},
        {"texts, a name, an own key and an indirect text",
         {"<< /Title (Annual report) /Author (The author) /CreationDate (D:19990102030405+01'00') "
          "/ModDate (D:20000101000000) /Trapped /False /Company (ACME) /Producer 5 0 R >>",
          "(Old producer)"},
         true,
         "{\"/Author\": \"u:The author\", \"/Company\": \"u:ACME\", \"/CreationDate\": \"u:D:19990102030405+01'00'\", "
         "\"/Producer\": \"u:Old producer\", \"/Title\": \"u:Annual report\", \"/Trapped\": \"/False\"}"},
    };
    for (const auto& c : cases) {
        ZAVTest::TempDir dir;
        std::string target = dir.File("own.pdf");
        PDFTest::FileBuilder file = PDFTest::PagesFile(1);
        // Only the number of the first object added is kept; 0 stays when the case adds none.
        int first = 0;
        for (const std::string& body : c.objects) {
            const int number = file.Add(body);
            first = first ? first : number;
        }
        // The "no /Info" case names none, so the update must not invent entries beyond its own
        // date.
        if (c.named)
            file.trailerEntries += " /Info " + std::to_string(first) + " 0 R";
        ZAVTest::WriteText(target, file.Build());

        // Taking the date before and after the update brackets the /ModDate the update writes.
        const std::string before = CPDFInfo::CurrentDate();
        AppendPages(target, 1);
        const std::string after = CPDFInfo::CurrentDate();

        const std::string shown = QpdfInfo(target);
        const size_t lineEnd = shown.find('\n');
        ASSERT_NE(std::string::npos, lineEnd) << c.name << ": " << shown;
        EXPECT_EQ(c.kept, shown.substr(0, lineEnd)) << c.name;
        const std::string date = shown.substr(lineEnd + 1);
        // An rfind starting at position 0 returns 0 only when the date begins with "u:D:".
        ASSERT_EQ(0u, date.rfind("u:D:", 0)) << c.name << ": " << date;
        // Dropping the "u:" prefix and comparing as many characters as CurrentDate gives works
        // because those fixed-width digit strings order like the times they stand for.
        EXPECT_LE(before, date.substr(2, before.size())) << c.name;
        EXPECT_GE(after, date.substr(2, after.size())) << c.name;
        // Only Python's newline may follow, so the written date has exactly CurrentDate's length.
        EXPECT_EQ("\n", date.substr(2 + after.size())) << c.name;
        ZAVTest::RunResult check = ZAVTest::Run("qpdf --check " + Quote(target));
        EXPECT_EQ(0, check.exitCode) << check.output;
        EXPECT_EQ(std::string::npos, check.output.find("WARNING")) << c.name << ": " << check.output;
    }
}

TEST(PDFUpdateableDocument, ImportTakesThePageAloneWithWhatItInherits)
{
    ASSERT_TRUE(ZAVTest::HaveTool("qpdf"));
    ZAVTest::TempDir dir;
    std::string target = dir.File("own.pdf");
    ZAVTest::WriteText(target, PDFTest::PagesFile(1).Build());
    std::string before = ZAVTest::ReadText(target);

    // Five pages whose media box and resources stand on their tree node.
    PDFTest::FileBuilder source;
    source.Add("<< /Type /Catalog /Pages 2 0 R >>");
    // The media box and resources stand only on the tree node, so a page taken alone must receive
    // them as copies.
    source.Add("<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R 6 0 R 7 0 R] /Count 5 "
               "/MediaBox [0 0 123 456] /Resources << /ProcSet [/PDF] >> >>");
    for (int i = 0; i < 5; ++i)
        source.Add("<< /Type /Page /Parent 2 0 R /Contents 8 0 R >>");
    source.Add("<< /Length 9 >>\r\nstream\r\n0 0 m S\r\n\r\nendstream");
    std::string sourceBytes = source.Build();
    PDFTest::OpenedFile opened(sourceBytes);
    ASSERT_EQ("", opened.error);
    {
        CPDFUpdateableDocument update;
        update.ReadIncrementalUpdateFile(target.c_str());
        // Only the third page, object 5, is imported.
        update.ImportPage(opened.document->GetPage(2)->GetPageObject());
        update.WriteUpdate(target.c_str());
    }
    TransferObjectsMap().Clear();
    std::string update = ZAVTest::ReadText(target).substr(before.size());
    // The page, its contents, the new tree root, /Info, the catalog and the old root.
    EXPECT_EQ(6u, ObjectHeaders(update).size()) << update;
    // The inherited entries now stand on the appended page itself.
    EXPECT_NE(std::string::npos, update.find("/MediaBox [0 0 123 456]"));
    EXPECT_NE(std::string::npos, update.find("/ProcSet [/PDF]"));
    ZAVTest::RunResult check = ZAVTest::Run("qpdf --check " + Quote(target));
    EXPECT_EQ(0, check.exitCode) << check.output;
    EXPECT_EQ(std::string::npos, check.output.find("WARNING")) << check.output;
    // The source document is left as it was.
    EXPECT_EQ(5, opened.document->GetPageCount());
    CPDFObjectBase* sourcePage = opened.document->GetPage(2)->GetPageObject()->GetInnerObject().get();
    CPDFDictionary* sourceDictionary = static_cast<CPDFDictionary*>(sourcePage);
    // The source page still lacks /MediaBox, so the import copied the page rather than changing
    // it.
    EXPECT_FALSE(sourceDictionary->HasKey("/MediaBox"));
    // The source's contents still name the source page as parent, so importing did not move the
    // source's objects into the target.
    EXPECT_EQ(sourcePage, sourceDictionary->Get("/Contents")->GetParent());
}

// A one-page file with one filled text field. Its form holds the given
// entries besides /Fields; an indirect form has its /Fields as an array
// object too.
std::string FormFile(const std::string& name, const std::string& value, const std::string& formEntries,
                     bool indirect = false)
{
    // Objects are numbered as added: catalog 1, pages 2, page 3, widget 4, and when indirect, the
    // /Fields array 5 and the form 6, matching the references written here.
    PDFTest::FileBuilder file;
    file.Add("<< /Type /Catalog /Pages 2 0 R /AcroForm " +
             (indirect ? "6 0 R" : "<< /Fields [4 0 R] " + formEntries + " >>") + " >>");
    file.Add("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    file.Add("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Annots [4 0 R] >>");
    // The widget annotation is also the field: it carries /FT, /T and /V, and /P points back to
    // page 3.
    file.Add("<< /Type /Annot /Subtype /Widget /FT /Tx /T (" + name + ") /V (" + value +
             ") /Rect [20 20 200 50] /P 3 0 R >>");
    if (indirect) {
        file.Add("[4 0 R]");
        file.Add("<< /Fields 5 0 R " + formEntries + " >>");
    }
    return file.Build();
}

TEST(PDFUpdateableDocument, AFormPageJoinsTheFormOfTheFile)
{
    ASSERT_TRUE(ZAVTest::HaveTool("qpdf"));
    ASSERT_TRUE(ZAVTest::HaveTool("/usr/bin/python3"));
    const std::string sourceBytes =
        FormFile("name", "Filled value", "/NeedAppearances true /DA (/Cour 10 Tf 0 g) /DR << /Font << >> >>");
    PDFTest::OpenedFile source(sourceBytes);
    ASSERT_EQ("", source.error);
    // The same import runs against a form in the catalog and against an indirect form with an
    // indirect /Fields array.
    for (bool indirect : {false, true}) {
        ZAVTest::TempDir dir;
        const std::string target = dir.File("own.pdf");
        ZAVTest::WriteText(target, FormFile("own", "Kept",
                                            "/DA (/Helv 0 Tf 0 g) /DR << /Font << /Helv << /Type /Font "
                                            "/Subtype /Type1 /BaseFont /Helvetica >> >> >>",
                                            indirect));
        {
            CPDFUpdateableDocument update;
            update.ReadIncrementalUpdateFile(target.c_str());
            update.ImportPage(source.document->GetPage(0)->GetPageObject());
            update.WriteUpdate(target.c_str());
        }
        TransferObjectsMap().Clear();

        const ZAVTest::RunResult check = ZAVTest::Run("qpdf --check " + Quote(target));
        EXPECT_EQ(0, check.exitCode) << check.output;
        const ZAVTest::RunResult summary =
            ZAVTest::Run("/usr/bin/python3 " + Quote(ZAVTest::DataPath("forms/form_summary.py")) + " " + Quote(target));
        EXPECT_EQ(0, summary.exitCode) << summary.output;
        // The file's own fields and defaults stay; the copied field joins
        // them, and what the file's form lacks comes from the source's.
        EXPECT_EQ(summary.output, "/DA \"u:/Helv 0 Tf 0 g\"\n"
                                  "/DR {\"/Font\": {\"/Helv\": {\"/BaseFont\": \"/Helvetica\", \"/Subtype\": "
                                  "\"/Type1\", \"/Type\": \"/Font\"}}}\n"
                                  "/NeedAppearances true\n"
                                  "/Fields [\"u:own\", \"u:name\"]\n"
                                  "field own /Tx \"u:Kept\" top page 1 state \n"
                                  "field name /Tx \"u:Filled value\" top page 2 state \n")
            << (indirect ? "indirect form" : "form in the catalog");
    }
}

TEST(PDFUpdateableDocument, MissingFileIsWrittenWhole)
{
    ASSERT_TRUE(ZAVTest::HaveTool("qpdf"));
    ZAVTest::TempDir dir;
    std::string target = dir.File("new.pdf");
    // A missing target is not an error; nothing is printed while the file is made.
    EXPECT_EQ("", AppendPages(target, 2));
    std::string bytes = ZAVTest::ReadText(target);
    // A whole file starts with the header at offset 0 and has no earlier section, hence no /Prev.
    EXPECT_EQ(0u, bytes.find("%PDF-1.4"));
    EXPECT_EQ(std::string::npos, bytes.find("/Prev"));
    ZAVTest::RunResult check = ZAVTest::Run("qpdf --check " + Quote(target));
    EXPECT_EQ(0, check.exitCode) << check.output;
    ZAVTest::RunResult npages = ZAVTest::Run("qpdf --show-npages " + Quote(target));
    EXPECT_EQ("2\n", npages.output);
}

TEST(PDFUpdateableDocument, FailedUpdateLeavesTheFileByteIdentical)
{
    ASSERT_TRUE(ZAVTest::HaveTool("gs"));
    ZAVTest::TempDir dir;
    std::string target = MakeGhostscriptFile(dir, 2);
    // The bytes are read as a vector so the check below compares every byte, not text.
    std::vector<uint8_t> before = ZAVTest::ReadBytes(target);

    std::string sourceBytes = PDFTest::PagesFile(1).Build();
    PDFTest::OpenedFile source(sourceBytes);
    CPDFUpdateableDocument update;
    update.ReadIncrementalUpdateFile(target.c_str());
    update.ImportPage(source.document->GetPage(0)->GetPageObject());
    // Clearing the trailer makes WriteUpdate throw only after the imported objects have been
    // written out.
    update.GetCrt()->SetTrailer(boost::shared_ptr<CPDFDictionary>());  // fails after the objects are out
    try {
        update.WriteUpdate(target.c_str());
        FAIL() << "the update did not fail";
    } catch (const CTextException& e) {
        EXPECT_EQ("Can't open existing PDF '" + target + "' for incremental update! Trailer is missing in original CRT",
                  std::string(e.GetText()));
    }
    TransferObjectsMap().Clear();
    // Even though objects were written before the failure, the file on disk is exactly as before.
    EXPECT_EQ(before, ZAVTest::ReadBytes(target));
}

TEST(PDFUpdateableDocument, UnreadableFileKeepsItsCause)
{
    const struct {
        const char* name;
        std::string bytes;
        const char* cause;
    } cases[] = {
        {"no PDF", "%PDF-1.4\nthis is no PDF file at all, just some text to be long enough\n",
         "File contains invalid EOF marker"},
        // Offsets of an update count from the first byte; the file's own from its header.
        {"bytes before the header", "junk\r\n" + PDFTest::PagesFile(1).Build(),
         "Appending to a PDF file with bytes before its header is not supported!"},
    };
    for (const auto& c : cases) {
        ZAVTest::TempDir dir;
        std::string target = dir.File("broken.pdf");
        ZAVTest::WriteText(target, c.bytes);
        CPDFUpdateableDocument update;
        try {
            update.ReadIncrementalUpdateFile(target.c_str());
            ADD_FAILURE() << c.name;
        } catch (const CTextException& e) {
            // The cause is kept on the line after the general message.
            EXPECT_EQ(std::string("Can't parse existing PDF for incremental update!\n") + c.cause, e.GetText())
                << c.name;
        }
        // A failed read leaves the file untouched.
        EXPECT_EQ(c.bytes, ZAVTest::ReadText(target)) << c.name;
    }
}

TEST(PDFUpdateableDocument, UpdateObjectAppendsEachChangedObjectOnce)
{
    CPDFUpdateableDocument document;
    boost::shared_ptr<CPDFObject> changed = document.AddObject(CreatePDFDictionary(&document));
    // Setting /A marks this object as changed; the second object's mark is cleared by hand.
    static_cast<CPDFDictionary*>(changed->GetInnerObject().get())->SetInteger("/A", 1);
    boost::shared_ptr<CPDFObject> unchanged = document.AddObject(CreatePDFDictionary(&document));
    unchanged->SetModified(false);
    boost::shared_ptr<CPDFArray> holder = CreatePDFArray(&document);
    // Each reference gets its object cached directly, so resolving it reads no file; the changed
    // object is named twice.
    for (const boost::shared_ptr<CPDFObject>& target : {changed, changed, unchanged}) {
        boost::shared_ptr<CPDFRef> reference = CreatePDFRef(&document, target->GetObjectNumber(), 0);
        reference->SetCachedObject(target);
        holder->Add(reference);
    }
    // Object 99 does not exist; the reference is not followed, so it causes no load and no output.
    holder->Add(CreatePDFRef(&document, 99, 0));  // never resolved: not followed, nothing loaded
    std::ostringstream out;
    // Six bytes precede the objects, so the table's offset for the changed object must be 6, its
    // header's position in the stream.
    out << "prefix";
    CPDFCrt table;
    CPDFVisitedMap visited(100);
    testing::internal::CaptureStdout();
    // The visited map stops the second reference to the changed object from writing it again.
    document.UpdateObject(visited, holder, out, table);
    EXPECT_EQ("", testing::internal::GetCapturedStdout());
    // Only the changed object is written, once, in this exact form.
    EXPECT_EQ(std::string("prefix") + std::to_string(changed->GetObjectNumber()) +
                  " 0 obj\r\n<<\r\n/A 1>>\r\nendobj\r\n\r\n",
              out.str());
    int generation = 0, offset = 0;
    char type = 0;
    ASSERT_TRUE(table.GetEntry(changed->GetObjectNumber(), generation, offset, type));
    EXPECT_EQ(6, offset);
    // The unchanged object was neither written nor given a table entry.
    EXPECT_FALSE(table.GetEntry(unchanged->GetObjectNumber(), generation, offset, type));
}

TEST(PDFUpdateableDocument, NewObjectNumbersFollowBothTables)
{
    ZAVTest::TempDir dir;
    std::string target = dir.File("nine.pdf");
    // Seven pages plus the catalog and the page tree make objects 1 to 9.
    PDFTest::FileBuilder file = PDFTest::PagesFile(7);  // objects 1 to 9
    ZAVTest::WriteText(target, file.Build());
    CPDFUpdateableDocument update;
    update.ReadIncrementalUpdateFile(target.c_str());
    // The catalog read when /Root was resolved keeps its number in the file.
    EXPECT_TRUE(update.HasObjectKey("1-" + update.GetKeyText()));
    EXPECT_FALSE(update.HasObjectKey("10-" + update.GetKeyText()));
    int number = 0, generation = -1;
    update.GetNewObjectNumber(number, generation);
    // The next number is one past the file's highest, 9 + 1 = 10, with generation 0.
    EXPECT_EQ(10, number);
    EXPECT_EQ(0, generation);
}

}  // namespace
