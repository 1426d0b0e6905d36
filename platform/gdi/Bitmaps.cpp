/*
 * Creates the layer's bitmaps and reads them back as DIBs. Device bitmaps keep one COLORREF a
 * pixel in pixels, in memory they own or memory lent to them. DIB sections keep the caller's
 * header and colour table in dibInfo and their raw rows in dibBits. The creators check the
 * GdiKnobs bitmapCreation switch and the pixel cap, build the Bitmap and register it for a handle.
 * GetDIBits reads each pixel with ReadPixel and writes it through a DibView of the asked format.
 */
#include "platform/gdi/Bitmaps.h"

#include "platform/PlatformLimits.h"
#include "platform/gdi/DeviceContexts.h"
#include "platform/gdi/DibPixels.h"
#include "platform/gdi/GdiKnobs.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/Palettes.h"

#include <algorithm>
#include <cstring>

using namespace ZAV::Gdi;

namespace {

bool SizeAllowed(int64_t width, int64_t height)
{
    // Both sides must be positive before the product is taken in 64 bits: 100000 x 100000 gives
    // 10^10, which is compared to the cap rather than wrapping.
    return width > 0 && height > 0 &&
           static_cast<uint64_t>(width) * static_cast<uint64_t>(height) <= ZAV::kMaxBitmapPixels;
}

int DepthOf(HDC handle)
{
    DC* dc = FindDC(handle);
    // A handle that names no DC gets the screen's depth.
    if (!dc)
        return ZAV::kScreenBitsPixel;
    return dc->caps.bitsPixel;
}

// The depth of a bitmap compatible with the DC: monochrome when the DC is a
// memory DC that holds a monochrome bitmap, else the device's.
WORD CompatibleDepth(DC& dc)
{
    const Bitmap* surface = SurfaceOf(dc);
    const bool mono = dc.memory && surface && surface->bitsPixel == 1;
    return static_cast<WORD>(mono ? 1 : dc.caps.bitsPixel);
}

bool SectionDepth(WORD bits)
{
    return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

// The colour table GetDIBits writes for an indexed target.
std::vector<RGBQUAD> TableFor(const Bitmap& bitmap, DC* dc, WORD bits)
{
    std::vector<PALETTEENTRY> entries;
    // A DIB section read at its own depth answers with its own table: the RGBQUADs after its
    // header, as many as DibInfoSize counts beyond biSize.
    if (bitmap.dibSection && bitmap.bitsPixel == bits) {
        const auto* header = reinterpret_cast<const BITMAPINFOHEADER*>(bitmap.dibInfo.data());
        const auto* colours = reinterpret_cast<const RGBQUAD*>(bitmap.dibInfo.data() + header->biSize);
        return std::vector<RGBQUAD>(colours, colours + (DibInfoSize(*header) - header->biSize) / sizeof(RGBQUAD));
    }
    if (bits == 1)
        entries = {PALETTEENTRY{0, 0, 0, 0}, PALETTEENTRY{255, 255, 255, 0}};
    else
        entries = dc ? SelectedPaletteEntries(*dc) : DefaultPaletteEntries();
    // The table always has 2^bits entries (16 for 4 bits). Entries the palette lacks stay black,
    // and palette entries past the end are ignored.
    std::vector<RGBQUAD> table(size_t(1) << bits, RGBQUAD{0, 0, 0, 0});
    for (size_t i = 0; i < table.size() && i < entries.size(); ++i)
        table[i] = RGBQUAD{entries[i].peBlue, entries[i].peGreen, entries[i].peRed, 0};
    return table;
}

void FillHeaderFrom(const Bitmap& bitmap, BITMAPINFOHEADER& h)
{
    h.biWidth = bitmap.width;
    h.biHeight = bitmap.height;
    h.biPlanes = 1;
    h.biBitCount = bitmap.bitsPixel;
    h.biCompression = BI_RGB;
    h.biSizeImage = static_cast<DWORD>(DibStride(bitmap.width, bitmap.bitsPixel) * bitmap.height);
}

HBITMAP RegisterBitmap(std::unique_ptr<Bitmap> bitmap)
{
    // A failed make passes through as a null handle, so callers may hand MakeDeviceBitmap's result
    // straight in.
    return bitmap ? ZAV::Gdi::Register(std::move(bitmap)) : nullptr;
}

void CopyRowsOut(const Bitmap& bitmap, UINT start, UINT lines, const DibView& view)
{
    for (UINT s = 0; s < lines; ++s) {
        const LONG picture =
            view.bottomUp ? bitmap.height - 1 - static_cast<LONG>(start + s) : static_cast<LONG>(start + s);
        const LONG target = view.bottomUp ? static_cast<LONG>(lines - 1 - s) : static_cast<LONG>(s);
        for (LONG x = 0; x < bitmap.width; ++x)
            WriteDibPixel(view, x, target, ReadPixel(bitmap, x, picture));
    }
}

}  // namespace

namespace ZAV {
namespace Gdi {

// SizeAllowed bounds width x height, so count cannot wrap. Lent memory is used as it is, neither
// cleared nor owned. Otherwise a failed Allocate gives null.
std::unique_ptr<Bitmap> MakeDeviceBitmap(LONG width, LONG height, WORD bitsPixel, COLORREF* lent)
{
    if (!SizeAllowed(width, height))
        return nullptr;
    auto bitmap = std::make_unique<Bitmap>();
    bitmap->width = width;
    bitmap->height = height;
    bitmap->bitsPixel = bitsPixel;
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    if (lent)
        bitmap->pixels.Lend(lent, count);
    else if (!bitmap->pixels.Allocate(count))
        return nullptr;
    return bitmap;
}

}  // namespace Gdi
}  // namespace ZAV

HBITMAP CreateDIBSection(HDC, const BITMAPINFO* info, UINT, void** bits, HANDLE, DWORD)
{
    // Cleared first, so every failure below leaves the caller with null.
    if (bits)
        *bits = nullptr;
    DibView view;
    // The view is built from info to learn the size, depth and stride. Its bits are given probe's
    // address, and no pixel is read through it here.
    static const uint8_t probe = 0;
    if (ZAV::GdiKnobs().bitmapCreation || !MakeDibView(info, &probe, view) || !SizeAllowed(view.width, view.height))
        return nullptr;
    auto bitmap = std::make_unique<Bitmap>();
    bitmap->width = view.width;
    bitmap->height = view.height;
    bitmap->bitsPixel = view.bitCount;
    bitmap->dibSection = true;
    const uint8_t* infoBytes = reinterpret_cast<const uint8_t*>(info);
    // Header and colour table are kept, DibInfoSize bytes, so TableFor can later hand back the
    // section's own colours.
    bitmap->dibInfo.assign(infoBytes, infoBytes + DibInfoSize(info->bmiHeader));
    const size_t size = view.stride * view.height;
    // Stride x height bytes, zeroed by the (). With nothrow, a failed allocation returns null, and
    // the unique_ptr frees the half-made bitmap.
    bitmap->dibBits.reset(new (std::nothrow) uint8_t[size]());
    if (!bitmap->dibBits)
        return nullptr;
    if (bits)
        *bits = bitmap->dibBits.get();
    return RegisterBitmap(std::move(bitmap));
}

HBITMAP CreateDIBitmap(HDC dc, const BITMAPINFOHEADER* header, DWORD init, const void* bits, const BITMAPINFO* info,
                       UINT)
{
    if (ZAV::GdiKnobs().bitmapCreation || !header)
        return nullptr;
    // A negative height marks a top-down DIB. The device bitmap keeps only its size.
    const LONG height = header->biHeight < 0 ? -header->biHeight : header->biHeight;
    if (header->biHeight == INT32_MIN)
        return nullptr;
    // The depth comes from the DC, not from the header's biBitCount.
    auto bitmap = MakeDeviceBitmap(header->biWidth, height, static_cast<WORD>(DepthOf(dc)));
    if (!bitmap)
        return nullptr;
    if (init & CBM_INIT) {
        DibView view;
        // The DIB must match the bitmap's size exactly. Otherwise the bitmap is freed and nothing
        // is registered.
        if (!MakeDibView(info, bits, view) || view.width != bitmap->width || view.height != bitmap->height)
            return nullptr;
        // The bitmap now belongs to the registry, so it is found again by its handle before its
        // pixels are filled row by row from the top.
        HBITMAP handle = RegisterBitmap(std::move(bitmap));
        Bitmap* made = FindBitmap(handle);
        for (LONG y = 0; y < made->height; ++y)
            for (LONG x = 0; x < made->width; ++x)
                made->pixels[static_cast<size_t>(y) * made->width + x] = ReadDibPixel(view, x, y);
        return handle;
    }
    return RegisterBitmap(std::move(bitmap));
}

HBITMAP CreateCompatibleBitmap(HDC handle, int width, int height)
{
    DC* dc = FindDC(handle);
    if (ZAV::GdiKnobs().bitmapCreation || !dc)
        return nullptr;
    return RegisterBitmap(MakeDeviceBitmap(width, height, CompatibleDepth(*dc)));
}

HBITMAP ZAV::CreateCompatibleBitmapOnPixels(HDC handle, int width, int height, COLORREF* pixels)
{
    DC* dc = FindDC(handle);
    if (ZAV::GdiKnobs().bitmapCreation || !dc || !pixels)
        return nullptr;
    return RegisterBitmap(MakeDeviceBitmap(width, height, CompatibleDepth(*dc), pixels));
}

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitCount, const void* bits)
{
    if (ZAV::GdiKnobs().bitmapCreation || planes != 1 || bitCount != 1)
        return nullptr;
    auto bitmap = MakeDeviceBitmap(width, height, 1);
    if (!bitmap)
        return nullptr;
    if (bits) {
        const uint8_t* rows = static_cast<const uint8_t*>(bits);
        // Rows are padded to 16 bits. Width 20 gives 4 bytes a row, and x = 9 tests byte 1 with
        // mask 0x40. Each set bit becomes a white pixel.
        const size_t stride = ((static_cast<size_t>(width) + 15) / 16) * 2;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (rows[y * stride + x / 8] & (0x80 >> (x % 8)))
                    bitmap->pixels[static_cast<size_t>(y) * width + x] = 0xFFFFFF;
    }
    return RegisterBitmap(std::move(bitmap));
}

int GetDIBits(HDC handle, HBITMAP bitmapHandle, UINT start, UINT lines, void* bits, BITMAPINFO* info, UINT)
{
    const Bitmap* bitmap = FindBitmap(bitmapHandle);
    if (!bitmap || !info)
        return 0;
    BITMAPINFOHEADER& h = info->bmiHeader;
    // A bit count of 0 asks only for the bitmap's own format. The header is filled and 1 returned,
    // with no table.
    if (h.biBitCount == 0) {
        FillHeaderFrom(*bitmap, h);
        return 1;
    }
    if (!SectionDepth(h.biBitCount) || h.biCompression != BI_RGB)
        return 0;
    h.biWidth = bitmap->width;
    // The caller's sign is kept, so a top-down request stays top-down.
    h.biHeight = h.biHeight < 0 ? -bitmap->height : bitmap->height;
    h.biSizeImage = static_cast<DWORD>(DibStride(bitmap->width, h.biBitCount) * bitmap->height);
    // Indexed depths get their colour table written into bmiColors, so the caller's BITMAPINFO
    // must hold that many entries.
    if (h.biBitCount <= 8) {
        const std::vector<RGBQUAD> table = TableFor(*bitmap, FindDC(handle), h.biBitCount);
        std::copy(table.begin(), table.end(), info->bmiColors);
        h.biClrUsed = static_cast<DWORD>(table.size());
    }
    if (!bits)
        return 1;
    // A first scan line past the last row copies nothing.
    if (start >= static_cast<UINT>(bitmap->height))
        return 0;
    lines = std::min<UINT>(lines, static_cast<UINT>(bitmap->height) - start);
    DibView view;
    MakeDibView(info, bits, view);
    // The view then covers only the copied rows, which CopyRowsOut numbers from 0.
    view.height = static_cast<LONG>(lines);
    CopyRowsOut(*bitmap, start, lines, view);
    return static_cast<int>(lines);
}
