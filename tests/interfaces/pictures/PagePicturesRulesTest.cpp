// What the picture search collects, which pictures come back as stored
// bytes, what the palettes become, and how a picture that cannot be read
// costs its one log line while the rest of the page is still returned.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PictureChecks.h"
#include "PicturePdf.h"
#include "foundation/objects/ZAVCastSp.h"
#include "interfaces/ZAVPdfDocumentSp.h"
#include "interfaces/imageedit/ZAVImageEditInterfaces.h"
#include "support/TestSupport.h"

namespace ZAVPictureTest {

namespace {

using namespace ZAV;

// Every picture in this file is 40 by 20, so an 8-bit grey row is 40 bytes and the unfiltered
// sizes below follow from it: 4 bits give W * H / 2 = 400 bytes, 16 bits give W * H * 2 = 1600.
constexpr int W = 40;
constexpr int H = 20;

// Splits text at each '\n'. Text after the last newline is dropped, so a log line only counts once
// it has its newline. Empty text gives no lines, and "a\nb" gives just {"a"}.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    return lines;
}

// Entries of an 8-bit grey Flate picture called /name. The text in more goes after the filter, so
// it can add /DecodeParms.
std::string Gray(const std::string& name, const std::string& more = "")
{
    return ImageEntries(W, H, 8, "/DeviceGray", "/Name /" + name + " /Filter /FlateDecode" + more);
}

// Seventeen pictures the reader must refuse, then one it can decode, all on one page. Each refusal
// must cost exactly one error line, or one more when a Decoding line comes first, and the last
// picture must still come out.
TEST(PagePictures, RefusedPicturesCostOneLineEachAndTheNextIsStillRead)
{
    ZAVTest::TempDir dir;
    PicturePdf pdf;
    // Deflated one-component grey rows, shared by every picture below whose data is Flate coded.
    const std::string rows = Deflated(SampleRows(W, H, 1));
    // The unfiltered data is sized as the declared depth needs: 40 * 20 * 4 / 8 = 400 bytes here,
    // and 1600 for 16 bits. Only the depth itself differs from a readable picture.
    pdf.Image(ImageEntries(W, H, 4, "/DeviceGray", "/Name /Bits4"), std::string(W * H / 2, '\0'));
    pdf.Image(ImageEntries(W, H, 16, "/DeviceGray", "/Name /Bits16"), std::string(W * H * 2, '\0'));
    // Separation and DeviceN spaces are refused, and the message quotes the colour space array as
    // written.
    pdf.Image(ImageEntries(W, H, 8, "[/Separation /Spot /DeviceCMYK 0]", "/Name /Spot"), std::string(W * H, '\0'));
    pdf.Image(ImageEntries(W, H, 8, "[/DeviceN [/A /B] /DeviceRGB 0]", "/Name /Inks"), std::string(W * H * 2, '\0'));
    // A negative width and a width of one billion both give the size error, with the values
    // exactly as declared.
    pdf.Image(ImageEntries(-5, H, 8, "/DeviceGray", "/Name /Negative"), rows);
    pdf.Image(ImageEntries(1000000000, H, 8, "/DeviceGray", "/Name /Huge"), rows);
    // The log shows a Decoding line before the zlib message "incorrect header check", so decoding
    // starts before the bad data is met.
    pdf.Image(Gray("Corrupt"), "this is no zlib data");
    // Predictor 5 is refused only after the Decoding line, so the parameters are checked once
    // decoding has begun.
    pdf.Image(Gray("Predictor5", " /DecodeParms << /Predictor 5 >>"), rows);
    // CMYK with PNG predictor 15: the Decoding line reports 24bpp, and then the predictor is
    // refused.
    pdf.Image(ImageEntries(W, H, 8, "/DeviceCMYK",
                           "/Name /CmykPredicted /Filter /FlateDecode /DecodeParms << "
                           "/Predictor 15 /Colors 4 /Columns 40 >>"),
              rows);
    // A two-step chain of LZW then Flate is refused as an unsupported chain, with no Decoding
    // line.
    pdf.Image(ImageEntries(W, H, 8, "/DeviceGray", "/Name /Chain /Filter [/LZWDecode /FlateDecode]"), rows);
    // Seventeen Flate names in one array are reported as too many filters.
    std::string seventeen;
    for (int i = 0; i < 17; ++i)
        seventeen += " /FlateDecode";
    pdf.Image(ImageEntries(W, H, 8, "/DeviceGray", "/Name /LongChain /Filter [" + seventeen + " ]"), rows);
    // An LZW-coded globals stream: the JBIG2 picture that names it is refused because of the
    // globals' filter, which the message quotes.
    const int lzwGlobals = pdf.Stream("/Filter /LZWDecode", "segments");
    pdf.Image(ImageEntries(W, H, 1, "/DeviceGray",
                           "/Name /LzwGlobals /Filter /JBIG2Decode /DecodeParms << /JBIG2Globals " +
                               std::to_string(lzwGlobals) + " 0 R >>"),
              "page");
    // A filter element that is no name, also after one reference, never
    // passes the coded bytes on as pixels; a reference that names itself
    // is followed once.
    const int filterArray = pdf.Object("[/FlateDecode]");
    const int looping = pdf.Reserve();
    pdf.Set(looping, std::to_string(looping) + " 0 R");
    // A reference to an array, a reference to itself, null and a string. These are pictures 12 to
    // 15, and each gives the same error line.
    for (const std::string& element : {std::to_string(filterArray) + " 0 R", std::to_string(looping) + " 0 R",
                                       std::string("null"), std::string("(FlateDecode)")})
        pdf.Image(ImageEntries(W, H, 8, "/DeviceGray", "/Name /Element /Filter [" + element + "]"), rows);
    // Here the /Filter entry itself is the self-reference. It is picture 16 and gets the same
    // message as the array elements.
    pdf.Image(ImageEntries(W, H, 8, "/DeviceGray", "/Name /Entry /Filter " + std::to_string(looping) + " 0 R"), rows);
    // The only readable picture. The last Decoding line in the log is its own, and it is the one
    // file expected.
    pdf.Image(Gray("Good"), rows);
    ZAVTest::WriteText(dir.File("refused.pdf"), pdf.Build());

    // ExtractPictures writes the decoded pictures into the folder and returns their files together
    // with the log text.
    const ExtractedPictures ours = ExtractPictures(dir.File("refused.pdf"), dir.Path());
    EXPECT_EQ(ours.files.size(), 1u);
    // Every error line names the picture's /Name and its place in search order. Refused pictures
    // are counted too, so /Entry is 16.
    const std::vector<std::string> expected = {
        "Error reading PDF Image /Bits4 0! Invalid image BitsPerComponent value! (4)",
        "Error reading PDF Image /Bits16 1! Invalid image BitsPerComponent value! (16)",
        "Error reading PDF Image /Spot 2! Unsupported colorspace [/Separation /Spot /DeviceCMYK 0]",
        "Error reading PDF Image /Inks 3! Unsupported colorspace [/DeviceN [/A /B] /DeviceRGB 0]",
        "Error reading PDF Image /Negative 4! Invalid image size values! (-5, 20)",
        "Error reading PDF Image /Huge 5! Invalid image size values! (1000000000, 20)",
        "\tDecoding Picture (40x20 8bpp) /FlateDecode",
        "Error reading PDF Image /Corrupt 6! Invalid Flate data! incorrect header check",
        "\tDecoding Picture (40x20 8bpp) /FlateDecode",
        "Error reading PDF Image /Predictor5 7! Unsupported predictor value 5!",
        "\tDecoding Picture (40x20 24bpp) /FlateDecode",
        "Error reading PDF Image /CmykPredicted 8! CMYK pictures with a predictor are not supported!",
        "Error reading PDF Image /Chain 9! Unsupported filter chain!",
        "Error reading PDF Image /LongChain 10! Too many filters!",
        "Error reading PDF Image /LzwGlobals 11! Unsupported filter '/LZWDecode' of JBIG2 globals!",
        "Error reading PDF Image /Element 12! Unsupported filter PDF object type!",
        "Error reading PDF Image /Element 13! Unsupported filter PDF object type!",
        "Error reading PDF Image /Element 14! Unsupported filter PDF object type!",
        "Error reading PDF Image /Element 15! Unsupported filter PDF object type!",
        "Error reading PDF Image /Entry 16! Unsupported filter PDF object type!",
        "\tDecoding Picture (40x20 8bpp) /FlateDecode",
    };
    // Compares the whole log line by line, so any extra or missing line fails the test.
    EXPECT_EQ(Lines(ours.log), expected);
}

// Pictures of the page in the order the search meets them, as GetPictures
// hands them back.
struct PagePictures {
    // Keeps the loaded document alive for as long as list is used.
    CZAVPtr<IZAVPdfDocumentSp> document;
    // Alternates per picture: even slots hold the name/value pairs, odd slots the picture itself.
    // Picture n is at 2n and 2n + 1, so three pictures give a size of 6.
    CZAVPtr<IZAVArrayObjectSp> list;

    // Reads a key from the pairs of the given picture. A missing key gives "(none)", so a test can
    // tell an absent key from an empty value.
    std::string Value(int picture, const std::string& key)
    {
        CZAVPtr<IZAVNameValuePairsSp> values = CreateCastSp()->ToNameValuePairsSp(list->GetAt(2 * picture).Get());
        return values->HasKey(key) ? values->GetValue(key) : "(none)";
    }
    // Returns an empty pointer when the odd slot has no image edit interface, as for stored JPEG
    // bytes, so a test can assert on its truth.
    CZAVPtr<IZAVImageEditSp> Image(int picture)
    {
        CZAVPtr<IZAVObjectSp> object = list->GetAt(2 * picture + 1);
        if (!object->SupportsInterface(zaviidImageEdit))
            return CZAVPtr<IZAVImageEditSp>();
        return CZAVPtr<IZAVImageEditSp>(static_cast<IZAVImageEditSp*>(object->QueryInterface(zaviidImageEdit)), true);
    }
};

// Loads the file and asks page 0 for its pictures. rawJpeg is passed on unchanged: with 1, a
// /DCTDecode picture comes back as stored bytes, and with 0 it is decoded.
PagePictures ReadPage(const std::string& pdf, int rawJpeg)
{
    PagePictures pictures;
    pictures.document = CreatePdfDocumentSp();
    pictures.document->Load(pdf);
    pictures.list = pictures.document->GetPage(0)->GetPictures(rawJpeg);
    return pictures;
}

// Three pictures carry the same JPEG bytes. Only the first, named exactly /DCTDecode (here alone
// in an array), is handed back as stored bytes.
TEST(PagePictures, OnlyAStoredFilterOfThatExactNameGivesStoredBytes)
{
    ZAVTest::TempDir dir;
    const std::string jpeg = Text(ZAVTest::ReadBytes(MadePictures() + "/photo.jpg"));
    PicturePdf pdf;
    pdf.Image(ImageEntries(W, H, 8, "/DeviceRGB", "/Name /InArray /Filter [/DCTDecode]"), jpeg);
    // A lower-case filter name is not taken as the stored filter, so this picture is decoded.
    pdf.Image(ImageEntries(W, H, 8, "/DeviceRGB", "/Name /OtherCase /Filter /dctdecode"), jpeg);
    // Flate in front of DCT: the data is the deflated JPEG, and the result is a decoded picture
    // even with rawJpeg 1.
    pdf.Image(ImageEntries(W, H, 8, "/DeviceRGB", "/Filter [/FlateDecode /DCTDecode]"),
              Deflated(Bytes(jpeg.begin(), jpeg.end())));
    ZAVTest::WriteText(dir.File("jpeg.pdf"), pdf.Build());

    PagePictures stored = ReadPage(dir.File("jpeg.pdf"), 1);
    ASSERT_EQ(stored.list->GetSize(), 6);
    EXPECT_EQ(stored.Value(0, "Name"), "/InArray");
    EXPECT_EQ(stored.Value(0, "Type"), "JPEG");
    EXPECT_EQ(stored.Value(0, "Extension"), "jpg");
    // Slot 1 holds picture 0 as a byte array, compared byte for byte with the JPEG file.
    CZAVPtr<IZAVArrayByteSp> bytes = CreateCastSp()->ToArrayByteSp(stored.list->GetAt(1).Get());
    EXPECT_TRUE(bytes->IsEqual(CArraySimple<unsigned char, 1>(reinterpret_cast<const unsigned char*>(jpeg.data()),
                                                              static_cast<int32_t>(jpeg.size()))));
    for (int picture : {1, 2}) {
        EXPECT_EQ(stored.Value(picture, "Type"), "(none)");
        ASSERT_TRUE(stored.Image(picture)) << picture;
        EXPECT_EQ(stored.Image(picture)->GetWidth(), W);
    }
    // The third picture has no /Name, yet the Name key is present with an empty value rather than
    // "(none)".
    EXPECT_EQ(stored.Value(2, "Name"), "");

    // With rawJpeg 0, even the /InArray picture comes back as an image.
    PagePictures decoded = ReadPage(dir.File("jpeg.pdf"), 0);
    ASSERT_EQ(decoded.list->GetSize(), 6);
    EXPECT_TRUE(decoded.Image(0));
}

TEST(PagePictures, LookupTablesBecomePalettes)
{
    ZAVTest::TempDir dir;
    // W * H index bytes of value 1, shared by the first three pictures.
    const std::string indices = Deflated(Bytes(W * H, 1));
    PicturePdf pdf;
    // Hival 3 gives four grey entries: 00, 40, 80 and 99. Entry 1 becomes RGB(0x40, 0x40, 0x40).
    pdf.Image(ImageEntries(W, H, 8, "[/Indexed /DeviceGray 3 <00408099>]", "/Filter /FlateDecode"), indices);
    // Hival 255 with 1800 hex digits, which is 900 bytes, more than 256 entries need. The palette
    // still has 256 entries.
    pdf.Image(
        ImageEntries(W, H, 8, "[/Indexed /DeviceGray 255 <" + std::string(1800, 'a') + ">]", "/Filter /FlateDecode"),
        indices);
    // A Flate-coded CMYK lookup stream of three entries: (0,0,0,0) becomes white, (255,0,0,0)
    // becomes RGB(0, 255, 255), and (100,50,20,30) is traced below.
    const int lookup = pdf.Stream("/Filter /FlateDecode", Deflated({0, 0, 0, 0, 255, 0, 0, 0, 100, 50, 20, 30}));
    pdf.Image(
        ImageEntries(W, H, 8, "[/Indexed /DeviceCMYK 2 " + std::to_string(lookup) + " 0 R]", "/Filter /FlateDecode"),
        indices);
    // One bit per index: a two-entry palette on a 1-bit picture.
    pdf.Image(ImageEntries(W, H, 1, "[/Indexed /DeviceRGB 1 <ff000000ff00>]"), std::string(W / 8 * H, '\x0f'));
    ZAVTest::WriteText(dir.File("indexed.pdf"), pdf.Build());

    PagePictures pictures = ReadPage(dir.File("indexed.pdf"), 1);
    ASSERT_EQ(pictures.list->GetSize(), 8);
    IZAVImageEditPaletteCpp* gray = pictures.Image(0)->GetPalette();
    EXPECT_EQ(gray->GetPaletteCount(), 4);
    EXPECT_EQ(gray->GetPaletteEntry(1), RGB(0x40, 0x40, 0x40));
    EXPECT_EQ(pictures.Image(1)->GetPalette()->GetPaletteCount(), 256);
    IZAVImageEditPaletteCpp* cmyk = pictures.Image(2)->GetPalette();
    ASSERT_EQ(cmyk->GetPaletteCount(), 3);
    EXPECT_EQ(cmyk->GetPaletteEntry(0), RGB(255, 255, 255));
    EXPECT_EQ(cmyk->GetPaletteEntry(1), RGB(0, 255, 255));
    // (255 - 100)(255 - 30) / 255 = 136.8, and so on, rounded.
    EXPECT_EQ(cmyk->GetPaletteEntry(2), RGB(137, 181, 207));
    // The 1-bit picture stays at 1 bit per pixel, and its palette takes the two lookup colours in
    // order.
    CZAVPtr<IZAVImageEditSp> bilevel = pictures.Image(3);
    EXPECT_EQ(bilevel->GetBitsPerPixel(), zavbpp1);
    EXPECT_EQ(bilevel->GetPalette()->GetPaletteEntry(0), RGB(255, 0, 0));
    EXPECT_EQ(bilevel->GetPalette()->GetPaletteEntry(1), RGB(0, 255, 0));
}

}  // namespace

}  // namespace ZAVPictureTest
