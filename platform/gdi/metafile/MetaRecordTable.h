// One table of records for the player and the old-style conversion alike:
// for each record type the fixed size its sound records reach (counted as
// MetaRecordLayout.h counts it, the head included) and the handler that
// takes it. Families of records hand their entries to the table; the first
// family to claim a type keeps it, and a second claim is listed as the
// mistake it is.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <unordered_map>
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
        const auto found = m_entries.find(type);
        return found == m_entries.end() ? nullptr : &found->second;
    }

    // The types a second entry claimed.
    const std::vector<Type>& ClaimedTwice() const { return m_claimedTwice; }

private:
    void Add(const Entry& entry)
    {
        if (!entry.handler)
            return;
        if (!m_entries.emplace(entry.type, entry).second)
            m_claimedTwice.push_back(entry.type);
    }

    std::unordered_map<Type, Entry> m_entries;
    std::vector<Type> m_claimedTwice;
};

}  // namespace Meta
}  // namespace ZAV
