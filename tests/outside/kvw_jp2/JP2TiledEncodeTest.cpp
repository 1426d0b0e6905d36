// Pictures larger than a tile: coded tile by tile, each sample asked once,
// the bytes streamed out, and the file still what opj_decompress reads at the
// quality and size the settings ask for.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>

#include "JP2TestCodec.h"
#include "support/TestSupport.h"

using namespace JP2Test;

namespace {

EncodeRequest Picture(uint32_t width, uint32_t height, uint32_t components, bool smooth)
{
    EncodeRequest request;
    request.width = width;
    request.height = height;
    request.components = components;
    if (smooth) {
        request.pixels = SmoothPicture(width, height, components);
    } else {
        const std::vector<uint32_t> values = Pattern(width, height, components, 8);
        request.pixels.assign(values.begin(), values.end());
    }
    return request;
}

uint32_t Get32(const std::vector<uint8_t>& bytes, size_t at)
{
    return uint32_t(bytes[at]) << 24 | uint32_t(bytes[at + 1]) << 16 | uint32_t(bytes[at + 2]) << 8 | bytes[at + 3];
}

// Where the jp2c box begins; the file's size when there is none.
size_t CodestreamBox(const std::vector<uint8_t>& file)
{
    for (size_t at = 0; at + 8 <= file.size();) {
        const uint32_t length = Get32(file, at);
        if (std::memcmp(file.data() + at + 4, "jp2c", 4) == 0 || length < 8)
            return at;
        at += length;
    }
    return file.size();
}

}  // namespace

TEST(JP2TiledEncode, LargePicturesRoundTripThroughOpjDecompress)
{
    ASSERT_TRUE(ZAVTest::HaveTool("opj_dump"));
    struct Case {
        const char* name;
        uint32_t width, height, components;
        std::vector<std::pair<int32_t, intptr_t>> properties;
        double minimumPsnr;               // 99: lossless
        std::vector<std::string> dumped;  // lines opj_dump must show
    } cases[] = {
        // Longer sides than 1,024 cut into equal tiles: 3 x 2, the right and lower ones a sample short.
        {"grey_lossless", 2051, 1093, 1, {}, 99, {"tdx=684, tdy=547", "tw=3, th=2"}},
        {"colour_rate_10",
         2051,
         1093,
         3,
         {{cJP2_Prop_Wavelet, 1}, {cJP2_Prop_Target_Size, 2051 * 1093 * 3 / 10}},
         30,
         {"tw=3, th=2", "mct=1"}},
        // Tiles of the caller's odd size, and a whole side when one is 0.
        {"colour_odd_tiles",
         301,
         203,
         3,
         {{cJP2_Prop_Tile_Width, 64}, {cJP2_Prop_Tile_Height, 48}},
         99,
         {"tdx=64, tdy=48", "tw=5, th=5"}},
        // One column and row past 1,024 and 2,048: equal tiles, no sliver, the levels stay.
        {"grey_equal_tiles", 2049, 1025, 1, {}, 99, {"tdx=683, tdy=513", "tw=3, th=2", "numresolutions=6"}},
        // The caller's tiles as given, though they leave a last tile of one column
        // and row: it starts on the grid of 2^levels, so the levels stay.
        {"grey_own_thin_last_tiles",
         2049,
         1025,
         1,
         {{cJP2_Prop_Tile_Width, 1024}, {cJP2_Prop_Tile_Height, 1024}},
         99,
         {"tdx=1024, tdy=1024", "tw=3, th=2", "numresolutions=6"}},
        // A thin last tile off the grid of 2^levels loses samples in OpenJPEG: fewer levels.
        {"grey_columns",
         301,
         203,
         1,
         {{cJP2_Prop_Tile_Width, 100}},
         99,
         {"tdx=100, tdy=203", "tw=4, th=1", "numresolutions=3"}},
        // Up to 1,024 x 1,024 one tile, as before.
        {"colour_one_tile", 1024, 77, 3, {}, 99, {"tdx=1024, tdy=77", "tw=1, th=1"}},
    };
    ZAVTest::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EncodeRequest request = Picture(c.width, c.height, c.components, c.minimumPsnr < 99);
        request.properties = c.properties;
        std::vector<uint8_t> file;
        ASSERT_EQ(EncodeJP2(request, file), 0);
        // The codestream box, written before its codestream, got its length at the end.
        const size_t box = CodestreamBox(file);
        ASSERT_LT(box, file.size());
        EXPECT_EQ(Get32(file, box), file.size() - box);
        const std::string path = dir.File(std::string(c.name) + ".jp2");
        ZAVTest::WriteBytes(path, file);
        const std::vector<uint8_t> theirs = OpjPixels(path, c.components), ours = Interleaved(DecodeJP2(file));
        EXPECT_EQ(ours, theirs);
        if (c.minimumPsnr >= 99) {
            EXPECT_TRUE(theirs == request.pixels);
        } else {
            EXPECT_GE(Psnr(theirs, request.pixels), c.minimumPsnr);
        }
        const std::string dump = ZAVTest::Run("opj_dump -i " + path).output;
        for (const std::string& line : c.dumped)
            EXPECT_NE(dump.find(line), std::string::npos) << line << "\n" << dump.substr(0, 600);
    }
}

TEST(JP2TiledEncode, EverySampleIsAskedOnceTileByTile)
{
    // 1,100 x 300: two equal tiles across of 550 columns.
    EncodeRequest request = Picture(1100, 300, 3, false);
    std::vector<uint8_t> asked(request.pixels.size());
    std::vector<uint32_t> tiles;  // tile of each call, in order
    request.onInput = [&](uint32_t component, uint32_t row, uint32_t column, uint32_t count) {
        const uint32_t tile = column / 550;
        if ((column + count - 1) / 550 != tile)
            ADD_FAILURE() << "a call crosses tiles at row " << row;
        if (tiles.empty() || tiles.back() != tile)
            tiles.push_back(tile);
        for (uint32_t i = 0; i < count; ++i)
            ++asked[(size_t(row) * 1100 + column + i) * 3 + component];
        return 0;
    };
    std::vector<uint8_t> file;
    ASSERT_EQ(EncodeJP2(request, file), 0);
    EXPECT_EQ(tiles, (std::vector<uint32_t>{0, 1}));
    EXPECT_EQ(std::count(asked.begin(), asked.end(), 1), static_cast<ptrdiff_t>(asked.size()));
    EXPECT_EQ(Interleaved(DecodeJP2(file)), request.pixels);
}

TEST(JP2TiledEncode, RatesAndLayersHoldOverTiles)
{
    ASSERT_TRUE(ZAVTest::HaveTool("opj_dump"));
    // 3 x 2 tiles of a smooth picture, at 1:10 and 1:40 of its 8-bit samples.
    const uint32_t width = 2500, height = 1500;
    const uint64_t raw = uint64_t(width) * height * 3;
    ZAVTest::TempDir dir;
    std::vector<size_t> sizes;
    for (const uint32_t rate : {10u, 40u}) {
        SCOPED_TRACE(rate);
        EncodeRequest request = Picture(width, height, 3, true);
        request.properties = {
            {cJP2_Prop_Wavelet, 1}, {cJP2_Prop_Layers, 3}, {cJP2_Prop_Target_Size, intptr_t(raw / rate)}};
        std::vector<uint8_t> file;
        ASSERT_EQ(EncodeJP2(request, file), 0);
        EXPECT_LE(file.size(), raw / rate * 102 / 100);
        EXPECT_GE(file.size(), raw / rate * 80 / 100);
        sizes.push_back(file.size());
        const std::string path = dir.File("rate" + std::to_string(rate) + ".jp2");
        ZAVTest::WriteBytes(path, file);
        EXPECT_NE(ZAVTest::Run("opj_dump -i " + path).output.find("numlayers=3"), std::string::npos);
        // The first layer alone is coarser than all three.
        const double all = Psnr(OpjPixels(path, 3), request.pixels);
        const double first = Psnr(OpjPixels(path, 3, "-l 1"), request.pixels);
        EXPECT_GE(all, rate == 10 ? 30.0 : 25.0);
        EXPECT_LT(first + 1, all);
    }
    EXPECT_GT(sizes[0], 3 * sizes[1]);
}

TEST(JP2TiledEncode, OutputComesInPiecesAndFailuresStopTheCoding)
{
    // Noise codes to more than 1 MiB: the codestream leaves in several pieces.
    EncodeRequest request = Picture(1500, 1200, 3, false);
    uint32_t noise = 1;
    for (uint8_t& sample : request.pixels) {
        noise = noise * 1664525u + 1013904223u;
        sample = static_cast<uint8_t>(noise >> 24);
    }
    std::vector<std::pair<uint32_t, uint32_t>> writes;
    request.onOutput = [&](uint32_t offset, uint32_t size) {
        writes.emplace_back(offset, size);
        return 0;
    };
    std::vector<uint8_t> file;
    ASSERT_EQ(EncodeJP2(request, file), 0);
    ASSERT_GT(writes.size(), 3u);
    for (const auto& write : writes)
        EXPECT_LE(write.second, 1u << 20);
    EXPECT_EQ(writes.back().first, CodestreamBox(file));  // the box length, last
    EXPECT_EQ(Interleaved(DecodeJP2(file)), request.pixels);

    struct Case {
        const char* name;
        std::function<int32_t(uint32_t, uint32_t, uint32_t, uint32_t)> onInput;
        std::function<int32_t(uint32_t, uint32_t)> onOutput;
        std::vector<std::pair<int32_t, intptr_t>> properties;
        JP2_Error expected;
    } cases[] = {
        {"input_refused_in_the_last_tile",
         [](uint32_t, uint32_t row, uint32_t column, uint32_t) { return row == 1100 && column == 750 ? 7 : 0; },
         nullptr,
         {},
         cJP2_Error_Callback},
        {"output_refused_midway",
         nullptr,
         [](uint32_t offset, uint32_t) { return offset > 2000000 ? 5 : 0; },
         {},
         cJP2_Error_Output},
        {"too_many_tiles",
         nullptr,
         nullptr,
         {{cJP2_Prop_Tile_Width, 1}, {cJP2_Prop_Tile_Height, 16}},
         cJP2_Error_Too_Large},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EncodeRequest failing = request;
        failing.onInput = c.onInput;
        failing.onOutput = c.onOutput;
        failing.properties = c.properties;
        std::vector<uint8_t> out;
        EXPECT_EQ(EncodeJP2(failing, out), c.expected);
    }
}
