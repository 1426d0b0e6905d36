// The text records and the font attributes they draw with, a table of
// cases: each metafile writes white text in DejaVu Sans on a black 64 x 32
// device, one pixel per logical unit, and each case measures the ink.
#include "support/EmfPlayProbes.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using namespace ZAVTest;
using namespace ZAV::Meta;

namespace {

constexpr int kWidth = 64, kHeight = 32;
constexpr uint32_t TA_BASELINE_ = 24, TA_RIGHT_ = 2, TA_UPDATECP_ = 1;
// The values mirror the text alignment and ExtTextOut option flags, defined locally with a
// trailing underscore.
constexpr uint32_t ETO_OPAQUE_ = 2, ETO_CLIPPED_ = 4, ETO_GLYPH_INDEX_ = 0x10;

struct FontSpec {
    // A negative height asks for a character height of 16 pixels.
    int32_t height = -16;
    int32_t width = 0;
    int32_t escapement = 0;
    int32_t weight = 400;
    bool italic = false, underline = false, strikeOut = false;
    const char* face = "DejaVu Sans";
};

// EMR_EXTCREATEFONTINDIRECTW of the font into table entry 1.
MetaBytes FontRecord(const FontSpec& f)
{
    MetaBytes r;
    // 104 bytes is the record header plus the ihFont index and a LOGFONTW. The font fields start
    // at offset 12.
    Put32(r, EMR_EXTCREATEFONTINDIRECTW), Put32(r, 104), Put32(r, 1);
    Put32(r, uint32_t(f.height)), Put32(r, uint32_t(f.width)), Put32(r, uint32_t(f.escapement));
    // Escapement is written twice, so orientation always equals escapement.
    Put32(r, uint32_t(f.escapement)), Put32(r, uint32_t(f.weight));
    // Italic, underline and strike-out are one byte each, and the charset byte is written as 0.
    // The zero fill from resize leaves the precision, quality and pitch bytes at 0.
    r.push_back(f.italic), r.push_back(f.underline), r.push_back(f.strikeOut), r.push_back(0);
    r.resize(104, 0);
    // The face name starts at offset 40 as UTF-16LE, taking only the low byte of each char.
    // Stopping at 31 characters keeps the 32nd slot as the terminating zero.
    for (size_t i = 0; f.face[i] && i < 31; ++i)
        r[40 + 2 * i] = static_cast<uint8_t>(f.face[i]);
    return r;
}

// An EmrText at offset 'at' of its record, its string and advances after it.
void PutEmrText(MetaBytes& r, size_t at, int32_t x, int32_t y, const std::u16string& text, uint32_t options,
                const RECT& rect, const std::vector<int32_t>& advances, size_t stringAt)
{
    // Offsets are relative to the EmrText: reference point, character count, string offset,
    // options, rectangle, then the advance offset at +36. The string offset counts from the start
    // of the record.
    Patch32(r, at, uint32_t(x)), Patch32(r, at + 4, uint32_t(y));
    Patch32(r, at + 8, uint32_t(text.size())), Patch32(r, at + 12, uint32_t(stringAt));
    Patch32(r, at + 16, options);
    Patch32(r, at + 20, uint32_t(rect.left)), Patch32(r, at + 24, uint32_t(rect.top));
    Patch32(r, at + 28, uint32_t(rect.right)), Patch32(r, at + 32, uint32_t(rect.bottom));
    // Grows the record only when the string runs past its current end. This lets several EmrTexts
    // share one record whose fixed part is already sized.
    r.resize(std::max(r.size(), stringAt + 2 * text.size()));
    for (size_t i = 0; i < text.size(); ++i)
        r[stringAt + 2 * i] = uint8_t(text[i]), r[stringAt + 2 * i + 1] = uint8_t(text[i] >> 8);
    // Pads to a 4-byte multiple, so the advances and any later string start aligned. For example,
    // "H" at 120 ends at 122 and is padded to 124.
    r.resize((r.size() + 3) / 4 * 4);
    // Without advances the advance offset keeps the zero it was created with.
    if (!advances.empty()) {
        Patch32(r, at + 36, uint32_t(r.size()));
        for (int32_t a : advances)
            Put32(r, uint32_t(a));
    }
}

MetaBytes TextW(int32_t x, int32_t y, const std::u16string& text, uint32_t options = 0, RECT rect = {},
                const std::vector<int32_t>& advances = {})
{
    // 76 bytes is 36 bytes of record header, bounds, graphics mode and scales, plus the 40-byte
    // EmrText. The string goes right after, at 76.
    MetaBytes r(76, 0);
    Patch32(r, 0, EMR_EXTTEXTOUTW);
    PutEmrText(r, 36, x, y, text, options, rect, advances, 76);
    // The size is patched last, after the string, the padding and the advances have set the final
    // length.
    Patch32(r, 4, uint32_t(r.size()));
    return r;
}

// The metafile: the font selected, white text, transparent background,
// then the records given.
MetaBytes Picture(const FontSpec& font, const std::function<void(EmfBuilder&)>& records)
{
    EmfBuilder emf(kWidth * 100, kHeight * 100, 1000, 1000, 1000, 1000);
    emf.Raw(FontRecord(font))
        .Values(EMR_SELECTOBJECT, {1})
        .Values(EMR_SETTEXTCOLOR, {0xFFFFFF})
        .Values(EMR_SETBKMODE, {1});
    records(emf);
    return emf.Finish();
}

struct Ink {
    int count = 0;
    // An empty scan leaves left at kWidth and right at -1, so Width() and Height() come out
    // negative. Checks on empty ink must use count.
    int left = kWidth, top = kHeight, right = -1, bottom = -1;  // inclusive
    int Width() const { return right - left + 1; }
    int Height() const { return bottom - top + 1; }
};

struct Drawn {
    std::vector<COLORREF> pixels;
    PlayOutcome outcome;
    // Scans rows fromY up to but not including toY. For example, InkOf(kWhite, 20, kHeight) looks
    // only at rows 20..31.
    Ink InkOf(COLORREF colour, int fromY = 0, int toY = kHeight) const
    {
        Ink ink;
        for (int y = fromY; y < toY; ++y)
            for (int x = 0; x < kWidth; ++x)
                if (pixels[size_t(y) * kWidth + x] == colour) {
                    ++ink.count;
                    ink.left = std::min(ink.left, x), ink.right = std::max(ink.right, x);
                    ink.top = std::min(ink.top, y), ink.bottom = std::max(ink.bottom, y);
                }
        return ink;
    }
};

Drawn Draw(const MetaBytes& bytes)
{
    ZAV::TestDeviceSettings settings;
    settings.width = kWidth, settings.height = kHeight;
    HDC dc = ZAV::CreateTestDC(settings);
    HENHMETAFILE metafile = SetEnhMetaFileBits(static_cast<UINT>(bytes.size()), bytes.data());
    const RECT whole{0, 0, kWidth, kHeight};
    Drawn drawn;
    drawn.outcome.played = PlayEnhMetaFile(dc, metafile, &whole);
    drawn.outcome.record = ZAV::GetLastUnplayedRecord();
    drawn.outcome.passedOver = ZAV::GetLastPassedOverRecords();
    int width = 0, height = 0;
    // The width and height that SurfacePixels reports are not used. The pixels are indexed with
    // kWidth.
    drawn.pixels = SurfacePixels(dc, width, height);
    DeleteEnhMetaFile(metafile);
    DeleteDC(dc);
    return drawn;
}

Ink WhiteInk(const FontSpec& font, const std::function<void(EmfBuilder&)>& records)
{
    const Drawn d = Draw(Picture(font, records));
    EXPECT_TRUE(d.outcome.played);
    // A record that was passed over would mean the ink measured did not come from every record.
    EXPECT_TRUE(d.outcome.passedOver.empty());
    return d.InkOf(kWhite);
}

// "HH" at (4, 4), top-left aligned.
void PlainText(EmfBuilder& emf)
{
    emf.Raw(TextW(4, 4, u"HH"));
}

TEST(EmfTextPlay, FontAttributesShapeTheLetters)
{
    const Ink plain = WhiteInk(FontSpec{}, PlainText);
    ASSERT_GT(plain.count, 20);
    EXPECT_GE(plain.left, 4);
    EXPECT_GE(plain.top, 4);
    // A negative height is the character height, a positive one the cell's.
    FontSpec cell;
    cell.height = 16;
    // A positive height counts the whole cell, internal leading included. The same 16 therefore
    // gives shorter letters than -16.
    EXPECT_LT(WhiteInk(cell, PlainText).Height(), plain.Height());
    FontSpec wide;
    wide.width = 16;
    EXPECT_GT(WhiteInk(wide, PlainText).Width(), plain.Width() * 3 / 2);
    FontSpec bold;
    bold.weight = 700;
    EXPECT_GT(WhiteInk(bold, PlainText).count, plain.count * 5 / 4);
    // An italic I leans right: its top row starts further right than its bottom row.
    FontSpec italic;
    italic.italic = true;
    const Drawn slanted = Draw(Picture(italic, [](EmfBuilder& emf) { emf.Raw(TextW(4, 4, u"I")); }));
    const Ink i = slanted.InkOf(kWhite);
    // The rows compared are the topmost and bottommost rows holding ink. In each row, left is the
    // first inked column.
    EXPECT_GT(slanted.InkOf(kWhite, i.top, i.top + 1).left, slanted.InkOf(kWhite, i.bottom, i.bottom + 1).left);
    // Escapement 90 degrees: the line runs up the page.
    FontSpec turned;
    // Escapement is in tenths of a degree, so 900 is 90 degrees.
    turned.escapement = 900;
    // Starting at y = 30 leaves room for the text to rise up the 32-row device.
    const Ink up = WhiteInk(turned, [](EmfBuilder& emf) { emf.Raw(TextW(4, 30, u"HH")); });
    EXPECT_GT(up.Height(), up.Width());
}

TEST(EmfTextPlay, UnderlineAndStrikeOutRunAcrossTheText)
{
    // Two spaces: any ink is a line. The baseline at y = 20.
    const auto spaces = [](EmfBuilder& emf) { emf.Values(EMR_SETTEXTALIGN, {TA_BASELINE_}).Raw(TextW(4, 20, u"  ")); };
    FontSpec underline;
    underline.underline = true;
    const Drawn under = Draw(Picture(underline, spaces));
    // Rows from the baseline down hold only the underline.
    EXPECT_GT(under.InkOf(kWhite, 20, kHeight).Width(), 8);
    EXPECT_EQ(0, under.InkOf(kWhite, 0, 20).count);
    FontSpec strike;
    strike.strikeOut = true;
    const Drawn through = Draw(Picture(strike, spaces));
    // Rows 8..19 sit above the baseline, where the strike-out runs.
    EXPECT_GT(through.InkOf(kWhite, 8, 20).Width(), 8);
    EXPECT_EQ(0, through.InkOf(kWhite, 20, kHeight).count);
    EXPECT_EQ(0, Draw(Picture(FontSpec{}, spaces)).InkOf(kWhite).count);
}

TEST(EmfTextPlay, AlignmentAdvancesAndOptionsPlaceTheText)
{
    const struct {
        const char* name;
        std::function<void(EmfBuilder&)> records;
        std::function<void(const Drawn&)> check;
    } cases[] = {
        {"TA_BASELINE: the letters stand on the reference point",
         [](EmfBuilder& emf) { emf.Values(EMR_SETTEXTALIGN, {TA_BASELINE_}).Raw(TextW(4, 20, u"HH")); },
         [](const Drawn& d) {
             EXPECT_LE(d.InkOf(kWhite).bottom, 20);
             EXPECT_GE(d.InkOf(kWhite).bottom, 18);
         }},
        {"TA_RIGHT: the text ends at the reference point",
         [](EmfBuilder& emf) { emf.Values(EMR_SETTEXTALIGN, {TA_RIGHT_}).Raw(TextW(60, 4, u"HH")); },
         [](const Drawn& d) {
             EXPECT_LE(d.InkOf(kWhite).right, 60);
             EXPECT_GE(d.InkOf(kWhite).right, 55);
         }},
        {"the advance array spaces the letters",
         [](EmfBuilder& emf) {
             emf.Raw(TextW(4, 4, u"II", 0, {}, {40, 0}));
         },
         [](const Drawn& d) { EXPECT_GE(d.InkOf(kWhite).Width(), 40); }},
        {"TA_UPDATECP: from the current position, each text after the last",
         [](EmfBuilder& emf) {
             emf.Values(EMR_SETTEXTALIGN, {TA_UPDATECP_}).Values(EMR_MOVETOEX, {4, 4});
             // The x of 50 is ignored under TA_UPDATECP. The first H starts at the current
             // position 4, and the second H starts where the first ended. Both stay left of 30 and
             // together span at least 16 pixels.
             emf.Raw(TextW(50, 4, u"H")).Raw(TextW(50, 4, u"H"));
         },
         [](const Drawn& d) {
             EXPECT_LE(d.InkOf(kWhite).right, 30);
             EXPECT_GE(d.InkOf(kWhite).Width(), 16);
         }},
        {"ETO_OPAQUE fills its rectangle in the background colour",
         [](EmfBuilder& emf) {
             // As a COLORREF, 0x0000FF is red. The rectangle's right and bottom are exclusive, so
             // red ends at column 39 and row 29.
             emf.Values(EMR_SETBKCOLOR, {0x0000FF}).Raw(TextW(4, 4, u"H", ETO_OPAQUE_, RECT{0, 0, 40, 30}));
         },
         [](const Drawn& d) {
             const Ink red = d.InkOf(kRed);
             EXPECT_EQ(0, red.left);
             EXPECT_EQ(39, red.right);
             EXPECT_EQ(29, red.bottom);
         }},
        {"ETO_CLIPPED keeps the text inside its rectangle",
         [](EmfBuilder& emf) {
             emf.Raw(TextW(4, 4, u"HHHH", ETO_CLIPPED_, RECT{0, 0, 14, 32}));
         },
         [](const Drawn& d) {
             EXPECT_GT(d.InkOf(kWhite).count, 5);
             // The exclusive right edge 14 means no ink at column 14 or beyond.
             EXPECT_LT(d.InkOf(kWhite).right, 14);
         }},
        {"EMR_EXTTEXTOUTA",
         [](EmfBuilder& emf) {
             MetaBytes r(80, 0);
             Patch32(r, 0, EMR_EXTTEXTOUTA), Patch32(r, 4, 80);
             // EmrText fields: x = 4, y = 4, two characters, string at offset 76. Both are single
             // bytes here, and the advance offset stays 0.
             Patch32(r, 36, 4), Patch32(r, 40, 4), Patch32(r, 44, 2), Patch32(r, 48, 76);
             r[76] = 'H', r[77] = 'H';
             emf.Raw(r);
         },
         [](const Drawn& d) { EXPECT_GT(d.InkOf(kWhite).count, 20); }},
        {"EMR_SMALLTEXTOUT of 8-bit characters without a rectangle",
         [](EmfBuilder& emf) {
             // The values are x, y, character count, options, graphics mode, two scales, then the
             // packed 8-bit characters. The option flags pick the 8-bit, no-rectangle form that
             // the case name gives.
             emf.Values(EMR_SMALLTEXTOUT, {4, 4, 2, 0x300, 1, 0, 0, 0x4848});
         },
         [](const Drawn& d) { EXPECT_GT(d.InkOf(kWhite).count, 20); }},
        {"EMR_POLYTEXTOUTW: two strings",
         [](EmfBuilder& emf) {
             MetaBytes r(40 + 80, 0);
             // The string count at offset 36 is followed by two 40-byte EmrTexts at 40 and 80.
             // Their strings go at 120 and at 124, after the first is padded.
             Patch32(r, 0, EMR_POLYTEXTOUTW), Patch32(r, 36, 2);
             PutEmrText(r, 40, 2, 4, u"H", 0, {}, {}, 120);
             PutEmrText(r, 80, 44, 4, u"H", 0, {}, {}, 124);
             Patch32(r, 4, uint32_t(r.size()));
             emf.Raw(r);
         },
         [](const Drawn& d) {
             EXPECT_LT(d.InkOf(kWhite).left, 10);
             EXPECT_GT(d.InkOf(kWhite).right, 44);
             // The difference counts ink above row 4. It must be zero, because top-left aligned
             // text at y = 4 has no ink above it.
             EXPECT_EQ(0, d.InkOf(kWhite, 0, kHeight).count - d.InkOf(kWhite, 4, kHeight).count);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Drawn d = Draw(Picture(FontSpec{}, c.records));
        EXPECT_TRUE(d.outcome.played);
        EXPECT_TRUE(d.outcome.passedOver.empty());
        c.check(d);
    }
}

// The glyph number of a character in an installed face, as cairo finds it.
unsigned long GlyphOf(const char* face, const char* character)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
    cairo_t* cr = cairo_create(surface);
    cairo_select_font_face(cr, face, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_glyph_t* glyphs = nullptr;
    int count = 0;
    cairo_scaled_font_text_to_glyphs(cairo_get_scaled_font(cr), 0, 0, character, 1, &glyphs, &count, nullptr, nullptr,
                                     nullptr);
    // A character with no glyph gives 0, which the test treats as failure.
    const unsigned long glyph = count > 0 ? glyphs[0].index : 0;
    cairo_glyph_free(glyphs);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    return glyph;
}

TEST(EmfTextPlay, GlyphNumbersDrawInTheNamedFaceOnlyWhenItIsInstalled)
{
    const unsigned long h = GlyphOf("DejaVu Sans", "H");
    ASSERT_NE(0u, h);
    // Each char16_t holds a glyph number rather than a character when ETO_GLYPH_INDEX_ is set.
    const std::u16string glyphs(2, char16_t(h));
    const auto text = [&](EmfBuilder& emf) { emf.Raw(TextW(4, 4, glyphs, ETO_GLYPH_INDEX_)); };
    const Drawn installed = Draw(Picture(FontSpec{}, text));
    EXPECT_TRUE(installed.outcome.passedOver.empty());
    const Ink letters = installed.InkOf(kWhite);
    const Ink expected = Draw(Picture(FontSpec{}, PlainText)).InkOf(kWhite);
    // The glyph form must draw exactly the same pixels as the plain "HH", in count and width.
    EXPECT_EQ(expected.count, letters.count);
    EXPECT_EQ(expected.Width(), letters.Width());
    FontSpec missing;
    missing.face = "No Such Face At All";
    const Drawn absent = Draw(Picture(missing, text));
    EXPECT_TRUE(absent.outcome.played);
    // Glyph numbers have no meaning without their face. The record is passed over without ink, yet
    // the playback as a whole still succeeds.
    EXPECT_EQ(std::vector<DWORD>{EMR_EXTTEXTOUTW}, absent.outcome.passedOver);
    EXPECT_EQ(0, absent.InkOf(kWhite).count);
}

TEST(EmfTextPlay, TextStringsAndAdvancesPastTheRecordAreDamaged)
{
    MetaBytes pastString = TextW(4, 4, u"HH");
    // Offset 44 is the character count of the EmrText at 36.
    Patch32(pastString, 44, 1000);  // a thousand characters
    MetaBytes pastAdvances = TextW(4, 4, u"HH", 0, {}, {5, 5});
    // Offset 72 is the advance offset, at 36 + 36, pointed far past the record's end.
    Patch32(pastAdvances, 72, 4000);
    MetaBytes polyPast(40, 0);
    // The record claims three EmrTexts, but its 40 bytes end where the first would begin.
    Patch32(polyPast, 0, EMR_POLYTEXTOUTW), Patch32(polyPast, 4, 40), Patch32(polyPast, 36, 3);
    for (const MetaBytes& record : {pastString, pastAdvances, polyPast}) {
        const Drawn d = Draw(Picture(FontSpec{}, [&](EmfBuilder& emf) { emf.Raw(record); }));
        EXPECT_FALSE(d.outcome.played);
        // The first byte is the low byte of the record type. It equals the whole type because
        // these types are below 256.
        EXPECT_EQ(DWORD(record[0]), d.outcome.record);
    }
}

}  // namespace
