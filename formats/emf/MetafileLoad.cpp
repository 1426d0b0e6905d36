/*
 * Turns a data source into an enhanced metafile handle. A source backed by a named file is tried
 * first as an enhanced metafile and then as an old-style one. Any other source, or a file that is
 * neither, has its bytes read into the caller's buffer and converted as old-style bits, skipping
 * and sizing by the placeable header when there is one. Conversions use the screen as the
 * reference device, and the compressed-DIB decoder is installed before any of them.
 */
#include "formats/emf/MetafileLoad.h"

#include "formats/FormatLimits.h"
#include "formats/codec/CodecDataSource.h"
#include "formats/emf/CompressedDibs.h"
#include "formats/emf/MetafileHandleHolder.h"
#include "foundation/datasource/DataSource.h"
#include "foundation/text/TextException.h"
#include "platform/gdi/DeviceContexts.h"
#include "platform/gdi/metafile/play/EmfPlayer.h"

#include <new>

namespace ZAV {

namespace {

constexpr LONG kUnknownExtent = 400;
constexpr LONG kFileExtent = 1000;
constexpr LONG kHundredthsPerInch = 2540;

const char* FileNameOf(IDataSource& source)
{
    // Only a CDataSource carries a file name; every other source is read from memory.
    auto* data = dynamic_cast<CDataSource*>(&source);
    const char* name = data ? data->GetFileName() : nullptr;
    // An empty name counts as none, so the bytes are read instead.
    return name && *name ? name : nullptr;
}

// Converted with the screen as the reference device.
HENHMETAFILE Convert(const std::vector<uint8_t>& bits, size_t offset, const METAFILEPICT& picture)
{
    // The screen DC is only a reference for the conversion and is released as soon as it returns.
    HDC screen = GetDC(nullptr);
    HENHMETAFILE metafile =
        SetWinMetaFileBits(static_cast<UINT>(bits.size() - offset), bits.data() + offset, screen, &picture);
    ReleaseDC(nullptr, screen);
    return metafile;
}

std::vector<uint8_t> AllocateOrThrow(size_t size)
{
    try {
        return std::vector<uint8_t>(size);
    } catch (const std::bad_alloc&) {
        // Out of memory becomes a text exception so the host gets a message.
        ThrowTextException("Out of memory error!");
    }
}

// Step 2: an old-style metafile file, its bits converted at 10 mm square.
HENHMETAFILE FromWmfFile(HMETAFILE handle)
{
    CMetaFileHolder wmf(handle);
    // With a null buffer, GetMetaFileBitsEx returns the number of bytes the bits need.
    const UINT size = GetMetaFileBitsEx(wmf.Get(), 0, nullptr);
    if (size == 0)
        ThrowTextException("Inalid WMF file!");
    std::vector<uint8_t> bits = AllocateOrThrow(size);
    // The second call must copy exactly the size reported by the first.
    if (GetMetaFileBitsEx(wmf.Get(), size, bits.data()) != size)
        ThrowTextException("Invalid WMF file!");
    const METAFILEPICT picture{MM_ANISOTROPIC, kFileExtent, kFileExtent, nullptr};
    HENHMETAFILE metafile = Convert(bits, 0, picture);
    if (!metafile)
        ThrowTextException("Inalid WMF file!");
    return metafile;
}

// Step 3: the source's own bytes, after the placeable header when there is one.
HENHMETAFILE FromMemory(IDataSource& source, std::vector<uint8_t>& bytes, const WmfFileHeader& header)
{
    try {
        // The read is bounded by kMaxCodecSourceBytes, so a huge source cannot exhaust memory.
        AppendSourceBytes(source, kMaxCodecSourceBytes, bytes);
    } catch (const std::bad_alloc&) {
        ThrowTextException("Out of memory error!");
    }
    if (bytes.empty())
        ThrowTextException("Inalid WMF file!");
    // The extents are in hundredths of a millimetre; a zero header size falls back to 400, i.e. 4
    // mm.
    METAFILEPICT picture{MM_ANISOTROPIC, header.width ? header.width : kUnknownExtent,
                         header.height ? header.height : kUnknownExtent, nullptr};
    if (header.placeable && header.unitsPerInch) {
        // For example, left 0, right 1440 and 1440 units per inch give 1440 × 2540 / 1440 = 2540,
        // one inch. A zero unitsPerInch keeps the header size and avoids the division.
        picture.xExt = (header.right - header.left) * kHundredthsPerInch / header.unitsPerInch;
        picture.yExt = (header.bottom - header.top) * kHundredthsPerInch / header.unitsPerInch;
    }
    // The placeable header is not part of the metafile bits, so conversion starts after it.
    HENHMETAFILE metafile = Convert(bytes, header.placeable ? kPlaceableHeaderBytes : 0, picture);
    if (!metafile)
        ThrowLastError("Can't set WMF bits!");
    return metafile;
}

}  // namespace

HENHMETAFILE LoadEnhancedMetafile(IDataSource& source, std::vector<uint8_t>& head, const WmfFileHeader& header)
{
    UseCodecsForCompressedDibs();  // old-style DIB records are checked as they are converted
    if (const char* name = FileNameOf(source)) {
        // A file that is not an enhanced metafile falls through to the old-style loader.
        if (HENHMETAFILE metafile = GetEnhMetaFileA(name))
            return metafile;
        if (HMETAFILE wmf = GetMetaFileA(name))
            return FromWmfFile(wmf);
    }
    return FromMemory(source, head, header);
}

}  // namespace ZAV
