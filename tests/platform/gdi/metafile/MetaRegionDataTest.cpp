// The RegionData of enhanced records: what the recorder and the old-style
// conversion write reads back whole, and the damaged data the player
// must refuse.
#include "platform/gdi/metafile/MetaRegionData.h"
#include "support/MetafileBuilder.h"

#include <gtest/gtest.h>

#include <vector>

using namespace ZAVTest;
using namespace ZAV::Meta;

namespace {

// Runs the rectangles through WriteRegionData into a fresh buffer, so each test sees exactly the
// bytes a record would carry.
MetaBytes Written(const std::vector<RECTL>& rectangles)
{
    MetaBytes bytes;
    RecordWriter w(bytes);
    WriteRegionData(w, rectangles);
    return bytes;
}

// Reads the 32-bit header field at the given byte offset.
uint32_t Field(const MetaBytes& bytes, size_t at)
{
    return GetDword(bytes.data() + at);
}

TEST(MetaRegionData, WrittenRectanglesReadBackWithTheirHeader)
{
    const std::vector<RECTL> rectangles{{-5, 2, 10, 4}, {0, 4, 3, 9}, {7, 4, 12, 9}};
    const MetaBytes bytes = Written(rectangles);
    ASSERT_EQ(RegionDataBytes(rectangles.size()), bytes.size());
    // A 32-byte header plus 16 bytes per rectangle: 32 + 3 * 16 = 80.
    ASSERT_EQ(32u + 3 * 16, bytes.size());
    EXPECT_EQ(32u, Field(bytes, 0));   // dwSize
    EXPECT_EQ(1u, Field(bytes, 4));    // iType: RDH_RECTANGLES
    EXPECT_EQ(3u, Field(bytes, 8));    // nCount
    EXPECT_EQ(48u, Field(bytes, 12));  // nRgnSize
    // The bounds are the union of all three rectangles: left -5 and top 2 from the first, right 12
    // and bottom 9 from the third.
    const RECTL bounds = GetRectl(bytes.data() + 16);
    EXPECT_EQ(-5, bounds.left);
    EXPECT_EQ(2, bounds.top);
    EXPECT_EQ(12, bounds.right);
    EXPECT_EQ(9, bounds.bottom);
    std::vector<RECT> read;
    ASSERT_TRUE(ReadRegionData(bytes.data(), static_cast<uint32_t>(bytes.size()), read));
    ASSERT_EQ(rectangles.size(), read.size());
    for (size_t i = 0; i < read.size(); ++i) {
        EXPECT_EQ(rectangles[i].left, read[i].left);
        EXPECT_EQ(rectangles[i].top, read[i].top);
        EXPECT_EQ(rectangles[i].right, read[i].right);
        EXPECT_EQ(rectangles[i].bottom, read[i].bottom);
    }
}

TEST(MetaRegionData, NoRectanglesWriteAHeaderOfZeroBounds)
{
    const MetaBytes bytes = Written({});
    ASSERT_EQ(32u, bytes.size());
    // With no rectangles, the 16 bytes after the four header fields are a bounds rectangle of all
    // zeros.
    EXPECT_EQ(MetaBytes(16, 0), MetaBytes(bytes.begin() + 16, bytes.end()));
    // Filled beforehand, so the empty result shows that a successful read replaces the output
    // rather than appending to it.
    std::vector<RECT> read{{1, 1, 2, 2}};
    ASSERT_TRUE(ReadRegionData(bytes.data(), 32, read));
    EXPECT_TRUE(read.empty());
}

TEST(MetaRegionData, DamagedDataIsRefused)
{
    // Two rectangles make 32 + 2 * 16 = 64 bytes, the dataBytes of the patched cases.
    const MetaBytes sound = Written({{0, 0, 4, 4}, {0, 4, 8, 8}});
    // Returns a copy of the sound data with one 32-bit field overwritten.
    const auto with = [&](size_t at, uint32_t value) {
        MetaBytes bytes = sound;
        Patch32(bytes, at, value);
        return bytes;
    };
    // A count of 3 needs 80 bytes of the 64. The count 0x10000001 times 16 is 0x100000010, which
    // wraps to 16 in 32 bits and would seem to fit.
    const struct {
        const char* name;
        MetaBytes bytes;
        uint32_t dataBytes;
    } cases[] = {
        {"shorter than its header", sound, 31},
        {"one rectangle cut off", sound, 32 + 16 + 15},
        {"a header size other than 32", with(0, 40), 64},
        {"a type other than rectangles", with(4, 2), 64},
        {"more rectangles than the data holds", with(8, 3), 64},
        {"a count whose bytes pass 32 bits", with(8, 0x10000001), 64},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<RECT> read;
        EXPECT_FALSE(ReadRegionData(c.bytes.data(), c.dataBytes, read));
    }
}

}  // namespace
