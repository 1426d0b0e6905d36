// The player's table of records: each type played by one family only, and
// every record shorter than its type's fixed fields refused as damaged
// data, naming its type, before any handler reads past it.
#include "platform/LastError.h"
#include "platform/gdi/DeviceContexts.h"
#include "platform/gdi/Metafiles.h"
#include "platform/gdi/metafile/play/EmfPlayTable.h"
#include "platform/gdi/metafile/play/EmfPlayer.h"
#include "support/MetafileBuilder.h"

#include <gtest/gtest.h>

#include <string>

using namespace ZAVTest;

namespace {

constexpr int32_t kFrame = 529;  // 20 x 20 pixels of the screen stand-in

TEST(EmfPlayTable, NoRecordTypeIsPlayedByTwoFamilies)
{
    EXPECT_TRUE(ZAV::Meta::RecordTypesClaimedTwice().empty());
}

TEST(EmfPlayTable, EveryRecordShorterThanItsFixedFieldsIsDamaged)
{
    ZAV::TestDeviceSettings settings;
    settings.width = settings.height = 20;
    HDC dc = ZAV::CreateTestDC(settings);
    const RECT whole{0, 0, 20, 20};
    int checked = 0;
    for (uint32_t type = 2; type < 128; ++type) {
        const ZAV::Meta::RecordEntry* entry = ZAV::Meta::FindRecordEntry(type);
        if (!entry || entry->fixedBytes <= 8)
            continue;
        SCOPED_TRACE("record type " + std::to_string(type));
        // Zeros, one field short.
        MetaBytes record;
        Put32(record, type);
        Put32(record, entry->fixedBytes - 4);
        record.resize(entry->fixedBytes - 4, 0);
        const MetaBytes bytes = EmfBuilder(kFrame, kFrame).Raw(record).Finish();
        HENHMETAFILE metafile = SetEnhMetaFileBits(static_cast<UINT>(bytes.size()), bytes.data());
        SetLastError(0);
        EXPECT_FALSE(PlayEnhMetaFile(dc, metafile, &whole));
        EXPECT_EQ(DWORD(ERROR_INVALID_DATA), GetLastError());
        EXPECT_EQ(type, ZAV::GetLastUnplayedRecord());
        DeleteEnhMetaFile(metafile);
        ++checked;
    }
    EXPECT_GT(checked, 50);
    DeleteDC(dc);
}

}  // namespace
