// Copying pages and object graphs from one document into another.
#include <gtest/gtest.h>

#include <boost/weak_ptr.hpp>

#include <sstream>
#include <string>
#include <vector>

#include "PDFReadBack.h"
#include "PDFTestFiles.h"
#include "PDFTestDocuments.h"
#include "foundation/datasource/DataSource.h"
#include "pdf/objects/PDFArray.h"
#include "pdf/objects/PDFDictionary.h"
#include "pdf/document/PDFDocument.h"
#include "pdf/objects/PDFFactories.h"
#include "pdf/objects/PDFName.h"
#include "pdf/objects/PDFNumber.h"
#include "pdf/objects/PDFObject.h"
#include "pdf/objects/PDFRef.h"
#include "pdf/document/PDFTransfer.h"
#include "support/TestSupport.h"
#include "support/ThrownText.h"

using namespace ZAVPDF;
using namespace ZAVPDFTest;
using ZAVTest::ThrownText;

namespace {

// The transfer map is process-wide: every test starts and ends with it empty.
class PDFImportTest : public ::testing::Test {
protected:
    // Clearing at both ends leaves the map empty for the next test, even when this one fails
    // partway.
    void SetUp() override { TransferObjectsMap().Clear(); }
    void TearDown() override { TransferObjectsMap().Clear(); }
};

// Returns the /BaseFont name of font /F1 in the resources of the page at index.
std::string FontOfPage(CPDFDocument& document, int index)
{
    CPDFDictionary* page = GetPDFDictionary(document.GetPage(index)->GetPageObject(), true);
    CPDFDictionary* font =
        page->GetDictionary("/Resources", true)->GetDictionary("/Font", true)->GetDictionary("/F1", true);
    return font->GetName("/BaseFont", true)->GetName();
}

}  // namespace

TEST_F(PDFImportTest, PagesSharingAFontCopyItOnceAndPassTheCheckers)
{
    ASSERT_TRUE(ZAVTest::HaveTool("qpdf"));
    ASSERT_TRUE(ZAVTest::HaveTool("pdfinfo"));
    // Three pages whose resources all name one font object.
    SharedFontDocument source(3);
    CPDFDocument target;
    target.ImportPage(source.pages[0]);
    target.ImportPage(source.pages[2]);
    ASSERT_EQ(2, target.GetPageCount());

    const boost::shared_ptr<CPDFObject>& first = target.GetPage(0)->GetPageObject();
    const boost::shared_ptr<CPDFObject>& second = target.GetPage(1)->GetPageObject();
    EXPECT_EQ(&target, first->GetDocument());
    // The imported page is a new object of the target, not the source's page.
    EXPECT_NE(source.pages[0], first);
    // Both copies lead to one copied font object in the target.
    auto fontOf = [](const boost::shared_ptr<CPDFObject>& page) {
        return GetPDFDictionary(page, true)
            ->GetDictionary("/Resources", true)
            ->GetDictionary("/Font", true)
            ->GetRef("/F1", false)
            ->GetReferencedObject();
    };
    // The second import finds the font already copied by the first, so both pages share one copy.
    EXPECT_EQ(fontOf(first), fontOf(second));
    EXPECT_EQ(&target, fontOf(first)->GetDocument());
    // The source is left as it was.
    EXPECT_EQ(&source.document, source.pages[0]->GetDocument());

    ZAVTest::TempDir dir;
    const std::string path = dir.File("imported.pdf");
    const std::string file = WriteToFile(target, path);
    // Only one font object is written.
    EXPECT_EQ(1, CountOf(file, "/BaseFont"));
    // An empty result means qpdf reported no problems with the file.
    EXPECT_EQ("", QpdfProblems(path));
    EXPECT_EQ("2", PdfInfoField(path, "Pages"));
    ZAVTest::RunResult text = ZAVTest::Run("pdftotext " + ZAVTest::ShellQuote(path) + " -");
    // The text of the first and third source pages comes through.
    EXPECT_NE(std::string::npos, text.output.find("Page 1"));
    EXPECT_NE(std::string::npos, text.output.find("Page 3"));
}

// A refers to B, B refers back to A and to itself. Copying A must stop at objects already copied
// and not recurse forever.
TEST_F(PDFImportTest, CycleOfReferencesIsCopiedWithoutEndlessRecursion)
{
    CPDFDocument source;
    CPDFDictionary* a = nullptr;
    CPDFDictionary* b = nullptr;
    boost::shared_ptr<CPDFObject> objectA = CreateIndirectDictionary(&source, a);
    boost::shared_ptr<CPDFObject> objectB = CreateIndirectDictionary(&source, b);
    source.AddObject(objectA);
    source.AddObject(objectB);
    a->SetName("/Name", "/A");
    a->SetRef("/Next", objectB->GetObjectNumber(), 0);
    b->SetName("/Name", "/B");
    b->SetRef("/Next", objectA->GetObjectNumber(), 0);
    b->SetRef("/Self", objectB->GetObjectNumber(), 0);

    CPDFDocument target;
    // The target gets one object first, so its table size after the copy is 4: row 0, this object,
    // and the copies of A and B.
    target.AddObject(CreatePDFObject(&target));
    CPDFVisitedMap references(100);
    CPDFKeySet keys;
    CPDFObjectPtr copy = objectA->Clone(&source, &target, references, keys, false);
    CPDFDictionary* copyA = GetPDFDictionary(copy, true);
    boost::shared_ptr<CPDFObject> copyB = copyA->GetRef("/Next", false)->GetReferencedObject();
    CPDFDictionary* copyBDictionary = GetPDFDictionary(copyB, true);
    EXPECT_EQ("/B", copyBDictionary->GetName("/Name", false)->GetName());
    // B's /Next leads back to the copy of A, not to a second copy.
    EXPECT_EQ(copy, CPDFObjectPtr(copyBDictionary->GetRef("/Next", false)->GetReferencedObject()));
    EXPECT_EQ(copyB, copyBDictionary->GetRef("/Self", false)->GetReferencedObject());
    // The written reference names the copy of A by its number in the target.
    EXPECT_EQ(std::to_string(copy->GetObjectNumber()) + " 0 R", copyBDictionary->Get("/Next")->ToPDFString());
    // Exactly the two copies were added to the target.
    EXPECT_EQ(4, target.GetCrtSize());
}

// Both sources number their objects the same way. Entries are bound to their source document, so
// the second import is not taken for the first, even though the map is not cleared.
TEST_F(PDFImportTest, TwoSourcesImportedWithoutClearingTheMapStaySeparate)
{
    ASSERT_TRUE(ZAVTest::HaveTool("qpdf"));
    SharedFontDocument helvetica(1);
    SharedFontDocument courier(1);
    // Only the second source's font is renamed, so each page shows which font it got.
    GetPDFDictionary(courier.font, true)->SetName("/BaseFont", "/Courier");
    // Both sources number their objects alike.
    ASSERT_EQ(helvetica.font->GetObjectNumber(), courier.font->GetObjectNumber());

    CPDFDocument target;
    target.ImportPage(helvetica.pages[0]);
    target.ImportPage(courier.pages[0]);
    EXPECT_EQ("/Helvetica", FontOfPage(target, 0));
    EXPECT_EQ("/Courier", FontOfPage(target, 1));

    ZAVTest::TempDir dir;
    const std::string path = dir.File("two-sources.pdf");
    const std::string file = WriteToFile(target, path);
    // Each font is written once: the two were not merged.
    EXPECT_EQ(1, CountOf(file, "/BaseFont/Courier"));
    EXPECT_EQ(1, CountOf(file, "/BaseFont/Helvetica"));
    EXPECT_EQ("", QpdfProblems(path));
}

TEST_F(PDFImportTest, TransferEntriesNeedObjectsAndAreBoundToTheirSource)
{
    CPDFDocument source;
    CPDFDocument target;
    boost::shared_ptr<CPDFObject> object = source.AddObject(CreatePDFInteger(&source, 1));
    boost::shared_ptr<CPDFObject> copy = target.AddObject(CreatePDFInteger(&target, 1));
    // An entry with no source object throws.
    EXPECT_EQ("Null Poiuter!", ThrownText([&] { CTransferObjectsMapEntry entry(&source, nullptr, &target, copy); }));
    AddTransferEntry(boost::shared_ptr<CTransferObjectsMapEntry>(
        new CTransferObjectsMapEntry(&source, object.get(), &target, copy)));
    // The copy is found for the source object when looking it up for the target.
    EXPECT_EQ(CPDFObjectPtr(copy), FindTransferredObject(object, &target));
    EXPECT_TRUE(FindTransferEntry(object->GetObjectNumber(), &source));
    // The entry is found under its source document and not under the target, though the number is
    // the same.
    EXPECT_FALSE(FindTransferEntry(object->GetObjectNumber(), &target));
    // Another document's object with the same number is not redirected.
    CPDFDocument other;
    // A fresh document numbers its first object like the source did, so the lookup below tests the
    // document and not the number.
    boost::shared_ptr<CPDFObject> same = other.AddObject(CreatePDFInteger(&other, 2));
    ASSERT_EQ(object->GetObjectNumber(), same->GetObjectNumber());
    EXPECT_FALSE(FindTransferredObject(same, &target));
    // An object never added to the source has no entry.
    EXPECT_FALSE(FindTransferredObject(CreatePDFInteger(&source, 3), &target));
}

TEST_F(PDFImportTest, ImportIntoAFileTreeLinksThePageUnderTheLastNode)
{
    // The target has one page under its /Pages node. A catalog naming that node is added, so the
    // import links into this tree.
    SharedFontDocument target(1);
    CPDFDocument& d = target.document;
    CPDFDictionary* catalog = nullptr;
    boost::shared_ptr<CPDFObject> catalogObject = CreateIndirectDictionary(&d, catalog);
    catalog->SetName("/Type", "/Catalog");
    catalog->SetRef("/Pages", target.pagesObject->GetObjectNumber(), 0);
    d.AddObject(catalogObject);
    d.SetRootCatalog(boost::static_pointer_cast<CPDFDictionary>(catalogObject->GetInnerObject()));

    SharedFontDocument source(1);
    d.ImportPage(source.pages[0]);
    CPDFDictionary* pages = GetPDFDictionary(target.pagesObject, true);
    // The import raises the node's /Count to 2 and appends the page to its /Kids.
    EXPECT_EQ(2, pages->GetInteger("/Count", false)->GetInteger());
    ASSERT_EQ(2, pages->GetArray("/Kids", false)->GetCount());
    const boost::shared_ptr<CPDFObject>& imported = d.GetPage(1)->GetPageObject();
    EXPECT_EQ(std::to_string(imported->GetObjectNumber()) + " 0 R",
              pages->GetArray("/Kids", false)->Get(1)->ToPDFString());
    // The imported page's /Parent names the node it was linked under.
    EXPECT_EQ(std::to_string(target.pagesObject->GetObjectNumber()) + " 0 R",
              GetPDFDictionary(imported, true)->Get("/Parent")->ToPDFString());
}

TEST_F(PDFImportTest, PageTreeWhoseLastKidLeadsBackIsRefused)
{
    SharedFontDocument target(1);
    CPDFDocument& d = target.document;
    // The /Pages node's last kid is the node itself.
    CPDFDictionary* pages = GetPDFDictionary(target.pagesObject, true);
    // The node's last kid is the node itself, so a walk down the last kids never reaches a leaf.
    pages->GetArray("/Kids", false)->Add(CreatePDFRef(&d, target.pagesObject->GetObjectNumber(), 0));
    CPDFDictionary* catalog = nullptr;
    boost::shared_ptr<CPDFObject> catalogObject = CreateIndirectDictionary(&d, catalog);
    catalog->SetName("/Type", "/Catalog");
    catalog->SetRef("/Pages", target.pagesObject->GetObjectNumber(), 0);
    d.SetRootCatalog(boost::static_pointer_cast<CPDFDictionary>(catalogObject->GetInnerObject()));

    SharedFontDocument source(1);
    EXPECT_EQ("Page tree contains a cycle or is nested too deeply!",
              ThrownText([&] { d.ImportPage(source.pages[0]); }));
}

namespace {

// A chain of indirect dictionaries, each holding a reference to the next.
boost::shared_ptr<CPDFObject> BuildChain(CPDFDocument& document, int length)
{
    // Each new object is added before the previous link's /Next is set, because the number is only
    // known once it is added. The first object made is returned as the head.
    boost::shared_ptr<CPDFObject> previous;
    boost::shared_ptr<CPDFObject> head;
    for (int i = 0; i < length; ++i) {
        CPDFDictionary* link = nullptr;
        boost::shared_ptr<CPDFObject> object = CreateIndirectDictionary(&document, link);
        document.AddObject(object);
        if (previous)
            GetPDFDictionary(previous, true)->SetRef("/Next", object->GetObjectNumber(), 0);
        else
            head = object;
        previous = object;
    }
    return head;
}

}  // namespace

TEST_F(PDFImportTest, LongChainsOfReferencesCopyUpToALimitAndNeverOverflowTheStack)
{
    {
        CPDFDocument source;
        // 1200 links copy in full: 1201 is the 1200 copies plus row 0.
        boost::shared_ptr<CPDFObject> head = BuildChain(source, 1200);
        CPDFDocument target;
        CPDFVisitedMap references(100);
        CPDFKeySet keys;
        head->Clone(&source, &target, references, keys, false);
        EXPECT_EQ(1201, target.GetCrtSize());
    }
    // The entries left by the first copy are cleared before the second chain is built.
    TransferObjectsMap().Clear();
    CPDFDocument source;
    // A chain of 5000 is refused with an error rather than by running out of stack.
    boost::shared_ptr<CPDFObject> head = BuildChain(source, 5000);
    CPDFDocument target;
    CPDFVisitedMap references(100);
    CPDFKeySet keys;
    EXPECT_EQ("PDF object structure is nested too deeply!",
              ThrownText([&] { head->Clone(&source, &target, references, keys, false); }));
    CPDFDocument other;
    // Adding the same chain as a tree to another document hits the same limit.
    EXPECT_EQ("PDF object structure is nested too deeply!", ThrownText([&] { other.AddObjectTree(head); }));
}

TEST_F(PDFImportTest, APageComesAloneWithWhatItInheritsAndTheSourceStaysAsItWas)
{
    ASSERT_TRUE(ZAVTest::HaveTool("qpdf"));
    // Three pages whose media box, resources and rotation stand on their tree node.
    PDFTest::FileBuilder file;
    file.Add("<< /Type /Catalog /Pages 2 0 R >>");
    // Media box, rotation and resources stand on the node only, so each page inherits them.
    file.Add("<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R] /Count 3 /MediaBox [0 0 123 456] /Rotate 90 "
             "/Resources << /ProcSet [/PDF] >> >>");
    for (int i = 0; i < 3; ++i)
        file.Add("<< /Type /Page /Parent 2 0 R /Contents " + std::to_string(6 + i) + " 0 R >>");
    for (int i = 0; i < 3; ++i)
        file.Add("<< /Length 7 >>\r\nstream\r\n0 0 m S\r\nendstream");
    std::string bytes = file.Build();
    PDFTest::OpenedFile source(bytes);
    ASSERT_EQ("", source.error);

    CPDFDocument target;
    // Index 1 is object 4, the second of the three pages.
    const boost::shared_ptr<CPDFObject>& page = source.document->GetPage(1)->GetPageObject();
    target.ImportPage(page);
    ZAVTest::TempDir dir;
    const std::string path = dir.File("one.pdf");
    const std::string written = WriteToFile(target, path);
    // The page, its contents, /Pages, /Catalog, /Info: no other page came along.
    EXPECT_EQ(5, CountOf(written, " obj"));
    EXPECT_EQ(1, CountOf(written, "endstream"));
    // Only one page dictionary is written; "/Type/Pages" does not match, because of the line end.
    EXPECT_EQ(1, CountOf(written, "/Type/Page\r\n"));
    // Each inherited value is written once, so the copy carries what the page had only through its
    // node.
    for (const char* inherited : {"/MediaBox [0 0 123 456]", "/Rotate 90", "/ProcSet [/PDF]"})
        EXPECT_EQ(1, CountOf(written, inherited)) << inherited;
    EXPECT_EQ("", QpdfProblems(path));

    // The source page holds what it held, and its entries are still its own.
    CPDFDictionary* sourcePage = GetPDFDictionary(page, true);
    // The source page keeps its own three keys: nothing inherited was written into it.
    EXPECT_EQ((std::vector<std::string>{"/Type", "/Parent", "/Contents"}), sourcePage->GetOriginalKeys());
    // The source page's entries still have the source page as their parent, not the copy.
    EXPECT_EQ(sourcePage, sourcePage->Get("/Parent")->GetParent());
    CPDFDictionary* node = GetPDFDictionary(sourcePage->GetRef("/Parent", false)->GetReferencedObject(), true);
    // The node's inherited entry also still belongs to the node.
    EXPECT_EQ(node, node->Get("/MediaBox")->GetParent());
}

TEST_F(PDFImportTest, PageOfAFileReadFromDiskIsCopiedIntoANewFile)
{
    ASSERT_TRUE(ZAVTest::HaveTool("qpdf"));
    ASSERT_TRUE(ZAVTest::HaveTool("pdfinfo"));
    ASSERT_TRUE(ZAVTest::HaveTool("pdftotext"));
    ZAVTest::TempDir dir;
    ZAV::CDataSource input;
    CPDFDocument source;
    // The three-page document is written to disk and read back into source, and input holds the
    // file while source is used.
    ASSERT_NO_FATAL_FAILURE(ReadBackSharedFontDocument(3, dir.File("source.pdf"), input, source));

    CPDFDocument target;
    target.GetInfo().SetTitle("Extract");
    target.ImportPage(source.GetPage(1)->GetPageObject());
    // The map is cleared between the two imports.
    TransferObjectsMap().Clear();
    target.ImportPage(source.GetPage(2)->GetPageObject());
    const std::string path = dir.File("extract.pdf");
    const std::string file = WriteToFile(target, path);
    EXPECT_EQ("", QpdfProblems(path));
    EXPECT_EQ("2", PdfInfoField(path, "Pages"));
    EXPECT_EQ("Extract", PdfInfoField(path, "Title"));
    ZAVTest::RunResult text = ZAVTest::Run("pdftotext " + ZAVTest::ShellQuote(path) + " -");
    const size_t second = text.output.find("Page 2");
    const size_t third = text.output.find("Page 3");
    EXPECT_NE(std::string::npos, second) << text.output;
    EXPECT_NE(std::string::npos, third);
    // The pages keep the order in which they were imported.
    EXPECT_LT(second, third);
    // The numbers of the page's media box come through unchanged.
    EXPECT_NE(std::string::npos, file.find("[0.00 0.00 595.2756 841.8898]"));
}

// A form whose field has a widget on the page and one on a page of an
// earlier revision, still in the file under its old page tree: the copy
// takes that old page and its tree along, and their copies hold each other
// (page, field, widget, old page, old tree nodes, back to the page). Every
// copied object goes with the target, also the tree nodes a write takes out.
TEST_F(PDFImportTest, CopiesThatHoldEachOtherGoWithTheTarget)
{
    ASSERT_TRUE(ZAVTest::HaveTool("qpdf"));
    PDFTest::FileBuilder file;
    file.Add("<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [5 0 R] >> >>");
    file.Add("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    file.Add("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Annots [6 0 R] >>");
    file.Add("<< /Type /Page /Parent 8 0 R /MediaBox [0 0 200 200] /Annots [7 0 R] >>");
    file.Add("<< /FT /Tx /T (name) /V (value) /Kids [6 0 R 7 0 R] >>");
    file.Add("<< /Type /Annot /Subtype /Widget /Parent 5 0 R /P 3 0 R /Rect [10 10 100 30] >>");
    file.Add("<< /Type /Annot /Subtype /Widget /Parent 5 0 R /P 4 0 R /Rect [10 10 100 30] >>");
    file.Add("<< /Type /Pages /Parent 9 0 R /Kids [4 0 R 3 0 R] /Count 2 >>");
    file.Add("<< /Type /Pages /Kids [8 0 R] /Count 2 >>");
    const std::string bytes = file.Build();
    PDFTest::OpenedFile opened(bytes);
    ASSERT_EQ("", opened.error);

    // Weak pointers watch the copies without keeping them alive.
    std::vector<boost::weak_ptr<CPDFObjectBase>> copies;
    ZAVTest::TempDir dir;
    {
        CPDFDocument target;
        // Object 3 is imported. Through its widget, the field and the other widget, it leads to
        // old page 4 and from there to old nodes 8 and 9.
        target.ImportPage(opened.document->GetPage(0)->GetPageObject());
        TransferObjectsMap().Clear();
        for (const CPDFObjectPtr& object : target.GetObjects())
            copies.push_back(object);
        // The old page, its widget and both old tree nodes came along.
        EXPECT_EQ(7u, copies.size());
        WriteToFile(target, dir.File("copy.pdf"));
        EXPECT_EQ("", QpdfProblems(dir.File("copy.pdf")));
    }
    // Once the target is gone, every copy must be freed, although the copies refer to one another
    // in a cycle.
    for (size_t i = 0; i < copies.size(); ++i)
        EXPECT_TRUE(copies[i].expired()) << "copy " << i << " outlived its document";
}
