// Ceilings of the platform layer, each with the reason it exists, so that no
// caller's wrong size and no file the user may have edited alone drives an
// allocation.
#pragma once

#include "platform/WinTypes.h"

#include <cstddef>
#include <cstdint>

namespace ZAV {

// Pixels of one bitmap of the graphics layer: 256 megapixels, far beyond any
// device surface, keeps a caller's wrong size from exhausting memory.
constexpr uint64_t kMaxBitmapPixels = uint64_t(1) << 28;

// Width of a pen in device pixels: cairo's largest surface side. No picture
// needs a wider line, and the stroker's work grows with the width (a pen a
// billion units wide under a stretched mapping took gigabytes).
constexpr double kMaxPenPixels = 32767;

// Height and width of a font as it is made (logical units, pixels on a
// plain DC), for the same reasons: no page needs a taller letter, and glyph
// outlines grow with the size.
constexpr LONG kMaxFontHeight = 32767;
// Font selections whose stand-in faces are kept: each holds a sorted list
// of the installed fonts, and a metafile may name any number of faces.
constexpr size_t kMaxKeptFallbackSelections = 64;
// Font selections whose matched face is remembered, for the same reason;
// a forgotten one is matched again, to the same kept face.
constexpr size_t kMaxKeptFaceSelections = 64;
// Device pixels to the em above which letters are filled as outlines:
// cairo keeps the image of every glyph it shows in a cache of the process,
// and images of letters thousands of pixels tall would let that cache grow
// to gigabytes over the pictures of one run. Below it (a headline at 600
// dpi stays below) letters are drawn from glyph images as usual.
constexpr double kMaxGlyphImageEmPixels = 512;

// Pixels of one cell of a pattern brush: a tile of the fill, far smaller
// than this in any picture; the cell is kept as one colour a pixel.
constexpr int64_t kMaxPatternBrushPixels = int64_t(1) << 22;

// Bytes of a picture OleLoadPicture reads: the same order as the image limit.
constexpr uint64_t kMaxPictureStreamBytes = uint64_t(1) << 30;

// Rectangles of one region of the graphics layer: a region past it has more
// rectangles than a large page has pixel rows times a few, and this bounds
// what combining two regions (whose result can grow as their product) costs.
constexpr size_t kMaxRegionRects = size_t(1) << 20;

// Coordinates of a region, as the graphics interface bounds them (2^27): any
// offset or widening of a region then stays inside 32 bits.
constexpr LONG kMaxRegionCoordinate = LONG(1) << 27;

// Nested saved states of one owner (a DC's SaveDC, a metafile's play, a
// metafile DC's recording): real pictures use a handful, and each saved
// state holds a copy of every attribute and of the clip.
constexpr int kMaxSaveDepth = 256;

// Path elements (cairo's, a point or a header each) the saves of one owner
// (a DC, a metafile's play) copy from open path brackets over its life: 64
// MiB of them. Each save copies the open bracket as it stands, so without
// it a file could keep a save depth's worth of copies of one long path, or
// spend every record saving and restoring it.
constexpr size_t kMaxSavedPathElements = size_t(1) << 22;

// Dashes one stroke may draw: past it the line is drawn solid, so that a dot
// pattern along a line millions of pixels long costs no more than the line.
constexpr double kMaxStrokeDashes = double(1 << 20);

}  // namespace ZAV

// The registry store is the user's own small text file; anything far larger is not one.
constexpr long kMaxStoreFileBytes = 16 * 1024 * 1024;
// Windows refuses longer key names; keeping the same bound keeps paths sane.
constexpr size_t kMaxKeyNameLength = 255;
// Deepest key chain the registry store accepts.
constexpr size_t kMaxKeyDepth = 64;
// Largest registry value the store accepts.
constexpr DWORD kMaxValueBytes = 1024 * 1024;
