/*
 * Writes a byte array to a file, reads one back, and builds the reference-counted object that
 * carries such an array. Saving goes through ReplaceFileAtomically, so the file is replaced as a
 * whole or not at all. Loading first empties the array, so a failed or unusable read leaves it
 * empty. Each factory creates a new object and hands it out through QueryInterfaceSp as
 * IZAVArrayByteSp.
 */
#include "foundation/objects/ZAVArrayByteSp.h"

#include <limits>

#include "foundation/files/FileUtils.h"
#include "platform/files/AtomicFile.h"

namespace ZAV {

namespace {

}  // namespace

bool SaveBytesToFile(const CArraySimple<unsigned char, 1>& bytes, const std::string& path)
{
    // A size of zero or less writes an empty file instead of handing a negative count to the
    // write.
    const size_t size = bytes.GetSize() > 0 ? static_cast<size_t>(bytes.GetSize()) : 0;
    // A failed write (a full disk) keeps what the name held before.
    return ReplaceFileAtomically(path, bytes.GetData(), size, kNewFileMode) == 0;
}

void LoadBytesFromFile(CArraySimple<unsigned char, 1>& bytes, const std::string& path)
{
    bytes.RemoveAll();
    unsigned char* buffer = nullptr;
    size_t size = 0;
    if (!ReadFileToBuffer(path.c_str(), buffer, size))
        return;
    // A byte array counts in 32 bits; a larger file leaves it empty.
    if (size > 0 && size <= static_cast<size_t>(std::numeric_limits<int32_t>::max())) {
        // On this path the buffer is handed to the array and is not freed here; only a zero-length
        // or oversized read reaches the delete below.
        bytes.Attach(buffer, static_cast<int32_t>(size));
        return;
    }
    delete[] buffer;
}

void* CZAVArrayByteSp::GetInterfaceView(int32_t id)
{
    // Only the two ids the object answers to give a pointer, each cast to its own base; every
    // other id gives null.
    if (id == zaviidObject)
        return static_cast<IZAVObjectSp*>(this);
    if (id == zaviidArrayByte)
        return static_cast<IZAVArrayByteSp*>(this);
    return nullptr;
}

CZAVPtr<IZAVArrayByteSp> CreateArrayByteSp()
{
    return QueryInterfaceSp<IZAVArrayByteSp>(static_cast<IZAVArrayByteSp*>(new CZAVArrayByteSp()));
}

CZAVPtr<IZAVArrayByteSp> CreateArrayByteSp(const CArraySimple<unsigned char, 1>& bytes)
{
    return QueryInterfaceSp<IZAVArrayByteSp>(static_cast<IZAVArrayByteSp*>(new CZAVArrayByteSp(bytes)));
}

CZAVPtr<IZAVArrayByteSp> CreateArrayByteSp(CArraySimple<unsigned char, 1>&& bytes)
{
    return QueryInterfaceSp<IZAVArrayByteSp>(static_cast<IZAVArrayByteSp*>(new CZAVArrayByteSp(std::move(bytes))));
}

}  // namespace ZAV
