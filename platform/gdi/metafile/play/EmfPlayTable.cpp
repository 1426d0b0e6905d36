/*
 * Builds one record table from every family in ZAV_EMF_PLAY_FAMILIES and answers lookups and plays
 * through it.
 */
#include "platform/gdi/metafile/play/EmfPlayTable.h"

namespace ZAV {
namespace Meta {

namespace {

const PlayTable& TheTable()
{
#define ZAV_EMF_FAMILY_FUNCTION(name) name,
    // The list expands to the family functions' names, comma-separated; as a local static the
    // table is built on first use only.
    static const PlayTable table{ZAV_EMF_PLAY_FAMILIES(ZAV_EMF_FAMILY_FUNCTION)};
#undef ZAV_EMF_FAMILY_FUNCTION
    return table;
}

}  // namespace

const RecordEntry* FindRecordEntry(uint32_t type)
{
    return TheTable().Find(type);
}

std::vector<uint32_t> RecordTypesClaimedTwice()
{
    return TheTable().ClaimedTwice();
}

PlayResult PlayRecord(PlayContext& context, const EmfRecord& record)
{
    const RecordEntry* entry = FindRecordEntry(record.type);
    // The type is checked before the size, so an unknown record of any length is passed over,
    // never damaged.
    if (!entry)
        return PlayResult::PassedOver;
    if (!entry->Fits(record.size))
        return PlayResult::Damaged;
    return entry->handler(context, record);
}

}  // namespace Meta
}  // namespace ZAV
