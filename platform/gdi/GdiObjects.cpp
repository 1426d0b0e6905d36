/*
 * Keeps every GDI object in one mutex-guarded map keyed by the object's own address, which is also
 * its handle. Register hands ownership to the map, Find looks an object up without taking it, and
 * Destroy removes and frees it. Bitmap pixels are read and written either through a DIB section's
 * packed bits or through an array of COLORREF. Canvas pairs a DC's surface with a drawing state
 * and a six-number transform from logical to device.
 */
#include "platform/gdi/GdiObjects.h"

#include "platform/gdi/DibPixels.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <mutex>
#include <unordered_map>

namespace ZAV {
namespace Gdi {

namespace {

struct Registry {
    std::mutex lock;
    std::unordered_map<void*, std::unique_ptr<Object>> objects;
};

Registry& TheRegistry()
{
    static Registry* registry = new Registry;  // lives to the end: handles may be freed late
    return *registry;
}

DibView SectionView(const Bitmap& bitmap)
{
    DibView view;
    // The view is rebuilt on each access from the stored BITMAPINFO bytes and the section's bits.
    MakeDibView(reinterpret_cast<const BITMAPINFO*>(bitmap.dibInfo.data()), bitmap.dibBits.get(), view);
    return view;
}

}  // namespace

// Its world transform, then its window origin.
Canvas::Canvas(DC& dc) : surface(dc), draw(dc)
{
    // Entries 4 and 5 are the translation, so the window origin is subtracted after the world
    // transform; with an identity world, origin (10, 0) puts logical (10, 0) at device x 0.
    std::copy(std::begin(dc.world), std::end(dc.world), toDevice);
    toDevice[4] -= dc.windowOrg.x;
    toDevice[5] -= dc.windowOrg.y;
}

Canvas::Canvas(DC& dc, DrawState& with, const double (&transform)[6]) : surface(dc), draw(with)
{
    // The given transform is used exactly as passed; the window origin is not applied here.
    std::copy(std::begin(transform), std::end(transform), toDevice);
}

void* Register(std::unique_ptr<Object> object)
{
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> guard(registry.lock);
    // The address is unique while the object stays registered, so it can serve as the key.
    void* handle = object.get();
    registry.objects.emplace(handle, std::move(object));
    return handle;
}

Object* Find(void* handle)
{
    if (!handle)
        return nullptr;
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> guard(registry.lock);
    auto it = registry.objects.find(handle);
    return it == registry.objects.end() ? nullptr : it->second.get();
}

bool Destroy(void* handle)
{
    // The object leaves the map under the lock but is freed after it, so a destructor that calls
    // Register, Find or Destroy cannot deadlock on the non-recursive mutex.
    std::unique_ptr<Object> doomed;
    {
        Registry& registry = TheRegistry();
        std::lock_guard<std::mutex> guard(registry.lock);
        auto it = registry.objects.find(handle);
        if (it == registry.objects.end())
            return false;
        doomed = std::move(it->second);
        registry.objects.erase(it);
    }
    return true;
}

void BitmapPixels::Free::operator()(COLORREF* p) const
{
    std::free(p);
}

bool BitmapPixels::Allocate(size_t count)
{
    // calloc: the pages of a large bitmap cost nothing until drawn on.
    m_owned.reset(static_cast<COLORREF*>(std::calloc(count ? count : 1, sizeof(COLORREF))));
    // A count of 0 still allocates one pixel, so a non-null pointer means success, while m_count
    // stays 0.
    m_data = m_owned.get();
    m_count = m_data ? count : 0;
    return m_data != nullptr;
}

void BitmapPixels::Lend(COLORREF* memory, size_t count)
{
    // Lent memory is not owned: any block held before is freed, and the lent one is never freed
    // here.
    m_owned.reset();
    m_data = memory;
    m_count = count;
}

Bitmap* SurfaceOf(DC& dc)
{
    return FindBitmap(dc.bitmap);
}

COLORREF ReadPixel(const Bitmap& bitmap, LONG x, LONG y)
{
    if (bitmap.dibSection)
        return ReadDibPixel(SectionView(bitmap), x, y);
    // Row-major with width pixels per row; x and y must lie inside the bitmap, as PaintPixel
    // checks before writing.
    return bitmap.pixels[static_cast<size_t>(y) * bitmap.width + x];
}

void WritePixel(Bitmap& bitmap, LONG x, LONG y, COLORREF colour)
{
    // The high byte is dropped, so only RGB is stored.
    colour &= 0xFFFFFF;
    if (bitmap.dibSection) {
        WriteDibPixel(SectionView(bitmap), x, y, colour);
        return;
    }
    // On a mono bitmap only pure white stays white; every other colour becomes black.
    if (bitmap.bitsPixel == 1)
        colour = colour == 0xFFFFFF ? 0xFFFFFF : 0;
    bitmap.pixels[static_cast<size_t>(y) * bitmap.width + x] = colour;
}

int NearestEntry(const std::vector<PALETTEENTRY>& entries, COLORREF colour)
{
    int best = 0;
    // 1 << 30 is above the largest possible distance, 3 x 255 x 255 = 195075, so the first entry
    // always sets the best. Ties keep the earlier entry, and an empty list returns 0.
    int bestDistance = 1 << 30;
    for (size_t i = 0; i < entries.size(); ++i) {
        const int dr = entries[i].peRed - GetRValue(colour);
        const int dg = entries[i].peGreen - GetGValue(colour);
        const int db = entries[i].peBlue - GetBValue(colour);
        const int distance = dr * dr + dg * dg + db * db;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = static_cast<int>(i);
        }
    }
    return best;
}

}  // namespace Gdi
}  // namespace ZAV
