/*
 * Keeps the visible set equal to the clip region intersected with the meta region, rebuilding it
 * whenever either changes, so that drawing reads one set. Sets are swapped for new ones and never
 * edited, so copies of a DCClip may share them.
 */
#include "platform/gdi/DCClip.h"

namespace ZAV {
namespace Gdi {

const RectSet& DCClip::Nothing()
{
    static const RectSet empty;
    return empty;
}

bool DCClip::SetClip(const RectSet* clip)
{
    if (!clip) {
        m_clip.reset();
        // Without a clip region, whatever the meta region allows is visible; with no meta either,
        // nothing limits drawing.
        m_visible = m_meta;
        return true;
    }
    auto copy = std::make_shared<const RectSet>(*clip);
    if (!m_meta) {
        m_clip = m_visible = std::move(copy);
        return true;
    }
    RectSet visible;
    if (!CombineRects(*copy, *m_meta, RGN_AND, visible))
        return false;
    m_clip = std::move(copy);
    m_visible = std::make_shared<const RectSet>(std::move(visible));
    return true;
}

void DCClip::SetMeta()
{
    if (!m_clip)
        return;  // no clip: the meta region stays as it is
    m_meta = m_visible;
    m_clip.reset();
}

DCClip DCClip::Inside(const DCClip& outer)
{
    DCClip inside;
    inside.m_meta = inside.m_visible = outer.m_visible;
    return inside;
}

}  // namespace Gdi
}  // namespace ZAV
