#include "platform/gdi/DCClip.h"

namespace ZAV {
namespace Gdi {

bool DCClip::SetClip(const RectSet* clip)
{
    RectSet visible;
    if (clip && m_hasMeta && !CombineRects(*clip, m_meta, RGN_AND, visible))
        return false;
    m_hasClip = clip != nullptr;
    m_clip = clip ? *clip : RectSet();
    m_visible = std::move(visible);
    return true;
}

void DCClip::SetMeta()
{
    if (!m_hasClip)
        return;  // no clip: the meta region stays as it is
    m_meta = Visible();
    m_hasMeta = true;
    m_hasClip = false;
    m_clip = RectSet();
    m_visible = RectSet();
}

}  // namespace Gdi
}  // namespace ZAV
