#include "platform/gdi/metafile/play/EmfPlayTable.h"

#include <array>

namespace ZAV {
namespace Meta {

namespace {

// Record types run from 1 to 122 ([MS-EMF] RecordType enumeration); room
// for all of them with the table indexed by type.
constexpr uint32_t kRecordTypeSlots = 128;

struct Table {
    std::array<RecordEntry, kRecordTypeSlots> entries{};
    std::vector<uint32_t> claimedTwice;
};

void Add(Table& table, const RecordFamily& family)
{
    for (const RecordEntry& entry : family) {
        if (entry.type >= kRecordTypeSlots || !entry.handler)
            continue;
        RecordEntry& slot = table.entries[entry.type];
        if (slot.handler)
            table.claimedTwice.push_back(entry.type);
        else
            slot = entry;
    }
}

Table Build()
{
    Table table;
#define ZAV_EMF_ADD_FAMILY(name) Add(table, name());
    ZAV_EMF_PLAY_FAMILIES(ZAV_EMF_ADD_FAMILY)
#undef ZAV_EMF_ADD_FAMILY
    return table;
}

const Table& TheTable()
{
    static const Table table = Build();
    return table;
}

}  // namespace

const RecordEntry* FindRecordEntry(uint32_t type)
{
    if (type >= kRecordTypeSlots)
        return nullptr;
    const RecordEntry& entry = TheTable().entries[type];
    return entry.handler ? &entry : nullptr;
}

std::vector<uint32_t> RecordTypesClaimedTwice()
{
    return TheTable().claimedTwice;
}

PlayResult PlayRecord(PlayContext& context, const EmfRecord& record)
{
    const RecordEntry* entry = FindRecordEntry(record.type);
    if (!entry)
        return PlayResult::PassedOver;
    if (record.size < entry->fixedBytes)
        return PlayResult::Damaged;
    return entry->handler(context, record);
}

}  // namespace Meta
}  // namespace ZAV
