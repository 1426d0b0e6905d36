// One table of records for the player and the old-style conversion alike:
// for each record type the fixed size its sound records reach (counted as
// MetaRecordLayout.h counts it, the head included) and the handler that
// takes it. Families of records hand their entries to the table; the first
// family to claim a type keeps it, and a second claim is listed as the
// mistake it is. Types are small numbers (EMR_ types up to 122, META_
// functions up to 0x0F43), so the table is indexed by type: every record of
// a play is looked up.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace ZAV {
namespace Meta {

template <typename Type, typename Handler>
struct TableEntry {
    Type type = 0;
    uint32_t fixedBytes = 0;  // the head included: a record with fewer bytes is damaged
    Handler handler = nullptr;

    // False when a record of that many bytes cannot hold the fixed fields.
    bool Fits(uint64_t recordBytes) const { return recordBytes >= fixedBytes; }
};

template <typename Type, typename Handler>
class RecordTable {
public:
    using Entry = TableEntry<Type, Handler>;
    using Family = std::vector<Entry>;

    explicit RecordTable(std::initializer_list<Family (*)()> families)
    {
        for (Family (*family)() : families)
            for (const Entry& entry : family())
                Add(entry);
    }

    // The entry of a type; null when no family handles it.
    const Entry* Find(Type type) const
    {
        const size_t at = static_cast<size_t>(type);
        return at < m_entries.size() && m_entries[at].handler ? &m_entries[at] : nullptr;
    }

    // The types a second entry claimed.
    const std::vector<Type>& ClaimedTwice() const { return m_claimedTwice; }

private:
    void Add(const Entry& entry)
    {
        if (!entry.handler)
            return;
        const size_t at = static_cast<size_t>(entry.type);
        if (at >= m_entries.size())
            m_entries.resize(at + 1);
        if (m_entries[at].handler)
            m_claimedTwice.push_back(entry.type);
        else
            m_entries[at] = entry;
    }

    std::vector<Entry> m_entries;  // by type; a null handler where none is
    std::vector<Type> m_claimedTwice;
};

}  // namespace Meta
}  // namespace ZAV
