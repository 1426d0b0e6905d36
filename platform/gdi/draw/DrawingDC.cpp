/*
 * Resolves a handle to the DC drawing calls use, refusing metafile DCs first.
 */
#include "platform/gdi/draw/DrawingDC.h"

#include "platform/gdi/metafile/record/MetafileDC.h"

namespace ZAV {
namespace Gdi {

DC* DrawingDC(HDC handle)
{
    if (Meta::RefusedOnMetafile(handle))
        return nullptr;
    return FindDC(handle);
}

}  // namespace Gdi
}  // namespace ZAV
