// The text records ([MS-EMF] 2.3.5 drawing records): EMR_EXTTEXTOUTA and
// EMR_EXTTEXTOUTW, EMR_SMALLTEXTOUT, EMR_POLYTEXTOUTA and EMR_POLYTEXTOUTW.
// Each string is drawn by the graphics layer with the DC's font, colours,
// background mode and alignment; characters through ExtTextOutW, glyph
// numbers through the text painter itself, which draws them only in the
// face the font names.
#include "platform/gdi/draw/CairoText.h"
#include "platform/gdi/draw/Drawing.h"
#include "platform/gdi/metafile/MetaBytes.h"
#include "platform/gdi/metafile/play/EmfPlayTable.h"

#include <string>
#include <vector>

namespace ZAV {
namespace Meta {

namespace {

constexpr uint32_t ETO_NO_RECT = 0x0100;
constexpr uint32_t ETO_SMALL_CHARS = 0x0200;

constexpr uint32_t kSmallTextOutFixedBytes = 36;  // x, y, cChars, fuOptions, iGraphicsMode, exScale, eyScale
constexpr uint32_t kPolyTextOutFixedBytes = 40;   // Bounds, iGraphicsMode, exScale, eyScale, cStrings

// One string to draw, as a text record gives it.
struct TextRun {
    POINT at{0, 0};
    uint32_t options = 0;
    RECT rect{0, 0, 0, 0};
    std::u16string text;
    std::vector<int> advances;  // empty, or one a code unit (two with ETO_PDY)
};

// The string: count code units of 8 or 16 bits at the offset, inside the
// record.
bool ReadString(const EmfRecord& r, uint64_t at, uint32_t count, bool wide, std::u16string& text)
{
    const uint64_t bytes = uint64_t(count) * (wide ? 2 : 1);
    if (at > r.size || bytes > r.size - at)
        return false;
    text.resize(count);
    for (uint32_t i = 0; i < count; ++i)
        text[i] = wide ? char16_t(GetWord(r.data + at + 2 * i)) : char16_t(r.data[at + i]);
    return true;
}

// The advances at offDx (none when 0): one a code unit, or a horizontal and
// a vertical one each with ETO_PDY, kept in those pairs.
bool ReadAdvances(const EmfRecord& r, uint32_t offDx, uint32_t count, uint32_t options, std::vector<int>& advances)
{
    if (offDx == 0 || count == 0)
        return true;
    const uint64_t values = uint64_t(count) * ((options & ETO_PDY) ? 2 : 1);
    if (offDx > r.size || values * 4 > r.size - offDx)
        return false;
    for (uint64_t i = 0; i < values; ++i)
        advances.push_back(GetLong(r.data + offDx + 4 * i));
    return true;
}

// With ETO_NO_RECT the record carries no rectangle to use ([MS-EMF]
// 2.1.11), so there is nothing to fill or clip to.
void DropRectangleUnlessGiven(TextRun& run)
{
    if (run.options & ETO_NO_RECT)
        run.options &= ~uint32_t(ETO_OPAQUE | ETO_CLIPPED);
}

// An EmrText object at the offset: its string and advances lie where its
// offsets (from the record's start) say.
bool ReadEmrText(const EmfRecord& r, uint32_t at, bool wide, TextRun& run)
{
    const uint8_t* t = r.data + at;
    run.at = POINT{GetLong(t), GetLong(t + 4)};
    const uint32_t chars = GetDword(t + 8), offString = GetDword(t + 12);
    run.options = GetDword(t + 16);
    const RECTL box = GetRectl(t + 20);
    run.rect = RECT{box.left, box.top, box.right, box.bottom};
    DropRectangleUnlessGiven(run);
    return ReadString(r, offString, chars, wide, run.text) &&
           ReadAdvances(r, GetDword(t + 36), chars, run.options, run.advances);
}

// Draws the run; with TA_UPDATECP the position after it goes to current.
PlayResult Draw(const Gdi::Canvas& on, const TextRun& run)
{
    const UINT options = run.options & (ETO_OPAQUE | ETO_CLIPPED | ETO_GLYPH_INDEX | ETO_PDY);
    const int* advances = run.advances.empty() ? nullptr : run.advances.data();
    if (options & ETO_GLYPH_INDEX) {
        // Glyph numbers of the font's own file, not characters.
        const std::u32string glyphs(run.text.begin(), run.text.end());
        return Gdi::PaintText(on, run.at.x, run.at.y, options, &run.rect, glyphs, advances) ? PlayResult::Played
                                                                                            : PlayResult::PassedOver;
    }
    const std::u16string& t = run.text;
    const Gdi::ExtText text{run.at.x, run.at.y, options, &run.rect, t.data(), static_cast<UINT>(t.size()), advances};
    return Gdi::ExtTextOut(on, text) ? PlayResult::Played : PlayResult::PassedOver;
}

// EMR_EXTTEXTOUTA and EMR_EXTTEXTOUTW: Bounds, iGraphicsMode, exScale,
// eyScale, then an EmrText.
template <bool Wide>
PlayResult ExtTextOutRecord(PlayContext&, const Gdi::Canvas& on, const EmfRecord& r)
{
    TextRun run;
    if (!ReadEmrText(r, kExtTextOutTextAt, Wide, run))
        return PlayResult::Damaged;
    return Draw(on, run);
}

// EMR_SMALLTEXTOUT: x, y, cChars, fuOptions, iGraphicsMode, exScale,
// eyScale, Bounds unless ETO_NO_RECT, then the string: 8-bit codes with
// ETO_SMALL_CHARS, else 16-bit ones.
PlayResult SmallTextOutRecord(PlayContext&, const Gdi::Canvas& on, const EmfRecord& r)
{
    TextRun run;
    run.at = POINT{GetLong(r.data + 8), GetLong(r.data + 12)};
    const uint32_t chars = GetDword(r.data + 16);
    run.options = GetDword(r.data + 20);
    uint32_t at = kSmallTextOutFixedBytes;
    if (!(run.options & ETO_NO_RECT)) {
        if (r.size < at + 16)
            return PlayResult::Damaged;
        const RECTL box = GetRectl(r.data + at);
        run.rect = RECT{box.left, box.top, box.right, box.bottom};
        at += 16;
    }
    DropRectangleUnlessGiven(run);
    if (!ReadString(r, at, chars, !(run.options & ETO_SMALL_CHARS), run.text))
        return PlayResult::Damaged;
    return Draw(on, run);
}

// EMR_POLYTEXTOUTA and EMR_POLYTEXTOUTW: Bounds, iGraphicsMode, exScale,
// eyScale, cStrings, then that many EmrText objects. Each string starts
// where the one before left the current position (TA_UPDATECP).
template <bool Wide>
PlayResult PolyTextOutRecord(PlayContext&, const Gdi::Canvas& on, const EmfRecord& r)
{
    const uint32_t strings = GetDword(r.data + 36);
    if (uint64_t(strings) * kEmrTextBytes > r.size - kPolyTextOutFixedBytes)
        return PlayResult::Damaged;
    std::vector<TextRun> runs(strings);
    for (uint32_t i = 0; i < strings; ++i)
        if (!ReadEmrText(r, kPolyTextOutFixedBytes + kEmrTextBytes * i, Wide, runs[i]))
            return PlayResult::Damaged;
    PlayResult result = PlayResult::Played;
    for (const TextRun& run : runs)
        if (Draw(on, run) != PlayResult::Played)
            result = PlayResult::PassedOver;
    return result;
}

}  // namespace

RecordFamily TextRecords()
{
    return {
        {EMR_EXTTEXTOUTA, kExtTextOutFixedBytes, Drawn<ExtTextOutRecord<false>>},
        {EMR_EXTTEXTOUTW, kExtTextOutFixedBytes, Drawn<ExtTextOutRecord<true>>},
        {EMR_SMALLTEXTOUT, kSmallTextOutFixedBytes, Drawn<SmallTextOutRecord>},
        {EMR_POLYTEXTOUTA, kPolyTextOutFixedBytes, Drawn<PolyTextOutRecord<false>>},
        {EMR_POLYTEXTOUTW, kPolyTextOutFixedBytes, Drawn<PolyTextOutRecord<true>>},
    };
}

}  // namespace Meta
}  // namespace ZAV
