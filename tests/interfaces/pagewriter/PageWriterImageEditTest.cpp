// The page writer with real image-edit objects: every coding the writer
// puts into a PDF, rendered by poppler and Ghostscript back to the source
// pixels, and whole pages made from image arrays.
#include "PageWriterFixture.h"
#include "foundation/objects/ZAVArrayObjectSp.h"
#include "interfaces/imageedit/ZAVImageEditInterfaces.h"
#include "support/PdfRendering.h"
#include "support/TestSupport.h"
#include "support/ThrownText.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace {

using namespace ZAV;
using ZAVTest::ShellQuote;

// A picture made by Pillow (mode "1", "L", "P" or "RGB"), 72 dpi, with
// pixels that tell their places apart.
std::string MakePicture(const ZAVTest::TempDir& folder, const std::string& name, const std::string& mode,
                        bool smooth = false)
{
    // Builds a Python script as text for a 41 by 27 picture whose values come from x and y, with a
    // 256-entry palette for mode P. Mode 1 is white where (x * x + 3 * y) % 7 < 3, the same
    // pattern MakePatternImage sets. The smooth option swaps in slow gradients, such as x * 4 + y
    // * 3 for L, which reaches at most 40 * 4 + 26 * 3 = 238, so no value wraps.
    const std::string path = folder.File(name);
    const std::string script =
        "from PIL import Image\n"
        "W, H = 41, 27\n"
        "im = Image.new('" +
        mode +
        "', (W, H))\n"
        "if im.mode == 'P': im.putpalette([(i * 7 + c * 50) % 256 for i in range(256) for c in range(3)])\n"
        "px = [((x * 5 + y * 11) % 256, (x * 9) % 256, (y * 13) % 256) if im.mode == 'RGB' else "
        "(255 * ((x * x + 3 * y) % 7 < 3) if im.mode == '1' else (x * 5 + y * 11) % 256) "
        "for y in range(H) for x in range(W)]\n"
        "if " +
        std::string(smooth ? "True" : "False") +
        ":\n"
        "    px = [(x * 6, y * 9, (x + y) * 3) if im.mode == 'RGB' else x * 4 + y * 3 for y in range(H) for x in "
        "range(W)]\n"
        "im.putdata(px); im.save('" +
        path + "', dpi=(72, 72))\n";
    // A failing script only marks the test failed; the path is returned even if no file was
    // written.
    EXPECT_EQ(ZAVTest::Run("/usr/bin/python3 -c " + ShellQuote(script)).exitCode, 0);
    return path;
}

CZAVPtr<IZAVImageEditSp> LoadPicture(const std::string& path)
{
    CZAVPtr<IZAVImageEditSp> image = CreateImageEditSp();
    image->LoadFromFile(path, 255);
    return image;
}

int WrongPixels(const ZAVTest::RgbPicture& shown, const ZAVTest::RgbPicture& expected, int tolerance)
{
    // Returning -1 for a size mismatch keeps it apart from any count, so a check against 0 fails
    // either way.
    if (shown.width != expected.width || shown.height != expected.height)
        return -1;
    int wrong = 0;
    // Counts the entries of rgb whose difference is over tolerance. With tolerance 0 any change
    // counts; with 24, a value of 130 shown as 150 still passes.
    for (size_t i = 0; i < shown.rgb.size(); ++i)
        wrong += std::abs(int(shown.rgb[i]) - int(expected.rgb[i])) > tolerance;
    return wrong;
}

TEST(PageWriterImageEdit, EveryCodingRendersAsTheSourcePicture)
{
    // Each ASSERT stops the test at once if a renderer or pdfimages is missing.
    ASSERT_TRUE(ZAVTest::HaveTool("pdftoppm"));
    ASSERT_TRUE(ZAVTest::HaveTool("gs"));
    ASSERT_TRUE(ZAVTest::HaveTool("pdfimages"));
    // Each case becomes one page, in order, so case i is page i + 1. Coding 4 cases must be listed
    // as JPEG and may differ by up to 24. All other cases must match exactly and be listed with
    // the named encoding.
    const struct {
        const char* mode;
        int coding, compression;
        bool whiteFirst;
        int tolerance;
        const char* encoding;  // pdfimages -list
    } cases[] = {
        {"1", 5, 4, false, 0, "ccitt"},     {"1", 5, 4, true, 0, "ccitt"},     {"1", 5, 5, false, 0, "image"},
        {"1", 5, 5, true, 0, "image"},      {"1", 5, 32946, true, 0, "image"}, {"L", 5, 5, false, 0, "image"},
        {"P", 5, 5, false, 0, "image"},     {"L", 5, 8, false, 0, "image"},    {"RGB", 5, 32946, false, 0, "image"},
        {"P", 5, 32773, false, 0, "image"}, {"RGB", 5, 1, false, 0, "image"},  {"RGB", 4, 0, false, 24, "jpeg"},
        {"L", 4, 0, false, 24, "jpeg"},
    };
    ZAVTest::TempDir folder;
    ZAVTest::PageWriterFixture document;
    std::vector<std::string> sources;
    for (const auto& c : cases) {
        // JPEG pages get a smooth picture, which JPEG keeps close.
        const std::string picture =
            MakePicture(folder, "p" + std::to_string(sources.size()) + ".png", c.mode, c.coding == 4);
        CZAVPtr<IZAVImageEditSp> image = LoadPicture(picture);
        // The polarity is flipped on the loaded picture before it is added, so the writer receives
        // white-first 1-bit data.
        if (c.whiteFirst)
            image->GetColor()->SetMinIsWhite();
        image->GetFileFormatSettings()->SetPdfImageCoding(c.coding);
        image->GetFileFormatSettings()->SetTiffCompression(c.compression);
        // Each call writes one page.
        document.Object()->AddSingleImage(image.Get());
        sources.push_back(picture);
    }
    const std::string pdf = document.SaveChecked(folder);
    const std::string list = ZAVTest::Run("pdfimages -list " + ShellQuote(pdf)).output;
    for (size_t i = 0; i < sources.size(); ++i) {
        // The same reference file is overwritten for every page.
        const std::string ppm = folder.File("source.ppm");
        ZAVTest::Run("/usr/bin/python3 -c \"from PIL import Image; Image.open('" + sources[i] +
                     "').convert('RGB').save('" + ppm + "')\"");
        const ZAVTest::RgbPicture expected = ZAVTest::ReadPpm(ppm);
        // Both renderers draw at 72 dpi, the resolution the pictures were saved at, so a page of
        // the right size lines up pixel for pixel with its source.
        for (const char* tool : {"pdftoppm", "gs"})
            EXPECT_EQ(
                WrongPixels(ZAVTest::RenderPage(tool, pdf, static_cast<int>(i + 1), 72), expected, cases[i].tolerance),
                0)
                << tool << " page " << i + 1 << " " << cases[i].mode << " " << cases[i].compression;
        // Rows of pdfimages -list: two heading lines, then one per image.
        std::vector<std::string> rows;
        // Splits at each newline; text after the last newline, if any, is not kept.
        for (size_t start = 0, end; (end = list.find('\n', start)) != std::string::npos; start = end + 1)
            rows.push_back(list.substr(start, end - start));
        ASSERT_GT(rows.size(), i + 2) << list;
        // The spaces around the name make it match a whole column value rather than part of a
        // longer word.
        EXPECT_NE(rows[i + 2].find(std::string(" ") + cases[i].encoding + " "), std::string::npos) << rows[i + 2];
    }
}

// Deflate pictures of every depth the writer takes and every TIFF predictor
// setting, as poppler's pdfimages takes them out of the file: the pixels of
// the source, so the parameters name the predictor the strips carry.
TEST(PageWriterImageEdit, DeflatePicturesComeOutAsTheirSources)
{
    ASSERT_TRUE(ZAVTest::HaveTool("pdfimages"));
    // Compressions 8 and 32946 are both TIFF Deflate codes. Each one meets predictors 1, 2 and 3
    // across the four modes, and one 1-bit case is white-first.
    const struct {
        const char* mode;
        int compression, predictor;
        bool whiteFirst;
    } cases[] = {
        {"1", 8, 1, false},     {"1", 32946, 2, true}, {"1", 8, 3, false},     {"L", 8, 1, false},
        {"L", 32946, 2, false}, {"L", 8, 3, false},    {"P", 32946, 1, false}, {"P", 8, 2, false},
        {"P", 32946, 3, false}, {"RGB", 8, 1, false},  {"RGB", 8, 2, false},   {"RGB", 32946, 3, false},
    };
    ZAVTest::TempDir folder;
    ZAVTest::PageWriterFixture document;
    std::string pairs, expected;
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        const auto& c = cases[i];
        const std::string picture = MakePicture(folder, "p" + std::to_string(i) + ".png", c.mode);
        CZAVPtr<IZAVImageEditSp> image = LoadPicture(picture);
        if (c.whiteFirst)
            image->GetColor()->SetMinIsWhite();
        IZAVImageEditFileFormatSettingsCpp* settings = image->GetFileFormatSettings();
        settings->SetPdfImageCoding(5);
        settings->SetTiffCompression(c.compression);
        settings->SetTiffPredictor(c.predictor);
        // Each case gets its own page with one image, so pdfimages numbers the extracted files in
        // case order.
        IZAVPdfDocumentPageWriterCpp* writer = document.Object()->GetPageWriter();
        writer->ResetPage();
        const _PdfRect natural = {0, 0, 0, 0};
        writer->AddImage(&natural, "p", image.Get());
        writer->WritePage();
        char taken[32];
        // pdfimages -png with the prefix x names its outputs x-000.png, x-001.png and so on, and
        // this three-digit name links each case to its extracted file.
        std::snprintf(taken, sizeof taken, "x-%03zu.png", i);
        const std::string label =
            std::string(c.mode) + " " + std::to_string(c.compression) + " predictor " + std::to_string(c.predictor);
        // pairs grows into a Python list of (label, source, extracted) tuples. expected holds, in
        // the same order, the line the script prints when nothing differs.
        pairs += "('" + label + "', '" + picture + "', '" + folder.File(taken) + "'), ";
        expected += label + ": 0\n";
    }
    const std::string pdf = document.SaveChecked(folder);
    ASSERT_EQ(ZAVTest::Run("pdfimages -png " + ShellQuote(pdf) + " " + ShellQuote(folder.File("x"))).exitCode, 0);
    // One line per picture: how many of its pixels differ from its source's.
    const std::string script = "from PIL import Image\n"
                               "for label, source, taken in [" +
                               pairs +
                               "]:\n"
                               "    a = Image.open(source).convert('RGB'); b = Image.open(taken).convert('RGB')\n"
                               "    print(label + ':', -1 if a.size != b.size else "
                               "sum(p != q for p, q in zip(a.getdata(), b.getdata())))\n";
    const ZAVTest::RunResult compared = ZAVTest::Run("/usr/bin/python3 -c " + ShellQuote(script));
    ASSERT_EQ(compared.exitCode, 0) << compared.output;
    // Comparing the whole output checks every picture at once, and a mismatch shows which labels
    // differ.
    EXPECT_EQ(compared.output, expected);
}

// A picture with a black-and-white mask: readers show the picture where the
// mask is black and the white page where it is white, whatever the mask's
// coding and palette order, on a page of its own or in a layer. JBIG2 masks
// keep the image object's default JBIG2 settings.
TEST(PageWriterImageEdit, MasksShowThePictureWhereTheyAreBlack)
{
    ASSERT_TRUE(ZAVTest::HaveTool("pdftoppm"));
    ASSERT_TRUE(ZAVTest::HaveTool("gs"));
    // Marks cases whose coding is chosen after the JBIG2 plug-in is loaded; this value is never
    // passed as a coding.
    constexpr int kJbig2 = -1;
    const struct {
        const char* name;
        int coding, compression;
        bool whiteFirst, inLayer;
    } cases[] = {
        {"CCITT G4", 5, 4, false, false},
        {"CCITT G4 white-first", 5, 4, true, false},
        {"CCITT G3", 5, 3, true, true},
        {"LZW white-first", 5, 5, true, false},
        {"Deflate", 5, 32946, false, true},
        {"JBIG2", kJbig2, 0, false, false},
        {"JBIG2 white-first", kJbig2, 0, true, false},
        {"JBIG2 layer", kJbig2, 0, false, true},
    };
    ZAVTest::TempDir folder;
    // One picture file and one mask file serve every case, and each case loads fresh objects from
    // them.
    const std::string picturePath = MakePicture(folder, "picture.png", "L");
    const std::string maskPath = MakePicture(folder, "mask.png", "1");
    ZAVTest::PageWriterFixture document;
    IZAVPdfDocumentPageWriterCpp* writer = document.Object()->GetPageWriter();
    const _PdfRect natural = {0, 0, 0, 0};
    for (const auto& c : cases) {
        CZAVPtr<IZAVImageEditSp> picture = LoadPicture(picturePath);
        // The picture is LZW coded (TIFF 5) on every page; only the mask's coding changes.
        picture->GetFileFormatSettings()->SetTiffCompression(5);
        CZAVPtr<IZAVImageEditSp> mask = LoadPicture(maskPath);
        if (c.whiteFirst)
            mask->GetColor()->SetMinIsWhite();
        IZAVImageEditFileFormatSettingsCpp* settings = mask->GetFileFormatSettings();
        if (c.coding == kJbig2) {
            // The JBIG2 coding id is read back from the settings after the plug-in is added, so
            // the page uses whatever id the object reports.
            mask->AddImportExportDll(ZAVTest::BinPath("ZAVJbg20.so"), "");
            settings->SetPdfImageCoding(settings->GetJbig2DllId());
        } else {
            settings->SetPdfImageCoding(c.coding);
            settings->SetTiffCompression(c.compression);
        }
        writer->ResetPage();
        // The mask is placed at the picture's rectangle under the name m, and the picture then
        // refers to the mask by that name.
        const _PdfRect rect = writer->GetImageRect(picture.Get());
        writer->AddMask(&rect, "m", mask.Get());
        if (c.inLayer)
            writer->AddImageToLayerWithMask(&rect, "p", "Layer", picture.Get(), "m");
        else
            writer->AddImageWithMask(&natural, "p", picture.Get(), "m");
        writer->WritePage();
    }
    const std::string pdf = document.SaveChecked(folder);
    const std::string ppm = folder.File("expected.ppm");
    // Image.composite takes white where the mask is 255 and the picture where it is 0, which is
    // what every case's page should render.
    ASSERT_EQ(ZAVTest::Run("/usr/bin/python3 -c \"from PIL import Image; p = Image.open('" + picturePath +
                           "').convert('RGB'); m = Image.open('" + maskPath +
                           "').convert('L'); Image.composite(Image.new('RGB', p.size, 'white'), p, m).save('" + ppm +
                           "')\"")
                  .exitCode,
              0);
    const ZAVTest::RgbPicture expected = ZAVTest::ReadPpm(ppm);
    // With tolerance 0, every page must match this one picture exactly under both renderers.
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i)
        for (const char* tool : {"pdftoppm", "gs"})
            EXPECT_EQ(WrongPixels(ZAVTest::RenderPage(tool, pdf, static_cast<int>(i + 1), 72), expected, 0), 0)
                << tool << " " << cases[i].name;
}

TEST(PageWriterImageEdit, ImageArraysMakeAPagePerImage)
{
    ZAVTest::TempDir folder;
    ZAVTest::PageWriterFixture document;
    // The images get X resolutions of 72, 144 and 216 dpi, so page i should be 41 / (i + 1) points
    // wide: 41, 20.5 and 13.666....
    CZAVPtr<IZAVArrayObjectSp> images = CreateArrayObjectSp();
    images->SetSize(3);
    for (int i = 0; i < 3; ++i) {
        CZAVPtr<IZAVImageEditSp> image = LoadPicture(MakePicture(folder, "a" + std::to_string(i) + ".png", "L"));
        image->SetXResolution(72 * (i + 1));
        images->SetAt(i, image->GetObjectSp().Get());
    }
    document.Object()->GetPageWriter()->AddImageArray(images.Get());
    ASSERT_EQ(document.Object()->GetPageCount(), 3);
    for (int i = 0; i < 3; ++i) {
        // Content and PageText number pages from 0, and page i is expected to draw /Im i.
        EXPECT_NE(document.Content(i).find("/Im" + std::to_string(i) + " Do"), std::string::npos);
        const double width = 41.0 / (i + 1);
        const std::string page = document.PageText(i);
        const std::string box = "/MediaBox [0.00 0.00 ";
        ASSERT_NE(page.find(box), std::string::npos) << page;
        // stod reads the third MediaBox number, the width, from the page text and compares it to
        // 41 / (i + 1) within 1e-9.
        EXPECT_NEAR(std::stod(page.substr(page.find(box) + box.size())), width, 1e-9) << page;
    }
    // An element that is no image-edit object ends the call; pages already
    // written stay.
    images->SetAt(1, CreateArrayObjectSp()->GetObjectSp().Get());
    EXPECT_EQ(ZAVTest::ThrownText([&] { document.Object()->GetPageWriter()->AddImageArray(images.Get()); }),
              "Provided imagearray is no ZAVImageEdit object!");
    // Element 0 was written as a fourth page before element 1 ended the call.
    EXPECT_EQ(document.Object()->GetPageCount(), 4);
    // The document still saves and passes qpdf after the failed call.
    document.SaveChecked(folder);
}

}  // namespace
