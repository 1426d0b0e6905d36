// The old-style record functions the conversion reads beside those the
// metafile layer names for everyone ([MS-WMF] 2.1.1.1 RecordType), and the
// field values of their records the conversion looks at.
#pragma once

#include <cstdint>

namespace ZAV {
namespace Meta {

constexpr uint16_t META_SETPALENTRIES = 0x0037;
constexpr uint16_t META_INVERTREGION = 0x012A;
constexpr uint16_t META_PAINTREGION = 0x012B;
constexpr uint16_t META_SELECTCLIPREGION = 0x012C;
constexpr uint16_t META_RESIZEPALETTE = 0x0139;
constexpr uint16_t META_DIBCREATEPATTERNBRUSH = 0x0142;
constexpr uint16_t META_CREATEPATTERNBRUSH = 0x01F9;
constexpr uint16_t META_OFFSETWINDOWORG = 0x020F;
constexpr uint16_t META_OFFSETVIEWPORTORG = 0x0211;
constexpr uint16_t META_OFFSETCLIPRGN = 0x0220;
constexpr uint16_t META_FILLREGION = 0x0228;
constexpr uint16_t META_SCALEWINDOWEXT = 0x0410;
constexpr uint16_t META_SCALEVIEWPORTEXT = 0x0412;
constexpr uint16_t META_EXCLUDECLIPRECT = 0x0415;
constexpr uint16_t META_FLOODFILL = 0x0419;
constexpr uint16_t META_FRAMEREGION = 0x0429;
constexpr uint16_t META_ANIMATEPALETTE = 0x0436;
constexpr uint16_t META_EXTFLOODFILL = 0x0548;
constexpr uint16_t META_PATBLT = 0x061D;
constexpr uint16_t META_CREATEREGION = 0x06FF;
constexpr uint16_t META_BITBLT = 0x0922;
constexpr uint16_t META_STRETCHBLT = 0x0B23;

// ExtTextOutOptions ([MS-WMF] 2.1.2.2) the conversion reads.
constexpr uint16_t kEtoOpaque = 0x0002;
constexpr uint16_t kEtoClipped = 0x0004;
constexpr uint16_t kEtoGlyphIndex = 0x0010;
constexpr uint16_t kEtoPdy = 0x2000;

// ColorUsage ([MS-WMF] 2.1.1.6): colour tables of palette indexes.
constexpr uint16_t kDibPalColors = 1;

// BrushStyle ([MS-WMF] 2.1.1.4): a pattern brush of a 1-bit bitmap.
constexpr uint16_t kBsPattern = 3;

// FloodFill ([MS-WMF] 2.1.1.9): META_FLOODFILL fills up to a border colour.
constexpr uint32_t kFloodFillBorder = 0;

// The RegionMode ([MS-EMF] 2.1.29) that leaves the listed area outside the clip.
constexpr uint32_t kRgnDiff = 4;

// META_CREATEREGION's ObjectType: a region ([MS-WMF] 2.2.1.5).
constexpr uint16_t kRegionObjectType = 6;

// The version of every LogPalette ([MS-WMF] 2.2.2.13).
constexpr uint16_t kPaletteVersion = 0x0300;

}  // namespace Meta
}  // namespace ZAV
