// The page's picture search, which knows the page tree's nodes by their own
// /Type as it meets them, finds the same pictures in the same order as the
// object model's search from a set of every /Pages, /Catalog and /Info
// object of the document (the walk it replaced), on a table of page trees:
// shared pictures, inherited resources, resources that lead back into the
// tree, and a page listed many times. The reference walk runs on a document
// read afresh for each page, as nothing a page reads stays for the next.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PicturePdf.h"
#include "foundation/datasource/DataSource.h"
#include "foundation/objects/ZAVCastSp.h"
#include "interfaces/PdfFileBuilder.h"
#include "interfaces/ZAVPdfDocumentSp.h"
#include "pdf/document/PDFDocument.h"
#include "pdf/document/PDFPage.h"
#include "pdf/objects/PDFDictionary.h"
#include "pdf/objects/PDFFactories.h"
#include "pdf/objects/PDFObject.h"
#include "support/TestSupport.h"

namespace ZAVPictureTest {

namespace {

using namespace ZAV;
using namespace ZAVPDF;

std::string Ref(int number)
{
    return std::to_string(number) + " 0 R";
}

// A small decodable grey picture named /Im<seed>, with more entries.
int AddImage(ZAVTest::PdfFileBuilder& pdf, int seed, const std::string& more = "")
{
    Bytes samples = SampleRows(8, 4, 1);
    for (uint8_t& sample : samples)
        sample = static_cast<uint8_t>(sample + seed);
    return pdf.AddStream(
        "/Type /XObject /Subtype /Image " +
            ImageEntries(8, 4, 8, "/DeviceGray", "/Filter /FlateDecode /Name /Im" + std::to_string(seed) + more),
        Deflated(samples));
}

int AddForm(ZAVTest::PdfFileBuilder& pdf, const std::string& xobjects)
{
    return pdf.AddStream(
        "/Type /XObject /Subtype /Form /BBox [0 0 1 1] /Resources << /XObject << " + xobjects + " >> >>", "");
}

int AddPage(ZAVTest::PdfFileBuilder& pdf, int parent, const std::string& more)
{
    return pdf.Add("<< /Type /Page /Parent " + Ref(parent) + " /MediaBox [0 0 10 10]" + more + " >>");
}

// Two pages share one resources object (a picture with a soft mask, a form
// with a picture of its own); the third names one picture twice and shows
// another through an annotation's appearance.
std::string SharedPictures()
{
    ZAVTest::PdfFileBuilder pdf;
    const int catalog = pdf.Reserve();
    const int root = pdf.Reserve();
    const int mask = AddImage(pdf, 5);
    const int first = AddImage(pdf, 1);
    const int second = AddImage(pdf, 2, " /SMask " + Ref(mask));
    const int inForm = AddImage(pdf, 3);
    const int form = AddForm(pdf, "/I " + Ref(inForm));
    const int shared =
        pdf.Add("<< /XObject << /A " + Ref(first) + " /B " + Ref(second) + " /F " + Ref(form) + " >> >>");
    const int appearance = AddForm(pdf, "/N " + Ref(AddImage(pdf, 4)));
    const int page1 = AddPage(pdf, root, " /Resources " + Ref(shared));
    const int page2 = AddPage(pdf, root, " /Resources " + Ref(shared));
    const int page3 = AddPage(pdf, root,
                              " /Resources << /XObject << /X " + Ref(first) + " /Y " + Ref(first) +
                                  " >> >> /Annots [<< /Type /Annot /Subtype /Stamp /Rect [0 0 1 1] /AP << /N " +
                                  Ref(appearance) + " >> >>]");
    pdf.Set(root, "<< /Type /Pages /Kids [" + Ref(page1) + " " + Ref(page2) + " " + Ref(page3) + "] /Count 3 >>");
    pdf.Set(catalog, "<< /Type /Catalog /Pages " + Ref(root) + " >>");
    return pdf.Build(catalog);
}

// Resources from the tree: the root's (an object of its own), a middle
// node's (written in place); pages without their own, with /Resources null,
// and with their own; one page's resources lead back to the catalog and the
// tree's root, and one to a /Pages node outside the tree.
std::string InheritedResources()
{
    ZAVTest::PdfFileBuilder pdf;
    const int info = pdf.Reserve();
    const int catalog = pdf.Reserve();
    const int root = pdf.Reserve();
    const int middle = pdf.Reserve();
    const int rootResources = pdf.Add("<< /XObject << /R " + Ref(AddImage(pdf, 1)) + " /F " +
                                      Ref(AddForm(pdf, "/I " + Ref(AddImage(pdf, 2)))) + " >> >>");
    const int stray = pdf.Add("<< /Type /Pages /Kids [] /Count 0 /Resources << /XObject << /S " +
                              Ref(AddImage(pdf, 7)) + " >> >> >>");
    const int page1 = AddPage(pdf, middle, "");
    const int page2 = AddPage(pdf, middle, " /Resources null");
    const int page3 = AddPage(pdf, root, "");
    const int page4 = AddPage(pdf, root,
                              " /Resources << /XObject << /O " + Ref(AddImage(pdf, 4)) + " >> /Back " + Ref(root) +
                                  " /Up " + Ref(catalog) + " /About " + Ref(info) + " >>");
    const int page5 = AddPage(pdf, middle, " /Resources << /Elsewhere " + Ref(stray) + " >>");
    pdf.Set(middle, "<< /Type /Pages /Parent " + Ref(root) + " /Resources << /XObject << /M " + Ref(AddImage(pdf, 3)) +
                        " >> >> /Kids [" + Ref(page1) + " " + Ref(page2) + " " + Ref(page5) + "] /Count 3 >>");
    pdf.Set(root, "<< /Type /Pages /Resources " + Ref(rootResources) + " /Kids [" + Ref(middle) + " " + Ref(page3) +
                      " " + Ref(page4) + "] /Count 5 >>");
    pdf.Set(catalog, "<< /Type /Catalog /Pages " + Ref(root) + " >>");
    pdf.Set(info, "<< /Type /Info /Title (t) /Logo " + Ref(AddImage(pdf, 6)) + " >>");
    return pdf.Build(catalog, info);
}

// One page listed many times in /Kids, between two other pages.
std::string ListedPage()
{
    ZAVTest::PdfFileBuilder pdf;
    const int catalog = pdf.Reserve();
    const int root = pdf.Reserve();
    const int resources = pdf.Add("<< /XObject << /A " + Ref(AddImage(pdf, 1)) + " /F " +
                                  Ref(AddForm(pdf, "/I " + Ref(AddImage(pdf, 2)))) + " >> >>");
    const int listed = AddPage(pdf, root, " /Resources " + Ref(resources));
    const int before = AddPage(pdf, root, " /Resources << /XObject << /B " + Ref(AddImage(pdf, 3)) + " >> >>");
    const int after = AddPage(pdf, root, " /Resources << /XObject << /C " + Ref(AddImage(pdf, 1)) + " >> >>");
    std::string kids = Ref(before) + " ";
    for (int i = 0; i < 40; ++i)
        kids += Ref(listed) + " ";
    kids += Ref(after);
    pdf.Set(root, "<< /Type /Pages /Kids [" + kids + "] /Count 42 >>");
    pdf.Set(catalog, "<< /Type /Catalog /Pages " + Ref(root) + " >>");
    return pdf.Build(catalog);
}

// The /Resources a page without its own takes from its nearest ancestor.
CPDFObjectPtr AncestorResources(const CPDFObject& page)
{
    CPDFDictionary* node = GetPDFDictionary(page.GetInnerObject(), true);
    auto absent = [](const CPDFObjectPtr& value) {
        const CPDFObjectPtr resolved = ResolvePDFReference(value);
        return !resolved || resolved->GetType() == ptNull ||
               (resolved->GetType() == ptObject && !static_cast<CPDFObject*>(resolved.get())->GetInnerObject()) ||
               (resolved->GetType() == ptObject &&
                static_cast<CPDFObject*>(resolved.get())->GetInnerObject()->GetType() == ptNull);
    };
    if (node->HasKey("/Resources") && !absent(node->Get("/Resources")))
        return CPDFObjectPtr();
    while (node->HasKey("/Parent")) {
        node = GetPDFDictionary(ResolvePDFReference(node->Get("/Parent")), true);
        if (node->HasKey("/Resources") && !absent(node->Get("/Resources")))
            return node->Get("/Resources");
    }
    return CPDFObjectPtr();
}

// The /Name of every image dictionary the walk it replaced finds on the page.
std::vector<std::string> FormerWalkNames(const std::string& path, int pageIndex)
{
    CDataSource input;
    EXPECT_TRUE(input.OpenFile(path.c_str()));
    CPDFDocument document;
    document.SetDataSource(&input);
    document.Parse();
    const boost::shared_ptr<CPDFObject> page = document.GetPage(pageIndex)->GetPageObject();
    CPDFKeySet visited;
    document.CollectStructureKeys(visited);
    boost::shared_ptr<CPDFDictionary> pattern = CreatePDFDictionary(&document);
    pattern->SetName("/Subtype", "/Image");
    std::vector<CPDFDictionary*> found;
    if (const CPDFObjectPtr inherited = AncestorResources(*page))
        inherited->FindDictionaries(pattern, found, visited);
    page->FindDictionaries(pattern, found, visited);
    std::vector<std::string> names;
    for (const CPDFDictionary* dictionary : found)
        names.push_back(dictionary->GetEntryAsText("/Name", true));
    return names;
}

std::vector<std::string> PictureNames(IZAVArrayObjectSp* pictures)
{
    CZAVPtr<IZAVCastSp> cast = CreateCastSp();
    std::vector<std::string> names;
    for (int i = 0; i + 1 < pictures->GetSize(); i += 2)
        names.push_back(cast->ToNameValuePairsSp(pictures->GetAt(i).Get())->GetValue("Name"));
    return names;
}

struct TreeCase {
    const char* what;
    std::string (*build)();
    int pages;
};

TEST(PagePicturesSearch, FindsWhatTheFormerWalkFoundOnEveryPage)
{
    const TreeCase cases[] = {
        {"shared pictures", SharedPictures, 3},
        {"inherited resources", InheritedResources, 5},
        {"a page listed many times", ListedPage, 42},
    };
    for (const TreeCase& tree : cases) {
        ZAVTest::TempDir dir;
        const std::string path = dir.File("tree.pdf");
        ZAVTest::WriteText(path, tree.build());
        // One document object for every page, as the program runs over them.
        CZAVPtr<IZAVPdfDocumentSp> document = CreatePdfDocumentSp();
        document->SetLogFileName(dir.File("log.txt"));
        document->Load(path);
        ASSERT_EQ(document->GetPageCount(), tree.pages) << tree.what;
        for (int page = 0; page < tree.pages; ++page) {
            CZAVPtr<IZAVArrayObjectSp> pictures = document->GetPage(page)->GetPictures(0);
            const std::vector<std::string> expected = FormerWalkNames(path, page);
            EXPECT_FALSE(expected.empty()) << tree.what << ", page " << page + 1;
            EXPECT_EQ(PictureNames(pictures.Get()), expected) << tree.what << ", page " << page + 1;
        }
        const std::string log = ZAVTest::ReadText(dir.File("log.txt"));
        EXPECT_EQ(log.find("Error"), std::string::npos) << log;
    }
}

}  // namespace

}  // namespace ZAVPictureTest
