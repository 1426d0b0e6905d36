// The Encode facet. Each encode operation runs one stream routine of a
// temporary PDF encoder over the owner's image into an output-only data
// source; each decode operation runs one decoding routine with the image as
// its work image. The temporaries go on every path, failures included.
#include "interfaces/imageedit/facets/encode/ZAVImageEditEncode.h"

#include "foundation/datasource/DataSource.h"
#include "foundation/text/TextException.h"
#include "interfaces/imageedit/ZAVImageEdit.h"
#include "formats/runlength/RunLengthDecoder.h"

#include "formats/pdf/PDFCodes.h"
#include "formats/pdf/PDFEncoder.h"

#include <utility>

namespace ZAV {

namespace {

const char kNoJpeg2000Text[] = "There is no Jpeg2000 filter dll assigned!";
const char kNoJbig2Text[] = "There is no Jbig2 filter dll assigned!";

// Passes a plug-in id through unchanged when it is zero or more. Any negative id, such as -1,
// throws the given text, so the operation stops before any encoder is built or any target is
// written.
int RequirePlugin(int id, const char* missingText)
{
    if (id < 0)
        ThrowTextException(missingText);
    return id;
}

// The encode steps the operations share, each one routine of the encoder.
void RunLengthStep(CPDFEncoder& encoder, IDataSource* target)
{
    encoder.WriteRunLengthStream(target);
}

void DctStep(CPDFEncoder& encoder, IDataSource* target)
{
    encoder.EncodeJpegToStream(target);
}

void CcittStep(CPDFEncoder& encoder, IDataSource* target)
{
    encoder.WriteTiffStrips(target);
}

void LzwStep(CPDFEncoder& encoder, IDataSource* target)
{
    encoder.WriteTiffStripsInverted(target);
}

// The plug-in routes need a format id, which the fixed steps above do not take. The id is captured
// by value in a lambda with the same call shape, so one step serves JPEG 2000, JBIG2 and any id
// given to EncodeToFormat.
auto FormatStep(int32_t format)
{
    return [format](CPDFEncoder& encoder, IDataSource* target) { encoder.EncodeToStream(target, format); };
}

// The bytes a step writes through a temporary encoder over the image into
// the caller's target.
template <class Step>
void EncodedInto(CZAVImg& image, IDataSource* target, Step step)
{
    // A null target throws here, before an encoder exists, so nothing is coded.
    if (!target)
        ThrowTextException("Null pointer provided for target");
    // The encoder is built over the image for this one call. It is destroyed when the call returns
    // or when the step throws.
    CPDFEncoder encoder(&image);
    step(encoder, target);
}

// The bytes a step writes through a temporary encoder over the image.
template <class Step>
CZAVPtr<IZAVArrayByteSp> Encoded(CZAVImg& image, Step step)
{
    // This path returns an array. It codes into a local binary stream, then copies the stream's
    // bytes out. If the stream fails to open, the data source's own error text is thrown.
    CDataSource target;
    if (!target.OpenBinStream())
        ThrowTextException(target.GetErrorText());
    EncodedInto(image, &target, step);
    CArraySimple<unsigned char, 1> bytes;
    target.GetBinStream().CopyTo(bytes);
    // The chunks go before the object is made, which takes the bytes over:
    // a coded picture is held once when the encoder hands it on.
    target.GetBinStream().Reset();
    return CreateArrayByteSp(std::move(bytes));
}

// The pixel bytes a decoding step leaves, with the image as its work image.
template <class Step>
CZAVPtr<IZAVArrayByteSp> Decoded(CZAVImg& image, Step step)
{
    // This is the reverse path. The step reads coded bytes that the lambda captured and fills
    // pixels, with an encoder built over the image. The pixels are then moved into the returned
    // array.
    CArraySimple<unsigned char, 1> pixels;
    CPDFEncoder encoder(&image);
    step(encoder, pixels);
    return CreateArrayByteSp(std::move(pixels));
}

using ByteArray = CArraySimple<unsigned char, 1>;

}  // namespace

// The image is fetched from the owner on every call, so each operation works on whatever image the
// owner holds at that moment.
CZAVImg& CZAVImageEditEncode::Image()
{
    return m_owner->GetImage();
}

int CZAVImageEditEncode::Jpeg2000Id()
{
    // The plug-in id is read from the owner's settings on each call, so binding a plug-in later
    // takes effect at once.
    return RequirePlugin(m_owner->GetFileFormatSettings()->GetJpeg2000DllId(), kNoJpeg2000Text);
}

int CZAVImageEditEncode::Jbig2Id()
{
    return RequirePlugin(m_owner->GetFileFormatSettings()->GetJbig2DllId(), kNoJbig2Text);
}

CZAVPtr<IZAVArrayByteSp> CZAVImageEditEncode::EncodeRunLength()
{
    return Encoded(Image(), RunLengthStep);
}

CZAVPtr<IZAVArrayByteSp> CZAVImageEditEncode::EncodeDct()
{
    return Encoded(Image(), DctStep);
}

CZAVPtr<IZAVArrayByteSp> CZAVImageEditEncode::EncodeJpx()
{
    // Jpeg2000Id runs first, so a missing plug-in throws before any coding starts.
    return EncodeToFormat(Jpeg2000Id());
}

CZAVPtr<IZAVArrayByteSp> CZAVImageEditEncode::EncodeJbig2()
{
    return EncodeToFormat(Jbig2Id());
}

CZAVPtr<IZAVArrayByteSp> CZAVImageEditEncode::EncodeToFormat(int32_t format)
{
    // Any id reaches the encoder unchecked here. Only the JPX and JBIG2 routes run the plug-in
    // check first.
    return Encoded(Image(), FormatStep(format));
}

CZAVPtr<IZAVArrayByteSp> CZAVImageEditEncode::EncodeCcitt()
{
    return Encoded(Image(), CcittStep);
}

CZAVPtr<IZAVArrayByteSp> CZAVImageEditEncode::EncodeLzw()
{
    // The LZW output comes from the inverted-strip routine, and EncodeFlate reuses this same body.
    return Encoded(Image(), LzwStep);
}

CZAVPtr<IZAVArrayByteSp> CZAVImageEditEncode::EncodeFlate()
{
    // One body serves both: the caller's TIFF compression (32946) makes it
    // Deflate.
    return EncodeLzw();
}

CZAVPtr<IZAVArrayByteSp> CZAVImageEditEncode::EncodeFlatePng()
{
    // The PNG form has its own encoder routine and does not go through the TIFF strip path.
    return Encoded(Image(), [](CPDFEncoder& e, IDataSource* t) { e.WritePngIdatStream(t); });
}

void CZAVImageEditEncode::EncodeRunLengthTo(IDataSource* target)
{
    // The To forms write straight into the caller's data source instead of returning an array. A
    // null target throws.
    EncodedInto(Image(), target, RunLengthStep);
}

void CZAVImageEditEncode::EncodeDctTo(IDataSource* target)
{
    EncodedInto(Image(), target, DctStep);
}

void CZAVImageEditEncode::EncodeJpxTo(IDataSource* target)
{
    // The argument is evaluated before EncodedInto runs, so a missing plug-in throws even when the
    // target is null.
    EncodedInto(Image(), target, FormatStep(Jpeg2000Id()));
}

void CZAVImageEditEncode::EncodeJbig2To(IDataSource* target)
{
    EncodedInto(Image(), target, FormatStep(Jbig2Id()));
}

void CZAVImageEditEncode::EncodeCcittTo(IDataSource* target)
{
    EncodedInto(Image(), target, CcittStep);
}

void CZAVImageEditEncode::EncodeLzwTo(IDataSource* target)
{
    EncodedInto(Image(), target, LzwStep);
}

void CZAVImageEditEncode::EncodeFlateTo(IDataSource* target)
{
    // This shares its body with EncodeLzwTo, as EncodeFlate does with EncodeLzw.
    EncodeLzwTo(target);
}

CZAVPtr<IZAVArrayByteSp> CZAVImageEditEncode::DecodeDct(int, int, zavBitsPerPixel, const ByteArray& data)
{
    // The data is captured by reference. That holds only because the lambda runs inside Decoded,
    // while the caller's array is still alive.
    return Decoded(Image(), [&](CPDFEncoder& e, ByteArray& out) { e.DecodeJpegFromMemory(data, out); });
}

CZAVPtr<IZAVArrayByteSp> CZAVImageEditEncode::DecodeJpx(int width, int height, zavBitsPerPixel bitsPerPixel,
                                                        const ByteArray& data)
{
    return DecodeFromFormat(width, height, bitsPerPixel, Jpeg2000Id(), data);
}

CZAVPtr<IZAVArrayByteSp> CZAVImageEditEncode::DecodeJbig2(int width, int height, zavBitsPerPixel bitsPerPixel,
                                                          const ByteArray& data)
{
    return DecodeFromFormat(width, height, bitsPerPixel, Jbig2Id(), data);
}

CZAVPtr<IZAVArrayByteSp> CZAVImageEditEncode::DecodeFromFormat(int, int, zavBitsPerPixel, int32_t format,
                                                               const ByteArray& data)
{
    // The plug-in decoder gets the format id and the coded bytes. The pixels come back in out.
    return Decoded(Image(), [&](CPDFEncoder& e, ByteArray& out) { e.DecodeFromMemory(format, data, out); });
}

CZAVPtr<IZAVArrayByteSp> CZAVImageEditEncode::DecodeCcitt(int width, int height, zavBitsPerPixel bitsPerPixel,
                                                          int32_t k, const ByteArray& data)
{
    // The CCITT K value is passed on with the size and depth, so the decoder knows the row layout
    // and the coding scheme.
    return Decoded(Image(), [&](CPDFEncoder& e, ByteArray& out) {
        e.DecodeCcittToMemory(width, height, bitsPerPixel, k, data, out);
    });
}

CZAVPtr<IZAVArrayByteSp> CZAVImageEditEncode::DecodeLzw(int width, int height, zavBitsPerPixel bitsPerPixel,
                                                        const ByteArray& data)
{
    return Decoded(
        Image(), [&](CPDFEncoder& e, ByteArray& out) { e.DecodeLzwToMemory(width, height, bitsPerPixel, data, out); });
}

CZAVPtr<IZAVArrayByteSp> CZAVImageEditEncode::DecodeFlateTiffPredictor(int width, int height,
                                                                       zavBitsPerPixel bitsPerPixel,
                                                                       const ByteArray& data)
{
    return Decoded(Image(), [&](CPDFEncoder& e, ByteArray& out) {
        e.DecodeDeflateToMemory(width, height, bitsPerPixel, data, out);
    });
}

CZAVPtr<IZAVArrayByteSp> CZAVImageEditEncode::DecodeFlatePngPredictor(int width, int height,
                                                                      zavBitsPerPixel bitsPerPixel, int32_t predictor,
                                                                      const ByteArray& data)
{
    // The PNG predictor value goes to the decoder along with the row shape, because undoing a
    // predictor depends on the width and the depth.
    return Decoded(Image(), [&](CPDFEncoder& e, ByteArray& out) {
        e.DecodeFlatePngToMemory(width, height, bitsPerPixel, predictor, data, out);
    });
}

CZAVPtr<IZAVArrayByteSp> CZAVImageEditEncode::DecodeRunLength(int width, int height, zavBitsPerPixel bitsPerPixel,
                                                              const CArraySimple<unsigned char, 1>& data)
{
    CArraySimple<unsigned char, 1> pixels;
    // Run-length decoding needs neither encoder nor image. It reads the raw bytes with their
    // count, and takes the row shape from width, height and depth.
    DecodeRunLengthRows(data.GetData(), static_cast<size_t>(data.GetSize()), width, height, bitsPerPixel, pixels);
    return CreateArrayByteSp(std::move(pixels));
}

}  // namespace ZAV
