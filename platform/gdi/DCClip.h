// The clip of a device context: the clip region (SelectClipRgn and its
// kin) and the meta region (SetMetaRgn), each absent or a set of device
// rectangles, and the part of the device both leave visible, which every
// drawing call honours. A value: SaveDC keeps it whole. Internal to the
// graphics layer.
#pragma once

#include "platform/gdi/RectSet.h"

namespace ZAV {
namespace Gdi {

class DCClip {
public:
    bool HasClip() const { return m_hasClip; }
    const RectSet& Clip() const { return m_clip; }
    bool HasMeta() const { return m_hasMeta; }
    const RectSet& Meta() const { return m_meta; }

    // Whether drawing is limited at all; Visible() is meaningful only then.
    bool Limits() const { return m_hasClip || m_hasMeta; }
    const RectSet& Visible() const { return m_hasMeta && m_hasClip ? m_visible : m_hasMeta ? m_meta : m_clip; }
    // Whether a device pixel may be drawn.
    bool Admits(LONG x, LONG y) const { return !Limits() || Visible().Contains(x, y); }

    // Replaces the clip region; null removes it. False (unchanged) when the
    // visible part would pass the region ceiling.
    bool SetClip(const RectSet* clip);
    // The meta region becomes its intersection with the clip region, and
    // the clip region is removed.
    void SetMeta();

private:
    bool m_hasClip = false;
    bool m_hasMeta = false;
    RectSet m_clip;
    RectSet m_meta;
    RectSet m_visible;  // the clip within the meta region, when both are set
};

}  // namespace Gdi
}  // namespace ZAV
