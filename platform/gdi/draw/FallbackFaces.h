// The installed faces that stand in for characters the selected face
// lacks (CJK text in a Latin face), as the system links other faces to a
// font: fontconfig's faces nearest the selected one, in its order, the
// first that holds the character. Internal to the graphics layer.
#pragma once

#include "platform/gdi/GdiObjects.h"

#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <memory>
#include <mutex>
#include <vector>

namespace ZAV {
namespace Gdi {

class FallbackFaces {
public:
    // The faces nearest the font's face name, weight and slant; looked up
    // on the first character asked for.
    explicit FallbackFaces(const LOGFONTA& font);
    ~FallbackFaces();
    FallbackFaces(const FallbackFaces&) = delete;
    FallbackFaces& operator=(const FallbackFaces&) = delete;

    // A face that holds the character, or null when no installed face
    // does. The face is kept for the life of the process. Safe from any
    // thread.
    cairo_font_face_t* FaceFor(char32_t c);

private:
    bool Sorted();

    std::mutex m_lock;

    LOGFONTA m_font;
    FcPattern* m_pattern = nullptr;
    FcFontSet* m_sorted = nullptr;
    bool m_looked = false;
    // The kept cairo face of each sorted font, found when first needed.
    std::vector<cairo_font_face_t*> m_faces;
};

// The faces of the font's face name, weight and slant, shared by every
// drawing with that selection: sorting the installed fonts costs
// milliseconds, too much for each string drawn.
std::shared_ptr<FallbackFaces> FallbackFacesOf(const LOGFONTA& font);

}  // namespace Gdi
}  // namespace ZAV
