// One table of record families, each with a metafile as another program
// writes it (LibreOffice and Inkscape exports of the drawings in
// tests/data/metafiles, libEMF through the EmfSampleWriter program) or
// records written here where a family needs its own case. Each metafile is
// decoded by the codec and checked two ways: colours at points its records
// define, and its ink against LibreOffice's render of the same file (both
// cropped to their ink, ours scaled to LibreOffice's size, each side's ink
// within a few pixels of the other's).
//
// Cases where LibreOffice draws a file otherwise than its records say are
// instantiated as DISABLED_, each with the reason beside it, so that they
// can still be run and looked at by hand.
#include "formats/registry/ImgFormat.h"
#include "formats/support/CodecPictures.h"
#include "formats/support/LibreOfficeRenders.h"
#include "image/object/ZAVImg.h"
#include "support/InkComparison.h"
#include "support/MetafileBuilder.h"
#include "support/TestSupport.h"
#include "support/ThrownText.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <iostream>
#include <string>
#include <vector>

using namespace ZAV;
using namespace ZAVTest;
using namespace ZAV::Meta;

namespace {

constexpr uint32_t kWhite = 0xFFFFFF;

struct Probe {
    double x, y;   // drawing units, or pixels when the case has no drawing box
    uint32_t rgb;  // 0xRRGGBB
    const char* what;
};

// Where the drawing's ink lies in the units of its SVG source, so that
// probes given in those units land on our picture whatever its size.
struct DrawingBox {
    double left, top, right, bottom;
};

struct ProofCase {
    const char* name;  // family, then the writer
    std::function<MetaBytes()> bytes;
    bool enhanced;
    std::vector<Probe> probes;
    const DrawingBox* box;  // null: probes are pixels of our picture
    bool compareInk;        // false where LibreOffice does not draw the family
    double minShare;        // of each side's ink near the other's
};

void PrintTo(const ProofCase& c, std::ostream* os)
{
    *os << c.name;
}

MetaBytes DataFile(const char* name)
{
    return ReadBytes(std::string(ZAV_TEST_DATA_DIR) + "/metafiles/" + name);
}

MetaBytes LibEmfSample(const char* sample)
{
    TempDir dir;
    const RunResult made = Run(std::string(ZAV_EMF_SAMPLE_WRITER) + " " + sample + " " + ShellQuote(dir.File("s.emf")));
    EXPECT_EQ(0, made.exitCode) << made.output;
    return ReadBytes(dir.File("s.emf"));
}

// A COLORREF as the two words an old-style record holds it in.
std::pair<int32_t, int32_t> Words(uint32_t rgb)
{
    const uint32_t ref = ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16);
    return {static_cast<int32_t>(ref & 0xFFFF), static_cast<int32_t>(ref >> 16)};
}

// 200 x 100 units at 96 an inch: 200 x 100 pixels.
MetaBytes Placeable(const WmfBuilder& wmf)
{
    return wmf.FinishPlaceable(0, 0, 200, 100, 96);
}

WmfBuilder& SolidBrush(WmfBuilder& wmf, uint32_t rgb)
{
    return wmf.Record(META_CREATEBRUSHINDIRECT, {0, Words(rgb).first, Words(rgb).second, 0});
}

// The window moved by META_OFFSETWINDOWORG, then its extent halved by
// META_SCALEWINDOWEXT, which doubles what follows.
MetaBytes WmfOffsetsAndScales()
{
    WmfBuilder wmf;
    wmf.Record(META_SETWINDOWORG, {0, 0}).Record(META_SETWINDOWEXT, {100, 200});
    wmf.Record(META_CREATEPENINDIRECT, {5, 0, 0, 0, 0}).Record(META_SELECTOBJECT, {0});  // a null pen
    SolidBrush(wmf, 0xDC1E1E).Record(META_SELECTOBJECT, {1});
    wmf.Record(META_OFFSETWINDOWORG, {-10, -20});              // logical (0, 0) at pixel (20, 10)
    wmf.Record(META_RECTANGLE, {30, 40, 0, 0});                // (20, 10)-(60, 40)
    wmf.Record(META_SCALEWINDOWEXT, {2, 1, 2, 1});             // window 100 x 50: two pixels a unit
    SolidBrush(wmf, 0x1E3CC8).Record(META_SELECTOBJECT, {2});  // index 2
    wmf.Record(META_RECTANGLE, {25, 50, 10, 30});              // (100, 40)-(140, 70)
    return Placeable(wmf);
}

// META_OFFSETVIEWPORTORG moves what follows by device pixels, after
// META_SCALEVIEWPORTEXT doubled it.
MetaBytes WmfViewportOffset()
{
    WmfBuilder wmf;
    wmf.Record(META_SETWINDOWORG, {0, 0}).Record(META_SETWINDOWEXT, {100, 200});
    wmf.Record(META_CREATEPENINDIRECT, {5, 0, 0, 0, 0}).Record(META_SELECTOBJECT, {0});
    SolidBrush(wmf, 0x1EA028).Record(META_SELECTOBJECT, {1});
    wmf.Record(META_SCALEVIEWPORTEXT, {1, 2, 1, 2});  // viewport 400 x 200: two pixels a unit
    wmf.Record(META_OFFSETVIEWPORTORG, {5, 30});      // the viewport 30 right and 5 down
    wmf.Record(META_RECTANGLE, {20, 40, 10, 20});     // (70, 25)-(110, 45)
    return Placeable(wmf);
}

// META_EXCLUDECLIPRECT cuts a hole in a filled square.
MetaBytes WmfExcludedClip()
{
    WmfBuilder wmf;
    wmf.Record(META_SETWINDOWORG, {0, 0}).Record(META_SETWINDOWEXT, {100, 200});
    wmf.Record(META_CREATEPENINDIRECT, {5, 0, 0, 0, 0}).Record(META_SELECTOBJECT, {0});
    SolidBrush(wmf, 0x1EA028).Record(META_SELECTOBJECT, {1});
    wmf.Record(META_EXCLUDECLIPRECT, {70, 70, 30, 30});  // exclude (30, 30)-(70, 70)
    wmf.Record(META_RECTANGLE, {90, 90, 10, 10});
    return Placeable(wmf);
}

// META_FLOODFILL inside a black square outline.
MetaBytes WmfFloodFill()
{
    WmfBuilder wmf;
    wmf.Record(META_SETWINDOWORG, {0, 0}).Record(META_SETWINDOWEXT, {100, 200});
    wmf.Record(META_CREATEPENINDIRECT, {0, 2, 0, 0, 0}).Record(META_SELECTOBJECT, {0});  // black pen 2 wide
    wmf.Record(META_CREATEBRUSHINDIRECT, {1, 0, 0, 0}).Record(META_SELECTOBJECT, {1});   // a hollow brush
    wmf.Record(META_RECTANGLE, {80, 80, 20, 20});
    SolidBrush(wmf, 0xDC1E1E).Record(META_SELECTOBJECT, {2});
    wmf.Record(META_FLOODFILL, {0, 0, 50, 50});  // up to the black border from (50, 50)
    return Placeable(wmf);
}

// META_DIBCREATEPATTERNBRUSH of 4 x 4 blue and red squares, painted by
// META_PATBLT with PATCOPY.
MetaBytes WmfPatternBlit()
{
    WmfBuilder wmf;
    wmf.Record(META_SETWINDOWORG, {0, 0}).Record(META_SETWINDOWEXT, {100, 200});
    wmf.Record(META_DIBCREATEPATTERNBRUSH, {5, 0},
               MakeDib(24, 8, 8, [](int x, int y) { return (x / 4 + y / 4) % 2 ? 0xC81E1Eu : 0x1E1EC8u; }));
    wmf.Record(META_SELECTOBJECT, {0});
    wmf.Record(META_PATBLT, {0x0021, 0x00F0, 80, 80, 10, 20});  // (20, 10)-(100, 90)
    return Placeable(wmf);
}

// META_EXTTEXTOUT opaquing its rectangle in the background colour.
MetaBytes WmfOpaqueText()
{
    WmfBuilder wmf;
    wmf.Record(META_SETWINDOWORG, {0, 0}).Record(META_SETWINDOWEXT, {100, 200});
    const MetaBytes face = {'D', 'e', 'j', 'a', 'V', 'u', ' ', 'S', 'a', 'n', 's', 0};
    wmf.Record(META_CREATEFONTINDIRECT, {-24, 0, 0, 0, 400, 0, 0, 0, 0}, face).Record(META_SELECTOBJECT, {0});
    wmf.Record(META_SETBKCOLOR, {Words(0xF0C828).first, Words(0xF0C828).second});
    wmf.Record(META_SETTEXTCOLOR, {Words(0x000080).first, Words(0x000080).second});
    wmf.Record(META_SETTEXTALIGN, {24});  // TA_BASELINE
    // At (20, 60), opaquing (10, 20)-(190, 80): "Text" with its advances.
    wmf.Record(META_EXTTEXTOUT, {60, 20, 4, 2, 10, 20, 190, 80, 'T' | ('e' << 8), 'x' | ('t' << 8), 15, 14, 13, 12});
    return Placeable(wmf);
}

// A brush of a palette index: the colour is the selected palette's entry.
MetaBytes WmfPaletteColour()
{
    WmfBuilder wmf;
    wmf.Record(META_SETWINDOWORG, {0, 0}).Record(META_SETWINDOWEXT, {100, 200});
    wmf.Record(META_CREATEPENINDIRECT, {5, 0, 0, 0, 0}).Record(META_SELECTOBJECT, {0});
    // Entries (red, green, blue, flags): black, white, then (30, 160, 40).
    wmf.Record(META_CREATEPALETTE, {0x300, 3, 0, 0, 0xFFFF, 0x00FF, 0xA01E, 0x0028});
    wmf.Record(META_SELECTPALETTE, {1}).Record(META_REALIZEPALETTE, {});
    wmf.Record(META_CREATEBRUSHINDIRECT, {0, 2, 0x0100, 0}).Record(META_SELECTOBJECT, {2});  // PALETTEINDEX(2)
    wmf.Record(META_RECTANGLE, {80, 120, 20, 20});
    return Placeable(wmf);
}

// META_STRETCHBLT of a monochrome Bitmap16 of 16 x 4 pixels whose
// WidthBytes (4) is twice its rows' length: the rows are one word each,
// alternately all 0 (the text colour, blue) and all 1 (the background
// colour, red), followed by padding of 0. Stretched over (20, 10)-(180, 90),
// each row is a band 20 units high.
MetaBytes WmfBitmap16Rows()
{
    WmfBuilder wmf;
    wmf.Record(META_SETWINDOWORG, {0, 0}).Record(META_SETWINDOWEXT, {100, 200});
    wmf.Record(META_SETTEXTCOLOR, {Words(0x1E1EC8).first, Words(0x1E1EC8).second});
    wmf.Record(META_SETBKCOLOR, {Words(0xC81E1E).first, Words(0xC81E1E).second});
    // RasterOperation, SrcHeight, SrcWidth, YSrc, XSrc, DestHeight, DestWidth, YDest, XDest, then the
    // Bitmap16: Type, Width, Height, WidthBytes, Planes and BitsPixel, the four rows and the padding.
    wmf.Record(META_STRETCHBLT, {0x0020, 0x00CC, 4,      16,     0,      0,      80,     160, 10, 20, 0, 16,
                                 4,      4,      0x0101, 0x0000, 0xFFFF, 0x0000, 0xFFFF, 0,   0,  0,  0});
    return Placeable(wmf);
}

// EMR_SETARCDIRECTION clockwise: the pie from the right to the top then
// runs through the bottom and left.
MetaBytes EmfClockwisePie()
{
    EmfBuilder emf(5292, 2646);                                  // 200 x 100 pixels of the builder's device
    emf.Values(EMR_CREATEBRUSHINDIRECT, {1, 0, 0x00C81E1E, 0});  // EMR_CREATEBRUSHINDIRECT, blue
    emf.Values(EMR_SELECTOBJECT, {1});
    emf.Values(EMR_SELECTOBJECT, {static_cast<int32_t>(0x80000008)});  // NULL_PEN
    emf.Values(EMR_SETARCDIRECTION, {2});                              // AD_CLOCKWISE
    emf.Values(EMR_PIE, {20, 10, 100, 90, 100, 50, 60, 10});
    MetaBytes bytes = emf.Finish();
    bytes[56] = 2;  // nHandles: the brush's index and the reserved 0
    return bytes;
}

// A 32-bit float's bits, as transform and angle fields hold them.
int32_t FloatBits(float value)
{
    int32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// MM_LOMETRIC (0.1 mm a unit, y up) from a viewport origin at the bottom
// left, then a world transform that doubles x.
MetaBytes EmfMetricMappingAndTransform()
{
    EmfBuilder emf(5292, 2646);  // 200 x 100 pixels of the builder's device, 3.78 a millimetre
    emf.Values(EMR_CREATEBRUSHINDIRECT, {1, 0, 0x00C81E1E, 0});  // EMR_CREATEBRUSHINDIRECT, blue
    emf.Values(EMR_SELECTOBJECT, {1});
    emf.Values(EMR_SELECTOBJECT, {static_cast<int32_t>(0x80000008)});  // NULL_PEN
    emf.Values(EMR_SETMAPMODE, {2});                                   // EMR_SETMAPMODE MM_LOMETRIC
    emf.Values(EMR_SETVIEWPORTORGEX, {0, 100});                        // EMR_SETVIEWPORTORGEX: the bottom left
    emf.Values(EMR_RECTANGLE, {50, 50, 150, 200});                     // (19, 81)-(57, 24) in pixels
    emf.Values(EMR_SETWORLDTRANSFORM, {FloatBits(2), 0, 0, FloatBits(1), 0, 0});
    emf.Values(EMR_RECTANGLE, {150, 50, 230, 200});  // (113, 81)-(174, 24)
    MetaBytes bytes = emf.Finish();
    bytes[56] = 2;  // nHandles: the brush's index and the reserved 0
    return bytes;
}

// EMR_POLYDRAW16 of a line, a curve and a closed figure, and EMR_ANGLEARC,
// in a 4-pixel black pen.
MetaBytes EmfPolyDrawAndAngleArc()
{
    const auto p16 = [](int x, int y) { return int32_t((uint32_t(y) << 16) | (uint32_t(x) & 0xFFFF)); };
    EmfBuilder emf(5292, 2646);
    emf.Values(EMR_CREATEPEN, {1, 0, 4, 0, 0});  // EMR_CREATEPEN, black, 4 wide
    emf.Values(EMR_SELECTOBJECT, {1});
    emf.Values(EMR_POLYDRAW16, {0, 0, 0, 0, 8, p16(10, 20), p16(60, 20), p16(10, 40), p16(35, 90), p16(60, 40),
                                p16(60, 90), p16(80, 60), p16(80, 90),
                                // types: MOVETO, LINETO, MOVETO, BEZIERTO x3, LINETO, LINETO | CLOSEFIGURE
                                0x04060206, 0x03020404});
    emf.Values(EMR_MOVETOEX, {110, 50});
    emf.Values(EMR_ANGLEARC, {150, 50, 30, FloatBits(0), FloatBits(270)});
    MetaBytes bytes = emf.Finish();
    bytes[56] = 2;
    return bytes;
}

// A black square's path, then a red rectangle beside it. With the save
// around the bracket's opening, EMR_RESTOREDC puts back a state without the
// bracket: EMR_ENDPATH and EMR_FILLPATH find none and nothing is filled.
MetaBytes EmfSquarePath(bool savedAroundTheBracket)
{
    const auto p16 = [](int x, int y) { return int32_t((uint32_t(y) << 16) | (uint32_t(x) & 0xFFFF)); };
    EmfBuilder emf(5292, 2646);                                        // 200 x 100 pixels of the builder's device
    emf.Values(EMR_SELECTOBJECT, {static_cast<int32_t>(0x80000008)});  // NULL_PEN
    emf.Values(EMR_SELECTOBJECT, {static_cast<int32_t>(0x80000004)});  // BLACK_BRUSH
    if (savedAroundTheBracket)
        emf.Values(EMR_SAVEDC, {});
    emf.Values(EMR_BEGINPATH, {});
    emf.Values(EMR_POLYGON16, {0, 0, 0, 0, 4, p16(20, 20), p16(80, 20), p16(80, 80), p16(20, 80)});
    if (savedAroundTheBracket)
        emf.Values(EMR_RESTOREDC, {-1});
    emf.Values(EMR_ENDPATH, {});
    emf.Values(EMR_FILLPATH, {0, 0, 0, 0});
    emf.Values(EMR_CREATEBRUSHINDIRECT, {1, 0, 0x001E1EDC, 0});  // red
    emf.Values(EMR_SELECTOBJECT, {1});
    emf.Values(EMR_RECTANGLE, {120, 20, 180, 80});
    MetaBytes bytes = emf.Finish();
    bytes[56] = 2;
    return bytes;
}

MetaBytes EmfPathAcrossARestore()
{
    return EmfSquarePath(true);
}

MetaBytes EmfPathWithoutASave()
{
    return EmfSquarePath(false);
}

const DrawingBox kLoShapes{20, 18, 282, 183};
const DrawingBox kLoFills{20, 20, 280, 180};
const DrawingBox kInkscapePage{0, 0, 300, 200};

std::vector<Probe> ShapesProbes()
{
    return {{70, 50, 0xDC1E1E, "inside the rectangle"},
            {200, 55, 0x1EA028, "inside the ellipse"},
            {80, 160, 0x1E3CC8, "inside the triangle"},
            {180, 109, 0x960096, "inside the curved shape"},
            {140, 150, kWhite, "between the shapes"}};
}

std::vector<Probe> FillsProbes()
{
    return {{35, 35, 0x1E1EC8, "the image's blue square"},
            {85, 35, 0xC81E1E, "the image's red square"},
            {200, 50, 0xF0C828, "the clipped circle"},
            {200, 88, kWhite, "the circle outside its clip"},
            {225, 160, 0x1E3CC8, "inside the outlined rectangle"}};
}

ProofCase FromFile(const char* name, const char* file, std::vector<Probe> probes, const DrawingBox* box,
                   double minShare = 0.97)
{
    const std::string ext = std::string(file).substr(std::string(file).size() - 3);
    return {name, [file] { return DataFile(file); }, ext == "emf", std::move(probes), box, true, minShare};
}

ProofCase Built(const char* name, MetaBytes (*make)(), bool enhanced, std::vector<Probe> probes, bool compareInk = true)
{
    return {name, make, enhanced, std::move(probes), nullptr, compareInk, 0.97};
}

// The office cases draw a square (10, 10)-(90, 90) of a 100 x 100 window.
const DrawingBox kOfficeSquare{10, 10, 90, 90};

ProofCase Office(const char* name, const char* file, uint32_t square, bool compareInk = true)
{
    return {name,
            [file] { return DataFile((std::string("office/") + file).c_str()); },
            false,
            {{50, 50, square, "the square's middle"},
             {15, 85, square, "the square's corner"},
             {5, 5, kWhite, "outside it"}},
            &kOfficeSquare,
            compareInk,
            0.97};
}

std::vector<ProofCase> PlayingCases()
{
    return {
        FromFile("LinesAndShapes_LibreOfficeEmf", "lo-shapes.emf", ShapesProbes(), &kLoShapes),
        FromFile("LinesAndShapes_LibreOfficeWmf", "lo-shapes.wmf", ShapesProbes(), &kLoShapes),
        FromFile("LinesAndShapes_InkscapeEmf", "ink-shapes.emf", ShapesProbes(), &kInkscapePage),
        FromFile("LinesAndShapes_InkscapeWmf", "ink-shapes.wmf", ShapesProbes(), &kInkscapePage),
        FromFile("Text_LibreOfficeWmf", "lo-text.wmf", {}, nullptr, 0.99),
        FromFile("Text_InkscapeEmf", "ink-text.emf", {}, nullptr, 0.99),
        FromFile("Text_InkscapeWmf", "ink-text.wmf", {}, nullptr, 0.99),
        FromFile("BitmapsClipAndGradients_LibreOfficeEmf", "lo-fills.emf", FillsProbes(), &kLoFills),
        FromFile("BitmapsClipAndGradients_LibreOfficeWmf", "lo-fills.wmf", FillsProbes(), &kLoFills),
        FromFile("BitmapsClipAndGradients_InkscapeWmf", "ink-fills.wmf", {}, &kInkscapePage),
        FromFile("BitmapsClipAndGradients_InkscapeEmf", "ink-fills.emf", {}, &kInkscapePage),
        // LibreOffice fills WINDING polygons as ALTERNATE ones: the probes
        // judge the stars, the ink the rest.
        {"LinesAndShapes_LibEmf",
         [] { return LibEmfSample("shapes"); },
         true,
         {{50, 40, 0xDC1E1E, "inside the filled ellipse"},
          {150, 35, 0x1EA028, "inside the rectangle drawn without a pen"},
          {250, 20, 0xFA9600, "on the 12 wide flat-capped pen"},
          {150, 120, 0x1E3CC8, "the centre of a WINDING star"},
          {50, 115, kWhite, "the centre of the ALTERNATE star stays empty"}},
         nullptr,
         true,
         0.95},
        {"PathsHatchesAndTransforms_LibEmf", [] { return LibEmfSample("paths"); }, true, {}, nullptr, true, 0.9},
        {"LargeFrame_LibEmf", [] { return LibEmfSample("large"); }, true, {}, nullptr, true, 0.97},
        Built("MappingOffsetsAndScales_HandWrittenWmf", WmfOffsetsAndScales, false,
              {{40, 25, 0xDC1E1E, "the rectangle after the window's offset"},
               {120, 55, 0x1E3CC8, "the rectangle at twice the scale"},
               {10, 5, kWhite, "above and left of the moved window"},
               {80, 55, kWhite, "between the rectangles"}}),
        // LibreOffice clips an old-style excluded rectangle wrongly: only the
        // probes judge it.
        Built("ExcludedClip_HandWrittenWmf", WmfExcludedClip, false,
              {{20, 20, 0x1EA028, "the square"},
               {50, 50, kWhite, "the excluded hole"},
               {85, 85, 0x1EA028, "the square's far corner"}},
              false),
        // LibreOffice fills nothing for META_FLOODFILL: only the probes judge it.
        Built("FloodFill_HandWrittenWmf", WmfFloodFill, false,
              {{50, 50, 0xDC1E1E, "the filled inside"}, {90, 50, kWhite, "outside the border"}}, false),
        Built("PatternBrushBlit_HandWrittenWmf", WmfPatternBlit, false,
              {{41, 41, 0x1E1EC8, "a blue square of the pattern"},
               {45, 41, 0xC81E1E, "a red square of the pattern"},
               {150, 50, kWhite, "outside the blit"}}),
        Built("ClockwiseArcs_HandWrittenEmf", EmfClockwisePie, true,
              {{40, 70, 0x1E1EC8, "the pie's lower left, clockwise from right to top"},
               {80, 30, kWhite, "the upper right quarter it leaves out"}}),
        // LibreOffice moves nothing by old-style viewport origins: only the probes judge it.
        Built("MappingViewportOffset_HandWrittenWmf", WmfViewportOffset, false,
              {{90, 35, 0x1EA028, "the rectangle moved and scaled"},
               {65, 35, kWhite, "left of it"},
               {90, 20, kWhite, "above it"}},
              false),
        Built("PathAcrossARestore_HandWrittenEmf", EmfPathAcrossARestore, true,
              {{50, 50, kWhite, "the square's path, gone with the restore"}, {150, 50, 0xDC1E1E, "the red rectangle"}}),
        Built("PathWithoutASave_HandWrittenEmf", EmfPathWithoutASave, true,
              {{50, 50, 0x000000, "the square's path, filled"}, {150, 50, 0xDC1E1E, "the red rectangle"}}),
        Built("MetricMappingAndTransform_HandWrittenEmf", EmfMetricMappingAndTransform, true,
              {{38, 50, 0x1E1EC8, "the rectangle in tenths of a millimetre, y up"},
               {140, 50, 0x1E1EC8, "the rectangle stretched by the world transform"},
               {85, 50, kWhite, "between them"},
               {38, 90, kWhite, "below the first"}}),
        // LibreOffice draws neither record: only the probes judge them.
        Built("PolyDrawAndAngleArc_HandWrittenEmf", EmfPolyDrawAndAngleArc, true,
              {{35, 20, 0x000000, "the first figure's line"},
               {150, 20, 0x000000, "the top of the angle arc"},
               {150, 65, kWhite, "inside the angle arc"}},
              false),
        Built("PaletteColours_HandWrittenWmf", WmfPaletteColour, false,
              {{50, 50, 0x1EA028, "the palette entry's colour"}}),
        // Office pictures, one feature each (see tests/data/metafiles/office);
        // r6-eto-no-rect.emf is left to OfficeMetafilesTest, as LibreOffice
        // draws no text background.
        FromFile("AlphaBlendFromBitFields_OfficeEmf", "office/r1-alphablend-bitfields.emf",
                 {{26, 26, 0xFF0000, "the blended square"}, {60, 26, kWhite, "right of it"}}, nullptr),
        FromFile("VerticalTextAdvances_OfficeEmf", "office/r5-eto-pdy.emf", {}, nullptr),
        FromFile("CharactersTheFaceLacks_OfficeEmf", "office/r10-cjk-in-latin-face.emf", {}, nullptr),
        // LibreOffice draws no text background: only the probes judge it.
        Built("TextOpaquing_HandWrittenWmf", WmfOpaqueText, false,
              {{15, 25, 0xF0C828, "the opaqued rectangle's corner"},
               {185, 75, 0xF0C828, "the opaqued rectangle's other corner"},
               {5, 50, kWhite, "left of the rectangle"}},
              false),
        // One record whose call fails, the rest drawn: the short DIB would
        // have covered the square's middle. LibreOffice draws nothing of this
        // file: only the probes judge it.
        Office("ShortDibLostAlone_OfficeWmf", "r2-short-dib.wmf", 0xFF0000, false),
        Office("DeleteOfEmptyIndexLostAlone_OfficeWmf", "r3-delete-empty.wmf", 0xFF0000),
        Office("RestoreOfLevelZeroLostAlone_OfficeWmf", "r4-restoredc0.wmf", 0xFF0000),
        // The green square of the enhanced metafile carried, not the red one
        // of the old-style records.
        Office("CarriedEnhancedOriginal_OfficeWmf", "r8-embedded-emf.wmf", 0x00FF00),
        // The red square of the old-style records where the carried
        // original's EMR_SELECTOBJECT is 11 bytes long.
        Office("DamagedCarriedOriginalGivesWay_OfficeWmf", "r8-embedded-emf-damaged.wmf", 0xFF0000),
        Built("Bitmap16RowsOfWholeWords_HandWrittenWmf", WmfBitmap16Rows, false,
              {{100, 20, 0x1E1EC8, "the first row, all 0"},
               {100, 40, 0xC81E1E, "the second row, all 1"},
               {100, 60, 0x1E1EC8, "the third row, all 0"},
               {100, 80, 0xC81E1E, "the fourth row, all 1"},
               {10, 50, kWhite, "left of the blit"}}),
    };
}

std::vector<ProofCase> LibreOfficeDrawsOtherwiseCases()
{
    return {
        // LibreOffice wrote "fi" as a ligature: the advance array gives "f" the
        // ligature's width and "i" none, so drawn as the graphics interface
        // draws it, "i" lies under "l" ("Metaf le"); LibreOffice shapes the
        // ligature back.
        FromFile("Text_LibreOfficeEmf", "lo-text.emf", {}, nullptr, 0.99),
    };
}

// Every case's file in the render cache, all rendered by one run of soffice
// on first use.
const std::string& CachedFile(const ProofCase& c)
{
    static std::map<std::string, std::string> files;
    static bool rendered = false;
    if (!rendered) {
        rendered = true;
        std::vector<std::string> all;
        for (const auto& list : {PlayingCases(), LibreOfficeDrawsOtherwiseCases()})
            for (const ProofCase& each : list) {
                files[each.name] = CachedMetafile(each.bytes(), each.enhanced);
                all.push_back(files[each.name]);
            }
        RenderWithLibreOffice(all);
    }
    return files[c.name];
}

uint32_t At(const std::vector<uint8_t>& rgb, int width, int x, int y)
{
    const size_t i = (static_cast<size_t>(y) * width + x) * 3;
    return (uint32_t(rgb[i]) << 16) | (uint32_t(rgb[i + 1]) << 8) | rgb[i + 2];
}

// The ink box of our picture: where the drawing box's corners lie.
InkBox OurInk(const std::vector<uint8_t>& rgb, int width, int height)
{
    const InkMask mask(rgb, width, height);
    InkBox box{width, height, 0, 0};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (mask.At(x, y))
                box = InkBox{std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1),
                             std::max(box.bottom, y + 1)};
    return box;
}

class LibreOfficeProof : public ::testing::TestWithParam<ProofCase> {};

TEST_P(LibreOfficeProof, DecodesAsLibreOfficeDrawsIt)
{
    ASSERT_TRUE(HaveTool("soffice"));
    const ProofCase& c = GetParam();
    const std::string file = CachedFile(c);
    CZAVImg image;
    ASSERT_EQ("(nothing thrown)", ThrownText([&] { image.LoadFromFile(file.c_str(), zavifWMF); }));
    const int width = image.GetWidth(), height = image.GetHeight();
    const std::vector<uint8_t> rgb = ImageRgb(image);
    const InkBox ink = OurInk(rgb, width, height);
    for (const Probe& p : c.probes) {
        double x = p.x, y = p.y;
        if (c.box) {
            x = ink.left + (p.x - c.box->left) * (ink.right - ink.left) / (c.box->right - c.box->left);
            y = ink.top + (p.y - c.box->top) * (ink.bottom - ink.top) / (c.box->bottom - c.box->top);
        }
        ASSERT_TRUE(x >= 0 && y >= 0 && x < width && y < height) << p.what;
        EXPECT_EQ(p.rgb, At(rgb, width, static_cast<int>(x), static_cast<int>(y)))
            << p.what << " at " << int(x) << "," << int(y);
    }
    if (!c.compareInk)
        return;
    const std::string reference = LibreOfficeRender(file);
    ASSERT_NE("", reference) << "LibreOffice rendered nothing of " << file;
    // Three pixels at LibreOffice's 96 dots an inch: antialiasing and the
    // two renderers' own glyphs and curves, never a misplaced record.
    const InkAgreement agreement = CompareWithLibreOffice(rgb, width, height, reference, 3);
    ASSERT_TRUE(agreement.ran) << agreement.report;
    std::cout << c.name << ": " << agreement.report;
    EXPECT_NEAR(1.0, agreement.aspect, 0.03) << "the drawing's proportions differ";
    EXPECT_GE(agreement.oursNear, c.minShare) << "our ink far from LibreOffice's";
    EXPECT_GE(agreement.theirsNear, c.minShare) << "LibreOffice's ink far from ours";
}

std::string CaseName(const ::testing::TestParamInfo<ProofCase>& info)
{
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Playing, LibreOfficeProof, ::testing::ValuesIn(PlayingCases()), CaseName);
INSTANTIATE_TEST_SUITE_P(DISABLED_LibreOfficeDrawsOtherwise, LibreOfficeProof,
                         ::testing::ValuesIn(LibreOfficeDrawsOtherwiseCases()), CaseName);

}  // namespace
