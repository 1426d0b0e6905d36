// The Encode facet: the plug-in checks, the run-length decoding, and
// encode-then-decode round trips through the PDF stream routines.
#include "interfaces/imageedit/ZAVImageEdit.h"
#include "interfaces/imageedit/ZAVImageEditSp.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <vector>
#include <string>

#include "foundation/datasource/DataSource.h"
#include "support/TestSupport.h"
#include "support/ThrownText.h"
#include "ImageEditTestPixels.h"

namespace {

using namespace ZAV;
using ZAVTest::Bytes;
using ZAVTest::MeanDifference;
using ZAVTest::PixelsOf;
using ZAVTest::ThrownText;

// The first object holds only the JBIG2 plug-in, so each JPEG 2000 call throws its missing-plug-in
// text; a second object with no plug-ins is used for the JBIG2 calls.
TEST(EncodeFacet, PluginOperationsNeedTheirPlugin)
{
    CZAVPtr<IZAVImageEditSp> edit = CreateImageEditSp();
    edit->AddImportExportDll(ZAVTest::BinPath("ZAVJbg20.so"), "");
    edit->Create(8, 8, zavbpp24);
    IZAVImageEditEncodeCpp& encode = *edit->GetEncode();
    // An empty input is enough, as every call here is expected to fail on its missing plug-in.
    const CArraySimple<unsigned char, 1> data;
    CDataSource target;
    // The target must open as a binary stream; its length is checked later to show that the failed
    // writes left it untouched.
    ASSERT_TRUE(target.OpenBinStream());
    const struct {
        std::function<void()> action;
        const char* expected;
    } cases[] = {
        {[&] { encode.EncodeJpx(); }, "There is no Jpeg2000 filter dll assigned!"},
        {[&] { encode.DecodeJpx(8, 8, zavbpp24, data); }, "There is no Jpeg2000 filter dll assigned!"},
        {[&] { encode.EncodeJpxTo(&target); }, "There is no Jpeg2000 filter dll assigned!"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ThrownText(c.action), c.expected);
    CZAVPtr<IZAVImageEditSp> bare = CreateImageEditSp();
    bare->Create(8, 8, zavbpp1);
    EXPECT_EQ(ThrownText([&] { bare->GetEncode()->EncodeJbig2(); }), "There is no Jbig2 filter dll assigned!");
    EXPECT_EQ(ThrownText([&] { bare->GetEncode()->EncodeJbig2To(&target); }), "There is no Jbig2 filter dll assigned!");
    // The refused JBIG2 write added nothing to the target.
    EXPECT_EQ(target.GetLength(), 0u);
    EXPECT_EQ(ThrownText([&] { bare->GetEncode()->DecodeJbig2(8, 8, zavbpp1, data); }),
              "There is no Jbig2 filter dll assigned!");
    // The failed calls leave the edited picture as it was created, 8 pixels wide.
    EXPECT_EQ(edit->GetWidth(), 8);
}

TEST(EncodeFacet, RunLengthDataDecodesToRows)
{
    CZAVPtr<IZAVImageEditSp> edit = CreateImageEditSp();
    // PDF run-length data: the length byte 253 means 257 - 253 = 4 copies of the next byte 0x55,
    // and 128 ends the data, which gives the 4 bytes of a 2 x 2 picture at 8 bits.
    const unsigned char data[] = {253, 0x55, 128};
    CZAVPtr<IZAVArrayByteSp> pixels =
        edit->GetEncode()->DecodeRunLength(2, 2, zavbpp8, CArraySimple<unsigned char, 1>(data, 3));
    ASSERT_EQ(pixels->GetSize(), 4);
    EXPECT_EQ(pixels->GetAt(3), 0x55);
}

// An object with a picture of the depth: a flat block, a ramp and noise (or
// more ramp), so runs and literals both occur; 8-bit pictures get a gray
// palette.
CZAVPtr<IZAVImageEditSp> Picture(zavBitsPerPixel depth, int width = 61, int height = 19, bool noisy = true)
{
    CZAVPtr<IZAVImageEditSp> edit = CreateImageEditSp();
    edit->Create(width, height, depth);
    auto* pixels = static_cast<unsigned char*>(edit->GetImageData());
    const int bytesPerLine = edit->GetBytesPerLine();
    // A fixed seed, so every call makes the same picture; each byte advances a linear congruential
    // generator, and only its top byte (noise >> 24) is used.
    uint32_t noise = 12345;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < bytesPerLine; ++x) {
            noise = noise * 1103515245u + 12345u;
            // A ramp over whole pixels, gentle enough for JPEG.
            const int smooth = ((x * width / bytesPerLine) * 2 + y * 3) & 0xFF;
            // The first third of each row is the flat 0xF0 block, the middle third is the ramp,
            // and the last third is noise, or more ramp when noisy is false.
            const bool ramp = x < 2 * bytesPerLine / 3 || !noisy;
            pixels[y * bytesPerLine + x] = static_cast<unsigned char>(x < bytesPerLine / 3 ? 0xF0
                                                                      : ramp               ? smooth
                                                                                           : noise >> 24);
        }
    if (depth == zavbpp1) {
        // Whole bytes of the row's last one stay inside the picture.
        const int used = width % 8;
        for (int y = 0; used && y < height; ++y)
            pixels[y * bytesPerLine + bytesPerLine - 1] &= static_cast<unsigned char>(0xFF << (8 - used));
    }
    if (depth == zavbpp8)
        edit->GetPalette()->CreateGrayScale();
    return edit;
}

using Encode = std::function<CZAVPtr<IZAVArrayByteSp>(IZAVImageEditEncodeCpp&)>;
using Decode = std::function<CZAVPtr<IZAVArrayByteSp>(IZAVImageEditEncodeCpp&, int, int, zavBitsPerPixel,
                                                      const CArraySimple<unsigned char, 1>&)>;

// Wraps DecodeCcitt with a fixed k: 0 for one-dimensional G3, a positive value for two-dimensional
// G3 and a negative value for G4, as the cases below pair them.
Decode Ccitt(int32_t k)
{
    return [k](IZAVImageEditEncodeCpp& e, int w, int h, zavBitsPerPixel d, const CArraySimple<unsigned char, 1>& s) {
        return e.DecodeCcitt(w, h, d, k, s);
    };
}

// Wraps DecodeFlatePngPredictor with a fixed predictor value, one per PNG case below.
Decode PngPredictor(int32_t predictor)
{
    return [predictor](IZAVImageEditEncodeCpp& e, int w, int h, zavBitsPerPixel d,
                       const CArraySimple<unsigned char, 1>& s) {
        return e.DecodeFlatePngPredictor(w, h, d, predictor, s);
    };
}

TEST(EncodeFacet, EncodeThenDecodeGivesTheSourcePixels)
{
    const Encode ccitt = [](IZAVImageEditEncodeCpp& e) { return e.EncodeCcitt(); };
    const Encode lzw = [](IZAVImageEditEncodeCpp& e) { return e.EncodeLzw(); };
    const Encode flate = [](IZAVImageEditEncodeCpp& e) { return e.EncodeFlate(); };
    const Encode png = [](IZAVImageEditEncodeCpp& e) { return e.EncodeFlatePng(); };
    const Encode runLength = [](IZAVImageEditEncodeCpp& e) { return e.EncodeRunLength(); };
    const Encode dct = [](IZAVImageEditEncodeCpp& e) { return e.EncodeDct(); };
    const Decode lzwBack = [](IZAVImageEditEncodeCpp& e, int w, int h, zavBitsPerPixel d,
                              const CArraySimple<unsigned char, 1>& s) { return e.DecodeLzw(w, h, d, s); };
    // Output of EncodeFlate is read back through the TIFF-predictor decoder, while EncodeFlatePng
    // output goes through a PNG predictor decoder.
    const Decode flateBack = [](IZAVImageEditEncodeCpp& e, int w, int h, zavBitsPerPixel d,
                                const CArraySimple<unsigned char, 1>& s) {
        return e.DecodeFlateTiffPredictor(w, h, d, s);
    };
    const Decode runLengthBack = [](IZAVImageEditEncodeCpp& e, int w, int h, zavBitsPerPixel d,
                                    const CArraySimple<unsigned char, 1>& s) { return e.DecodeRunLength(w, h, d, s); };
    const Decode dctBack = [](IZAVImageEditEncodeCpp& e, int w, int h, zavBitsPerPixel d,
                              const CArraySimple<unsigned char, 1>& s) { return e.DecodeDct(w, h, d, s); };
    // Each case pairs a source depth and a TIFF compression setting with an encoder and its
    // decoder; tolerance is the allowed mean byte difference, 0 for the lossless codings and 4 for
    // JPEG.
    const struct {
        const char* name;
        zavBitsPerPixel depth;
        int compression;
        int t4Options;
        Encode encode;
        Decode decode;
        double tolerance;
    } cases[] = {
        {"G3 1-D", zavbpp1, 3, 0, ccitt, Ccitt(0), 0},
        {"G3 2-D", zavbpp1, 3, 1, ccitt, Ccitt(4), 0},
        {"G4", zavbpp1, 4, 0, ccitt, Ccitt(-1), 0},
        {"LZW 1", zavbpp1, 5, 0, lzw, lzwBack, 0},
        {"LZW 8", zavbpp8, 5, 0, lzw, lzwBack, 0},
        {"LZW 24", zavbpp24, 5, 0, lzw, lzwBack, 0},
        {"Flate TIFF predictor 1", zavbpp1, 32946, 0, flate, flateBack, 0},
        {"Flate TIFF predictor 8", zavbpp8, 32946, 0, flate, flateBack, 0},
        {"Flate TIFF predictor 24", zavbpp24, 32946, 0, flate, flateBack, 0},
        {"Flate PNG 10, 1 bit", zavbpp1, 1, 0, png, PngPredictor(10), 0},
        {"Flate PNG 11, 8 bits", zavbpp8, 1, 0, png, PngPredictor(11), 0},
        {"Flate PNG 12, 24 bits", zavbpp24, 1, 0, png, PngPredictor(12), 0},
        {"Flate PNG 13, 8 bits", zavbpp8, 1, 0, png, PngPredictor(13), 0},
        {"Flate PNG 14, 24 bits", zavbpp24, 1, 0, png, PngPredictor(14), 0},
        {"Flate PNG 15, 24 bits", zavbpp24, 1, 0, png, PngPredictor(15), 0},
        {"run length 1", zavbpp1, 1, 0, runLength, runLengthBack, 0},
        {"run length 8", zavbpp8, 1, 0, runLength, runLengthBack, 0},
        {"run length 24", zavbpp24, 1, 0, runLength, runLengthBack, 0},
        {"JPEG 24", zavbpp24, 1, 0, dct, dctBack, 4},
        {"JPEG gray", zavbpp8, 1, 0, dct, dctBack, 4},
    };
    for (const auto& c : cases) {
        // Only the lossless cases get noise, so the JPEG cases code the smooth picture that their
        // tolerance of 4 assumes.
        CZAVPtr<IZAVImageEditSp> source = Picture(c.depth, 61, 19, c.tolerance == 0);
        IZAVImageEditFileFormatSettingsCpp& settings = *source->GetFileFormatSettings();
        // The compression and T4 settings choose what the encoders produce, since the G3 1-D and
        // 2-D cases differ only in those; JPEG quality 90 and grayscale for 8-bit pictures are set
        // for every case.
        settings.SetTiffCompression(c.compression);
        settings.SetTiffT4Options(c.t4Options);
        settings.SetJpegQuality(90);
        settings.SetJpegGrayscale(c.depth == zavbpp8);
        const std::vector<unsigned char> before = PixelsOf(*source.Get());
        CZAVPtr<IZAVArrayByteSp> coded = c.encode(*source->GetEncode());
        ASSERT_GT(coded->GetSize(), 0) << c.name;
        // Encoding leaves the source pixels unchanged.
        EXPECT_EQ(PixelsOf(*source.Get()), before) << c.name;
        const std::vector<unsigned char> stream = Bytes(*coded.Get());

        // Decoding runs on a fresh object with the case's 61 x 19 size and depth, so none of the
        // source's settings carry over.
        CZAVPtr<IZAVImageEditSp> target = CreateImageEditSp();
        CZAVPtr<IZAVArrayByteSp> decoded =
            c.decode(*target->GetEncode(), 61, 19, c.depth, CArraySimple<unsigned char, 1>(stream));
        EXPECT_LE(MeanDifference(Bytes(*decoded.Get()), before), c.tolerance) << c.name;
    }
}

// The bytes an operation writes to a target.
std::vector<unsigned char> WrittenTo(const std::function<void(IDataSource*)>& encode)
{
    // Writes into an in-memory binary stream, then copies whatever landed there into a vector.
    CDataSource target;
    EXPECT_TRUE(target.OpenBinStream());
    encode(&target);
    CArraySimple<unsigned char, 1> bytes;
    target.GetBinStream().CopyTo(bytes);
    return std::vector<unsigned char>(bytes.GetData(), bytes.GetData() + bytes.GetSize());
}

TEST(EncodeFacet, WritingToATargetGivesTheArraysBytes)
{
    using To = void (IZAVImageEditEncodeCpp::*)(IDataSource*);
    using Array = CZAVPtr<IZAVArrayByteSp> (IZAVImageEditEncodeCpp::*)();
    const struct {
        const char* name;
        zavBitsPerPixel depth;
        int compression;
        To to;
        Array array;
    } cases[] = {
        {"run length", zavbpp24, 1, &IZAVImageEditEncodeCpp::EncodeRunLengthTo,
         &IZAVImageEditEncodeCpp::EncodeRunLength},
        {"JPEG", zavbpp24, 1, &IZAVImageEditEncodeCpp::EncodeDctTo, &IZAVImageEditEncodeCpp::EncodeDct},
        {"JPEG 2000", zavbpp24, 1, &IZAVImageEditEncodeCpp::EncodeJpxTo, &IZAVImageEditEncodeCpp::EncodeJpx},
        {"JBIG2", zavbpp1, 1, &IZAVImageEditEncodeCpp::EncodeJbig2To, &IZAVImageEditEncodeCpp::EncodeJbig2},
        {"CCITT G4", zavbpp1, 4, &IZAVImageEditEncodeCpp::EncodeCcittTo, &IZAVImageEditEncodeCpp::EncodeCcitt},
        {"LZW", zavbpp8, 5, &IZAVImageEditEncodeCpp::EncodeLzwTo, &IZAVImageEditEncodeCpp::EncodeLzw},
        {"Flate", zavbpp8, 32946, &IZAVImageEditEncodeCpp::EncodeFlateTo, &IZAVImageEditEncodeCpp::EncodeFlate},
    };
    for (const auto& c : cases) {
        CZAVPtr<IZAVImageEditSp> source = Picture(c.depth);
        // Both plug-ins are added for every case, so the JPEG 2000 and JBIG2 cases can code.
        source->AddImportExportDll(ZAVTest::BinPath("ZAVJ2k20.so"), "");
        source->AddImportExportDll(ZAVTest::BinPath("ZAVJbg20.so"), "");
        source->GetFileFormatSettings()->SetTiffCompression(c.compression);
        IZAVImageEditEncodeCpp& encode = *source->GetEncode();
        // The target form and the array form must give identical bytes; the array is made after
        // the target write, on the same object.
        const std::vector<unsigned char> written = WrittenTo([&](IDataSource* t) { (encode.*c.to)(t); });
        EXPECT_FALSE(written.empty()) << c.name;
        EXPECT_EQ(written, Bytes(*(encode.*c.array)().Get())) << c.name;
    }
}

// A target that takes no more bytes fails the coding with its own text, and
// the picture inverted for the coding is put back.
TEST(EncodeFacet, ARefusingTargetFailsAndLeavesThePicture)
{
    CZAVPtr<IZAVImageEditSp> source = Picture(zavbpp1);
    // A white-black palette makes the LZW coding invert the picture while it codes, as the next
    // test shows.
    source->GetPalette()->CreateWhiteBlack();
    source->GetFileFormatSettings()->SetTiffCompression(5);
    const std::vector<unsigned char> before = PixelsOf(*source.Get());
    unsigned char block[4];
    CDataSource full;
    // Only 4 bytes of room, so writing the larger LZW stream fails.
    ASSERT_TRUE(full.OpenMemoryForWriting(block, sizeof block));
    EXPECT_EQ(ThrownText([&] { source->GetEncode()->EncodeLzwTo(&full); }), "Error writing to file!");
    // The inversion is undone even though the coding failed.
    EXPECT_EQ(PixelsOf(*source.Get()), before);
    // A null target is refused with its own message.
    EXPECT_EQ(ThrownText([&] { source->GetEncode()->EncodeRunLengthTo(nullptr); }), "Null pointer provided for target");
}

TEST(EncodeFacet, WhiteFirstBitonalImagesAreRestoredAfterLzw)
{
    CZAVPtr<IZAVImageEditSp> source = Picture(zavbpp1);
    source->GetPalette()->CreateWhiteBlack();
    source->GetFileFormatSettings()->SetTiffCompression(5);
    const std::vector<unsigned char> before = PixelsOf(*source.Get());
    CZAVPtr<IZAVArrayByteSp> coded = source->GetEncode()->EncodeLzw();
    EXPECT_EQ(PixelsOf(*source.Get()), before);
    // After coding, the pixels are as they were before, but the palette now reports itself
    // inverted.
    EXPECT_TRUE(source->GetPalette()->IsInverted());
    // Coded black-first: the decoded black-white picture holds the inverted
    // bytes, which look the same.
    CZAVPtr<IZAVImageEditSp> target = CreateImageEditSp();
    const std::vector<unsigned char> stream = Bytes(*coded.Get());
    const std::vector<unsigned char> decoded =
        Bytes(*target->GetEncode()->DecodeLzw(61, 19, zavbpp1, CArraySimple<unsigned char, 1>(stream)).Get());
    ASSERT_EQ(decoded.size(), before.size());
    // 61 pixels take 8 bytes per row, so every eighth byte ends a row; its padding bits need not
    // match, so only the other bytes are compared.
    for (size_t i = 0; i < decoded.size(); ++i) {
        if ((i + 1) % 8 != 0) {  // the row's last byte holds padding bits
            EXPECT_EQ(decoded[i], static_cast<unsigned char>(~before[i])) << i;
        }
    }
}

TEST(EncodeFacet, DecodingThroughTiffLeavesItsSettings)
{
    const struct {
        int32_t k;
        int compression;
        int t4Options;
    } cases[] = {{0, 3, 0}, {4, 3, 1}, {-1, 4, 0}};
    for (const auto& c : cases) {
        CZAVPtr<IZAVImageEditSp> source = Picture(zavbpp1);
        source->GetFileFormatSettings()->SetTiffCompression(c.compression);
        source->GetFileFormatSettings()->SetTiffT4Options(c.t4Options);
        const std::vector<unsigned char> stream = Bytes(*source->GetEncode()->EncodeCcitt().Get());
        CZAVPtr<IZAVImageEditSp> target = CreateImageEditSp();
        // Values the decode must overwrite: fax mode 0 comes back as 1 and T6 options 3 as 0.
        target->GetFileFormatSettings()->SetTiffFaxMode(0);
        target->GetFileFormatSettings()->SetTiffT6Options(3);
        target->GetEncode()->DecodeCcitt(61, 19, zavbpp1, c.k, CArraySimple<unsigned char, 1>(stream));
        IZAVImageEditFileFormatSettingsCpp& s = *target->GetFileFormatSettings();
        // The target's TIFF settings end up matching the stream's coding, yet the target holds no
        // image afterwards.
        EXPECT_EQ(s.GetTiffCompression(), c.compression) << c.k;
        EXPECT_EQ(s.GetTiffFaxMode(), 1) << c.k;
        EXPECT_EQ(s.GetTiffT4Options(), c.t4Options) << c.k;
        EXPECT_EQ(s.GetTiffT6Options(), 0) << c.k;
        EXPECT_EQ(target->HasImage(), 0) << c.k;
    }
}

TEST(EncodeFacet, DecodedJpegStaysInTheImage)
{
    CZAVPtr<IZAVImageEditSp> source = Picture(zavbpp24, 40, 30);
    const std::vector<unsigned char> stream = Bytes(*source->GetEncode()->EncodeDct().Get());
    CZAVPtr<IZAVImageEditSp> target = CreateImageEditSp();
    // The 7 x 7 8-bit arguments are not used: the target takes the stream's own 40 x 30 24-bit
    // picture, and the array holds 40 * 30 * 3 = 3600 bytes.
    CZAVPtr<IZAVArrayByteSp> pixels =
        target->GetEncode()->DecodeDct(7, 7, zavbpp8, CArraySimple<unsigned char, 1>(stream));
    EXPECT_EQ(target->GetWidth(), 40);
    EXPECT_EQ(target->GetHeight(), 30);
    EXPECT_EQ(target->GetBitsPerPixel(), zavbpp24);
    EXPECT_EQ(pixels->GetSize(), 40 * 30 * 3);
}

}  // namespace
