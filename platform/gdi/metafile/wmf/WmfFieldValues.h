// The field values of old-style records the conversion looks at, which no
// other part of the layer reads.
#pragma once

#include <cstdint>

namespace ZAV {
namespace Meta {

// ExtTextOutOptions ([MS-WMF] 2.1.2.2): the text holds glyph indexes.
constexpr uint16_t kEtoGlyphIndex = 0x0010;

// BrushStyle ([MS-WMF] 2.1.1.4): a pattern brush of a 1-bit bitmap.
constexpr uint16_t kBsPattern = 3;

// FloodFill ([MS-WMF] 2.1.1.9): META_FLOODFILL fills up to a border colour.
constexpr uint32_t kFloodFillBorder = 0;

// META_CREATEREGION's ObjectType: a region ([MS-WMF] 2.2.1.5).
constexpr uint16_t kRegionObjectType = 6;

}  // namespace Meta
}  // namespace ZAV
