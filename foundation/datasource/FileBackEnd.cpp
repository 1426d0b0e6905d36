// A file opened through the C library, for reading or for writing.
//
// A file written to remembers the first write, flush or close that failed:
// the C library may take bytes into its buffer and lose them at a later
// flush (a full disk), after which a close has nothing left to report.
// It also keeps its own position and length (position, writtenSize), so
// that an encoder asking for them costs no flush and no system call.
#include "foundation/datasource/DataSource.h"
#include "foundation/datasource/DataSourceBackEnd.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <sys/stat.h>

namespace ZAV {

namespace {

// err: the errno the failed call left, EIO when it left none.
void NoteWriteFailure(CDataSourceState& s, int err)
{
    if (s.writeFailure == 0)
        s.writeFailure = err != 0 ? err : EIO;
}

// Hands the buffered bytes to the system; false (noted) when it refused them.
bool Flush(CDataSourceState& s)
{
    errno = 0;
    if (std::fflush(s.stream) == 0)
        return true;
    NoteWriteFailure(s, errno);
    return false;
}

}  // namespace

uint64_t CurrentFileLength(CDataSourceState& s)
{
    if (!s.stream)
        return 0;
    if (s.writeMode && !Flush(s))
        return 0;
    struct stat info;
    if (fstat(fileno(s.stream), &info) != 0)
        return 0;
    return static_cast<uint64_t>(info.st_size);
}

namespace {

bool CloseFile(CDataSourceState& s)
{
    if (!s.stream)
        return true;
    // The error mark of a failure no call reported on its own.
    if (s.writeMode && std::ferror(s.stream))
        NoteWriteFailure(s, EIO);
    errno = 0;
    if (std::fclose(s.stream) != 0 && s.writeMode)
        NoteWriteFailure(s, errno);
    s.stream = nullptr;
    return s.writeFailure == 0 || !s.writeMode;
}

size_t ReadFile(CDataSourceState& s, void* buffer, size_t count)
{
    if (!s.stream)
        return 0;
    if (s.lastWasWrite) {
        Flush(s);
        s.lastWasWrite = false;
    }
    const size_t got = std::fread(buffer, 1, count, s.stream);
    s.position += got;
    return got;
}

bool WriteFile(CDataSourceState& s, CChunkBuffer&, const void* data, size_t itemSize, size_t count)
{
    // Bytes after lost ones would leave a hole in the file.
    if (!s.stream || s.writeFailure != 0)
        return false;
    if (!s.lastWasWrite) {
        fseeko(s.stream, 0, SEEK_CUR);
        s.lastWasWrite = true;
    }
    errno = 0;
    if (std::fwrite(data, itemSize, count, s.stream) != count) {
        NoteWriteFailure(s, errno);
        return false;
    }
    s.position += static_cast<uint64_t>(itemSize) * count;
    s.writtenSize = std::max(s.writtenSize, s.position);
    return true;
}

// The position a seek lands on, or false for one before the start.
bool SeekTarget(const CDataSourceState& s, int64_t offset, int origin, uint64_t& target)
{
    const int64_t base = origin == SEEK_SET   ? 0
                         : origin == SEEK_CUR ? static_cast<int64_t>(s.position)
                                              : static_cast<int64_t>(s.writtenSize);
    if ((origin != SEEK_SET && origin != SEEK_CUR && origin != SEEK_END) || offset < -base)
        return false;
    target = static_cast<uint64_t>(base + offset);
    return true;
}

bool SeekFile(CDataSourceState& s, int64_t offset, int origin)
{
    if (!s.stream)
        return false;
    uint64_t target = 0;
    if (s.writeMode && !SeekTarget(s, offset, origin, target))
        return false;
    // A seek hands buffered bytes to the system first.
    errno = 0;
    if (fseeko(s.stream, static_cast<off_t>(offset), origin) != 0) {
        if (s.writeMode && std::ferror(s.stream))
            NoteWriteFailure(s, errno);
        return false;
    }
    if (s.writeMode)
        s.position = target;
    return true;
}

uint64_t Offset(CDataSourceState& s)
{
    if (!s.stream)
        return 0;
    if (s.writeMode)
        return s.position;
    off_t position = ftello(s.stream);
    return position < 0 ? 0 : static_cast<uint64_t>(position);
}

uint64_t Length(CDataSourceState& s)
{
    // A file opened for reading keeps the length it had at the open, so
    // that end tests byte by byte cost no system call; one written to
    // counts its own bytes.
    return s.writeMode ? s.writtenSize : s.size;
}

uint64_t FilePosition(CDataSourceState& s, CChunkBuffer&)
{
    return Offset(s);
}

uint64_t FileLength(CDataSourceState& s, CChunkBuffer&)
{
    return Length(s);
}

bool FileAtEnd(CDataSourceState& s)
{
    return s.stream && std::feof(s.stream);
}

bool FileHasMoreData(CDataSourceState& s)
{
    return Offset(s) < Length(s);
}

bool FileLengthKnown(const CDataSourceState&)
{
    return true;
}

}  // namespace

const CDataSourceBackEnd kFileBackEnd = {CloseFile,  ReadFile,  WriteFile,       SeekFile,       FilePosition,
                                         FileLength, FileAtEnd, FileHasMoreData, FileLengthKnown};

}  // namespace ZAV
