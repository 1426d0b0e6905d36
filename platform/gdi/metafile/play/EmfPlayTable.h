// The player's table of records (MetaRecordTable.h): for each record type
// the bytes its fixed fields take and the handler that plays it. A record
// is looked up once; one shorter than its fixed fields is damaged before
// any handler reads it, and a type the table does not hold is passed over.
//
// Each family of records lives in a file of its own and hands its entries
// to the table through one function; adding a family is one line in
// ZAV_EMF_PLAY_FAMILIES below.
#pragma once

#include "platform/gdi/metafile/MetaRecordTable.h"
#include "platform/gdi/metafile/play/EmfPlayContext.h"

#include <cstdint>
#include <vector>

namespace ZAV {
namespace Meta {

using RecordHandler = PlayResult (*)(PlayContext& context, const EmfRecord& record);

using PlayTable = RecordTable<uint32_t, RecordHandler>;
using RecordEntry = PlayTable::Entry;
using RecordFamily = PlayTable::Family;

// A drawing record's handler, run with the play's state handed to the
// target first and the target's clip put back after it. A record whose
// transform or clip lies out of range is passed over.
template <RecordHandler Draw>
PlayResult Drawn(PlayContext& context, const EmfRecord& record)
{
    if (!PrepareTarget(context))
        return PlayResult::PassedOver;
    const PlayResult result = Draw(context, record);
    TakeBackFromTarget(context);
    RestoreTargetClip(context);
    return result;
}

// The families of records, each defined in its own file as
// `RecordFamily Name()`.
#define ZAV_EMF_PLAY_FAMILIES(FAMILY)                                                                                  \
    FAMILY(StateRecords)                                                                                               \
    FAMILY(ObjectRecords)                                                                                              \
    FAMILY(DrawingRecords)                                                                                             \
    FAMILY(BitmapRecords)                                                                                              \
    FAMILY(ClipRecords)                                                                                                \
    FAMILY(RegionRecords)                                                                                              \
    FAMILY(TextRecords)                                                                                                \
    FAMILY(PaletteRecords)                                                                                             \
    FAMILY(RasterRecords)

#define ZAV_EMF_DECLARE_FAMILY(name) RecordFamily name();
ZAV_EMF_PLAY_FAMILIES(ZAV_EMF_DECLARE_FAMILY)
#undef ZAV_EMF_DECLARE_FAMILY

// The entry of a record type; null when no family plays it.
const RecordEntry* FindRecordEntry(uint32_t type);

// Types that two entries claim (the table keeps the first): a mistake of
// whoever added the second family.
std::vector<uint32_t> RecordTypesClaimedTwice();

// Looks the record up, checks it against its fixed size and plays it.
PlayResult PlayRecord(PlayContext& context, const EmfRecord& record);

}  // namespace Meta
}  // namespace ZAV
