#include "platform/gdi/draw/CairoText.h"

#include "platform/PlatformLimits.h"
#include "platform/gdi/draw/CairoPaint.h"
#include "platform/gdi/draw/FallbackFaces.h"
#include "platform/gdi/draw/KeptFaces.h"

#include <cairo-ft.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

// Font lookups fill the font caches of fontconfig and cairo, held where the
// leak checker of the sanitizer builds cannot see them and kept for later
// lookups: their allocations are not leaks of ours.
extern "C" __attribute__((visibility("default"), used)) const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\nleak:libcairo.so\n";
}

namespace ZAV {
namespace Gdi {

namespace {

constexpr double kDefaultCellHeight = 16;  // the system font's
// How far a font's width may stretch or squeeze its letters.
constexpr double kWidestStretch = 64;

std::string Utf8(char32_t c)
{
    std::string out;
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6)), out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12)), out += char(0x80 | ((c >> 6) & 0x3F)), out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18)), out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F)), out += char(0x80 | (c & 0x3F));
    }
    return out;
}

// The average advance of the lower-case letters, as a font's average
// character width is measured.
double AverageWidth(cairo_t* cr)
{
    cairo_text_extents_t e;
    cairo_text_extents(cr, "abcdefghijklmnopqrstuvwxyz", &e);
    return e.x_advance / 26;
}

// The selected font on the context: a negative height is the character
// height (the em), a positive one the cell height (ascent plus descent); a
// width stretches or squeezes the letters to that average width. False
// when no installed font can draw it.
bool SelectFont(cairo_t* cr, const LOGFONTA& f)
{
    double size = f.lfHeight < 0 ? -double(f.lfHeight) : 1;
    cairo_set_font_size(cr, size);  // the size the face is matched at
    cairo_font_face_t* face = SelectedFaceOf(f, cr);
    if (!face)
        return false;
    cairo_set_font_face(cr, face);
    if (f.lfHeight >= 0) {
        cairo_font_extents_t e;
        cairo_font_extents(cr, &e);
        const double cell = f.lfHeight == 0 ? kDefaultCellHeight : double(f.lfHeight);
        size = e.ascent + e.descent > 0 ? cell / (e.ascent + e.descent) : cell;
    }
    cairo_set_font_size(cr, size);
    if (f.lfWidth == 0)
        return true;
    const double average = AverageWidth(cr);
    if (average <= 0)
        return true;
    const double stretch = std::min(kWidestStretch, std::max(1 / kWidestStretch, std::fabs(f.lfWidth) / average));
    cairo_matrix_t m;
    cairo_matrix_init_scale(&m, size * stretch, size);
    cairo_set_font_matrix(cr, &m);
    return true;
}

bool SameName(const char* a, const char* b)
{
    for (; *a && *b; ++a, ++b)
        if (std::tolower(static_cast<unsigned char>(*a)) != std::tolower(static_cast<unsigned char>(*b)))
            return false;
    return *a == *b;
}

// Whether the face cairo found is the one the font names, so that glyph
// numbers written for that face pick the same glyphs.
bool NamedFaceInstalled(cairo_t* cr, const LOGFONTA& f)
{
    cairo_scaled_font_t* scaled = cairo_get_scaled_font(cr);
    if (!f.lfFaceName[0] || cairo_scaled_font_get_type(scaled) != CAIRO_FONT_TYPE_FT)
        return false;
    FT_Face face = cairo_ft_scaled_font_lock_face(scaled);
    const bool same = face && face->family_name && SameName(face->family_name, f.lfFaceName);
    cairo_ft_scaled_font_unlock_face(scaled);
    return same;
}

// The glyph of a character in the current face, 0 when the face lacks it.
unsigned long GlyphOf(cairo_t* cr, char32_t c)
{
    const std::string utf8 = Utf8(c);
    cairo_glyph_t* found = nullptr;
    int count = 0;
    unsigned long index = 0;
    if (cairo_scaled_font_text_to_glyphs(cairo_get_scaled_font(cr), 0, 0, utf8.data(), int(utf8.size()), &found, &count,
                                         nullptr, nullptr, nullptr) == CAIRO_STATUS_SUCCESS &&
        count > 0)
        index = found[0].index;
    cairo_glyph_free(found);
    return index;
}

double AdvanceOf(cairo_t* cr, unsigned long index)
{
    cairo_text_extents_t e;
    cairo_glyph_t alone{index, 0, 0};
    cairo_glyph_extents(cr, &alone, 1, &e);
    return e.x_advance;
}

// Another face on the context, at the same size, for the object's life.
class FaceSwitch {
public:
    FaceSwitch(cairo_t* cr, cairo_font_face_t* face)
        : m_cr(cr), m_selected(cairo_font_face_reference(cairo_get_font_face(cr)))
    {
        cairo_set_font_face(cr, face);
    }
    ~FaceSwitch()
    {
        cairo_set_font_face(m_cr, m_selected);
        cairo_font_face_destroy(m_selected);
    }
    FaceSwitch(const FaceSwitch&) = delete;
    FaceSwitch& operator=(const FaceSwitch&) = delete;

private:
    cairo_t* m_cr;
    cairo_font_face_t* m_selected;
};

// A run's glyphs, each with the face it is drawn from (null: the selected
// face).
struct PlacedGlyphs {
    std::vector<cairo_glyph_t> glyphs;
    std::vector<cairo_font_face_t*> faces;
};

// A character's glyph and advance: from the selected face, or from an
// installed face that has it when the selected face lacks it.
cairo_font_face_t* FindGlyph(cairo_t* cr, char32_t c, FallbackFaces& fallbacks, cairo_glyph_t& glyph, double& advance)
{
    glyph.index = GlyphOf(cr, c);
    cairo_font_face_t* face = nullptr;
    constexpr char32_t kFirstPrintable = 0x20;
    if (glyph.index == 0 && c >= kFirstPrintable && (face = fallbacks.FaceFor(c))) {
        const FaceSwitch other(cr, face);
        glyph.index = GlyphOf(cr, c);
        advance = AdvanceOf(cr, glyph.index);
        return face;
    }
    advance = AdvanceOf(cr, glyph.index);
    return nullptr;
}

// The glyph of each character (or each glyph number as it is), placed
// along the baseline from 0, and raised by the vertical advances of
// ETO_PDY; the run's width.
double PlaceGlyphs(cairo_t* cr, const std::u32string& text, bool glyphNumbers, const int* advances, bool pairs,
                   FallbackFaces& fallbacks, PlacedGlyphs& placed)
{
    double width = 0, rise = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        cairo_glyph_t glyph{glyphNumbers ? text[i] : 0, width, -rise};
        double advance = 0;
        cairo_font_face_t* face = nullptr;
        if (glyphNumbers)
            advance = AdvanceOf(cr, glyph.index);
        else
            face = FindGlyph(cr, text[i], fallbacks, glyph, advance);
        placed.glyphs.push_back(glyph);
        placed.faces.push_back(face);
        width += advances ? advances[pairs ? 2 * i : i] : advance;
        rise += advances && pairs ? advances[2 * i + 1] : 0;
    }
    return width;
}

// Shows the glyphs in the context's face: as glyph images, or as filled
// outlines when the letters are too large for cairo's image cache.
void ShowInFace(cairo_t* cr, const std::vector<cairo_glyph_t>& glyphs)
{
    if (DevicePixelSize(cr) <= kMaxGlyphImageEmPixels) {
        cairo_show_glyphs(cr, glyphs.data(), int(glyphs.size()));
        return;
    }
    cairo_new_path(cr);
    cairo_glyph_path(cr, glyphs.data(), int(glyphs.size()));
    cairo_fill(cr);
}

// The glyphs moved by (dx, dy), a face at a time.
void ShowGlyphs(cairo_t* cr, PlacedGlyphs& placed, double dx, double dy)
{
    for (cairo_glyph_t& g : placed.glyphs)
        g.x += dx, g.y += dy;
    std::vector<cairo_font_face_t*> shown;
    for (cairo_font_face_t* face : placed.faces) {
        if (std::find(shown.begin(), shown.end(), face) != shown.end())
            continue;
        shown.push_back(face);
        std::vector<cairo_glyph_t> ofFace;
        for (size_t i = 0; i < placed.glyphs.size(); ++i)
            if (placed.faces[i] == face)
                ofFace.push_back(placed.glyphs[i]);
        std::optional<FaceSwitch> other;
        if (face)
            other.emplace(cr, face);
        ShowInFace(cr, ofFace);
    }
}

// ETO_OPAQUE fills the rectangle in the background colour; ETO_CLIPPED
// keeps what follows inside it.
void OpaqueAndClip(cairo_t* cr, const DrawState& draw, UINT options, const RECT* rect)
{
    if (!rect || !(options & (ETO_OPAQUE | ETO_CLIPPED)))
        return;
    cairo_rectangle(cr, rect->left, rect->top, double(rect->right) - rect->left, double(rect->bottom) - rect->top);
    if (options & ETO_OPAQUE) {
        SetColour(cr, draw.background);
        cairo_fill_preserve(cr);
    }
    if (options & ETO_CLIPPED)
        cairo_clip(cr);
    cairo_new_path(cr);
}

// Underline below the baseline and strike-out through the lower-case
// letters, each as thick as the font's strokes, across the run.
void DecorationLines(cairo_t* cr, const LOGFONTA& f, double left, double baseline, double width)
{
    if (!f.lfUnderline && !f.lfStrikeOut)
        return;
    cairo_font_extents_t fe;
    cairo_font_extents(cr, &fe);
    const double thickness = std::max(1.0, fe.ascent / 14);
    if (f.lfUnderline)
        cairo_rectangle(cr, left, baseline + fe.descent / 2 - thickness / 2, width, thickness);
    if (f.lfStrikeOut)
        cairo_rectangle(cr, left, baseline - fe.ascent / 3 - thickness / 2, width, thickness);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);  // whole pixels, as the device draws lines
    cairo_fill(cr);
}

}  // namespace

std::string ToUtf8(const std::u32string& text)
{
    std::string out;
    for (char32_t c : text)
        out += Utf8(c);
    return out;
}

namespace {

// From the logical page to the text's own space: the origin at the text's
// reference point, upright, turned by the escapement.
void EnterTextTransform(cairo_t* cr, const cairo_matrix_t& page, double x, double y, const LOGFONTA& f)
{
    cairo_set_matrix(cr, &page);
    cairo_translate(cr, x, y);
    if (page.xx * page.yy - page.xy * page.yx < 0)
        cairo_scale(cr, 1, -1);  // text stays upright on a page whose y axis points up
    // Negated as a double: a font record's escapement may be INT32_MIN.
    cairo_rotate(cr, -double(f.lfEscapement) * M_PI / 1800);
}

// The text's own space and the font selected in it; false when no installed
// font can draw the font.
bool EnterTextSpace(cairo_t* cr, const cairo_matrix_t& page, double x, double y, const LOGFONTA& f)
{
    EnterTextTransform(cr, page, x, y, f);
    return SelectFont(cr, f);
}

}  // namespace

bool PaintText(const Canvas& on, int x, int y, UINT options, const RECT* rect, const std::u32string& text,
               const int* advances)
{
    const DrawState& dc = on.draw;
    const Font* font = FindAs<Font>(dc.font, Kind::Font);
    const LOGFONTA logFont = font ? font->logFont : LOGFONTA{};
    cairo_surface_t* recording = nullptr;
    cairo_t* cr = OpenRecording(on, recording);
    if (!cr)
        return false;
    const cairo_matrix_t page = DeviceMatrix(on);
    const bool update = (dc.textAlign & TA_UPDATECP) != 0;
    const double originX = update ? dc.current.x : x, originY = update ? dc.current.y : y;
    const bool selected = EnterTextSpace(cr, page, originX, originY, logFont);
    const bool glyphNumbers = (options & ETO_GLYPH_INDEX) != 0;
    if (!selected || cairo_status(cr) != CAIRO_STATUS_SUCCESS || (glyphNumbers && !NamedFaceInstalled(cr, logFont))) {
        cairo_destroy(cr);
        cairo_surface_destroy(recording);
        return false;
    }
    cairo_set_matrix(cr, &page);
    OpaqueAndClip(cr, dc, options, rect);
    EnterTextTransform(cr, page, originX, originY, logFont);  // the font stays selected
    const std::shared_ptr<FallbackFaces> fallbacks = FallbackFacesOf(logFont);
    PlacedGlyphs placed;
    const double width = PlaceGlyphs(cr, text, glyphNumbers, advances, (options & ETO_PDY) != 0, *fallbacks, placed);
    cairo_font_extents_t fe;
    cairo_font_extents(cr, &fe);
    const UINT horizontal = dc.textAlign & TA_CENTER;
    const UINT vertical = dc.textAlign & TA_BASELINE;
    const double dx = horizontal == TA_CENTER ? -width / 2 : horizontal == TA_RIGHT ? -width : 0;
    const double dy = vertical == TA_BASELINE ? 0 : vertical == TA_BOTTOM ? -fe.descent : fe.ascent;
    if (dc.bkMode == OPAQUE) {
        cairo_rectangle(cr, dx, dy - fe.ascent, width, fe.ascent + fe.descent);
        SetColour(cr, dc.background);
        cairo_fill(cr);
    }
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_GRAY);
    SetColour(cr, dc.textColour);
    ShowGlyphs(cr, placed, dx, dy);
    DecorationLines(cr, logFont, dx, dy, width);
    cairo_destroy(cr);
    LayOver(on, recording);
    cairo_surface_destroy(recording);
    if (update) {
        // Held within 32 bits: a file's advances may carry the position past them.
        const double moved = double(dc.current.x) + (horizontal == TA_RIGHT ? -width : width);
        on.draw.current = POINT{static_cast<LONG>(std::lround(std::clamp(moved, double(INT32_MIN), double(INT32_MAX)))),
                                dc.current.y};
    }
    return true;
}

}  // namespace Gdi
}  // namespace ZAV
