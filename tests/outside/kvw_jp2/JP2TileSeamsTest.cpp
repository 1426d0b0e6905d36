// Pictures a little past the tile size, coded lossy as the plug-in asks: the
// equal tiles code the samples along their edges about as well as the rest,
// and the picture loses next to nothing against OpenJPEG coding it as one tile.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "JP2TestCodec.h"
#include "support/TestSupport.h"

using namespace JP2Test;

namespace {

// Samples this near an inner tile edge, on either side, make its seam band.
constexpr uint32_t kHalfBand = 4;
// How far the seam bands may fall below the rest, and the picture below one tile.
constexpr double kMostSeamLoss = 1.5;
constexpr double kMostLossToOneTile = 0.3;

bool NearEdge(uint32_t position, uint32_t tile, uint32_t size)
{
    const uint32_t edge = (position + kHalfBand) / tile * tile;  // the last edge not past the band
    return edge > 0 && edge < size && position < edge + kHalfBand;
}

struct SeamFigures {
    double band = 0;
    double rest = 0;
};

// PSNR of the samples in the seam bands and of the rest.
SeamFigures Seams(const std::vector<uint8_t>& coded, const EncodeRequest& source, uint32_t tileWidth,
                  uint32_t tileHeight)
{
    std::vector<uint8_t> bandCoded, bandSource, restCoded, restSource;
    for (uint32_t y = 0; y < source.height; ++y)
        for (uint32_t x = 0; x < source.width; ++x) {
            const bool band = NearEdge(x, tileWidth, source.width) || NearEdge(y, tileHeight, source.height);
            for (uint32_t c = 0; c < source.components; ++c) {
                const size_t i = (size_t(y) * source.width + x) * source.components + c;
                (band ? bandCoded : restCoded).push_back(coded.at(i));
                (band ? bandSource : restSource).push_back(source.pixels[i]);
            }
        }
    return {Psnr(bandCoded, bandSource), Psnr(restCoded, restSource)};
}

// A field of opj_dump's tile description (tdx=513); 0 when it is missing.
uint32_t Dumped(const std::string& dump, const std::string& field)
{
    const size_t at = dump.find(field + "=");
    return at == std::string::npos ? 0 : uint32_t(std::strtoul(dump.c_str() + at + field.size() + 1, nullptr, 10));
}

void WritePpm(const std::string& path, const EncodeRequest& picture)
{
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << picture.width << " " << picture.height << "\n255\n";
    out.write(reinterpret_cast<const char*>(picture.pixels.data()), std::streamsize(picture.pixels.size()));
}

}  // namespace

TEST(JP2TileSeams, EqualTilesCodeTheirEdgesAsWellAsTheRest)
{
    ASSERT_TRUE(ZAVTest::HaveTool("opj_compress"));
    ASSERT_TRUE(ZAVTest::HaveTool("opj_decompress"));
    ASSERT_TRUE(ZAVTest::HaveTool("opj_dump"));
    // One column past a tile, and one past two: with tiles of 1,024 the last
    // would be one column wide and show as a seam at high ratios.
    struct Case {
        const char* name;
        uint32_t width, height, tileWidth, tileHeight;
    } cases[] = {
        {"one_past_one_tile", 1025, 1025, 513, 513},
        {"one_past_two_tiles", 2049, 160, 683, 160},
    };
    ZAVTest::TempDir dir;
    for (const Case& c : cases) {
        EncodeRequest request;
        request.width = c.width;
        request.height = c.height;
        request.pixels = SmoothPicture(c.width, c.height, 3);
        const std::string source = dir.File(std::string(c.name) + ".ppm");
        WritePpm(source, request);
        for (const uint32_t rate : {10u, 50u}) {
            SCOPED_TRACE(std::string(c.name) + " at 1:" + std::to_string(rate));
            // As the plug-in codes a ratio: the irreversible wavelet and a target size.
            request.properties = {{cJP2_Prop_Wavelet, 1},
                                  {cJP2_Prop_Target_Size, intptr_t(request.pixels.size() / rate)}};
            std::vector<uint8_t> file;
            ASSERT_EQ(EncodeJP2(request, file), 0);
            const std::string ours = dir.File("ours.jp2"), single = dir.File("single.j2k");
            ZAVTest::WriteBytes(ours, file);
            // The bands lie along the edges of the tiles the file has.
            const std::string dump = ZAVTest::Run("opj_dump -i " + ours).output;
            const uint32_t tileWidth = Dumped(dump, "tdx"), tileHeight = Dumped(dump, "tdy");
            EXPECT_EQ(tileWidth, c.tileWidth);
            EXPECT_EQ(tileHeight, c.tileHeight);
            ASSERT_TRUE(tileWidth > 0 && tileHeight > 0) << dump;
            const std::vector<uint8_t> decoded = OpjPixels(ours, 3);
            const SeamFigures seams = Seams(decoded, request, tileWidth, tileHeight);
            EXPECT_GE(seams.band, seams.rest - kMostSeamLoss) << "rest " << seams.rest;
            // OpenJPEG's own coder with the same wavelet, the picture one tile.
            const ZAVTest::RunResult run =
                ZAVTest::Run("opj_compress -I -r " + std::to_string(rate) + " -i " + source + " -o " + single);
            ASSERT_EQ(run.exitCode, 0) << run.output;
            EXPECT_GE(Psnr(decoded, request.pixels), Psnr(OpjPixels(single, 3), request.pixels) - kMostLossToOneTile);
        }
    }
}
