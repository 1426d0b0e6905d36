/*
 * Creates and frees device contexts (screen, window, memory and test DCs) and holds their simple
 * state: the selected objects, colours, modes, window origin and device caps. Every DC is built by
 * NewDC with the stock pen, brush, font and palette, and is registered in the handle registry. A
 * memory DC starts on the stock monochrome bitmap and can then select a bitmap, which is marked
 * with the DC that holds it; another DC cannot select it until it is released. The helpers at the
 * end turn a Canvas into a drawable area and into pixel writes that honour the clip and, on 8-bit
 * devices, the selected palette.
 */
#include "platform/gdi/DeviceContexts.h"

#include "platform/gdi/GdiKnobs.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/Objects.h"
#include "platform/gdi/Palettes.h"
#include "platform/gdi/Regions.h"
#include "platform/gdi/metafile/record/EmfRecorder.h"
#include "platform/gdi/metafile/record/EmfRecording.h"
#include "platform/gdi/metafile/record/MetafileDC.h"
#include "platform/win/WindowsInternal.h"

#include <algorithm>

using namespace ZAV::Gdi;

namespace {

// Depth and size come from the screen constants and the DPI from GetScreenLogPixels; the other
// caps keep their defaults.
DeviceCaps ScreenCaps()
{
    DeviceCaps caps;
    caps.bitsPixel = ZAV::kScreenBitsPixel;
    caps.logPixelsX = GetScreenLogPixels(LOGPIXELSX);
    caps.logPixelsY = GetScreenLogPixels(LOGPIXELSY);
    caps.width = ZAV::kScreenWidth;
    caps.height = ZAV::kScreenHeight;
    return caps;
}

HBITMAP ScreenSurface()
{
    // Made once, on first use, and shared by every screen DC; marked stock so that no DC frees it.
    static HBITMAP surface = [] {
        auto bitmap = MakeDeviceBitmap(ZAV::kScreenWidth, ZAV::kScreenHeight, ZAV::kScreenBitsPixel);
        bitmap->stock = true;
        return Register(std::move(bitmap));
    }();
    return surface;
}

HDC NewDC(const DeviceCaps& caps, HBITMAP surface)
{
    auto dc = std::make_unique<DC>();
    dc->caps = caps;
    dc->bitmap = surface;
    dc->pen = GetStockObject(BLACK_PEN);
    dc->brush = GetStockObject(WHITE_BRUSH);
    dc->font = GetStockObject(SYSTEM_FONT);
    dc->palette = GetStockObject(DEFAULT_PALETTE);
    return Register(std::move(dc));
}

HGDIOBJ SelectBitmap(DC& dc, HGDIOBJ object)
{
    Bitmap* bitmap = FindBitmap(object);
    // Selection fails on a DC that is not a memory DC, when the bitmapSelection knob is set, or
    // when another DC holds the bitmap; selecting it again into the same DC is allowed.
    if (!dc.memory || ZAV::GdiKnobs().bitmapSelection || (bitmap->selectedInto && bitmap->selectedInto != &dc))
        return nullptr;
    // The old bitmap is released first, so another DC can select it.
    if (Bitmap* old = FindBitmap(dc.bitmap))
        old->selectedInto = nullptr;
    bitmap->selectedInto = &dc;
    HGDIOBJ previous = dc.bitmap;
    dc.bitmap = object;
    return previous;
}

// Returns the previous handle, as SelectObject does.
HGDIOBJ Swap(HGDIOBJ& slot, HGDIOBJ object)
{
    HGDIOBJ previous = slot;
    slot = object;
    return previous;
}

}  // namespace

namespace ZAV {

HDC CreateTestDC(const TestDeviceSettings& settings)
{
    DeviceCaps caps;
    caps.technology = settings.technology;
    caps.bitsPixel = settings.bitsPixel;
    caps.rasterCaps = settings.rasterCaps;
    caps.logPixelsX = settings.logPixelsX;
    caps.logPixelsY = settings.logPixelsY;
    caps.width = settings.width;
    caps.height = settings.height;
    auto surface = MakeDeviceBitmap(settings.width, settings.height, static_cast<WORD>(settings.bitsPixel));
    surface->stock = true;  // freed with its DC, not by DeleteObject
    // The surface has its own handle, kept as ownedSurface so that DeleteDC destroys it along with
    // the DC.
    HBITMAP owned = Register(std::move(surface));
    HDC handle = NewDC(caps, owned);
    FindDC(handle)->ownedSurface = owned;
    return handle;
}

}  // namespace ZAV

HDC CreateCompatibleDC(HDC reference)
{
    // When the compatibleDC knob is set, creation always fails.
    if (ZAV::GdiKnobs().compatibleDC)
        return nullptr;
    const DC* ref = FindDC(reference);
    // A null reference means the screen; a non-null handle that names no DC fails.
    if (reference && !ref)
        return nullptr;
    // The stock mono bitmap is not marked as selected, so any number of new memory DCs can start
    // on it.
    HDC handle = NewDC(ref ? ref->caps : ScreenCaps(), GetStockObject(ZAV::Gdi::kStockMonoBitmap));
    FindDC(handle)->memory = true;
    return handle;
}

BOOL DeleteDC(HDC handle)
{
    DC* dc = FindDC(handle);
    if (!dc)
        return FALSE;
    // Releasing the selected bitmap lets another DC select it.
    if (Bitmap* bitmap = FindBitmap(dc->bitmap))
        bitmap->selectedInto = nullptr;
    if (dc->ownedSurface)
        Destroy(dc->ownedSurface);
    return Destroy(handle) ? TRUE : FALSE;
}

HDC GetDC(HWND window)
{
    // A null window gets a DC on the shared screen surface.
    if (!window)
        return NewDC(ScreenCaps(), ScreenSurface());
    // A window DC draws on the window's own surface and fails when the window has none.
    HBITMAP surface = ZAV::Win::SurfaceOfWindow(window);
    if (!surface)
        return nullptr;
    HDC handle = NewDC(ScreenCaps(), surface);
    FindDC(handle)->window = window;
    return handle;
}

int ReleaseDC(HWND window, HDC handle)
{
    DC* dc = FindDC(handle);
    // Only a DC made by GetDC for the same window is released here; memory DCs fail and return 0.
    if (!dc || dc->memory || dc->window != window)
        return 0;
    Destroy(handle);
    return 1;
}

int GetDeviceCaps(HDC handle, int index)
{
    const DC* dc = FindDC(handle);
    if (!dc)
        return 0;
    const DeviceCaps& c = dc->caps;
    switch (index) {
    case TECHNOLOGY:
        return c.technology;
    case HORZRES:
        return c.width;
    case VERTRES:
        return c.height;
    case BITSPIXEL:
        return c.bitsPixel;
    case PLANES:
        return 1;
    case NUMCOLORS:
        // E.g. 8 bits per pixel gives 256 and 1 gives 2; deeper surfaces report -1.
        return c.bitsPixel <= 8 ? 1 << c.bitsPixel : -1;
    case RASTERCAPS:
        // An 8-bit device always reports RC_PALETTE, whatever caps it was given.
        return c.bitsPixel == 8 ? (c.rasterCaps | RC_PALETTE) : c.rasterCaps;
    case LOGPIXELSX:
        return c.logPixelsX;
    case LOGPIXELSY:
        return c.logPixelsY;
    case HORZSIZE:
        return ZAV::DeviceMillimetres(c.width, c.logPixelsX);
    case VERTSIZE:
        return ZAV::DeviceMillimetres(c.height, c.logPixelsY);
    case SIZEPALETTE:
        return c.bitsPixel == 8 ? 256 : 0;
    default:
        return 0;
    }
}

HGDIOBJ SelectObject(HDC handle, HGDIOBJ object)
{
    DC* dc = FindDC(handle);
    Object* target = Find(object);
    if (!dc || !target)
        return nullptr;
    switch (target->kind) {
    case Kind::Bitmap:
        return SelectBitmap(*dc, object);
    case Kind::Pen:
        return Swap(dc->pen, object);
    case Kind::Brush:
        return Swap(dc->brush, object);
    case Kind::Font:
        return Swap(dc->font, object);
    case Kind::Region:
        // A region is not held by the DC: it becomes the clip, and the region kind from
        // SelectClipRgn comes back packed into the handle value.
        return reinterpret_cast<HGDIOBJ>(static_cast<intptr_t>(SelectClipRgn(handle, object)));
    default:
        return nullptr;
    }
}

HGDIOBJ GetCurrentObject(HDC handle, UINT type)
{
    const DC* dc = FindDC(handle);
    if (!dc)
        return nullptr;
    switch (type) {
    case OBJ_PEN:
        return dc->pen;
    case OBJ_BRUSH:
        return dc->brush;
    case OBJ_FONT:
        return dc->font;
    case OBJ_PAL:
        return dc->palette;
    case OBJ_BITMAP:
        return dc->bitmap;
    default:
        return nullptr;
    }
}

namespace {

COLORREF SwapColour(HDC handle, COLORREF DC::*field, COLORREF colour)
{
    DC* dc = FindDC(handle);
    if (!dc)
        return CLR_INVALID;
    // One helper serves both colours through a pointer to member; after the swap, colour holds the
    // old value to return.
    std::swap(dc->*field, colour);
    return colour;
}

COLORREF ColourOf(HDC handle, COLORREF DC::*field)
{
    const DC* dc = FindDC(handle);
    return dc ? dc->*field : CLR_INVALID;
}

}  // namespace

COLORREF SetBkColor(HDC handle, COLORREF colour)
{
    return SwapColour(handle, &DC::background, colour);
}

COLORREF GetBkColor(HDC handle)
{
    return ColourOf(handle, &DC::background);
}

COLORREF SetTextColor(HDC handle, COLORREF colour)
{
    return SwapColour(handle, &DC::textColour, colour);
}

COLORREF GetTextColor(HDC handle)
{
    return ColourOf(handle, &DC::textColour);
}

int SetMapMode(HDC handle, int mode)
{
    if (ZAV::Meta::EmfRecording* recording = ZAV::Meta::RecordingOf(handle)) {
        const int old = recording->mapping.mapMode;
        // A recording returns the map mode from before the change.
        return ZAV::Meta::RecordMapModeChange(*recording, mode) ? old : ZAV::Meta::Refuse(0);
    }
    DC* dc = FindDC(handle);
    // Setting MM_TEXT on an MM_TEXT DC returns MM_TEXT; any other mode returns 0 and changes
    // nothing.
    if (!dc || mode != MM_TEXT)
        return 0;  // only MM_TEXT is drawn by this layer
    std::swap(dc->mapMode, mode);
    return mode;
}

int GetMapMode(HDC handle)
{
    return ModeOf(handle, &DC::mapMode);
}

int SetStretchBltMode(HDC handle, int mode)
{
    DC* dc = FindDC(handle);
    // The stretch mode must lie from BLACKONWHITE to HALFTONE; it is stored and reported, while
    // stretches still take the nearest pixel.
    if (!dc || mode < BLACKONWHITE || mode > HALFTONE)
        return 0;
    // A DC that also records must record the change before its own mode changes.
    if (dc->recording && !ZAV::Meta::RecordDword(*dc->recording, ZAV::Meta::EMR_SETSTRETCHBLTMODE, mode))
        return 0;
    std::swap(dc->stretchMode, mode);
    return mode;
}

int GetStretchBltMode(HDC handle)
{
    return ModeOf(handle, &DC::stretchMode);
}

BOOL SetWindowOrgEx(HDC handle, int x, int y, POINT* old)
{
    if (ZAV::Meta::EmfRecording* recording = ZAV::Meta::RecordingOf(handle)) {
        if (old)
            *old = recording->mapping.windowOrg;
        return ZAV::Meta::RecordOriginOrExtent(*recording, ZAV::Meta::EMR_SETWINDOWORGEX, x, y)
                   ? TRUE
                   : ZAV::Meta::Refuse(FALSE);
    }
    DC* dc = FindDC(handle);
    if (!dc)
        return FALSE;
    if (old)
        *old = dc->windowOrg;
    // Any origin is accepted; ToDevice and Canvas subtract it from logical coordinates.
    dc->windowOrg = POINT{x, y};
    return TRUE;
}

BOOL GetWindowOrgEx(HDC handle, POINT* origin)
{
    const DC* dc = FindDC(handle);
    if (!dc || !origin)
        return FALSE;
    *origin = dc->windowOrg;
    return TRUE;
}

namespace {

// Moves points by the window origin: +1 from device to logical, -1 back.
BOOL MoveByOrigin(HDC handle, POINT* points, int count, int sign)
{
    const DC* dc = FindDC(handle);
    // Null points are allowed only when there are no points to move; a count of zero or less moves
    // nothing.
    if (!dc || (!points && count > 0))
        return FALSE;
    for (int i = 0; i < count; ++i) {
        // E.g. with origin (10, 20), device (0, 0) becomes logical (10, 20), and LPtoDP takes it
        // back.
        points[i].x += sign * dc->windowOrg.x;
        points[i].y += sign * dc->windowOrg.y;
    }
    return TRUE;
}

}  // namespace

BOOL DPtoLP(HDC handle, POINT* points, int count)
{
    return MoveByOrigin(handle, points, count, 1);
}

BOOL LPtoDP(HDC handle, POINT* points, int count)
{
    return MoveByOrigin(handle, points, count, -1);
}

namespace ZAV {
namespace Gdi {

RECT DrawableArea(const Canvas& on)
{
    const Bitmap* surface = SurfaceOf(on.surface);
    // Starts from the surface bounds and narrows them to the bounding box of the visible set; the
    // result may be empty, with right <= left.
    RECT area{0, 0, surface ? surface->width : 0, surface ? surface->height : 0};
    const DCClip& clip = on.draw.clip;
    if (clip.Limits()) {
        const RECT visible = clip.Visible().Bounds();
        area.left = std::max(area.left, visible.left);
        area.top = std::max(area.top, visible.top);
        area.right = std::min(area.right, visible.right);
        area.bottom = std::min(area.bottom, visible.bottom);
    }
    return area;
}

void PaintPixel(const Canvas& on, LONG x, LONG y, COLORREF colour)
{
    const RECT area = DrawableArea(on);
    // The bounds test comes first, and Admits then checks the exact set, since a complex set's
    // bounding box includes its gaps.
    if (x < area.left || x >= area.right || y < area.top || y >= area.bottom || !on.draw.clip.Admits(x, y))
        return;
    Bitmap* surface = SurfaceOf(on.surface);
    // On an 8-bit device, a surface that is neither a DIB section nor mono stores only the
    // selected palette's nearest colour.
    if (on.surface.caps.bitsPixel == 8 && !surface->dibSection && surface->bitsPixel != 1) {
        const auto& entries = SelectedPaletteEntries(on.draw);
        const PALETTEENTRY& e = entries[NearestEntry(entries, colour)];
        colour = RGB(e.peRed, e.peGreen, e.peBlue);
    }
    WritePixel(*surface, x, y, colour);
}

POINT ToDevice(const DrawState& draw, LONG x, LONG y)
{
    // Only the window origin is subtracted here; the world transform is not applied.
    return POINT{x - draw.windowOrg.x, y - draw.windowOrg.y};
}

}  // namespace Gdi
}  // namespace ZAV
