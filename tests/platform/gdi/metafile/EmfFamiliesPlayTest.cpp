// Record families played as the platform plays them, a table of cases per
// family: arcs in both directions, every mapping mode and the extent
// scalings, world transforms in every mode. Each metafile draws white on a
// black 20 x 20 device one pixel per reference-device pixel (96 dpi), and
// probes read where the records' geometry puts ink.
#include "support/EmfPlayProbes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace ZAVTest;
using namespace ZAV::Meta;

namespace {

// The EMR_SETARCDIRECTION value these cases use for clockwise. Cases that do not set it run
// counter-clockwise, as the first case shows.
constexpr int32_t kClockwise = 2;

// Four point-type bytes as one 32-bit value.
int32_t Types(uint8_t a, uint8_t b = 0, uint8_t c = 0, uint8_t d = 0)
{
    // a lands in the lowest byte, so in the little-endian record the types follow in the order
    // given. Types(kLine | kClose) writes one type byte and three zero bytes.
    return int32_t(uint32_t(a) | uint32_t(b) << 8 | uint32_t(c) << 16 | uint32_t(d) << 24);
}

struct Case {
    const char* name;
    MetaBytes bytes;
    std::vector<Probe> probes;
    // This list is compared without sorting, so several types must be listed in the order
    // out.passedOver returns them.
    std::vector<DWORD> passedOver = {};  // the record types the play passes over
};

// Checks for each case that the play ran to its end, that every probe matches, and that exactly
// the listed record types were passed over.
void PlayAll(const std::vector<Case>& cases)
{
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PlayOutcome out = PlayAndProbe(c.bytes, c.probes);
        EXPECT_TRUE(out.played) << "stopped at record " << out.record;
        EXPECT_EQ(c.passedOver, out.passedOver);
    }
}

// EMR_ANGLEARC takes a centre of (10,10), a radius of 8 and two floats as bits. From (2,10) a line
// runs to the start point (18,10). A sweep of +90 ends at (10,2) even though the direction is
// clockwise, and the line to (10,6) inks (10,4); a sweep of -90 ends at (10,18) instead.
TEST(EmfFamiliesPlay, ArcsRunInTheArcDirection)
{
    // The box is 0,0,20,20, and the radials from (20,10) to (0,10) pass (10,0) counter-clockwise
    // and (10,19) clockwise. EMR_ARCTO draws a line from (10,10) to the arc's start, then runs
    // clockwise through south and west to the north point; EMR_LINETO (10,5) starts there, so
    // (10,3) is inked and the north-east quarter at (16,3) is not.
    PlayAll({
        {"EMR_ARC counter-clockwise from east to west passes north",
         White().Values(EMR_ARC, {0, 0, 20, 20, 20, 10, 0, 10}).Finish(),
         {{10, 0, kWhite}, {10, 19, kBlack}}},
        {"EMR_ARC clockwise passes south",
         White().Values(EMR_SETARCDIRECTION, {kClockwise}).Values(EMR_ARC, {0, 0, 20, 20, 20, 10, 0, 10}).Finish(),
         {{10, 19, kWhite}, {10, 0, kBlack}}},
        {"EMR_PIE clockwise from east to north: three quarters",
         Filled().Values(EMR_SETARCDIRECTION, {kClockwise}).Values(EMR_PIE, {0, 0, 20, 20, 20, 10, 10, 0}).Finish(),
         {{5, 5, kWhite}, {14, 14, kWhite}, {5, 14, kWhite}, {14, 5, kBlack}}},
        {"EMR_CHORD clockwise from east to west: the south half",
         Filled().Values(EMR_SETARCDIRECTION, {kClockwise}).Values(EMR_CHORD, {0, 0, 20, 20, 20, 10, 0, 10}).Finish(),
         {{10, 15, kWhite}, {10, 5, kBlack}}},
        {"EMR_ARCTO clockwise, joined to the current position, moving it to the arc's end",
         White()
             .Values(EMR_SETARCDIRECTION, {kClockwise})
             .Values(EMR_MOVETOEX, {10, 10})
             .Values(EMR_ARCTO, {0, 0, 20, 20, 20, 10, 10, 0})
             .Values(EMR_LINETO, {10, 5})
             .Finish(),
         {{15, 10, kWhite}, {10, 19, kWhite}, {0, 10, kWhite}, {10, 3, kWhite}, {16, 3, kBlack}}},
        {"the direction is kept by SaveDC and put back by RestoreDC",
         White()
             .Values(EMR_SAVEDC, {})
             .Values(EMR_SETARCDIRECTION, {kClockwise})
             .Values(EMR_RESTOREDC, {-1})
             .Values(EMR_ARC, {0, 0, 20, 20, 20, 10, 0, 10})
             .Finish(),
         {{10, 0, kWhite}, {10, 19, kBlack}}},
        // AngleArc sweeps by the sign of its sweep, whatever the direction.
        {"EMR_ANGLEARC of 90 degrees: a line to the start, then north-east",
         White()
             .Values(EMR_SETARCDIRECTION, {kClockwise})
             .Values(EMR_MOVETOEX, {2, 10})
             .Values(EMR_ANGLEARC, {10, 10, 8, FloatBits(0), FloatBits(90)})
             .Values(EMR_LINETO, {10, 6})
             .Finish(),
         {{5, 10, kWhite}, {10, 4, kWhite}, {10, 18, kBlack}}},
        {"EMR_ANGLEARC of -90 degrees runs south-east",
         White()
             .Values(EMR_MOVETOEX, {2, 10})
             .Values(EMR_ANGLEARC, {10, 10, 8, FloatBits(0), FloatBits(-90)})
             .Values(EMR_LINETO, {10, 14})
             .Finish(),
         {{5, 10, kWhite}, {10, 16, kWhite}, {10, 2, kBlack}}},
    });
}

// 1440 pixels over 381 mm is about 3.78 pixels per mm, so 27 MM_LOMETRIC units (2.7 mm) make about
// 10 pixels. Because y points up, -27 reaches down to row 10. 10 MM_LOENGLISH units are 0.1 inch,
// 9.6 pixels, which is why that square is probed one pixel short.
TEST(EmfFamiliesPlay, EveryMappingModeAndExtentScalingMapsToTheReferenceDevice)
{
    // The reference device: 1440 x 960 pixels over 381 x 254 mm, 96 dpi.
    const auto mode = [](int32_t m) {
        EmfBuilder emf = Filled();
        emf.Values(EMR_SETMAPMODE, {m});
        return emf;
    };
    const std::vector<Probe> tenPixelSquare = {{5, 5, kWhite}, {9, 9, kWhite}, {11, 11, kBlack}, {15, 5, kBlack}};
    // With the viewport origin at (0,20), 27 units up from the bottom row reach row 10, so (5,15)
    // is inked. Scaling the 10 x 10 viewport by 2 and 3 gives 20 x 30, so 5 by 3 units cover 10 by
    // 9 pixels. Halving the window from 20 to 10 makes 10 units equal 10 pixels. In MM_TEXT the
    // scaling changes nothing, so (7,7) stays black.
    PlayAll({
        {"MM_LOMETRIC: 0.1 mm, y up", mode(2).Values(EMR_RECTANGLE, {0, 0, 27, -27}).Finish(), tenPixelSquare},
        {"MM_HIMETRIC: 0.01 mm", mode(3).Values(EMR_RECTANGLE, {0, 0, 270, -270}).Finish(), tenPixelSquare},
        {"MM_LOENGLISH: 0.01 inch",
         mode(4).Values(EMR_RECTANGLE, {0, 0, 10, -10}).Finish(),
         {{5, 5, kWhite}, {8, 8, kWhite}, {10, 10, kBlack}, {15, 5, kBlack}}},
        {"MM_HIENGLISH: 0.001 inch", mode(5).Values(EMR_RECTANGLE, {0, 0, 105, -105}).Finish(), tenPixelSquare},
        {"MM_TWIPS: 1/1440 inch", mode(6).Values(EMR_RECTANGLE, {0, 0, 150, -150}).Finish(), tenPixelSquare},
        {"a metric mode's viewport origin at the bottom",
         mode(2).Values(EMR_SETVIEWPORTORGEX, {0, 20}).Values(EMR_RECTANGLE, {0, 0, 27, 27}).Finish(),
         {{5, 15, kWhite}, {5, 5, kBlack}}},
        {"a metric mode keeps its extents against SETWINDOWEXTEX",
         mode(2).Values(EMR_SETWINDOWEXTEX, {1, 1}).Values(EMR_RECTANGLE, {0, 0, 27, -27}).Finish(), tenPixelSquare},
        {"MM_ANISOTROPIC after MM_LOMETRIC keeps the metric extents",
         mode(2).Values(EMR_SETMAPMODE, {8}).Values(EMR_RECTANGLE, {0, 0, 27, -27}).Finish(), tenPixelSquare},
        {"MM_TEXT after MM_LOMETRIC maps one to one again",
         mode(2).Values(EMR_SETMAPMODE, {1}).Values(EMR_RECTANGLE, {0, 0, 5, 5}).Finish(),
         {{4, 4, kWhite}, {6, 6, kBlack}}},
        {"EMR_SCALEVIEWPORTEXTEX: x by 2, y by 3",
         mode(8)
             .Values(EMR_SETWINDOWEXTEX, {10, 10})
             .Values(EMR_SETVIEWPORTEXTEX, {10, 10})
             .Values(EMR_SCALEVIEWPORTEXTEX, {2, 1, 3, 1})
             .Values(EMR_RECTANGLE, {0, 0, 5, 3})
             .Finish(),
         {{9, 8, kWhite}, {11, 5, kBlack}, {5, 10, kBlack}}},
        {"EMR_SCALEWINDOWEXTEX: halved",
         mode(8)
             .Values(EMR_SETWINDOWEXTEX, {20, 20})
             .Values(EMR_SETVIEWPORTEXTEX, {10, 10})
             .Values(EMR_SCALEWINDOWEXTEX, {1, 2, 1, 2})
             .Values(EMR_RECTANGLE, {0, 0, 10, 10})
             .Finish(),
         {{7, 7, kWhite}, {9, 9, kWhite}, {11, 11, kBlack}}},
        {"extent scaling in MM_TEXT changes nothing",
         mode(1).Values(EMR_SCALEVIEWPORTEXTEX, {2, 1, 2, 1}).Values(EMR_RECTANGLE, {0, 0, 5, 5}).Finish(),
         {{4, 4, kWhite}, {7, 7, kBlack}}},
    });
}

// 10 times 1/0 has no value, and 10 times 0x40000000 is past the 32-bit range. In both cases the
// record is passed over, the extents stay 10 to 10, and 0,0,5,5 inks (4,4) but not (6,6).
TEST(EmfFamiliesPlay, AnExtentScaledByZeroOrPastThirtyTwoBitsIsPassedOver)
{
    for (const std::vector<int32_t>& ratio : {std::vector<int32_t>{1, 0, 1, 1}, {0x40000000, 1, 1, 1}}) {
        EmfBuilder emf = Filled();
        emf.Values(EMR_SETMAPMODE, {8}).Values(EMR_SETWINDOWEXTEX, {10, 10}).Values(EMR_SETVIEWPORTEXTEX, {10, 10});
        emf.Values(EMR_SCALEVIEWPORTEXTEX, {ratio[0], ratio[1], ratio[2], ratio[3]})
            .Values(EMR_RECTANGLE, {0, 0, 5, 5});
        const PlayOutcome out = PlayAndProbe(emf.Finish(), {{4, 4, kWhite}, {6, 6, kBlack}});
        EXPECT_TRUE(out.played);
        EXPECT_EQ(std::vector<DWORD>{EMR_SCALEVIEWPORTEXTEX}, out.passedOver);
    }
}

TEST(EmfFamiliesPlay, WorldTransformsCombineInEveryMode)
{
    const int32_t one = FloatBits(1), two = FloatBits(2), four = FloatBits(4);
    // A scale by 2, then a move of 4 along x combined on the left or the right.
    const auto scaledThen = [&](int32_t mode) {
        // Left multiply applies the move first, so x becomes 2(x + 4) and 0 to 3 covers 8 to 14.
        // Right multiply gives 2x + 4, which covers 4 to 10. MWT_SET keeps only the move, 4 to 7,
        // and MWT_IDENTITY leaves 0 to 3.
        return Filled()
            .Values(EMR_SETWORLDTRANSFORM, {two, 0, 0, two, 0, 0})
            .Values(EMR_MODIFYWORLDTRANSFORM, {one, 0, 0, one, four, 0, mode})
            .Values(EMR_RECTANGLE, {0, 0, 3, 3})
            .Finish();
    };
    // Under MM_LOMETRIC the world scale comes first: 13 units become 26, which is 2.6 mm or about
    // 9.8 pixels.
    PlayAll({
        {"MWT_LEFTMULTIPLY: moved, then scaled", scaledThen(2), {{9, 2, kWhite}, {13, 5, kWhite}, {6, 2, kBlack}}},
        {"MWT_RIGHTMULTIPLY: scaled, then moved", scaledThen(3), {{5, 2, kWhite}, {9, 5, kWhite}, {11, 2, kBlack}}},
        {"MWT_SET", scaledThen(4), {{5, 2, kWhite}, {6, 2, kWhite}, {8, 2, kBlack}}},
        {"MWT_IDENTITY", scaledThen(1), {{1, 1, kWhite}, {4, 4, kBlack}}},
        {"a world transform under a metric mode",
         Filled()
             .Values(EMR_SETMAPMODE, {2})
             .Values(EMR_SETWORLDTRANSFORM, {two, 0, 0, two, 0, 0})
             .Values(EMR_RECTANGLE, {0, 0, 13, -13})
             .Finish(),
         {{5, 5, kWhite}, {9, 9, kWhite}, {11, 11, kBlack}}},
    });
}

// The 4-wide pen's stroke replaces the widened path, so filling it with the null pen paints a band
// along the rectangle's edges and leaves (10,10) black. At the crossing of the widened X, (10,10)
// stays painted. After EMR_ABORTPATH no path is left, so EMR_FILLPATH is passed over.
TEST(EmfFamiliesPlay, PolyDrawAndThePathRecordsDrawAsTheirPointTypesSay)
{
    constexpr uint8_t kMove = 6, kLine = 2, kCurve = 4, kClose = 1;
    // The points come first, then their type bytes. A move and a line draw the top edge; a move, a
    // line and a closing line draw the lower figure, and the close runs from (12,18) back to
    // (2,15). No line joins the two figures. A curve needs three points, so with two the whole
    // record is passed over, the line before it included.
    PlayAll({
        {"EMR_POLYDRAW16: two figures, the second closed",
         White()
             .Values(EMR_POLYDRAW16, {0, 0, 0, 0, 5, P16(2, 2), P16(12, 2), P16(2, 15), P16(12, 15), P16(12, 18),
                                      Types(kMove, kLine, kMove, kLine), Types(kLine | kClose)})
             .Finish(),
         {{7, 2, kWhite}, {7, 15, kWhite}, {12, 17, kWhite}, {7, 8, kBlack}, {2, 8, kBlack}}},
        {"EMR_POLYDRAW: a curve from the current position, which moves to its end",
         White()
             .Values(EMR_MOVETOEX, {2, 15})
             .Values(EMR_POLYDRAW, {0, 0, 0, 0, 3, 2, 2, 17, 2, 17, 15, Types(kCurve, kCurve, kCurve)})
             .Values(EMR_LINETO, {17, 19})
             .Finish(),
         {{10, 5, kWhite}, {17, 17, kWhite}, {10, 10, kBlack}}},
        {"EMR_POLYDRAW with a curve of two points is passed over",
         White().Values(EMR_POLYDRAW, {0, 0, 0, 0, 2, 2, 2, 17, 2, Types(kLine, kCurve)}).Finish(),
         {{10, 2, kBlack}},
         {EMR_POLYDRAW}},
        {"EMR_FLATTENPATH: the curve as lines",
         White()
             .Values(EMR_BEGINPATH, {})
             .Values(EMR_MOVETOEX, {2, 15})
             .Values(EMR_POLYBEZIERTO16, {0, 0, 0, 0, 3, P16(2, 2), P16(17, 2), P16(17, 15)})
             .Values(EMR_ENDPATH, {})
             .Values(EMR_FLATTENPATH, {})
             .Values(EMR_STROKEPATH, {0, 0, 20, 20})
             .Finish(),
         {{10, 5, kWhite}, {10, 10, kBlack}}},
        {"EMR_WIDENPATH: filling the widened path paints the pen's stroke, not the inside",
         Filled()
             .Values(EMR_CREATEPEN, {1, 0, 4, 0, 0xFFFFFF})
             .Values(EMR_SELECTOBJECT, {1})
             .Values(EMR_BEGINPATH, {})
             .Values(EMR_RECTANGLE, {2, 2, 18, 18})
             .Values(EMR_ENDPATH, {})
             .Values(EMR_WIDENPATH, {})
             .Values(EMR_SELECTOBJECT, {kNullPen})
             .Values(EMR_FILLPATH, {0, 0, 20, 20})
             .Finish(),
         {{2, 10, kWhite}, {17, 10, kWhite}, {10, 2, kWhite}, {10, 10, kBlack}, {7, 7, kBlack}}},
        {"EMR_WIDENPATH: where a widened X crosses itself stays filled under the alternate fill mode",
         Filled()
             .Values(EMR_CREATEPEN, {1, 0, 6, 0, 0xFFFFFF})
             .Values(EMR_SELECTOBJECT, {1})
             .Values(EMR_BEGINPATH, {})
             .Values(EMR_MOVETOEX, {3, 3})
             .Values(EMR_LINETO, {16, 16})
             .Values(EMR_MOVETOEX, {3, 16})
             .Values(EMR_LINETO, {16, 3})
             .Values(EMR_ENDPATH, {})
             .Values(EMR_WIDENPATH, {})
             .Values(EMR_SELECTOBJECT, {kNullPen})
             .Values(EMR_STROKEANDFILLPATH, {0, 0, 20, 20})
             .Finish(),
         {{10, 10, kWhite}, {4, 4, kWhite}, {15, 4, kWhite}, {10, 3, kBlack}}},
        {"EMR_ABORTPATH throws the path away",
         Filled()
             .Values(EMR_BEGINPATH, {})
             .Values(EMR_RECTANGLE, {0, 0, 10, 10})
             .Values(EMR_ENDPATH, {})
             .Values(EMR_ABORTPATH, {})
             .Values(EMR_FILLPATH, {0, 0, 20, 20})
             .Finish(),
         {{5, 5, kBlack}},
         {EMR_FILLPATH}},
    });
}

TEST(EmfFamiliesPlay, PaletteIndexColoursNameEntriesOfTheSelectedPalette)
{
    // A palette entry's bytes are red, green, blue and flags, so 0x0000FF is red. ORing 0x01000000
    // into the brush colour makes it a palette index rather than an RGB value.
    constexpr int32_t kRedEntry = 0x0000FF, kGreenEntry = 0x00FF00, kBlueEntry = 0xFF0000;  // red, green, blue, flags
    constexpr int32_t kLogPalette2 = 0x00020300;  // version 0x300, two entries
    const COLORREF green = RGB(0, 255, 0), blue = RGB(0, 0, 255);
    // A square filled with a brush of palette index 'entry' after the records.
    const auto square = [](EmfBuilder emf, int32_t entry) {
        // square takes its builder by value, so each case finishes its own copy with a solid brush
        // in slot 2.
        return emf.Values(EMR_CREATEBRUSHINDIRECT, {2, 0, 0x01000000 | entry, 0})
            .Values(EMR_SELECTOBJECT, {2})
            .Values(EMR_RECTANGLE, {0, 0, 10, 10})
            .Finish();
    };
    const auto palette = [&] {
        EmfBuilder emf = Filled();
        // Palette 1 holds red at index 0 and green at index 1.
        emf.Values(EMR_CREATEPALETTE, {1, kLogPalette2, kRedEntry, kGreenEntry}).Values(EMR_SELECTPALETTE, {1});
        emf.Values(EMR_REALIZEPALETTE, {});
        return emf;
    };
    // EMR_SETPALETTEENTRIES 1,1,1 sets blue at index 1 of palette 1. EMR_RESIZEPALETTE 1,4 grows
    // the palette to four entries, so index 3 exists before it is set.
    PlayAll({
        {"the selected palette's entry", square(palette(), 1), {{5, 5, green}, {15, 15, kBlack}}},
        {"EMR_SETPALETTEENTRIES changes an entry",
         square(palette().Values(EMR_SETPALETTEENTRIES, {1, 1, 1, kBlueEntry}), 1),
         {{5, 5, blue}}},
        {"EMR_RESIZEPALETTE makes room for more",
         square(palette().Values(EMR_RESIZEPALETTE, {1, 4}).Values(EMR_SETPALETTEENTRIES, {1, 3, 1, kBlueEntry}), 3),
         {{5, 5, blue}}},
        {"the stock default palette: entry 2 is dark green",
         square(Filled().Values(EMR_SELECTPALETTE, {int32_t(0x8000000F)}), 2),
         {{5, 5, RGB(0, 128, 0)}}},
    });
}

TEST(EmfFamiliesPlay, CountsPastTheRecordAreDamaged)
{
    const struct {
        const char* name;
        uint32_t type;
        std::vector<int32_t> values;
    } cases[] = {
        {"EMR_POLYDRAW types", EMR_POLYDRAW, {0, 0, 0, 0, 2, 2, 2, 17, 2}},
        {"EMR_CREATEPALETTE entries", 49, {1, 0x01000300, 0x0000FF}},
        {"EMR_SETPALETTEENTRIES entries", 50, {1, 0, 3, 0x0000FF}},
        {"EMR_SMALLTEXTOUT characters", 108, {4, 4, 9, 0x300, 1, 0, 0, 0x4848}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EmfBuilder emf(kProbeFrame, kProbeFrame);
        MetaBytes record;
        // The size is 8 bytes plus 4 for each value, so the record ends right after the listed
        // values. Two points have no type bytes after them; 0x01000300 claims 256 entries and 3
        // entries are claimed, each with one present; 9 characters are claimed where one value
        // follows.
        Put32(record, c.type), Put32(record, uint32_t(8 + 4 * c.values.size()));
        for (int32_t v : c.values)
            Put32(record, uint32_t(v));
        const PlayOutcome out = PlayAndProbe(emf.Raw(record).Finish(), {});
        EXPECT_FALSE(out.played);
        // Here out.record is compared with the raw record's type.
        EXPECT_EQ(c.type, out.record);
    }
}

}  // namespace
