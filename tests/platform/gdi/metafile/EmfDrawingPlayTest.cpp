// The drawing records, a table of cases per record family: each metafile
// draws on a black 20 x 20 device one pixel per logical unit, and probes
// read where the records' own geometry puts ink. Then damaged records of
// every family fail the play, naming the record and its offset.
#include "platform/gdi/draw/Drawing.h"
#include "platform/gdi/draw/Paths.h"
#include "platform/gdi/draw/Shapes.h"
#include "support/EmfPlayProbes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace ZAVTest;
using namespace ZAV::Meta;

namespace {

// Each case is a whole metafile and its probes, each probe giving x, y and the colour expected
// there on the black device. In the poly records the four leading zeros are the bounds and the
// next value is the point count; P16 gives one 32-bit value per point, so EMR_POLYLINE16 follows
// its count of 2 with two values where EMR_POLYLINE needs four. Right and bottom edges are left
// out: EMR_RECTANGLE 2,2,12,8 inks up to (11,7) and leaves (12,8) black.
TEST(EmfDrawingPlay, EachRecordFamilyDrawsWhereItsGeometrySays)
{
    // The poly-polygon cases hold two polygons of four points each, eight in all. Both squares
    // wind the same way, so the default ALTERNATE mode leaves the inner square at (9,9) empty,
    // while EMR_SETPOLYFILLMODE 2 fills it. EMR_PIE and EMR_CHORD run counter-clockwise between
    // their radials: from (20,10) east to (10,0) north gives the north-east quarter, so (14,5) is
    // inked and (5,5) and (14,14) are not.
    const struct {
        const char* family;
        // The world transforms are six floats written as their bit patterns: 2, 0, 0, 2, then a
        // move of 4 on each axis. EMR_RECTANGLE 0,0,3,3 therefore covers 4 to 10, which inks (9,9)
        // and leaves (10,10) and (3,3) black. EMR_MODIFYWORLDTRANSFORM with mode 1 drops that
        // scale and move, so the same rectangle covers (0,0).
        MetaBytes bytes;
        // EMR_PAINTRGN carries 64 bytes of region data: a 32-byte header (size 32, type 1, two
        // rectangles, 32 bytes of them, bounds 0,0,20,20) followed by the rectangles (0,0,4,4) and
        // (10,10,14,14). That paints (2,2) and (12,12) but not (7,7), which lies between them.
        std::vector<Probe> probes;
    } cases[] = {
        // Lines: a line lights its first pixel, not its last.
        {"EMR_POLYLINE16",
         White().Values(EMR_POLYLINE16, {0, 0, 0, 0, 2, P16(2, 5), P16(12, 5)}).Finish(),
         {{2, 5, kWhite}, {11, 5, kWhite}, {12, 5, kBlack}, {6, 6, kBlack}}},
        {"EMR_POLYLINE",
         White().Values(EMR_POLYLINE, {0, 0, 0, 0, 2, 2, 5, 12, 5}).Finish(),
         {{2, 5, kWhite}, {11, 5, kWhite}, {12, 5, kBlack}}},
        {"EMR_MOVETOEX and EMR_LINETO",
         White().Values(EMR_MOVETOEX, {3, 1}).Values(EMR_LINETO, {3, 9}).Finish(),
         {{3, 1, kWhite}, {3, 8, kWhite}, {3, 9, kBlack}}},
        {"EMR_POLYLINETO16 from the current position",
         White().Values(EMR_MOVETOEX, {1, 1}).Values(EMR_POLYLINETO16, {0, 0, 0, 0, 1, P16(1, 10)}).Finish(),
         {{1, 5, kWhite}}},
        {"EMR_POLYBEZIER16 through its end points",
         White().Values(EMR_POLYBEZIER16, {0, 0, 0, 0, 4, P16(2, 15), P16(2, 2), P16(17, 2), P16(17, 15)}).Finish(),
         {{2, 14, kWhite}, {10, 5, kWhite}, {10, 10, kBlack}}},
        {"EMR_POLYBEZIERTO",
         White().Values(EMR_MOVETOEX, {2, 15}).Values(EMR_POLYBEZIERTO, {0, 0, 0, 0, 3, 2, 2, 17, 2, 17, 15}).Finish(),
         {{10, 5, kWhite}}},
        // Polygons and both fill modes: nested squares wound the same way.
        {"EMR_POLYGON16",
         Filled().Values(EMR_POLYGON16, {0, 0, 0, 0, 4, P16(2, 2), P16(10, 2), P16(10, 10), P16(2, 10)}).Finish(),
         {{2, 2, kWhite}, {9, 9, kWhite}, {10, 10, kBlack}}},
        {"EMR_POLYGON",
         Filled().Values(EMR_POLYGON, {0, 0, 0, 0, 3, 0, 0, 20, 0, 0, 20}).Finish(),
         {{2, 2, kWhite}, {18, 18, kBlack}}},
        {"EMR_POLYPOLYGON16 ALTERNATE",
         Filled()
             .Values(EMR_POLYPOLYGON16, {0, 0, 0, 0, 2, 8, 4, 4, P16(0, 0), P16(18, 0), P16(18, 18), P16(0, 18),
                                         P16(6, 6), P16(12, 6), P16(12, 12), P16(6, 12)})
             .Finish(),
         {{2, 2, kWhite}, {9, 9, kBlack}}},
        {"EMR_POLYPOLYGON WINDING",
         Filled()
             .Values(EMR_SETPOLYFILLMODE, {2})
             .Values(EMR_POLYPOLYGON, {0, 0, 0, 0, 2, 8, 4, 4, 0, 0, 18, 0, 18, 18, 0, 18, 6, 6, 12, 6, 12, 12, 6, 12})
             .Finish(),
         {{2, 2, kWhite}, {9, 9, kWhite}}},
        // Box shapes.
        {"EMR_RECTANGLE",
         White().Values(EMR_RECTANGLE, {2, 2, 12, 8}).Finish(),
         {{2, 2, kWhite}, {11, 7, kWhite}, {12, 8, kBlack}}},
        {"EMR_ELLIPSE",
         Filled().Values(EMR_ELLIPSE, {0, 0, 20, 20}).Finish(),
         {{10, 10, kWhite}, {1, 1, kBlack}, {10, 1, kWhite}}},
        {"EMR_ROUNDRECT",
         Filled().Values(EMR_ROUNDRECT, {0, 0, 20, 20, 10, 10}).Finish(),
         {{10, 10, kWhite}, {0, 0, kBlack}, {10, 0, kWhite}}},
        {"EMR_PIE: the quarter counter-clockwise from east to north",
         Filled().Values(EMR_PIE, {0, 0, 20, 20, 20, 10, 10, 0}).Finish(),
         {{14, 5, kWhite}, {5, 5, kBlack}, {14, 14, kBlack}}},
        {"EMR_CHORD",
         Filled().Values(EMR_CHORD, {0, 0, 20, 20, 20, 10, 0, 10}).Finish(),
         {{10, 5, kWhite}, {10, 15, kBlack}}},
        {"EMR_ARC",
         White().Values(EMR_ARC, {0, 0, 20, 20, 20, 10, 0, 10}).Finish(),
         {{10, 0, kWhite}, {10, 5, kBlack}, {10, 19, kBlack}}},
        {"EMR_SETPIXELV",
         EmfBuilder(kProbeFrame, kProbeFrame).Values(EMR_SETPIXELV, {4, 7, 0x0000FF}).Finish(),
         {{4, 7, kRed}, {5, 7, kBlack}}},
        // Objects: a deleted object stays selected; pens have widths.
        {"EMR_CREATEBRUSHINDIRECT, EMR_DELETEOBJECT",
         Filled()
             .Values(EMR_CREATEBRUSHINDIRECT, {1, 0, 0x0000FF, 0})
             .Values(EMR_SELECTOBJECT, {1})
             .Values(EMR_DELETEOBJECT, {1})
             .Values(EMR_RECTANGLE, {0, 0, 5, 5})
             .Finish(),
         {{2, 2, kRed}}},
        {"EMR_CREATEBRUSHINDIRECT hatched",
         Filled()
             .Values(EMR_SETBKMODE, {1})
             .Values(EMR_CREATEBRUSHINDIRECT, {1, 2, 0x0000FF, 0})
             .Values(EMR_SELECTOBJECT, {1})
             .Values(EMR_RECTANGLE, {0, 0, 8, 8})
             .Finish(),
         {{0, 4, kRed}, {0, 3, kBlack}}},
        {"EMR_CREATEPEN 5 wide",
         White()
             .Values(EMR_CREATEPEN, {1, 0, 5, 0, 0x0000FF})
             .Values(EMR_SELECTOBJECT, {1})
             .Values(EMR_MOVETOEX, {2, 10})
             .Values(EMR_LINETO, {18, 10})
             .Finish(),
         {{10, 8, kRed}, {10, 12, kRed}, {10, 13, kBlack}, {10, 7, kBlack}}},
        {"EMR_EXTCREATEPEN 5 wide, flat caps",
         White()
             .Values(EMR_EXTCREATEPEN, {1, 0, 0, 0, 0, 0x00010200, 5, 0, 0x0000FF, 0, 0})
             .Values(EMR_SELECTOBJECT, {1})
             .Values(EMR_MOVETOEX, {4, 10})
             .Values(EMR_LINETO, {16, 10})
             .Finish(),
         {{4, 10, kRed}, {3, 10, kBlack}, {15, 12, kRed}, {18, 10, kBlack}}},
        {"stock NULL_PEN draws nothing",
         EmfBuilder(kProbeFrame, kProbeFrame)
             .Values(EMR_SELECTOBJECT, {kNullPen})
             .Values(EMR_LINETO, {10, 10})
             .Finish(),
         {{0, 0, kBlack}, {5, 5, kBlack}}},
        // World transforms: 2 x scale and a move of 4.
        {"EMR_SETWORLDTRANSFORM",
         Filled()
             .Values(EMR_SETWORLDTRANSFORM, {0x40000000, 0, 0, 0x40000000, 0x40800000, 0x40800000})
             .Values(EMR_RECTANGLE, {0, 0, 3, 3})
             .Finish(),
         {{4, 4, kWhite}, {9, 9, kWhite}, {10, 10, kBlack}, {3, 3, kBlack}}},
        {"EMR_MODIFYWORLDTRANSFORM identity",
         Filled()
             .Values(EMR_SETWORLDTRANSFORM, {0x40000000, 0, 0, 0x40000000, 0x40800000, 0x40800000})
             .Values(EMR_MODIFYWORLDTRANSFORM, {0x3F800000, 0, 0, 0x3F800000, 0, 0, 1})
             .Values(EMR_RECTANGLE, {0, 0, 3, 3})
             .Finish(),
         {{0, 0, kWhite}, {4, 4, kBlack}}},
        // Paths.
        {"EMR_BEGINPATH ... EMR_FILLPATH",
         Filled()
             .Values(EMR_BEGINPATH, {})
             .Values(EMR_POLYGON16, {0, 0, 0, 0, 3, P16(0, 0), P16(16, 0), P16(0, 16)})
             .Values(EMR_ENDPATH, {})
             .Values(EMR_FILLPATH, {0, 0, 20, 20})
             .Finish(),
         {{2, 2, kWhite}, {15, 15, kBlack}}},
        {"EMR_STROKEPATH",
         White()
             .Values(EMR_BEGINPATH, {})
             .Values(EMR_MOVETOEX, {1, 4})
             .Values(EMR_LINETO, {10, 4})
             .Values(EMR_ENDPATH, {})
             .Values(EMR_STROKEPATH, {0, 0, 20, 20})
             .Finish(),
         {{5, 4, kWhite}, {5, 5, kBlack}}},
        {"EMR_SELECTCLIPPATH",
         Filled()
             .Values(EMR_BEGINPATH, {})
             .Values(EMR_RECTANGLE, {0, 0, 10, 10})
             .Values(EMR_ENDPATH, {})
             .Values(EMR_SELECTCLIPPATH, {RGN_COPY})
             .Values(EMR_RECTANGLE, {0, 0, 20, 20})
             .Finish(),
         {{5, 5, kWhite}, {15, 15, kBlack}}},
        // Regions: two rectangles.
        {"EMR_PAINTRGN",
         Filled()
             .Values(EMR_PAINTRGN, {0, 0, 20, 20, 64, 32, 1, 2, 32, 0, 0, 20, 20, 0, 0, 4, 4, 10, 10, 14, 14})
             .Finish(),
         {{2, 2, kWhite}, {12, 12, kWhite}, {7, 7, kBlack}}},
    };
    // A failed play reports the record it stopped at, and the message carries that record
    // alongside the case name.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.family);
        const PlayOutcome out = PlayAndProbe(c.bytes, c.probes);
        EXPECT_TRUE(out.played) << "stopped at record " << out.record;
    }
}

// The path is part of the state EMR_SAVEDC keeps and EMR_RESTOREDC puts
// back whole, as the platform's player has it: a bracket opened after the
// save is gone after the restore, so that the end and fill after it find
// none; one open at the save comes back without the shapes added since; an
// ended path comes back after a call used it up.
TEST(EmfDrawingPlay, SavedStatesHoldThePathAsItStood)
{
    // Appends the square from (from,from) to (to,to) as one EMR_POLYGON16 and returns the same
    // builder so that calls can chain.
    const auto square = [](EmfBuilder& emf, int from, int to) -> EmfBuilder& {
        return emf.Values(EMR_POLYGON16, {0, 0, 0, 0, 4, P16(from, from), P16(to, from), P16(to, to), P16(from, to)});
    };
    // With saved set, the bracket opens between EMR_SAVEDC and EMR_RESTOREDC -1. The restore drops
    // the bracket, so EMR_ENDPATH and EMR_FILLPATH find no path and are passed over, leaving (5,5)
    // black; without the pair, the same records fill the square from 2 to 10.
    const auto openedAfterTheSave = [&](bool saved) {
        EmfBuilder emf = Filled();
        if (saved)
            emf.Values(EMR_SAVEDC, {});
        square(emf.Values(EMR_BEGINPATH, {}), 2, 10);
        if (saved)
            emf.Values(EMR_RESTOREDC, {-1});
        return emf.Values(EMR_ENDPATH, {}).Values(EMR_FILLPATH, {0, 0, 20, 20}).Finish();
    };
    // The bracket is open at the save and holds the square 2 to 8. The restore brings back only
    // that square, so the fill leaves the square 12 to 18, added after the save, black.
    const auto addedAfterTheSave = [&] {
        EmfBuilder emf = Filled();
        square(emf.Values(EMR_BEGINPATH, {}), 2, 8).Values(EMR_SAVEDC, {});
        square(emf, 12, 18).Values(EMR_RESTOREDC, {-1});
        return emf.Values(EMR_ENDPATH, {}).Values(EMR_FILLPATH, {0, 0, 20, 20}).Finish();
    };
    // The path is ended before the save and discarded after it. The restore brings the ended path
    // back, so the fill still draws the square 2 to 10.
    const auto abortedAfterTheSave = [&] {
        EmfBuilder emf = Filled();
        square(emf.Values(EMR_BEGINPATH, {}), 2, 10).Values(EMR_ENDPATH, {});
        emf.Values(EMR_SAVEDC, {}).Values(EMR_ABORTPATH, {}).Values(EMR_RESTOREDC, {-1});
        return emf.Values(EMR_FILLPATH, {0, 0, 20, 20}).Finish();
    };
    const struct {
        const char* name;
        MetaBytes bytes;
        std::vector<Probe> probes;
        // The record types the play is expected to pass over, in any order.
        std::vector<DWORD> passedOver;
    } cases[] = {
        {"a bracket opened after the save", openedAfterTheSave(true), {{5, 5, kBlack}}, {EMR_FILLPATH, EMR_ENDPATH}},
        {"the same without the save and restore", openedAfterTheSave(false), {{5, 5, kWhite}}, {}},
        {"a shape added to the bracket after the save", addedAfterTheSave(), {{5, 5, kWhite}, {15, 15, kBlack}}, {}},
        {"an ended path aborted after the save", abortedAfterTheSave(), {{5, 5, kWhite}, {15, 15, kBlack}}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const PlayOutcome out = PlayAndProbe(c.bytes, c.probes);
        EXPECT_TRUE(out.played);
        // Sorting the expected copy lets a case list its types in any order. The comparison then
        // holds only if out.passedOver comes back in ascending order.
        std::vector<DWORD> passedOver = c.passedOver;
        std::sort(passedOver.begin(), passedOver.end());
        EXPECT_EQ(passedOver, out.passedOver);
    }
}

// The play's path is its own: a bracket the target DC has open when the
// play begins is still open, with its shapes, when it ends.
TEST(EmfDrawingPlay, APlayLeavesTheTargetsOwnPath)
{
    ZAV::TestDeviceSettings settings;
    settings.width = settings.height = 20;
    HDC dc = ZAV::CreateTestDC(settings);
    // With the null pen and the white brush, the target's own fill later paints a plain white
    // square with no outline.
    SelectObject(dc, GetStockObject(NULL_PEN));
    SelectObject(dc, GetStockObject(WHITE_BRUSH));
    // Inside the open bracket, Rectangle adds 12,12,18,18 to the target's path and draws nothing.
    ASSERT_TRUE(BeginPath(dc));
    Rectangle(dc, 12, 12, 18, 18);
    const MetaBytes bytes = Filled()
                                .Values(EMR_BEGINPATH, {})
                                .Values(EMR_RECTANGLE, {2, 2, 8, 8})
                                .Values(EMR_ENDPATH, {})
                                .Values(EMR_FILLPATH, {0, 0, 20, 20})
                                .Finish();
    HENHMETAFILE metafile = SetEnhMetaFileBits(static_cast<UINT>(bytes.size()), bytes.data());
    const RECT whole{0, 0, 20, 20};
    EXPECT_TRUE(PlayEnhMetaFile(dc, metafile, &whole));
    EXPECT_EQ(kWhite, PixelAt(dc, 4, 4));
    // (14,14) is still black, so the play did not fill the target's rectangle. EndPath and
    // FillPath succeeding next shows that the bracket survived the play with its shape.
    EXPECT_EQ(kBlack, PixelAt(dc, 14, 14));
    ASSERT_TRUE(EndPath(dc));
    ASSERT_TRUE(FillPath(dc));
    EXPECT_EQ(kWhite, PixelAt(dc, 14, 14));
    DeleteEnhMetaFile(metafile);
    DeleteDC(dc);
}

TEST(EmfDrawingPlay, TextDrawsInTheTextAndBackgroundColours)
{
    // "II" at (1, 1), 16 units high, white on an opaque red background.
    MetaBytes font = {82, 0, 0, 0, 104, 0, 0, 0, 1, 0, 0, 0, 0xF0, 0xFF, 0xFF, 0xFF};  // height -16
    // The 104-byte font record holds the type, the size, object index 1 (named later by
    // EMR_SELECTOBJECT) and then the LOGFONTW from offset 12. Its negative height asks for a
    // character height of 16.
    font.resize(104, 0);
    font[28] = 0x90, font[29] = 0x01;  // weight 400
    const char* face = "DejaVu Sans";
    // The face name starts at offset 40 as UTF-16. Each ASCII character fills the low byte of its
    // pair, and the zeros left by resize end the name.
    for (size_t i = 0; face[i]; ++i)
        font[40 + 2 * i] = static_cast<uint8_t>(face[i]);
    // The EMRTEXT begins at offset 36 with the reference point, followed by the character count
    // and the offset of the characters, counted from the record's start. The remaining fields stay
    // zero, so no advances are given; the two characters at 76 and 78 end the record.
    MetaBytes text = {84, 0, 0, 0, 80, 0, 0, 0};
    text.resize(80, 0);
    Patch32(text, 36, 1), Patch32(text, 40, 1);   // the reference point
    Patch32(text, 44, 2), Patch32(text, 48, 76);  // two characters at 76
    text[76] = 'I', text[78] = 'I';
    // Background mode 2 makes the background opaque, so the cells behind the glyphs take the
    // background colour 0x0000FF, which a COLORREF reads as red.
    const MetaBytes bytes = EmfBuilder(kProbeFrame, kProbeFrame)
                                .Raw(font)
                                .Values(EMR_SELECTOBJECT, {1})
                                .Values(EMR_SETTEXTCOLOR, {0xFFFFFF})
                                .Values(EMR_SETBKCOLOR, {0x0000FF})
                                .Values(EMR_SETBKMODE, {2})
                                .Raw(text)
                                .Finish();
    ZAV::TestDeviceSettings settings;
    settings.width = settings.height = 20;
    HDC dc = ZAV::CreateTestDC(settings);
    HENHMETAFILE metafile = SetEnhMetaFileBits(static_cast<UINT>(bytes.size()), bytes.data());
    const RECT whole{0, 0, 20, 20};
    ASSERT_TRUE(PlayEnhMetaFile(dc, metafile, &whole));
    // The counts only bound the ink from below, so the test does not depend on the exact shapes of
    // the face's glyphs.
    int white = 0, red = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) {
            white += PixelAt(dc, x, y) == kWhite;
            red += PixelAt(dc, x, y) == kRed;
        }
    EXPECT_GT(white, 10);                    // the glyphs' stems
    EXPECT_GT(red, 40);                      // the opaque background behind them
    EXPECT_EQ(kBlack, PixelAt(dc, 19, 19));  // past the text
    EXPECT_EQ(kBlack, PixelAt(dc, 0, 0));    // above and left of the reference point
    // Exactly one recorded string is expected, and it holds both characters.
    const auto texts = ZAV::GetRecordedTexts(dc);
    ASSERT_EQ(1u, texts.size());
    EXPECT_EQ("II", texts[0].text);
    DeleteEnhMetaFile(metafile);
    DeleteDC(dc);
}

TEST(EmfDrawingPlay, DamagedRecordsOfEveryFamilyFailThePlayAtTheirOffset)
{
    // record is compared with out.record, which the families test compares with a record type, so
    // it holds the type of the record the play stops at.
    const struct {
        // Each record claims more than it holds: 100 points followed by one value; a 32-bit count
        // of -1; one polygon of 4 points under a total of 5; 0x40000000 four-byte polygon counts,
        // 2^32 bytes; an EMR_PIE with its box but no radials; 1000 pen style entries where none
        // follow.
        const char* family;
        MetaBytes bytes;
        // The first EMR_EXTTEXTOUTW asks for 50 characters at offset 76, where its values end. The
        // second fits its one character but puts its advances at offset 400. EMR_PAINTRGN claims
        // nine rectangles but ends with the region header.
        DWORD record;
    } cases[] = {
        {"count past the record",
         EmfBuilder(kProbeFrame, kProbeFrame).Values(EMR_POLYLINE16, {0, 0, 0, 0, 100, 0}).Finish(), 87},
        {"32-bit count past the record",
         EmfBuilder(kProbeFrame, kProbeFrame).Values(EMR_POLYLINE, {0, 0, 0, 0, -1, 0, 0}).Finish(), 4},
        {"polygon counts not summing to the total",
         EmfBuilder(kProbeFrame, kProbeFrame).Values(EMR_POLYPOLYGON16, {0, 0, 0, 0, 1, 5, 4, 0, 0, 0, 0}).Finish(),
         91},
        {"polygon count array past the record",
         EmfBuilder(kProbeFrame, kProbeFrame).Values(EMR_POLYPOLYGON, {0, 0, 0, 0, 0x40000000, 1}).Finish(), 8},
        {"box record cut short", EmfBuilder(kProbeFrame, kProbeFrame).Values(EMR_PIE, {0, 0, 10, 10}).Finish(), 47},
        {"style entries past the record",
         EmfBuilder(kProbeFrame, kProbeFrame).Values(EMR_EXTCREATEPEN, {1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1000}).Finish(),
         95},
        {"text past the record",
         EmfBuilder(kProbeFrame, kProbeFrame)
             .Values(EMR_EXTTEXTOUTW, {0, 0, 0, 0, 1, 0, 0, 0, 0, 50, 76, 0, 0, 0, 0, 0, 0})
             .Finish(),
         84},
        {"advances past the record",
         EmfBuilder(kProbeFrame, kProbeFrame)
             .Values(EMR_EXTTEXTOUTW, {0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 76, 0, 0, 0, 0, 0, 400, 65})
             .Finish(),
         84},
        {"region count past the record",
         EmfBuilder(kProbeFrame, kProbeFrame)
             .Values(EMR_PAINTRGN, {0, 0, 20, 20, 48, 32, 1, 9, 0, 0, 0, 0, 0})
             .Finish(),
         74},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.family);
        const PlayOutcome out = PlayAndProbe(c.bytes, {});
        EXPECT_FALSE(out.played);
        EXPECT_EQ(c.record, out.record);
        // The damage fails the whole play with ERROR_INVALID_DATA.
        EXPECT_EQ(DWORD(ERROR_INVALID_DATA), out.error);
        // Each metafile holds only the damaged record after what EmfBuilder(kProbeFrame,
        // kProbeFrame) writes first, so every case reports the same offset.
        EXPECT_EQ(108u, ZAV::GetLastUnplayedRecordOffset());
    }
}

TEST(EmfDrawingPlay, ALineUnderATransformThatCannotBeInvertedIsPassedOver)
{
    // A zero matrix cannot be inverted. With one passed-over record expected, the zero transform
    // itself is taken and only the line under it is dropped; the identity set afterwards lets the
    // line along row 2 ink (5,2).
    const PlayOutcome out = PlayAndProbe(White()
                                             .Values(EMR_SETWORLDTRANSFORM, {0, 0, 0, 0, 0, 0})
                                             .Values(EMR_LINETO, {5, 5})
                                             .Values(EMR_SETWORLDTRANSFORM, {0x3F800000, 0, 0, 0x3F800000, 0, 0})
                                             .Values(EMR_MOVETOEX, {0, 2})
                                             .Values(EMR_LINETO, {10, 2})
                                             .Finish(),
                                         {{5, 2, kWhite}});
    EXPECT_TRUE(out.played);
    EXPECT_EQ(std::vector<DWORD>{54}, ZAV::GetLastPassedOverRecords());
}

}  // namespace
