// A page's picture search keeps nothing it read from the file once the
// pictures are made, so a run over many pages holds one page's streams at a
// time; a picture shared by pages comes back the same on each of them.
#include <gtest/gtest.h>

#include <string>

#include "PicturePdf.h"
#include "foundation/objects/ZAVCastSp.h"
#include "interfaces/ZAVPdfDocument.h"
#include "interfaces/ZAVPdfDocumentSp.h"
#include "interfaces/PdfFileBuilder.h"
#include "interfaces/imageedit/ZAVImageEditInterfaces.h"
#include "pdf/document/PDFDocument.h"
#include "platform/GlobalMem.h"
#include "support/TestSupport.h"

namespace ZAVPictureTest {

namespace {

using namespace ZAV;

// The size of every test picture, passed to ImageEntries and to the sample row makers.
constexpr int W = 40;
constexpr int H = 20;

// An indirect reference of generation 0, for example "7 0 R".
std::string Ref(int number)
{
    return std::to_string(number) + " 0 R";
}

// What a picture of the list holds: the decoded pixels or the stored bytes.
std::string Content(IZAVArrayObjectSp* pictures, int index)
{
    CZAVPtr<IZAVCastSp> cast = CreateCastSp();
    CZAVPtr<IZAVObjectSp> picture = pictures->GetAt(2 * index + 1);
    if (cast->IsArrayByteSp(picture.Get())) {
        const auto* bytes = static_cast<const CArraySimple<unsigned char, 1>*>(picture->GetImplementation());
        return std::string(reinterpret_cast<const char*>(bytes->GetData()), static_cast<size_t>(bytes->GetSize()));
    }
    CZAVPtr<IZAVImageEditSp> image(static_cast<IZAVImageEditSp*>(picture->QueryInterface(zaviidImageEdit)), true);
    const char* pixels = static_cast<const char*>(GlobalLock(image->GetImageData()));
    std::string content(pixels, static_cast<size_t>(image->GetImageSize()));
    GlobalUnlock(image->GetImageData());
    return content;
}

TEST(PagePicturesRelease, ObjectsReadForAPageAreLetGoAndReadAgainAlike)
{
    ZAVTest::PdfFileBuilder pdf;
    // Numbers are reserved first so the pages can refer to the page tree before its dictionary is
    // set.
    const int catalog = pdf.Reserve();
    const int tree = pdf.Reserve();
    const int gray =
        pdf.AddStream("/Type /XObject /Subtype /Image " + ImageEntries(W, H, 8, "/DeviceGray", "/Filter /FlateDecode"),
                      Deflated(SampleRows(W, H, 1)));
    const int jpeg = pdf.AddStream(
        "/Type /XObject /Subtype /Image " + ImageEntries(W, H, 8, "/DeviceRGB", "/Filter /DCTDecode"), "stored bytes");
    const int first = pdf.Add("<< /Type /Page /Parent " + Ref(tree) + " /Resources << /XObject << /A " + Ref(gray) +
                              " /B " + Ref(jpeg) + " >> >> >>");
    const int second =
        pdf.Add("<< /Type /Page /Parent " + Ref(tree) + " /Resources << /XObject << /A " + Ref(gray) + " >> >> >>");
    pdf.Set(catalog, "<< /Type /Catalog /Pages " + Ref(tree) + " >>");
    pdf.Set(tree, "<< /Type /Pages /Kids [" + Ref(first) + " " + Ref(second) + "] /Count 2 >>");
    ZAVTest::TempDir dir;
    ZAVTest::WriteText(dir.File("shared.pdf"), pdf.Build(catalog));

    CZAVPtr<IZAVPdfDocumentSp> document = CreatePdfDocumentSp();
    document->SetLogFileName(dir.File("log.txt"));
    document->Load(dir.File("shared.pdf"));
    CZAVPtr<IZAVObjectSp> view = document->GetObjectSp();
    const ZAVPDF::CPDFDocument& model = *static_cast<CZAVPdfDocument*>(view->GetImplementation())->GetDocument();
    // The check is whether the model still holds the object under its key, that is, whether it is
    // still loaded.
    const auto held = [&](int number) { return model.HasObjectKey(ZAVPDF::MakeObjectKey(number, model.GetKeyText())); };

    CZAVPtr<IZAVArrayObjectSp> firstPictures = document->GetPage(0)->GetPictures(1);
    // Two pictures on the first page, two slots each.
    ASSERT_EQ(firstPictures->GetSize(), 4);
    // Right after GetPictures neither picture stream is still held.
    EXPECT_FALSE(held(gray));
    EXPECT_FALSE(held(jpeg));
    EXPECT_EQ(Content(firstPictures.Get(), 1), "stored bytes");

    CZAVPtr<IZAVArrayObjectSp> secondPictures = document->GetPage(1)->GetPictures(1);
    ASSERT_EQ(secondPictures->GetSize(), 2);
    EXPECT_FALSE(held(gray));
    // The gray stream shared by both pages, read again for the second page, decodes to the same
    // pixels.
    EXPECT_EQ(Content(secondPictures.Get(), 0), Content(firstPictures.Get(), 0));

    // Reading the first page a second time gives the same content as the first time.
    CZAVPtr<IZAVArrayObjectSp> firstAgain = document->GetPage(0)->GetPictures(1);
    ASSERT_EQ(firstAgain->GetSize(), 4);
    EXPECT_EQ(Content(firstAgain.Get(), 0), Content(firstPictures.Get(), 0));
    EXPECT_EQ(Content(firstAgain.Get(), 1), "stored bytes");
}

// Every object the readers of a page's pictures read on their own (an
// /ICCBased profile, an indexed space's lookup stream and the space itself,
// a /Decode array, /DecodeParms with their /JBIG2Globals stream, a stream's
// indirect /Length) leaves the document with the page, and the page reads
// alike the next time.
TEST(PagePicturesRelease, ObjectsTheReadersReadAreLetGoWithThePage)
{
    ZAVTest::PdfFileBuilder pdf;
    const int catalog = pdf.Reserve();
    const int tree = pdf.Reserve();
    // Reserved so the hand-written stream can refer to its /Length before the data size is known;
    // it is set once the data exists.
    const int length = pdf.Reserve();
    // /N 1 matches the 1-component picture; the profile bytes themselves are not a profile.
    const int profile = pdf.AddStream("/N 1", "not a real profile");
    const int decode = pdf.Add("[1 0]");
    const int icc =
        pdf.AddStream("/Type /XObject /Subtype /Image " + ImageEntries(W, H, 1, "[/ICCBased " + Ref(profile) + "]",
                                                                       "/Filter /FlateDecode /Decode " + Ref(decode)),
                      Deflated(BilevelRows(W, H)));
    // Six bytes are two three-byte RGB entries, matching the high value 1 of the indexed space
    // below.
    const int lookup = pdf.AddStream("", std::string("\xff\x00\x00\x00\x00\xff", 6));
    const int indexed = pdf.Add("[/Indexed /DeviceRGB 1 " + Ref(lookup) + "]");
    Bytes indices = SampleRows(W, H, 1);
    for (uint8_t& index : indices)
        index &= 1;
    const std::string indexData = Deflated(indices);
    // Written by hand: its /Length is an object of its own.
    const int indexedImage =
        pdf.Add("<< /Type /XObject /Subtype /Image " +
                ImageEntries(W, H, 8, Ref(indexed), "/Filter /FlateDecode /Length " + Ref(length)) + " >>\nstream\n" +
                indexData + "\nendstream");
    pdf.Set(length, std::to_string(indexData.size()));
    const int globals = pdf.AddStream("", "not real globals");
    const int parms = pdf.Add("<< /JBIG2Globals " + Ref(globals) + " >>");
    const int jbig2 =
        pdf.AddStream("/Type /XObject /Subtype /Image " +
                          ImageEntries(W, H, 1, "/DeviceGray", "/Filter /JBIG2Decode /DecodeParms " + Ref(parms)),
                      "not real segments");
    const int page = pdf.Add("<< /Type /Page /Parent " + Ref(tree) + " /Resources << /XObject << /A " + Ref(icc) +
                             " /B " + Ref(indexedImage) + " /C " + Ref(jbig2) + " >> >> >>");
    pdf.Set(tree, "<< /Type /Pages /Kids [" + Ref(page) + "] /Count 1 >>");
    pdf.Set(catalog, "<< /Type /Catalog /Pages " + Ref(tree) + " >>");
    ZAVTest::TempDir dir;
    ZAVTest::WriteText(dir.File("readers.pdf"), pdf.Build(catalog));

    CZAVPtr<IZAVPdfDocumentSp> document = CreatePdfDocumentSp();
    document->SetLogFileName(dir.File("log.txt"));
    // The JBIG2 reader is loaded from this plugin, so its /DecodeParms and /JBIG2Globals are read.
    document->SetJbig2PluginPath(ZAVTest::BinPath("ZAVJbg20.so"));
    document->Load(dir.File("readers.pdf"));
    CZAVPtr<IZAVObjectSp> view = document->GetObjectSp();
    const ZAVPDF::CPDFDocument& model = *static_cast<CZAVPdfDocument*>(view->GetImplementation())->GetDocument();
    // Every indirect object the readers reach on their own, including the page's three image
    // streams.
    const int read[] = {length, profile, decode, icc, lookup, indexed, indexedImage, globals, parms, jbig2};

    // The second round shows that releasing the objects does not change what the page reads next
    // time.
    for (int round = 0; round < 2; ++round) {
        CZAVPtr<IZAVArrayObjectSp> pictures = document->GetPage(0)->GetPictures(1);
        // The JBIG2 picture's segments are not real: two pictures come back.
        ASSERT_EQ(pictures->GetSize(), 4) << ZAVTest::ReadText(dir.File("log.txt"));
        for (int number : read)
            EXPECT_FALSE(model.HasObjectKey(ZAVPDF::MakeObjectKey(number, model.GetKeyText())))
                << "object " << number << ", round " << round;
        // The picture search leaves no load scope open after it returns.
        EXPECT_FALSE(model.IsLoadScopeOpen());
    }
    // The failed JBIG2 decode is reported in the log rather than thrown.
    EXPECT_NE(ZAVTest::ReadText(dir.File("log.txt")).find("Error reading PDF Image"), std::string::npos);
}

}  // namespace

}  // namespace ZAVPictureTest
