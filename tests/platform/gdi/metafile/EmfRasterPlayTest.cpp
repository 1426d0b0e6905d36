// The raster records played on a device's pixels: bit-block transfers with
// and without a source under ternary raster operations (checked against
// the formulas of the public table), the binary mixes of lines and fills,
// stretch modes, mirrored destinations, pattern, mono and hatched brushes
// from the brush origin, the alpha and transparent blits, masks,
// parallelograms, bitmaps under a turning or shearing world transform and
// gradients.
#include "platform/gdi/Metafiles.h"
#include "platform/gdi/RasterOps.h"
#include "platform/gdi/metafile/play/EmfPlayer.h"
#include "support/EmfPlayProbes.h"
#include "support/GdiPixels.h"
#include "support/MetafileBuilder.h"
#include "support/RasterFormula.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace ZAVTest;
using namespace ZAV::Meta;

namespace {

constexpr int32_t kFrame = 529;  // 20 x 20 pixels of the screen stand-in
constexpr int kSide = 20;
constexpr uint32_t kOne = 0x3F800000;  // 1.0f

// The colour a record writes as a COLORREF from 0xRRGGBB.
uint32_t Ref(uint32_t rgb)
{
    return ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16);
}

// A blit record: EMR_BITBLT (76), EMR_STRETCHBLT (77), EMR_ALPHABLEND (114)
// or EMR_TRANSPARENTBLT (116), with a packed DIB of colours entries or
// none; the mask's fields follow for EMR_MASKBLT (78).
MetaBytes BlitRecord(uint32_t type, int32_t x, int32_t y, int32_t cx, int32_t cy, uint32_t rop, int32_t sx, int32_t sy,
                     int32_t scx, int32_t scy, const MetaBytes& dib, uint32_t colours, const MetaBytes& mask = {})
{
    const bool stretch = type != 76 && type != 78;
    const uint32_t fixed = type == 78 ? 128 : stretch ? 108 : 100;
    MetaBytes r;
    const uint32_t cbInfo = dib.empty() ? 0 : 40 + 4 * colours;
    const uint32_t cbBits = dib.empty() ? 0 : static_cast<uint32_t>(dib.size()) - cbInfo;
    for (uint32_t v : {type,
                       0u,
                       uint32_t(x),
                       uint32_t(y),
                       uint32_t(x + cx - 1),
                       uint32_t(y + cy - 1),
                       uint32_t(x),
                       uint32_t(y),
                       uint32_t(cx),
                       uint32_t(cy),
                       rop,
                       uint32_t(sx),
                       uint32_t(sy),
                       kOne,
                       0u,
                       0u,
                       kOne,
                       0u,
                       0u,
                       0u,
                       0u,
                       dib.empty() ? 0 : fixed,
                       cbInfo,
                       dib.empty() ? 0 : fixed + cbInfo,
                       cbBits})
        Put32(r, v);
    if (stretch)
        Put32(r, uint32_t(scx)), Put32(r, uint32_t(scy));
    if (type == 78) {
        const uint32_t maskAt = fixed + static_cast<uint32_t>(dib.size());
        for (uint32_t v : {0u, 0u, 0u, maskAt, 48u, maskAt + 48, static_cast<uint32_t>(mask.size()) - 48})
            Put32(r, v);
    }
    r.insert(r.end(), dib.begin(), dib.end());
    r.insert(r.end(), mask.begin(), mask.end());
    r.resize((r.size() + 3) / 4 * 4, 0);
    Patch32(r, 4, static_cast<uint32_t>(r.size()));
    return r;
}

// A solid brush of the colour, made and selected as table entry 1.
void SelectSolidBrush(EmfBuilder& emf, uint32_t rgb, uint32_t style = 0, uint32_t hatch = 0)
{
    emf.Values(EMR_CREATEBRUSHINDIRECT, {1, int32_t(style), int32_t(Ref(rgb)), int32_t(hatch)});
    emf.Values(EMR_SELECTOBJECT, {1});
}

// The whole picture in one colour first: an EMR_BITBLT of PATCOPY.
void Background(EmfBuilder& emf, uint32_t rgb)
{
    SelectSolidBrush(emf, rgb);
    emf.Raw(BlitRecord(76, 0, 0, kSide, kSide, PATCOPY, 0, 0, 0, 0, {}, 0));
}

// A pixel of the device and the colour it should have, as 0xRRGGBB.
struct Pixel {
    int x, y;
    uint32_t rgb;
};

class Played {
public:
    explicit Played(const MetaBytes& bytes)
    {
        ZAV::TestDeviceSettings settings;
        settings.width = settings.height = kSide;
        m_dc = ZAV::CreateTestDC(settings);
        HENHMETAFILE metafile = SetEnhMetaFileBits(static_cast<UINT>(bytes.size()), bytes.data());
        const RECT whole{0, 0, kSide, kSide};
        m_result = PlayEnhMetaFile(m_dc, metafile, &whole);
        DeleteEnhMetaFile(metafile);
    }
    ~Played() { DeleteDC(m_dc); }
    Played(const Played&) = delete;
    Played& operator=(const Played&) = delete;
    bool Ok() const { return m_result != FALSE; }
    // The pixel as 0xRRGGBB.
    uint32_t At(int x, int y) const { return Ref(PixelAt(m_dc, x, y)); }
    void Expect(const std::vector<Pixel>& pixels) const
    {
        for (const Pixel& p : pixels)
            EXPECT_EQ(p.rgb, At(p.x, p.y)) << "at " << p.x << "," << p.y;
    }

private:
    HDC m_dc = nullptr;
    BOOL m_result = FALSE;
};

MetaBytes Block(uint32_t rgb)
{
    return MakeDib(24, 3, 3, [rgb](int, int) { return rgb; });
}

TEST(EmfRasterPlay, BlitsCombinePatternSourceAndDestinationAsTheTableSays)
{
    constexpr uint32_t kDest = 0x3C5AF0, kPattern = 0x0FF00F, kSource = 0xA5C3E1;
    const struct {
        uint32_t rop;
        const char* formula;
    } cases[] = {
        {SRCCOPY, "S"},          {SRCPAINT, "DSo"},      {SRCAND, "DSa"},       {SRCINVERT, "DSx"},
        {SRCERASE, "SDna"},      {NOTSRCCOPY, "Sn"},     {NOTSRCERASE, "DSon"}, {MERGECOPY, "PSa"},
        {MERGEPAINT, "DSno"},    {PATCOPY, "P"},         {PATPAINT, "DPSnoo"},  {PATINVERT, "DPx"},
        {DSTINVERT, "Dn"},       {BLACKNESS, "0"},       {WHITENESS, "1"},      {0x00B8074A, "PSDPxax"},
        {0x00E20746, "DSPDxax"}, {0x00010289, "DPSoon"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.formula);
        EmfBuilder emf(kFrame, kFrame);
        Background(emf, kDest);
        SelectSolidBrush(emf, kPattern);
        const bool source = ZAV::Gdi::RopUsesSource(ZAV::Gdi::RopIndex(c.rop));
        emf.Raw(BlitRecord(76, 2, 2, 3, 3, c.rop, 0, 0, 0, 0, source ? Block(kSource) : MetaBytes{}, 0));
        const Played played(emf.Finish());
        ASSERT_TRUE(played.Ok());
        EXPECT_EQ(EvaluateRasterFormula(c.formula, kPattern, kSource, kDest), played.At(2, 2));
        EXPECT_EQ(kDest, played.At(1, 1));
    }
}

TEST(EmfRasterPlay, LinesAndFillsMixWithTheSurfaceByTheBinaryMix)
{
    constexpr uint32_t kDest = 0x3C5AF0, kFill = 0x0FF00F;
    const struct {
        int mix;
        const char* formula;
    } cases[] = {{R2_XORPEN, "DPx"}, {R2_NOT, "Dn"}, {R2_MASKPEN, "DPa"}, {R2_MERGEPENNOT, "PDno"}, {R2_NOP, "D"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.formula);
        EmfBuilder emf(kFrame, kFrame);
        Background(emf, kDest);
        SelectSolidBrush(emf, kFill);
        emf.Values(EMR_SELECTOBJECT, {int32_t(0x80000008)});  // NULL_PEN
        emf.Values(EMR_SETROP2, {c.mix});
        emf.Values(EMR_RECTANGLE, {2, 2, 10, 10});
        const Played played(emf.Finish());
        ASSERT_TRUE(played.Ok());
        EXPECT_EQ(EvaluateRasterFormula(c.formula, kFill, 0, kDest), played.At(5, 5));
        EXPECT_EQ(kDest, played.At(12, 12));
    }
}

MetaBytes Stripes()
{
    // Four columns: black, white, black, white.
    return MakeDib(24, 4, 1, [](int x, int) { return x % 2 ? 0xFFFFFFu : 0u; });
}

TEST(EmfRasterPlay, ShrinkingCombinesDroppedPixelsAsTheStretchModeSays)
{
    const struct {
        int mode;
        uint32_t expected;
    } cases[] = {{BLACKONWHITE, 0x000000}, {2, 0xFFFFFF}, {COLORONCOLOR, 0x000000}, {HALFTONE, 0x808080}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        EmfBuilder emf(kFrame, kFrame);
        emf.Values(EMR_SETSTRETCHBLTMODE, {c.mode});
        emf.Raw(BlitRecord(77, 0, 0, 1, 1, SRCCOPY, 0, 0, 4, 1, Stripes(), 0));
        const Played played(emf.Finish());
        ASSERT_TRUE(played.Ok());
        EXPECT_EQ(c.expected, played.At(0, 0));
    }
}

TEST(EmfRasterPlay, ANegativeDestinationWidthMirrorsThePicture)
{
    const MetaBytes ramp = MakeDib(24, 3, 1, [](int x, int) {
        return x == 0 ? 0xFF0000u : x == 1 ? 0x00FF00u : 0x0000FFu;
    });
    EmfBuilder emf(kFrame, kFrame);
    emf.StretchDIBits(6, 0, -3, 1, 0, 0, 3, 1, ramp, 0);
    const Played played(emf.Finish());
    ASSERT_TRUE(played.Ok());
    played.Expect({{3, 0, 0x0000FFu}, {4, 0, 0x00FF00u}, {5, 0, 0xFF0000u}});
}

// EMR_CREATEDIBPATTERNBRUSHPT (94) or EMR_CREATEMONOBRUSH (93) as entry 1.
MetaBytes PatternBrushRecord(uint32_t type, const MetaBytes& dib, uint32_t colours)
{
    MetaBytes r;
    const uint32_t cbInfo = 40 + 4 * colours;
    for (uint32_t v : {type, 0u, 1u, 0u, 32u, cbInfo, 32u + cbInfo, static_cast<uint32_t>(dib.size()) - cbInfo})
        Put32(r, v);
    r.insert(r.end(), dib.begin(), dib.end());
    r.resize((r.size() + 3) / 4 * 4, 0);
    Patch32(r, 4, static_cast<uint32_t>(r.size()));
    return r;
}

TEST(EmfRasterPlay, PatternBrushesTileFromTheBrushOrigin)
{
    // A 2 x 2 cell: red, green on its top row, blue, white below.
    const MetaBytes cell = MakeDib(24, 2, 2, [](int x, int y) {
        return y == 0 ? (x == 0 ? 0xFF0000u : 0x00FF00u) : (x == 0 ? 0x0000FFu : 0xFFFFFFu);
    });
    EmfBuilder emf(kFrame, kFrame);
    emf.Raw(PatternBrushRecord(94, cell, 0)).Values(EMR_SELECTOBJECT, {1});
    emf.Raw(BlitRecord(76, 0, 0, 8, 8, PATCOPY, 0, 0, 0, 0, {}, 0));
    emf.Values(EMR_SETBRUSHORGEX, {1, 0});  // EMR_SETBRUSHORGEX: the cells start one pixel right
    emf.Raw(BlitRecord(76, 0, 10, 8, 8, PATCOPY, 0, 0, 0, 0, {}, 0));
    const Played played(emf.Finish());
    ASSERT_TRUE(played.Ok());
    played.Expect({{0, 0, 0xFF0000u},
                   {1, 0, 0x00FF00u},
                   {2, 1, 0x0000FFu},
                   {3, 3, 0xFFFFFFu},
                   {0, 10, 0x00FF00u},
                   {1, 10, 0xFF0000u}});
}

TEST(EmfRasterPlay, MonoBrushesDrawInTheTextAndBackgroundColoursAndHatchesHonourTheBackgroundMode)
{
    const MetaBytes mono = MakeDib(1, 2, 1, [](int x, int) { return x == 0 ? 0u : 1u; }, {0x000000, 0xFFFFFF});
    EmfBuilder emf(kFrame, kFrame);
    emf.Values(EMR_SETTEXTCOLOR, {int32_t(Ref(0xFF0000))})
        .Values(EMR_SETBKCOLOR, {int32_t(Ref(0x0000FF))});  // text red, background blue
    emf.Raw(PatternBrushRecord(93, mono, 2)).Values(EMR_SELECTOBJECT, {1});
    emf.Raw(BlitRecord(76, 0, 0, 4, 1, PATCOPY, 0, 0, 0, 0, {}, 0));
    // A horizontal hatch (its line on row 4 of each 8-pixel cell) in green,
    // transparent: the gaps keep what is there.
    emf.Values(EMR_SETBKMODE, {TRANSPARENT});
    SelectSolidBrush(emf, 0x00FF00, BS_HATCHED, HS_HORIZONTAL);
    emf.Values(EMR_SELECTOBJECT, {int32_t(0x80000008)});
    emf.Values(EMR_RECTANGLE, {0, 2, 8, 10});
    const Played played(emf.Finish());
    ASSERT_TRUE(played.Ok());
    played.Expect({{0, 0, 0xFF0000u}, {1, 0, 0x0000FFu}, {3, 4, 0x00FF00u}, {3, 5, 0x000000u}});
}

TEST(EmfRasterPlay, AlphaAndTransparentBlitsLeaveWhatTheirSourceDoesNotCover)
{
    const MetaBytes twoPixels = MakeDib(24, 2, 1, [](int x, int) { return x == 0 ? 0xFF00FFu : 0x00FF00u; });
    EmfBuilder emf(kFrame, kFrame);
    Background(emf, 0x000000);
    // Half the source over black, then the transparent colour left out.
    emf.Raw(BlitRecord(114, 0, 0, 2, 1, 128u << 16, 0, 0, 2, 1, twoPixels, 0));
    emf.Raw(BlitRecord(116, 0, 2, 2, 1, Ref(0xFF00FF), 0, 0, 2, 1, twoPixels, 0));
    const Played played(emf.Finish());
    ASSERT_TRUE(played.Ok());
    played.Expect({{0, 0, 0x800080u}, {1, 0, 0x008000u}, {0, 2, 0x000000u}, {1, 2, 0x00FF00u}});
}

TEST(EmfRasterPlay, MaskBlitsTakeTheForegroundOperationWhereTheMaskIsWhite)
{
    const MetaBytes source = MakeDib(24, 2, 1, [](int, int) { return 0xFF0000u; });
    const MetaBytes mask = MakeDib(1, 2, 1, [](int x, int) { return x == 0 ? 1u : 0u; }, {0x000000, 0xFFFFFF});
    EmfBuilder emf(kFrame, kFrame);
    Background(emf, 0x0000FF);
    // Foreground SRCCOPY, background the destination as it is (D, 0xAA).
    emf.Raw(BlitRecord(78, 0, 0, 2, 1, 0xAACC0020, 0, 0, 0, 0, source, 0, mask));
    const Played played(emf.Finish());
    ASSERT_TRUE(played.Ok());
    EXPECT_EQ(0xFF0000u, played.At(0, 0));
    EXPECT_EQ(0x0000FFu, played.At(1, 0));
}

TEST(EmfRasterPlay, ParallelogramBlitsMapTheSourceOntoTheirCorners)
{
    const MetaBytes dib = MakeDib(24, 2, 1, [](int x, int) { return x == 0 ? 0xFF0000u : 0x0000FFu; });
    // EMR_PLGBLT (79): the upper-left corner on the right, so the picture
    // turns over left to right; no mask.
    MetaBytes r;
    for (uint32_t v :
         {79u, 0u, 0u,   0u, 4u, 1u,   4u, 0u, 0u, 0u, 4u,   1u,  0u,   0u,
          2u,  1u, kOne, 0u, 0u, kOne, 0u, 0u, 0u, 0u, 140u, 40u, 180u, static_cast<uint32_t>(dib.size()) - 40,
          0u,  0u, 0u,   0u, 0u, 0u,   0u})
        Put32(r, v);
    r.insert(r.end(), dib.begin(), dib.end());
    Patch32(r, 4, static_cast<uint32_t>(r.size()));
    const Played played(EmfBuilder(kFrame, kFrame).Raw(r).Finish());
    ASSERT_TRUE(played.Ok());
    played.Expect({{0, 0, 0x0000FFu}, {1, 0, 0x0000FFu}, {2, 0, 0xFF0000u}, {3, 0, 0xFF0000u}, {4, 0, 0x000000u}});
}

// A turned or sheared destination rectangle becomes the parallelogram its
// corners land on; each pixel inside takes the nearest source pixel.
TEST(EmfRasterPlay, BitmapsUnderATurningOrShearingTransformFillTheirParallelogram)
{
    constexpr uint32_t kRed = 0xFF0000, kBlue = 0x0000FF, kWhite = 0xFFFFFF;
    const int32_t one = FloatBits(1), minusOne = FloatBits(-1), ten = FloatBits(10), two = FloatBits(2);
    const int32_t half = FloatBits(0.5f);
    // Red on the left, blue on the right.
    const MetaBytes pair = MakeDib(24, 2, 1, [](int x, int) { return x == 0 ? kRed : kBlue; });
    // A quarter turn: (x, y) to (10 - y, 2 + x), so the picture's left to
    // right runs down columns 8-9 from row 2. A shear: (x, y) to
    // (x + y / 2, y), so row 1 starts a pixel further right than row 0.
    const std::initializer_list<int32_t> quarterTurn = {0, one, minusOne, 0, ten, two};
    const std::initializer_list<int32_t> shear = {one, 0, half, one, 0, 0};
    struct Probe {
        int x, y;
        uint32_t rgb;
    };
    const struct {
        const char* name;
        std::initializer_list<int32_t> transform;
        bool dibits;  // EMR_STRETCHDIBITS, else the blit record below
        uint32_t type, rop;
        std::vector<Probe> probes;
    } cases[] = {
        {"EMR_STRETCHDIBITS turned a quarter",
         quarterTurn,
         true,
         0,
         SRCCOPY,
         {{9, 2, kRed},
          {8, 3, kRed},
          {9, 4, kBlue},
          {8, 5, kBlue},
          {10, 3, kWhite},
          {7, 3, kWhite},
          {9, 6, kWhite},
          {9, 1, kWhite}}},
        {"EMR_STRETCHBLT sheared",
         shear,
         false,
         EMR_STRETCHBLT,
         SRCCOPY,
         {{0, 0, kRed}, {3, 0, kBlue}, {4, 0, kWhite}, {0, 1, kWhite}, {1, 1, kRed}, {4, 1, kBlue}, {5, 1, kWhite}}},
        {"EMR_STRETCHBLT of SRCINVERT turned: the surface combined",
         quarterTurn,
         false,
         EMR_STRETCHBLT,
         SRCINVERT,
         {{9, 2, 0x00FFFF}, {9, 5, 0xFFFF00}, {10, 3, kWhite}}},
        {"EMR_TRANSPARENTBLT turned: red left out",
         quarterTurn,
         false,
         EMR_TRANSPARENTBLT,
         Ref(kRed),
         {{9, 2, kWhite}, {9, 5, kBlue}}},
        {"EMR_STRETCHBLT of MERGECOPY turned: the pattern's operations pass over",
         quarterTurn,
         false,
         EMR_STRETCHBLT,
         MERGECOPY,
         {{9, 2, kWhite}, {9, 5, kWhite}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EmfBuilder emf(kFrame, kFrame);
        Background(emf, kWhite);
        emf.Values(EMR_SETWORLDTRANSFORM, c.transform);
        if (c.dibits)
            emf.StretchDIBits(0, 0, 4, 2, 0, 0, 2, 1, pair, 0, c.rop);
        else
            emf.Raw(BlitRecord(c.type, 0, 0, 4, 2, c.rop, 0, 0, 2, 1, pair, 0));
        const Played played(emf.Finish());
        ASSERT_TRUE(played.Ok());
        for (const Probe& p : c.probes)
            EXPECT_EQ(p.rgb, played.At(p.x, p.y)) << p.x << "," << p.y;
    }
}

TEST(EmfRasterPlay, PaletteIndexTablesTakeTheSelectedPalettesColours)
{
    // A 1-bit DIB whose table names entries 13 and 16 of the palette in
    // use (the default palette's red and blue), DIB_PAL_COLORS.
    MetaBytes dib;
    for (uint32_t v : {40u, 2u, 1u, 0x00010001u, 0u, 0u, 0u, 0u, 2u, 0u})
        Put32(dib, v);
    Put16(dib, 13), Put16(dib, 16);
    Put32(dib, 0x40);  // pixel 0 index 0, pixel 1 index 1
    MetaBytes bytes = EmfBuilder(kFrame, kFrame).StretchDIBitsOfInfo(0, 0, 2, 1, 0, 0, 2, 1, dib, 44).Finish();
    Patch32(bytes, 108 + 64, 1);  // UsageSrc
    const Played played(bytes);
    ASSERT_TRUE(played.Ok());
    EXPECT_EQ(0xFF0000u, played.At(0, 0));
    EXPECT_EQ(0x0000FFu, played.At(1, 0));
}

TEST(EmfRasterPlay, GradientsInterpolateBetweenTheirVertices)
{
    EmfBuilder emf(kFrame, kFrame);
    // EMR_GRADIENTFILL: two vertices, one rectangle, across; red at x 0,
    // blue at x 10 (colours in 16 bits).
    emf.Values(EMR_GRADIENTFILL, {0, 0, 10, 2, 2, 1, 0, 0, 0, 0xFF00, 0, 10, 2, 0, 0xFF00, 0, 1});
    // A triangle, all three corners green.
    const int32_t green = static_cast<int32_t>(0xFF000000u);  // red 0, green 0xFF00
    emf.Values(EMR_GRADIENTFILL, {0, 4, 12, 16, 3, 1, 2, 0, 4, green, 0, 12, 4, green, 0, 0, 16, green, 0, 0, 1, 2});
    const Played played(emf.Finish());
    ASSERT_TRUE(played.Ok());
    played.Expect({{0, 0, 0xF2000Cu}, {9, 1, 0x0C00F2u}, {2, 6, 0x00FF00u}, {11, 14, 0x000000u}});
}

// EMR_EXTSELECTCLIPRGN (75) RGN_COPY of three upright strips in one band,
// columns 0-2, 6-8 and 12-14.
void ClipToThreeStrips(EmfBuilder& emf)
{
    const std::vector<int32_t> strips = {0, 0, 3, 20, 6, 0, 9, 20, 12, 0, 15, 20};
    std::vector<int32_t> record = {32 + 4 * int32_t(strips.size()), RGN_COPY, 32, 1,  3,
                                   4 * int32_t(strips.size()),      0,        0,  15, 20};
    record.insert(record.end(), strips.begin(), strips.end());
    MetaBytes r;
    Put32(r, EMR_EXTSELECTCLIPRGN), Put32(r, uint32_t(8 + 4 * record.size()));
    for (int32_t v : record)
        Put32(r, uint32_t(v));
    emf.Raw(r);
}

// Each way a record reaches the device's pixels, over the whole device
// under a clip of several rectangles in one band: red inside the strips,
// the black background between them.
TEST(EmfRasterPlay, EveryPixelWriterKeepsToAClipOfSeveralRectangles)
{
    constexpr int32_t kRedVertex = 0xFF00;  // red 0xFF00, green 0; then blue 0, alpha 0
    const MetaBytes red = Block(0xFF0000);
    const struct {
        const char* name;
        std::function<void(EmfBuilder&)> draw;
    } cases[] = {
        {"EMR_BITBLT of the brush",
         [](EmfBuilder& e) { e.Raw(BlitRecord(76, 0, 0, 20, 20, PATCOPY, 0, 0, 0, 0, {}, 0)); }},
        {"EMR_ALPHABLEND",
         [&](EmfBuilder& e) { e.Raw(BlitRecord(114, 0, 0, 20, 20, 255u << 16, 0, 0, 3, 3, red, 0)); }},
        {"EMR_GRADIENTFILL of a rectangle",
         [](EmfBuilder& e) {
             e.Values(EMR_GRADIENTFILL, {0, 0, 20, 20, 2, 1, 0, 0, 0, kRedVertex, 0, 20, 20, kRedVertex, 0, 0, 1});
         }},
        {"EMR_GRADIENTFILL of a triangle",
         [](EmfBuilder& e) {
             e.Values(EMR_GRADIENTFILL, {0,  0, 40,         40, 3, 1,  2,          0, 0, kRedVertex, 0,
                                         40, 0, kRedVertex, 0,  0, 40, kRedVertex, 0, 0, 1,          2});
         }},
        {"EMR_PLGBLT",
         [&](EmfBuilder& e) {
             MetaBytes r;
             for (uint32_t v :
                  {79u, 0u, 0u,   0u, 20u, 20u,  0u, 0u, 20u, 0u, 0u,   20u, 0u,   0u,
                   3u,  3u, kOne, 0u, 0u,  kOne, 0u, 0u, 0u,  0u, 140u, 40u, 180u, uint32_t(red.size()) - 40,
                   0u,  0u, 0u,   0u, 0u,  0u,   0u})
                 Put32(r, v);
             r.insert(r.end(), red.begin(), red.end());
             r.resize((r.size() + 3) / 4 * 4, 0);
             Patch32(r, 4, static_cast<uint32_t>(r.size()));
             e.Raw(r);
         }},
        {"EMR_RECTANGLE through the drawing layer",
         [](EmfBuilder& e) {
             e.Values(EMR_SELECTOBJECT, {int32_t(0x80000008)});  // NULL_PEN
             e.Values(EMR_RECTANGLE, {0, 0, 21, 21});
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EmfBuilder emf(kFrame, kFrame);
        Background(emf, 0x000000);
        ClipToThreeStrips(emf);
        SelectSolidBrush(emf, 0xFF0000);
        c.draw(emf);
        const Played played(emf.Finish());
        ASSERT_TRUE(played.Ok());
        played.Expect({{1, 10, 0xFF0000u},
                       {4, 10, 0x000000u},
                       {7, 10, 0xFF0000u},
                       {10, 10, 0x000000u},
                       {14, 10, 0xFF0000u},
                       {17, 10, 0x000000u}});
    }
}

}  // namespace
