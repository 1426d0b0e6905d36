// Ceilings of the metafile layer, each with the reason it holds, so that no
// metafile alone drives memory or time.
#pragma once

#include <cstdint>

namespace ZAV {
namespace Meta {

// Bytes of any picture a metafile describes (a DIB inside a record, the
// frame as pixels): the image library's own ceiling, which this layer
// cannot include from below it.
constexpr int64_t kMaxMetafileImageBytes = 0x7FFDEFFF;

// Pixels of a run-length DIB inside a record, decoded before it is drawn:
// an A4 page at 600 dpi. A few bytes of runs may claim gigapixels.
constexpr int64_t kMaxDecodedDibPixels = int64_t(1) << 25;

// Records of one metafile: far above any picture this layer records, and a
// bound on the time a file of tiny records can take.
constexpr uint32_t kMaxMetafileRecords = 1u << 20;

// Entries of a logical palette: the most a metafile's palette records
// describe for the devices they were made for.
constexpr uint32_t kMaxPaletteEntries = 1024;

// Entries of a metafile's object table: the header counts them in 16 bits.
constexpr uint32_t kMaxMetafileObjects = 0xFFFF;

// Region rectangles one old-style conversion writes. The enhanced format
// has no region objects, so each record that uses a region writes all of
// it again: a few bytes selecting a huge region over and over would
// otherwise multiply it without end. Two regions of the graphics layer's
// largest size.
constexpr uint64_t kMaxConvertedRegionRects = uint64_t(1) << 21;

// Output coordinates a played record may reach; a mapping past them is a
// broken picture, and keeping them small keeps every product in 64 bits.
constexpr double kMaxPlayCoordinate = double(1 << 28);

}  // namespace Meta
}  // namespace ZAV
