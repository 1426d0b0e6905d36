// The objects behind the graphics handles. A handle is the address of its
// object; every live object is registered so that a stale or foreign handle
// is refused instead of followed. Internal to the graphics layer.
#pragma once

#include "platform/gdi/DCClip.h"
#include "platform/gdi/GdiTypes.h"
#include "platform/gdi/PathBracket.h"
#include "platform/gdi/SavedStateStack.h"

#include <memory>
#include <string>
#include <vector>

namespace ZAV {
namespace Meta {
struct EmfRecording;  // the records a metafile DC has taken so far
}  // namespace Meta

namespace Gdi {

enum class Kind { Bitmap, Palette, Pen, Brush, Font, Region, DC, EnhMetaFile, MetaFile };

struct Object {
    explicit Object(Kind k) : kind(k) {}
    virtual ~Object() = default;
    Kind kind;
    bool stock = false;  // stock objects outlive every DeleteObject
};

// The pixels of a device bitmap, one COLORREF each, row after row from the
// top: the bitmap's own, or memory its creator lends it for its life (a
// render whose pixels then become an image's rows, without a second copy).
class BitmapPixels {
public:
    // Owned pixels, zero (black); false when the heap refuses.
    bool Allocate(size_t count);
    // The caller's memory of count pixels, neither cleared nor freed here.
    void Lend(COLORREF* memory, size_t count);
    COLORREF* data() { return m_data; }
    const COLORREF* data() const { return m_data; }
    COLORREF& operator[](size_t i) { return m_data[i]; }
    const COLORREF& operator[](size_t i) const { return m_data[i]; }
    size_t size() const { return m_count; }

private:
    struct Free {
        void operator()(COLORREF* p) const;
    };
    std::unique_ptr<COLORREF, Free> m_owned;
    COLORREF* m_data = nullptr;
    size_t m_count = 0;
};

// Device bitmaps keep one COLORREF a pixel (a monochrome one black or
// white); DIB sections keep their pixels in the DIB layout the caller
// writes through the bits pointer.
struct Bitmap : Object {
    Bitmap() : Object(Kind::Bitmap) {}
    LONG width = 0;
    LONG height = 0;
    WORD bitsPixel = 0;
    BitmapPixels pixels;
    bool dibSection = false;
    std::vector<uint8_t> dibInfo;  // header, masks and colour table of a section
    std::unique_ptr<uint8_t[]> dibBits;
    HDC selectedInto = nullptr;
};

struct Palette : Object {
    Palette() : Object(Kind::Palette) {}
    std::vector<PALETTEENTRY> entries;
};

struct Brush;

struct Pen : Object {
    Pen() : Object(Kind::Pen) {}
    int style = PS_SOLID;  // the line style (PS_SOLID ... PS_ALTERNATE)
    int width = 1;         // logical units; 0 is one device pixel
    COLORREF colour = 0;
    bool cosmetic = false;  // one device pixel whatever the width
    DWORD endCap = PS_ENDCAP_ROUND;
    DWORD join = PS_JOIN_ROUND;
    // PS_USERSTYLE: lengths of dash, gap, dash ... (pixels for a cosmetic
    // pen, logical units for a geometric one).
    std::vector<DWORD> styleEntries;
    // The hatch or pattern a geometric pen's stroke is painted with, as a
    // fill with that brush paints; null for a pen of one colour.
    std::shared_ptr<const Brush> brush;
};

// The cell of a pattern brush, top row first. A mono cell's pixels are
// black or white and draw in the DC's text colour (black) and background
// colour (white).
struct BrushPattern {
    LONG width = 0;
    LONG height = 0;
    std::vector<COLORREF> pixels;
    bool mono = false;
};

struct Brush : Object {
    Brush() : Object(Kind::Brush) {}
    COLORREF colour = 0xFFFFFF;
    bool nullBrush = false;                       // paints nothing
    int hatch = -1;                               // HS_HORIZONTAL ... HS_DIAGCROSS; -1 for a solid brush
    std::shared_ptr<const BrushPattern> pattern;  // set for a pattern brush
};

struct Font : Object {
    Font() : Object(Kind::Font) {}
    LOGFONTA logFont{};
};

struct Region : Object {
    Region() : Object(Kind::Region) {}
    RectSet shape;  // device coordinates
};

struct EnhMetaFile : Object {
    EnhMetaFile() : Object(Kind::EnhMetaFile) {}
    std::vector<uint8_t> bytes;
    // The enhanced original an old-style metafile carried: offsets in it
    // are not the file's.
    bool carried = false;
};

// An old-style (WMF) metafile, held as its bytes.
struct MetaFile : Object {
    MetaFile() : Object(Kind::MetaFile) {}
    std::vector<uint8_t> bytes;
};

// The drawing state of whoever draws (a DC for its own calls, the metafile
// player for a metafile's records), in one structure so that SaveDC keeps
// and RestoreDC puts back all of it at once: the objects and attributes
// drawn with, the clip, the current position and the path.
struct DrawState {
    HPEN pen = nullptr;
    HBRUSH brush = nullptr;
    HFONT font = nullptr;
    HPALETTE palette = nullptr;
    COLORREF background = 0xFFFFFF;
    COLORREF textColour = 0;
    int mapMode = MM_TEXT;
    int stretchMode = BLACKONWHITE;
    POINT windowOrg{0, 0};
    DCClip clip;
    int bkMode = OPAQUE;
    int polyFillMode = ALTERNATE;
    int rop2 = 13;             // the mix of lines and fills with the surface (R2_COPYPEN)
    POINT brushOrigin{0, 0};   // device pixel where pattern and hatch cells start
    float miterLimit = 10.0f;  // longest miter of a join, in line widths
    UINT textAlign = 0;        // TA_LEFT | TA_TOP
    int arcDirection = 1;      // AD_COUNTERCLOCKWISE
    POINT current{0, 0};       // the current position, logical
    // Logical to page space (eM11, eM12, eM21, eM22, eDx, eDy); the window
    // origin then leads to the device. The metafile player sets it.
    double world[6] = {1, 0, 0, 1, 0, 0};
    PathBracket path;
};

// The path a saved drawing state holds, charged to the saves that copy it.
struct PathOfDrawState {
    const PathBracket* operator()(const DrawState& state) const { return &state.path; }
};

struct DeviceCaps {
    int technology = DT_RASDISPLAY;
    int bitsPixel = 32;
    int rasterCaps = RC_BITBLT | RC_BITMAP64 | RC_DI_BITMAP | RC_STRETCHBLT | RC_STRETCHDIB;
    int logPixelsX = 96;
    int logPixelsY = 96;
    int width = 1024;
    int height = 768;
};

// Text a DC was asked to draw, recorded beside the glyphs drawn.
struct TextRecord {
    std::string text;
    int x = 0;
    int y = 0;
    std::string face;
    LONG height = 0;
    UINT format = 0;
};

struct DC : Object, DrawState {
    DC() : Object(Kind::DC) {}
    DeviceCaps caps;
    bool memory = false;
    HWND window = nullptr;
    HBITMAP bitmap = nullptr;        // the surface: selected (memory DC) or the device's
    HBITMAP ownedSurface = nullptr;  // a test DC's surface, freed with the DC
    std::vector<TextRecord> texts;
    SavedStateStack<DrawState, PathOfDrawState> savedStates;
    // Set on a metafile DC: every supported call is recorded, not drawn.
    std::shared_ptr<Meta::EmfRecording> recording;
};

// What one drawing call draws on and with: a DC's surface side (its bitmap,
// device values and recorded texts), the drawing state it draws with and
// changes (the current position, the clip, the path), and the transform
// from the state's logical units to the surface's pixels (eM11, eM12, eM21,
// eM22, eDx, eDy). A DC's own calls draw with its own state through its
// world transform and window origin; the metafile player draws on its
// target with the play's, through the transform that places the metafile,
// so that a record leaves nothing of its own behind on the target.
struct Canvas {
    Canvas(DC& dc);  // a DC with its own state
    Canvas(DC& dc, DrawState& with, const double (&transform)[6]);
    DC& surface;
    DrawState& draw;
    double toDevice[6];
};

// Registers a new object and returns its handle.
void* Register(std::unique_ptr<Object> object);
// The live object of that kind, or null.
Object* Find(void* handle);
template <class T>
T* FindAs(void* handle, Kind kind)
{
    Object* object = Find(handle);
    return object && object->kind == kind ? static_cast<T*>(object) : nullptr;
}
inline Bitmap* FindBitmap(void* h)
{
    return FindAs<Bitmap>(h, Kind::Bitmap);
}
inline Palette* FindPalette(void* h)
{
    return FindAs<Palette>(h, Kind::Palette);
}
inline DC* FindDC(void* h)
{
    return FindAs<DC>(h, Kind::DC);
}
inline Region* FindRegion(void* h)
{
    return FindAs<Region>(h, Kind::Region);
}

// One of a DC's mode fields; 0 when the handle is no DC.
inline int ModeOf(void* h, int DC::*field)
{
    const DC* dc = FindDC(h);
    return dc ? dc->*field : 0;
}

// Removes and destroys a registered object; false when it is not one.
bool Destroy(void* handle);

// The bitmap a DC draws on.
Bitmap* SurfaceOf(DC& dc);

// A pixel of a bitmap as COLORREF; y counts from the top.
COLORREF ReadPixel(const Bitmap& bitmap, LONG x, LONG y);
void WritePixel(Bitmap& bitmap, LONG x, LONG y, COLORREF colour);

// The palette entry nearest a colour (squared distance, first wins).
int NearestEntry(const std::vector<PALETTEENTRY>& entries, COLORREF colour);

}  // namespace Gdi
}  // namespace ZAV

namespace ZAV {
namespace Gdi {

// The clip region of a DC together with its surface's bounds, in device
// coordinates; right and bottom exclusive.
RECT DrawableArea(const Canvas& on);

// Writes a device pixel inside the drawable area; on an 8-bit device the
// colour becomes the nearest entry of the selected palette first.
void PaintPixel(const Canvas& on, LONG x, LONG y, COLORREF colour);

// A logical point of the DC in device coordinates.
POINT ToDevice(const DrawState& draw, LONG x, LONG y);

// The palette selected into a DC (the stock default when none).
const std::vector<PALETTEENTRY>& SelectedPaletteEntries(const DrawState& draw);

// A device bitmap of the size, not registered: zero (black) filled, or
// drawing on the caller's lent pixels (width x height of them) when given.
std::unique_ptr<Bitmap> MakeDeviceBitmap(LONG width, LONG height, WORD bitsPixel, COLORREF* lent = nullptr);

}  // namespace Gdi
}  // namespace ZAV
