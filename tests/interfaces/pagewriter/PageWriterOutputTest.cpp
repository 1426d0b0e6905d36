// What WritePage puts into the document: content streams byte for byte,
// image dictionaries by coding, layers, and pages that readers render to
// the source pixels.
#include "FakePageImage.h"
#include "PageWriterFixture.h"
#include "pdf/objects/PDFObject.h"
#include "support/PdfRendering.h"
#include "support/ScopedEnv.h"
#include "support/TestSupport.h"
#include "support/ThrownText.h"

#include <gtest/gtest.h>

namespace {

using namespace ZAV;
using ZAVTest::FakePageImage;
using ZAVTest::MakePatternImage;

// An all-zero rectangle given where a placement is expected; the first test shows such an image
// drawn at its full size, for example 2480 pixels with 300 as the last FakePageImage argument
// giving 2480 × 72 / 300 = 595.20.
const _PdfRect kNatural = {0, 0, 0, 0};

bool Has(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// PDF syntax without its white space, so entries compare whatever the
// object writer's line breaks.
std::string Squeezed(const std::string& text)
{
    // Only spaces, carriage returns and line feeds are dropped, so "/Filter /FlateDecode" and
    // "/Filter/FlateDecode" squeeze to the same text.
    std::string squeezed;
    for (char c : text)
        if (c != ' ' && c != '\r' && c != '\n')
            squeezed += c;
    return squeezed;
}

// Both sides are squeezed, so an expected entry list matches however the writer breaks or spaces
// its dictionary.
bool HasEntries(const std::string& text, const std::string& entries)
{
    return Has(Squeezed(text), Squeezed(entries));
}

// The expected stream shows the order WritePage emits: the text added with 0 as its fourth
// argument comes before the image placements, and the text added with 1 comes after them.
TEST(PageWriterContent, TextObjectsAndPlacementsByteForByte)
{
    ZAVTest::PageWriterFixture page;
    CZAVPdfDocumentPageWriter& writer = page.Writer();
    // Option 0 leaves streams unfiltered in the saved file, as CompressionFollowsTheDocumentOption
    // shows; Content reads the same text either way.
    writer.SetDocumentOption(0);
    writer.ResetPage();
    writer.AddFont("Courier", "Courier");
    writer.AddImage(&kNatural, "0", std::make_shared<FakePageImage>(2480, 3508, 8, 300));
    const _PdfRect at = {10, 20, 60, 40};
    // The rectangle {10, 20, 60, 40} becomes a move to (10, 20) and a scale of 60 − 10 = 50 by 40
    // − 20 = 20.
    writer.AddImage(&at, "moved", MakePatternImage(4, 4, 8));
    // The line break splits the text into two Tj shows joined by T*. Size 10 with this argument
    // gives 12 TL, while 10.9 below gives Tf 10 and 13 TL.
    writer.AddText(&at, "ab\ncd", "Courier", 1, 10);
    // A backslash before "012" is the text's own, not a line break.
    writer.AddText(&at, "a\\012b", "Courier", 0, 10.9);
    writer.WritePage();
    // In PDF the text's backslash appears doubled, (a\\012b), so readers do not take \012 as an
    // octal escape.
    EXPECT_EQ(page.Content(0), "BT\n  /FCourier 10 Tf\n  13 TL\n  10.00 20.00 Td\n  (a\\\\012b) Tj\nET\n"
                               "q\n595.20 0 0 841.92 0 0 cm\n/Im0 Do\nQ\n"
                               "q\n1 0 0 1 10.00 20.00 cm\n50.00 0 0 20.00 0 0 cm\n/Immoved Do\nQ\n"
                               "BT\n  /FCourier 10 Tf\n  12 TL\n  10.00 20.00 Td\n  (ab) Tj\nT* (cd) Tj\nET\n");
}

TEST(PageWriterContent, CompressionFollowsTheDocumentOption)
{
    // Option 1 is tried first, then 0, each on a fresh fixture, so neither run sees the other's
    // state.
    for (int option : {1, 0}) {
        ZAVTest::PageWriterFixture page;
        page.Writer().SetDocumentOption(option);
        // The writer passes the option through to the document object unchanged.
        EXPECT_EQ(page.Object()->GetDocumentOption(), option);
        page.Writer().AddImagePage(0, MakePatternImage(8, 8, 8));
        // Content returns the decoded stream, which is why the expected text is the same under
        // both options.
        const std::string content = page.Content(0);
        EXPECT_EQ(content, "q\n8.00 0 0 8.00 0 0 cm\n/Im0 Do\nQ\n");
        ZAVTest::TempDir folder;
        const std::string raw = ZAVTest::ReadText(page.SaveChecked(folder));
        // A Flate filter entry with its length appears in the saved bytes only when the option is
        // non-zero.
        EXPECT_EQ(HasEntries(raw, "<</Filter /FlateDecode /Length"), option != 0);
        // The drawing operator is readable in the raw file only when the content is stored
        // unfiltered.
        EXPECT_EQ(Has(raw, "/Im0 Do"), option == 0);
    }
}

TEST(PageWriterPages, AnImagePerPageNamedByItsIndex)
{
    ZAVTest::PageWriterFixture page;
    const int sizes[3][2] = {{72, 144}, {36, 36}, {200, 10}};
    for (int i = 0; i < 3; ++i)
        page.Writer().AddImagePage(i, MakePatternImage(sizes[i][0], sizes[i][1], 8));
    ASSERT_EQ(page.Document().GetPageCount(), 3);
    for (int i = 0; i < 3; ++i) {
        const std::string text = page.PageText(i);
        // Each page's media box is the picture's pixel size written with FormatReal, for example
        // 72 × 144 for the first page.
        EXPECT_TRUE(HasEntries(text, "/MediaBox [0.00 0.00 " + CZAVPdfDocumentPageWriter::FormatReal(sizes[i][0]) +
                                         " " + CZAVPdfDocumentPageWriter::FormatReal(sizes[i][1]) + "]"))
            << text;
        // AddImagePage names a page's picture after the page index it was given: /Im0, /Im1, /Im2.
        EXPECT_TRUE(Has(page.Content(i), "/Im" + std::to_string(i) + " Do"));
    }
    ZAVTest::TempDir folder;
    const std::string pdf = page.SaveChecked(folder);
    // pdfinfo reads the saved file on its own, confirming the page count outside the writer's
    // model.
    const ZAVTest::RunResult info = ZAVTest::Run("pdfinfo " + ZAVTest::ShellQuote(pdf));
    EXPECT_TRUE(Has(info.output, "Pages:           3")) << info.output;
}

TEST(PageWriterLayers, EveryGroupOfEveryPageStaysListed)
{
    ZAVTest::PageWriterFixture page;
    CZAVPdfDocumentPageWriter& writer = page.Writer();
    for (int i = 0; i < 2; ++i) {
        writer.ResetPage();
        // The same layer name, "Photo", is used on both pages. Each page still gets its own group,
        // as the checks below show.
        writer.AddImageToLayer(&kNatural, "pic", "Photo", MakePatternImage(16, 16, 8));
        // A membership layer none of whose members exists gets no object
        // and is left out of the page's /Properties.
        writer.AddLayer("Empty", 1, CArrayString(std::vector<std::string>{"missing"}));
        writer.WritePage();
    }
    // Writing layers raises the document to PDF 1.5.
    EXPECT_EQ(page.Object()->GetDocumentInfo()->GetPdfVersion(), "1.5");
    const std::string first = page.Resource(0, "/XObject", "/Impic");
    const std::string second = page.Resource(1, "/XObject", "/Impic");
    // Comparing from "/OC " to the end of each dictionary shows that the two pages' pictures refer
    // to different group objects.
    EXPECT_NE(first.substr(first.find("/OC ")), second.substr(second.find("/OC ")));
    // On the second page the empty layer would have been /OC1; it is absent from the page text.
    EXPECT_FALSE(Has(page.PageText(1), "/OC1"));

    ZAVTest::TempDir folder;
    const std::string pdf = page.SaveChecked(folder);
    // Both groups under /OCGs and /Order of the catalog, as qpdf reads them.
    const ZAVTest::RunResult json =
        ZAVTest::Run("qpdf --json " + ZAVTest::ShellQuote(pdf) +
                     " | /usr/bin/python3 -c \"import json,sys; d=json.load(sys.stdin)['qpdf'][1]; "
                     "root=d['trailer']['value']['/Root']; cat=d['obj:'+root]['value']; "
                     "oc=cat['/OCProperties']; print(len(oc['/OCGs']), len(oc['/D']['/Order']), oc['/D']['/Name'])\"");
    // qpdf prints text strings with a "u:" prefix. The result reads as two groups, two /Order
    // entries, and the default layers name "Layers" when none was set.
    EXPECT_EQ(json.output, "2 2 u:Layers\n");
    EXPECT_TRUE(Has(ZAVTest::ReadText(pdf), "%PDF-1.5"));
}

// Layer names are file names: one that is not plain ASCII becomes a UTF-16
// text string, which readers show as the name it is; ASCII stays as it is.
TEST(PageWriterLayers, NamesBeyondAsciiAreUtf16TextStrings)
{
    ZAVTest::PageWriterFixture page;
    CZAVPdfDocumentPageWriter& writer = page.Writer();
    page.Object()->GetDocumentInfo()->SetLayersName("Ebenen \xC3\xBC");
    writer.ResetPage();
    writer.AddImageToLayer(&kNatural, "a", "\xC3\x84pfel \xF0\x9F\x98\x80", MakePatternImage(8, 8, 8));
    writer.AddImageToLayer(&kNatural, "b", "plain", MakePatternImage(8, 8, 8));
    writer.WritePage();
    // The expected name starts with the FEFF byte order mark, then 00C4 for the first character
    // and D83D DE00, a surrogate pair, for the emoji. Pictures are numbered /OC0, /OC1 in the
    // order they were added.
    EXPECT_TRUE(HasEntries(page.Resource(0, "/Properties", "/OC0"), "/Name <FEFF00C4007000660065006C0020D83DDE00>"))
        << page.Resource(0, "/Properties", "/OC0");
    // An all-ASCII name stays a literal string.
    EXPECT_TRUE(HasEntries(page.Resource(0, "/Properties", "/OC1"), "/Name (plain)"));

    ZAVTest::TempDir folder;
    const std::string pdf = page.SaveChecked(folder);
    // qpdf decodes text strings: the names come back as they were given.
    const ZAVTest::RunResult json =
        ZAVTest::Run("qpdf --json " + ZAVTest::ShellQuote(pdf) +
                     " | /usr/bin/python3 -c \"import json,sys; d=json.load(sys.stdin)['qpdf'][1]; "
                     "cat=d['obj:'+d['trailer']['value']['/Root']]['value']; oc=cat['/OCProperties']; "
                     "print(json.dumps([d['obj:'+r]['value']['/Name'] for r in oc['/OCGs']] + [oc['/D']['/Name']]))\"");
    // The list holds the group names in /OCGs order, then the default configuration's /Name.
    EXPECT_EQ(json.output, "[\"u:\\u00c4pfel \\ud83d\\ude00\", \"u:plain\", \"u:Ebenen \\u00fc\"]\n");
}

// A table of codings: the dictionary each gets and what it does to the
// caller's picture.
TEST(PageWriterImages, DictionariesByCoding)
{
    // The cases show that compression picks the CCITT /K value (4 gives −1, 3 gives 0) and the
    // filter, while coding 4, 101 and 102 pick DCT, JPX and JBIG2 whatever the compression.
    const struct {
        int coding, bpp, compression;
        const char* entries;  // as they stand in the image dictionary, in order
        const char* call;     // the polarity call made on the picture, if any
    } cases[] = {
        {5, 1, 4, "/Filter /CCITTFaxDecode /DecodeParms << /K -1 /Columns 9 /Rows 5 >> /ColorSpace", "SetMinIsWhite"},
        {5, 1, 3, "/Filter /CCITTFaxDecode /DecodeParms << /K 0 /Columns 9 /Rows 5 >> /ColorSpace", "SetMinIsWhite"},
        {5, 1, 5, "/Filter /LZWDecode /ColorSpace", "SetMinIsWhite"},
        {5, 1, 8, "/Filter /FlateDecode /DecodeParms << /Predictor 1 >> /ColorSpace", "SetMinIsWhite"},
        {5, 8, 32946,
         "/Filter /FlateDecode /DecodeParms << /Predictor 2 /Colors 1 /BitsPerComponent 8 /Columns 9 >> /ColorSpace",
         ""},
        {5, 24, 8,
         "/Filter /FlateDecode /DecodeParms << /Predictor 2 /Colors 3 /BitsPerComponent 8 /Columns 9 >> /ColorSpace",
         ""},
        {5, 8, 32773, "/Filter /RunLengthDecode /ColorSpace", ""},
        {4, 24, 0, "/Filter /DCTDecode /Interpolate true /ColorSpace", ""},
        {102, 1, 0, "/Filter /JBIG2Decode /DecodeParms << >> /ColorSpace", "SetMinIsBlack"},
        {101, 24, 0, "/Filter /JPXDecode /Interpolate true /ColorSpace", ""},
    };
    for (const auto& c : cases) {
        ZAVTest::PageWriterFixture page;
        auto image = MakePatternImage(9, 5, c.bpp);
        image->coding = c.coding;
        image->compression = c.compression;
        // The codings 101 and 102 in the table equal these ids, which is how those two cases reach
        // JPX and JBIG2.
        image->jpeg2000Id = 101;
        image->jbig2Id = 102;
        page.Writer().AddImagePage(0, image);
        const std::string xobject = page.Resource(0, "/XObject", "/Im0");
        EXPECT_TRUE(HasEntries(xobject, std::string("/Name /Im0 ") + c.entries)) << xobject;
        // 24-bit pictures also write 8 here, since the bits count per component.
        EXPECT_TRUE(HasEntries(xobject, "/Width 9 /Height 5 /BitsPerComponent " + std::string(c.bpp == 1 ? "1" : "8")))
            << xobject;
        // No case writes a /Decode array; polarity goes to the picture through the call checked
        // next.
        EXPECT_FALSE(Has(Squeezed(xobject), "/Decode[")) << xobject;
        // 1-bit CCITT, LZW and Flate pictures end with SetMinIsWhite, JBIG2 with SetMinIsBlack,
        // and the rest make no polarity call.
        EXPECT_EQ(image->calls.empty() ? "" : image->calls.back(), c.call) << xobject;
        // Only the JPX coding raises the document to 1.5; every other coding leaves it at 1.4.
        EXPECT_EQ(page.Object()->GetDocumentInfo()->GetPdfVersion(), c.coding == 101 ? "1.5" : "1.4");
    }
}

// A Deflate picture's parameters name the predictor its strips carry: TIFF
// predictor 2 on 8 and 24 bits, none for every other setting and for 1 bit.
TEST(PageWriterImages, DeflateParametersNameThePredictorTheStripsCarry)
{
    // The parameter set every case gets when the strips carry no predictor.
    const std::string none = "/DecodeParms << /Predictor 1 >> /ColorSpace";
    const struct {
        int bpp, compression, predictor;
        // Colors is 1 for 8 bits and 3 for 24. Columns is the picture width, 9.
        std::string parms;
    } cases[] = {
        {8, 32946, 2, "/DecodeParms << /Predictor 2 /Colors 1 /BitsPerComponent 8 /Columns 9 >> /ColorSpace"},
        {24, 8, 2, "/DecodeParms << /Predictor 2 /Colors 3 /BitsPerComponent 8 /Columns 9 >> /ColorSpace"},
        {1, 8, 2, none},
        {8, 8, 1, none},
        {24, 32946, 1, none},
        {1, 32946, 1, none},
        {8, 8, 3, none},
        {24, 8, 3, none},
        {24, 8, 0, none},
    };
    for (const auto& c : cases) {
        ZAVTest::PageWriterFixture page;
        auto image = MakePatternImage(9, 5, c.bpp);
        image->compression = c.compression;
        image->predictor = c.predictor;
        page.Writer().AddImagePage(0, image);
        const std::string xobject = page.Resource(0, "/XObject", "/Im0");
        EXPECT_TRUE(HasEntries(xobject, "/Filter /FlateDecode " + c.parms))
            << c.bpp << " bits, predictor " << c.predictor << ": " << xobject;
    }
}

// Whichever coding made them, a page's coded bytes wait in the document's
// stream store from the moment the page is written, under no name in the
// temporary folder; a coding that fails part way leaves the pages before
// and after it whole.
TEST(PageWriterImages, CodedPicturesWaitInTheStreamStore)
{
    ZAVTest::TempDir temporary;
    // TMPDIR points at an empty folder for this test, so the last check can see whether anything
    // was left there.
    ZAVTest::ScopedEnv tmpdir("TMPDIR", temporary.Path().c_str());
    const struct {
        int coding, bpp, compression;
        ePageImageFilter filter;
        bool fails;
    } cases[] = {
        {5, 1, 4, ePageImageFilter::Ccitt, false},          {5, 8, 5, ePageImageFilter::Lzw, false},
        {5, 8, 32946, ePageImageFilter::Flate, true},       {5, 8, 32946, ePageImageFilter::Flate, false},
        {5, 24, 32773, ePageImageFilter::RunLength, false}, {4, 24, 0, ePageImageFilter::Dct, false},
    };
    ZAVTest::PageWriterFixture page;
    std::vector<std::string> expected;
    for (const auto& c : cases) {
        auto image = MakePatternImage(9, 5, c.bpp);
        image->coding = c.coding;
        image->compression = c.compression;
        if (c.fails) {
            image->encodeFailure = "coding failed";
            // The failing coding throws its own text out of AddImagePage and adds no page.
            EXPECT_EQ(ZAVTest::ThrownText([&] { page.Writer().AddImagePage(0, image); }), "coding failed");
            continue;
        }
        // Pages are numbered by pictures kept so far, so after the failure at case 2 the next
        // picture still becomes page 2. Six cases give five pages.
        const int32_t index = static_cast<int32_t>(expected.size());
        page.Writer().AddImagePage(index, image);
        // Encoding the same picture with the case's filter yields the bytes the stored stream must
        // equal exactly.
        const ZAVTest::CCodedBytes bytes = image->Encode(c.filter);
        expected.emplace_back(reinterpret_cast<const char*>(bytes.GetData()), bytes.GetSize());
    }
    ASSERT_EQ(page.Document().GetPageCount(), static_cast<int>(expected.size()));
    for (size_t i = 0; i < expected.size(); ++i) {
        const auto object = page.ResourceObject(static_cast<int>(i), "/XObject", "/Im" + std::to_string(i));
        // The stream data must be held in the document's store, not read back from a file.
        EXPECT_TRUE(object->IsStreamStored()) << i;
        const ZAVPDF::CPDFByteArray& data = object->GetStreamData();
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(data.GetData()), data.GetSize()), expected[i]) << i;
    }
    EXPECT_TRUE(ZAVTest::FolderNames(temporary.Path()).empty());
}

TEST(PageWriterImages, ColourSpacesPalettesAndMasks)
{
    ZAVTest::PageWriterFixture page;
    CZAVPdfDocumentPageWriter& writer = page.Writer();
    writer.ResetPage();
    auto mask = MakePatternImage(9, 5, 1);
    // This compression gives the mask CCITT coding, as the check on /Imm shows.
    mask->compression = 4;
    writer.AddMask(&kNatural, "m", mask);
    // The fourth argument asks for a palette picture, the same argument as colourPalette in
    // PagesRenderToTheSourcePixels.
    writer.AddImageWithMask(&kNatural, "p", MakePatternImage(9, 5, 8, true), "m");
    writer.AddImage(&kNatural, "rgb", MakePatternImage(9, 5, 24));
    // An ordinary picture named as the mask is no image mask: not referred to.
    writer.AddImageWithMask(&kNatural, "q", MakePatternImage(9, 5, 8), "rgb");
    writer.WritePage();
    const std::string maskObject = page.Resource(0, "/XObject", "/Imm");
    EXPECT_TRUE(HasEntries(maskObject, "/Name /Imm /ImageMask true /Filter /CCITTFaxDecode")) << maskObject;
    // An image mask has no colour space; black (sample 0) paints.
    EXPECT_FALSE(Has(maskObject, "/ColorSpace")) << maskObject;
    // Decode [0 1] makes sample 0 paint.
    EXPECT_TRUE(HasEntries(maskObject, "/BitsPerComponent 1 /Decode [0 1]")) << maskObject;
    const std::string masked = page.Resource(0, "/XObject", "/Imp");
    // The picture refers to the mask object the page lists as /Imm.
    const size_t maskKey = masked.find("/Mask ");
    ASSERT_NE(maskKey, std::string::npos) << masked;
    // The offset 6 skips "/Mask " to the start of the reference, for example "12 0 R". The
    // substring runs through its closing " R".
    const size_t start = maskKey + 6;
    const std::string reference = masked.substr(start, masked.find(" R", start) + 2 - start);
    EXPECT_TRUE(HasEntries(page.PageText(0), "/Imm " + reference)) << masked << page.PageText(0);
    EXPECT_FALSE(Has(page.Resource(0, "/XObject", "/Imq"), "/Mask")) << page.Resource(0, "/XObject", "/Imq");
    EXPECT_FALSE(Has(page.Resource(0, "/XObject", "/Imrgb"), "/Mask"));
    ZAVTest::TempDir folder;
    const std::string raw = ZAVTest::ReadText(page.SaveChecked(folder));
    // The palette picture's colour space is indexed with a high value of 255, so 256 entries; its
    // lookup stream is 256 × 3 = 768 bytes.
    EXPECT_TRUE(HasEntries(raw, "[/Indexed /DeviceRGB 255 ")) << raw.substr(0, 2000);
    EXPECT_TRUE(HasEntries(raw, "/Length 768"));
    // DeviceRGB also stands as an indirect object of its own in the saved file.
    EXPECT_TRUE(HasEntries(raw, "obj /DeviceRGB endobj")) << raw.substr(0, 2000);
    // Masks are resources only: the content draws the two images.
    EXPECT_EQ(page.Content(0).find("/Imm Do"), std::string::npos);
}

// Pages readers must show exactly as the pictures are.
TEST(PageWriterImages, PagesRenderToTheSourcePixels)
{
    // Each tool is required, so the test fails rather than passing untested when one is absent.
    ASSERT_TRUE(ZAVTest::HaveTool("pdftoppm"));
    ASSERT_TRUE(ZAVTest::HaveTool("gs"));
    ASSERT_TRUE(ZAVTest::HaveTool("pdfimages"));
    const struct {
        const char* name;
        int bpp, compression, predictor;
        bool colourPalette, whiteFirst;
    } cases[] = {
        {"grey flate", 8, 32946, 2, false, false},
        {"palette run length", 8, 32773, 2, true, false},
        {"rgb flate", 24, 8, 2, false, false},
        {"1-bit black-first", 1, 8, 2, false, false},
        {"1-bit white-first", 1, 8, 2, false, true},
        {"palette flate unpredicted", 8, 8, 1, true, false},
        {"rgb flate unpredicted", 24, 32946, 1, false, false},
    };
    ZAVTest::PageWriterFixture page;
    std::vector<std::shared_ptr<FakePageImage>> images;
    for (const auto& c : cases) {
        // The last two arguments choose a colour palette and, for 1 bit, white as the first value.
        images.push_back(MakePatternImage(37, 23, c.bpp, c.colourPalette, c.whiteFirst));
        images.back()->compression = c.compression;
        images.back()->predictor = c.predictor;
        page.Writer().AddImagePage(static_cast<int32_t>(images.size() - 1), images.back());
    }
    ZAVTest::TempDir folder;
    const std::string pdf = page.SaveChecked(folder);
    const std::string list = ZAVTest::Run("pdfimages -list " + ZAVTest::ShellQuote(pdf)).output;
    for (size_t i = 0; i < images.size(); ++i) {
        for (const char* tool : {"pdftoppm", "gs"}) {
            // Pages are numbered from 1 for the renderers. At 72 dpi each picture pixel becomes
            // one rendered pixel, hence 37 × 23.
            const ZAVTest::RgbPicture shown = ZAVTest::RenderPage(tool, pdf, static_cast<int>(i + 1), 72);
            ASSERT_EQ(shown.width, 37) << cases[i].name << " " << tool;
            ASSERT_EQ(shown.height, 23) << cases[i].name << " " << tool;
            int wrong = 0;
            for (int y = 0; y < 23; ++y)
                for (int x = 0; x < 37; ++x)
                    wrong += shown.At(x, y) != images[i]->ColourAt(x, y);
            EXPECT_EQ(wrong, 0) << cases[i].name << " " << tool;
        }
    }
    // The squeezed pdfimages listing ignores column padding. These entries are colour, components,
    // bits per component and encoding.
    EXPECT_TRUE(HasEntries(list, "rgb 3 8 image")) << list;
    EXPECT_TRUE(HasEntries(list, "index 1 8 image")) << list;
    EXPECT_TRUE(HasEntries(list, "gray 1 1 image")) << list;
}

}  // namespace
