// Regions and the clip of a DC. A region is a set of rectangles (RectSet.h);
// region handles hold device coordinates. A DC's clip region and meta
// region limit every drawing call on it (DCClip.h); the calls that take a
// rectangle take it in logical units. Calls on a metafile DC are recorded.
#pragma once

#include "platform/gdi/GdiTypes.h"

// The header of a region's data ([MS-EMF] 2.2.25 RegionDataHeader); the
// rectangles (RECTs) follow it.
struct RGNDATAHEADER {
    DWORD dwSize;  // 32
    DWORD iType;   // RDH_RECTANGLES
    DWORD nCount;
    DWORD nRgnSize;
    RECT rcBound;
};
static_assert(sizeof(RGNDATAHEADER) == 32, "the region data header is 32 bytes");

// The one kind of region data: rectangles.
constexpr DWORD RDH_RECTANGLES = 1;

struct RGNDATA {
    RGNDATAHEADER rdh;
    char Buffer[1];
};

HRGN CreateRectRgn(int left, int top, int right, int bottom);
// A region from its data: a header and nCount rectangles in bytes bytes.
// Only a null transform is taken. Null when the data does not hold them.
HRGN ExtCreateRegion(const void* transform, DWORD bytes, const RGNDATA* data);
// dest becomes a combined with b (RGN_AND, RGN_OR, RGN_XOR, RGN_DIFF) or a
// copy of a (RGN_COPY, b unused). Returns the region kind, ERROR on failure.
int CombineRgn(HRGN dest, HRGN a, HRGN b, int mode);
int OffsetRgn(HRGN region, int x, int y);
// The bounding rectangle and the region kind.
int GetRgnBox(HRGN region, RECT* box);
BOOL PtInRegion(HRGN region, int x, int y);
BOOL EqualRgn(HRGN a, HRGN b);

// Replaces the DC's clip by a copy of the region; null removes the clip.
// Returns the kind of the visible part, ERROR on failure.
int SelectClipRgn(HDC dc, HRGN region);
// The clip combined with the region (device units) under the mode; with no
// clip, the whole device stands for it. RGN_COPY with a null region removes
// the clip.
int ExtSelectClipRgn(HDC dc, HRGN region, int mode);
// The clip without, or within, a logical rectangle.
int ExcludeClipRect(HDC dc, int left, int top, int right, int bottom);
// (IntersectClipRect is declared with the DC state calls.)
// Moves the clip by logical units.
int OffsetClipRgn(HDC dc, int x, int y);
// The meta region becomes its intersection with the clip, and the clip is
// removed: later clips cannot reach past it.
int SetMetaRgn(HDC dc);

// 1 and the region copied into the handle when the DC has one; 0 when it
// has none; -1 on error.
int GetClipRgn(HDC dc, HRGN region);
int GetMetaRgn(HDC dc, HRGN region);

// The drawable rectangle in logical coordinates and its region kind.
int GetClipBox(HDC dc, RECT* box);

// The DC's closed path (EndPath) as a region of the pixels it fills, in the
// polygon fill mode; the path is used up. Null without a path.
HRGN PathToRegion(HDC dc);

namespace ZAV {
namespace Gdi {

struct Canvas;
class DCClip;
class RectSet;

// The calls above on a canvas (GdiObjects.h; a metafile DC's included,
// which they draw on rather than record), changing the clip of the state
// it draws with: the kind of the visible part on the canvas's surface, or
// ERROR (clip unchanged).
// The clip combined with a device region as ExtSelectClipRgn combines it.
int CombineClipRegion(const Canvas& on, const RectSet* region, int mode);
// The clip combined with a logical rectangle (RGN_AND keeps what lies
// inside it, RGN_DIFF what lies outside).
int CombineClipRect(const Canvas& on, int left, int top, int right, int bottom, int mode);
// The clip moved by a logical distance.
int OffsetClip(const Canvas& on, int x, int y);
// PathToRegion on a canvas: the pixels its surface's closed path fills in
// the canvas's fill mode; the path is used up. False without a path.
bool TakePathRegion(const Canvas& on, RectSet& out);

}  // namespace Gdi
}  // namespace ZAV
