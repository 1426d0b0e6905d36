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

// A drawing record's handler: it draws on the target's surface with the
// play's own attributes, never the target's, and what it changes (the
// current position, the clip) is the play's.
using DrawingHandler = PlayResult (*)(PlayContext& context, const Gdi::Canvas& on, const EmfRecord& record);

// Runs draw with the target's surface, the play's attributes and the
// transform that places them (DrawingTransform) as its canvas; passed over
// when that transform lies out of range.
template <class Draw>
PlayResult OnTarget(PlayContext& context, Draw draw)
{
    double transform[6];
    if (!DrawingTransform(context, transform))
        return PlayResult::PassedOver;
    return draw(Gdi::Canvas(*context.target, context.state.draw, transform));
}

// A drawing record's handler run on the target.
template <DrawingHandler Draw>
PlayResult Drawn(PlayContext& context, const EmfRecord& record)
{
    return OnTarget(context, [&](const Gdi::Canvas& on) { return Draw(context, on, record); });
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
