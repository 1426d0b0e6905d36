// Wraps a codestream in the boxes of a JP2 file (T.800 Annex I).
#pragma once

#include <array>

#include "outside/kvw_jp2/box/JP2FileModel.h"

namespace KVWJP2 {

struct UuidInfoOut {
    bool present = false;
    std::vector<std::array<uint8_t, 16>> ids;
    std::string url;
};

struct UuidOut {
    std::array<uint8_t, 16> id;
    Bytes data;
};

struct JP2FileOut {
    uint32_t width = 0;
    uint32_t height = 0;
    uint16_t components = 1;
    bool rgb = false;      // sRGB, else greyscale
    PaletteModel palette;  // 8-bit columns, written with a component map
    uint32_t dpiX = 0;     // 0: no resolution box
    uint32_t dpiY = 0;
    std::vector<Bytes> xml;
    std::vector<Bytes> ip;
    std::vector<Bytes> iptc;
    std::vector<UuidOut> uuids;
    UuidInfoOut uuidInfo;
};

// The header of a box without XLBox: LBox and TBox.
constexpr uint32_t kBoxHeaderBytes = 8;

// The boxes in front of the codestream, ending with the header of the
// contiguous codestream box (jp2c), so that the codestream can follow as it
// is coded. Its LBox is left 0 until CodestreamBoxLength gives it.
void WriteJP2Head(const JP2FileOut& file, Bytes& out);

// The jp2c box's LBox once its codestream is written, to be written where
// the head's last 8 bytes begin. The caller keeps the whole file below 4 GiB,
// so the codestream and the box header fit a 32-bit length.
std::array<uint8_t, 4> CodestreamBoxLength(uint32_t codestreamLength);

}  // namespace KVWJP2
