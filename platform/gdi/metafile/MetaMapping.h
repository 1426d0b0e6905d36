// The page-space mapping of a metafile's device context: mapping mode,
// window and viewport origins and extents, turning logical coordinates into
// reference-device pixels. MM_TEXT maps one to one; the five metric modes
// (MM_LOMETRIC ... MM_TWIPS) map their unit to the reference device's
// pixels with y running up; MM_ANISOTROPIC scales each axis by viewport
// over window extent, and MM_ISOTROPIC takes the smaller of the two scales
// for both axes, keeping each axis' sign. Changing to either of the two
// scalable modes keeps the extents the mode before left. The recorder and
// the player share it, so a record's bounds and its playing agree.
#pragma once

#include "platform/gdi/metafile/MetafileTypes.h"

namespace ZAV {
namespace Meta {

struct MetaMapping {
    int mapMode = MM_TEXT;
    POINT windowOrg{0, 0};
    SIZE windowExt{1, 1};
    POINT viewportOrg{0, 0};
    SIZE viewportExt{1, 1};
    // The reference device the metric modes measure against.
    SIZEL devicePixels{1, 1};
    SIZEL deviceMillimetres{1, 1};

    // False for a mode outside MM_TEXT ... MM_ANISOTROPIC.
    bool SetMode(int mode);
    // False for a zero extent; outside the two scalable modes the extents
    // stay as they are.
    bool SetWindowExt(LONG cx, LONG cy);
    bool SetViewportExt(LONG cx, LONG cy);
    // What an EMR_SETWINDOWORGEX, EMR_SETVIEWPORTORGEX, EMR_SETWINDOWEXTEX
    // or EMR_SETVIEWPORTEXTEX of (x, y) sets; false as the extents refuse.
    bool SetOriginOrExtent(uint32_t type, LONG x, LONG y);
    // EMR_SCALEWINDOWEXTEX and EMR_SCALEVIEWPORTEXTEX: each extent times
    // its numerator over its denominator; false for a zero denominator or a
    // result of zero or past 32 bits.
    bool ScaleExtent(uint32_t type, LONG xNum, LONG xDenom, LONG yNum, LONG yDenom);

    double X(double x) const;
    double Y(double y) const;
    double ScaleX() const;
    double ScaleY() const;
};

}  // namespace Meta
}  // namespace ZAV
