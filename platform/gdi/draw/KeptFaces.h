// The cairo faces the graphics layer draws text with: each a face of one
// installed font file, made once and kept for the life of the process.
// Internal to the graphics layer.
//
// Cairo 1.16 caches scaled fonts process-wide under both the face they
// were asked for and the face that really draws them. Two faces asked for
// that draw through one font (as cairo's own faces named by a family do:
// every unknown family lands on the same default font) let a scaled font
// that went into error stay the cache's most recent entry after it was
// retired, and the next request for it aborts inside cairo. A face made
// from a fully resolved pattern is the face that draws, and cairo hands
// back the same face for the same file, index and load options, so with
// only such faces no two faces asked for share a font. Keeping each one
// also means no face is destroyed while cairo may hold scaled fonts of it.
#pragma once

#include "platform/gdi/GdiObjects.h"

#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <string>
#include <tuple>

namespace ZAV {
namespace Gdi {

// What picks a face out of a font: its face name without regard to case,
// bold from semi-bold up, and italic.
using FaceSelection = std::tuple<std::string, bool, bool>;
FaceSelection FaceSelectionOf(const LOGFONTA& font);

// The pixel size cairo gives fontconfig when it resolves a face: the
// vertical scale of the context's font matrix on the device.
double DevicePixelSize(cairo_t* cr);

// A new pattern of the font's family (sans-serif when it names none), bold
// from semi-bold up, italic or upright; not yet substituted. The caller
// destroys it.
FcPattern* FamilyPattern(const LOGFONTA& font);

// The face of a font that fontconfig prepared for rendering (a pattern
// naming its file), kept; null when the pattern names no file or cairo
// cannot make the face. The pattern stays the caller's.
cairo_font_face_t* KeptFaceOf(FcPattern* prepared);

// The installed face that draws the font's face name, weight and slant,
// matched as cairo matches a face named by family, with the font options
// and size that the context would draw with; kept, null when no installed
// font matches.
cairo_font_face_t* SelectedFaceOf(const LOGFONTA& font, cairo_t* cr);

}  // namespace Gdi
}  // namespace ZAV
