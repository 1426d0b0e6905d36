/*
 * Decodes the JPEG or PNG picture a metafile DIB carries with the library's image object, converts
 * it to 24 bits and copies its rows unpadded into a byte vector. UseCodecsForCompressedDibs
 * installs this decoder in the metafile player, which receives false instead of an exception on
 * any codec or memory failure.
 */
#include "formats/emf/CompressedDibs.h"

#include "formats/registry/ImgFormat.h"
#include "foundation/text/TextException.h"
#include "image/object/ZAVImg.h"
#include "platform/gdi/metafile/MetaDib.h"

#include <algorithm>
#include <new>

namespace ZAV {

namespace {

constexpr uint32_t kJpegCompression = 4;  // BI_JPEG
constexpr int kRgbBytes = 3;

bool Decode(uint32_t compression, const uint8_t* data, uint64_t size, LONG& width, LONG& height,
            std::vector<uint8_t>& rgb)
{
    try {
        CZAVImg image;
        // Compression 4 selects JPEG; every other value is decoded as PNG.
        image.LoadFromMemory(data, static_cast<int64_t>(size), compression == kJpegCompression ? zavifJPEG : zavifPNG);
        if (!image.HasImage())
            return false;
        if (image.GetBitsPerPixel() != 24)
            image.ConvertBitDepth(24, 2, 1);
        width = image.GetWidth();
        height = image.GetHeight();
        BYTE** lines = image.GetLineArray();
        // The depth is checked again because the conversion may not reach 24 bits.
        if (!lines || image.GetBitsPerPixel() != 24)
            return false;
        // For example, width 10 gives 30 bytes a row, and height 4 gives a vector of 120 bytes.
        const size_t rowBytes = static_cast<size_t>(width) * kRgbBytes;
        rgb.resize(rowBytes * static_cast<size_t>(height));
        for (LONG y = 0; y < height; ++y)
            std::copy(lines[y], lines[y] + rowBytes, rgb.begin() + static_cast<ptrdiff_t>(rowBytes * size_t(y)));
        return true;
    } catch (const CTextException&) {
        return false;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

}  // namespace

void UseCodecsForCompressedDibs()
{
    Meta::SetCompressedDibDecoder(Decode);
}

}  // namespace ZAV
