// A metafile DC's recording at the record ceiling: a state record that is
// not written changes none of the state the recording keeps, so that what
// it keeps (the mapping, the saved mappings) is what its records give.
#include "platform/gdi/metafile/MetafileLimits.h"
#include "platform/gdi/metafile/record/EmfRecording.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace ZAV::Meta;

TEST(EmfRecording, StateRecordsRefusedAtTheRecordCeilingChangeNothing)
{
    EmfRecording r;
    ASSERT_TRUE(RecordMapModeChange(r, MM_ANISOTROPIC));
    ASSERT_TRUE(RecordOriginOrExtent(r, EMR_SETWINDOWEXTEX, 10, 10));
    ASSERT_TRUE(RecordSave(r));
    ASSERT_TRUE(RecordOriginOrExtent(r, EMR_SETWINDOWEXTEX, 20, 20));
    r.count = kMaxMetafileRecords - 2;  // the header and EMR_EOF take the last two
    const size_t bytes = r.records.size();

    EXPECT_FALSE(RecordSave(r));
    EXPECT_EQ(1, r.saved.Depth());
    EXPECT_FALSE(RecordRestore(r, -1));
    EXPECT_EQ(1, r.saved.Depth());
    EXPECT_FALSE(RecordOriginOrExtent(r, EMR_SETWINDOWEXTEX, 30, 30));
    EXPECT_FALSE(RecordMapModeChange(r, MM_TEXT));
    EXPECT_EQ(20, r.mapping.windowExt.cx);
    EXPECT_EQ(MM_ANISOTROPIC, r.mapping.mapMode);
    EXPECT_EQ(bytes, r.records.size());

    r.count = 0;  // room again: the one save written is the one restored
    ASSERT_TRUE(RecordRestore(r, 1));
    EXPECT_EQ(0, r.saved.Depth());
    EXPECT_EQ(10, r.mapping.windowExt.cx);
    // EMR_RESTOREDC going one save back, as the player counts it.
    const std::vector<uint8_t> restore(r.records.end() - 12, r.records.end());
    EXPECT_EQ((std::vector<uint8_t>{34, 0, 0, 0, 12, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}), restore);
}

}  // namespace
