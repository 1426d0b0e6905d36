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

namespace {

constexpr uint32_t kSetMapMode = 17, kSetWindowExt = 9, kSetViewportExt = 11, kSetViewportOrg = 12;
constexpr uint32_t kScaleViewportExt = 31, kScaleWindowExt = 32;
constexpr uint32_t kMoveTo = 27, kLineTo = 54, kRectangle = 43, kArc = 45, kChord = 46, kPie = 47, kArcTo = 55;
constexpr uint32_t kAngleArc = 41, kSetArcDirection = 57, kSetWorldTransform = 35, kModifyWorldTransform = 36;
constexpr uint32_t kPolyDraw = 56, kPolyDraw16 = 92, kPolyBezierTo16 = 88;
constexpr uint32_t kBeginPath = 59, kEndPath = 60, kFillPath = 62, kStrokePath = 64, kFlattenPath = 65;
constexpr uint32_t kAbortPath = 68, kWidenPath = 66, kCreatePen = 38, kStrokeAndFillPath = 63;
constexpr int32_t kClockwise = 2;

// Four point-type bytes as one 32-bit value.
int32_t Types(uint8_t a, uint8_t b = 0, uint8_t c = 0, uint8_t d = 0)
{
    return int32_t(uint32_t(a) | uint32_t(b) << 8 | uint32_t(c) << 16 | uint32_t(d) << 24);
}

struct Case {
    const char* name;
    MetaBytes bytes;
    std::vector<Probe> probes;
    std::vector<DWORD> passedOver = {};  // the record types the play passes over
};

void PlayAll(const std::vector<Case>& cases)
{
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PlayOutcome out = PlayAndProbe(c.bytes, c.probes);
        EXPECT_TRUE(out.played) << "stopped at record " << out.record;
        EXPECT_EQ(c.passedOver, out.passedOver);
    }
}

TEST(EmfFamiliesPlay, ArcsRunInTheArcDirection)
{
    PlayAll({
        {"EMR_ARC counter-clockwise from east to west passes north",
         White().Values(kArc, {0, 0, 20, 20, 20, 10, 0, 10}).Finish(),
         {{10, 0, kWhite}, {10, 19, kBlack}}},
        {"EMR_ARC clockwise passes south",
         White().Values(kSetArcDirection, {kClockwise}).Values(kArc, {0, 0, 20, 20, 20, 10, 0, 10}).Finish(),
         {{10, 19, kWhite}, {10, 0, kBlack}}},
        {"EMR_PIE clockwise from east to north: three quarters",
         Filled().Values(kSetArcDirection, {kClockwise}).Values(kPie, {0, 0, 20, 20, 20, 10, 10, 0}).Finish(),
         {{5, 5, kWhite}, {14, 14, kWhite}, {5, 14, kWhite}, {14, 5, kBlack}}},
        {"EMR_CHORD clockwise from east to west: the south half",
         Filled().Values(kSetArcDirection, {kClockwise}).Values(kChord, {0, 0, 20, 20, 20, 10, 0, 10}).Finish(),
         {{10, 15, kWhite}, {10, 5, kBlack}}},
        {"EMR_ARCTO clockwise, joined to the current position, moving it to the arc's end",
         White()
             .Values(kSetArcDirection, {kClockwise})
             .Values(kMoveTo, {10, 10})
             .Values(kArcTo, {0, 0, 20, 20, 20, 10, 10, 0})
             .Values(kLineTo, {10, 5})
             .Finish(),
         {{15, 10, kWhite}, {10, 19, kWhite}, {0, 10, kWhite}, {10, 3, kWhite}, {16, 3, kBlack}}},
        {"the direction is kept by SaveDC and put back by RestoreDC",
         White()
             .Values(33, {})
             .Values(kSetArcDirection, {kClockwise})
             .Values(34, {-1})
             .Values(kArc, {0, 0, 20, 20, 20, 10, 0, 10})
             .Finish(),
         {{10, 0, kWhite}, {10, 19, kBlack}}},
        // AngleArc sweeps by the sign of its sweep, whatever the direction.
        {"EMR_ANGLEARC of 90 degrees: a line to the start, then north-east",
         White()
             .Values(kSetArcDirection, {kClockwise})
             .Values(kMoveTo, {2, 10})
             .Values(kAngleArc, {10, 10, 8, FloatBits(0), FloatBits(90)})
             .Values(kLineTo, {10, 6})
             .Finish(),
         {{5, 10, kWhite}, {10, 4, kWhite}, {10, 18, kBlack}}},
        {"EMR_ANGLEARC of -90 degrees runs south-east",
         White()
             .Values(kMoveTo, {2, 10})
             .Values(kAngleArc, {10, 10, 8, FloatBits(0), FloatBits(-90)})
             .Values(kLineTo, {10, 14})
             .Finish(),
         {{5, 10, kWhite}, {10, 16, kWhite}, {10, 2, kBlack}}},
    });
}

TEST(EmfFamiliesPlay, EveryMappingModeAndExtentScalingMapsToTheReferenceDevice)
{
    // The reference device: 1440 x 960 pixels over 381 x 254 mm, 96 dpi.
    const auto mode = [](int32_t m) {
        EmfBuilder emf = Filled();
        emf.Values(kSetMapMode, {m});
        return emf;
    };
    const std::vector<Probe> tenPixelSquare = {{5, 5, kWhite}, {9, 9, kWhite}, {11, 11, kBlack}, {15, 5, kBlack}};
    PlayAll({
        {"MM_LOMETRIC: 0.1 mm, y up", mode(2).Values(kRectangle, {0, 0, 27, -27}).Finish(), tenPixelSquare},
        {"MM_HIMETRIC: 0.01 mm", mode(3).Values(kRectangle, {0, 0, 270, -270}).Finish(), tenPixelSquare},
        {"MM_LOENGLISH: 0.01 inch",
         mode(4).Values(kRectangle, {0, 0, 10, -10}).Finish(),
         {{5, 5, kWhite}, {8, 8, kWhite}, {10, 10, kBlack}, {15, 5, kBlack}}},
        {"MM_HIENGLISH: 0.001 inch", mode(5).Values(kRectangle, {0, 0, 105, -105}).Finish(), tenPixelSquare},
        {"MM_TWIPS: 1/1440 inch", mode(6).Values(kRectangle, {0, 0, 150, -150}).Finish(), tenPixelSquare},
        {"a metric mode's viewport origin at the bottom",
         mode(2).Values(kSetViewportOrg, {0, 20}).Values(kRectangle, {0, 0, 27, 27}).Finish(),
         {{5, 15, kWhite}, {5, 5, kBlack}}},
        {"a metric mode keeps its extents against SETWINDOWEXTEX",
         mode(2).Values(kSetWindowExt, {1, 1}).Values(kRectangle, {0, 0, 27, -27}).Finish(), tenPixelSquare},
        {"MM_ANISOTROPIC after MM_LOMETRIC keeps the metric extents",
         mode(2).Values(kSetMapMode, {8}).Values(kRectangle, {0, 0, 27, -27}).Finish(), tenPixelSquare},
        {"MM_TEXT after MM_LOMETRIC maps one to one again",
         mode(2).Values(kSetMapMode, {1}).Values(kRectangle, {0, 0, 5, 5}).Finish(),
         {{4, 4, kWhite}, {6, 6, kBlack}}},
        {"EMR_SCALEVIEWPORTEXTEX: x by 2, y by 3",
         mode(8)
             .Values(kSetWindowExt, {10, 10})
             .Values(kSetViewportExt, {10, 10})
             .Values(kScaleViewportExt, {2, 1, 3, 1})
             .Values(kRectangle, {0, 0, 5, 3})
             .Finish(),
         {{9, 8, kWhite}, {11, 5, kBlack}, {5, 10, kBlack}}},
        {"EMR_SCALEWINDOWEXTEX: halved",
         mode(8)
             .Values(kSetWindowExt, {20, 20})
             .Values(kSetViewportExt, {10, 10})
             .Values(kScaleWindowExt, {1, 2, 1, 2})
             .Values(kRectangle, {0, 0, 10, 10})
             .Finish(),
         {{7, 7, kWhite}, {9, 9, kWhite}, {11, 11, kBlack}}},
        {"extent scaling in MM_TEXT changes nothing",
         mode(1).Values(kScaleViewportExt, {2, 1, 2, 1}).Values(kRectangle, {0, 0, 5, 5}).Finish(),
         {{4, 4, kWhite}, {7, 7, kBlack}}},
    });
}

TEST(EmfFamiliesPlay, AnExtentScaledByZeroOrPastThirtyTwoBitsIsPassedOver)
{
    for (const std::vector<int32_t>& ratio : {std::vector<int32_t>{1, 0, 1, 1}, {0x40000000, 1, 1, 1}}) {
        EmfBuilder emf = Filled();
        emf.Values(kSetMapMode, {8}).Values(kSetWindowExt, {10, 10}).Values(kSetViewportExt, {10, 10});
        emf.Values(kScaleViewportExt, {ratio[0], ratio[1], ratio[2], ratio[3]}).Values(kRectangle, {0, 0, 5, 5});
        const PlayOutcome out = PlayAndProbe(emf.Finish(), {{4, 4, kWhite}, {6, 6, kBlack}});
        EXPECT_TRUE(out.played);
        EXPECT_EQ(std::vector<DWORD>{kScaleViewportExt}, out.passedOver);
    }
}

TEST(EmfFamiliesPlay, WorldTransformsCombineInEveryMode)
{
    const int32_t one = FloatBits(1), two = FloatBits(2), four = FloatBits(4);
    // A scale by 2, then a move of 4 along x combined on the left or the right.
    const auto scaledThen = [&](int32_t mode) {
        return Filled()
            .Values(kSetWorldTransform, {two, 0, 0, two, 0, 0})
            .Values(kModifyWorldTransform, {one, 0, 0, one, four, 0, mode})
            .Values(kRectangle, {0, 0, 3, 3})
            .Finish();
    };
    PlayAll({
        {"MWT_LEFTMULTIPLY: moved, then scaled", scaledThen(2), {{9, 2, kWhite}, {13, 5, kWhite}, {6, 2, kBlack}}},
        {"MWT_RIGHTMULTIPLY: scaled, then moved", scaledThen(3), {{5, 2, kWhite}, {9, 5, kWhite}, {11, 2, kBlack}}},
        {"MWT_SET", scaledThen(4), {{5, 2, kWhite}, {6, 2, kWhite}, {8, 2, kBlack}}},
        {"MWT_IDENTITY", scaledThen(1), {{1, 1, kWhite}, {4, 4, kBlack}}},
        {"a world transform under a metric mode",
         Filled()
             .Values(kSetMapMode, {2})
             .Values(kSetWorldTransform, {two, 0, 0, two, 0, 0})
             .Values(kRectangle, {0, 0, 13, -13})
             .Finish(),
         {{5, 5, kWhite}, {9, 9, kWhite}, {11, 11, kBlack}}},
    });
}

TEST(EmfFamiliesPlay, PolyDrawAndThePathRecordsDrawAsTheirPointTypesSay)
{
    constexpr uint8_t kMove = 6, kLine = 2, kCurve = 4, kClose = 1;
    PlayAll({
        {"EMR_POLYDRAW16: two figures, the second closed",
         White()
             .Values(kPolyDraw16, {0, 0, 0, 0, 5, P16(2, 2), P16(12, 2), P16(2, 15), P16(12, 15), P16(12, 18),
                                   Types(kMove, kLine, kMove, kLine), Types(kLine | kClose)})
             .Finish(),
         {{7, 2, kWhite}, {7, 15, kWhite}, {12, 17, kWhite}, {7, 8, kBlack}, {2, 8, kBlack}}},
        {"EMR_POLYDRAW: a curve from the current position, which moves to its end",
         White()
             .Values(kMoveTo, {2, 15})
             .Values(kPolyDraw, {0, 0, 0, 0, 3, 2, 2, 17, 2, 17, 15, Types(kCurve, kCurve, kCurve)})
             .Values(kLineTo, {17, 19})
             .Finish(),
         {{10, 5, kWhite}, {17, 17, kWhite}, {10, 10, kBlack}}},
        {"EMR_POLYDRAW with a curve of two points is passed over",
         White().Values(kPolyDraw, {0, 0, 0, 0, 2, 2, 2, 17, 2, Types(kLine, kCurve)}).Finish(),
         {{10, 2, kBlack}},
         {kPolyDraw}},
        {"EMR_FLATTENPATH: the curve as lines",
         White()
             .Values(kBeginPath, {})
             .Values(kMoveTo, {2, 15})
             .Values(kPolyBezierTo16, {0, 0, 0, 0, 3, P16(2, 2), P16(17, 2), P16(17, 15)})
             .Values(kEndPath, {})
             .Values(kFlattenPath, {})
             .Values(kStrokePath, {0, 0, 20, 20})
             .Finish(),
         {{10, 5, kWhite}, {10, 10, kBlack}}},
        {"EMR_WIDENPATH: filling the widened path paints the pen's stroke, not the inside",
         Filled()
             .Values(kCreatePen, {1, 0, 4, 0, 0xFFFFFF})
             .Values(37, {1})
             .Values(kBeginPath, {})
             .Values(kRectangle, {2, 2, 18, 18})
             .Values(kEndPath, {})
             .Values(kWidenPath, {})
             .Values(37, {kNullPen})
             .Values(kFillPath, {0, 0, 20, 20})
             .Finish(),
         {{2, 10, kWhite}, {17, 10, kWhite}, {10, 2, kWhite}, {10, 10, kBlack}, {7, 7, kBlack}}},
        {"EMR_WIDENPATH: where a widened X crosses itself stays filled under the alternate fill mode",
         Filled()
             .Values(kCreatePen, {1, 0, 6, 0, 0xFFFFFF})
             .Values(37, {1})
             .Values(kBeginPath, {})
             .Values(kMoveTo, {3, 3})
             .Values(kLineTo, {16, 16})
             .Values(kMoveTo, {3, 16})
             .Values(kLineTo, {16, 3})
             .Values(kEndPath, {})
             .Values(kWidenPath, {})
             .Values(37, {kNullPen})
             .Values(kStrokeAndFillPath, {0, 0, 20, 20})
             .Finish(),
         {{10, 10, kWhite}, {4, 4, kWhite}, {15, 4, kWhite}, {10, 3, kBlack}}},
        {"EMR_ABORTPATH throws the path away",
         Filled()
             .Values(kBeginPath, {})
             .Values(kRectangle, {0, 0, 10, 10})
             .Values(kEndPath, {})
             .Values(kAbortPath, {})
             .Values(kFillPath, {0, 0, 20, 20})
             .Finish(),
         {{5, 5, kBlack}},
         {kFillPath}},
    });
}

TEST(EmfFamiliesPlay, PaletteIndexColoursNameEntriesOfTheSelectedPalette)
{
    constexpr uint32_t kCreatePalette = 49, kSelectPalette = 48, kSetPaletteEntries = 50, kResizePalette = 51;
    constexpr uint32_t kRealizePalette = 52, kCreateBrush = 39, kSelectObject = 37;
    constexpr int32_t kRedEntry = 0x0000FF, kGreenEntry = 0x00FF00, kBlueEntry = 0xFF0000;  // red, green, blue, flags
    constexpr int32_t kLogPalette2 = 0x00020300;  // version 0x300, two entries
    const COLORREF green = RGB(0, 255, 0), blue = RGB(0, 0, 255);
    // A square filled with a brush of palette index 'entry' after the records.
    const auto square = [](EmfBuilder emf, int32_t entry) {
        return emf.Values(kCreateBrush, {2, 0, 0x01000000 | entry, 0})
            .Values(kSelectObject, {2})
            .Values(kRectangle, {0, 0, 10, 10})
            .Finish();
    };
    const auto palette = [&] {
        EmfBuilder emf = Filled();
        emf.Values(kCreatePalette, {1, kLogPalette2, kRedEntry, kGreenEntry}).Values(kSelectPalette, {1});
        emf.Values(kRealizePalette, {});
        return emf;
    };
    PlayAll({
        {"the selected palette's entry", square(palette(), 1), {{5, 5, green}, {15, 15, kBlack}}},
        {"EMR_SETPALETTEENTRIES changes an entry",
         square(palette().Values(kSetPaletteEntries, {1, 1, 1, kBlueEntry}), 1),
         {{5, 5, blue}}},
        {"EMR_RESIZEPALETTE makes room for more",
         square(palette().Values(kResizePalette, {1, 4}).Values(kSetPaletteEntries, {1, 3, 1, kBlueEntry}), 3),
         {{5, 5, blue}}},
        {"the stock default palette: entry 2 is dark green",
         square(Filled().Values(kSelectPalette, {int32_t(0x8000000F)}), 2),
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
        {"EMR_POLYDRAW types", kPolyDraw, {0, 0, 0, 0, 2, 2, 2, 17, 2}},
        {"EMR_CREATEPALETTE entries", 49, {1, 0x01000300, 0x0000FF}},
        {"EMR_SETPALETTEENTRIES entries", 50, {1, 0, 3, 0x0000FF}},
        {"EMR_SMALLTEXTOUT characters", 108, {4, 4, 9, 0x300, 1, 0, 0, 0x4848}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EmfBuilder emf(kProbeFrame, kProbeFrame);
        MetaBytes record;
        Put32(record, c.type), Put32(record, uint32_t(8 + 4 * c.values.size()));
        for (int32_t v : c.values)
            Put32(record, uint32_t(v));
        const PlayOutcome out = PlayAndProbe(emf.Raw(record).Finish(), {});
        EXPECT_FALSE(out.played);
        EXPECT_EQ(c.type, out.record);
    }
}

}  // namespace
