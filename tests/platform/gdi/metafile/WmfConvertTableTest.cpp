// The old-style conversion's table of records: each function converted by
// one family only, and every record shorter than its function's fixed
// fields refusing the conversion before any step reads past it.
#include "platform/LastError.h"
#include "platform/gdi/Metafiles.h"
#include "platform/gdi/metafile/wmf/WmfConvert.h"
#include "platform/gdi/metafile/wmf/WmfFiles.h"
#include "support/MetafileBuilder.h"

#include <gtest/gtest.h>

#include <string>

using namespace ZAVTest;
using namespace ZAV::Meta;

namespace {

const METAFILEPICT kPicture{MM_ANISOTROPIC, 212, 212, nullptr};

TEST(WmfConvertTable, NoFunctionIsConvertedByTwoFamilies)
{
    EXPECT_TRUE(WmfFunctionsClaimedTwice().empty());
}

TEST(WmfConvertTable, EveryRecordShorterThanItsFixedFieldsIsRefused)
{
    int checked = 0;
    for (uint32_t function = 0; function <= 0xFFFF; ++function) {
        const WmfEntry* entry = FindWmfEntry(static_cast<uint16_t>(function));
        if (!entry || entry->fixedBytes <= kWmfRecordHead)
            continue;
        SCOPED_TRACE("function " + std::to_string(function));
        // Zeros, one word short, put in before META_EOF.
        const uint32_t words = (entry->fixedBytes - kWmfRecordHead) / 2 - 1;
        MetaBytes record;
        Put32(record, 3 + words);
        Put16(record, function);
        record.resize(record.size() + 2 * words, 0);
        MetaBytes bytes = WmfBuilder().Finish();
        bytes.insert(bytes.end() - kWmfRecordHead, record.begin(), record.end());
        Patch32(bytes, 6, static_cast<uint32_t>(bytes.size() / 2));
        SetLastError(0);
        EXPECT_EQ(nullptr, SetWinMetaFileBits(static_cast<UINT>(bytes.size()), bytes.data(), nullptr, &kPicture));
        EXPECT_EQ(DWORD(ERROR_INVALID_DATA), GetLastError());
        ++checked;
    }
    EXPECT_GT(checked, 50);
}

}  // namespace
