// The bitmap a metafile is played into keeps the frame's size while each
// side stays within 32,767 pixels and the whole within an A4 page at
// 600 dpi; a taller frame (a 128-byte header may ask for 635,000 rows) is
// drawn scaled down to fit, keeping its aspect, and so is a frame whose
// area alone is past the ceiling (a drawing of metres at a printer's
// resolution).
#include "formats/registry/ImgFormat.h"
#include "formats/support/CodecPictures.h"
#include "image/object/ZAVImg.h"
#include "support/MetafileBuilder.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace ZAV;
using namespace ZAVTest;

namespace {

// Hundredths of a millimetre for pixels of the screen stand-in (96 dpi).
int32_t Hundredths(int64_t pixels)
{
    return static_cast<int32_t>(pixels * 2540 / 96 + 1);
}

TEST(MetafileRenderSize, AFrameTallerThanTheCeilingIsDrawnScaledDownKeepingItsAspect)
{
    const struct {
        int64_t width, height;
        int expectedWidth, expectedHeight;
    } cases[] = {{40, 30, 40, 30}, {401, 635000, 20, 32767}, {100000, 100000, 5899, 5899}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.height);
        TempDir dir;
        EmfBuilder emf(Hundredths(c.width), Hundredths(c.height));
        // Red over the whole frame.
        emf.StretchDIBits(0, 0, static_cast<int32_t>(c.width), static_cast<int32_t>(c.height), 0, 0, 1, 1,
                          MakeDib(24, 1, 1, [](int, int) { return 0xFF0000u; }), 0);
        WriteBytes(dir.File("in.emf"), emf.Finish());
        CZAVImg image;
        image.LoadFromFile(dir.File("in.emf").c_str(), zavifWMF);
        EXPECT_EQ(c.expectedWidth, image.GetWidth());
        EXPECT_EQ(c.expectedHeight, image.GetHeight());
        const std::vector<uint8_t> rgb = ImageRgb(image);
        ASSERT_FALSE(rgb.empty());
        const size_t middle = 3 * (size_t(image.GetHeight() / 2) * image.GetWidth() + image.GetWidth() / 2);
        EXPECT_EQ(255, rgb[middle]);
        EXPECT_EQ(0, rgb[middle + 2]);
    }
}

}  // namespace
