/*
 * Decodes Photoshop PSD files held entirely in m_file, which ReadFile fills after checking the
 * signature. ReadPsdHeader and ReadPsdStructure parse the header and the layer list. Frame 0 is
 * the merged image and frames 1 to n are the layers, so the frame count is the number of layers
 * plus one. DoLoadPicture moves the cursor to the chosen frame's channel data and records that
 * position in m_layerDataStart. DecodeTarget then fills an interleaved buffer plane by plane,
 * turns CMYK into RGB, attaches the buffer to the image, and reads layer masks and the palette.
 * Every buffer size is checked against the image ceiling and against the bytes left times the
 * PackBits expansion.
 */
#include "formats/psd/PSDDecoder.h"

#include "formats/FormatLimits.h"
#include "formats/codec/CodecDataSource.h"
#include "formats/codec/FileFacts.h"
#include "formats/codec/FileBytes.h"
#include "formats/psd/PsdPlanes.h"
#include "foundation/datasource/IDataSource.h"
#include "foundation/text/String.h"
#include "image/core/GlobalMemBlock.h"
#include "image/core/ImageLimits.h"
#include "image/object/ZAVImg.h"

#include <algorithm>
#include <cstring>

namespace ZAV {

namespace {

constexpr int kCodeFormat = 1;
constexpr int kCodeMemory = 10;
constexpr int kCodeFrame = 28;
constexpr int kModeBitmap = 0;
constexpr int kModeRgb = 3;
constexpr int kModeCmyk = 4;
constexpr int kTransparencyChannel = -1;
constexpr int kUserMaskChannel = -2;

bool HasChannel(const PsdLayerInfo& layer, int id)
{
    for (int i = 0; i < layer.channelCount; ++i)
        if (layer.channels[i].id == id)
            return true;
    return false;
}

int PlanesOf(int mode)
{
    // RGB has three planes and CMYK four, the fourth being folded away later. Every other mode is
    // read as one plane.
    return mode == kModeRgb ? 3 : mode == kModeCmyk ? 4 : 1;
}

int ImageDepthOf(int mode)
{
    // Bitmap mode becomes 1bpp, RGB and CMYK become 24bpp, and every other mode becomes 8bpp.
    return mode == kModeBitmap ? 1 : mode == kModeRgb || mode == kModeCmyk ? 24 : 8;
}

// A block the bytes left could fill, so a few bytes of header cannot ask
// for gigabytes.
HGLOBAL AllocZeroed(int64_t bytes, size_t available, const char* text)
{
    if (!IsWithinImageCeiling(bytes))
        CPicDecoder::ThrowError(kCodeFormat, "Invalid layer size.");
    if (bytes > static_cast<int64_t>(available) * kPsdMaxPackBitsExpansion)
        CPicDecoder::ThrowError(kCodeFormat, "Image data too short.");
    // At least one byte is asked for, so a zero size still yields a block. GPTR memory comes back
    // zeroed, so a channel that is never read stays 0.
    HGLOBAL block = GlobalAlloc(GPTR, static_cast<size_t>(std::max<int64_t>(bytes, 1)));
    if (!block)
        CPicDecoder::ThrowError(kCodeMemory, text);
    return block;
}

// Each CMYK sample is stored inverted (255: no ink), so the product with
// black gives the RGB byte.
void CmykToRgb(const uint8_t* cmyk, uint8_t* rgb, size_t pixels)
{
    for (size_t i = 0; i < pixels; ++i) {
        // Example: C = 200 and K = 128 give 200 * 128 / 255 = 100 for red.
        const int k = cmyk[4 * i + 3];
        for (int c = 0; c < 3; ++c)
            rgb[3 * i + c] = static_cast<uint8_t>(cmyk[4 * i + c] * k / 255);
    }
}

}  // namespace

void CPSDDecoder::ReadFile(IDataSource* source)
{
    if (!source)
        ThrowError(kCodeFormat, "Not a PSD file.");
    size_t count = 4;
    // ReadAvailable may return fewer bytes. The signature is compared only when all four came
    // back.
    const unsigned char* head = source->ReadAvailable(count);
    m_file.assign(head, head + count);
    if (count == 4 && std::memcmp(m_file.data(), "8BPS", 4) != 0)
        ThrowError(kCodeFormat, "Not a PSD file.");
    // The rest of the source is appended, up to kMaxCodecSourceBytes in total.
    AppendSourceBytes(*source, kMaxCodecSourceBytes, m_file);
}

int CPSDDecoder::DoGetFileInfo(IDataSource* source, FilterImageInfo* info)
{
    ReadFile(source);
    CFileBytes cursor(m_file);
    CFileFacts facts(*GetImage());
    const PsdFileHeader header = ReadPsdHeader(cursor, facts);
    if (info) {
        *info = FilterImageInfo{};
        info->width = static_cast<int32_t>(header.columns);
        info->height = static_cast<int32_t>(header.rows);
        info->bitsPerPixel = ImageDepthOf(header.mode);
        // The resolution is not taken from the file; it comes from ConvertResolution called with
        // zero values in inches.
        CZAVImgBase::ConvertResolution(0, 0, kResolutionUnitInch, info->dpiX, info->dpiY);
    }
    return 1;
}

int CPSDDecoder::DoGetFrameCount(IDataSource* source)
{
    ReadFile(source);
    CFileBytes cursor(m_file);
    CFileFacts facts(*GetImage());
    const PsdDocument document = ReadPsdStructure(cursor, facts, GetImage()->m_psdOptionA != 0);
    return static_cast<int>(document.layers.size()) + 1;
}

void CPSDDecoder::SkipToLayer(CFileBytes& cursor, const PsdDocument& document, int target)
{
    const int count = static_cast<int>(document.layers.size());
    // A target equal to the count is allowed. It means skipping past every layer, to where the
    // merged image data begins.
    if (target > count) {
        String text;
        text.Format("Can't skip to layer %d. There ar just %d layers.", target, count);
        ThrowError(kCodeFormat, text.GetText());
    }
    cursor.Seek(document.channelDataStart);
    for (int i = 0; i < target; ++i) {
        const PsdLayerInfo& layer = document.layers[static_cast<size_t>(i)];
        if (layer.channelCount == 0)
            continue;
        const size_t start = cursor.Position();
        // The compression field is read and the cursor moved back, so each channel length is
        // skipped from that field onward.
        ReadPsdCompression(cursor);
        cursor.Seek(start);
        for (int c = 0; c < layer.channelCount; ++c)
            if (!cursor.TrySkip(layer.channels[c].length))
                ThrowError(kCodeFormat, "Invalid channel data length.");
    }
}

void CPSDDecoder::ReadMergedPlanes(CFileBytes& cursor, const PsdDocument& document, uint8_t* pixels, size_t bytesPerRow,
                                   size_t rows, int planes)
{
    // The merged data has one compression field for all of its planes.
    const uint16_t compression = ReadPsdCompression(cursor);
    // The row counts cover every channel of the file, the ones not read
    // (an alpha channel) too.
    const size_t countedPlanes = std::max<size_t>(document.header.channels, static_cast<size_t>(planes));
    std::vector<uint16_t> counts;
    if (compression == 1) {
        // All row counts are two bytes each. For example, 100 rows over 4 channels need 800 bytes
        // before any of them are read.
        if (rows * countedPlanes * 2 > cursor.Remaining())
            ThrowError(kCodeFrame, "Error decoding RLE!");
        counts.resize(rows * countedPlanes);
        for (uint16_t& count : counts)
            count = cursor.BE16();
    }
    for (int p = 0; p < planes; ++p) {
        // Plane p starts at byte p and steps by the plane count, which interleaves the samples per
        // pixel. Its row counts begin at p * rows.
        const PsdPlaneTarget target{pixels + p, bytesPerRow, rows, static_cast<size_t>(planes)};
        if (compression == 1)
            ReadPsdPackBitsPlane(cursor, target, counts.data() + static_cast<size_t>(p) * rows);
        else
            ReadPsdRawPlane(cursor, target);
    }
}

bool CPSDDecoder::ReadLayerChannel(CFileBytes& cursor, const PsdLayerInfo& layer, int id, uint8_t* base,
                                   size_t bytesPerRow, size_t rows, size_t stride)
{
    uint64_t offset = 0;
    int index = 0;
    // The channel's offset from m_layerDataStart is the sum of the lengths of the channels listed
    // before it.
    while (index < layer.channelCount && layer.channels[index].id != id)
        offset += layer.channels[index++].length;
    // A channel the layer does not have is not read, and its bytes stay zero.
    if (index == layer.channelCount)
        return false;
    if (!cursor.Seek(m_layerDataStart + offset))
        ThrowError(kCodeFormat, "Invalid channel data length.");
    const uint16_t compression = ReadPsdCompression(cursor);
    const PsdPlaneTarget target{base, bytesPerRow, rows, stride};
    if (compression == 0) {
        ReadPsdRawPlane(cursor, target);
        return true;
    }
    if (rows * 2 > cursor.Remaining())
        ThrowError(kCodeFrame, "Error decoding RLE!");
    std::vector<uint16_t> counts(rows);
    for (uint16_t& count : counts)
        count = cursor.BE16();
    ReadPsdPackBitsPlane(cursor, target, counts.data());
    return true;
}

void CPSDDecoder::ReadLayerMasks(CFileBytes& cursor, const PsdLayerInfo& layer)
{
    CZAVImg& image = *GetImage();
    // The product is taken in 64 bits so that two large int sides cannot overflow.
    const int64_t size = int64_t(layer.width) * layer.height;
    if (HasChannel(layer, kTransparencyChannel)) {
        CGlobalMemBlock mask;
        mask.Attach(AllocZeroed(size, m_file.size(), "Out of memory for mask."));
        ReadLayerChannel(cursor, layer, kTransparencyChannel, mask.GetData<uint8_t>(), static_cast<size_t>(layer.width),
                         static_cast<size_t>(layer.height), 1);
        image.SetMask(mask.Detach(), size);
    }
    const int64_t userSize = int64_t(layer.maskWidth) * layer.maskHeight;
    // The user mask is read only when its rectangle has a positive area.
    if (userSize > 0 && HasChannel(layer, kUserMaskChannel)) {
        CGlobalMemBlock user;
        user.Attach(AllocZeroed(userSize, m_file.size(), "Out of memory for mask."));
        ReadLayerChannel(cursor, layer, kUserMaskChannel, user.GetData<uint8_t>(), static_cast<size_t>(layer.maskWidth),
                         static_cast<size_t>(layer.maskHeight), 1);
        image.SetMask2Dimensions(layer.maskWidth, layer.maskHeight);
        image.SetMask2(user.Detach(), userSize);
    }
}

int CPSDDecoder::DoLoadPicture(IDataSource* source, int* depth)
{
    CZAVImg& image = *GetImage();
    m_layerMaskOption = image.m_psdOptionB;
    ReadFile(source);
    CFileBytes cursor(m_file);
    CFileFacts facts(image);
    const PsdDocument document = ReadPsdStructure(cursor, facts, image.m_psdOptionA != 0);
    // Every frame keeps the facts of all the layers, for their compositing.
    image.SetPsdLayerFacts({document.layers.begin(), document.layers.end()});
    const int count = static_cast<int>(document.layers.size());
    const int frame = GetFrameIndex();
    // Valid frames run from 0 to the layer count inclusive.
    if (frame < 0 || frame > count)
        ThrowError(kCodeFrame, "Decoding PSD: Frame index out of bounds.");
    const bool merged = frame == 0;
    const int target = merged ? count : frame - 1;
    // When the merged data's position is known, the cursor seeks there directly. Otherwise every
    // layer's channel data is skipped.
    if (merged && document.mergedStartKnown) {
        if (!cursor.Seek(document.mergedStart))
            ThrowError(kCodeFormat, "Error skipping layer data.");
    } else {
        SkipToLayer(cursor, document, target);
    }
    // ReadLayerChannel measures its channel offsets from this position.
    m_layerDataStart = cursor.Position();
    DecodeTarget(cursor, document, merged ? nullptr : &document.layers[static_cast<size_t>(target)]);
    if (depth)
        *depth = image.GetBitsPerPixel();
    return 1;
}

void CPSDDecoder::DecodeTarget(CFileBytes& cursor, const PsdDocument& document, const PsdLayerInfo* layer)
{
    const int mode = document.header.mode;
    const int planes = PlanesOf(mode);
    const int imageDepth = ImageDepthOf(mode);
    const int64_t width = layer ? layer->width : static_cast<int64_t>(document.header.columns);
    const int64_t height = layer ? layer->height : static_cast<int64_t>(document.header.rows);
    // Bitmap mode packs 8 pixels per byte, rounded up: a width of 10 gives 2 bytes per row.
    const int64_t bytesPerRow = mode == kModeBitmap ? (width + 7) / 8 : width;
    // Sides of 31 bits give a plane of at most 62: the planes multiply only
    // a plane within the ceiling, so the pixels' size cannot overflow.
    if (width <= 0 || height <= 0 || width > INT32_MAX || height > INT32_MAX ||
        bytesPerRow * height > kMaxImageBytes / planes)
        ThrowError(kCodeFormat, "Invalid layer size.");
    CGlobalMemBlock pixels;
    pixels.Attach(AllocZeroed(bytesPerRow * height * planes, cursor.Remaining(), "Out of memory!"));
    uint8_t* base = pixels.GetData<uint8_t>();
    if (!layer) {
        ReadMergedPlanes(cursor, document, base, static_cast<size_t>(bytesPerRow), static_cast<size_t>(height), planes);
    } else {
        // For a layer, channel ids 0 to planes - 1 are its colour channels.
        for (int p = 0; p < planes; ++p)
            ReadLayerChannel(cursor, *layer, p, base + p, static_cast<size_t>(bytesPerRow), static_cast<size_t>(height),
                             static_cast<size_t>(planes));
    }
    if (mode == kModeCmyk) {
        CGlobalMemBlock rgb;
        // The RGB buffer is 3 bytes per pixel. The CMYK buffer is freed once it has been
        // converted.
        rgb.Attach(AllocZeroed(width * height * 3, m_file.size(), "Out of memory!"));
        CmykToRgb(base, rgb.GetData<uint8_t>(), static_cast<size_t>(width * height));
        pixels.Free();
        pixels.Attach(rgb.Detach());
    }
    CZAVImg& image = *GetImage();
    const int64_t size = CZAVImgBase::CalcImageSize(static_cast<int>(width), static_cast<int>(height), imageDepth);
    image.Attach(pixels, size, static_cast<int>(width), static_cast<int>(height), imageDepth);
    image.SetResolution(0, 0, kResolutionUnitInch);
    // Masks are read only for a layer frame, and only when the option stored in DoLoadPicture is
    // set.
    if (layer && m_layerMaskOption)
        ReadLayerMasks(cursor, *layer);
    SetDecodedPalette(document);
}

void CPSDDecoder::SetDecodedPalette(const PsdDocument& document)
{
    CImagePalette& palette = GetImage()->GetPalette();
    const int depth = GetImage()->GetBitsPerPixel();
    // Images above 8bpp have no palette.
    if (depth > 8)
        return;
    if (!document.palette.empty())
        palette.Assign(document.palette.data(), static_cast<int>(document.palette.size()));
    // The file's palette is replaced when it is too short. For example, a 16-entry palette on an
    // 8bpp image becomes grey scale.
    if (depth == 1 && palette.GetCount() < 2)
        palette.CreateBlackWhite();
    else if (depth == 8 && palette.GetCount() < 256)
        palette.CreateGrayScale();
}

}  // namespace ZAV
