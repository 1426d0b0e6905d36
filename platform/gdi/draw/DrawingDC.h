// The DC a drawing call draws on. Internal to the graphics layer.
#pragma once

#include "platform/gdi/GdiObjects.h"

namespace ZAV {
namespace Gdi {

// Null (the call fails) for an unknown handle or a metafile DC, which
// records none of the calls that ask this.
DC* DrawingDC(HDC handle);

// Runs a drawing call on the DC a handle names, with the DC's own
// attributes: FALSE for a handle DrawingDC refuses or a call that fails.
template <class Call>
BOOL DrawOnDC(HDC handle, Call call)
{
    DC* dc = DrawingDC(handle);
    return dc && call(*dc) ? TRUE : FALSE;
}

}  // namespace Gdi
}  // namespace ZAV
