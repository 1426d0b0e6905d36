// The clip of a device context: the clip region (SelectClipRgn and its
// kin) and the meta region (SetMetaRgn), each absent or a set of device
// rectangles, and the part of the device both leave visible, which every
// drawing call honours. A value that copies cheaply (the sets are shared
// and never changed in place): SaveDC keeps it whole. Internal to the
// graphics layer.
#pragma once

#include "platform/gdi/RectSet.h"

#include <memory>

namespace ZAV {
namespace Gdi {

class DCClip {
public:
    bool HasClip() const { return m_clip != nullptr; }
    const RectSet& Clip() const { return m_clip ? *m_clip : Nothing(); }
    bool HasMeta() const { return m_meta != nullptr; }
    const RectSet& Meta() const { return m_meta ? *m_meta : Nothing(); }

    // Whether drawing is limited at all; Visible() is meaningful only then.
    bool Limits() const { return m_visible != nullptr; }
    const RectSet& Visible() const { return m_visible ? *m_visible : Nothing(); }
    // Whether a device pixel may be drawn.
    bool Admits(LONG x, LONG y) const { return !m_visible || m_visible->Contains(x, y); }

    // Replaces the clip region; null removes it. False (unchanged) when the
    // visible part would pass the region ceiling.
    bool SetClip(const RectSet* clip);
    // The meta region becomes its intersection with the clip region, and
    // the clip region is removed.
    void SetMeta();

    // A clip without a clip region whose meta region is what the outer
    // clip leaves visible: a metafile played into a clipped DC draws inside
    // that clip whatever clip it sets itself.
    static DCClip Inside(const DCClip& outer);

private:
    static const RectSet& Nothing();

    std::shared_ptr<const RectSet> m_clip;
    std::shared_ptr<const RectSet> m_meta;
    std::shared_ptr<const RectSet> m_visible;  // the clip within the meta region
};

}  // namespace Gdi
}  // namespace ZAV
