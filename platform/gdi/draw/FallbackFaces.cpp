/*
 * Builds fontconfig's sorted fallback list for a font's family, weight and slant on the first
 * FaceFor call. Each sorted font becomes a kept cairo face only when a character first needs it.
 * FallbackFacesOf shares one FallbackFaces per face selection in a bounded map, so fonts that
 * differ only in size share a list.
 */
#include "platform/gdi/draw/FallbackFaces.h"

#include "platform/PlatformLimits.h"
#include "platform/gdi/draw/KeptFaces.h"

#include <map>
#include <string>

namespace ZAV {
namespace Gdi {

namespace {

// The pattern cairo's own face selection asks fontconfig for: the family,
// bold from semi-bold up, italic or upright.
FcPattern* PatternOf(const LOGFONTA& font)
{
    FcPattern* pattern = FamilyPattern(font);
    if (!pattern)
        return nullptr;
    // These are the same substitutions cairo applies before matching. Without them, FcFontSort
    // would see the bare request without the configuration's defaults.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    return pattern;
}

bool Holds(FcPattern* font, char32_t c)
{
    FcCharSet* characters = nullptr;
    // A font without a charset entry counts as holding no characters.
    return FcPatternGetCharSet(font, FC_CHARSET, 0, &characters) == FcResultMatch &&
           FcCharSetHasChar(characters, static_cast<FcChar32>(c));
}

}  // namespace

FallbackFaces::FallbackFaces(const LOGFONTA& font) : m_font(font)
{
}

FallbackFaces::~FallbackFaces()
{
    // Only the fontconfig objects are freed here. The faces belong to KeptFaceOf.
    if (m_sorted)
        FcFontSetDestroy(m_sorted);
    if (m_pattern)
        FcPatternDestroy(m_pattern);
}

bool FallbackFaces::Sorted()
{
    if (!m_looked) {
        // m_looked is set first, so a failed sort is not retried, and every later call returns
        // false.
        m_looked = true;
        m_pattern = PatternOf(m_font);
        FcResult result = FcResultNoMatch;
        // Trimmed: only the fonts that add characters to those before them.
        if (m_pattern)
            m_sorted = FcFontSort(nullptr, m_pattern, FcTrue, nullptr, &result);
        if (m_sorted)
            m_faces.assign(static_cast<size_t>(m_sorted->nfont), nullptr);
    }
    return m_sorted != nullptr;
}

cairo_font_face_t* FallbackFaces::FaceFor(char32_t c)
{
    const std::lock_guard<std::mutex> hold(m_lock);
    if (!Sorted())
        return nullptr;
    // The first font in fontconfig's order that holds the character wins.
    for (int i = 0; i < m_sorted->nfont; ++i) {
        if (!Holds(m_sorted->fonts[i], c))
            continue;
        cairo_font_face_t*& face = m_faces[static_cast<size_t>(i)];
        if (!face) {
            // Preparing merges the request with the sorted font so that the face carries its file
            // and render options. On failure the slot stays null, so a later call tries again.
            FcPattern* prepared = FcFontRenderPrepare(nullptr, m_pattern, m_sorted->fonts[i]);
            if (!prepared)
                return nullptr;
            face = KeptFaceOf(prepared);
            FcPatternDestroy(prepared);
        }
        return face;
    }
    return nullptr;
}

std::shared_ptr<FallbackFaces> FallbackFacesOf(const LOGFONTA& font)
{
    static std::mutex lock;
    static std::map<FaceSelection, std::shared_ptr<FallbackFaces>> kept;
    const FaceSelection selection = FaceSelectionOf(font);
    const std::lock_guard<std::mutex> hold(lock);
    const auto found = kept.find(selection);
    if (found != kept.end())
        return found->second;
    // At the limit every entry is forgotten, and the shared_ptr keeps alive those still held by
    // callers.
    if (kept.size() >= kMaxKeptFallbackSelections)
        kept.clear();  // those in use stay alive with their users
    auto faces = std::make_shared<FallbackFaces>(font);
    kept.emplace(selection, faces);
    return faces;
}

}  // namespace Gdi
}  // namespace ZAV
