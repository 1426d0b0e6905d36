// The mixes against the formulas of the public raster-operation tables
// ([MS-WMF] 2.1.1.2 and 2.1.1.31): each formula, in reverse Polish notation
// over P (pen or pattern), S (source) and D (destination), is evaluated here
// on its own and compared with the layer's result on many colours.
#include "platform/gdi/RasterOps.h"
#include "support/RasterFormula.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

using namespace ZAV::Gdi;

namespace {

uint32_t Evaluate(const std::string& formula, uint32_t p, uint32_t s, uint32_t d)
{
    return ZAVTest::EvaluateRasterFormula(formula, p, s, d);
}

std::vector<uint32_t> SomeColours()
{
    std::mt19937 random(51);
    std::vector<uint32_t> colours{0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0x808080};
    for (int i = 0; i < 30; ++i)
        colours.push_back(random() & 0xFFFFFF);
    return colours;
}

TEST(RasterOps, TheSixteenMixesFollowTheirFormulas)
{
    const struct {
        int mix;
        const char* formula;
    } mixes[] = {
        {R2_BLACK, "0"},         {R2_NOTMERGEPEN, "DPon"}, {R2_MASKNOTPEN, "DPna"}, {R2_NOTCOPYPEN, "Pn"},
        {R2_MASKPENNOT, "PDna"}, {R2_NOT, "Dn"},           {R2_XORPEN, "DPx"},      {R2_NOTMASKPEN, "DPan"},
        {R2_MASKPEN, "DPa"},     {R2_NOTXORPEN, "DPxn"},   {R2_NOP, "D"},           {R2_MERGENOTPEN, "DPno"},
        {R2_COPYPEN, "P"},       {R2_MERGEPENNOT, "PDno"}, {R2_MERGEPEN, "DPo"},    {R2_WHITE, "1"},
    };
    const std::vector<uint32_t> colours = SomeColours();
    for (const auto& m : mixes)
        for (uint32_t pen : colours)
            for (uint32_t dest : colours)
                ASSERT_EQ(Evaluate(m.formula, pen, 0, dest), Mix(m.mix, pen, dest)) << m.formula;
    // A mix outside the table draws as the pen.
    EXPECT_EQ(0x123456u, Mix(0, 0x123456, 0xFFFFFF));
}

TEST(RasterOps, TernaryOperationsFollowTheirFormulas)
{
    // Names of the public table are the formulas; the named operations of
    // the blits are among them.
    const struct {
        DWORD rop;
        const char* formula;
    } operations[] = {
        {BLACKNESS, "0"},
        {0x00010289, "DPSoon"},
        {0x00160000, "PSDPSanaxx"},
        {0x00170000, "SSPxDSxaxn"},
        {NOTSRCERASE, "DSon"},
        {0x00290000, "PSDPSaoxxn"},
        {NOTSRCCOPY, "Sn"},
        {SRCERASE, "SDna"},
        {DSTINVERT, "Dn"},
        {PATINVERT, "DPx"},
        {SRCINVERT, "DSx"},
        {0x006A0000, "DPSax"},
        {0x00690000, "PDSxxn"},
        {0x00B80000, "PSDPxax"},
        {0x008800C6, "DSa"},
        {0x00E20746, "DSPDxax"},
        {MERGEPAINT, "DSno"},
        {MERGECOPY, "PSa"},
        {SRCCOPY, "S"},
        {SRCPAINT, "DSo"},
        {PATCOPY, "P"},
        {PATPAINT, "DPSnoo"},
        {WHITENESS, "1"},
        {0x001B0000, "SDPSxaxn"},
    };
    const std::vector<uint32_t> colours = SomeColours();
    for (const auto& o : operations)
        for (size_t i = 0; i + 2 < colours.size(); ++i) {
            const uint32_t p = colours[i], s = colours[i + 1], d = colours[i + 2];
            ASSERT_EQ(Evaluate(o.formula, p, s, d), Rop3(RopIndex(o.rop), p, s, d)) << o.formula;
        }
}

TEST(RasterOps, OperandsInUseAreThoseTheTableDependsOn)
{
    EXPECT_TRUE(RopUsesSource(RopIndex(SRCCOPY)));
    EXPECT_FALSE(RopUsesPattern(RopIndex(SRCCOPY)));
    EXPECT_FALSE(RopUsesDest(RopIndex(SRCCOPY)));
    EXPECT_FALSE(RopUsesSource(RopIndex(PATINVERT)));
    EXPECT_TRUE(RopUsesPattern(RopIndex(PATINVERT)));
    EXPECT_TRUE(RopUsesDest(RopIndex(PATINVERT)));
    EXPECT_FALSE(RopUsesSource(RopIndex(WHITENESS)) || RopUsesPattern(RopIndex(WHITENESS)) ||
                 RopUsesDest(RopIndex(WHITENESS)));
    EXPECT_TRUE(RopUsesSource(RopIndex(MERGECOPY)) && RopUsesPattern(RopIndex(MERGECOPY)));
}

}  // namespace
