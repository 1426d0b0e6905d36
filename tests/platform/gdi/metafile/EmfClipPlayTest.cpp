// The clip, region and pen records played on a black 20 x 20 device, one
// pixel per logical unit: a table of clip cases (every combine mode of
// EMR_EXTSELECTCLIPRGN with regions of several rectangles, the rectangle
// records, clip paths, meta regions, saved states), a table of region and
// pen cases, each with probes where the records' geometry puts ink; then
// damaged region records, which fail the picture.
#include "platform/gdi/DCState.h"
#include "platform/gdi/Regions.h"
#include "support/EmfPlayProbes.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace ZAVTest;

namespace {

// The inverse of red: where EMR_INVERTRGN crosses the red rectangle, red becomes this colour.
constexpr COLORREF kCyan = RGB(0, 255, 255);
// The odd-column colour of the 2 x 1 DIB pattern brush; the picture test further down uses its own
// RGB(0, 128, 0) green instead.
constexpr COLORREF kGreen = RGB(0, 255, 0);

// Record types ([MS-EMF] 2.1.1).
enum : uint32_t {
    // Each value goes into a record's first 32-bit field; only the types these tests write are
    // listed, so the values are not in order.
    kSetPixelV = 15,
    kSetPolyFillMode = 19,
    kSetWindowOrg = 10,
    kOffsetClip = 26,
    kMoveTo = 27,
    kSetMetaRegion = 28,
    kExcludeClip = 29,
    kIntersectClip = 30,
    kSaveDC = 33,
    kRestoreDC = 34,
    kSelectObject = 37,
    kCreatePen = 38,
    kCreateBrush = 39,
    kRectangle = 43,
    kExtFloodFill = 53,
    kLineTo = 54,
    kSetMiterLimit = 58,
    kBeginPath = 59,
    kEndPath = 60,
    kCloseFigure = 61,
    kSelectClipPath = 67,
    kFillRegion = 71,
    kFrameRegion = 72,
    kInvertRegion = 73,
    kPaintRegion = 74,
    kSelectClipRegion = 75,
    kPolyline16 = 87,
    kExtCreatePen = 95,
};

// A RegionData: its 32-byte header (bounds left zero) and the rectangles.
std::vector<int32_t> RegionData(const std::vector<RECT>& rects)
{
    // Header fields: size 32, type 1, rectangle count, and 16 bytes per rectangle, then the four
    // bounds. For kTwoSquares this gives {32, 1, 2, 32, 0, 0, 0, 0} and then eight coordinates, 16
    // values or 64 bytes in all.
    std::vector<int32_t> v{32, 1, int32_t(rects.size()), int32_t(16 * rects.size()), 0, 0, 0, 0};
    for (const RECT& r : rects)
        v.insert(v.end(), {r.left, r.top, r.right, r.bottom});
    return v;
}

// A record of the fields, then more values.
void Add(EmfBuilder& emf, uint32_t type, std::vector<int32_t> fields, const std::vector<int32_t>& more = {})
{
    // The extra values follow the fields with nothing between them, so region data lands straight
    // after a record's counts and offsets.
    fields.insert(fields.end(), more.begin(), more.end());
    MetaBytes record;
    Put32(record, type);
    // The size counts the 8 bytes of type and size plus every value written. Two squares selected:
    // 2 fields plus 16 data values give 8 + 72 = 80. Because the size always matches what is
    // written, the damaged cases below go wrong only through the counts inside their fields.
    Put32(record, uint32_t(8 + 4 * fields.size()));
    for (int32_t v : fields)
        Put32(record, uint32_t(v));
    emf.Raw(record);
}

// EMR_EXTSELECTCLIPRGN of the rectangles (none: no region data).
void SelectRegion(EmfBuilder& emf, int mode, const std::vector<RECT>& rects)
{
    // With no rectangles the record carries a data size of 0 and the mode alone; with RGN_COPY the
    // cases below expect this to drop the clip.
    if (rects.empty())
        return Add(emf, kSelectClipRegion, {0, mode});
    const std::vector<int32_t> data = RegionData(rects);
    // The data size is in bytes, 4 per value: 16 values for two squares give 64.
    Add(emf, kSelectClipRegion, {int32_t(4 * data.size()), mode}, data);
}

// Two 6 x 6 squares in opposite corners. Right and bottom edges are excluded, so (7, 7) is inside
// and (8, 8) is not.
const std::vector<RECT> kTwoSquares{{2, 2, 8, 8}, {12, 12, 18, 18}};

// The clip records, then the whole device filled white.
MetaBytes Clipped(const std::function<void(EmfBuilder&)>& clip)
{
    // The null pen keeps the rectangle's border from drawing, so only the white brush fill shows.
    EmfBuilder emf(kProbeFrame, kProbeFrame);
    emf.Values(kSelectObject, {kNullPen}).Values(kSelectObject, {kWhiteBrush});
    clip(emf);
    // The full-device fill comes after the clip records, so each probe reads white where the clip
    // lets the fill through and the device's black everywhere else.
    emf.Values(kRectangle, {0, 0, 20, 20});
    return emf.Finish();
}

// Each case builds a fresh picture through Clipped, so no clip carries from one case to the next.
TEST(EmfClipPlay, EveryClipRecordLimitsWhatFollows)
{
    const struct {
        const char* name;
        std::function<void(EmfBuilder&)> clip;
        std::vector<Probe> probes;
    } cases[] = {
        {"RGN_COPY of two squares",
         [](EmfBuilder& e) { SelectRegion(e, RGN_COPY, kTwoSquares); },
         {{2, 2, kWhite}, {7, 7, kWhite}, {8, 8, kBlack}, {10, 10, kBlack}, {17, 17, kWhite}, {1, 17, kBlack}}},
        {"RGN_AND with no clip takes the whole device",
         [](EmfBuilder& e) { SelectRegion(e, RGN_AND, kTwoSquares); },
         {{2, 2, kWhite}, {10, 10, kBlack}}},
        {"RGN_OR adds a bar",
         [](EmfBuilder& e) {
             SelectRegion(e, RGN_COPY, kTwoSquares);
             // The bar covers row 10 across the whole width, including the gap between the
             // squares.
             SelectRegion(e, RGN_OR, {{0, 10, 20, 11}});
         },
         {{0, 10, kWhite}, {19, 10, kWhite}, {10, 11, kBlack}, {3, 3, kWhite}}},
        {"RGN_XOR flips the overlap",
         [](EmfBuilder& e) {
             SelectRegion(e, RGN_COPY, kTwoSquares);
             // (6, 6) lies in both a square and the bar, so XOR leaves it black. (3, 3) lies in a
             // square only and (10, 10) in the bar only, so both are white.
             SelectRegion(e, RGN_XOR, {{5, 5, 15, 15}});
         },
         {{3, 3, kWhite}, {6, 6, kBlack}, {10, 10, kWhite}, {13, 13, kBlack}, {16, 16, kWhite}}},
        {"RGN_DIFF cuts two holes",
         [](EmfBuilder& e) { SelectRegion(e, RGN_DIFF, kTwoSquares); },
         {{0, 0, kWhite}, {3, 3, kBlack}, {10, 10, kWhite}, {15, 15, kBlack}, {19, 19, kWhite}}},
        {"RGN_COPY without a region removes the clip",
         [](EmfBuilder& e) {
             SelectRegion(e, RGN_COPY, kTwoSquares);
             // The second, empty selection replaces the two squares, so the whole device fills.
             SelectRegion(e, RGN_COPY, {});
         },
         {{10, 10, kWhite}, {0, 0, kWhite}}},
        {"EMR_EXCLUDECLIPRECT and EMR_INTERSECTCLIPRECT",
         [](EmfBuilder& e) {
             e.Values(kIntersectClip, {0, 0, 10, 20});
             // This keeps columns 0 to 9 and then cuts out 2 to 5 on rows 2 to 5. (10, 9) is
             // outside the first rectangle.
             e.Values(kExcludeClip, {2, 2, 6, 6});
         },
         {{0, 0, kWhite}, {3, 3, kBlack}, {9, 9, kWhite}, {10, 9, kBlack}}},
        {"EMR_INTERSECTCLIPRECT in logical units",
         [](EmfBuilder& e) {
             e.Values(kSetWindowOrg, {10, 0});
             e.Values(kIntersectClip, {10, 0, 15, 20});  // device columns 0 to 4
             // The origin is reset before drawing. The clip must stay where it was first placed in
             // device pixels, and the probe at (5, 5) checks that it does not move.
             e.Values(kSetWindowOrg, {0, 0});
         },
         {{0, 5, kWhite}, {4, 5, kWhite}, {5, 5, kBlack}}},
        {"EMR_OFFSETCLIPRGN moves the clip",
         [](EmfBuilder& e) {
             SelectRegion(e, RGN_COPY, kTwoSquares);
             // Moving by (1, -2) puts the squares at columns 3 to 8, rows 0 to 5, and at columns
             // 13 to 18, rows 10 to 15. So (3, 0) and (13, 10) turn white, while (2, 2) and (12,
             // 12) drop out.
             e.Values(kOffsetClip, {1, -2});
         },
         {{3, 0, kWhite}, {2, 2, kBlack}, {8, 5, kWhite}, {13, 10, kWhite}, {12, 12, kBlack}}},
        {"EMR_SETMETARGN keeps later clips inside it",
         [](EmfBuilder& e) {
             e.Values(kIntersectClip, {0, 0, 10, 20});
             e.Values(kSetMetaRegion, {});
             // The meta region keeps columns 0 to 9. The later copy of columns 5 to 19 is
             // intersected with it, leaving only 5 to 9 white.
             SelectRegion(e, RGN_COPY, {{5, 0, 20, 20}});
         },
         {{4, 5, kBlack}, {5, 5, kWhite}, {9, 5, kWhite}, {10, 5, kBlack}}},
        {"EMR_RESTOREDC brings back the saved clip",
         [](EmfBuilder& e) {
             SelectRegion(e, RGN_COPY, kTwoSquares);
             e.Values(kSaveDC, {});
             SelectRegion(e, RGN_COPY, {});
             // Level -1 goes back one save, to the state that held the two squares.
             e.Values(kRestoreDC, {-1});
         },
         {{3, 3, kWhite}, {10, 10, kBlack}, {13, 13, kWhite}}},
        {"EMR_SELECTCLIPPATH RGN_COPY of a triangle",
         [](EmfBuilder& e) {
             e.Values(kBeginPath, {}).Values(kMoveTo, {0, 0}).Values(kLineTo, {20, 0}).Values(kLineTo, {0, 20});
             e.Values(kCloseFigure, {}).Values(kEndPath, {});
             // The closed triangle (0,0), (20,0), (0,20) keeps the part above the diagonal, so
             // (17, 1) is white and (18, 18) is black.
             e.Values(kSelectClipPath, {RGN_COPY});
         },
         {{2, 2, kWhite}, {17, 1, kWhite}, {18, 18, kBlack}}},
        {"EMR_SELECTCLIPPATH RGN_DIFF and RGN_OR",
         [](EmfBuilder& e) {
             e.Values(kIntersectClip, {0, 0, 10, 20});
             e.Values(kBeginPath, {}).Values(kRectangle, {2, 2, 8, 8}).Values(kEndPath, {});
             e.Values(kSelectClipPath, {RGN_DIFF});
             e.Values(kBeginPath, {}).Values(kRectangle, {14, 14, 19, 19}).Values(kEndPath, {});
             // DIFF cuts the square from the left half. OR then adds the square at 14 to 18 even
             // though it lies outside the earlier intersection, so (15, 15) is white.
             e.Values(kSelectClipPath, {RGN_OR});
         },
         {{1, 1, kWhite}, {4, 4, kBlack}, {9, 9, kWhite}, {12, 12, kBlack}, {15, 15, kWhite}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const PlayOutcome out = PlayAndProbe(Clipped(c.clip), c.probes);
        // On failure, out.record gives the type of the record at which playing stopped.
        EXPECT_TRUE(out.played) << "stopped at record " << out.record;
    }
}

TEST(EmfClipPlay, TheTargetsOwnClipHoldsAgainstTheMetafilesClips)
{
    // The device's own clip, columns 0 to 9, is passed to PlayAndProbe. The picture's meta region
    // (columns 5 to 19) and its later clip removal must both stay within it, so only columns 5 to
    // 9 turn white.
    HRGN left = CreateRectRgn(0, 0, 10, 20);
    const MetaBytes bytes = Clipped([](EmfBuilder& e) {
        SelectRegion(e, RGN_COPY, {{5, 0, 20, 20}});
        e.Values(kSetMetaRegion, {});
        SelectRegion(e, RGN_COPY, {});
    });
    const PlayOutcome out =
        PlayAndProbe(bytes, {{4, 5, kBlack}, {5, 5, kWhite}, {9, 5, kWhite}, {10, 5, kBlack}}, left);
    EXPECT_TRUE(out.played);
    DeleteObject(left);
}

TEST(EmfClipPlay, RegionAndPenRecordsDrawWhereTheirGeometrySays)
{
    // An L shape: a bar 16 wide and 6 high along the top, and a column 6 wide below it down to row
    // 15.
    const std::vector<RECT> ell{{0, 0, 16, 6}, {0, 6, 6, 16}};
    const struct {
        const char* name;
        std::function<void(EmfBuilder&)> draw;
        std::vector<Probe> probes;
    } cases[] = {
        {"EMR_FILLRGN in a brush of the table",
         [](EmfBuilder& e) {
             const std::vector<int32_t> data = RegionData(kTwoSquares);
             e.Values(kCreateBrush, {1, 0, 0x0000FF, 0});
             // Fields: bounds, data size, and brush index 1, the brush just created. Its colour
             // 0x0000FF is red as a COLORREF.
             Add(e, kFillRegion, {0, 0, 20, 20, int32_t(4 * data.size()), 1}, data);
         },
         {{2, 2, kRed}, {7, 7, kRed}, {10, 10, kBlack}, {17, 17, kRed}}},
        {"EMR_PAINTRGN in the selected brush",
         [](EmfBuilder& e) {
             const std::vector<int32_t> data = RegionData(kTwoSquares);
             e.Values(kSelectObject, {kWhiteBrush});
             // EMR_PAINTRGN names no brush, so the fill uses the brush selected in the line above.
             Add(e, kPaintRegion, {0, 0, 20, 20, int32_t(4 * data.size())}, data);
         },
         {{2, 2, kWhite}, {10, 10, kBlack}}},
        {"EMR_FRAMERGN 2 wide and 1 high",
         [&ell](EmfBuilder& e) {
             const std::vector<int32_t> data = RegionData(ell);
             // The frame brush is white, 2 pixels wide and 1 high. That gives columns 0-1 and 4-5
             // on the L's lower column, and rows 0 and 5 on its top bar, which is what the probes
             // check.
             Add(e, kFrameRegion, {0, 0, 20, 20, int32_t(4 * data.size()), kWhiteBrush, 2, 1}, data);
         },
         {{0, 8, kWhite},
          {1, 8, kWhite},
          {2, 8, kBlack},
          {4, 8, kWhite},
          {8, 0, kWhite},
          {8, 1, kBlack},
          {8, 5, kWhite}}},
        {"EMR_INVERTRGN",
         [](EmfBuilder& e) {
             e.Values(kSelectObject, {kNullPen});
             e.Values(kCreateBrush, {1, 0, 0x0000FF, 0}).Values(kSelectObject, {1});
             e.Values(kRectangle, {0, 0, 10, 20});
             const std::vector<int32_t> data = RegionData({{5, 5, 15, 15}});
             // Red inverted gives cyan at (6, 6), and black inverted gives white at (12, 12).
             // Outside the region, (2, 2) stays red and (16, 16) stays black.
             Add(e, kInvertRegion, {0, 0, 20, 20, int32_t(4 * data.size())}, data);
         },
         {{2, 2, kRed}, {6, 6, kCyan}, {12, 12, kWhite}, {16, 16, kBlack}}},
        {"EMR_EXTFLOODFILL FLOODFILLBORDER inside a white outline",
         [](EmfBuilder& e) {
             e.Values(kSelectObject, {kWhitePen}).Values(kSelectObject, {kNullBrush});
             e.Values(kRectangle, {4, 4, 14, 14});
             e.Values(kCreateBrush, {1, 0, 0x0000FF, 0}).Values(kSelectObject, {1});
             // Mode 0 fills outward from (8, 8) until it meets white, so the inside of the outline
             // turns red and the outline itself stays white.
             e.Values(kExtFloodFill, {8, 8, 0xFFFFFF, 0});
         },
         {{5, 5, kRed}, {12, 12, kRed}, {4, 8, kWhite}, {2, 2, kBlack}}},
        {"EMR_EXTFLOODFILL FLOODFILLSURFACE inside the clip",
         [](EmfBuilder& e) {
             e.Values(kCreateBrush, {1, 0, 0x0000FF, 0}).Values(kSelectObject, {1});
             e.Values(kExcludeClip, {0, 10, 20, 20});
             // Mode 1 fills the connected black starting at (1, 1). The excluded lower half stops
             // the fill at row 9.
             e.Values(kExtFloodFill, {1, 1, 0, 1});
         },
         {{1, 1, kRed}, {19, 9, kRed}, {1, 10, kBlack}}},
        {"EMR_SETPIXELV inside the clip only",
         [](EmfBuilder& e) {
             SelectRegion(e, RGN_COPY, kTwoSquares);
             // (10, 10) is outside both squares, so the second pixel is dropped.
             e.Values(kSetPixelV, {3, 3, 0x0000FF}).Values(kSetPixelV, {10, 10, 0x0000FF});
         },
         {{3, 3, kRed}, {10, 10, kBlack}}},
        {"EMR_EXTCREATEPEN PS_USERSTYLE, cosmetic",
         [](EmfBuilder& e) {
             // ihPen, offBmi, cbBmi, offBits, cbBits; LogPenEx: style, width,
             // brush style, colour, hatch, 2 entries.
             e.Values(kExtCreatePen, {1, 0, 0, 0, 0, PS_USERSTYLE, 1, 0, 0x0000FF, 0, 2, 2, 5});
             e.Values(kSelectObject, {1});
             // With dash entries 2 on and 5 off, columns 0 and 1 are red, 2 to 6 are black, and
             // the pattern starts again at 7.
             e.Values(kMoveTo, {0, 3}).Values(kLineTo, {20, 3});
         },
         {{0, 3, kRed}, {1, 3, kRed}, {2, 3, kBlack}, {6, 3, kBlack}, {7, 3, kRed}}},
        {"EMR_EXTCREATEPEN geometric, square caps",
         [](EmfBuilder& e) {
             e.Values(kExtCreatePen, {1, 0, 0, 0, 0, int32_t(PS_GEOMETRIC | PS_ENDCAP_SQUARE), 4, 0, 0x0000FF, 0, 0});
             e.Values(kSelectObject, {1});
             // A width of 4 with square caps reaches 2 past each end and 2 each side of the line:
             // columns 4 to 15, rows 8 to 11.
             e.Values(kMoveTo, {6, 10}).Values(kLineTo, {14, 10});
         },
         {{4, 8, kRed}, {3, 10, kBlack}, {15, 11, kRed}}},
        {"EMR_EXTCREATEPEN geometric, hatched brush",
         [](EmfBuilder& e) {
             const int32_t flat = int32_t(PS_GEOMETRIC | PS_ENDCAP_FLAT);
             // The probes put red hatch lines on columns 4 and 12, with white between them inside
             // the pen's width.
             e.Values(kExtCreatePen, {1, 0, 0, 0, 0, flat, 6, BS_HATCHED, 0x0000FF, HS_VERTICAL, 0});
             e.Values(kSelectObject, {1});
             e.Values(kMoveTo, {0, 10}).Values(kLineTo, {20, 10});
         },
         {{4, 10, kRed}, {12, 9, kRed}, {5, 10, kWhite}, {4, 4, kBlack}}},
        {"EMR_EXTCREATEPEN geometric, DIB pattern brush",
         [](EmfBuilder& e) {
             // The 2 x 1 DIB (header at 52, bits at 92) follows the LogPenEx:
             // red on even columns, green on odd.
             const int32_t flat = int32_t(PS_GEOMETRIC | PS_ENDCAP_FLAT);
             const std::vector<int32_t> dib{40, 2, 1, 1 | (32 << 16), BI_RGB, 8, 0, 0, 0, 0, 0x00FF0000, 0x0000FF00};
             // The DIB header starts at 52, which is the 8-byte record header plus the 11 fields.
             // It is 40 bytes long, so the bits start at 92, and their 8 bytes hold the two 32-bit
             // pixels.
             Add(e, kExtCreatePen, {1, 52, 40, 92, 8, flat, 6, BS_DIBPATTERNPT, DIB_RGB_COLORS, 0, 0}, dib);
             e.Values(kSelectObject, {1});
             e.Values(kMoveTo, {0, 10}).Values(kLineTo, {20, 10});
         },
         {{4, 10, kRed}, {5, 10, kGreen}, {12, 9, kRed}, {4, 4, kBlack}}},
        {"EMR_SETMITERLIMIT bevels a sharp miter",
         [](EmfBuilder& e) {
             const int32_t miter = int32_t(PS_GEOMETRIC | PS_ENDCAP_FLAT | PS_JOIN_MITER);
             e.Values(kExtCreatePen, {1, 0, 0, 0, 0, miter, 6, 0, 0x0000FF, 0, 0});
             e.Values(kSelectObject, {1});
             e.Values(kSetMiterLimit, {0x3F99999A});  // 1.2f
             // The points are packed as x | y << 16: (2, 14), (14, 14), (14, 2). The right-angle
             // miter at (14, 14) would need a limit of about 1.41, which is more than 1.2, so the
             // corner is bevelled and (16, 16) stays black.
             e.Values(kPolyline16, {0, 0, 0, 0, 3, 2 | (14 << 16), 14 | (14 << 16), 14 | (2 << 16)});
         },
         {{16, 16, kBlack}, {15, 15, kRed}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EmfBuilder emf(kProbeFrame, kProbeFrame);
        c.draw(emf);
        const PlayOutcome out = PlayAndProbe(emf.Finish(), c.probes);
        // These cases do not use Clipped, so the device stays black wherever the records put no
        // ink.
        EXPECT_TRUE(out.played) << "stopped at record " << out.record;
    }
}

TEST(EmfClipPlay, AnInkscapePictureOfAClipPathAndStyledPensPlays)
{
    // 200 x 200 pixels: a red square clipped to a circle of radius 70 at
    // (100, 100); a blue line 8 wide at y = 20 from x = 20, dashed 20 on and
    // 10 off; a green line 12 wide from (20, 180) up to (100, 120) and down
    // to (180, 180), mitred at the top (a bevel would leave (100, 114) red).
    HENHMETAFILE metafile = GetEnhMetaFileA(ZAVTest::DataPath("gdi/ink-clip-pens.emf").c_str());
    // The picture is read from the test data directory; without it the probes below cannot run.
    ASSERT_NE(nullptr, metafile);
    ZAV::TestDeviceSettings settings;
    settings.width = settings.height = 200;
    HDC dc = ZAV::CreateTestDC(settings);
    const RECT whole{0, 0, 200, 200};
    // The picture is played into the full 200 x 200 rectangle, so the probe coordinates are device
    // pixels.
    EXPECT_TRUE(PlayEnhMetaFile(dc, metafile, &whole));
    const COLORREF blue = RGB(0, 0, 255), green = RGB(0, 128, 0);
    const Probe probes[] = {
        {100, 100, kRed}, {40, 40, kWhite}, {160, 40, kWhite}, {100, 27, kWhite}, {30, 20, blue},   {45, 20, kWhite},
        {60, 20, blue},   {30, 25, kWhite}, {100, 114, green}, {100, 109, kRed},  {60, 150, green},
    };
    for (const Probe& p : probes)
        EXPECT_EQ(p.colour, PixelAt(dc, p.x, p.y)) << "at " << p.x << "," << p.y;
    DeleteEnhMetaFile(metafile);
    DeleteDC(dc);
}

TEST(EmfClipPlay, DamagedRegionRecordsFailThePicture)
{
    // Each record's own size matches its fields; the damage lies inside them. Examples: nine
    // rectangles (144 bytes) counted in 48 bytes of data; 400 bytes of data named in a far shorter
    // record; a header that claims 16 bytes; and an offset that carries only one of its two
    // values.
    const struct {
        const char* name;
        uint32_t type;
        std::vector<int32_t> fields;
    } cases[] = {
        {"region rectangles past the record", kSelectClipRegion, {48, RGN_COPY, 32, 1, 9, 144, 0, 0, 0, 0, 0, 0, 1, 1}},
        {"region data past the record", kSelectClipRegion, {400, RGN_COPY, 32, 1, 0, 0, 0, 0, 0, 0}},
        {"a region header of another size", kSelectClipRegion, {48, RGN_COPY, 16, 1, 1, 16, 0, 0, 0, 0, 0, 0, 1, 1}},
        {"EMR_FILLRGN cut short", kFillRegion, {0, 0, 20, 20, 48}},
        {"EMR_FRAMERGN's rectangles past the record",
         kFrameRegion,
         {0, 0, 20, 20, 48, 0, 1, 1, 32, 1, 5, 80, 0, 0, 0, 0}},
        {"EMR_INVERTRGN's data past the record", kInvertRegion, {0, 0, 20, 20, 64, 32, 1, 0, 0, 0, 0, 0, 0}},
        {"EMR_OFFSETCLIPRGN cut short", kOffsetClip, {1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EmfBuilder emf(kProbeFrame, kProbeFrame);
        Add(emf, c.type, c.fields);
        const PlayOutcome out = PlayAndProbe(emf.Finish(), {});
        EXPECT_FALSE(out.played);
        EXPECT_EQ(c.type, out.record);
        // A damaged record must stop playing at that record and report invalid data; it is not
        // skipped.
        EXPECT_EQ(DWORD(ERROR_INVALID_DATA), out.error);
    }
}

}  // namespace
