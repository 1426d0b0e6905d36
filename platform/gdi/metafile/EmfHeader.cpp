/*
 * Reads and checks an enhanced-metafile header from little-endian bytes, writes one back out, and
 * converts its frame to pixels. ReadEnhHeader reads the fixed fields, then checks the record sizes
 * and the place of the description. Only after that does it read the optional extension fields,
 * and only as far as nSize says they exist, before it checks the frame and the device sizes.
 * WriteEnhHeader always writes the full kEnhHeaderBytes form with no description, no pixel format
 * and no OpenGL flag. FrameInPixels scales rclFrame, in hundredths of a millimetre, by the
 * reference device's pixels per millimetre.
 */
#include "platform/gdi/metafile/EmfHeader.h"

#include "platform/gdi/metafile/MetafileLimits.h"

#include <algorithm>

namespace ZAV {
namespace Meta {

namespace {

// The header through bOpenGL ends at byte 100 (bOpenGL sits at 96).
constexpr uint32_t kFirstExtensionEnd = 100;

LONG EdgeInPixels(LONG frameValue, LONG devicePixels, LONG millimetres)
{
    // 64-bit arithmetic keeps the product from overflowing, and the result truncates toward zero.
    // E.g. a frame edge of 2540 with 1920 pixels over 508 mm gives 2540*1920/50800 = 96.
    const int64_t pixels = int64_t(frameValue) * devicePixels / (int64_t(millimetres) * 100);
    return static_cast<LONG>(std::clamp<int64_t>(pixels, INT32_MIN, INT32_MAX));
}

void ReadExtensions(const uint8_t* p, ENHMETAHEADER& h)
{
    // Fields past nSize are not read and stay zero from ReadFields' reset.
    if (h.nSize >= kFirstExtensionEnd) {
        h.cbPixelFormat = GetDword(p + 88);
        h.offPixelFormat = GetDword(p + 92);
        h.bOpenGL = GetDword(p + 96);
    }
    if (h.nSize >= kEnhHeaderBytes)
        h.szlMicrometers = GetSizel(p + 100);
}

void ReadFields(const uint8_t* p, ENHMETAHEADER& h)
{
    // The reset leaves every field that is not read at zero.
    h = ENHMETAHEADER{};
    h.iType = GetDword(p);
    h.nSize = GetDword(p + 4);
    h.rclBounds = GetRectl(p + 8);
    h.rclFrame = GetRectl(p + 24);
    h.dSignature = GetDword(p + 40);
    h.nVersion = GetDword(p + 44);
    h.nBytes = GetDword(p + 48);
    h.nRecords = GetDword(p + 52);
    h.nHandles = GetWord(p + 56);
    h.sReserved = GetWord(p + 58);
    h.nDescription = GetDword(p + 60);
    h.offDescription = GetDword(p + 64);
    h.nPalEntries = GetDword(p + 68);
    h.szlDevice = GetSizel(p + 72);
    h.szlMillimeters = GetSizel(p + 80);
}

bool SizesHold(const ENHMETAHEADER& h, size_t size)
{
    // nBytes must cover the header and fit in the buffer, and both sizes must be multiples of 4.
    return h.iType == EMR_HEADER && h.dSignature == kEnhSignature && h.nSize >= kEnhBaseHeaderBytes &&
           h.nSize % 4 == 0 && h.nBytes >= h.nSize && h.nBytes <= size && h.nBytes % 4 == 0;
}

bool DescriptionInside(const ENHMETAHEADER& h)
{
    // The description takes two bytes per character and must lie after the base header and inside
    // nSize; 64-bit sums keep a large count from wrapping.
    return h.nDescription == 0 || (h.offDescription >= kEnhBaseHeaderBytes &&
                                   uint64_t(h.offDescription) + 2 * uint64_t(h.nDescription) <= h.nSize);
}

bool FrameHolds(const ENHMETAHEADER& h)
{
    if (h.szlDevice.cx <= 0 || h.szlDevice.cy <= 0 || h.szlMillimeters.cx <= 0 || h.szlMillimeters.cy <= 0)
        return false;
    // Any area is sound: a frame larger than a picture may be is drawn
    // scaled down to fit, never as a bitmap of its own size; one smaller
    // than a pixel (the single unit or none that an empty placeholder's
    // frame spans) is a picture of no pixels. Only an inverted frame is not.
    const int64_t width = int64_t(h.rclFrame.right) - h.rclFrame.left;
    const int64_t height = int64_t(h.rclFrame.bottom) - h.rclFrame.top;
    // The frame must not be inverted; the bounds may span -1, as in right = left - 1.
    return width >= 0 && height >= 0 && int64_t(h.rclBounds.right) - h.rclBounds.left >= -1 &&
           int64_t(h.rclBounds.bottom) - h.rclBounds.top >= -1;
}

}  // namespace

bool ReadEnhHeader(const uint8_t* data, size_t size, ENHMETAHEADER& header)
{
    // The size check comes first because ReadFields reads the whole base header.
    if (!data || size < kEnhBaseHeaderBytes)
        return false;
    ReadFields(data, header);
    if (!SizesHold(header, size) || !DescriptionInside(header))
        return false;
    // Extensions are read only after SizesHold, since nSize <= nBytes <= size guarantees their
    // bytes are present.
    ReadExtensions(data, header);
    return FrameHolds(header);
}

void WriteEnhHeader(RecordWriter& out, const ENHMETAHEADER& h)
{
    out.Dword(EMR_HEADER);
    // The size written is always kEnhHeaderBytes, whatever h.nSize holds.
    out.Dword(kEnhHeaderBytes);
    out.Rectl(h.rclBounds);
    out.Rectl(h.rclFrame);
    out.Dword(kEnhSignature);
    out.Dword(kEnhVersion);
    out.Dword(h.nBytes);
    out.Dword(h.nRecords);
    out.Word(h.nHandles);
    out.Word(0);
    out.Dword(0);  // no description
    out.Dword(0);
    out.Dword(h.nPalEntries);
    out.Sizel(h.szlDevice);
    out.Sizel(h.szlMillimeters);
    out.Dword(0);  // no pixel format
    out.Dword(0);
    out.Dword(0);  // not OpenGL
    out.Sizel(h.szlMicrometers);
}

RECT FrameInPixels(const ENHMETAHEADER& h)
{
    // The divisions rely on the positive device and millimetre sizes that FrameHolds checks.
    const SIZEL& dev = h.szlDevice;
    const SIZEL& mm = h.szlMillimeters;
    return RECT{EdgeInPixels(h.rclFrame.left, dev.cx, mm.cx), EdgeInPixels(h.rclFrame.top, dev.cy, mm.cy),
                EdgeInPixels(h.rclFrame.right, dev.cx, mm.cx), EdgeInPixels(h.rclFrame.bottom, dev.cy, mm.cy)};
}

}  // namespace Meta
}  // namespace ZAV
