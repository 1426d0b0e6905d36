// The old-style text records ([MS-WMF] 2.3.3.5 META_EXTTEXTOUT and 2.3.3.20
// META_TEXTOUT) become EMR_EXTTEXTOUTW. Their 8-bit characters are taken in
// the Windows ANSI code page (Latin-1 with the 0x80-0x9F punctuation of
// code page 1252); every option is kept, with the opaquing or clipping
// rectangle, the advances, and the vertical advances of ETO_PDY.
#include "platform/gdi/metafile/MetaBytes.h"
#include "platform/gdi/metafile/wmf/WmfConvert.h"
#include "platform/gdi/metafile/wmf/WmfFieldValues.h"

namespace ZAV {
namespace Meta {

namespace {

// Code page 1252 at 0x80-0x9F; 0 where it leaves a byte undefined (the byte
// is then kept as Latin-1 has it).
constexpr char16_t kCp1252High[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

char16_t AnsiToUnicode(uint8_t c)
{
    if (c >= 0x80 && c < 0xA0 && kCp1252High[c - 0x80] != 0)
        return kCp1252High[c - 0x80];
    return c;
}

struct Text {
    POINT at{0, 0};
    uint32_t options = 0;
    RECTL box{0, 0, 0, 0};
    std::vector<char16_t> chars;
    std::vector<int32_t> advances;  // none, one per character, or two with ETO_PDY
};

// EMR_EXTTEXTOUTW: Bounds, iGraphicsMode, exScale, eyScale, then the
// EmrText (Reference, Chars, offString, Options, Rectangle, offDx), the
// string padded to 4 bytes and the advances.
Outcome AppendText(EmfRecording& r, const Text& t)
{
    std::vector<POINT> extent{t.at};
    if (t.options & ETO_OPAQUE)
        extent.insert(extent.end(), {POINT{t.box.left, t.box.top}, POINT{t.box.right, t.box.bottom}});
    const RECTL bounds = JoinBounds(r, extent);
    const uint32_t count = static_cast<uint32_t>(t.chars.size());
    const uint32_t offString = kExtTextOutFixedBytes;
    const uint32_t stringBytes = (count * 2 + 3) / 4 * 4;
    RecordBody b;
    b.w.Rectl(bounds);
    b.w.Dword(1);           // GM_COMPATIBLE
    b.w.Dword(0x3F800000);  // exScale 1.0
    b.w.Dword(0x3F800000);  // eyScale 1.0
    b.w.Long(t.at.x), b.w.Long(t.at.y);
    b.w.Dword(count);
    b.w.Dword(offString);
    b.w.Dword(t.options);
    b.w.Rectl(t.box);
    b.w.Dword(t.advances.empty() ? 0 : offString + stringBytes);
    for (char16_t c : t.chars)
        b.w.Word(c);
    if (count % 2)
        b.w.Word(0);
    for (int32_t a : t.advances)
        b.w.Long(a);
    return Check(AppendRecord(r, EMR_EXTTEXTOUTW, b.bytes));
}

// The string of length bytes at p: characters, or with ETO_GLYPH_INDEX
// 16-bit glyph indexes, which the enhanced record holds as they are.
std::vector<char16_t> ReadString(const uint8_t* p, size_t length, bool glyphs)
{
    std::vector<char16_t> chars;
    if (glyphs) {
        for (size_t i = 0; i + 1 < length; i += 2)
            chars.push_back(GetWord(p + i));
        return chars;
    }
    for (size_t i = 0; i < length; ++i)
        chars.push_back(AnsiToUnicode(p[i]));
    return chars;
}

// META_TEXTOUT: StringLength, String (padded to a word), YStart, XStart.
Outcome ConvertTextOut(WmfConversion& c, const WmfRecord& w)
{
    const uint32_t length = GetWord(w.params);
    const size_t padded = (size_t(length) + 1) / 2 * 2;
    if (2 + padded + 4 > w.paramBytes)
        return Outcome::Broken;
    const uint8_t* tail = w.params + 2 + padded;
    Text t;
    t.at = POINT{GetShort(tail + 2), GetShort(tail)};
    t.chars = ReadString(w.params + 2, length, false);
    return AppendText(*c.recording, t);
}

// META_EXTTEXTOUT: Y, X, StringLength, fwOpts, a Rectangle (Left, Top,
// Right, Bottom) when the options opaque or clip, String (padded to a
// word), then advances when the record holds them: one 16-bit value a
// character, two with ETO_PDY.
Outcome ConvertExtTextOut(WmfConversion& c, const WmfRecord& w)
{
    Text t;
    t.at = POINT{GetShort(w.params + 2), GetShort(w.params)};
    const uint32_t length = GetWord(w.params + 4);
    t.options = GetWord(w.params + 6);
    size_t offset = 8;
    if (t.options & (ETO_OPAQUE | ETO_CLIPPED)) {
        if (w.paramBytes < 16)
            return Outcome::Broken;
        t.box =
            RECTL{GetShort(w.params + 8), GetShort(w.params + 10), GetShort(w.params + 12), GetShort(w.params + 14)};
        offset = 16;
    }
    if (offset + length > w.paramBytes)
        return Outcome::Broken;
    const bool glyphs = (t.options & kEtoGlyphIndex) != 0;
    t.chars = ReadString(w.params + offset, length, glyphs);
    // The advances follow the padded string; a writer may leave them out.
    const size_t dxAt = offset + (size_t(length) + 1) / 2 * 2;
    const size_t perChar = (t.options & ETO_PDY) ? 2 : 1;
    const size_t dxCount = t.chars.size() * perChar;
    if (dxCount > 0 && dxAt <= w.paramBytes && (w.paramBytes - dxAt) / 2 >= dxCount)
        for (size_t i = 0; i < dxCount; ++i)
            t.advances.push_back(GetShort(w.params + dxAt + 2 * i));
    else
        t.options &= ~uint32_t(ETO_PDY);  // no advances: none to pair
    return AppendText(*c.recording, t);
}

}  // namespace

WmfFamily WmfTextConversions()
{
    return {
        {META_TEXTOUT, kWmfRecordHead + 2, ConvertTextOut},
        {META_EXTTEXTOUT, kWmfRecordHead + 8, ConvertExtTextOut},
    };
}

}  // namespace Meta
}  // namespace ZAV
