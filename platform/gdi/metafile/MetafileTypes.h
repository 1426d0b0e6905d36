// Types and constants of the metafile layer, in the Windows spelling the
// codec was designed with, following the published Enhanced Metafile Format
// ([MS-EMF]) and Windows Metafile Format ([MS-WMF]) documents. The record
// types and layouts are in MetaRecordLayout.h.
#pragma once

#include "platform/gdi/GdiTypes.h"
#include "platform/gdi/RasterOps.h"  // the mixes and raster operations
#include "platform/gdi/metafile/MetaRecordLayout.h"

using HMETAFILE = void*;

// Index of GetDeviceCaps: the device's size in millimetres.
constexpr int HORZSIZE = 4;
constexpr int VERTSIZE = 6;

// Mapping modes the player maps ([MS-WMF] MapMode enumeration).
constexpr int MM_LOMETRIC = 2;
constexpr int MM_HIMETRIC = 3;
constexpr int MM_LOENGLISH = 4;
constexpr int MM_HIENGLISH = 5;
constexpr int MM_TWIPS = 6;
constexpr int MM_ISOTROPIC = 7;
constexpr int MM_ANISOTROPIC = 8;

// The fields of EMR_HEADER as GetEnhMetaFileHeader reports them: the base
// header and both extensions, 108 bytes on disk, little-endian.
struct RECTL {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};

struct SIZEL {
    LONG cx;
    LONG cy;
};

struct ENHMETAHEADER {
    DWORD iType;
    DWORD nSize;
    RECTL rclBounds;  // device pixels, inclusive
    RECTL rclFrame;   // 0.01 mm, inclusive
    DWORD dSignature;
    DWORD nVersion;
    DWORD nBytes;
    DWORD nRecords;
    WORD nHandles;
    WORD sReserved;
    DWORD nDescription;
    DWORD offDescription;
    DWORD nPalEntries;
    SIZEL szlDevice;
    SIZEL szlMillimeters;
    DWORD cbPixelFormat;
    DWORD offPixelFormat;
    DWORD bOpenGL;
    SIZEL szlMicrometers;
};

// What SetWinMetaFileBits is told of an old-style picture: its mapping mode
// and, for the two scalable modes, its size in 0.01 mm.
struct METAFILEPICT {
    LONG mm;
    LONG xExt;
    LONG yExt;
    HMETAFILE hMF;
};

namespace ZAV {
namespace Meta {

constexpr uint32_t kEnhHeaderBytes = 108;       // base header and both extensions
constexpr uint32_t kEnhBaseHeaderBytes = 88;    // the oldest header a reader must accept
constexpr uint32_t kEnhSignature = 0x464D4520;  // " EMF"
constexpr uint32_t kEnhVersion = 0x00010000;
// The stock-object flag of an object index ([MS-EMF] StockObject).
constexpr uint32_t kStockObjectFlag = 0x80000000;

}  // namespace Meta
}  // namespace ZAV
