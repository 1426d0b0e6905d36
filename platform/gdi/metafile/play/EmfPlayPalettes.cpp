// The palette records ([MS-EMF] 2.3.7 object creation and 2.3.8 object
// manipulation records): EMR_CREATEPALETTE, EMR_SELECTPALETTE,
// EMR_SETPALETTEENTRIES, EMR_RESIZEPALETTE and EMR_REALIZEPALETTE. The
// selected palette is one of the metafile DC's attributes: palette-index
// colours name its entries, and an 8-bit target draws in its colours.
#include "platform/gdi/Objects.h"
#include "platform/gdi/Palettes.h"
#include "platform/gdi/metafile/MetaBytes.h"
#include "platform/gdi/metafile/MetafileLimits.h"
#include "platform/gdi/metafile/play/EmfPlayTable.h"

#include <algorithm>
#include <vector>

namespace ZAV {
namespace Meta {

namespace {

// Entries of four bytes (red, green, blue, flags) at the offset.
bool ReadEntries(const EmfRecord& r, uint64_t at, uint32_t count, std::vector<PALETTEENTRY>& entries)
{
    if (at > r.size || uint64_t(count) * 4 > r.size - at)
        return false;
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t* e = r.data + at + 4 * uint64_t(i);
        entries.push_back(PALETTEENTRY{e[0], e[1], e[2], e[3]});
    }
    return true;
}

Gdi::Palette* PaletteAt(PlayContext& c, uint32_t index)
{
    return index < c.objects.size() ? Gdi::FindAs<Gdi::Palette>(c.objects[index], Gdi::Kind::Palette) : nullptr;
}

// EMR_CREATEPALETTE: ihPal, then a LogPalette (Version, NumberOfEntries,
// the entries).
PlayResult CreatePaletteRecord(PlayContext& c, const EmfRecord& r)
{
    const WORD version = GetWord(r.data + 12), count = GetWord(r.data + 14);
    std::vector<PALETTEENTRY> entries;
    if (!ReadEntries(r, 16, count, entries))
        return PlayResult::Damaged;
    if (version != Gdi::kLogPaletteVersion || count == 0 || count > kMaxPaletteEntries)
        return PlayResult::PassedOver;
    std::vector<uint8_t> logPalette(sizeof(LOGPALETTE) + sizeof(PALETTEENTRY) * count);
    auto* log = reinterpret_cast<LOGPALETTE*>(logPalette.data());
    log->palVersion = version, log->palNumEntries = count;
    std::copy(entries.begin(), entries.end(), log->palPalEntry);
    return StoreObject(c, GetDword(r.data + 8), CreatePalette(log));
}

// EMR_SELECTPALETTE: ihPal, a palette of the table or the stock default.
PlayResult SelectPaletteRecord(PlayContext& c, const EmfRecord& r)
{
    const uint32_t index = GetDword(r.data + 8);
    HGDIOBJ palette = (index & kStockObjectFlag) ? GetStockObject(int(index & ~kStockObjectFlag))
                      : index < c.objects.size() ? c.objects[index]
                                                 : nullptr;
    if (!Gdi::FindAs<Gdi::Palette>(palette, Gdi::Kind::Palette))
        return PlayResult::PassedOver;
    c.state.draw.palette = static_cast<HPALETTE>(palette);
    return PlayResult::Played;
}

// EMR_SETPALETTEENTRIES: ihPal, Start, NumberOfEntries, the entries; those
// past the palette's end are left out.
PlayResult SetEntriesRecord(PlayContext& c, const EmfRecord& r)
{
    const uint32_t start = GetDword(r.data + 12), count = GetDword(r.data + 16);
    std::vector<PALETTEENTRY> entries;
    if (!ReadEntries(r, 20, count, entries))
        return PlayResult::Damaged;
    Gdi::Palette* palette = PaletteAt(c, GetDword(r.data + 8));
    if (!palette || start >= palette->entries.size())
        return PlayResult::PassedOver;
    const size_t fits = std::min<size_t>(entries.size(), palette->entries.size() - start);
    std::copy(entries.begin(), entries.begin() + fits, palette->entries.begin() + start);
    return PlayResult::Played;
}

// EMR_RESIZEPALETTE: ihPal, NumberOfEntries; new entries are black.
PlayResult ResizeRecord(PlayContext& c, const EmfRecord& r)
{
    const uint32_t count = GetDword(r.data + 12);
    Gdi::Palette* palette = PaletteAt(c, GetDword(r.data + 8));
    if (!palette || count == 0 || count > kMaxPaletteEntries)
        return PlayResult::PassedOver;
    palette->entries.resize(count, PALETTEENTRY{0, 0, 0, 0});
    return PlayResult::Played;
}

// EMR_REALIZEPALETTE: the selected palette's colours are used as they are.
PlayResult RealizeRecord(PlayContext&, const EmfRecord&)
{
    return PlayResult::Played;
}

}  // namespace

COLORREF PlayColour(const PlayContext& c, uint32_t colour)
{
    constexpr uint32_t kPaletteIndexFlag = 0x01;  // PALETTEINDEX: the low 16 bits name an entry
    if ((colour >> 24) != kPaletteIndexFlag)
        return colour & 0xFFFFFF;
    // Read in place: a colour is looked up for most records, and a copy of
    // the palette each time would cost more than the drawing.
    static const std::vector<PALETTEENTRY> kDefaultEntries = Gdi::DefaultPaletteEntries();
    const Gdi::Palette* palette = Gdi::FindAs<Gdi::Palette>(c.state.draw.palette, Gdi::Kind::Palette);
    const std::vector<PALETTEENTRY>& entries =
        palette && !palette->entries.empty() ? palette->entries : kDefaultEntries;
    const uint32_t index = colour & 0xFFFF;
    const PALETTEENTRY e = index < entries.size() ? entries[index] : entries.front();
    return RGB(e.peRed, e.peGreen, e.peBlue);
}

RecordFamily PaletteRecords()
{
    return {
        {EMR_CREATEPALETTE, kValueBytes + 4, CreatePaletteRecord},
        {EMR_SELECTPALETTE, kValueBytes, SelectPaletteRecord},
        {EMR_SETPALETTEENTRIES, kValueBytes + 8, SetEntriesRecord},
        {EMR_RESIZEPALETTE, kValueBytes + 4, ResizeRecord},
        {EMR_REALIZEPALETTE, kEnhRecordHead, RealizeRecord},
    };
}

}  // namespace Meta
}  // namespace ZAV
