// Codes 8-bit samples with OpenJPEG's J2K compressor, tile by tile: the
// samples of one tile are asked for, coded and their bytes handed on before
// the next tile's, so that neither the picture's samples nor its codestream
// are ever held whole.
#pragma once

#include <functional>
#include <string>

#include "outside/kvw_jp2/box/JP2FileModel.h"

namespace KVWJP2 {

struct EncoderSettings {
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t components = 1;
    bool colourTransform = false;  // RGB through the reversible or irreversible component transform
    uint32_t wavelet = 0;          // 0 reversible 5/3, 1 irreversible 9/7
    uint32_t levels = 5;
    uint32_t layers = 1;
    uint32_t codeBlockStyle = 0;
    uint32_t progression = 0;
    uint32_t tileWidth = 0;  // 0: chosen by TileGrid
    uint32_t tileHeight = 0;
    uint32_t codeBlockWidth = 64;
    uint32_t codeBlockHeight = 64;
    uint64_t targetSize = 0;  // 0: no rate control, the last layer lossless
};

// The tiles a picture is coded in: nominal size and count across and down.
struct TileGrid {
    uint32_t tileWidth = 0;
    uint32_t tileHeight = 0;
    uint32_t across = 0;
    uint32_t down = 0;
};

// Fills the samples of the picture's rectangle at (x0, y0): each component's
// width x height samples in turn, rows top-down. Anything but OK stops the coding.
using TileSource = std::function<JP2_Error(uint32_t x0, uint32_t y0, uint32_t width, uint32_t height, uint8_t* planar)>;
// Takes size bytes of the codestream at offset from its start. Anything but OK
// stops the coding.
using CodestreamSink = std::function<JP2_Error(const uint8_t* bytes, uint64_t offset, uint32_t size)>;

// The tiles the settings ask for, or those chosen for the picture when they
// leave the size open; fails when one tile or their count is too large.
JP2_Error PlanTiles(const EncoderSettings& settings, TileGrid& grid);

// Codes the picture tile by tile, tiles left to right, rows of tiles top-down;
// length is the codestream's size in bytes.
JP2_Error EncodeCodestream(const EncoderSettings& settings, const TileSource& source, const CodestreamSink& sink,
                           uint64_t& length, std::string& lastError);

// Decomposition levels lowered until the smallest tile side holds them.
uint32_t FittingLevels(const EncoderSettings& settings, const TileGrid& grid);

}  // namespace KVWJP2
