// Where the play meets its target DC: the frame's place, and the
// attributes the play starts from.
#include "platform/gdi/Objects.h"
#include "platform/gdi/metafile/play/EmfPlayContext.h"
#include "platform/gdi/metafile/MetafileLimits.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace ZAV {
namespace Meta {

namespace {

bool Within(double value)
{
    return std::fabs(value) <= kMaxPlayCoordinate;
}

}  // namespace

bool ToTarget(const PlayContext& c, const DeviceBox& box, RECT& out)
{
    const double l = c.originX + (box.left - c.frameLeft) * c.scaleX;
    const double t = c.originY + (box.top - c.frameTop) * c.scaleY;
    const double r = c.originX + (box.right - c.frameLeft) * c.scaleX;
    const double b = c.originY + (box.bottom - c.frameTop) * c.scaleY;
    if (!Within(l) || !Within(t) || !Within(r) || !Within(b))
        return false;
    out = RECT{static_cast<LONG>(std::lround(l)), static_cast<LONG>(std::lround(t)), static_cast<LONG>(std::lround(r)),
               static_cast<LONG>(std::lround(b))};
    return true;
}

void StartOnTarget(PlayContext& c)
{
    const Gdi::DC& dc = *c.target;
    // A metafile starts with the attributes and default objects of a new
    // DC; the target's device mapping, clip and palette stay as they are.
    Gdi::DrawState& start = c.state.draw;
    start = Gdi::DrawState{};
    start.pen = static_cast<HPEN>(GetStockObject(BLACK_PEN));
    start.brush = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    start.font = static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
    start.palette = dc.palette;
    start.mapMode = dc.mapMode, start.stretchMode = dc.stretchMode, start.windowOrg = dc.windowOrg;
    start.clip = Gdi::DCClip::Inside(dc.clip);
}

void FinishOnTarget(PlayContext& c)
{
    for (HGDIOBJ object : c.made)
        DeleteObject(object);
    c.made.clear();
    c.objects.clear();
}

}  // namespace Meta
}  // namespace ZAV
