/*
 * Keeps old-style metafiles as registered objects that hold their bytes. GetMetaFileA reads a
 * file, checks its header and keeps only the bytes the header counts. GetMetaFileBitsEx copies
 * those bytes out, and DeleteMetaFile frees them. Each lookup checks the handle's kind, so a
 * handle of another kind fails every call.
 */
#include "platform/gdi/metafile/wmf/WmfFiles.h"

#include "platform/LastError.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/metafile/MetafileFiles.h"
#include "platform/gdi/metafile/wmf/WmfRecords.h"

#include <algorithm>
#include <memory>

using namespace ZAV::Gdi;

namespace {

MetaFile* FindWmf(HMETAFILE handle)
{
    return FindAs<MetaFile>(handle, Kind::MetaFile);
}

}  // namespace

HMETAFILE GetMetaFileA(const char* fileName)
{
    std::vector<uint8_t> bytes;
    if (!fileName || !ZAV::Meta::ReadMetafileFile(fileName, bytes))
        return nullptr;
    ZAV::Meta::WmfHeader header;
    if (!ZAV::Meta::ReadWmfHeader(bytes.data(), bytes.size(), header)) {
        SetLastError(ERROR_INVALID_DATA);
        return nullptr;
    }
    // Drops any bytes past the size the header gives, so the stored size is the metafile's own
    // size.
    bytes.resize(header.bytes);
    auto metafile = std::make_unique<MetaFile>();
    metafile->bytes = std::move(bytes);
    return Register(std::move(metafile));
}

UINT GetMetaFileBitsEx(HMETAFILE handle, UINT size, void* buffer)
{
    const MetaFile* metafile = FindWmf(handle);
    if (!metafile)
        return 0;
    if (!buffer)
        return static_cast<UINT>(metafile->bytes.size());
    // A buffer smaller than the metafile gets a truncated copy, and the count actually copied is
    // returned.
    const UINT n = std::min<UINT>(size, static_cast<UINT>(metafile->bytes.size()));
    std::copy_n(metafile->bytes.begin(), n, static_cast<uint8_t*>(buffer));
    return n;
}

BOOL DeleteMetaFile(HMETAFILE handle)
{
    // The kind check comes first, so Destroy never runs on a handle that is not an old-style
    // metafile.
    return FindWmf(handle) && Destroy(handle) ? TRUE : FALSE;
}

namespace ZAV {

bool IsCarriedEnhMetaFile(HENHMETAFILE handle)
{
    const EnhMetaFile* metafile = FindAs<EnhMetaFile>(handle, Kind::EnhMetaFile);
    return metafile && metafile->carried;
}

}  // namespace ZAV
