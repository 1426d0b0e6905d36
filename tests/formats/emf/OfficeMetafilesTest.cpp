// Enhanced metafiles as office programs write them, one feature each (the
// hand-written files of tests/data/metafiles/office, see its README):
// each is decoded by the codec and probed in regions its records define,
// for a colour, for ink, or for none. Their renders beside LibreOffice's
// are in LibreOfficeProofTest.
#include "formats/registry/ImgFormat.h"
#include "formats/support/CodecPictures.h"
#include "image/object/ZAVImg.h"
#include "support/TestSupport.h"
#include "support/ThrownText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace ZAV;
using namespace ZAVTest;

namespace {

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kRed = 0xFF0000;
// A pixel with every channel below this is ink of black text.
constexpr int kInkLevel = 110;

enum class Expect {
    Colour,  // every pixel the colour
    Ink,     // some pixel dark
    Blank,   // every pixel white
};

// Pixels [left, right) x [top, bottom) of the decoded picture.
struct Region {
    int left, top, right, bottom;
    Expect expect;
    uint32_t rgb;  // for Expect::Colour
    const char* what;
};

struct OfficeCase {
    const char* name;
    const char* file;   // in tests/data/metafiles/office
    int width, height;  // of the picture; 0: not checked
    std::vector<Region> regions;
};

void PrintTo(const OfficeCase& c, std::ostream* os)
{
    *os << c.name;
}

Region ColourIn(int left, int top, int right, int bottom, uint32_t rgb, const char* what)
{
    return {left, top, right, bottom, Expect::Colour, rgb, what};
}

Region InkIn(int left, int top, int right, int bottom, const char* what)
{
    return {left, top, right, bottom, Expect::Ink, 0, what};
}

Region BlankIn(int left, int top, int right, int bottom, const char* what)
{
    return {left, top, right, bottom, Expect::Blank, kWhite, what};
}

// Each file's frame gives about one pixel a logical unit.
std::vector<OfficeCase> Cases()
{
    return {
        {"AlphaBlendFromBitFields",
         "r1-alphablend-bitfields.emf",
         0,
         0,
         {ColourIn(12, 12, 40, 40, kRed, "the blended square, its alpha in the fourth byte"),
          BlankIn(45, 10, 70, 42, "right of the square")}},
        {"AlphaBlendFromRgb",
         "r1-alphablend-rgb.emf",
         0,
         0,
         {ColourIn(12, 12, 40, 40, kRed, "the blended square"), BlankIn(45, 10, 70, 42, "right of the square")}},
        {"VerticalAdvances",
         "r5-eto-pdy.emf",
         0,
         0,
         {InkIn(20, 100, 46, 140, "\"h\" at the reference point"),
          InkIn(48, 60, 66, 98, "\"i\" 30 units right and 40 up"),
          BlankIn(48, 102, 66, 140, "where \"i\" stands without its vertical advance")}},
        {"NoRectangle",
         "r6-eto-no-rect.emf",
         0,
         0,
         {InkIn(20, 100, 62, 145, "the text"), BlankIn(12, 12, 188, 96, "the rectangle above the text, not opaqued"),
          BlankIn(66, 100, 188, 188, "the rectangle right of the text, not opaqued")}},
        {"CharactersTheFaceLacks",
         "r10-cjk-in-latin-face.emf",
         200,
         100,
         {InkIn(38, 36, 43, 66, "the middle stroke of U+4E2D, from a face that has it"),
          InkIn(62, 32, 98, 70, "U+6587 beside it"), BlankIn(104, 20, 190, 80, "right of the two characters")}},
        {"HeaderOnly", "r9-header-only.emf", 1, 1, {BlankIn(0, 0, 1, 1, "the one pixel of an empty picture")}},
        {"HeaderOnlyWithEmptyFrame",
         "r9-header-only-empty-frame.emf",
         1,
         1,
         {BlankIn(0, 0, 1, 1, "the one pixel of an empty picture")}},
        {"HeaderOnlyWithA4Frame",
         "r11-header-only-a4.emf",
         793,
         1121,
         {BlankIn(0, 0, 793, 1121, "the whole page, nothing drawn on it")}},
    };
}

uint32_t At(const std::vector<uint8_t>& rgb, int width, int x, int y)
{
    const size_t i = (static_cast<size_t>(y) * width + x) * 3;
    return (uint32_t(rgb[i]) << 16) | (uint32_t(rgb[i + 1]) << 8) | rgb[i + 2];
}

bool IsInk(uint32_t rgb)
{
    return int(rgb >> 16) < kInkLevel && int((rgb >> 8) & 0xFF) < kInkLevel && int(rgb & 0xFF) < kInkLevel;
}

// The region's pixels against what it expects; "" when they hold.
std::string CheckRegion(const Region& r, const std::vector<uint8_t>& rgb, int width)
{
    bool anyInk = false;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) {
            const uint32_t pixel = At(rgb, width, x, y);
            anyInk = anyInk || IsInk(pixel);
            if (r.expect != Expect::Ink && pixel != r.rgb) {
                char text[80];
                std::snprintf(text, sizeof text, "%06X at %d,%d", pixel, x, y);
                return text;
            }
        }
    return r.expect == Expect::Ink && !anyInk ? "no ink" : "";
}

class OfficeMetafiles : public ::testing::TestWithParam<OfficeCase> {};

TEST_P(OfficeMetafiles, DrawWhatTheirRecordsSay)
{
    const OfficeCase& c = GetParam();
    const std::string file = std::string(ZAV_TEST_DATA_DIR) + "/metafiles/office/" + c.file;
    CZAVImg image;
    ASSERT_EQ("(nothing thrown)", ThrownText([&] { image.LoadFromFile(file.c_str(), zavifWMF); }));
    const int width = image.GetWidth(), height = image.GetHeight();
    if (c.width) {
        EXPECT_EQ(c.width, width);
        EXPECT_EQ(c.height, height);
    }
    const std::vector<uint8_t> rgb = ImageRgb(image);
    for (const Region& r : c.regions) {
        ASSERT_TRUE(r.left >= 0 && r.top >= 0 && r.right <= width && r.bottom <= height) << r.what;
        EXPECT_EQ("", CheckRegion(r, rgb, width)) << r.what;
    }
}

std::string CaseName(const ::testing::TestParamInfo<OfficeCase>& info)
{
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Features, OfficeMetafiles, ::testing::ValuesIn(Cases()), CaseName);

}  // namespace
