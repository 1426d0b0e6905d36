// Old-style metafiles: read from files, copied out, and converted to
// enhanced metafiles, with what the conversion refuses.
#include "platform/LastError.h"
#include "platform/PlatformLimits.h"
#include "platform/gdi/Metafiles.h"
#include "platform/gdi/metafile/MetafileLimits.h"
#include "platform/gdi/metafile/play/EmfPlayer.h"
#include "platform/gdi/metafile/wmf/WmfFiles.h"
#include "support/GdiPixels.h"
#include "support/MetafileBuilder.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

using namespace ZAVTest;
using namespace ZAV::Meta;

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

// 8 x 8 pixels of the screen stand-in, in 0.01 mm.
const METAFILEPICT kPicture{MM_ANISOTROPIC, 212, 212, nullptr};

// Window 8 x 8: a band of the bottom four rows of an 8-row DIB set to the
// device (red).
WmfBuilder& RedLowerHalf(WmfBuilder& wmf)
{
    wmf.Record(META_SETWINDOWEXT, {8, 8}).Record(META_SETBKMODE, {1});
    // ColorUsage, ScanCount 4, StartScan 0, yDib, xDib, Height, Width, yDest, xDest.
    return wmf.Record(META_SETDIBTODEV, {0, 4, 0, 0, 0, 4, 8, 4, 0},
                      MakeDib(24, 8, 4, [](int, int) { return 0xFF0000u; }));
}

// The red lower half, and a 2 x 2 blue DIB stretched over the right half.
WmfBuilder Picture()
{
    WmfBuilder wmf;
    RedLowerHalf(wmf);
    wmf.Record(META_DIBSTRETCHBLT, {0x0020, 0x00CC, 2, 2, 0, 0, 8, 4, 0, 4},
               MakeDib(24, 2, 2, [](int, int) { return 0x0000FFu; }));
    return wmf;
}

HDC Target()
{
    ZAV::TestDeviceSettings settings;
    settings.width = settings.height = 8;
    return ZAV::CreateTestDC(settings);
}

TEST(WmfConvert, DibRecordsBecomeEnhancedRecordsInThePicturesExtents)
{
    const MetaBytes bytes = Picture().Finish();
    HENHMETAFILE metafile = SetWinMetaFileBits(static_cast<UINT>(bytes.size()), bytes.data(), nullptr, &kPicture);
    ASSERT_NE(nullptr, metafile);
    ENHMETAHEADER header{};
    ASSERT_EQ(108u, GetEnhMetaFileHeader(metafile, sizeof header, &header));
    EXPECT_EQ(212, header.rclFrame.right);
    HDC dc = Target();
    const RECT whole{0, 0, 8, 8};
    ASSERT_TRUE(PlayEnhMetaFile(dc, metafile, &whole));
    EXPECT_EQ(kBlack, PixelAt(dc, 0, 3));
    EXPECT_EQ(kRed, PixelAt(dc, 0, 4));
    EXPECT_EQ(kRed, PixelAt(dc, 3, 7));
    EXPECT_EQ(kBlue, PixelAt(dc, 4, 0));
    EXPECT_EQ(kBlue, PixelAt(dc, 7, 7));
    DeleteDC(dc);
    DeleteEnhMetaFile(metafile);
}

TEST(WmfConvert, FilesAreReadWholeAndCopiedOut)
{
    TempDir dir;
    const MetaBytes bytes = Picture().Finish();
    WriteBytes(dir.File("a.wmf"), bytes);
    WriteBytes(dir.File("placeable.wmf"), Picture().FinishPlaceable(0, 0, 8, 8, 96));
    HMETAFILE wmf = GetMetaFileA(dir.File("a.wmf").c_str());
    ASSERT_NE(nullptr, wmf);
    ASSERT_EQ(bytes.size(), GetMetaFileBitsEx(wmf, 0, nullptr));
    MetaBytes copy(bytes.size());
    EXPECT_EQ(bytes.size(), GetMetaFileBitsEx(wmf, static_cast<UINT>(copy.size()), copy.data()));
    EXPECT_EQ(bytes, copy);
    EXPECT_TRUE(DeleteMetaFile(wmf));
    EXPECT_FALSE(DeleteMetaFile(wmf));
    EXPECT_EQ(nullptr, GetMetaFileA(dir.File("placeable.wmf").c_str()));
    EXPECT_EQ(nullptr, GetMetaFileA(dir.File("missing.wmf").c_str()));
    EXPECT_EQ(nullptr, GetEnhMetaFileA(dir.File("a.wmf").c_str()));
}

// The enhanced records of a conversion after its header, as type and the
// 32-bit values that follow Type and Size.
struct EnhRecord {
    uint32_t type;
    std::vector<uint32_t> values;
};

// The bytes of the enhanced metafile a conversion gives; none when it fails.
MetaBytes ConvertedBytes(const MetaBytes& wmf)
{
    HENHMETAFILE metafile = SetWinMetaFileBits(static_cast<UINT>(wmf.size()), wmf.data(), nullptr, &kPicture);
    EXPECT_NE(nullptr, metafile) << "error " << GetLastError();
    if (!metafile)
        return {};
    MetaBytes bytes(GetEnhMetaFileBits(metafile, 0, nullptr));
    GetEnhMetaFileBits(metafile, static_cast<UINT>(bytes.size()), bytes.data());
    DeleteEnhMetaFile(metafile);
    return bytes;
}

std::vector<EnhRecord> Converted(const MetaBytes& wmf)
{
    const MetaBytes bytes = ConvertedBytes(wmf);
    if (bytes.empty())
        return {};
    const auto dword = [&bytes](size_t at) {
        return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 |
               uint32_t(bytes[at + 3]) << 24;
    };
    std::vector<EnhRecord> records;
    for (size_t at = dword(4); at + 8 <= bytes.size();) {
        const uint32_t size = dword(at + 4);
        EnhRecord r{dword(at), {}};
        for (size_t v = at + 8; v + 4 <= at + size; v += 4)
            r.values.push_back(dword(v));
        records.push_back(r);
        at += size;
    }
    return records;
}

// The first record of the type after the picture's own prologue.
const EnhRecord* Find(const std::vector<EnhRecord>& records, uint32_t type, size_t skip = 0)
{
    for (const EnhRecord& r : records)
        if (r.type == type && skip-- == 0)
            return &r;
    return nullptr;
}

constexpr uint32_t U(int v)
{
    return static_cast<uint32_t>(v);
}

// A window of 8 x 8 units over the picture's 8 x 8 pixels, and a region of
// two scans: (1, 1)-(3, 2) and (2, 2)-(6, 4).
WmfBuilder& WithRegion(WmfBuilder& wmf)
{
    return wmf.Record(META_SETWINDOWEXT, {8, 8}).Record(META_CREATEREGION, {0, 6, 0, 0, 44, 2, 4, 1, 1, 6, 4, 2,
                                                                            1, 2, 1, 3, 2,  2, 2, 4, 2, 6, 2});
}

TEST(WmfConvert, OldStyleRecordsBecomeTheEnhancedRecordsThatSetOrDrawTheSame)
{
    const MetaBytes pattern =
        MakeDib(1, 8, 8, [](int x, int y) { return uint32_t((x + y) % 2); }, {0x000000, 0xFFFFFF});
    const MetaBytes colours = MakeDib(24, 2, 2, [](int, int) { return 0x00FF00u; });
    WmfBuilder region;
    WithRegion(region);
    const struct {
        const char* name;
        WmfBuilder wmf;
        uint32_t type;
        size_t skip;
        std::vector<uint32_t> values;  // the leading values to match
    } cases[] = {
        // The window starts at (0, 0) and the picture's window is 8 x 8 units
        // over 8 x 8 pixels: an offset and a scale act on those.
        {"META_OFFSETWINDOWORG",
         WmfBuilder().Record(META_SETWINDOWORG, {2, 3}).Record(META_OFFSETWINDOWORG, {-5, 4}),
         EMR_SETWINDOWORGEX,
         1,
         {7, U(-3)}},
        {"META_OFFSETVIEWPORTORG",
         WmfBuilder().Record(META_OFFSETVIEWPORTORG, {6, 1}),
         EMR_SETVIEWPORTORGEX,
         0,
         {1, 6}},
        {"META_SCALEWINDOWEXT",
         WmfBuilder().Record(META_SETWINDOWEXT, {8, 8}).Record(META_SCALEWINDOWEXT, {2, 1, 1, 3}),
         EMR_SETWINDOWEXTEX,
         1,
         {24, 4}},
        {"META_SCALEVIEWPORTEXT",
         WmfBuilder().Record(META_SCALEVIEWPORTEXT, {1, 2, 4, 2}),
         EMR_SETVIEWPORTEXTEX,
         1,
         {4, 16}},
        {"META_EXCLUDECLIPRECT",
         WmfBuilder().Record(META_EXCLUDECLIPRECT, {4, 3, 2, 1}),
         EMR_EXCLUDECLIPRECT,
         0,
         {1, 2, 3, 4}},
        {"META_OFFSETCLIPRGN", WmfBuilder().Record(META_OFFSETCLIPRGN, {-2, 5}), EMR_OFFSETCLIPRGN, 0, {5, U(-2)}},
        {"META_SELECTCLIPREGION of a region",
         WmfBuilder(region).Record(META_SELECTCLIPREGION, {0}),
         EMR_EXTSELECTCLIPRGN,
         0,
         {64, U(RGN_COPY), 32, 1, 2, 32, 1, 1, 6, 4, 1, 1, 3, 2, 2, 2, 6, 4}},
        {"META_SELECTCLIPREGION of no region",
         WmfBuilder().Record(META_SELECTCLIPREGION, {0}),
         EMR_EXTSELECTCLIPRGN,
         0,
         {0, U(RGN_COPY)}},
        {"META_SELECTOBJECT of a region",
         WmfBuilder(region).Record(META_SELECTOBJECT, {0}),
         EMR_EXTSELECTCLIPRGN,
         0,
         {64, U(RGN_COPY)}},
        {"META_FILLREGION",
         WmfBuilder(region).Record(META_CREATEBRUSHINDIRECT, {0, 0xFF, 0, 0}).Record(META_FILLREGION, {0, 1}),
         EMR_FILLRGN,
         0,
         {0, 0, 0, 0, 64, 2, 32, 1, 2}},
        {"META_FRAMEREGION",
         WmfBuilder(region).Record(META_CREATEBRUSHINDIRECT, {0, 0xFF, 0, 0}).Record(META_FRAMEREGION, {0, 1, 3, 2}),
         EMR_FRAMERGN,
         0,
         {0, 0, 0, 0, 64, 2, 2, 3, 32}},
        {"META_FLOODFILL",
         WmfBuilder().Record(META_FLOODFILL, {0x00FF, 0x0000, 5, 6}),
         EMR_EXTFLOODFILL,
         0,
         {6, 5, 0xFF, 0}},
        {"META_EXTFLOODFILL surface",
         WmfBuilder().Record(META_EXTFLOODFILL, {1, 0x00FF, 0x0000, 5, 6}),
         EMR_EXTFLOODFILL,
         0,
         {6, 5, 0xFF, 1}},
        {"META_PATBLT",
         WmfBuilder().Record(META_PATBLT, {0x0021, 0x00F0, 3, 4, 2, 1}),
         EMR_BITBLT,
         0,
         {0, 0, 0, 0, 1, 2, 4, 3, 0x00F00021}},
        {"META_DIBBITBLT without a DIB",
         WmfBuilder().Record(META_DIBBITBLT, {0x0062, 0x0042, 0, 0, 0, 2, 3, 4, 5}),
         EMR_BITBLT,
         0,
         {0, 0, 0, 0, 5, 4, 3, 2, 0x00420062}},
        {"META_STRETCHDIB of another raster operation",
         WmfBuilder().Record(META_STRETCHDIB, {0x0046, 0x0066, 0, 2, 2, 0, 0, 2, 2, 0, 0}, colours),
         EMR_STRETCHDIBITS,
         0,
         {0, 0, 0, 0, 0, 0, 0, 0, 2, 2, 80, 40, 120, 16, 0, 0x00660046, 2, 2}},
        {"META_DIBCREATEPATTERNBRUSH",
         WmfBuilder().Record(META_DIBCREATEPATTERNBRUSH, {5, 0}, pattern),
         EMR_CREATEDIBPATTERNBRUSHPT,
         0,
         {1, 0, 32, 48, 80, 32}},
        {"META_DIBCREATEPATTERNBRUSH BS_PATTERN",
         WmfBuilder().Record(META_DIBCREATEPATTERNBRUSH, {3, 1}, pattern),
         EMR_CREATEMONOBRUSH,
         0,
         {1, 0, 32, 48, 80, 32}},
        // A monochrome Bitmap16 draws 0 in the text colour (red) and 1 in
        // the background colour (blue): its rows, top first, become a
        // top-down DIB with those two colours.
        {"META_BITBLT of a monochrome Bitmap16",
         WmfBuilder()
             .Record(META_SETTEXTCOLOR, {0x00FF, 0})
             .Record(META_SETBKCOLOR, {0, 0x00FF})
             .Record(META_BITBLT, {0x0020, 0x00CC, 0, 1, 2, 2, 3, 4, 0, 2, 2, 2, 0x0101, 0x0040, 0x0080}),
         EMR_BITBLT,
         0,
         {0,          0,          0, 0, 4,        3, 2,   2,          0x00CC0020, 1,    0,   0x3F800000, 0,
          0,          0x3F800000, 0, 0, 0xFFFFFF, 0, 100, 48,         148,        8,    40,  2,          U(-2),
          0x00010001, 0,          0, 0, 0,        2, 0,   0x00FF0000, 0x000000FF, 0x40, 0x80}},
        // The colours saved with the state come back with it.
        {"META_BITBLT after META_RESTOREDC",
         WmfBuilder()
             .Record(META_SETTEXTCOLOR, {0x00FF, 0})
             .Record(META_SAVEDC, {})
             .Record(META_SETTEXTCOLOR, {0xFF00, 0})
             .Record(META_SETBKCOLOR, {0, 0x00FF})
             .Record(META_RESTOREDC, {-1})
             .Record(META_BITBLT, {0x0020, 0x00CC, 0, 0, 1, 1, 0, 0, 0, 1, 1, 2, 0x0101, 0}),
         EMR_BITBLT,
         0,
         {0, 0,     0,          0, 0, 0,        1, 1,   0x00CC0020, 0,          0,         0x3F800000,
          0, 0,     0x3F800000, 0, 0, 0xFFFFFF, 0, 100, 48,         148,        4,         40,
          1, U(-1), 0x00010001, 0, 0, 0,        0, 2,   0,          0x00FF0000, 0x00FFFFFF}},
        // Rows of 16 pixels take one word each ([MS-WMF] 2.2.2.1), whatever
        // WidthBytes (4) says: the second row is 0xFFFF, not the padding after.
        {"META_BITBLT of a Bitmap16 whose WidthBytes pass its rows",
         WmfBuilder().Record(META_BITBLT, {0x0020, 0x00CC, 0, 0, 2, 16, 0, 0, 0, 16, 2, 4, 0x0101, 0, 0xFFFF, 0, 0}),
         EMR_BITBLT,
         0,
         {0,          0,          0, 0, 0,        0, 16,  2,  0x00CC0020, 0, 0,         0x3F800000, 0,
          0,          0x3F800000, 0, 0, 0xFFFFFF, 0, 100, 48, 148,        8, 40,        16,         U(-2),
          0x00010001, 0,          0, 0, 0,        2, 0,   0,  0x00FFFFFF, 0, 0x0000FFFF}},
        {"META_STRETCHBLT of a 24-bit Bitmap16",
         WmfBuilder().Record(META_STRETCHBLT,
                             {0x0046, 0x0066, 1, 2, 0, 0, 4, 6, 1, 2, 0, 2, 1, 6, 0x1801, 0x2211, 0x4433, 0x6655}),
         EMR_STRETCHBLT,
         0,
         {0, 0,          0,          0, 2,        1, 6,   4,  0x00660046, 0,          0,         0x3F800000, 0,
          0, 0x3F800000, 0,          0, 0xFFFFFF, 0, 108, 40, 148,        8,          2,         1,          40,
          2, U(-1),      0x00180001, 0, 0,        0, 0,   0,  0,          0x44332211, 0x00006655}},
        {"META_CREATEPATTERNBRUSH monochrome",
         WmfBuilder().Record(
             0x01F9, {0, 8, 8, 2, 0x0101, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x00FF, 0, 0x00FF, 0, 0x00FF, 0, 0x00FF, 0}),
         EMR_CREATEMONOBRUSH,
         0,
         {1, 0, 32, 48, 80, 32, 40, 8, U(-8), 0x00010001, 0, 0, 0, 0, 2, 0, 0, 0xFFFFFF, 0xFF, 0}},
        {"META_CREATEPATTERNBRUSH of 24 bits",
         WmfBuilder().Record(META_CREATEPATTERNBRUSH,
                             {0, 2, 2, 6, 0x1801, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x00FF, 0, 0xFF00, 0, 0x0000, 0xFF}),
         EMR_CREATEDIBPATTERNBRUSHPT,
         0,
         {1, 0, 32, 40, 72, 16, 40, 2, U(-2), 0x00180001, 0, 0, 0, 0, 0, 0, 0x000000FF, 0x0000FF00, 0, 0x000000FF}},
        {"META_SETROP2", WmfBuilder().Record(META_SETROP2, {7}), EMR_SETROP2, 0, {7}},
        {"META_EXTTEXTOUT with every option",
         WmfBuilder().Record(META_EXTTEXTOUT,
                             {5, 4, 3, 0x2006, 1, 2, 30, 40, 'A' | (0x80 << 8), 0x93, 10, 1, 11, 2, 12, 3}),
         EMR_EXTTEXTOUTW,
         0,
         {0, 0,  0,  0,  1,          0x3F800000, 0x3F800000, 4, 5,  3, 76, 0x2006, 1,
          2, 30, 40, 84, 0x20AC0041, 0x201C,     10,         1, 11, 2, 12, 3}},
        {"META_TEXTOUT",
         WmfBuilder().Record(META_TEXTOUT, {2, 'O' | ('K' << 8), 7, 6}),
         EMR_EXTTEXTOUTW,
         0,
         {0, 0, 0, 0, 1, 0x3F800000, 0x3F800000, 6, 7, 2, 76, 0, 0, 0, 0, 0, 0, 'O' | ('K' << 16)}},
        {"META_CREATEPALETTE",
         WmfBuilder().Record(META_CREATEPALETTE, {0x300, 2, 0x0201, 0x0003, 0x0504, 0x0006}),
         EMR_CREATEPALETTE,
         0,
         {1, 0x00020300, 0x00030201, 0x00060504}},
        {"META_SETPALENTRIES",
         WmfBuilder()
             .Record(META_CREATEPALETTE, {0x300, 1, 0, 0})
             .Record(META_SELECTPALETTE, {0})
             .Record(META_SETPALENTRIES, {1, 1, 0x0201, 0x0003}),
         EMR_SETPALETTEENTRIES,
         0,
         {1, 1, 1, 0x00030201}},
        {"META_RESIZEPALETTE",
         WmfBuilder()
             .Record(META_CREATEPALETTE, {0x300, 1, 0, 0})
             .Record(META_SELECTPALETTE, {0})
             .Record(META_RESIZEPALETTE, {16}),
         EMR_RESIZEPALETTE,
         0,
         {1, 16}},
        {"META_SELECTPALETTE",
         WmfBuilder().Record(META_CREATEPALETTE, {0x300, 1, 0, 0}).Record(META_SELECTPALETTE, {0}),
         EMR_SELECTPALETTE,
         0,
         {1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<EnhRecord> records = Converted(c.wmf.Finish());
        const EnhRecord* record = Find(records, c.type, c.skip);
        ASSERT_NE(nullptr, record);
        ASSERT_GE(record->values.size(), c.values.size());
        for (size_t i = 0; i < c.values.size(); ++i) {
            // The Bounds of the drawing records depend on the recording, not on the record.
            const bool bounds = i < 4 && c.values[0] == 0 && c.values[1] == 0 && c.values[2] == 0 && c.values[3] == 0 &&
                                c.values.size() > 4;
            if (!bounds) {
                EXPECT_EQ(c.values[i], record->values[i]) << "value " << i;
            }
        }
    }
}

TEST(WmfConvert, RecordsWithoutAnEnhancedFormArePassedOverAndTheRestDrawn)
{
    const MetaBytes rle = MakeDib(
        8, 2, 2, [](int, int) { return 0u; }, {0, 0xFFFFFF}, 1);
    const MetaBytes palette = MakeDib(24, 1, 1, [](int, int) { return 0u; });
    const struct {
        const char* name;
        WmfBuilder wmf;
    } cases[] = {
        {"an unknown function", WmfBuilder().Record(0x0999, {1, 2, 3})},
        {"META_ESCAPE", WmfBuilder().Record(META_ESCAPE, {15, 4, 1, 2})},
        {"META_POLYPOLYGON of no polygons", WmfBuilder().Record(META_POLYPOLYGON, {0})},
        {"META_SETRELABS and META_SETTEXTCHAREXTRA",
         WmfBuilder().Record(META_SETRELABS, {1}).Record(META_SETTEXTCHAREXTRA, {2})},
        {"META_ANIMATEPALETTE", WmfBuilder().Record(META_ANIMATEPALETTE, {0, 1, 0, 0})},
        {"a zero window extent", WmfBuilder().Record(META_SETWINDOWEXT, {0, 0})},
        {"a BI_RLE8 DIB", WmfBuilder().Record(META_STRETCHDIB, {0x0020, 0x00CC, 0, 2, 2, 0, 0, 2, 2, 0, 0}, rle)},
        {"a DIB of palette indexes",
         WmfBuilder().Record(META_STRETCHDIB, {0x0020, 0x00CC, 1, 1, 1, 0, 0, 1, 1, 0, 0}, palette)},
        // A pattern brush of 4 bits (its colours name the device's palette)
        // is passed over but keeps its index: the pen after it is index 1,
        // and selecting the brush selects nothing.
        {"META_CREATEPATTERNBRUSH of 4 bits",
         WmfBuilder()
             .Record(META_CREATEPATTERNBRUSH, {0, 1, 1, 2, 0x0401, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0})
             .Record(META_CREATEPENINDIRECT, {0, 1, 0, 0, 0})
             .Record(META_SELECTOBJECT, {0})
             .Record(META_SELECTOBJECT, {1})
             .Record(META_DELETEOBJECT, {0})},
        {"META_BITBLT of a 4-bit Bitmap16",
         WmfBuilder().Record(META_BITBLT, {0x0020, 0x00CC, 0, 0, 1, 1, 0, 0, 0, 1, 1, 2, 0x0401, 0})},
        {"META_STRETCHBLT of a Bitmap16 of two planes",
         WmfBuilder().Record(META_STRETCHBLT, {0x0020, 0x00CC, 1, 1, 0, 0, 1, 1, 0, 0, 0, 1, 1, 2, 0x0102, 0})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // After the passed-over records, the picture's DIB records still draw.
        WmfBuilder wmf = c.wmf;
        const MetaBytes bytes = RedLowerHalf(wmf).Finish();
        HENHMETAFILE metafile = SetWinMetaFileBits(static_cast<UINT>(bytes.size()), bytes.data(), nullptr, &kPicture);
        ASSERT_NE(nullptr, metafile);
        HDC dc = Target();
        const RECT whole{0, 0, 8, 8};
        PlayEnhMetaFile(dc, metafile, &whole);  // the player may pass records over too
        EXPECT_EQ(kRed, PixelAt(dc, 3, 7));
        DeleteDC(dc);
        DeleteEnhMetaFile(metafile);
    }
}

// The colour the converted picture draws at a pixel of the 8 x 8 target.
COLORREF ConvertedPixel(const MetaBytes& bytes, int x, int y)
{
    HENHMETAFILE metafile = SetWinMetaFileBits(static_cast<UINT>(bytes.size()), bytes.data(), nullptr, &kPicture);
    EXPECT_NE(nullptr, metafile) << "error " << GetLastError();
    if (!metafile)
        return CLR_INVALID;
    HDC dc = Target();
    const RECT whole{0, 0, 8, 8};
    PlayEnhMetaFile(dc, metafile, &whole);
    const COLORREF colour = PixelAt(dc, x, y);
    DeleteDC(dc);
    DeleteEnhMetaFile(metafile);
    return colour;
}

// A record whose call fails on the platform (an object index that holds
// nothing, a restore of a level never saved, a bitmap with fewer bits than
// its header describes) is lost alone: the records after it still draw.
TEST(WmfConvert, RecordsWhoseCallFailsAreLostAloneAndTheRestDrawn)
{
    const MetaBytes dib = MakeDib(24, 1, 1, [](int, int) { return 0u; });
    const MetaBytes shortDib(dib.begin(), dib.end() - 4);
    const struct {
        const char* name;
        WmfBuilder wmf;
    } cases[] = {
        {"META_SELECTOBJECT of an empty index", WmfBuilder().Record(META_SELECTOBJECT, {0})},
        {"META_DELETEOBJECT of an empty index", WmfBuilder().Record(META_DELETEOBJECT, {2})},
        {"META_SELECTPALETTE of an empty index", WmfBuilder().Record(META_SELECTPALETTE, {3})},
        {"META_FILLREGION of an empty index", WmfBuilder().Record(META_FILLREGION, {4, 0})},
        {"META_RESTOREDC without META_SAVEDC", WmfBuilder().Record(META_RESTOREDC, {-1})},
        {"META_RESTOREDC of level 0", WmfBuilder().Record(META_SAVEDC, {}).Record(META_RESTOREDC, {0})},
        {"META_STRETCHDIB of a DIB cut short",
         WmfBuilder().Record(META_STRETCHDIB, {0x0020, 0x00CC, 0, 1, 1, 0, 0, 1, 1, 0, 0}, shortDib)},
        // The brush of a DIB cut short takes its index: the pen after it is index 1.
        {"META_DIBCREATEPATTERNBRUSH of a DIB cut short", WmfBuilder()
                                                              .Record(META_DIBCREATEPATTERNBRUSH, {5, 0}, shortDib)
                                                              .Record(META_CREATEPENINDIRECT, {0, 1, 0, 0, 0})
                                                              .Record(META_SELECTOBJECT, {1})},
        {"META_BITBLT Bitmap16 rows past the record",
         WmfBuilder().Record(META_BITBLT, {0x0020, 0x00CC, 0, 0, 2, 2, 0, 0, 0, 2, 4, 2, 0x0101, 0, 0})},
        {"META_STRETCHBLT Bitmap16 wider than its rows",
         WmfBuilder().Record(META_STRETCHBLT, {0x0020, 0x00CC, 1, 1, 0, 0, 1, 1, 0, 0, 0, 40, 1, 2, 0x0101, 0})},
        {"META_CREATEPATTERNBRUSH pattern past the record",
         WmfBuilder().Record(META_CREATEPATTERNBRUSH,
                             {0, 8, 8, 2, 0x0101, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x00FF, 0, 0x00FF, 0})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WmfBuilder wmf = c.wmf;
        EXPECT_EQ(kRed, ConvertedPixel(RedLowerHalf(wmf).Finish(), 3, 7));
    }
    // As office programs write them: a red rectangle (10, 10)-(90, 90) of a
    // 100 x 100 window after the record whose call fails; the 17 x 17 DIB
    // that has 8 of its rows would have covered (30, 30)-(70, 70) in black.
    for (const char* file : {"r2-short-dib.wmf", "r3-delete-empty.wmf", "r4-restoredc0.wmf"}) {
        SCOPED_TRACE(file);
        const MetaBytes bytes = ReadBytes(DataPath(std::string("metafiles/office/") + file));
        EXPECT_EQ(kRed, ConvertedPixel(bytes, 4, 4));
        EXPECT_EQ(kBlack, ConvertedPixel(bytes, 0, 0));  // the target's own black, outside the rectangle
    }
}

constexpr uint32_t kWmfcIdentifier = 0x43464D57;
constexpr size_t kChecksumAt = 18 + 6 + 16;  // META_HEADER, the first escape's head, then its fields

// What the platform's enhanced-to-old conversion writes: the enhanced
// metafile in MFCOMMENT escapes of at most chunk bytes, then old-style
// records, and a checksum that makes the words of the whole sum to 0.
struct CarriedEmf {
    MetaBytes emf;
    size_t chunk;
    std::function<void(size_t index, MetaBytes& fields)> alter = nullptr;  // after the fields are written
    bool recordBetweenEscapes = false;
    bool checksumHolds = true;

    MetaBytes Finish(const WmfBuilder& records) const
    {
        WmfBuilder wmf;
        const size_t count = (emf.size() + chunk - 1) / chunk;
        for (size_t i = 0, at = 0; i < count; ++i, at += chunk) {
            const size_t size = std::min(chunk, emf.size() - at);
            MetaBytes fields;
            Put16(fields, 0x000F), Put16(fields, static_cast<uint32_t>(34 + size));
            Put32(fields, kWmfcIdentifier), Put32(fields, 1), Put32(fields, 0x10000), Put16(fields, 0);
            Put32(fields, 0), Put32(fields, static_cast<uint32_t>(count)), Put32(fields, static_cast<uint32_t>(size));
            Put32(fields, static_cast<uint32_t>(emf.size() - at - size)),
                Put32(fields, static_cast<uint32_t>(emf.size()));
            if (alter)
                alter(i, fields);
            fields.insert(fields.end(), emf.begin() + static_cast<long>(at),
                          emf.begin() + static_cast<long>(at + size));
            wmf.Record(META_ESCAPE, {}, fields);
            if (recordBetweenEscapes && i == 0)
                wmf.Record(META_SETBKCOLOR, {0, 0});
        }
        MetaBytes bytes = records.Finish();
        MetaBytes out = wmf.Finish();
        out.resize(out.size() - 6);  // without its META_EOF, then the records with theirs
        out.insert(out.end(), bytes.begin() + 18, bytes.end());
        Patch32(out, 6, static_cast<uint32_t>(out.size() / 2));
        uint16_t sum = 0;
        for (size_t at = 0; at + 1 < out.size(); at += 2)
            sum = static_cast<uint16_t>(sum + (out[at] | out[at + 1] << 8));
        const uint16_t checksum = static_cast<uint16_t>(0x10000 - sum + (checksumHolds ? 0 : 1));
        out[kChecksumAt] = static_cast<uint8_t>(checksum), out[kChecksumAt + 1] = static_cast<uint8_t>(checksum >> 8);
        return out;
    }
};

// An enhanced metafile of 8 x 8 pixels filled blue.
MetaBytes BlueEmf()
{
    EmfBuilder emf(212, 212);
    emf.Values(EMR_CREATEBRUSHINDIRECT, {1, 0, 0x00FF0000, 0});
    emf.Values(EMR_SELECTOBJECT, {1});
    emf.Values(EMR_RECTANGLE, {0, 0, 8, 8});
    MetaBytes bytes = emf.Finish();
    bytes[56] = 2;  // nHandles: the brush and the reserved 0
    return bytes;
}

// The same picture's old-style records fill it red (after those given).
WmfBuilder RedRecords(WmfBuilder wmf = WmfBuilder())
{
    wmf.Record(META_SETWINDOWEXT, {8, 8})
        .Record(META_CREATEBRUSHINDIRECT, {0, 0x00FF, 0, 0})
        .Record(META_SELECTOBJECT, {0});
    return wmf.Record(META_RECTANGLE, {9, 9, -1, -1});
}

// A metafile that carries its enhanced original, unchanged since it was
// written, gives that original back; any sign of a change, and any
// disagreement among its escapes, leaves the old-style records to draw.
TEST(WmfConvert, MetafilesCarryingTheirEnhancedOriginalGiveItBack)
{
    const MetaBytes emf = BlueEmf();
    const auto set = [](size_t field, uint32_t value, size_t only = SIZE_MAX) {
        return [=](size_t index, MetaBytes& fields) {
            if (only == SIZE_MAX || index == only)
                Patch32(fields, field, value);
        };
    };
    const struct {
        const char* name;
        CarriedEmf carried;
        bool givenBack;
    } cases[] = {
        {"one escape", {emf, 4096}, true},
        {"escapes of 40 bytes", {emf, 40}, true},
        {"a checksum that no longer holds", {emf, 40, nullptr, false, false}, false},
        {"a record between the escapes", {emf, 40, nullptr, true}, false},
        {"RemainingBytes that disagree", {emf, 40, set(30, 7, 1)}, false},
        {"CommentRecordCount past the escapes", {emf, 40, set(22, 9)}, false},
        {"EnhancedMetafileDataSize past the file", {emf, 4096, set(34, 1u << 30)}, false},
        {"CurrentRecordSize past the escape", {emf, 4096, set(26, 4096)}, false},
        {"Flags set", {emf, 4096, set(18, 1)}, false},
        {"bytes that are no enhanced metafile", {MetaBytes(emf.size(), 0x11), 4096}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const MetaBytes bytes = c.carried.Finish(RedRecords());
        EXPECT_EQ(c.givenBack ? kBlue : kRed, ConvertedPixel(bytes, 4, 4));
        if (c.givenBack) {
            EXPECT_EQ(emf, ConvertedBytes(bytes));
        }
    }
    // As office programs write it: a green square carried, a red one in old-style records.
    EXPECT_EQ(RGB(0, 255, 0), ConvertedPixel(ReadBytes(DataPath("metafiles/office/r8-embedded-emf.wmf")), 4, 4));
}

// The blue picture with one record damaged, as the player finds it: one
// that fails the walk, one that fails its handler.
MetaBytes BlueEmfWithSelectionOf11Bytes()
{
    MetaBytes bytes = BlueEmf();
    Patch32(bytes, 108 + 24 + 4, 11);  // EMR_SELECTOBJECT after the 24-byte brush record
    return bytes;
}

MetaBytes BlueEmfWithPolygonPastItsRecord()
{
    EmfBuilder emf(212, 212);
    emf.Values(EMR_CREATEBRUSHINDIRECT, {1, 0, 0x00FF0000, 0});
    emf.Values(EMR_SELECTOBJECT, {1});
    emf.Values(EMR_POLYGON16, {0, 0, 8, 8, 100, 0});  // 100 points, one in the record
    MetaBytes bytes = emf.Finish();
    bytes[56] = 2;
    return bytes;
}

// A carried original whose play would fail as damaged gives way to the
// old-style records; when those are damaged too, the original is given
// back, marked as carried, so that its play names its own damage.
TEST(WmfConvert, DamagedCarriedOriginalsGiveWayToTheOldStyleRecords)
{
    for (const MetaBytes& emf : {BlueEmfWithSelectionOf11Bytes(), BlueEmfWithPolygonPastItsRecord()}) {
        const MetaBytes bytes = CarriedEmf{emf, 40}.Finish(RedRecords());
        EXPECT_EQ(kRed, ConvertedPixel(bytes, 4, 4));
        HENHMETAFILE metafile = SetWinMetaFileBits(static_cast<UINT>(bytes.size()), bytes.data(), nullptr, &kPicture);
        EXPECT_FALSE(ZAV::IsCarriedEnhMetaFile(metafile));
        DeleteEnhMetaFile(metafile);

        WmfBuilder damagedRecords = RedRecords();
        damagedRecords.Record(META_POLYGON, {100, 1, 1});
        const MetaBytes bothDamaged = CarriedEmf{emf, 40}.Finish(damagedRecords);
        metafile = SetWinMetaFileBits(static_cast<UINT>(bothDamaged.size()), bothDamaged.data(), nullptr, &kPicture);
        ASSERT_NE(nullptr, metafile);
        EXPECT_TRUE(ZAV::IsCarriedEnhMetaFile(metafile));
        EXPECT_EQ(emf, ConvertedBytes(bothDamaged));
        DeleteEnhMetaFile(metafile);
    }
    // The office picture whose carried EMR_SELECTOBJECT is 11 bytes long, its checksum made to hold.
    EXPECT_EQ(kRed, ConvertedPixel(ReadBytes(DataPath("metafiles/office/r8-embedded-emf-damaged.wmf")), 4, 4));
}

// A window of 8 x 8 units over the picture's 8 x 8 pixels, and a polygon
// at its top left drawn first.
WmfBuilder PolygonFirst()
{
    return WmfBuilder().Record(META_SETWINDOWEXT, {8, 8}).Record(META_POLYGON, {2, 0, 0, 1, 1});
}

// Each converted drawing record's Bounds are the device pixels its own
// points reach, not those of everything drawn before it.
TEST(WmfConvert, DrawingRecordsCarryTheirOwnBounds)
{
    WmfBuilder region = PolygonFirst();
    WithRegion(region);
    const struct {
        const char* name;
        WmfBuilder wmf;
        uint32_t type;
        std::vector<uint32_t> bounds;
    } cases[] = {
        {"META_POLYLINE", PolygonFirst().Record(META_POLYLINE, {2, 5, 4, 7, 6}), EMR_POLYLINE16, {5, 4, 7, 6}},
        // RasterOperation, Height, Width, YLeft, XLeft.
        {"META_PATBLT", PolygonFirst().Record(META_PATBLT, {0x0021, 0x00F0, 1, 2, 6, 5}), EMR_BITBLT, {5, 6, 7, 7}},
        // At (2, 3), opaquing (4, 5)-(6, 7).
        {"META_EXTTEXTOUT",
         PolygonFirst().Record(META_EXTTEXTOUT, {3, 2, 1, 2, 4, 5, 6, 7, 'A'}),
         EMR_EXTTEXTOUTW,
         {2, 3, 6, 7}},
        {"META_FILLREGION",
         WmfBuilder(region).Record(META_CREATEBRUSHINDIRECT, {0, 0xFF, 0, 0}).Record(META_FILLREGION, {0, 1}),
         EMR_FILLRGN,
         {1, 1, 6, 4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<EnhRecord> records = Converted(c.wmf.Finish());
        const EnhRecord* record = Find(records, c.type);
        ASSERT_NE(nullptr, record);
        ASSERT_GE(record->values.size(), 4u);
        EXPECT_EQ(c.bounds, std::vector<uint32_t>(record->values.begin(), record->values.begin() + 4));
    }
}

// META_CREATEREGION of scans of pairs rectangles each, one unit high.
WmfBuilder& WithScans(WmfBuilder& wmf, int scans, int pairs)
{
    MetaBytes region;
    for (uint32_t word : {0u, 6u, 0u, 0u, 0u, uint32_t(scans), uint32_t(2 * pairs), 0u, 0u, 1u, uint32_t(scans)})
        Put16(region, word);
    for (int scan = 0; scan < scans; ++scan) {
        Put16(region, 2 * pairs), Put16(region, scan), Put16(region, scan + 1);
        for (int i = 0; i < pairs; ++i)
            Put16(region, 0), Put16(region, 1);
        Put16(region, 2 * pairs);
    }
    return wmf.Record(META_CREATEREGION, {}, region);
}

// A region is made only within the graphics layer's ceiling of rectangles,
// and one conversion writes at most kMaxConvertedRegionRects of them: each
// selection of a region writes it whole again.
TEST(WmfConvert, RegionsAreBoundedWhenMadeAndWhenWritten)
{
    constexpr int kPairs = 32767;  // the most one scan holds
    WmfBuilder tooLarge;
    WithScans(tooLarge, static_cast<int>(ZAV::kMaxRegionRects / kPairs) + 1, kPairs).Record(META_SELECTCLIPREGION, {0});
    const std::vector<EnhRecord> records = Converted(tooLarge.Finish());
    const EnhRecord* select = Find(records, EMR_EXTSELECTCLIPRGN);
    ASSERT_NE(nullptr, select);
    EXPECT_EQ((std::vector<uint32_t>{0, U(RGN_COPY)}), select->values) << "the region was not made: no clip";

    // A region of 32,767 rectangles selected until the rectangles written
    // would pass the budget: the last selection fails the conversion.
    WmfBuilder pastBudget;
    WithScans(pastBudget, 1, kPairs);
    for (uint64_t written = 0; written <= kMaxConvertedRegionRects; written += kPairs)
        pastBudget.Record(META_SELECTCLIPREGION, {0});
    const MetaBytes bytes = pastBudget.Finish();
    SetLastError(0);
    EXPECT_EQ(nullptr, SetWinMetaFileBits(static_cast<UINT>(bytes.size()), bytes.data(), nullptr, &kPicture));
    EXPECT_EQ(DWORD(ERROR_INVALID_DATA), GetLastError());
}

TEST(WmfConvert, DamagedDataIsRefused)
{
    MetaBytes noEof = Picture().Finish();
    noEof.resize(noEof.size() - 6);
    noEof[6] -= 3;  // the header's Size no longer counts the end record
    MetaBytes pastData = Picture().Finish();
    pastData[18] = 0xFF;  // the first record claims 255 words
    MetaBytes headerSize = Picture().Finish();
    headerSize[2] = 8;
    MetaBytes sizePastData = Picture().Finish();
    sizePastData[8] = 1;
    MetaBytes twoWords = WmfBuilder().Record(META_SAVEDC, {}).Finish();
    Patch32(twoWords, 18, 2);  // below the three words of every record
    const struct {
        const char* name;
        MetaBytes bytes;
    } cases[] = {
        {"META_POLYGON of more points than the record holds", WmfBuilder().Record(META_POLYGON, {100, 1, 1}).Finish()},
        {"META_POLYPOLYGON counts past the record", WmfBuilder().Record(META_POLYPOLYGON, {3, 2, 2}).Finish()},
        {"META_TEXTOUT longer than the record", WmfBuilder().Record(META_TEXTOUT, {40, 0x4241, 0, 0}).Finish()},
        {"META_EXTTEXTOUT longer than the record", WmfBuilder().Record(META_EXTTEXTOUT, {0, 0, 9, 0, 0x4241}).Finish()},
        {"META_CREATEFONTINDIRECT cut short", WmfBuilder().Record(META_CREATEFONTINDIRECT, {-12, 0, 0}).Finish()},
        {"META_CREATEREGION scans past the record",
         WmfBuilder().Record(META_CREATEREGION, {0, 6, 0, 0, 44, 3, 4, 0, 0, 1, 1, 2, 0, 1, 0, 1, 2}).Finish()},
        {"META_CREATEPALETTE entries past the record",
         WmfBuilder().Record(META_CREATEPALETTE, {0x300, 3, 0, 0}).Finish()},
        {"META_EXCLUDECLIPRECT cut short", WmfBuilder().Record(META_EXCLUDECLIPRECT, {1, 2, 3}).Finish()},
        {"META_BITBLT Bitmap16 header cut short",
         WmfBuilder().Record(META_BITBLT, {0x0020, 0x00CC, 0, 0, 2, 2, 0, 0, 0, 2}).Finish()},
        {"META_CREATEPATTERNBRUSH cut short",
         WmfBuilder().Record(META_CREATEPATTERNBRUSH, {0, 8, 8, 2, 0x0101, 0, 0}).Finish()},
        {"record of two words", twoWords},
        {"no META_EOF", noEof},
        {"record past the data", pastData},
        {"header of 8 words", headerSize},
        {"Size far past the data", sizePastData},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetLastError(0);
        EXPECT_EQ(nullptr, SetWinMetaFileBits(static_cast<UINT>(c.bytes.size()), c.bytes.data(), nullptr, &kPicture));
        EXPECT_EQ(DWORD(ERROR_INVALID_DATA), GetLastError());
    }
}

// Some writers count the placeable header into META_HEADER's Size: the
// records still end with META_EOF inside the data.
TEST(WmfConvert, SizeCountingThePlaceableHeaderIsRead)
{
    MetaBytes bytes = Picture().Finish();
    Patch32(bytes, 6, static_cast<uint32_t>(bytes.size() / 2 + 11));
    HENHMETAFILE metafile = SetWinMetaFileBits(static_cast<UINT>(bytes.size()), bytes.data(), nullptr, &kPicture);
    ASSERT_NE(nullptr, metafile);
    DeleteEnhMetaFile(metafile);
    Patch32(bytes, 6, static_cast<uint32_t>(bytes.size() / 2 + 12));
    EXPECT_EQ(nullptr, SetWinMetaFileBits(static_cast<UINT>(bytes.size()), bytes.data(), nullptr, &kPicture));
}

// Pictures of any extents convert, and the window still fills the frame:
// one smaller than a pixel of the reference device gets a viewport of one
// pixel (not an extent of zero, which SetViewportExtEx refuses); a
// placeable header of 1,696 x 1,200 inches at 1 unit per inch on the
// screen, or extents of 2^31 hundredths on a reference of 6,000 dpi, get a
// viewport whose reckoning passes 32 bits: it is taken in 64 and clamped.
TEST(WmfConvert, PicturesOfAnyExtentsConvertWithTheWindowFillingTheFrame)
{
    const struct {
        const char* what;
        LONG xExt, yExt;
        int logPixels;  // of a test reference device; 0: the screen, as the codec converts
        bool playedWhole;
    } cases[] = {
        {"smaller than a pixel", 1, 1, 96, false},
        {"1 unit per inch", 1696 * 2540, 1200 * 2540, 0, true},
        {"2^31 hundredths at 6,000 dpi", INT32_MAX, INT32_MAX, 6000, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ZAV::TestDeviceSettings settings;
        settings.logPixelsX = settings.logPixelsY = c.logPixels;
        HDC reference = c.logPixels ? ZAV::CreateTestDC(settings) : nullptr;
        const MetaBytes bytes = Picture().Finish();
        const METAFILEPICT picture{MM_ANISOTROPIC, c.xExt, c.yExt, nullptr};
        HENHMETAFILE metafile = SetWinMetaFileBits(static_cast<UINT>(bytes.size()), bytes.data(), reference, &picture);
        ASSERT_NE(nullptr, metafile);
        if (c.playedWhole) {
            HDC dc = Target();
            const RECT whole{0, 0, 8, 8};
            ASSERT_TRUE(PlayEnhMetaFile(dc, metafile, &whole));
            EXPECT_EQ(kBlack, PixelAt(dc, 0, 3));
            EXPECT_EQ(kRed, PixelAt(dc, 0, 4));
            EXPECT_EQ(kBlue, PixelAt(dc, 7, 7));
            DeleteDC(dc);
        }
        DeleteEnhMetaFile(metafile);
        if (reference)
            DeleteDC(reference);
    }
}

WmfBuilder NestedSaves(int count)
{
    WmfBuilder wmf;
    for (int i = 0; i < count; ++i)
        wmf.Record(META_SAVEDC, {});
    return wmf;
}

size_t SavesConverted(const MetaBytes& wmf)
{
    const std::vector<EnhRecord> records = Converted(wmf);
    return static_cast<size_t>(
        std::count_if(records.begin(), records.end(), [](const EnhRecord& r) { return r.type == EMR_SAVEDC; }));
}

// A save past the depth ceiling is passed over, as the player passes over
// EMR_SAVEDC there: the picture converts and draws, with the saves kept.
TEST(WmfConvert, SavesPastTheDepthCeilingArePassedOver)
{
    for (int saves : {256, 257, 301}) {
        SCOPED_TRACE(saves);
        WmfBuilder wmf = NestedSaves(saves);
        const MetaBytes bytes = RedLowerHalf(wmf).Finish();
        EXPECT_EQ(kRed, ConvertedPixel(bytes, 3, 7));
        EXPECT_EQ(size_t(std::min(saves, ZAV::kMaxSaveDepth)), SavesConverted(bytes));
    }
}

// The restores after saves passed over count only the saves kept, as the
// player's do: 255 saves, the clip made empty, 45 saves of which the first
// is kept, then a restore and the red band. A restore to the 256th save
// (one back, or level 256) keeps the empty clip; one to the 255th draws;
// level 257 names no save kept and is lost alone.
TEST(WmfConvert, RestoresAfterSavesPastTheDepthCeilingCountTheSavesKept)
{
    const struct {
        int level;
        COLORREF drawn;
    } cases[] = {{-1, kBlack}, {256, kBlack}, {-2, kRed}, {255, kRed}, {-45, kRed}, {257, kBlack}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        WmfBuilder wmf = NestedSaves(255);
        wmf.Record(META_INTERSECTCLIPRECT, {0, 0, 0, 0});
        for (int i = 0; i < 45; ++i)
            wmf.Record(META_SAVEDC, {});
        wmf.Record(META_RESTOREDC, {c.level});
        EXPECT_EQ(c.drawn, ConvertedPixel(RedLowerHalf(wmf).Finish(), 3, 7));
    }
}

// Deep saves in the old-style records no longer break them, so that a
// damaged carried original still gives way to them.
TEST(WmfConvert, DeepSavesBeforeADamagedCarriedOriginalsRecordsStillDraw)
{
    const MetaBytes bytes = CarriedEmf{BlueEmfWithSelectionOf11Bytes(), 40}.Finish(RedRecords(NestedSaves(301)));
    EXPECT_EQ(kRed, ConvertedPixel(bytes, 4, 4));
}

}  // namespace
