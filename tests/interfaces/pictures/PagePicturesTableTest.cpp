// Every kind of picture a page may hold, each in a small PDF file built
// here or by img2pdf, extracted through the page's GetPictures and held
// against what pdfimages writes for the same file: decoded pictures pixel
// for pixel, stored JPEG and JPEG 2000 data byte for byte. CMYK pictures
// are held against pdfimages' CMYK samples made RGB by Pillow, which
// computes the same plain conversion.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "PictureChecks.h"
#include "PicturePdf.h"
#include "interfaces/ZAVPdfDocumentSp.h"
#include "interfaces/imageedit/ZAVImageEditInterfaces.h"
#include "platform/GlobalMem.h"
#include "support/TestSupport.h"

namespace ZAVPictureTest {

namespace {

// Every picture built here is 40 by 20, and the /Columns 40 in the predictor parameters is tied to
// this width.
constexpr int W = 40;
constexpr int H = 20;

// Builds the bytes of a whole PDF file. Each case's file is only made when that case runs.
typedef std::function<std::string()> PdfMaker;

// One row of the table. option is the pdfimages output switch. kind is the comparison mode given
// to ComparePictures, "pixels" or "raw" for byte-for-byte stored data.
struct PictureCase {
    // Becomes the test's name suffix through INSTANTIATE_TEST_SUITE_P, so each name must be unique
    // and usable as a test name.
    const char* name;
    PdfMaker pdf;
    // "-j" and "-jp2" make pdfimages write stored JPEG and JPEG 2000 data. "-tiff" keeps CMYK
    // samples.
    const char* option = "-png";
    const char* kind = "pixels";
    // The pictures GetPictures hands back; the first one is compared.
    size_t pictures = 1;
    // A file pdfimages reads as the page shows the picture, when it reads
    // the case's own file differently.
    PdfMaker reference = nullptr;
    // The reference picture made by another reader into the folder given,
    // in place of pdfimages.
    std::function<std::string(const std::string&)> otherReader = nullptr;
    // A filter the log must show decoding, for files made by another writer.
    const char* decodedBy = nullptr;
};

// Reads a file from the MadePictures folder as a byte string.
std::string Made(const std::string& name)
{
    return Text(ZAVTest::ReadBytes(MadePictures() + "/" + name));
}

// Keeps only the name pointer, so it is given string literals, and reads the file when the case
// runs.
PdfMaker MadeFile(const char* name)
{
    return [name] { return Made(name); };
}

// One picture with the given entries. entries and data are copied into the lambda, and data is
// called each time the file is built.
PdfMaker Single(const std::string& entries, std::function<std::string()> data)
{
    return [entries, data] {
        PicturePdf pdf;
        pdf.Image(entries, data());
        return pdf.Build();
    };
}

// A PDF hex string: two lower-case digits per byte, high nibble first, between angle brackets. For
// example, {0x0f, 0xa0} gives "<0fa0>".
std::string Hex(const Bytes& bytes)
{
    static const char kDigits[] = "0123456789abcdef";
    std::string text = "<";
    for (uint8_t b : bytes) {
        text += kDigits[b >> 4];
        text += kDigits[b & 15];
    }
    return text + ">";
}

// Holds entries * components bytes. Each byte is i * (c + 3) + c * 40 cut to 8 bits: for entry 2,
// component 1, that is 2 * 4 + 40 = 48. For entry 255, component 2, it is 1355, which wraps to 75.
Bytes Lookup(int entries, int components)
{
    Bytes table;
    for (int i = 0; i < entries; ++i)
        for (int c = 0; c < components; ++c)
            table.push_back(static_cast<uint8_t>(i * (c + 3) + c * 40));
    return table;
}

// Fills the rest of the table with zeros. A 100-entry RGB lookup of 300 bytes grows to 768, so
// entries 100 to 255 are black.
Bytes BlackPadded(Bytes table, size_t size)
{
    table.resize(size, 0);
    return table;
}

// A picture in an ICC-based space of n components; the profile is no
// profile, so every reader falls back to the device space of n components.
PdfMaker IccBased(int components, const std::string& indexedLookup, const Bytes& data, const std::string& more = "")
{
    // Each build makes its own profile stream with /N set to components. A non-empty lookup wraps
    // the ICC space in /Indexed with hival 255.
    return [=] {
        PicturePdf pdf;
        const int profile = pdf.Stream("/N " + std::to_string(components), "not a profile");
        std::string space = "[/ICCBased " + std::to_string(profile) + " 0 R]";
        // The lookup string goes in as written, so a caller passes hex text such as Hex gives.
        if (!indexedLookup.empty())
            space = "[/Indexed " + space + " 255 " + indexedLookup + "]";
        pdf.Image(ImageEntries(W, H, 8, space, "/Filter /FlateDecode" + more), Deflated(data));
        return pdf.Build();
    };
}

// A 1-bit grey picture whose data is the stored CCITT file, with the given /DecodeParms.
PdfMaker Ccitt(const std::string& file, const std::string& parms)
{
    return [=] {
        PicturePdf pdf;
        pdf.Image(ImageEntries(W, H, 1, "/DeviceGray", "/Filter /CCITTFaxDecode /DecodeParms << " + parms + " >>"),
                  Made(file));
        return pdf.Build();
    };
}

// A 1-bit picture coded by the JBIG2 plug-in: the document object's page
// writer saves it as a /JBIG2Decode picture.
std::string Jbig2Pdf()
{
    using namespace ZAV;
    ZAVTest::TempDir dir;
    CZAVPtr<IZAVImageEditSp> image = CreateImageEditSp();
    // Registers the two plug-in libraries before the image is made and saved.
    image->AddImportExportDll(ZAVTest::BinPath("ZAVJ2k20.so"), std::string());
    image->AddImportExportDll(ZAVTest::BinPath("ZAVJbg20.so"), std::string());
    // A 1-bit W by H image with a black-and-white palette, filled with the same rows as
    // FlateGray1.
    image->Create(W, H, zavbpp1);
    image->GetPalette()->CreateBlackWhite();
    const Bytes rows = BilevelRows(W, H);
    // Writes into the image's memory, which must be locked while written and unlocked before the
    // image is used.
    std::copy(rows.begin(), rows.end(), static_cast<uint8_t*>(GlobalLock(image->GetImageData())));
    GlobalUnlock(image->GetImageData());
    // Chooses the PDF image coding before the page is added, so the saved picture uses it.
    image->GetFileFormatSettings()->SelectPdfImageCoding();
    CZAVPtr<IZAVPdfDocumentSp> document = CreatePdfDocumentSp();
    document->AddSingleImage(image.Get());
    // The file is saved into a temporary folder and read back as bytes before the folder is
    // removed.
    document->Save(dir.File("jbig2.pdf"));
    return Text(ZAVTest::ReadBytes(dir.File("jbig2.pdf")));
}

// Globals as an ASCIIHex filter reads them: hex digits in lines, ">" ends.
std::string HexText(const std::string& bytes)
{
    // Upper-case hex with a newline after every 32 bytes (64 digits). ">" ends the data, so for 32
    // bytes it stands alone on the second line.
    static const char kDigits[] = "0123456789ABCDEF";
    std::string text;
    for (size_t i = 0; i < bytes.size(); ++i) {
        const uint8_t b = static_cast<uint8_t>(bytes[i]);
        text += kDigits[b >> 4];
        text += kDigits[b & 15];
        if (i % 32 == 31)
            text += '\n';
    }
    return text + ">";
}

// ASCII85 groups, "z" for four zero bytes, "~>" at the end.
std::string Ascii85Text(const std::string& bytes)
{
    // Each group of up to four bytes is read as a big-endian number. A partial last group is
    // padded with zeros and writes only count + 1 characters.
    std::string text;
    for (size_t i = 0; i < bytes.size(); i += 4) {
        const size_t count = std::min<size_t>(4, bytes.size() - i);
        uint32_t value = 0;
        for (size_t k = 0; k < 4; ++k)
            value = value << 8 | (k < count ? static_cast<uint8_t>(bytes[i + k]) : 0);
        // "z" is used only for a full group of four zero bytes. A single zero byte still gives
        // "!!".
        if (value == 0 && count == 4) {
            text += 'z';
            continue;
        }
        char group[5];
        // Fills the five digits from the last one, so group[4] holds the least significant base-85
        // digit. For example, bytes 00 00 00 01 give "!!!!\"".
        for (int k = 4; k >= 0; --k, value /= 85)
            group[k] = static_cast<char>('!' + value % 85);
        text.append(group, count + 1);
    }
    return text + "~>";
}

// A JBIG2 picture in the embedded organisation (made by jbig2enc) whose
// symbol dictionary stands in a /JBIG2Globals stream of the given filter,
// coded by code (the bytes as they are without one).
PdfMaker Jbig2WithGlobals(
    const std::string& filter, std::function<std::string(const std::string&)> code = [](const std::string& bytes) {
        // By default the globals are deflated to match a /FlateDecode filter.
        return Deflated(Bytes(bytes.begin(), bytes.end()));
    })
{
    return [filter, code] {
        const std::string symbols = Text(ZAVTest::ReadBytes(ZAVTest::DataPath("jbig2/embedded-text.sym")));
        PicturePdf pdf;
        // An empty filter leaves the globals stream unfiltered, holding the raw symbols. Otherwise
        // the /Filter text is written as given and code must produce the matching bytes.
        const int globals = filter.empty() ? pdf.Stream("", symbols) : pdf.Stream("/Filter " + filter, code(symbols));
        // The page data file as a 1-bit grey picture, declared 301 by 157.
        pdf.Image(
            ImageEntries(301, 157, 1, "/DeviceGray",
                         "/Filter /JBIG2Decode /DecodeParms << /JBIG2Globals " + std::to_string(globals) + " 0 R >>"),
            Text(ZAVTest::ReadBytes(ZAVTest::DataPath("jbig2/embedded-text.0000"))));
        return pdf.Build();
    };
}

// The same picture behind a Flate step whose own parameters name globals
// no reader could take (LZW coded): a Flate step has no globals, so only
// the JBIG2 step's are read.
std::string Jbig2AfterFlateStep()
{
    const Bytes symbols = ZAVTest::ReadBytes(ZAVTest::DataPath("jbig2/embedded-text.sym"));
    PicturePdf pdf;
    const int globals = pdf.Stream("", Text(symbols));
    const int unused = pdf.Stream("/Filter /LZWDecode", "segments");
    // /DecodeParms pairs with /Filter by position: the first dictionary goes with Flate and the
    // second with JBIG2.
    pdf.Image(ImageEntries(301, 157, 1, "/DeviceGray",
                           "/Filter [/FlateDecode /JBIG2Decode] /DecodeParms [<< /JBIG2Globals " +
                               std::to_string(unused) + " 0 R >> << /JBIG2Globals " + std::to_string(globals) +
                               " 0 R >>]"),
              Deflated(ZAVTest::ReadBytes(ZAVTest::DataPath("jbig2/embedded-text.0000"))));
    return pdf.Build();
}

// Index bytes shared by every indexed case and by ExpandedCmyk, so a case and its reference use
// the same indices.
Bytes IndexRows()
{
    return SampleRows(W, H, 1);
}

// The indexed CMYK picture as plain CMYK samples.
Bytes ExpandedCmyk()
{
    // Each index selects four bytes at index * 4 from the same 256-entry lookup that IndexedCmyk
    // writes inline.
    const Bytes lookup = Lookup(256, 4);
    Bytes samples;
    for (uint8_t index : IndexRows())
        samples.insert(samples.end(), lookup.begin() + index * 4, lookup.begin() + index * 4 + 4);
    return samples;
}

PdfMaker ParmsByReference(bool inArray)
{
    // The parameters are an object of their own. inArray puts its reference in a one-element array
    // beside [/FlateDecode].
    return [inArray] {
        PicturePdf pdf;
        // Predictor 15 with one colour, 8 bits and 40 columns matches the PNG-predicted rows of
        // the 40-wide grey picture.
        const int parms = pdf.Object("<< /Predictor 15 /Colors 1 /BitsPerComponent 8 /Columns 40 >>");
        const std::string reference = std::to_string(parms) + " 0 R";
        const std::string entries = inArray ? "/Filter [/FlateDecode] /DecodeParms [" + reference + "]"
                                            : "/Filter /FlateDecode /DecodeParms " + reference;
        pdf.Image(ImageEntries(W, H, 8, "/DeviceGray", entries), Deflated(PngPredicted(SampleRows(W, H, 1), W, 1)));
        return pdf.Build();
    };
}

// The filter named through a reference: in the /Filter array, or as the
// entry itself; the parameters of a predicted Flate picture through a
// reference alike.
PdfMaker FilterByReference(const std::string& filter, bool inArray, const std::string& colorSpace,
                           std::function<std::string()> data)
{
    return [=] {
        PicturePdf pdf;
        // Wraps a reference in brackets when inArray is set, for both /Filter and /DecodeParms.
        auto named = [&](const std::string& reference) { return inArray ? "[" + reference + "]" : reference; };
        std::string entries = "/Filter " + named(std::to_string(pdf.Object(filter)) + " 0 R");
        // Only the Flate filter gets parameters, since only its data is predicted.
        if (filter == "/FlateDecode")
            entries +=
                " /DecodeParms " +
                named(std::to_string(pdf.Object("<< /Predictor 15 /Colors 1 /BitsPerComponent 8 /Columns 40 >>")) +
                      " 0 R");
        pdf.Image(ImageEntries(W, H, 8, colorSpace, entries), data());
        return pdf.Build();
    };
}

// Returns the picture's object number as text, so callers can put it into a reference. UsedTwice
// turns it back into a number with std::stoi.
std::string FlateGray1(PicturePdf& pdf, const std::string& more = "")
{
    const std::string entries = ImageEntries(W, H, 1, "/DeviceGray", "/Filter /FlateDecode" + more);
    return std::to_string(pdf.HiddenImage(entries, Deflated(BilevelRows(W, H))));
}

// Stored data, device spaces and every filter.
std::vector<PictureCase> FilterCases()
{
    // Filter entries shared by the rows below.
    const std::string flate = "/Filter /FlateDecode";
    const std::string lzw = "/Filter /LZWDecode";
    const std::string runLength = "/Filter /RunLengthDecode";
    // Each row needs a name, a maker and, where it differs from "-png" and "pixels", the pdfimages
    // switch and the comparison kind.
    return {

        {"DctStored", MadeFile("photo.pdf"), "-j", "raw"},
        {"DctNamedByReferenceInArray",
         FilterByReference("/DCTDecode", true, "/DeviceRGB", [] { return Made("photo.jpg"); }), "-j", "raw"},
        {"FlateNamedByReference", FilterByReference("/FlateDecode", false, "/DeviceGray",
                                                    [] { return Deflated(PngPredicted(SampleRows(W, H, 1), W, 1)); })},
        {"FlateNamedByReferenceInArray",
         FilterByReference("/FlateDecode", true, "/DeviceGray",
                           [] { return Deflated(PngPredicted(SampleRows(W, H, 1), W, 1)); })},
        {"JpxStored", MadeFile("photo_jp2.pdf"), "-jp2", "raw"},
        {"FlateGray1", Single(ImageEntries(W, H, 1, "/DeviceGray", flate), [] { return Deflated(BilevelRows(W, H)); })},
        {"FlateGray8",
         Single(ImageEntries(W, H, 8, "/DeviceGray", flate), [] { return Deflated(SampleRows(W, H, 1)); })},
        {"FlateRgb", Single(ImageEntries(W, H, 8, "/DeviceRGB", flate), [] { return Deflated(SampleRows(W, H, 3)); })},
        {"FlateIndexedRgb",
         Single(ImageEntries(W, H, 8, "[/Indexed /DeviceRGB 255 " + Hex(Lookup(256, 3)) + "]", flate),
                [] { return Deflated(IndexRows()); })},
        {"FlateIndexedGray",
         Single(ImageEntries(W, H, 8, "[/Indexed /DeviceGray 255 " + Hex(Lookup(256, 1)) + "]", flate),
                [] { return Deflated(IndexRows()); })},
        {"PngPredictor1Bit", MadeFile("png_1.pdf")},
        {"PngPredictorGray", MadeFile("png_gray.pdf")},
        {"PngPredictorPalette", MadeFile("png_pal.pdf")},
        {"PngPredictorRgb", MadeFile("png_rgb.pdf")},
        {"TiffPredictorGray",
         Single(ImageEntries(W, H, 8, "/DeviceGray", flate + " /DecodeParms << /Predictor 2 /Colors 1 /Columns 40 >>"),
                [] { return Deflated(TiffPredicted(SampleRows(W, H, 1), W, 1)); })},
        {"TiffPredictorRgb",
         Single(ImageEntries(W, H, 8, "/DeviceRGB", flate + " /DecodeParms << /Predictor 2 /Colors 3 /Columns 40 >>"),
                [] { return Deflated(TiffPredicted(SampleRows(W, H, 3), W * 3, 3)); })},
        {"LzwGray", Single(ImageEntries(W, H, 8, "/DeviceGray", lzw), [] { return Made("lzw_gray.bin"); })},
        {"LzwRgb", Single(ImageEntries(W, H, 8, "/DeviceRGB", lzw), [] { return Made("lzw_rgb.bin"); })},
        {"CcittG4", Ccitt("g4.bin", "/K -1 /Columns 40 /Rows 20")},
        {"CcittG4BlackIs1", Ccitt("g4.bin", "/K -1 /Columns 40 /Rows 20 /BlackIs1 true")},
        {"CcittG3WithEol", Ccitt("g3.bin", "/K 0 /Columns 40 /Rows 20 /EndOfLine true")},
        {"CcittG3BlackIs1", Ccitt("g3.bin", "/K 0 /Columns 40 /Rows 20 /EndOfLine true /BlackIs1 true")},
        {"Jbig2", Jbig2Pdf, "-png", "pixels", 1, nullptr, nullptr, "/JBIG2Decode"},
        {"Jbig2Globals", Jbig2WithGlobals("")},
        {"Jbig2FlateGlobals", Jbig2WithGlobals("/FlateDecode")},
        {"Jbig2FlateArrayGlobals", Jbig2WithGlobals("[/FlateDecode]")},
        {"Jbig2AsciiHexGlobals", Jbig2WithGlobals("/ASCIIHexDecode", HexText)},
        {"Jbig2AsciiHexFlateGlobals", Jbig2WithGlobals("[/ASCIIHexDecode /FlateDecode]",
                                                       [](const std::string& bytes) {
                                                           // The ASCIIHex step is undone first and Flate
                                                           // second, so the bytes are deflated first and
                                                           // hex-coded last.
                                                           return HexText(Deflated(Bytes(bytes.begin(), bytes.end())));
                                                       })},
        {"Jbig2Ascii85Globals", Jbig2WithGlobals("/ASCII85Decode", Ascii85Text)},
        {"Jbig2AfterFlateStep", Jbig2AfterFlateStep},
        {"RunLengthGray",
         Single(ImageEntries(W, H, 8, "/DeviceGray", runLength), [] { return RunLengthCoded(SampleRows(W, H, 1)); })},
        {"RunLengthRgb",
         Single(ImageEntries(W, H, 8, "/DeviceRGB", runLength), [] { return RunLengthCoded(SampleRows(W, H, 3)); })},
    };
}

// CMYK samples, ICC-based and indexed spaces.
std::vector<PictureCase> ColorCases()
{
    // Same entry texts. Every CMYK row uses "-tiff", so the reference keeps CMYK samples.
    const std::string flate = "/Filter /FlateDecode";
    const std::string lzw = "/Filter /LZWDecode";
    const std::string runLength = "/Filter /RunLengthDecode";
    return {
        {"CmykFlate", Single(ImageEntries(W, H, 8, "/DeviceCMYK", flate), [] { return Deflated(SampleRows(W, H, 4)); }),
         "-tiff"},
        {"CmykUnfiltered", Single(ImageEntries(W, H, 8, "/DeviceCMYK"), [] { return Text(SampleRows(W, H, 4)); }),
         "-tiff"},
        {"CmykLzw", Single(ImageEntries(W, H, 8, "/DeviceCMYK", lzw), [] { return Made("lzw_cmyk.bin"); }), "-tiff"},
        {"CmykRunLength",
         Single(ImageEntries(W, H, 8, "/DeviceCMYK", runLength), [] { return RunLengthCoded(SampleRows(W, H, 4)); }),
         "-tiff"},
        {"IccBasedGray", IccBased(1, "", SampleRows(W, H, 1))},
        {"IccBasedRgb", IccBased(3, "", SampleRows(W, H, 3))},
        {"IccBasedCmyk", IccBased(4, "", SampleRows(W, H, 4)), "-tiff"},
        {"IndexedIccBased", IccBased(3, Hex(Lookup(256, 3)), IndexRows())},
        // Lookups shorter than hival + 1 entries: the entries they lack are
        // black. Poppler refuses a short string, so the reference is the
        // lookup made whole with black.
        {"IndexedRgbShortLookup",
         Single(ImageEntries(W, H, 8, "[/Indexed /DeviceRGB 255 " + Hex(Lookup(100, 3)) + "]", flate),
                [] { return Deflated(IndexRows()); }),
         "-png", "pixels", 1,
         Single(ImageEntries(W, H, 8, "[/Indexed /DeviceRGB 255 " + Hex(BlackPadded(Lookup(100, 3), 256 * 3)) + "]",
                             flate),
                [] { return Deflated(IndexRows()); })},
        {"IndexedGrayShortLookupStream",
         [] {
             PicturePdf pdf;
             const Bytes lookup = Lookup(37, 1);
             const int table = pdf.Stream("/Filter /FlateDecode", Deflated(lookup));
             pdf.Image(ImageEntries(W, H, 8, "[/Indexed /DeviceGray 255 " + std::to_string(table) + " 0 R]",
                                    "/Filter /FlateDecode"),
                       Deflated(IndexRows()));
             return pdf.Build();
         }},
        {"IndexedCmyk",
         Single(ImageEntries(W, H, 8, "[/Indexed /DeviceCMYK 255 " + Hex(Lookup(256, 4)) + "]", flate),
                [] { return Deflated(IndexRows()); }),
         "-tiff", "pixels", 1,
         Single(ImageEntries(W, H, 8, "/DeviceCMYK", flate), [] { return Deflated(ExpandedCmyk()); })},
    };
}

// Decode parameters, filter chains, /Decode and where the search finds pictures.
std::vector<PictureCase> StructureCases()
{
    // Same entry texts as in the other groups.
    const std::string flate = "/Filter /FlateDecode";
    const std::string lzw = "/Filter /LZWDecode";
    const std::string runLength = "/Filter /RunLengthDecode";
    return {
        {"DecodeParmsByReference", ParmsByReference(false)},
        {"DecodeParmsArrayOfReferences", ParmsByReference(true)},
        // The JPEG codec decodes with libjpeg's floating-point IDCT, which
        // poppler does not use: djpeg with the same IDCT is the reference.
        {"FlateThenDct",
         Single(ImageEntries(W, H, 8, "/DeviceRGB", "/Filter [/FlateDecode /DCTDecode]"),
                [] { return Deflated(ZAVTest::ReadBytes(MadePictures() + "/photo.jpg")); }),
         "-png", "pixels", 1, nullptr,
         [](const std::string& folder) {
             const std::string ppm = folder + "/djpeg.ppm";
             const ZAVTest::RunResult run = ZAVTest::Run("djpeg -dct float -outfile " + ZAVTest::ShellQuote(ppm) + " " +
                                                         ZAVTest::ShellQuote(MadePictures() + "/photo.jpg"));
             EXPECT_EQ(run.exitCode, 0) << run.output;
             return ppm;
         }},
        {"DecodeInverted", Single(ImageEntries(W, H, 1, "/DeviceGray", flate + " /Decode [1 0]"),
                                  [] { return Deflated(BilevelRows(W, H)); })},
        {"InsideFormXObject",
         [] {
             // The image is reached only through the form's resources, and the page paints the
             // form as "Fm".
             PicturePdf pdf;
             const std::string image = FlateGray1(pdf);
             pdf.Paint(pdf.Stream("/Type /XObject /Subtype /Form /BBox [0 0 1 1] /Resources << /XObject << /Im " +
                                      image + " 0 R >> >>",
                                  "/Im Do"),
                       "Fm");
             return pdf.Build();
         }},
        {"UsedTwice",
         [] {
             // Painted twice, yet the default of one picture expects it to be collected once.
             PicturePdf pdf;
             const int image = std::stoi(FlateGray1(pdf));
             pdf.Paint(image);
             pdf.Paint(image);
             return pdf.Build();
         }},
        {"SoftMaskNotCollected",
         [] {
             PicturePdf pdf;
             // The mask is reached only through /SMask, and still one picture is expected.
             const int mask = pdf.HiddenImage(ImageEntries(W, H, 8, "/DeviceGray", "/Filter /FlateDecode"),
                                              Deflated(SampleRows(W, H, 1)));
             pdf.Image(
                 ImageEntries(W, H, 8, "/DeviceRGB", "/Filter /FlateDecode /SMask " + std::to_string(mask) + " 0 R"),
                 Deflated(SampleRows(W, H, 3)));
             return pdf.Build();
         }},
    };
}

// Joins the three groups into one table, whose names must not repeat.
std::vector<PictureCase> Cases()
{
    std::vector<PictureCase> cases = FilterCases();
    for (auto more : {ColorCases(), StructureCases()})
        cases.insert(cases.end(), more.begin(), more.end());
    return cases;
}

class PagePicturesTable : public ::testing::TestWithParam<PictureCase> {};

TEST_P(PagePicturesTable, EqualsWhatPdfimagesWrites)
{
    // A missing tool fails the case instead of skipping it.
    ASSERT_TRUE(ZAVTest::HaveTool("pdfimages"));
    ASSERT_TRUE(ZAVTest::HaveTool("img2pdf"));
    ASSERT_TRUE(ZAVTest::HaveTool("/usr/bin/python3"));
    const PictureCase& c = GetParam();
    ZAVTest::TempDir dir;
    const std::string pdf = dir.File("case.pdf");
    ZAVTest::WriteText(pdf, c.pdf());
    // Extracts through GetPictures. The count must match first, and the log is shown if it does
    // not.
    const ExtractedPictures ours = ExtractPictures(pdf, dir.Path());
    ASSERT_EQ(ours.files.size(), c.pictures) << ours.log;
    if (c.decodedBy) {
        // Looks for ") <filter>" at a line's end, the tail of a "Decoding Picture (...)" log line.
        EXPECT_NE(ours.log.find(std::string(") ") + c.decodedBy + "\n"), std::string::npos) << ours.log;
    }

    std::string referencePdf = pdf;
    if (c.reference) {
        referencePdf = dir.File("reference.pdf");
        ZAVTest::WriteText(referencePdf, c.reference());
    }
    // The reference comes from otherReader when one is set. Otherwise it is the first picture
    // pdfimages writes from the reference file.
    const std::string reference =
        c.otherReader ? c.otherReader(dir.Path()) : PdfimagesPicture(referencePdf, c.option, 0, dir.Path());
    ASSERT_FALSE(reference.empty()) << "pdfimages wrote no picture";
    // ComparePictures gives "same" on a match and otherwise a description of the difference.
    EXPECT_EQ(ComparePictures(ours.files[0], reference, c.kind), "same") << ours.log;
}

// Each case's name becomes its test name.
INSTANTIATE_TEST_SUITE_P(Kinds, PagePicturesTable, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<PictureCase>& info) { return info.param.name; });

}  // namespace

}  // namespace ZAVPictureTest
