/*
 * Stands in for a page picture the page writer reads. Tests and MakePatternImage fill its public
 * pixel rows and palette, and the writer reads sizes and settings through the CPageImage getters.
 * The writer may flip polarity through SetMinIsBlack or SetMinIsWhite, and each call is logged in
 * calls. Coded bytes come out through EncodeTo, which gathers them from Encode. ColourAt reads the
 * same pixels and palette back as 0xRRGGBB, so a test can predict what a rendered page should
 * show.
 */
#include "FakePageImage.h"

#include "foundation/coding/ZlibCoding.h"
#include "foundation/text/TextException.h"

namespace ZAVTest {

namespace {

constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kWhite = 0xFFFFFF;

// Codes every byte as a literal run of at most 128 bytes, each run headed by its length minus one,
// and ends with the end-of-data code 128. For example, 300 bytes get headers 127, 127 and 43,
// which makes 304 bytes in all. An empty input gives just the 128.
std::vector<uint8_t> PackBits(const std::vector<uint8_t>& bytes)
{
    std::vector<uint8_t> coded;
    for (size_t at = 0; at < bytes.size(); at += 128) {
        const size_t count = std::min<size_t>(128, bytes.size() - at);
        coded.push_back(static_cast<uint8_t>(count - 1));
        coded.insert(coded.end(), bytes.begin() + static_cast<long>(at), bytes.begin() + static_cast<long>(at + count));
    }
    coded.push_back(128);
    return coded;
}

}  // namespace

FakePageImage::FakePageImage(int32_t w, int32_t h, int32_t bpp, int32_t dpi)
    : width(w), height(h), bitsPerPixel(bpp), xDpi(dpi), yDpi(dpi)
{
    // Rows start all zero, each BytesPerRow long, so a 41-pixel 1-bit row takes (41 + 7) / 8 = 6
    // bytes. The palette starts empty, so it must be filled before SetMinIsBlack or SetMinIsWhite
    // reads palette[0].
    pixels.assign(static_cast<size_t>(BytesPerRow()) * h, 0);
}

bool FakePageImage::IsGrayScale()
{
    for (size_t i = 0; i < palette.size(); ++i)
        if (palette[i] != i * 0x010101u)
            return false;
    // True only for exactly 256 entries that form the grey ramp 0x000000, 0x010101, and so on; an
    // empty palette gives false.
    return palette.size() == 256;
}

uint32_t FakePageImage::GetPaletteEntry(int32_t index)
{
    // An index outside the palette gives 0 instead of reading past the vector.
    return index >= 0 && index < GetPaletteCount() ? palette[static_cast<size_t>(index)] : 0;
}

void FakePageImage::SwapBlackAndWhite()
{
    // Swapping the two entries and inverting every bit keeps each 1-bit pixel's shown colour while
    // the meaning of index 0 changes.
    std::swap(palette[0], palette[1]);
    for (uint8_t& byte : pixels)
        byte = static_cast<uint8_t>(~byte);
}

void FakePageImage::SetMinIsBlack()
{
    calls.push_back("SetMinIsBlack");
    // Swaps only when needed, so a second call leaves the picture as the first one did.
    if (palette[0] != kBlack)
        SwapBlackAndWhite();
}

void FakePageImage::SetMinIsWhite()
{
    calls.push_back("SetMinIsWhite");
    if (palette[0] != kWhite)
        SwapBlackAndWhite();
}

void FakePageImage::EncodeTo(ZAV::ePageImageFilter filter, ZAV::IDataSource& target)
{
    // The filler is written before Encode throws below, so the target already holds 3000 bytes
    // when the failure reaches the caller.
    if (!encodeFailure.empty()) {
        const std::vector<uint8_t> partial(3000, 'p');
        target.WriteChecked(partial.data(), partial.size());
    }
    const CCodedBytes bytes = Encode(filter);
    if (bytes.GetSize() > 0)
        target.WriteChecked(bytes.GetData(), static_cast<size_t>(bytes.GetSize()));
}

CCodedBytes FakePageImage::Encode(ZAV::ePageImageFilter filter)
{
    if (!encodeFailure.empty())
        ThrowTextException(encodeFailure.c_str());
    if (filter == ZAV::ePageImageFilter::RunLength)
        return CCodedBytes(PackBits(pixels));
    // Filters other than RunLength and Flate get five fixed placeholder bytes, not the pixels.
    if (filter != ZAV::ePageImageFilter::Flate)
        return CCodedBytes(std::vector<uint8_t>{'c', 'o', 'd', 'e', 'd'});
    std::vector<uint8_t> rows = pixels;
    const size_t stride = static_cast<size_t>(BytesPerRow());
    // For Flate, 1-bit rows are stored black-first: with white at index 0, every byte is inverted
    // so that a 0 bit means black. The predictor is used only for depths over 1.
    if (bitsPerPixel == 1 && palette[0] != kBlack) {
        for (uint8_t& byte : rows)
            byte = static_cast<uint8_t>(~byte);
    } else if (bitsPerPixel > 1 && predictor == 2) {
        // TIFF predictor 2: each sample minus the one a pixel before it.
        const size_t step = static_cast<size_t>(bitsPerPixel / 8);
        // Reads the untouched pixels, so the first step bytes of each row stay as they are. An
        // 8-bit row 10, 15, 22 becomes 10, 5, 7, and a 24-bit row subtracts the same channel three
        // bytes back.
        for (size_t row = 0; row < static_cast<size_t>(height); ++row)
            for (size_t i = stride - 1; i >= step; --i)
                rows[row * stride + i] =
                    static_cast<uint8_t>(pixels[row * stride + i] - pixels[row * stride + i - step]);
    }
    return CCodedBytes(ZAV::ZlibCompress(rows.data(), rows.size()));
}

uint32_t FakePageImage::ColourAt(int32_t x, int32_t y) const
{
    const size_t row = static_cast<size_t>(y) * static_cast<size_t>(BytesPerRow());
    uint32_t entry = 0;
    // 24-bit pixels are stored R, G, B and need no palette.
    if (bitsPerPixel == 24)
        return (uint32_t(pixels[row + x * 3]) << 16) | (uint32_t(pixels[row + x * 3 + 1]) << 8) |
               pixels[row + x * 3 + 2];
    // 1-bit pixels are packed most significant bit first, so x = 10 is bit 5 of byte 1.
    if (bitsPerPixel == 1)
        entry = palette[(pixels[row + x / 8] >> (7 - x % 8)) & 1];
    else
        entry = palette[pixels[row + x]];
    // Palette entries are 0x00BBGGRR; swapping the outer bytes turns 0x00336699 into 0x996633.
    return ((entry & 0xFF) << 16) | (entry & 0xFF00) | ((entry >> 16) & 0xFF);
}

std::shared_ptr<FakePageImage> MakePatternImage(int32_t width, int32_t height, int32_t bitsPerPixel, bool colourPalette,
                                                bool whiteFirst)
{
    auto image = std::make_shared<FakePageImage>(width, height, bitsPerPixel);
    const size_t stride = static_cast<size_t>(image->BytesPerRow());
    if (bitsPerPixel == 1) {
        image->palette = whiteFirst ? std::vector<uint32_t>{kWhite, kBlack} : std::vector<uint32_t>{kBlack, kWhite};
        // A set bit is index 1, which is white in the black-first palette. For x = 1, y = 0, 1 % 7
        // = 1 < 3, so that pixel is set.
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; ++x)
                if ((x * x + 3 * y) % 7 < 3)
                    image->pixels[y * stride + x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
    } else if (bitsPerPixel == 8) {
        // The colour palette, written as 0x00BBGGRR, puts i * 7 in red, 255 - i in green and i * 3
        // in blue, each modulo 256. Otherwise it is the grey ramp that IsGrayScale accepts.
        for (uint32_t i = 0; i < 256; ++i)
            image->palette.push_back(
                colourPalette ? ((i * 7) & 0xFF) | (((255 - i) & 0xFF) << 8) | ((i * 3 & 0xFF) << 16) : i * 0x010101u);
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; ++x)
                image->pixels[y * stride + x] = static_cast<uint8_t>(x * 5 + y * 11);
    } else {
        // Any depth other than 1 or 8 is filled as 24-bit R, G, B, with each value wrapping modulo
        // 256.
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; ++x) {
                image->pixels[y * stride + x * 3] = static_cast<uint8_t>(x * 9);
                image->pixels[y * stride + x * 3 + 1] = static_cast<uint8_t>(y * 13);
                image->pixels[y * stride + x * 3 + 2] = static_cast<uint8_t>(x * y);
            }
    }
    return image;
}

}  // namespace ZAVTest
