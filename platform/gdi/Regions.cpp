// Region objects: made, combined, moved and asked about.
#include "platform/gdi/Regions.h"

#include "platform/PlatformLimits.h"
#include "platform/gdi/GdiKnobs.h"
#include "platform/gdi/GdiObjects.h"

#include <cstring>
#include <vector>

using namespace ZAV::Gdi;

namespace {

HRGN MakeRegion(RectSet shape)
{
    // With the objectCreation knob set, no region is made and the caller gets null.
    if (ZAV::GdiKnobs().objectCreation)
        return nullptr;
    auto region = std::make_unique<Region>();
    region->shape = std::move(shape);
    // Register takes ownership of the region and gives back its handle.
    return Register(std::move(region));
}

}  // namespace

HRGN CreateRectRgn(int left, int top, int right, int bottom)
{
    // Corners may come in any order; an empty rectangle still makes a region, of kind NULLREGION.
    return MakeRegion(RectSet(RECT{left, top, right, bottom}));
}

HRGN ExtCreateRegion(const void* transform, DWORD bytes, const RGNDATA* data)
{
    // bytes must hold at least the header before the header is read.
    if (transform || !data || bytes < sizeof(RGNDATAHEADER))
        return nullptr;
    RGNDATAHEADER header;
    std::memcpy(&header, data, sizeof header);
    // Computed in 64 bits so that nCount times 16 cannot overflow. It is compared with the bytes
    // after the header, which cannot underflow after the check above. Example: three rectangles
    // need 48 bytes, so bytes must be at least 80. nRgnSize and rcBound are not read; the bounds
    // come from the rectangles.
    const uint64_t rectBytes = uint64_t(header.nCount) * sizeof(RECT);
    if (header.dwSize != sizeof(RGNDATAHEADER) || header.iType != RDH_RECTANGLES ||
        header.nCount > ZAV::kMaxRegionRects || rectBytes > bytes - sizeof(RGNDATAHEADER))
        return nullptr;
    std::vector<RECT> rects(header.nCount);
    if (!rects.empty())
        std::memcpy(rects.data(), reinterpret_cast<const uint8_t*>(data) + sizeof(RGNDATAHEADER), rectBytes);
    RectSet shape;
    if (!RectSet::FromRects(rects.data(), rects.size(), shape))
        return nullptr;
    return MakeRegion(std::move(shape));
}

int CombineRgn(HRGN destHandle, HRGN aHandle, HRGN bHandle, int mode)
{
    Region* dest = FindRegion(destHandle);
    const Region* a = FindRegion(aHandle);
    const Region* b = FindRegion(bHandle);
    // b may be missing only for RGN_COPY, which uses a alone.
    if (!dest || !a || (!b && mode != RGN_COPY))
        return ERROR;
    RectSet result;
    // The result is built in a separate set, so on failure dest keeps its shape; dest may also be
    // a or b.
    if (!CombineRects(a->shape, b ? b->shape : RectSet(), mode, result))
        return ERROR;
    dest->shape = std::move(result);
    return dest->shape.Kind();
}

int OffsetRgn(HRGN handle, int x, int y)
{
    Region* region = FindRegion(handle);
    // A failed move leaves the shape unchanged.
    if (!region || !region->shape.Offset(x, y))
        return ERROR;
    return region->shape.Kind();
}

int GetRgnBox(HRGN handle, RECT* box)
{
    const Region* region = FindRegion(handle);
    if (!region || !box)
        return ERROR;
    *box = region->shape.Bounds();
    return region->shape.Kind();
}

BOOL PtInRegion(HRGN handle, int x, int y)
{
    const Region* region = FindRegion(handle);
    // An unknown handle gives FALSE.
    return region && region->shape.Contains(x, y) ? TRUE : FALSE;
}

BOOL EqualRgn(HRGN aHandle, HRGN bHandle)
{
    const Region* a = FindRegion(aHandle);
    const Region* b = FindRegion(bHandle);
    if (!a || !b)
        return ERROR;
    return a->shape == b->shape ? TRUE : FALSE;
}
