#include "outside/kvw_jp2/codestream/J2KEncoder.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "outside/kvw_jp2/JP2Limits.h"
#include "outside/kvw_jp2/codestream/OpjSupport.h"

namespace KVWJP2 {

namespace {

// Without a tile size from the caller, a side longer than this is cut into
// n = ceil(side / 1024) tiles of ceil(side / n) samples: equal tiles, so that
// none is a sliver (a last tile of a few columns codes badly at high ratios
// and leaves a visible seam). A tile is what OpenJPEG holds at once: its 8-bit
// samples (3 MiB for RGB), their 32-bit copy (12 MiB) and the coded tile,
// whatever the picture's size. Near-square tiles keep the seams of lossy
// coding few (about one every 1,000 rows and columns, where full-width strips
// of the same memory would put one every hundred rows or so on a wide page)
// and leave at least 16 x 16 samples in the lowest band of five decomposition
// levels. A side no longer than this stays whole.
constexpr uint32_t kDefaultTileSide = 1024;
// OpenJPEG's stream buffer: the codestream reaches the sink in pieces of this
// size, so that callers can report progress.
constexpr OPJ_SIZE_T kStreamBufferBytes = OPJ_SIZE_T(1) << 20;

// Where OpenJPEG's stream writes go: straight on to the sink.
struct StreamOutput {
    const CodestreamSink* sink;
    uint64_t position = 0;
    uint64_t length = 0;
    JP2_Error failure = cJP2_Error_OK;
};

OPJ_SIZE_T WriteBytes(void* buffer, OPJ_SIZE_T size, void* user)
{
    auto* output = static_cast<StreamOutput*>(user);
    const JP2_Error status = size > kStreamBufferBytes ? cJP2_Error_Encoder
                                                       : (*output->sink)(static_cast<const uint8_t*>(buffer),
                                                                         output->position, static_cast<uint32_t>(size));
    if (status != cJP2_Error_OK) {
        output->failure = status;
        return static_cast<OPJ_SIZE_T>(-1);
    }
    output->position += size;
    output->length = std::max(output->length, output->position);
    return size;
}

OPJ_OFF_T SkipBytes(OPJ_OFF_T count, void* user)
{
    auto* output = static_cast<StreamOutput*>(user);
    if (count < 0 && uint64_t(-count) > output->position)
        return -1;
    output->position += count;
    return count;
}

OPJ_BOOL SeekBytes(OPJ_OFF_T offset, void* user)
{
    if (offset < 0)
        return OPJ_FALSE;
    static_cast<StreamOutput*>(user)->position = offset;
    return OPJ_TRUE;
}

bool ValidCodeBlock(uint32_t width, uint32_t height)
{
    // T.800 A.6.1: sides are powers of two from 4 to 1024, the area at most 4096.
    auto powerOfTwo = [](uint32_t v) { return v >= 4 && v <= 1024 && (v & (v - 1)) == 0; };
    return powerOfTwo(width) && powerOfTwo(height) && width * height <= 4096;
}

// Compression ratios of the whole picture's samples. OpenJPEG turns a ratio
// into a byte budget for each tile by its area, so the tiles together follow it.
void SetRates(const EncoderSettings& settings, opj_cparameters_t& parameters)
{
    const uint32_t layers = settings.layers;
    parameters.tcp_numlayers = static_cast<int>(layers);
    parameters.cp_disto_alloc = 1;
    const double raw = double(settings.width) * settings.height * settings.components;
    double finalRate = settings.targetSize ? raw / double(settings.targetSize) : 0;
    if (settings.targetSize && finalRate < 1)
        finalRate = 1;
    // Earlier layers halve the rate of the next; without a target the last layer takes every pass.
    for (uint32_t i = 0; i < layers; ++i) {
        const double factor = double(uint64_t(1) << (layers - 1 - i > 20 ? 20 : layers - 1 - i));
        const double base = finalRate > 0 ? finalRate : 2;
        parameters.tcp_rates[i] = static_cast<float>(i + 1 == layers ? finalRate : base * factor * 2);
    }
}

JP2_Error FillParameters(const EncoderSettings& settings, const TileGrid& grid, opj_cparameters_t& parameters)
{
    opj_set_default_encoder_parameters(&parameters);
    if (settings.layers < 1 || settings.layers > 100 || settings.progression > 4 ||
        !ValidCodeBlock(settings.codeBlockWidth, settings.codeBlockHeight) || settings.levels > kMaxLevels)
        return cJP2_Error_Invalid_Argument;
    SetRates(settings, parameters);
    parameters.irreversible = settings.wavelet ? 1 : 0;
    parameters.numresolution = static_cast<int>(FittingLevels(settings, grid) + 1);
    parameters.cblockw_init = static_cast<int>(settings.codeBlockWidth);
    parameters.cblockh_init = static_cast<int>(settings.codeBlockHeight);
    parameters.mode = static_cast<int>(settings.codeBlockStyle & 63);
    parameters.prog_order = static_cast<OPJ_PROG_ORDER>(settings.progression);
    parameters.tcp_mct = settings.colourTransform ? 1 : 0;
    parameters.tile_size_on = OPJ_TRUE;
    parameters.cp_tdx = static_cast<int>(grid.tileWidth);
    parameters.cp_tdy = static_cast<int>(grid.tileHeight);
    return cJP2_Error_OK;
}

// The picture's description without samples: they come tile by tile.
opj_image_t* MakeImage(const EncoderSettings& settings)
{
    std::vector<opj_image_cmptparm_t> parameters(settings.components);
    for (opj_image_cmptparm_t& p : parameters) {
        std::memset(&p, 0, sizeof(p));
        p.dx = p.dy = 1;
        p.w = settings.width;
        p.h = settings.height;
        p.prec = 8;
    }
    const OPJ_COLOR_SPACE space = settings.components >= 3 ? OPJ_CLRSPC_SRGB : OPJ_CLRSPC_GRAY;
    opj_image_t* image = opj_image_tile_create(settings.components, parameters.data(), space);
    if (!image)
        return nullptr;
    image->x1 = settings.width;  // x0 and y0 stay 0 as the image is made
    image->y1 = settings.height;
    return image;
}

// Asks each tile's samples of the source and hands them to the codec in tile order.
JP2_Error WriteTiles(const EncoderSettings& settings, const TileGrid& grid, const TileSource& source,
                     opj_codec_t* codec, opj_stream_t* stream)
{
    const uint32_t width = std::min(grid.tileWidth, settings.width);
    const uint32_t height = std::min(grid.tileHeight, settings.height);
    Bytes samples(uint64_t(width) * height * settings.components);
    for (uint32_t index = 0; index < grid.across * grid.down; ++index) {
        const uint32_t x0 = index % grid.across * grid.tileWidth, y0 = index / grid.across * grid.tileHeight;
        const uint32_t w = std::min(grid.tileWidth, settings.width - x0);
        const uint32_t h = std::min(grid.tileHeight, settings.height - y0);
        const JP2_Error status = source(x0, y0, w, h, samples.data());
        if (status != cJP2_Error_OK)
            return status;
        const uint64_t bytes = uint64_t(w) * h * settings.components;
        if (!opj_write_tile(codec, index, samples.data(), static_cast<OPJ_UINT32>(bytes), stream))
            return cJP2_Error_Encoder;
    }
    return cJP2_Error_OK;
}

// Whether tiles of tileSide over a picture side of size hold the levels. The
// nominal tile must (OpenJPEG checks it); so must a narrower last tile unless
// it starts on a multiple of 2^levels: OpenJPEG 2.5 codes such a tile wrongly
// (a 1 to 4 samples wide last tile at column 300 with five levels comes back
// changed even from the reversible wavelet). Equal tiles leave no last tile
// under 32 samples on sides below a million samples; a caller's own tile size
// can.
bool SideHolds(uint32_t tileSide, uint32_t size, uint32_t levels)
{
    const uint64_t nominal = std::min(tileSide, size);
    const uint64_t last = size % tileSide ? size % tileSide : nominal;
    if ((nominal >> levels) == 0)
        return false;
    return (last >> levels) != 0 || tileSide % (uint64_t(1) << levels) == 0;
}

uint32_t TilesOver(uint32_t size, uint32_t tile)
{
    return static_cast<uint32_t>((uint64_t(size) + tile - 1) / tile);
}

// The side of the equal tiles a picture side is cut into when the caller
// leaves the tile size open.
uint32_t EqualTileSide(uint32_t size)
{
    return size <= kDefaultTileSide ? size : TilesOver(size, TilesOver(size, kDefaultTileSide));
}

}  // namespace

JP2_Error PlanTiles(const EncoderSettings& settings, TileGrid& grid)
{
    if (settings.tileWidth == 0 && settings.tileHeight == 0) {
        grid.tileWidth = EqualTileSide(settings.width);
        grid.tileHeight = EqualTileSide(settings.height);
    } else {
        grid.tileWidth = settings.tileWidth ? settings.tileWidth : settings.width;
        grid.tileHeight = settings.tileHeight ? settings.tileHeight : settings.height;
    }
    if (grid.tileWidth == 0 || grid.tileHeight == 0)
        return cJP2_Error_Invalid_Argument;
    grid.across = TilesOver(settings.width, grid.tileWidth);
    grid.down = TilesOver(settings.height, grid.tileHeight);
    // Below 2^62 for any 32-bit sides; the ceiling is divided, not the
    // samples multiplied, so no product can wrap.
    const uint64_t tilePixels =
        uint64_t(std::min(grid.tileWidth, settings.width)) * std::min(grid.tileHeight, settings.height);
    const uint64_t mostPixels = kMaxSampleBufferBytes / 4 / std::max<uint64_t>(settings.components, 1);
    if (uint64_t(grid.across) * grid.down > kMaxTiles || tilePixels > mostPixels)
        return cJP2_Error_Too_Large;
    return cJP2_Error_OK;
}

uint32_t FittingLevels(const EncoderSettings& settings, const TileGrid& grid)
{
    uint32_t levels = settings.levels;
    while (levels > 0 &&
           !(SideHolds(grid.tileWidth, settings.width, levels) && SideHolds(grid.tileHeight, settings.height, levels)))
        --levels;
    return levels;
}

JP2_Error EncodeCodestream(const EncoderSettings& settings, const TileSource& source, const CodestreamSink& sink,
                           uint64_t& length, std::string& lastError)
{
    length = 0;
    TileGrid grid;
    JP2_Error status = PlanTiles(settings, grid);
    opj_cparameters_t parameters;
    if (status == cJP2_Error_OK)
        status = FillParameters(settings, grid, parameters);
    if (status != cJP2_Error_OK)
        return status;
    std::unique_ptr<opj_image_t, void (*)(opj_image_t*)> image(MakeImage(settings), opj_image_destroy);
    std::unique_ptr<opj_codec_t, void (*)(opj_codec_t*)> codec(opj_create_compress(OPJ_CODEC_J2K), opj_destroy_codec);
    std::unique_ptr<opj_stream_t, void (*)(opj_stream_t*)> stream(opj_stream_create(kStreamBufferBytes, OPJ_FALSE),
                                                                  opj_stream_destroy);
    if (!image || !codec || !stream)
        return cJP2_Error_Out_Of_Memory;
    OpjMessages messages;
    PrepareCodec(codec.get(), messages);
    StreamOutput output = {&sink};
    opj_stream_set_user_data(stream.get(), &output, nullptr);
    opj_stream_set_write_function(stream.get(), WriteBytes);
    opj_stream_set_skip_function(stream.get(), SkipBytes);
    opj_stream_set_seek_function(stream.get(), SeekBytes);
    status = opj_setup_encoder(codec.get(), &parameters, image.get()) &&
                     opj_start_compress(codec.get(), image.get(), stream.get())
                 ? WriteTiles(settings, grid, source, codec.get(), stream.get())
                 : cJP2_Error_Encoder;
    if (status == cJP2_Error_OK && !opj_end_compress(codec.get(), stream.get()))
        status = cJP2_Error_Encoder;
    lastError = messages.lastError;
    length = output.length;
    // A refused write shows in OpenJPEG as its own failure; the sink's status tells why.
    return output.failure != cJP2_Error_OK ? output.failure : status;
}

}  // namespace KVWJP2
