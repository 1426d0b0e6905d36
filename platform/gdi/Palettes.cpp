/*
 * Creates, selects and reads logical palettes, each a Palette object registered like the other
 * graphics objects and holding its own copy of the entries. A DC keeps only the handle of its
 * selected palette in its drawing state, and SelectedPaletteEntries resolves that handle each time
 * it is asked. The halftone table is rebuilt on every call rather than stored, so
 * GetSystemPaletteEntries and CreateHalftonePalette each get a fresh vector.
 */
#include "platform/gdi/Palettes.h"

#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/Objects.h"

#include <algorithm>

using namespace ZAV::Gdi;

namespace {

// The length the halftone table is topped up to with greys: 20 defaults and 216 cube colours make
// 236, so 20 greys follow.
constexpr size_t kHalftoneEntries = 256;
constexpr int kCubeLevels = 6;

HPALETTE RegisterPalette(std::vector<PALETTEENTRY> entries)
{
    auto palette = std::make_unique<Palette>();
    palette->entries = std::move(entries);
    return Register(std::move(palette));
}

// With no output buffer it reports the palette's size; a start at or past the end copies nothing.
// For 20 entries, start 15 and count 10, only 5 are copied and 5 is returned.
UINT CopyEntries(const std::vector<PALETTEENTRY>& from, UINT start, UINT count, PALETTEENTRY* entries)
{
    if (!entries)
        return static_cast<UINT>(from.size());
    if (start >= from.size())
        return 0;
    const UINT n = std::min<UINT>(count, static_cast<UINT>(from.size()) - start);
    std::copy_n(from.begin() + start, n, entries);
    return n;
}

}  // namespace

namespace ZAV {
namespace Gdi {

std::vector<PALETTEENTRY> DefaultPaletteEntries()
{
    static const BYTE rgb[20][3] = {{0, 0, 0},       {128, 0, 0},     {0, 128, 0},     {128, 128, 0},
                                    {0, 0, 128},     {128, 0, 128},   {0, 128, 128},   {192, 192, 192},
                                    {192, 220, 192}, {166, 202, 240}, {255, 251, 240}, {160, 160, 164},
                                    {128, 128, 128}, {255, 0, 0},     {0, 255, 0},     {255, 255, 0},
                                    {0, 0, 255},     {255, 0, 255},   {0, 255, 255},   {255, 255, 255}};
    std::vector<PALETTEENTRY> entries;
    for (const auto& c : rgb)
        entries.push_back(PALETTEENTRY{c[0], c[1], c[2], 0});
    return entries;
}

std::vector<PALETTEENTRY> HalftonePaletteEntries()
{
    std::vector<PALETTEENTRY> entries = DefaultPaletteEntries();
    // Levels 0 to 5 times 51 give 0, 51, ..., 255 on each channel, 216 colours in red-major order.
    for (int r = 0; r < kCubeLevels; ++r)
        for (int g = 0; g < kCubeLevels; ++g)
            for (int b = 0; b < kCubeLevels; ++b)
                entries.push_back(
                    PALETTEENTRY{static_cast<BYTE>(r * 51), static_cast<BYTE>(g * 51), static_cast<BYTE>(b * 51), 0});
    // Starting from 236 entries, i runs 1 to 20, giving greys 12, 24, ..., 240.
    for (int i = 1; entries.size() < kHalftoneEntries; ++i) {
        const BYTE grey = static_cast<BYTE>(i * 12);
        entries.push_back(PALETTEENTRY{grey, grey, grey, 0});
    }
    return entries;
}

const std::vector<PALETTEENTRY>& SelectedPaletteEntries(const DrawState& draw)
{
    const Palette* palette = FindPalette(draw.palette);
    // A null or stale handle falls back to the stock palette, so drawing always has entries to
    // match against.
    if (!palette)
        palette = FindPalette(GetStockObject(DEFAULT_PALETTE));
    return palette->entries;
}

}  // namespace Gdi
}  // namespace ZAV

HPALETTE CreatePalette(const LOGPALETTE* logPalette)
{
    // palNumEntries entries are read from palPalEntry, so the caller must supply that many even
    // though the struct declares one.
    if (!logPalette || logPalette->palVersion != kLogPaletteVersion || logPalette->palNumEntries == 0)
        return nullptr;
    const PALETTEENTRY* first = logPalette->palPalEntry;
    return RegisterPalette(std::vector<PALETTEENTRY>(first, first + logPalette->palNumEntries));
}

HPALETTE CreateHalftonePalette(HDC)
{
    return RegisterPalette(HalftonePaletteEntries());
}

HPALETTE SelectPalette(HDC handle, HPALETTE palette, BOOL)
{
    DC* dc = FindDC(handle);
    // A palette that is not live leaves the DC's selection unchanged; the previous handle returned
    // may be null when none was selected.
    if (!dc || !FindPalette(palette))
        return nullptr;
    HPALETTE previous = dc->palette;
    dc->palette = palette;
    return previous;
}

UINT RealizePalette(HDC handle)
{
    const DC* dc = FindDC(handle);
    // Nothing is mapped here; realizing only reports how many entries the selected palette has.
    return dc ? static_cast<UINT>(SelectedPaletteEntries(*dc).size()) : GDI_ERROR;
}

UINT GetPaletteEntries(HPALETTE handle, UINT start, UINT count, PALETTEENTRY* entries)
{
    const Palette* palette = FindPalette(handle);
    return palette ? CopyEntries(palette->entries, start, count, entries) : 0;
}

UINT GetSystemPaletteEntries(HDC handle, UINT start, UINT count, PALETTEENTRY* entries)
{
    const DC* dc = FindDC(handle);
    // Any 8-bit DC reports the halftone entries, whatever palette is selected into it.
    if (!dc || dc->caps.bitsPixel != 8)
        return 0;
    return CopyEntries(HalftonePaletteEntries(), start, count, entries);
}
