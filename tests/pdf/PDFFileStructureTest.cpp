// Reading whole files: the tail, the cross-reference chain, the page tree,
// objects on demand; files of other tools; and a table of damaged files.
#include <gtest/gtest.h>

#include <boost/make_shared.hpp>

#include <algorithm>
#include <fstream>
#include <string>

#include "PDFTestFiles.h"
#include "foundation/text/TextException.h"
#include "pdf/document/PDFCrt.h"
#include "pdf/objects/PDFArray.h"
#include "pdf/objects/PDFDictionary.h"
#include "pdf/objects/PDFFactories.h"
#include "pdf/document/PDFInfo.h"
#include "pdf/objects/PDFNumber.h"
#include "pdf/objects/PDFObject.h"
#include "pdf/document/PDFPage.h"
#include "pdf/parse/PDFParser.h"
#include "pdf/objects/PDFRef.h"
#include "support/TestSupport.h"

using namespace ZAVPDF;
using PDFTest::FileBuilder;
using PDFTest::OpenedFile;

namespace {

// Resolves every object number the table covers; returns how many were in
// use, and fails the test on any object that does not load.
int ResolveEveryObject(CPDFDocument& document)
{
    // Object number 0 is skipped: in a PDF cross-reference table it heads the free list and never
    // holds an object.
    int inUse = 0;
    // Every reference made is kept here until the function returns, so each one stays alive for
    // the whole loop and not only for its own pass.
    std::vector<boost::shared_ptr<CPDFRef>> references;
    // The table covers the numbers 0 to size - 1, so the loop visits 1 to size - 1.
    int size = document.GetCrt()->GetSize();
    for (int number = 1; number < size; ++number) {
        int generation = 0, offset = 0;
        char type = 0;
        // Numbers the table has no row for, free rows, and in-use rows whose offset is below 1 are
        // passed over and not counted.
        if (!document.GetCrt()->GetEntry(number, generation, offset, type) || type != 'n' || offset < 1)
            continue;
        references.push_back(boost::make_shared<CPDFRef>(&document, number, generation));
        try {
            // A failed load throws CTextException. It is turned into a test failure so that the
            // remaining objects are still checked.
            boost::shared_ptr<CPDFObject> object = references.back()->GetReferencedObject(nullptr, false);
            EXPECT_TRUE(object && object->HasInnerObject()) << "object " << number;
            // Only objects that loaded without throwing are counted, so the return value can fall
            // short of the in-use rows when a load fails.
            ++inUse;
        } catch (const CTextException& e) {
            ADD_FAILURE() << "object " << number << ": " << e.GetText();
        }
    }
    return inUse;
}

TEST(PDFFileStructure, ReadsTailTableTrailerCatalogAndPages)
{
    // The catalog, the page tree root and three pages make up the file: five in-use objects, the
    // count checked at the end.
    FileBuilder file = PDFTest::PagesFile(3);
    std::string bytes = file.Build();
    OpenedFile opened(bytes);
    ASSERT_EQ("", opened.error);
    CPDFDocument& document = *opened.document;
    // The version text is the two header lines exactly as the file has them, line ends included.
    EXPECT_EQ("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n", document.GetFileVersion());
    // A file with one section has its startxref value and its table offset equal to the offset the
    // builder recorded.
    EXPECT_EQ(static_cast<int>(file.xrefOffset), document.GetStartXref());
    EXPECT_EQ(static_cast<int>(file.xrefOffset), document.GetCrt()->GetXrefOffset());
    ASSERT_TRUE(document.GetFileTrailer());
    EXPECT_TRUE(document.GetFileTrailer()->HasKey("/Size"));
    ASSERT_TRUE(document.GetRootCatalog());
    EXPECT_EQ(3, document.GetPageCount());
    // Objects 1 to 5 are the catalog, the root, and pages 3, 4 and 5.
    EXPECT_EQ(5, ResolveEveryObject(document));
}

// Objects are numbered from 1 in the order they are added. Root 2 has kids [3, 4, null, 5], and 3
// is a node with kids 6 and 7. Depth-first order is 6, 7, 4, 5, whose /Rotate values are 1, 2, 3,
// 4, and the null kid gives no page.
TEST(PDFFileStructure, PageTreeIsWalkedDepthFirstInDocumentOrder)
{
    FileBuilder file;
    file.Add("<< /Type /Catalog /Pages 2 0 R >>");
    file.Add("<< /Type /Pages /Kids [3 0 R 4 0 R null 5 0 R] /Count 4 >>");
    file.Add("<< /Type /Pages /Kids [6 0 R 7 0 R] /Parent 2 0 R /Count 2 >>");
    file.Add("<< /Type /Page /Parent 2 0 R /Rotate 3 >>");
    file.Add("<< /Type /Page /Parent 2 0 R /Rotate 4 >>");
    file.Add("<< /Type /Page /Parent 3 0 R /Rotate 1 >>");
    file.Add("<< /Type /Page /Parent 3 0 R /Rotate 2 >>");
    std::string bytes = file.Build();
    OpenedFile opened(bytes);
    ASSERT_EQ("", opened.error);
    ASSERT_EQ(4, opened.document->GetPageCount());
    // Page i must carry /Rotate i + 1; the values here serve only as order markers.
    for (int i = 0; i < 4; ++i) {
        CPDFDictionary* page =
            static_cast<CPDFDictionary*>(opened.document->GetPage(i)->GetPageObject()->GetInnerObject().get());
        EXPECT_EQ("/Rotate " + std::to_string(i + 1),
                  "/Rotate " + std::to_string(page->GetInteger("/Rotate", false)->GetInteger()));
    }
}

TEST(PDFFileStructure, NewestSectionWinsAlongThePrevChain)
{
    // Objects 1 catalog, 2 root and 3 page. The update below replaces object 3.
    FileBuilder file = PDFTest::PagesFile(1);
    std::string bytes = file.Build();
    // Append an update that replaces page 3 with a different media box.
    size_t pageOffset = bytes.size();
    // The new object starts at pageOffset, the old end of the file, so its table row gives that
    // offset.
    bytes += "3 0 obj\r\n<< /Type /Page /Parent 2 0 R /MediaBox [0 0 50 60] >>\r\nendobj\r\n";
    size_t xref = bytes.size();
    char row[32];
    // A row is a 10-digit offset, a blank, the 5-digit generation, a blank, the type and CR LF: 20
    // bytes.
    std::snprintf(row, sizeof row, "%010zu 00000 n\r\n", pageOffset);
    // The subsection "3 1" holds one row, for object 3. /Prev points at the first table, which
    // still supplies objects 1 and 2. /Marker is only in the new trailer, so finding it shows that
    // the newest trailer is the one kept.
    bytes += "xref\r\n3 1\r\n" + std::string(row) + "trailer\r\n<< /Size 4 /Root 1 0 R /Prev " +
             std::to_string(file.xrefOffset) + " /Marker true >>\r\nstartxref\r\n" + std::to_string(xref) +
             "\r\n%%EOF\r\n";
    OpenedFile opened(bytes);
    ASSERT_EQ("", opened.error);
    EXPECT_TRUE(opened.document->GetFileTrailer()->HasKey("/Marker"));
    ASSERT_EQ(1, opened.document->GetPageCount());
    // The page read has the media box of the appended object, not the one of the first section.
    EXPECT_NE(std::string::npos, opened.document->GetPage(0)->GetPageObject()->ToPDFString().find("[0 0 50 60]"));
}

TEST(PDFFileStructure, TailToleratesPaddingAfterTheEndMarker)
{
    // The NUL case needs the length argument. Without it the literal would stop at its first NUL
    // and become empty.
    const std::string paddings[] = {"", " ", "\r\n\r\n", std::string("\0\0\0\n", 4), " \t\f"};
    for (const std::string& padding : paddings) {
        std::string bytes = PDFTest::PagesFile(1).Build() + padding;
        OpenedFile opened(bytes);
        EXPECT_EQ("", opened.error) << "padding of " << padding.size() << " bytes";
    }
    // NULs padding a file to a block size.
    std::string padded = PDFTest::PagesFile(1).Build() + std::string(40, '\0');
    EXPECT_EQ("", OpenedFile(padded).error);
}

// Only the tail is parsed here. 99999999999 is beyond the int range, a number run straight into
// %%EOF is refused, and so is a misspelled keyword or one that is missing.
TEST(PDFFileStructure, StartXrefOfAShortFileIsFoundAndTheWindowNeverOverruns)
{
    // An empty message means ReadStartXref must succeed and give 1234.
    struct Case {
        std::string tail;
        std::string message;  // "" when the value 1234 is found
    } cases[] = {
        {"startxref\r\n1234\r\n%%EOF\r\n", ""},
        {"xx\nstartxref 1234\n%%EOF", ""},
        {"startxref\r\n1234\r\n%%EOF \r\n", ""},  // a blank after the marker
        {"startxref\r\n1234%%EOF\r\n", "File contains invalid trailer"},
        {"%%EOF", "File contains invalid trailer"},
        {"\r\n\r\n\r\n", "File contains invalid EOF marker"},
        {"startxref\r\n%%EOF\r\n", "Invalid lat CRT offset"},
        {"startxref x1234\n%%EOF", "Invalid lat CRT offset"},
        {"\n1234\n%%EOF", "startxref not found"},
        {"startxrex 1234\n%%EOF", "startxref not found"},
        {"\r\n1234\r\n%%EOF", "startxref not found"},
        {"startxref 99999999999\n%%EOF", "Invalid lat CRT offset"},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh parser over its tail alone.
        PDFTest::ParsedText t(c.tail);
        int offset = 0;
        std::string message;
        try {
            // A failure throws, and its text is compared with the expected message. The offset is
            // checked only in the cases that must succeed.
            t.parser->ReadStartXref(offset);
        } catch (const CTextException& e) {
            message = e.GetText();
        }
        EXPECT_EQ(c.message, message) << c.tail;
        if (c.message.empty()) {
            EXPECT_EQ(1234, offset) << c.tail;
        }
    }
}

TEST(PDFFileStructure, CrossReferenceRows)
{
    // The log holds one line per warning the parser gives while reading. Rows ending in a blank
    // and a lone LF still read, but each one logs a warning, so two rows give the line twice. Rows
    // ending in a lone LF and no blank read with no warning. "8000000 1" and even "9000000 0" are
    // refused for their object numbers, and "0 99999999" for needing more bytes than the text
    // holds.
    struct Case {
        std::string section;
        std::string message;  // "" when it reads
        std::string log;
    } cases[] = {
        {"xref\r\n0 1\r\n0000000000 65535 f\r\ntrailer\r\n<< >>", "", ""},
        {"xref\n0 2\n0000000000 65535 f \n0000000017 00000 n \ntrailer << >>", "",
         "Invalid character while parsing Cross Reference Table\n"
         "Invalid character while parsing Cross Reference Table\n"},
        {"xref\r\n0  1\r\n0000000000 65535 f\r\ntrailer << >>", "Invalid character while parsing Cross Reference Table",
         ""},
        {"xref\r\n0 1\r\n0000000000 65535 x\r\ntrailer << >>",
         "Invalid type character while parsing Cross Reference Table", ""},
        // Line ends as writers really write them.
        {"xref\n0 2\n0000000000 65535 f\n0000000017 00000 n\ntrailer << >>", "", ""},
        {"xref\r\n0 1\r\n0000000000 65535 f  \r\n\r\ntrailer << >>", "",
         "Invalid character while parsing Cross Reference Table\n"},
        {"xref\r\n0 1\r\n0000000000 65535 f\r\n\r\ntrailer << >>", "", ""},
        // Fields of the wrong width or run together stay refused.
        {"xref\r\n0 1\r\n000000000 65535 f\r\ntrailer << >>",
         "Invalid xref entry length while parsing Cross Reference Table", ""},
        {"xref\r\n0 1\r\n0000000000 065535 f\r\ntrailer << >>",
         "Invalid xref entry length while parsing Cross Reference Table", ""},
        {"xref\r\n0 2\r\n0000000000 65535 f0000000017 00000 n\r\ntrailer << >>",
         "Invalid xref entry length while parsing Cross Reference Table",
         "Invalid character while parsing Cross Reference Table\n"},
        {"xref\r\n0 1\r\n99999999999 65535 f\r\ntrailer << >>", "Invalid character while parsing Cross Reference Table",
         ""},
        {"xref\r\n0 99999999\r\n0000000000 65535 f\r\ntrailer << >>",
         "Cross Reference Table subsection has more rows than the file holds", ""},
        {"xref\r\n8000000 1\r\n0000000000 65535 f\r\ntrailer << >>",
         "Object number 8000000 is out of range in Cross Reference Table", ""},
        {"xref\r\n9000000 0\r\ntrailer << >>", "Object number 9000000 is out of range in Cross Reference Table", ""},
        {"xrex\r\n", "xref keyword has not been found", ""},
    };
    for (const Case& c : cases) {
        PDFTest::ParsedText t(c.section);
        // Each case reads into a table of its own.
        CPDFCrt table;
        std::string message;
        try {
            // Even the empty trailer "<< >>" must come back as a dictionary.
            boost::shared_ptr<CPDFDictionary> trailer = t.parser->ParseXrefSection(table);
            EXPECT_TRUE(trailer) << c.section;
        } catch (const CTextException& e) {
            message = e.GetText();
        }
        EXPECT_EQ(c.message, message) << c.section;
        // The log is compared also for cases that throw, so warnings given before the failure
        // count too.
        EXPECT_EQ(c.log, t.parser->GetMessages()) << c.section;
    }
}

// The row of object 5 is replaced once by a free row with generation 1 and once by an in-use row
// with offset 0. Either way the reference in object 4 must give an empty object and be marked to
// skip.
TEST(PDFFileStructure, FreeAndMissingObjectsResolveToEmptyObjects)
{
    struct Case {
        const char* row;
        const char* message;
    } cases[] = {
        {"0000000000 00001 f", "Object 5 was deleted from crt!"},
        {"0000000000 00000 n", "Object 5 invalid offset in crt!"},
    };
    for (const Case& c : cases) {
        // The page file has objects 1 to 3. The two added here become 4, which refers to 5, and 5,
        // the one whose row is damaged.
        FileBuilder file = PDFTest::PagesFile(1);
        file.Add("<< /A 5 0 R /B 1 >>");
        file.Add("null");
        std::string bytes = file.Build();
        char row[32];
        // offsets is indexed from 0, so offsets[4] is where object 5 starts. The row text is found
        // by that offset.
        std::snprintf(row, sizeof row, "%010zu 00000 n", file.offsets[4]);
        // 18 is the row without its two line-end bytes: 10 + 1 + 5 + 1 + 1. The line end stays,
        // and the row keeps its 20 bytes.
        bytes.replace(bytes.find(row), 18, c.row);
        OpenedFile opened(bytes);
        ASSERT_EQ("", opened.error);
        boost::shared_ptr<CPDFRef> reference = boost::make_shared<CPDFRef>(opened.document.get(), 4, 0);
        boost::shared_ptr<CPDFObject> holder = reference->GetReferencedObject(nullptr, false);
        CPDFDictionary* dictionary = static_cast<CPDFDictionary*>(holder->GetInnerObject().get());
        CPDFRef* missing = dictionary->GetRef("/A", false);
        boost::shared_ptr<CPDFObject> empty = missing->GetReferencedObject(nullptr, false);
        EXPECT_FALSE(empty->HasInnerObject()) << c.row;
        EXPECT_TRUE(missing->GetSkip()) << c.row;
        // The skipped /A is left out when the dictionary is written, so only /B remains.
        EXPECT_EQ("<<\r\n\r\n/B 1>>", dictionary->ToPDFString()) << c.row;
        // The reason is logged by the document's parser, not thrown.
        EXPECT_NE(std::string::npos, opened.document->GetParser()->GetMessages().find(c.message)) << c.row;
    }
}

TEST(PDFFileStructure, ObjectsKeepTheirNumbersInTheFileAndNewOnesNeverTakeThem)
{
    // Object 5 refers to 6 and 9, numbers the table (0 to 5) does not cover.
    FileBuilder file = PDFTest::PagesFile(2);
    // The page file has objects 1 to 4, and this becomes 5, so the table covers 0 to 5 and has
    // size 6. /Next 6 and /Far 9 lie past it.
    file.Add("<< /Next 6 0 R /Far 9 0 R /B 1 >>");
    std::string bytes = file.Build();
    OpenedFile opened(bytes);
    ASSERT_EQ("", opened.error);
    CPDFDocument& document = *opened.document;
    // Each object key is the number joined by "-" to this key text. The five expected keys are
    // built from it.
    const std::string keyText = document.GetKeyText();
    ASSERT_EQ(6, document.GetFileTableSize());

    // Every object read stands under the number and generation the file gives it, and nowhere else.
    EXPECT_EQ(5, ResolveEveryObject(document));
    std::vector<std::string> expected;
    for (int number = 1; number <= 5; ++number)
        expected.push_back(std::to_string(number) + "-" + keyText);
    // The keys are sorted because only the set of them is checked, not their order.
    std::vector<std::string> keys = document.GetObjectKeys();
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(expected, keys);
    // Pages 0 and 1 are objects 3 and 4, their numbers in the file.
    for (int page = 0; page < 2; ++page)
        EXPECT_EQ(3 + page, document.GetPage(page)->GetPageObject()->GetObjectNumber());

    // New objects are numbered past the file's table: 6, then 7.
    boost::shared_ptr<CPDFObject> first = document.AddObject(CreatePDFInteger(&document, 66));
    boost::shared_ptr<CPDFObject> second = document.AddObject(CreatePDFInteger(&document, 77));
    EXPECT_EQ(6, first->GetObjectNumber());
    EXPECT_EQ(7, second->GetObjectNumber());

    // The file's references past its table still name nothing, though the
    // document has given 6 to a new object.
    CPDFDictionary* holder = GetPDFDictionary(document.FindObjectByNumber(5, &document), true);
    for (const char* key : {"/Next", "/Far"}) {
        CPDFRef* reference = holder->GetRef(key, false);
        // /Next names 6, which now belongs to a new object, yet it still resolves to nothing: file
        // references past the table stay empty and marked to skip.
        EXPECT_FALSE(reference->GetReferencedObject(nullptr, false)->HasInnerObject()) << key;
        EXPECT_TRUE(reference->GetSkip()) << key;
    }
    // Both skipped entries are left out when the dictionary is written.
    EXPECT_EQ("<<\r\n\r\n/B 1>>", holder->ToPDFString());
    // A reference the program makes finds the new object.
    EXPECT_EQ(first, boost::make_shared<CPDFRef>(&document, 6, 0)->GetReferencedObject(nullptr, false));
}

TEST(PDFFileStructure, TheFilesInformationIsRead)
{
    struct Case {
        const char* info;
        const char* title;
        const char* creator;
        const char* creationDate;
    } cases[] = {
        // Every text the record has; dates as the file writes them.
        {"<< /Title (A title) /Author (Someone) /Subject (S) /Keywords (K) /Creator (Maker) /Producer (P) "
         "/CreationDate (D:20200102030405+01'00') /ModDate (D:20210102030405Z) >>",
         "A title", "Maker", "D:20200102030405+01'00'"},
        // A text through a reference; what is missing or no string stays
        // empty: a file's document has none of a new document's defaults.
        {"<< /Title 5 0 R /Creator 12 /CreationDate /D >>", "Referenced", "", nullptr},
    };
    // The page file has objects 1 to 3, so the record is 4 and "(Referenced)" is 5, which is what
    // /Title 5 0 R names in the second case.
    for (const Case& c : cases) {
        FileBuilder file = PDFTest::PagesFile(1);
        const int info = file.Add(c.info);
        file.Add("(Referenced)");
        // The trailer gets an /Info entry naming the record's number.
        file.trailerEntries += " /Info " + std::to_string(info) + " 0 R";
        std::string bytes = file.Build();
        OpenedFile opened(bytes);
        ASSERT_EQ("", opened.error) << c.info;
        const CPDFInfo& read = opened.document->GetInfo();
        EXPECT_EQ(c.title, read.GetTitle()) << c.info;
        EXPECT_EQ(c.creator, read.GetCreator()) << c.info;
        // A null creationDate marks the second case. There /Creator 12 is an integer and
        // /CreationDate /D a name, so both read as empty, and the missing /ModDate does too.
        if (c.creationDate) {
            EXPECT_EQ(c.creationDate, read.GetCreationDate());
            EXPECT_EQ("D:20210102030405Z", read.GetModDate());
            EXPECT_EQ("Someone", read.GetAuthor());
            EXPECT_EQ("S", read.GetSubject());
            EXPECT_EQ("K", read.GetKeywords());
            EXPECT_EQ("P", read.GetProducer());
        } else {
            EXPECT_EQ("", read.GetCreationDate());
            EXPECT_EQ("", read.GetModDate());
        }
        // The version comes from the header line, which the builder writes as 1.4.
        EXPECT_EQ("1.4", read.GetVersion());
    }
    FileBuilder first = PDFTest::PagesFile(1);
    first.trailerEntries += " /Info 3 0 R";  // the page: no information, but no failure either
    std::string bytes = first.Build();
    OpenedFile opened(bytes);
    EXPECT_EQ("", opened.error);
    EXPECT_EQ("", opened.document->GetInfo().GetTitle());
    // A /Info that names nothing of the file: no information at all.
    FileBuilder missing = PDFTest::PagesFile(1);
    // 40 lies far beyond the file's table of objects 0 to 3.
    missing.trailerEntries += " /Info 40 0 R";
    std::string missingBytes = missing.Build();
    OpenedFile none(missingBytes);
    EXPECT_EQ("", none.error);
    EXPECT_EQ("", none.document->GetInfo().GetCreator());
    EXPECT_EQ("", none.document->GetInfo().GetModDate());
    // A new document has its own.
    const CPDFDocument made;
    EXPECT_EQ("ZAVImage Version 5.0", made.GetInfo().GetCreator());
    // Only the length of the creation date is checked, since its value changes from run to run.
    EXPECT_EQ(16u, made.GetInfo().GetCreationDate().size());
}

// Files that a test damages: the error each gives, under the sanitizers.
struct DamagedCase {
    // Used in failure output to tell the cases apart.
    const char* name;
    std::string bytes;
    std::string message;  // the text after "Can't parse PDF file! "
};

// Only the first match is replaced. A pattern that is not found fails the test and returns the
// text unchanged, so a case cannot quietly test the undamaged file.
std::string Replace(std::string text, const std::string& from, const std::string& to)
{
    size_t at = text.find(from);
    EXPECT_NE(std::string::npos, at) << from;
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

// The good file has objects 1 to 4 and row 0, hence the subsection "0 5" and "/Size 5" that the
// cases below replace.
std::vector<DamagedCase> DamagedFiles()
{
    std::vector<DamagedCase> cases;
    FileBuilder good = PDFTest::PagesFile(2);
    std::string bytes = good.Build();
    std::string xref = std::to_string(good.xrefOffset);

    // Cutting the file in half drops the end marker.
    cases.push_back({"truncated", bytes.substr(0, bytes.size() / 2), "File contains invalid EOF marker"});
    cases.push_back({"tiny", "%PDF-1.4\n%%EOF\n", "Invalid lat CRT offset"});
    cases.push_back({"empty", "", "Error parsing PDF trailer"});
    cases.push_back({"startxref past the end", Replace(bytes, "startxref\r\n" + xref, "startxref\r\n99999999"),
                     "xref keyword has not been found"});
    // One byte past the keyword is not searched around: the keyword must stand exactly at the
    // offset.
    cases.push_back({"startxref off by one",
                     Replace(bytes, "startxref\r\n" + xref, "startxref\r\n" + std::to_string(good.xrefOffset + 1)),
                     "xref keyword has not been found"});
    // 60000 rows of 20 bytes would take 1,200,000 bytes, far more than this small file holds.
    cases.push_back({"garbage row count", Replace(bytes, "xref\r\n0 5\r\n", "xref\r\n0 60000\r\n"),
                     "Cross Reference Table subsection has more rows than the file holds"});
    // Rows 2147483000 to 2147483004 would be read. The error names the last, which is past the
    // allowed range.
    cases.push_back({"huge first object number", Replace(bytes, "xref\r\n0 5\r\n", "xref\r\n2147483000 5\r\n"),
                     "Object number 2147483004 is out of range in Cross Reference Table"});
    // /Prev names the section it stands in, so following it comes straight back.
    cases.push_back({"prev loop", Replace(bytes, "/Size 5 ", "/Size 5 /Prev " + xref + " "),
                     "The /Prev chain of the Cross Reference Tables runs in a loop"});
    // /Prev must be a number; an indirect reference is refused.
    cases.push_back({"prev reference", Replace(bytes, "/Size 5 ", "/Size 5 /Prev 5 0 R "),
                     "/Prev has invalid type in trailer dict"});
    cases.push_back({"no root", Replace(bytes, "/Root 1 0 R", ""), "Object '/Root' has not been found!"});
    cases.push_back({"root not a catalog", Replace(bytes, "/Type /Catalog", "/Type /Katalog"),
                     "Root object must have type /Catalog"});

    FileBuilder cycle = PDFTest::PagesFile(2);
    // bodies is indexed from 0, so bodies[3] is object 4, the second page. It is turned into a
    // node whose only kid is the root, object 2.
    cycle.bodies[3] = "<< /Type /Pages /Kids [2 0 R] /Count 1 >>";  // page 2 leads back to the root
    cases.push_back(
        {"kids cycle", cycle.Build(), "Pages tree node is reached twice: the /Kids of the page tree form a cycle"});

    FileBuilder self = PDFTest::PagesFile(0);
    // bodies[1] is the root, object 2, here made its own only kid.
    self.bodies[1] = "<< /Type /Pages /Kids [2 0 R] /Count 0 >>";
    cases.push_back(
        {"kids of itself", self.Build(), "Pages tree node is reached twice: the /Kids of the page tree form a cycle"});

    FileBuilder deep;
    deep.Add("<< /Type /Catalog /Pages 2 0 R >>");
    // Level n is object n + 2, and its one kid is n + 3. That gives 300 nested nodes, objects 2 to
    // 301, above the page, object 302: more nesting than the reader accepts.
    for (int level = 0; level < 300; ++level)
        deep.Add("<< /Type /Pages /Kids [" + std::to_string(level + 3) + " 0 R] /Count 1 >>");
    deep.Add("<< /Type /Page >>");
    cases.push_back({"deep page tree", deep.Build(), "Pages tree is nested too deeply"});

    FileBuilder pageRoot = PDFTest::PagesFile(1);
    // The root is made a /Page, so the catalog's /Pages does not name a /Pages node.
    pageRoot.bodies[1] = "<< /Type /Page /Kids [3 0 R] /Count 1 >>";
    cases.push_back({"page as tree root", pageRoot.Build(),
                     "The pages tree node specified in Document catalog, is not of type /Pages"});
    FileBuilder directKid = PDFTest::PagesFile(1);
    // A kid given directly as a dictionary, not as a reference, is refused.
    directKid.bodies[1] = "<< /Type /Pages /Kids [<< /Type /Page >>] /Count 1 >>";
    cases.push_back(
        {"direct kid", directKid.Build(), "Kids array in pages node contains other object than indirect reference"});
    FileBuilder noCount = PDFTest::PagesFile(1);
    noCount.bodies[1] = "<< /Type /Pages /Kids [3 0 R] >>";
    cases.push_back(
        {"no count", noCount.Build(),
         "Count element of Subtree is missing or is not of type integer Object '/Count' has not been found!"});

    // The catalog's offset leads to the page tree root: not taken as the catalog.
    FileBuilder moved = PDFTest::PagesFile(1);
    std::string movedBytes = moved.Build();
    char row[32];
    std::snprintf(row, sizeof row, "%010zu 00000 n", moved.offsets[0]);
    char wrong[32];
    std::snprintf(wrong, sizeof wrong, "%010zu 00000 n", moved.offsets[1]);
    cases.push_back({"offset of another object", Replace(movedBytes, row, wrong),
                     "Object 1 0 expected at its offset in crt, but found object 2 0"});

    FileBuilder hugeLength = PDFTest::PagesFile(1);
    // /Count as a reference to object 4 makes the page tree read the stream object while the file
    // opens. That is how its bad /Length is met at open time.
    hugeLength.bodies[1] = "<< /Type /Pages /Kids [3 0 R] /Count 4 0 R >>";
    // 2000000000 bytes run far past the end of this small file.
    hugeLength.Add("<< /Length 2000000000 >>\r\nstream\r\nabc\r\nendstream");
    cases.push_back({"huge /Length", hugeLength.Build(),
                     "Stream /Length 2000000000 of object 4 0 reaches beyond the end of the file!"});

    // Any /Encrypt in the trailer is refused, whatever it holds.
    cases.push_back({"encrypted", Replace(bytes, "/Size 5 ", "/Size 5 /Encrypt << /Filter /Standard /V 1 /P -4 >> "),
                     "Encrypted PDF documents are not supported!"});
    FileBuilder noLength = PDFTest::PagesFile(1);
    // The same /Count reference makes the stream without /Length be read while the file opens.
    noLength.bodies[1] = "<< /Type /Pages /Kids [3 0 R] /Count 4 0 R >>";
    noLength.Add("<< /Filter /FlateDecode >>\r\nstream\r\nabc\r\nendstream");
    cases.push_back({"stream without /Length", noLength.Build(), "Object '/Length' has not been found!"});
    // 1100 bytes after the end marker put it beyond the reach of the tail search. The 727 trailing
    // bytes of the real-world case still open.
    cases.push_back(
        {"end marker too far from the end", bytes + std::string(1100, 'x'), "File contains invalid EOF marker"});
    // With 1100 bytes before it, the header lies past the first 1024 bytes and the table is not
    // found. The 33 bytes before the header in the real-world case still open.
    cases.push_back(
        {"header beyond the first 1024 bytes", std::string(1100, ' ') + bytes, "xref keyword has not been found"});
    return cases;
}

// Files as real writers and transfers leave them: all open, and every object
// and page reads.
TEST(PDFFileStructure, RealWorldVariantsOpen)
{
    struct Case {
        const char* name;
        std::string bytes;
    };
    FileBuilder plain = PDFTest::PagesFile(2);
    const std::string bytes = plain.Build();
    FileBuilder special = PDFTest::PagesFile(2);
    // "/" is a name with nothing after the slash, used as a key. 4294967292 is beyond the 32-bit
    // signed range.
    special.bodies[2] = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] / (empty name) /P 4294967292 >>";
    std::string lfRows = bytes;
    // Only in-use rows end in " n\r\n", so each becomes 19 bytes and the free row 0 keeps CR LF.
    // The rows follow every object and the xref keyword, so no recorded offset moves.
    for (size_t at = lfRows.find(" n\r\n"); at != std::string::npos; at = lfRows.find(" n\r\n", at))
        lfRows.replace(at, 4, " n\n");
    const Case cases[] = {
        {"bytes before the header", "Content-Type: application/pdf\r\n\r\n" + bytes},
        {"garbage after the end marker", bytes + "<html><body>" + std::string(700, '.') + "</body></html>\n"},
        {"rows with a one-byte line end", lfRows},
        {"empty name and 64-bit integer", special.Build()},
    };
    for (const Case& c : cases) {
        OpenedFile opened(c.bytes);
        ASSERT_EQ("", opened.error) << c.name;
        EXPECT_EQ(2, opened.document->GetPageCount()) << c.name;
        // Two pages make four objects: catalog, root and the two pages.
        EXPECT_EQ(4, ResolveEveryObject(*opened.document)) << c.name;
    }
    // The special file is opened again to look at the values on its first page.
    OpenedFile read(special.Build());
    CPDFDictionary* page = GetPDFDictionary(read.document->GetPage(0)->GetPageObject(), false);
    ASSERT_TRUE(page);
    // The empty-name key keeps its string value.
    EXPECT_EQ("(empty name)", page->Get("/")->ToPDFString());
    // The large integer is read as a number, and its real value keeps every digit.
    EXPECT_DOUBLE_EQ(4294967292.0, static_cast<CPDFNumber*>(page->Get("/P").get())->GetReal());
}

TEST(PDFFileStructure, DamagedFilesGiveTheirCleanError)
{
    // Every damaged file must fail to open, with its expected text after the fixed prefix.
    for (const DamagedCase& c : DamagedFiles()) {
        OpenedFile opened(c.bytes);
        EXPECT_EQ("Can't parse PDF file! " + c.message, opened.error) << c.name;
    }
}

// Nothing read while opening needs object 4, so the file opens, and the bad /Length shows only
// when the object itself is read. Compare the damaged "huge /Length" case, where /Count forces
// that read at open time.
TEST(PDFFileStructure, HugeStreamLengthFailsWhenTheObjectIsRead)
{
    FileBuilder file = PDFTest::PagesFile(1);
    file.Add("<< /Length 2000000000 >>\r\nstream\r\nabc\r\nendstream");
    std::string bytes = file.Build();
    OpenedFile opened(bytes);
    ASSERT_EQ("", opened.error);
    boost::shared_ptr<CPDFRef> reference = boost::make_shared<CPDFRef>(opened.document.get(), 4, 0);
    try {
        reference->GetReferencedObject(nullptr, false);
        FAIL() << "no error for a /Length beyond the file";
    } catch (const CTextException& e) {
        EXPECT_STREQ("Stream /Length 2000000000 of object 4 0 reaches beyond the end of the file!", e.GetText());
    }
}

// Files of independent tools, and qpdf's rewrites of them, open with the page
// count qpdf reports, and every object they hold resolves.
TEST(PDFFileStructure, FilesOfOtherToolsOpen)
{
    // A missing tool fails the test; it is not skipped.
    ASSERT_TRUE(ZAVTest::HaveTool("qpdf"));
    ASSERT_TRUE(ZAVTest::HaveTool("gs"));
    ASSERT_TRUE(ZAVTest::HaveTool("img2pdf"));
    ZAVTest::TempDir dir;
    auto run = [](const std::string& command) {
        ZAVTest::RunResult result = ZAVTest::Run(command);
        EXPECT_EQ(0, result.exitCode) << command << "\n" << result.output;
    };
    std::string gsFile = dir.File("gs.pdf");
    // Ghostscript writes three pages, each showing "Hello", from the repeat count 3.
    run("gs -q -dNOPAUSE -dBATCH -sDEVICE=pdfwrite -dCompatibilityLevel=1.4 -sOutputFile=" +
        ZAVTest::ShellQuote(gsFile) +
        " -c \"/Helvetica findfont 20 scalefont setfont 3 { 72 72 moveto (Hello) show showpage } repeat\"");
    // Two small PNG pages are rendered. %d numbers the files p1 and p2 for img2pdf below.
    run("gs -q -dNOPAUSE -dBATCH -sDEVICE=png16m -r20 -sOutputFile=" + ZAVTest::ShellQuote(dir.File("p%d.png")) +
        " -c \"1 0 0 setrgbcolor 0 0 100 100 rectfill showpage 0 0 1 setrgbcolor 0 0 50 50 rectfill showpage\"");
    std::string imgFile = dir.File("img.pdf");
    run("img2pdf " + ZAVTest::ShellQuote(dir.File("p1.png")) + " " + ZAVTest::ShellQuote(dir.File("p2.png")) + " -o " +
        ZAVTest::ShellQuote(imgFile));

    // And one of this system's writer.
    std::string ownFile = dir.File("own.pdf");
    {
        // Four pages of the system's own writer, with media box heights 100 to 103.
        boost::shared_ptr<CPDFDocument> document = boost::make_shared<CPDFDocument>();
        for (int i = 0; i < 4; ++i) {
            boost::shared_ptr<CPDFDictionary> page = CreatePDFDictionary(document.get());
            page->SetName("/Type", "/Page");
            page->Set("/MediaBox", CreatePDFArrayOf4Reals(document.get(), 0, 0, 100, 100 + i));
            document->AddPage()->SetPageObject(document->AddObject(page));
        }
        // The stream is written in binary so no line ends are changed.
        std::ofstream out(ownFile, std::ios::binary);
        document->Write(out);
    }

    std::vector<std::string> files = {gsFile, imgFile, ownFile};
    // Each file is also rewritten by qpdf in QDF mode with object streams off, so the rewrite
    // keeps the cross-reference table this reader handles.
    for (const std::string& source : {gsFile, imgFile, ownFile}) {
        std::string rewritten = source + ".qdf.pdf";
        run("qpdf --qdf --object-streams=disable " + ZAVTest::ShellQuote(source) + " " +
            ZAVTest::ShellQuote(rewritten));
        files.push_back(rewritten);
    }
    for (const std::string& path : files) {
        SCOPED_TRACE(path);
        // qpdf prints the page count. The reader's count must match it.
        ZAVTest::RunResult pages = ZAVTest::Run("qpdf --show-npages " + ZAVTest::ShellQuote(path));
        ASSERT_EQ(0, pages.exitCode) << pages.output;
        OpenedFile opened(ZAVTest::ReadText(path));
        ASSERT_EQ("", opened.error);
        EXPECT_EQ(std::stoi(pages.output), opened.document->GetPageCount());
        // Each file holds more resolvable objects than pages, since a catalog and a page tree root
        // come on top of the pages.
        EXPECT_GT(ResolveEveryObject(*opened.document), opened.document->GetPageCount());
    }
}

TEST(PDFFileStructure, CrossReferenceStreamsAreRefusedClearly)
{
    ASSERT_TRUE(ZAVTest::HaveTool("qpdf"));
    ZAVTest::TempDir dir;
    ZAVTest::WriteText(dir.File("classic.pdf"), PDFTest::PagesFile(2).Build());
    // Generating object streams makes qpdf write a cross-reference stream. The reader must refuse
    // it with its own message.
    ZAVTest::RunResult made =
        ZAVTest::Run("qpdf --object-streams=generate " + ZAVTest::ShellQuote(dir.File("classic.pdf")) + " " +
                     ZAVTest::ShellQuote(dir.File("modern.pdf")));
    ASSERT_EQ(0, made.exitCode) << made.output;
    const std::string modern = ZAVTest::ReadText(dir.File("modern.pdf"));
    OpenedFile opened(modern);
    EXPECT_EQ("Can't parse PDF file! Cross reference streams (PDF 1.5 and later) are not supported", opened.error);
    // startxref at the line end before the stream's "N 0 obj", as some writers leave it.
    const size_t startxref = modern.rfind("startxref");
    ASSERT_NE(std::string::npos, startxref);
    // Ten characters skip "startxref" and one line-end byte, and stol skips any further white
    // space before the number.
    const long offset = std::stol(modern.substr(startxref + 10));
    // The byte just before the stream object's offset must be LF for the case below to mean what
    // it says.
    ASSERT_TRUE(modern[static_cast<size_t>(offset) - 1] == '\n');
    // The tail is rebuilt with startxref one byte early, at that LF. The stream must still be
    // recognised and refused with the same message.
    std::string early = modern.substr(0, startxref) + "startxref\n" + std::to_string(offset - 1) + "\n%%EOF\n";
    EXPECT_EQ("Can't parse PDF file! Cross reference streams (PDF 1.5 and later) are not supported",
              OpenedFile(early).error);
}

}  // namespace
