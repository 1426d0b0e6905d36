// The image-edit object as a page picture: each question goes to the
// object's own operation or facet.
#include "interfaces/pagewriter/PageImage.h"
#include "interfaces/pagewriter/ZAVPdfDocumentPageWriter.h"

#include "foundation/objects/ZAVArrayObjectSp.h"
#include "foundation/text/TextException.h"
#include "interfaces/imageedit/ZAVImageEditInterfaces.h"

namespace ZAV {

namespace {

// Adapts the image-edit object to CPageImage. Every query goes straight to the image, or to its
// settings, palette, colour or encode facet. Nothing is cached.
class CImageEditPageImage final : public CPageImage {
public:
    // Takes over one reference of the image.
    explicit CImageEditPageImage(CZAVPtr<IZAVImageEditSp> image) : m_image(std::move(image)) {}

    int32_t GetWidth() override { return m_image->GetWidth(); }
    int32_t GetHeight() override { return m_image->GetHeight(); }
    int32_t GetBitsPerPixel() override { return m_image->GetBitsPerPixel(); }
    int32_t GetXResolution() override { return m_image->GetXResolution(); }
    int32_t GetYResolution() override { return m_image->GetYResolution(); }
    // The coding and TIFF values come from the image's file format settings. A set call therefore
    // changes those settings for later users of the same image.
    int32_t GetPdfImageCoding() override { return Settings()->GetPdfImageCoding(); }
    int32_t GetTiffCompression() override { return Settings()->GetTiffCompression(); }
    void SetTiffCompression(int32_t compression) override { Settings()->SetTiffCompression(compression); }
    int32_t GetTiffPredictor() override { return Settings()->GetTiffPredictor(); }
    int32_t GetTiffT4Options() override { return Settings()->GetTiffT4Options(); }
    int32_t GetJbig2DllId() override { return Settings()->GetJbig2DllId(); }
    int32_t GetJpeg2000DllId() override { return Settings()->GetJpeg2000DllId(); }
    // Palette queries are answered by the image's palette object, fetched on each call.
    bool IsGrayScale() override { return m_image->GetPalette()->IsGrayScale(); }
    int32_t GetPaletteCount() override { return m_image->GetPalette()->GetPaletteCount(); }
    uint32_t GetPaletteEntry(int32_t index) override { return m_image->GetPalette()->GetPaletteEntry(index); }
    // The polarity calls change the image itself through its colour interface, not a copy of it.
    void SetMinIsBlack() override { m_image->GetColor()->SetMinIsBlack(); }
    void SetMinIsWhite() override { m_image->GetColor()->SetMinIsWhite(); }
    void EncodeTo(ePageImageFilter filter, IDataSource& target) override;

private:
    // The settings interface is fetched anew on each call rather than stored.
    IZAVImageEditFileFormatSettingsCpp* Settings() { return m_image->GetFileFormatSettings(); }

    // Holds the image for as long as the page picture lives.
    CZAVPtr<IZAVImageEditSp> m_image;
};

// Maps each filter to the matching To operation of the encode facet, which writes into target. A
// value outside the seven listed filters leaves the switch and throws.
void CImageEditPageImage::EncodeTo(ePageImageFilter filter, IDataSource& target)
{
    IZAVImageEditEncodeCpp* encode = m_image->GetEncode();
    switch (filter) {
    case ePageImageFilter::RunLength:
        return encode->EncodeRunLengthTo(&target);
    case ePageImageFilter::Dct:
        return encode->EncodeDctTo(&target);
    case ePageImageFilter::Jpx:
        return encode->EncodeJpxTo(&target);
    case ePageImageFilter::Jbig2:
        return encode->EncodeJbig2To(&target);
    case ePageImageFilter::Ccitt:
        return encode->EncodeCcittTo(&target);
    case ePageImageFilter::Lzw:
        return encode->EncodeLzwTo(&target);
    case ePageImageFilter::Flate:
        return encode->EncodeFlateTo(&target);
    }
    ThrowTextException("Unknown PDF image filter!");
}

}  // namespace

// The raw pointer is placed into a holder with Assign and then moved into the page picture, so no
// second holder remains here.
CPageImagePtr WrapImageEdit(IZAVImageEditSp* image)
{
    // A null image throws before any holder is built.
    if (image == nullptr)
        ThrowTextException("Null pointer provided for image");
    CZAVPtr<IZAVImageEditSp> held;
    held.Assign(image);
    return std::make_shared<CImageEditPageImage>(std::move(held));
}

CPageImagePtr QueryPageImage(IZAVObjectSp* element)
{
    // A null element, or one that lacks the image-edit interface, throws the same text. Otherwise
    // the interface found by the query goes into the page picture.
    if (element == nullptr || !element->SupportsInterface(zaviidImageEdit))
        ThrowTextException("Provided imagearray is no ZAVImageEdit object!");
    return std::make_shared<CImageEditPageImage>(QueryInterfaceSp<IZAVImageEditSp>(element));
}

// A single image takes the array path: it is wrapped in a one-element object array holding the
// image's object, so it is placed exactly as AddImageArray places any element.
void CZAVPdfDocumentPageWriter::AddImageAsPage(IZAVImageEditSp* image)
{
    if (image == nullptr)
        ThrowTextException("Null pointer provided for image");
    CZAVPtr<IZAVArrayObjectSp> images = CreateArrayObjectSp();
    images->SetSize(1);
    // Slot 0 receives the image's object form, the kind of element AddImageArray reads.
    images->SetAt(0, image->GetObjectSp().Get());
    AddImageArray(images.Get());
}

}  // namespace ZAV
