/*
 * Implements pen, brush and font creation, rectangle filling, text alignment and the text calls
 * over the DC registry. Each text call first records its UTF-8 text, its point and the selected
 * font's face and height, then draws through PaintText. DrawTextA only records and never paints.
 * TextOutA, FillRect and DrawTextA refuse metafile DCs themselves, while Rectangle and ExtTextOutW
 * go through DrawOnDC. Creation returns null while the objectCreation knob is set, and stored
 * colours keep only their low 24 bits.
 */
#include "platform/gdi/draw/Drawing.h"

#include "platform/PlatformLimits.h"
#include "platform/gdi/draw/CairoPaint.h"
#include "platform/gdi/draw/CairoText.h"
#include "platform/gdi/draw/DrawingDC.h"
#include "platform/gdi/draw/Shapes.h"
#include "platform/gdi/draw/PenStroke.h"
#include "platform/gdi/GdiKnobs.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/SurfaceRows.h"
#include "platform/gdi/metafile/record/MetafileDC.h"

#include <algorithm>
#include <cstring>

using namespace ZAV::Gdi;

namespace {

// DrawTextA returns this fixed height whatever the font or text, since nothing is measured.
constexpr int kRecordedLineHeight = 16;

// A row at a time, the surface and the clip looked up once.
void PaintRect(DC& dc, RECT r, COLORREF colour)
{
    // The two corners are mapped to device pixels one at a time, and SurfaceRows fills the box
    // between them.
    const POINT a = ToDevice(dc, r.left, r.top);
    const POINT b = ToDevice(dc, r.right, r.bottom);
    SurfaceRows(dc).Fill(RECT{a.x, a.y, b.x, b.y}, colour);
}

// Advances are given per UTF-16 unit (in horizontal and vertical pairs with
// ETO_PDY); the units of a surrogate pair are summed, kept within int.
std::vector<int> PerCharacter(const std::u32string& characters, const int* advances, UINT options)
{
    // The advances array needs one entry per UTF-16 unit, or two with ETO_PDY, and its length is
    // not checked. For example, with ETO_PDY, "a" followed by U+1F600 reads six ints. "a" uses [0]
    // and [1]. The emoji's horizontal advance is [2]+[4] and its vertical advance is [3]+[5].
    const size_t perUnit = (options & ETO_PDY) ? 2 : 1;
    std::vector<int> out;
    size_t unit = 0;
    for (char32_t c : characters) {
        // Characters turns a surrogate pair into one code point of at least 0x10000 and a lone
        // surrogate into U+FFFD, so this count matches the original UTF-16 length.
        const size_t units = c >= 0x10000 ? 2 : 1;
        for (size_t k = 0; k < perUnit; ++k) {
            int64_t sum = 0;
            for (size_t u = 0; u < units; ++u)
                sum += advances[(unit + u) * perUnit + k];
            // The sum is taken in int64_t, so two INT32_MAX advances give INT32_MAX instead of
            // wrapping.
            out.push_back(static_cast<int>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX)));
        }
        unit += units;
    }
    return out;
}

// Keeps what the surface was asked to write, in the font drawn with.
void Record(const Canvas& on, const std::string& text, int x, int y)
{
    TextRecord record;
    record.text = text;
    record.x = x;
    record.y = y;
    // With no font selected, or a handle that is not a font, the face stays empty and the height
    // stays 0.
    if (const Font* font = FindAs<Font>(on.draw.font, Kind::Font)) {
        record.face = font->logFont.lfFaceName;
        record.height = font->logFont.lfHeight;
    }
    on.surface.texts.push_back(record);
}

// Returning false for an unknown handle lets callers fail before drawing, and lets them
// dereference FindDC afterwards.
bool Record(HDC handle, const std::string& text, int x, int y)
{
    DC* dc = FindDC(handle);
    if (!dc)
        return false;
    Record(*dc, text, x, y);
    return true;
}

// UTF-16 units as characters: a surrogate pair is one character; a lone
// surrogate is drawn as U+FFFD.
std::u32string Characters(const WCHAR* text, UINT length)
{
    std::u32string characters;
    for (UINT i = 0; i < length; ++i) {
        char32_t c = text[i];
        // For example, D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, and i skips the
        // low unit.
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < length && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000)
            c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        else if (c >= 0xD800 && c < 0xE000)
            c = 0xFFFD;
        characters += c;
    }
    return characters;
}

}  // namespace

HPEN CreatePen(int style, int width, COLORREF colour)
{
    // While the objectCreation knob is set, creation is refused and the caller gets null.
    if (ZAV::GdiKnobs().objectCreation)
        return nullptr;
    auto pen = std::make_unique<Pen>();
    pen->style = style;
    pen->width = width;
    pen->colour = colour & 0xFFFFFF;
    return Register(std::move(pen));
}

HBRUSH CreateSolidBrush(COLORREF colour)
{
    if (ZAV::GdiKnobs().objectCreation)
        return nullptr;
    auto brush = std::make_unique<Brush>();
    brush->colour = colour & 0xFFFFFF;
    return Register(std::move(brush));
}

HFONT CreateFontIndirectA(const LOGFONTA* logFont)
{
    if (!logFont || ZAV::GdiKnobs().objectCreation)
        return nullptr;
    auto font = std::make_unique<Font>();
    font->logFont = *logFont;
    // The last byte is forced to a terminator, so the face name is a C string even when the caller
    // filled every byte.
    font->logFont.lfFaceName[LF_FACESIZE - 1] = '\0';
    // A letter taller or wider than any page costs outlines of its size.
    const auto clamp = [](LONG v) { return std::max(-ZAV::kMaxFontHeight, std::min(ZAV::kMaxFontHeight, v)); };
    // The clamp keeps the sign, which separates a character height (negative) from a cell height
    // (positive).
    font->logFont.lfHeight = clamp(font->logFont.lfHeight);
    font->logFont.lfWidth = clamp(font->logFont.lfWidth);
    return Register(std::move(font));
}

BOOL Rectangle(HDC handle, int left, int top, int right, int bottom)
{
    return DrawOnDC(handle, [&](DC& dc) { return Rectangle(dc, RECT{left, top, right, bottom}); });
}

int FillRect(HDC handle, const RECT* rect, HBRUSH brushHandle)
{
    // Metafile DCs refuse this call before any lookup.
    if (ZAV::Meta::RefusedOnMetafile(handle))
        return 0;
    DC* dc = FindDC(handle);
    const Brush* brush = FindAs<Brush>(brushHandle, Kind::Brush);
    if (!dc || !rect || !brush)
        return 0;
    // A null brush succeeds without painting anything.
    if (!brush->nullBrush)
        PaintRect(*dc, *rect, brush->colour);
    return 1;
}

UINT SetTextAlign(HDC handle, UINT align)
{
    DC* dc = FindDC(handle);
    if (!dc)
        return 0xFFFFFFFF;  // GDI_ERROR
    const UINT old = dc->textAlign;
    // Only the update-current-position, centre and baseline bits are kept, and any other bits are
    // dropped. The previous value is returned.
    dc->textAlign = align & (TA_UPDATECP | TA_CENTER | TA_BASELINE);
    return old;
}

UINT GetTextAlign(HDC handle)
{
    const DC* dc = FindDC(handle);
    return dc ? dc->textAlign : 0xFFFFFFFF;
}

BOOL TextOutA(HDC handle, int x, int y, const char* text, int length)
{
    if (ZAV::Meta::RefusedOnMetafile(handle) || !text)
        return FALSE;
    // A negative length means the text is NUL-terminated.
    const std::string bytes(text, static_cast<size_t>(length < 0 ? std::strlen(text) : size_t(length)));
    // Record also does the DC lookup, so the FindDC below is non-null.
    if (!Record(handle, bytes, x, y))
        return FALSE;
    std::u32string characters;
    // Each byte is widened to the code point of the same number, which reads the text as Latin-1.
    for (unsigned char c : bytes)
        characters += char32_t(c);
    DC& dc = *FindDC(handle);
    return PaintText(dc, x, y, 0, nullptr, characters, nullptr) ? TRUE : FALSE;
}

BOOL ExtTextOutW(HDC handle, int x, int y, UINT options, const RECT* rect, const WCHAR* text, UINT length,
                 const int* advances)
{
    return DrawOnDC(handle, [&](DC& dc) {
        return ExtTextOut(dc, ExtText{x, y, options, rect, text, length, advances});
    });
}

int DrawTextA(HDC dc, const char* text, int length, RECT* rect, UINT format)
{
    if (ZAV::Meta::RefusedOnMetafile(dc))
        return 0;
    if (!rect || !text ||
        !Record(dc, std::string(text, static_cast<size_t>(length < 0 ? std::strlen(text) : size_t(length))), rect->left,
                rect->top))
        return 0;
    // The format is attached to the record Record has just pushed.
    FindDC(dc)->texts.back().format = format;
    return kRecordedLineHeight;
}

namespace ZAV {
namespace Gdi {

bool ExtTextOut(const Canvas& on, const ExtText& t)
{
    // Null text with a nonzero length fails. Null text with length 0 goes on as an empty string.
    if (!t.text && t.length)
        return false;
    const std::u32string characters = Characters(t.text, t.length);
    const std::vector<int> perCharacter =
        t.advances ? PerCharacter(characters, t.advances, t.options) : std::vector<int>();
    // The text is recorded before painting, so it stays recorded even when PaintText returns
    // false. With ETO_GLYPH_INDEX, the glyph numbers are recorded as if they were characters.
    Record(on, ToUtf8(characters), t.x, t.y);
    return PaintText(on, t.x, t.y, t.options, t.rect, characters, t.advances ? perCharacter.data() : nullptr);
}

}  // namespace Gdi

std::vector<RecordedText> GetRecordedTexts(HDC handle)
{
    std::vector<RecordedText> texts;
    // An unknown handle gives an empty list, and each record is copied into a RecordedText.
    if (const DC* dc = FindDC(handle))
        for (const TextRecord& r : dc->texts)
            texts.push_back(RecordedText{r.text, r.x, r.y, r.face, r.height, r.format});
    return texts;
}

}  // namespace ZAV
