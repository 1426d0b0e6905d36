// The player: mapping modes, records passed over with the rest of the
// picture drawn, and damaged metafiles failing with the type and offset of
// the record they stopped at.
#include "platform/LastError.h"
#include "platform/gdi/Metafiles.h"
#include "platform/gdi/metafile/play/EmfPlayer.h"
#include "support/GdiPixels.h"
#include "support/MetafileBuilder.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

using namespace ZAVTest;
using namespace ZAV::Meta;

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlack = RGB(0, 0, 0);

// 20 x 20 pixels of the screen stand-in.
constexpr int32_t kFrame = 529;

// Records no part of the layer plays ([MS-EMF] 2.1.1), and a type past them all.
constexpr uint32_t EMR_GLSRECORD = 102;
constexpr uint32_t EMR_EXTESCAPE = 106;
constexpr uint32_t kPastTheTable = 200;

MetaBytes RedDib()
{
    return MakeDib(24, 1, 1, [](int, int) { return 0xFF0000u; });
}

struct Played {
    BOOL result = FALSE;
    DWORD error = 0;
    DWORD record = 0;
    HDC dc = nullptr;
};

Played Play(const MetaBytes& bytes)
{
    Played played;
    ZAV::TestDeviceSettings settings;
    settings.width = settings.height = 20;
    played.dc = ZAV::CreateTestDC(settings);
    HENHMETAFILE metafile = SetEnhMetaFileBits(static_cast<UINT>(bytes.size()), bytes.data());
    const RECT whole{0, 0, 20, 20};
    SetLastError(0);
    played.result = PlayEnhMetaFile(played.dc, metafile, &whole);
    played.error = GetLastError();
    played.record = ZAV::GetLastUnplayedRecord();
    DeleteEnhMetaFile(metafile);
    return played;
}

TEST(EmfPlayer, IsotropicMappingTakesTheSmallerScaleAndSettingsArePassedOver)
{
    EmfBuilder emf(kFrame, kFrame);
    emf.Values(EMR_GDICOMMENT, {0})
        .Values(EMR_SETBKMODE, {1})
        .Values(EMR_SETPOLYFILLMODE, {1})
        .Values(EMR_SETROP2, {13})
        .Values(EMR_SETTEXTALIGN, {0})
        .Values(EMR_SETTEXTCOLOR, {0});
    emf.Values(EMR_SETBKCOLOR, {0}).Values(EMR_SETSTRETCHBLTMODE, {4});
    emf.Values(EMR_SETMAPMODE, {MM_ISOTROPIC})
        .Values(EMR_SETWINDOWEXTEX, {10, 10})
        .Values(EMR_SETVIEWPORTEXTEX, {20, 40})
        .Values(EMR_SETVIEWPORTORGEX, {2, 0});
    emf.StretchDIBits(0, 0, 5, 5, 0, 0, 1, 1, RedDib(), 0);
    const Played played = Play(emf.Finish());
    ASSERT_TRUE(played.result);
    // Both axes scale by 2 (the smaller of 20/10 and 40/10), moved 2 right.
    EXPECT_EQ(kBlack, PixelAt(played.dc, 1, 0));
    EXPECT_EQ(kRed, PixelAt(played.dc, 2, 0));
    EXPECT_EQ(kRed, PixelAt(played.dc, 11, 9));
    EXPECT_EQ(kBlack, PixelAt(played.dc, 12, 9));
    EXPECT_EQ(kBlack, PixelAt(played.dc, 2, 10));
    DeleteDC(played.dc);
}

MetaBytes DeepSave()
{
    EmfBuilder emf(kFrame, kFrame);
    for (int i = 0; i < 300; ++i)
        emf.Values(EMR_SAVEDC, {});
    return emf.Finish();
}

// A record of the type with the values given, as it stands.
MetaBytes RecordOf(uint32_t type, std::initializer_list<uint32_t> values)
{
    MetaBytes record;
    Put32(record, type);
    Put32(record, static_cast<uint32_t>(8 + 4 * values.size()));
    for (uint32_t v : values)
        Put32(record, v);
    return record;
}

TEST(EmfPlayer, RecordsThatCannotBePlayedArePassedOverAndTheNextIsPlayed)
{
    const MetaBytes dib = RedDib();
    const MetaBytes rle = MakeDib(
        8, 2, 2, [](int, int) { return 0u; }, {0, 0xFFFFFF}, 1);
    const auto stretch = [&](size_t at, uint32_t value) {
        EmfBuilder emf(kFrame, kFrame);
        emf.StretchDIBits(0, 0, 20, 20, 0, 0, 1, 1, dib, 0);
        MetaBytes bytes = emf.Finish();
        bytes.resize(bytes.size() - 20);  // the record without EMR_EOF
        bytes.erase(bytes.begin(), bytes.begin() + 108);
        Patch32(bytes, at, value);
        return bytes;
    };
    const struct {
        const char* name;
        MetaBytes record;
        DWORD passedOver;  // the type the play names as passed over; 0 where another branch may play it
    } cases[] = {
        // Records no player of this layer draws.
        {"a type past the table", RecordOf(kPastTheTable, {1, 2, 3}), kPastTheTable},
        {"EMR_GLSRECORD", RecordOf(EMR_GLSRECORD, {0}), EMR_GLSRECORD},
        {"EMR_EXTESCAPE", RecordOf(EMR_EXTESCAPE, {0, 0}), EMR_EXTESCAPE},
        {"EMF+ records inside a comment", RecordOf(EMR_GDICOMMENT, {8, 0x2B464D45, 0x00000000}), EMR_GDICOMMENT},
        // Values the records cannot be drawn with.
        {"zero window extent", RecordOf(EMR_SETWINDOWEXTEX, {0, 5}), EMR_SETWINDOWEXTEX},
        {"RestoreDC without SaveDC", RecordOf(EMR_RESTOREDC, {uint32_t(-1)}), EMR_RESTOREDC},
        {"world transform of infinity", RecordOf(EMR_SETWORLDTRANSFORM, {0x7F800000, 0, 0, 0x3F800000, 0, 0}),
         EMR_SETWORLDTRANSFORM},
        {"transform mode 9", RecordOf(EMR_MODIFYWORLDTRANSFORM, {0x3F800000, 0, 0, 0x3F800000, 0, 0, 9}),
         EMR_MODIFYWORLDTRANSFORM},
        {"object index 0", RecordOf(EMR_CREATEBRUSHINDIRECT, {0, 0, 0, 0}), EMR_CREATEBRUSHINDIRECT},
        {"object index past the table", RecordOf(EMR_CREATEPEN, {70000, 0, 1, 0, 0}), EMR_CREATEPEN},
        {"selecting an empty index", RecordOf(EMR_SELECTOBJECT, {5}), EMR_SELECTOBJECT},
        {"deleting an empty index", RecordOf(EMR_DELETEOBJECT, {5}), 0},
        {"polygon of no figures", RecordOf(EMR_POLYPOLYGON, {0, 0, 0, 0, 0, 0}), EMR_POLYPOLYGON},
        // Records other parts of the layer may come to play.
        {"text of glyph numbers",
         RecordOf(EMR_EXTTEXTOUTW, {0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 76, 0x10, 0, 0, 0, 0, 0, 65}), 0},
        {"pattern brush", RecordOf(EMR_CREATEDIBPATTERNBRUSHPT, {1, 0, 0, 0, 0, 0}), 0},
        {"user-styled pen", RecordOf(EMR_CREATEPEN, {1, 7, 1, 0, 0}), 0},
        {"R2_XORPEN line mix", RecordOf(EMR_SETROP2, {7}), 0},
        {"palette colours", stretch(64, 1), 0},
        {"other raster operation", stretch(68, 0x008800C6), 0},
        {"mirrored destination", stretch(72, static_cast<uint32_t>(-20)), 0},
        {"16-bit DIB", stretch(80 + 12, 0x00100001), 0},
        {"BI_RLE8 DIB",
         [&] {
             EmfBuilder emf(kFrame, kFrame);
             emf.StretchDIBits(0, 0, 2, 2, 0, 0, 2, 2, rle, 2);
             MetaBytes bytes = emf.Finish();
             return MetaBytes(bytes.begin() + 108, bytes.end() - 20);
         }(),
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EmfBuilder emf(kFrame, kFrame);
        emf.Raw(c.record).StretchDIBits(0, 0, 20, 20, 0, 0, 1, 1, dib, 0);
        const Played played = Play(emf.Finish());
        EXPECT_TRUE(played.result);
        EXPECT_EQ(kRed, PixelAt(played.dc, 10, 10));
        if (c.passedOver != 0) {
            EXPECT_EQ(std::vector<DWORD>{c.passedOver}, ZAV::GetLastPassedOverRecords());
        }
        DeleteDC(played.dc);
    }
}

TEST(EmfPlayer, DeepSavesPastTheCeilingArePassedOver)
{
    const Played played = Play(DeepSave());
    EXPECT_TRUE(played.result);
    EXPECT_EQ(std::vector<DWORD>{EMR_SAVEDC}, ZAV::GetLastPassedOverRecords());
    DeleteDC(played.dc);
}

// A zigzag of 60,000 points (no two segments in line, so that every point
// stays in the path): about 120,000 path elements.
MetaBytes LongZigzag()
{
    constexpr uint32_t kPoints = 60000;
    MetaBytes zigzag;
    Put32(zigzag, EMR_POLYLINE16), Put32(zigzag, 28 + 4 * kPoints);
    for (uint32_t v : {0u, 0u, 0u, 0u, kPoints})
        Put32(zigzag, v);
    for (uint32_t i = 0; i < kPoints; ++i)
        Put16(zigzag, i % 20000), Put16(zigzag, (i / 20000) * 10 + (i % 2) * 5);
    return zigzag;
}

// The zigzag in a path bracket when bracketed, then 64 saves and a restore
// of 16 of them.
MetaBytes SavesOfALongPath(bool bracketed)
{
    EmfBuilder emf(kFrame, kFrame);
    if (bracketed)
        emf.Values(EMR_BEGINPATH, {});
    emf.Raw(LongZigzag());
    for (int i = 0; i < 64; ++i)
        emf.Values(EMR_SAVEDC, {});
    return emf.Values(EMR_RESTOREDC, {-16}).Finish();
}

// Each save copies the open bracket as it stands: saves whose copies would
// hold more path than the ceiling are passed over, those before them kept.
TEST(EmfPlayer, SavesPastThePathCeilingArePassedOver)
{
    Played played = Play(SavesOfALongPath(true));
    EXPECT_TRUE(played.result);
    EXPECT_EQ(std::vector<DWORD>{EMR_SAVEDC}, ZAV::GetLastPassedOverRecords());
    DeleteDC(played.dc);
    played = Play(SavesOfALongPath(false));
    EXPECT_TRUE(played.result);
    EXPECT_EQ(std::vector<DWORD>{}, ZAV::GetLastPassedOverRecords());
    DeleteDC(played.dc);
}

// A restore frees the copy its save made, but not the time the copy took:
// saving and restoring one long open path over and over stops at the same
// ceiling as keeping the copies, so that a file of such pairs cannot spend
// its every record copying the path.
TEST(EmfPlayer, SavesAndRestoresOfALongPathStopAtThePathCeiling)
{
    EmfBuilder emf(kFrame, kFrame);
    emf.Values(EMR_BEGINPATH, {}).Raw(LongZigzag());
    for (int i = 0; i < 40; ++i)
        emf.Values(EMR_SAVEDC, {}).Values(EMR_RESTOREDC, {-1});
    const Played played = Play(emf.Finish());
    EXPECT_TRUE(played.result);
    EXPECT_EQ((std::vector<DWORD>{EMR_SAVEDC, EMR_RESTOREDC}), ZAV::GetLastPassedOverRecords());
    DeleteDC(played.dc);
}

TEST(EmfPlayer, DamagedRecordsFailThePlayNamingTheirTypeAndOffset)
{
    const MetaBytes dib = RedDib();
    const auto picture = [&] {
        EmfBuilder emf(kFrame, kFrame);
        emf.Values(EMR_SAVEDC, {});
        emf.StretchDIBits(0, 0, 20, 20, 0, 0, 1, 1, dib, 0);
        return emf.Finish();
    };
    const auto with = [&](size_t at, uint32_t value) {
        MetaBytes bytes = picture();
        Patch32(bytes, at, value);
        return bytes;
    };
    constexpr uint32_t kRecord = 116;  // the EMR_STRETCHDIBITS record, after the header and EMR_SAVEDC
    const struct {
        const char* name;
        MetaBytes bytes;
        DWORD record;
        DWORD offset;
    } cases[] = {
        {"record size 4", with(kRecord + 4, 4), 81, kRecord},
        {"record size not a multiple of 4", with(kRecord + 4, 126), 81, kRecord},
        {"record past the data", with(kRecord + 4, 0x10000), 81, kRecord},
        {"record smaller than its fixed fields", with(kRecord + 4, 76), 81, kRecord},
        {"DIB header past the record", with(kRecord + 48, 0x1000), 81, kRecord},
        {"DIB bits past the record", with(kRecord + 60, 0x1000), 81, kRecord},
        {"bits short of the rows", with(kRecord + 80 + 8, 2), 81, kRecord},
        {"DIB of 100000 x 100000", with(kRecord + 80 + 4, 100000), 81, kRecord},
        {"comment data past the record", EmfBuilder(kFrame, kFrame).Values(EMR_GDICOMMENT, {100}).Finish(),
         EMR_GDICOMMENT, 108},
        {"no EMR_EOF",
         [&] {
             MetaBytes bytes = picture();
             bytes[bytes.size() - 20] = 70;  // the end record becomes a comment
             return bytes;
         }(),
         0, 260},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Played played = Play(c.bytes);
        EXPECT_FALSE(played.result);
        EXPECT_EQ(DWORD(ERROR_INVALID_DATA), played.error);
        EXPECT_EQ(c.record, played.record);
        EXPECT_EQ(c.offset, ZAV::GetLastUnplayedRecordOffset());
        DeleteDC(played.dc);
    }
}

TEST(EmfPlayer, HeadersThatDescribeNoPlayablePictureAreRefused)
{
    const auto header = [](size_t at, uint32_t value) {
        MetaBytes bytes = EmfBuilder(kFrame, kFrame).Finish();
        Patch32(bytes, at, value);
        return bytes;
    };
    const struct {
        const char* name;
        MetaBytes bytes;
    } cases[] = {
        {"too short",
         [] {
             MetaBytes bytes = EmfBuilder(kFrame, kFrame).Finish();
             bytes.resize(80);
             return bytes;
         }()},
        {"no signature", header(40, 0x20202020)},
        {"more bytes than there are", header(48, 4096)},
        {"header size not a multiple of 4", header(4, 106)},
        {"zero device millimetres", header(80, 0)},
        {"zero device pixels", header(76, 0)},
        {"inverted frame", header(32, static_cast<uint32_t>(-1))},
        {"description past the header",
         [&] {
             MetaBytes bytes = header(60, 40);
             Patch32(bytes, 64, 100);
             return bytes;
         }()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HENHMETAFILE metafile = SetEnhMetaFileBits(static_cast<UINT>(c.bytes.size()), c.bytes.data());
        EXPECT_EQ(0u, GetEnhMetaFileHeader(metafile, 0, nullptr));
        const Played played = Play(c.bytes);
        EXPECT_FALSE(played.result);
        EXPECT_EQ(1u, played.record);
        DeleteDC(played.dc);
        DeleteEnhMetaFile(metafile);
    }
}

// A placeholder's frame spans one unit or none: either is a picture of no
// pixels that plays, the one unit's drawing and the empty frame's alike
// placed from the frame's corner.
TEST(EmfPlayer, FramesOfOneUnitOrNoneArePlayed)
{
    for (int32_t side : {0, 1}) {
        SCOPED_TRACE(side);
        EmfBuilder emf(side, side);
        emf.StretchDIBits(-2, -2, 4, 4, 0, 0, 1, 1, RedDib(), 0);
        const MetaBytes bytes = emf.Finish();
        HENHMETAFILE metafile = SetEnhMetaFileBits(static_cast<UINT>(bytes.size()), bytes.data());
        ENHMETAHEADER header{};
        EXPECT_NE(0u, GetEnhMetaFileHeader(metafile, sizeof header, &header));
        DeleteEnhMetaFile(metafile);
        const Played played = Play(bytes);
        EXPECT_TRUE(played.result);
        EXPECT_EQ(kRed, PixelAt(played.dc, 0, 0));
        DeleteDC(played.dc);
    }
}

}  // namespace
