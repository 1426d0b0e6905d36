// DIBs that carry a JPEG or PNG picture (BI_JPEG, BI_PNG) in a bitmap
// record: the pictures, written by Pillow, are decoded by the library's own
// codecs and drawn where the record says.
#include "formats/registry/ImgFormat.h"
#include "formats/support/CodecPictures.h"
#include "image/object/ZAVImg.h"
#include "support/MetafileBuilder.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

using namespace ZAV;
using namespace ZAVTest;

namespace {

// A 16 x 8 picture, its left half red, its right half blue, in the format
// Pillow names (JPEG without chroma subsampling).
MetaBytes PillowPicture(const TempDir& dir, const std::string& format)
{
    const std::string file = dir.File("picture." + format);
    const RunResult made = RunPython(dir,
                                     "import sys\nfrom PIL import Image\n"
                                     "i = Image.new('RGB', (16, 8), (0, 0, 255))\n"
                                     "i.paste((255, 0, 0), (0, 0, 8, 8))\n"
                                     "i.save(sys.argv[1], quality=100, subsampling=0)\n",
                                     ShellQuote(file));
    EXPECT_EQ(0, made.exitCode) << made.output;
    return ReadBytes(file);
}

// A 40-byte header naming the compression, then the picture's bytes.
MetaBytes CompressedDib(uint32_t compression, const MetaBytes& picture)
{
    MetaBytes dib;
    Put32(dib, 40), Put32(dib, 16), Put32(dib, 8), Put16(dib, 1), Put16(dib, 0), Put32(dib, compression);
    Put32(dib, static_cast<uint32_t>(picture.size())), Put32(dib, 0), Put32(dib, 0), Put32(dib, 0), Put32(dib, 0);
    dib.insert(dib.end(), picture.begin(), picture.end());
    dib.resize((dib.size() + 3) / 4 * 4, 0);
    return dib;
}

TEST(MetafileCompressedDib, JpegAndPngPicturesAreDrawnThroughTheCodecs)
{
    const struct {
        const char* format;
        uint32_t compression;
        int tolerance;  // JPEG's loss
    } cases[] = {{"png", 5, 0}, {"jpeg", 4, 24}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        TempDir dir;
        EmfBuilder emf(265, 265);  // 10 x 10 pixels
        emf.StretchDIBitsOfInfo(0, 0, 10, 10, 0, 0, 16, 8, CompressedDib(c.compression, PillowPicture(dir, c.format)),
                                40);
        WriteBytes(dir.File("in.emf"), emf.Finish());
        CZAVImg image;
        image.LoadFromFile(dir.File("in.emf").c_str(), zavifWMF);
        ASSERT_EQ(10, image.GetWidth());
        const std::vector<uint8_t> rgb = ImageRgb(image);
        const auto near = [&](size_t at, int r, int g, int b) {
            return std::abs(rgb[at] - r) <= c.tolerance && std::abs(rgb[at + 1] - g) <= c.tolerance &&
                   std::abs(rgb[at + 2] - b) <= c.tolerance;
        };
        EXPECT_TRUE(near(3 * (5 * 10 + 1), 255, 0, 0));
        EXPECT_TRUE(near(3 * (5 * 10 + 8), 0, 0, 255));
    }
}

}  // namespace
