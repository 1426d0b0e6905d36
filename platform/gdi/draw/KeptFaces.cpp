#include "platform/gdi/draw/KeptFaces.h"

#include "platform/PlatformLimits.h"

#include <cairo-ft.h>

#include <cctype>
#include <cmath>
#include <cstring>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <tuple>

namespace ZAV {
namespace Gdi {

// The pixel size cairo gives fontconfig when it resolves a face named by
// family: the vertical scale of the font matrix on the device.
double DevicePixelSize(cairo_t* cr)
{
    cairo_matrix_t font, ctm, scale;
    cairo_get_font_matrix(cr, &font);
    cairo_get_matrix(cr, &ctm);
    cairo_matrix_multiply(&scale, &font, &ctm);
    const double major = std::hypot(scale.xx, scale.yx);
    const double det = scale.xx * scale.yy - scale.xy * scale.yx;
    return major > 0 && std::isfinite(det) ? std::fabs(det) / major : 0;
}

FcPattern* FamilyPattern(const LOGFONTA& font)
{
    FcPattern* pattern = FcPatternCreate();
    if (!pattern)
        return nullptr;
    const char* family = font.lfFaceName[0] ? font.lfFaceName : "sans-serif";
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    FcPatternAddInteger(pattern, FC_SLANT, font.lfItalic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddInteger(pattern, FC_WEIGHT, font.lfWeight >= FW_SEMIBOLD ? FC_WEIGHT_BOLD : FC_WEIGHT_MEDIUM);
    return pattern;
}

namespace {

// The font options a scaled font on the context is made with: the
// surface's, overridden by the context's own.
cairo_font_options_t* DrawingOptions(cairo_t* cr)
{
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_surface_get_font_options(cairo_get_target(cr), options);
    cairo_font_options_t* own = cairo_font_options_create();
    cairo_get_font_options(cr, own);
    cairo_font_options_merge(options, own);
    cairo_font_options_destroy(own);
    return options;
}

// The font that fontconfig matches to the family, weight and slant, by
// the steps cairo takes for a face named by family.
FcPattern* MatchedFont(const LOGFONTA& font, cairo_t* cr)
{
    FcPattern* pattern = FamilyPattern(font);
    if (!pattern)
        return nullptr;
    FcPatternAddDouble(pattern, FC_PIXEL_SIZE, DevicePixelSize(cr));
    cairo_font_options_t* options = DrawingOptions(cr);
    cairo_ft_font_options_substitute(options, pattern);
    cairo_font_options_destroy(options);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* matched = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    return matched;
}

}  // namespace

cairo_font_face_t* KeptFaceOf(FcPattern* prepared)
{
    FcChar8* file = nullptr;
    if (!prepared || FcPatternGetString(prepared, FC_FILE, 0, &file) != FcResultMatch)
        return nullptr;  // cairo would defer the match to each size: a face of no one font
    cairo_font_face_t* made = cairo_ft_font_face_create_for_pattern(prepared);
    if (cairo_font_face_status(made) != CAIRO_STATUS_SUCCESS) {
        cairo_font_face_destroy(made);
        return nullptr;
    }
    // Never released. Cairo returns the face it already has for a file,
    // face index and set of load options (hinting, antialiasing,
    // emboldening, ...), so this holds at most the installed fonts times
    // their weight and slant variants and the few option sets drawn with.
    static std::mutex lock;
    static std::set<cairo_font_face_t*>& kept = *new std::set<cairo_font_face_t*>;
    const std::lock_guard<std::mutex> hold(lock);
    if (!kept.insert(made).second)
        cairo_font_face_destroy(made);  // the kept reference holds it
    return made;
}

FaceSelection FaceSelectionOf(const LOGFONTA& font)
{
    std::string name(font.lfFaceName, strnlen(font.lfFaceName, sizeof font.lfFaceName));
    for (char& ch : name)
        ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return FaceSelection{name, font.lfWeight >= FW_SEMIBOLD, font.lfItalic != 0};
}

cairo_font_face_t* SelectedFaceOf(const LOGFONTA& font, cairo_t* cr)
{
    static std::mutex lock;
    static std::map<FaceSelection, cairo_font_face_t*>& matched = *new std::map<FaceSelection, cairo_font_face_t*>;
    const FaceSelection selection = FaceSelectionOf(font);
    {
        const std::lock_guard<std::mutex> hold(lock);
        const auto found = matched.find(selection);
        if (found != matched.end())
            return found->second;
    }
    FcPattern* resolved = MatchedFont(font, cr);
    cairo_font_face_t* face = KeptFaceOf(resolved);
    if (resolved)
        FcPatternDestroy(resolved);
    if (!face)
        return nullptr;
    const std::lock_guard<std::mutex> hold(lock);
    if (matched.size() >= kMaxKeptFaceSelections)
        matched.clear();  // only the matches are forgotten: the faces stay kept
    matched.emplace(selection, face);
    return face;
}

}  // namespace Gdi
}  // namespace ZAV
