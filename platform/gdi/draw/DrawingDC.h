// The DC a drawing call draws on. Internal to the graphics layer.
#pragma once

#include "platform/gdi/GdiObjects.h"

namespace ZAV {
namespace Gdi {

// Null (the call fails) for an unknown handle or a metafile DC, which
// records none of the calls that ask this.
DC* DrawingDC(HDC handle);

}  // namespace Gdi
}  // namespace ZAV
