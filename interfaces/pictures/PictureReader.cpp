// One image XObject into a picture. Everything a hostile file could make
// wrong is checked before pixels are made: the size is at least 1 x 1 and
// its bytes (in 64 bits) within the image ceiling, the depth is one the
// decoders serve.
#include "interfaces/pictures/PictureReader.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "foundation/text/String.h"
#include "foundation/text/TextException.h"
#include "image/core/ImageLimits.h"
#include "interfaces/ZAVPdfDocument.h"
#include "interfaces/pictures/PictureCmyk.h"
#include "interfaces/pictures/PictureColorSpace.h"
#include "interfaces/pictures/PictureEntries.h"
#include "pdf/objects/PDFArray.h"
#include "pdf/objects/PDFDictionary.h"
#include "pdf/objects/PDFFactories.h"
#include "pdf/objects/PDFNumber.h"
#include "platform/GlobalMem.h"
#include "platform/WinTypes.h"

namespace ZAV {

using namespace ZAVPDF;

namespace {

// A whole decimal number, sign allowed; false for anything else.
bool ParseWhole(const std::string& text, int64_t& value)
{
    // More than 18 characters is refused so strtoll cannot overflow: 18 digits stay below 2^63. A
    // lone sign is no number. For example, "+12" gives 12, while "1.5", "1e3" or " 12" fail.
    if (text.empty() || text.size() > 18)
        return false;
    size_t i = text[0] == '-' || text[0] == '+' ? 1 : 0;
    if (i == text.size())
        return false;
    for (size_t j = i; j < text.size(); ++j)
        if (text[j] < '0' || text[j] > '9')
            return false;
    value = std::strtoll(text.c_str(), nullptr, 10);
    return true;
}

[[noreturn]] void ThrowInvalidSize(const std::string& width, const std::string& height)
{
    String text;
    text.Format("Invalid image size values! (%s, %s)", width.c_str(), height.c_str());
    ThrowTextException(text.GetText());
}

CPictureLayout ReadSize(const CPDFDictionary& dictionary)
{
    const std::string width = dictionary.GetEntryAsText("/Width", true);
    const std::string height = dictionary.GetEntryAsText("/Height", true);
    int64_t w = 0;
    int64_t h = 0;
    // The bounds are checked in 64 bits before narrowing to int. "3000000000" parses but exceeds
    // INT32_MAX and fails, as do "0" and "-4"; the message quotes the raw texts.
    if (!ParseWhole(width, w) || !ParseWhole(height, h) || w < 1 || h < 1 || w > INT32_MAX || h > INT32_MAX)
        ThrowInvalidSize(width, height);
    CPictureLayout layout;
    layout.width = static_cast<int>(w);
    layout.height = static_cast<int>(h);
    return layout;
}

int ReadBitsPerComponent(const CPDFDictionary& dictionary)
{
    const std::string bits = dictionary.GetEntryAsText("/BitsPerComponent", true);
    int64_t value = 0;
    // Only 1 and 8 bits are accepted; 2, 4 or 16 fail here, before the colour space is read with
    // this value.
    if (!ParseWhole(bits, value) || (value != 1 && value != 8)) {
        String text;
        text.Format("Invalid image BitsPerComponent value! (%s)", bits.c_str());
        ThrowTextException(text.GetText());
    }
    return static_cast<int>(value);
}

// The sample rows and the image rows both stay within the image ceiling.
void CheckPixelBytes(const CPDFDictionary& dictionary, const CPictureLayout& layout)
{
    // Checks two sizes: the CMYK sample rows at 4 bytes a pixel, and the rows the image object
    // holds after conversion, with cmyk cleared. Either one over the ceiling fails. For example,
    // 1000 x 1000 CMYK gives 4,000,000 sample bytes.
    CPictureLayout image = layout;
    image.cmyk = false;
    if (!IsWithinImageCeiling(PictureSampleBytes(layout)) || !IsWithinImageCeiling(PictureSampleBytes(image)))
        ThrowInvalidSize(dictionary.GetEntryAsText("/Width", true), dictionary.GetEntryAsText("/Height", true));
}

// /Decode [1 0] shows sample 0 with the colour of 1 and back.
bool HasInvertingDecode(const CPDFDictionary& dictionary)
{
    const CPDFObjectPtr decode = ResolvePDFReference(OptionalEntry(dictionary, "/Decode"));
    if (!decode || decode->GetType() != ptArray)
        return false;
    const CPDFArray* array = static_cast<const CPDFArray*>(decode.get());
    if (array->GetCount() != 2)
        return false;
    const CPDFObjectPtr first = array->Get(0);
    const CPDFObjectPtr second = array->Get(1);
    // A value that is not a number maps to -1, so it never matches; only exactly [1 0] counts.
    auto number = [](const CPDFObjectPtr& value) {
        const bool numeric = value && (value->GetType() == ptInteger || value->GetType() == ptReal);
        return numeric ? static_cast<const CPDFNumber*>(value.get())->GetReal() : -1.0;
    };
    return number(first) == 1.0 && number(second) == 0.0;
}

void SetPalette(IZAVImageEditSp* picture, const CPictureColor& color)
{
    IZAVImageEditPaletteCpp* palette = picture->GetPalette();
    if (color.grayRamp) {
        palette->CreateGrayScale();
        return;
    }
    if (color.palette.GetSize() <= 0)
        return;
    // The palette holds 3 bytes (RGB) per entry, capped at 2 entries for 1 bit and 256 otherwise.
    // For example, 9 bytes at 1 bit give min(3, 2) = 2 entries; fewer than 3 bytes give 0, and the
    // default palette stays.
    const int maxEntries = color.depth == zavbpp1 ? 2 : 256;
    const int count = std::min(color.palette.GetSize() / 3, maxEntries);
    if (count <= 0)
        return;
    // A 1-bit picture always has two entries; a missing one stays black.
    palette->SetPaletteSize(color.depth == zavbpp1 ? 2 : count);
    const unsigned char* bytes = color.palette.GetData();
    for (int k = 0; k < count; ++k)
        palette->SetPaletteEntry(k, RGB(bytes[3 * k], bytes[3 * k + 1], bytes[3 * k + 2]));
}

void SwapFirstTwoEntries(IZAVImageEditPaletteCpp* palette)
{
    // Exchanges entries 0 and 1 so that sample 0 shows the colour sample 1 had.
    const COLORREF first = palette->GetPaletteEntry(0);
    palette->SetPaletteEntry(0, palette->GetPaletteEntry(1));
    palette->SetPaletteEntry(1, first);
}

void CopyPixels(IZAVImageEditSp* picture, const CPDFByteArray& pixels)
{
    // Copies only the smaller of the image buffer and the decoded bytes. With short data, the rest
    // of the image stays as Create left it; extra bytes are dropped.
    const int64_t size = std::min<int64_t>(picture->GetImageSize(), pixels.GetSize());
    if (size <= 0)
        return;
    void* target = GlobalLock(picture->GetImageData());
    std::memcpy(target, pixels.GetData(), static_cast<size_t>(size));
    GlobalUnlock(picture->GetImageData());
}

}  // namespace

CZAVPtr<IZAVImageEditSp> CPdfPictureReader::CreatePictureImage()
{
    CZAVPtr<IZAVImageEditSp> image = CreateImageEditSp();
    // The plug-ins are bound at each call from the document's current paths; an empty path binds
    // nothing.
    if (!m_document.GetJpeg2000PluginPath().empty())
        image->AddImportExportDll(m_document.GetJpeg2000PluginPath(), std::string());
    if (!m_document.GetJbig2PluginPath().empty())
        image->AddImportExportDll(m_document.GetJbig2PluginPath(), std::string());
    return image;
}

CZAVPtr<IZAVImageEditSp> CPdfPictureReader::ReadImageXObject(boost::shared_ptr<const CPDFDictionary> dictionary,
                                                             boost::shared_ptr<const CPDFObject> stream)
{
    if (!dictionary || !stream)
        ThrowTextException("No dictionary!");
    // Filters and their parms are read first, so a malformed /Filter or /DecodeParms fails before
    // size or colour; parms holds one set per filter.
    const CPictureFilterList filters = ReadFilters(*dictionary);
    const std::vector<CPictureDecodeParms> parms = ReadDecodeParms(*dictionary, filters.size());
    CPictureLayout layout = ReadSize(*dictionary);
    const CPictureColor color = ReadPictureColor(*dictionary, ReadBitsPerComponent(*dictionary));
    layout.depth = color.depth;
    layout.cmyk = color.cmyk;
    // All size checks run before the image is created or any data is decoded, so a hostile size
    // throws with nothing allocated for pixels.
    CheckPixelBytes(*dictionary, layout);

    CZAVPtr<IZAVImageEditSp> picture = CreatePictureImage();
    CDecodedPicture decoded;
    // Without a filter, the stored bytes are the sample rows themselves.
    if (filters.empty()) {
        decoded.bytes = stream->GetStreamData();
        decoded.sampleRows = true;
    } else {
        DecodeFilters(filters, parms, layout, stream->GetStreamData(), decoded);
    }
    // CMYK is converted only while the bytes are still sample rows; facet decoders already return
    // image rows. For example, 10 x 2 CMYK is capped at 80 sample bytes before conversion.
    if (layout.cmyk && decoded.sampleRows) {
        // Samples past the picture's rows are not shown and not converted.
        const int64_t samples = std::min<int64_t>(decoded.bytes.GetSize(), PictureSampleBytes(layout));
        decoded.bytes = CmykToRgb(decoded.bytes.GetData(), static_cast<size_t>(samples));
    }

    // Create must come before the palette is set, since the palette belongs to the created image.
    // Order matters for 1-bit pictures: the white-first palette replaces the one from SetPalette,
    // then /Decode [1 0] swaps whatever is left.
    picture->Create(layout.width, layout.height, layout.depth);
    CopyPixels(picture.Get(), decoded.bytes);
    SetPalette(picture.Get(), color);
    if (decoded.whiteFirst && picture->GetBitsPerPixel() == zavbpp1)
        picture->GetPalette()->CreateWhiteBlack();
    if (picture->GetBitsPerPixel() == zavbpp1 && HasInvertingDecode(*dictionary))
        SwapFirstTwoEntries(picture->GetPalette());
    return picture;
}

}  // namespace ZAV
