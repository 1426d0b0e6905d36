// The WMF/EMF codec: pictures saved as enhanced metafiles load again with
// their pixels, Pillow reads the saved header, the placeable header gives
// the file information, and metafiles the layer cannot play are refused
// with their texts.
#include "formats/codec/PicDecoder.h"
#include "formats/emf/WMFDecoder.h"
#include "formats/registry/ImgFormat.h"
#include "formats/support/CodecPictures.h"
#include "foundation/datasource/DataSource.h"
#include "image/object/ZAVImg.h"
#include "platform/gdi/GdiKnobs.h"
#include "support/MetafileBuilder.h"
#include "support/TestSupport.h"
#include "support/ThrownText.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

using namespace ZAV;
using namespace ZAVTest;
using namespace ZAV::Meta;

namespace {

// The screen stand-in: 1440 x 960 pixels, 381 x 254 mm, 96 dpi.
int FrameHundredths(int pixels, int millimetres, int devicePixels)
{
    return (pixels * millimetres * 100 + devicePixels - 1) / devicePixels;
}

std::vector<uint8_t> SaveAsEmf(CZAVImg& image, const std::string& path)
{
    int64_t bytes = 0;
    image.m_prepareBeforeSave = 0;
    image.SaveToFile(path.c_str(), zavifWMF, &bytes);
    const std::vector<uint8_t> file = ReadBytes(path);
    EXPECT_EQ(static_cast<int64_t>(file.size()), bytes);
    return file;
}

// The record types after the header, in order.
std::vector<uint32_t> RecordTypes(const std::vector<uint8_t>& file)
{
    const auto dword = [&](size_t at) {
        return uint32_t(file[at]) | uint32_t(file[at + 1]) << 8 | uint32_t(file[at + 2]) << 16 |
               uint32_t(file[at + 3]) << 24;
    };
    std::vector<uint32_t> types;
    for (size_t at = dword(4); at + 8 <= file.size() && dword(at + 4) >= 8; at += dword(at + 4))
        types.push_back(dword(at));
    return types;
}

const char kPillowHeader[] = R"(import struct, sys
from PIL import Image
im = Image.open(sys.argv[1])
raw = open(sys.argv[1], 'rb').read(108)
dpi = im.info['dpi']
dpi = dpi if isinstance(dpi, float) else dpi[0]
print(im.format, *im.size, *im.info['wmf_bbox'], '%.4f' % dpi, *struct.unpack('<4i', raw[24:40]),
      *struct.unpack('<4i', raw[72:88]))
)";

TEST(WmfEncoder, SavedPicturesLoadAgainWithTheSamePixels)
{
    const struct {
        int depth, width, height;
    } cases[] = {{1, 7, 5}, {1, 33, 2}, {8, 1, 1}, {8, 100, 50}, {24, 13, 9}, {24, 64, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.depth) + " bits " + std::to_string(c.width) + "x" + std::to_string(c.height));
        CZAVImg image;
        FillPatternImage(image, c.width, c.height, c.depth);
        TempDir dir;
        const std::vector<uint8_t> file = SaveAsEmf(image, dir.File("out.emf"));
        ASSERT_GT(file.size(), 108u);
        EXPECT_EQ(std::vector<uint8_t>({1, 0, 0, 0, 108, 0, 0, 0}),
                  std::vector<uint8_t>(file.begin(), file.begin() + 8));
        EXPECT_EQ(std::vector<uint32_t>({17, 9, 11, 81, 14}), RecordTypes(file))
            << "isotropic mapping at the screen's resolution, then the picture as one EMR_STRETCHDIBITS";
        CZAVImg loaded;
        loaded.LoadFromFile(dir.File("out.emf").c_str(), zavifWMF);
        EXPECT_EQ(24, loaded.GetBitsPerPixel());
        EXPECT_EQ(c.width, loaded.GetWidth());
        EXPECT_EQ(c.height, loaded.GetHeight());
        std::vector<uint8_t> expected = ImageRgb(image);
        EXPECT_EQ(expected, ImageRgb(loaded));
    }
}

TEST(WmfEncoder, PillowReadsTheFrameAndDeviceOfTheScreenAtNinetySixDpi)
{
    ASSERT_TRUE(HaveTool("/usr/bin/python3"));
    for (const auto& size : {std::pair<int, int>{100, 50}, {37, 20}}) {
        const int w = size.first, h = size.second;
        SCOPED_TRACE(std::to_string(w));
        CZAVImg image;
        FillPatternImage(image, w, h, 24);
        TempDir dir;
        SaveAsEmf(image, dir.File("out.emf"));
        const RunResult run = RunPython(dir, kPillowHeader, ShellQuote(dir.File("out.emf")));
        ASSERT_EQ(0, run.exitCode) << run.output;
        // Pillow takes the inclusive bounds as exclusive: W - 1 by H - 1.
        const int frameX = FrameHundredths(w, 381, 1440), frameY = FrameHundredths(h, 254, 960);
        char dpi[32];
        std::snprintf(dpi, sizeof dpi, "%.4f", 2540.0 * (w - 1) / frameX);
        std::ostringstream expected;
        expected << "WMF " << w - 1 << " " << h - 1 << " 0 0 " << w - 1 << " " << h - 1 << " " << dpi << " 0 0 "
                 << frameX << " " << frameY << " 1440 960 381 254\n";
        EXPECT_EQ(expected.str(), run.output);
        EXPECT_NEAR(96.0, std::stod(dpi) * w / (w - 1), 0.05);
    }
}

TEST(WmfEncoder, AFailedPaintWritesNoMetafile)
{
    CZAVImg image;
    FillPatternImage(image, 8, 8, 24);
    TempDir dir;
    GdiKnobs().drawDibDraw = true;
    const std::string text = ThrownText([&] {
        int64_t bytes = 0;
        image.SaveToFile(dir.File("out.emf").c_str(), zavifWMF, &bytes);
    });
    ResetGdiKnobs();
    EXPECT_EQ("Can't get metafile bits!; ", text);  // the save path adds the codec text, empty here
    EXPECT_FALSE(FileExists(dir.File("out.emf")));
}

FilterImageInfo InfoOf(const MetaBytes& bytes)
{
    CZAVImg image;
    CDataSource source;
    source.OpenMemory(bytes.data(), bytes.size());
    CWMFDecoder decoder;
    FilterImageInfo info{};
    decoder.GetFileInfo(&image, &source, &info);
    return info;
}

TEST(WmfDecoder, FileInformationComesFromThePlaceableHeader)
{
    WmfBuilder wmf;
    wmf.Record(META_SETMAPMODE, {8});
    const struct {
        const char* name;
        MetaBytes bytes;
        int width, height;
    } cases[] = {{"1440 units per inch", wmf.FinishPlaceable(0, 0, 1440, 720, 1440), 96, 48},
                 {"reversed box", wmf.FinishPlaceable(1440, 720, 0, 0, 1440), 96, 48},
                 {"no units per inch", wmf.FinishPlaceable(0, 0, 1440, 720, 0), 0, 0},
                 {"plain metafile", wmf.Finish(), 0, 0},
                 {"enhanced metafile", EmfBuilder(2540, 2540).Finish(), 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const FilterImageInfo info = InfoOf(c.bytes);
        EXPECT_EQ(c.width, info.width);
        EXPECT_EQ(c.height, info.height);
        EXPECT_EQ(24, info.bitsPerPixel);
    }
    MetaBytes wrongType = wmf.Finish();
    wrongType[0] = 3;
    EXPECT_EQ("Invalid file header!", ThrownText([&] { InfoOf(wrongType); }));
    MetaBytes placeableWrongType = wmf.FinishPlaceable(0, 0, 1440, 720, 1440);
    placeableWrongType[22] = 0;
    EXPECT_EQ("Invalid file header!", ThrownText([&] { InfoOf(placeableWrongType); }));
}

TEST(WmfDecoder, WithoutUnitsPerInchMemoryDataIsConvertedAtFourHundredHundredths)
{
    WmfBuilder wmf;
    wmf.Record(META_SETWINDOWEXT, {10, 10})
        .Record(META_STRETCHDIB, {0x0020, 0x00CC, 0, 1, 1, 0, 0, 10, 10, 0, 0},
                MakeDib(24, 1, 1, [](int, int) { return 0x102030u; }));
    CZAVImg image;
    const MetaBytes bytes = wmf.FinishPlaceable(0, 0, 10, 10, 0);
    image.LoadFromMemory(bytes.data(), static_cast<int64_t>(bytes.size()), zavifWMF);
    // 400 hundredths of a millimetre at 1440 pixels per 381 mm.
    EXPECT_EQ(15, image.GetWidth());
    EXPECT_EQ(15, image.GetHeight());
    EXPECT_EQ(RGB(0x10, 0x20, 0x30), image.GetPixel24(7, 7));
}

// Device-dependent bitmaps of old-style records: a monochrome bitmap
// stretched over the left half draws its 0 pixel in the text colour (red)
// and its 1 pixel in the background colour (blue); a monochrome pattern
// brush of stripes fills the right half in the colours in force then.
TEST(WmfDecoder, DeviceDependentBitmapsDrawInTheTextAndBackgroundColours)
{
    MetaBytes stripes;  // rows of two bytes: 0 bits, then 1 bits
    for (int row = 0; row < 8; ++row)
        stripes.insert(stripes.end(), {uint8_t(row % 2 ? 0xFF : 0x00), 0});
    WmfBuilder wmf;
    wmf.Record(META_SETWINDOWEXT, {10, 10})
        .Record(META_SETTEXTCOLOR, {0x00FF, 0})
        .Record(META_SETBKCOLOR, {0, 0x00FF})
        .Record(META_STRETCHBLT, {0x0020, 0x00CC, 1, 2, 0, 0, 10, 5, 0, 0, 0, 2, 1, 2, 0x0101, 0x0040})
        .Record(META_SETTEXTCOLOR, {0xFF00, 0})
        .Record(META_SETBKCOLOR, {0xFFFF, 0x00FF})
        .Record(META_CREATEPATTERNBRUSH, {0, 8, 8, 2, 0x0101, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, stripes)
        .Record(META_SELECTOBJECT, {0})
        .Record(META_PATBLT, {0x0021, 0x00F0, 10, 5, 0, 5});
    CZAVImg image;
    const MetaBytes bytes = wmf.FinishPlaceable(0, 0, 10, 10, 96);
    image.LoadFromMemory(bytes.data(), static_cast<int64_t>(bytes.size()), zavifWMF);
    ASSERT_GE(image.GetWidth(), 9);  // about 10 pixels: 10 units at 96 a inch
    ASSERT_GE(image.GetHeight(), 9);
    EXPECT_EQ(RGB(0xFF, 0, 0), image.GetPixel24(1, 5));
    EXPECT_EQ(RGB(0, 0, 0xFF), image.GetPixel24(3, 5));
    EXPECT_EQ(RGB(0, 0xFF, 0), image.GetPixel24(7, 2));
    EXPECT_EQ(RGB(0xFF, 0xFF, 0xFF), image.GetPixel24(7, 3));
}

EmfBuilder SmallEmf()
{
    EmfBuilder emf(264, 264);  // 10 x 10 pixels
    emf.StretchDIBits(0, 0, 10, 10, 0, 0, 1, 1, MakeDib(24, 1, 1, [](int, int) { return 0xFF0000u; }), 0);
    return emf;
}

// A red picture of 10 x 10 pixels drawn after the record given.
MetaBytes RedAfter(const std::function<void(EmfBuilder&)>& first)
{
    EmfBuilder emf(264, 264);
    first(emf);
    emf.StretchDIBits(0, 0, 10, 10, 0, 0, 1, 1, MakeDib(24, 1, 1, [](int, int) { return 0xFF0000u; }), 0);
    return emf.Finish();
}

TEST(WmfDecoder, RecordsTheLayerCannotPlayArePassedOverAndTheRestDrawn)
{
    MetaBytes unknownType = {200, 0, 0, 0, 12, 0, 0, 0, 1, 2, 3, 4};
    MetaBytes patternBrush = {94, 0, 0, 0, 32, 0, 0, 0, 1};
    patternBrush.resize(32, 0);
    const MetaBytes rle = MakeDib(
        8, 2, 2, [](int, int) { return 0u; }, {0, 0xFFFFFF}, 1);
    const struct {
        const char* name;
        MetaBytes bytes;
    } cases[] = {
        {"a type no table holds", RedAfter([&](EmfBuilder& emf) { emf.Raw(unknownType); })},
        {"EMR_CREATEDIBPATTERNBRUSHPT", RedAfter([&](EmfBuilder& emf) { emf.Raw(patternBrush); })},
        {"BI_RLE8 DIB", RedAfter([&](EmfBuilder& emf) { emf.StretchDIBits(0, 0, 2, 2, 0, 0, 2, 2, rle, 2); })},
        {"SRCAND", RedAfter([&](EmfBuilder& emf) { emf.StretchDIBits(0, 0, 2, 2, 0, 0, 2, 2, rle, 2, 0x008800C6); })},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        WriteBytes(dir.File("in.wmf"), c.bytes);
        CZAVImg image;
        EXPECT_EQ("(nothing thrown)", ThrownText([&] { image.LoadFromFile(dir.File("in.wmf").c_str(), zavifWMF); }));
        ASSERT_TRUE(image.HasImage());
        EXPECT_EQ(RGB(0xFF, 0, 0), image.GetPixel24(5, 5));
    }
}

// The office picture that carries a green square whose EMR_SELECTOBJECT is
// 11 bytes long, its old-style records drawing a red square over a window
// of 100 x 100; the checksum holds.
std::vector<uint8_t> DamagedCarriedOriginal()
{
    return ReadBytes(std::string(ZAV_TEST_DATA_DIR) + "/metafiles/office/r8-embedded-emf-damaged.wmf");
}

// The same with its old-style META_RECTANGLE made a META_POLYGON of 100
// points in a record of two, the checksum made to hold again.
std::vector<uint8_t> DamagedCarriedOriginalAndRecords()
{
    constexpr size_t kRectangle = 0x106;
    constexpr size_t kChecksum = 40;
    std::vector<uint8_t> bytes = DamagedCarriedOriginal();
    EXPECT_EQ(0x1B, bytes[kRectangle + 4]);  // META_RECTANGLE
    bytes[kRectangle + 4] = 0x24, bytes[kRectangle + 5] = 0x03;
    bytes[kRectangle + 6] = 100;
    uint16_t sum = 0;
    for (size_t at = 0; at + 1 < bytes.size(); at += 2)
        sum = static_cast<uint16_t>(sum + (bytes[at] | bytes[at + 1] << 8));
    const uint16_t checksum = static_cast<uint16_t>(bytes[kChecksum] | bytes[kChecksum + 1] << 8);
    const uint16_t holding = static_cast<uint16_t>(checksum - sum);
    bytes[kChecksum] = static_cast<uint8_t>(holding), bytes[kChecksum + 1] = static_cast<uint8_t>(holding >> 8);
    return bytes;
}

TEST(WmfDecoder, ADamagedCarriedOriginalGivesWayToTheOldStyleRecords)
{
    TempDir dir;
    WriteBytes(dir.File("in.wmf"), DamagedCarriedOriginal());
    CZAVImg image;
    ASSERT_EQ("(nothing thrown)", ThrownText([&] { image.LoadFromFile(dir.File("in.wmf").c_str(), zavifWMF); }));
    // An old-style file is drawn 10 mm square: the red square spans its middle.
    EXPECT_EQ(RGB(0xFF, 0, 0), image.GetPixel24(image.GetWidth() / 2, image.GetHeight() / 2));
    EXPECT_EQ(RGB(0xFF, 0xFF, 0xFF), image.GetPixel24(1, 1));
}

TEST(WmfDecoder, DamagedMetafilesAreRefusedWithTheirTexts)
{
    WmfBuilder polygon;
    polygon.Record(META_SETWINDOWEXT, {10, 10}).Record(META_POLYGON, {100, 1, 1});  // 100 points in a record of one
    MetaBytes shortArc = {45, 0, 0, 0, 24, 0, 0, 0};  // EMR_ARC without its start and end points
    shortArc.resize(24, 0);
    MetaBytes pastData = SmallEmf().Finish();
    pastData[108 + 6] = 1;  // the first record claims 64 KiB more than there is
    MetaBytes oddSize = SmallEmf().Finish();
    oddSize[108 + 4] += 2;
    MetaBytes noMillimetres = SmallEmf().Finish();
    noMillimetres[80] = noMillimetres[81] = 0;
    MetaBytes truncated = SmallEmf().Finish();
    truncated.resize(truncated.size() - 40);
    WmfBuilder bitmapPastRecord;  // a Bitmap16 header of 10 bytes with 4 of them in the record
    bitmapPastRecord.Record(META_SETWINDOWEXT, {10, 10}).Record(META_BITBLT, {0x0020, 0x00CC, 0, 0, 2, 2, 0, 0, 0, 2});
    const struct {
        const char* name;
        MetaBytes bytes;
        const char* text;
    } cases[] = {
        {"META_POLYGON past its record", polygon.FinishPlaceable(0, 0, 10, 10, 96),
         "Can't set WMF bits! The data is not valid."},
        {"Bitmap16 header past its record", bitmapPastRecord.FinishPlaceable(0, 0, 10, 10, 96),
         "Can't set WMF bits! The data is not valid."},
        {"record past the data", pastData, "Damaged metafile record 81 at offset 108!"},
        {"record size not a multiple of 4", oddSize, "Damaged metafile record 81 at offset 108!"},
        {"record shorter than its fields", SmallEmf().Raw(shortArc).Finish(),
         "Damaged metafile record 45 at offset 232!"},
        // Its offset counts in the carried bytes, not in the file.
        {"carried original and old-style records damaged", DamagedCarriedOriginalAndRecords(),
         "Damaged metafile record 37 at offset 112 of the carried enhanced metafile!"},
        // Not enhanced metafiles any more: the old-style conversion refuses them.
        {"zero device millimetres", noMillimetres, "Can't set WMF bits! The data is not valid."},
        {"cut short", truncated, "Can't set WMF bits! The data is not valid."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        WriteBytes(dir.File("in.wmf"), c.bytes);
        CZAVImg image;
        EXPECT_EQ(c.text, ThrownText([&] { image.LoadFromFile(dir.File("in.wmf").c_str(), zavifWMF); }));
        EXPECT_FALSE(image.HasImage());
    }
}

}  // namespace
