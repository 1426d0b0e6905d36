// The Encode facet: each operation codes the owner's image through a
// temporary PDF encoder, or decodes stream bytes with the image as its work
// image, and hands the bytes back as a new byte array.
#pragma once

#include "interfaces/imageedit/facets/ImageEditFacetInterfaces.h"

namespace ZAV {

// These are declarations only. The class holds a pointer to one and returns a reference to the
// other, so no definitions are needed here.
class CZAVImageEdit;
class CZAVImg;

// The class implements the image-edit encode interface for one owner. It keeps no image, encoder
// or bytes between calls. Every call builds and drops its own temporaries.
class CZAVImageEditEncode : public IZAVImageEditEncodeCpp {
public:
    // The owner pointer is stored as given and dereferenced on every operation, so the owner must
    // be alive whenever the facet is used.
    explicit CZAVImageEditEncode(CZAVImageEdit* owner) : m_owner(owner) {}

    CZAVPtr<IZAVArrayByteSp> EncodeRunLength() override;
    CZAVPtr<IZAVArrayByteSp> EncodeDct() override;
    CZAVPtr<IZAVArrayByteSp> EncodeJpx() override;
    CZAVPtr<IZAVArrayByteSp> EncodeJbig2() override;
    // Takes any format id as is. EncodeJpx and EncodeJbig2 instead throw when their plug-in is not
    // bound.
    CZAVPtr<IZAVArrayByteSp> EncodeToFormat(int32_t format) override;
    CZAVPtr<IZAVArrayByteSp> EncodeCcitt() override;
    CZAVPtr<IZAVArrayByteSp> EncodeLzw() override;
    CZAVPtr<IZAVArrayByteSp> EncodeFlate() override;
    CZAVPtr<IZAVArrayByteSp> EncodeFlatePng() override;
    // Each decode operation takes the coded bytes and the row shape, and returns a new array of
    // pixel bytes.
    CZAVPtr<IZAVArrayByteSp> DecodeRunLength(int width, int height, zavBitsPerPixel bitsPerPixel,
                                             const CArraySimple<unsigned char, 1>& data) override;
    CZAVPtr<IZAVArrayByteSp> DecodeDct(int width, int height, zavBitsPerPixel bitsPerPixel,
                                       const CArraySimple<unsigned char, 1>& data) override;
    CZAVPtr<IZAVArrayByteSp> DecodeJpx(int width, int height, zavBitsPerPixel bitsPerPixel,
                                       const CArraySimple<unsigned char, 1>& data) override;
    CZAVPtr<IZAVArrayByteSp> DecodeJbig2(int width, int height, zavBitsPerPixel bitsPerPixel,
                                         const CArraySimple<unsigned char, 1>& data) override;
    CZAVPtr<IZAVArrayByteSp> DecodeFromFormat(int width, int height, zavBitsPerPixel bitsPerPixel, int32_t format,
                                              const CArraySimple<unsigned char, 1>& data) override;
    CZAVPtr<IZAVArrayByteSp> DecodeCcitt(int width, int height, zavBitsPerPixel bitsPerPixel, int32_t k,
                                         const CArraySimple<unsigned char, 1>& data) override;
    CZAVPtr<IZAVArrayByteSp> DecodeLzw(int width, int height, zavBitsPerPixel bitsPerPixel,
                                       const CArraySimple<unsigned char, 1>& data) override;
    CZAVPtr<IZAVArrayByteSp> DecodeFlateTiffPredictor(int width, int height, zavBitsPerPixel bitsPerPixel,
                                                      const CArraySimple<unsigned char, 1>& data) override;
    CZAVPtr<IZAVArrayByteSp> DecodeFlatePngPredictor(int width, int height, zavBitsPerPixel bitsPerPixel,
                                                     int32_t predictor,
                                                     const CArraySimple<unsigned char, 1>& data) override;
    // These write coded bytes into the given data source as they are produced, rather than
    // collecting them into an array first.
    void EncodeRunLengthTo(IDataSource* target) override;
    void EncodeDctTo(IDataSource* target) override;
    void EncodeJpxTo(IDataSource* target) override;
    void EncodeJbig2To(IDataSource* target) override;
    void EncodeCcittTo(IDataSource* target) override;
    void EncodeLzwTo(IDataSource* target) override;
    void EncodeFlateTo(IDataSource* target) override;

private:
    // Image and the plug-in ids are re-read through the owner on each call.
    CZAVImg& Image();
    int Jpeg2000Id();
    int Jbig2Id();

    CZAVImageEdit* m_owner;
};

}  // namespace ZAV
