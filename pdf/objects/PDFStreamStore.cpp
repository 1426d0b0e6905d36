#include "pdf/objects/PDFStreamStore.h"

#include <cerrno>
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "foundation/text/TextException.h"
#include "platform/files/AtomicFile.h"
#include "platform/files/Files.h"

namespace ZAVPDF {

namespace {

// The piece a copy moves at a time: large enough for few system calls,
// small beside any picture.
constexpr size_t kCopyPiece = 1 << 20;

[[noreturn]] void ThrowSystemFailure(const char* text, int err)
{
    ThrowErrno(text, err != 0 ? err : EIO);
}

// Reads count bytes at offset, again after an interruption; 0 or the errno
// (EIO for a file shorter than asked).
int ReadWholeAt(int fd, unsigned char* bytes, size_t count, int64_t offset)
{
    while (count > 0) {
        const ssize_t got = pread(fd, bytes, count, static_cast<off_t>(offset));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return got < 0 ? errno : EIO;
        bytes += got;
        count -= static_cast<size_t>(got);
        offset += got;
    }
    return 0;
}

// Copies the source file to the end of the store; 0 or the errno.
int AppendDescriptor(int target, int source, int64_t& written)
{
    std::vector<unsigned char> piece(kCopyPiece);
    for (;;) {
        const ssize_t got = read(source, piece.data(), piece.size());
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return errno;
        if (got == 0)
            return 0;
        if (const int failure = WriteWhole(target, piece.data(), static_cast<size_t>(got)))
            return failure;
        written += got;
    }
}

}  // namespace

CPDFStreamStore::CPDFStreamStore()
{
    char folder[MAX_PATH];
    const DWORD length = GetTempPathA(sizeof folder, folder);
    std::string pattern = length > 0 && length < sizeof folder ? folder : "/tmp/";
    pattern += "zavstreamsXXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    m_fd = mkostemp(name.data(), O_CLOEXEC);
    if (m_fd < 0)
        ThrowSystemFailure("Can't create temporary stream file!", errno);
    // Unlinked at once: the descriptor keeps the bytes, and no name is left.
    unlink(name.data());
}

CPDFStreamStore::~CPDFStreamStore()
{
    if (m_fd >= 0)
        close(m_fd);
}

CPDFStoredSpan CPDFStreamStore::AppendFile(const char* path)
{
    const int source = open(path, O_RDONLY | O_CLOEXEC);
    if (source < 0)
        ThrowSystemFailure("Can't read temporary stream file!", errno);
    struct stat info {};
    if (fstat(source, &info) == 0 && info.st_size > INT_MAX) {
        close(source);
        ThrowTextException("Stream too large!");
    }
    CPDFStoredSpan span;
    span.offset = m_end;
    if (lseek(m_fd, m_end, SEEK_SET) < 0) {
        const int failure = errno;
        close(source);
        ThrowSystemFailure("Can't write temporary stream file!", failure);
    }
    const int failure = AppendDescriptor(m_fd, source, span.size);
    close(source);
    if (failure != 0 || span.size > INT_MAX) {
        // What was appended is given up: the next stream starts where it did.
        if (ftruncate(m_fd, m_end) != 0) {
            // The end stays where it was, so the orphaned bytes are only lost.
        }
        if (failure != 0)
            ThrowSystemFailure("Can't write temporary stream file!", failure);
        ThrowTextException("Stream too large!");
    }
    m_end += span.size;
    return span;
}

void CPDFStreamStore::CopyTo(const CPDFStoredSpan& span, std::ostream& stream) const
{
    std::vector<unsigned char> piece(static_cast<size_t>(std::min<int64_t>(span.size, kCopyPiece)));
    for (int64_t done = 0; done < span.size;) {
        const size_t count = static_cast<size_t>(std::min<int64_t>(span.size - done, kCopyPiece));
        if (const int failure = ReadWholeAt(m_fd, piece.data(), count, span.offset + done))
            ThrowSystemFailure("Can't read temporary stream file!", failure);
        stream.write(reinterpret_cast<const char*>(piece.data()), static_cast<std::streamsize>(count));
        done += static_cast<int64_t>(count);
    }
}

void CPDFStreamStore::ReadInto(const CPDFStoredSpan& span, ZAV::CArraySimple<unsigned char, 1>& bytes) const
{
    ZAV::CArraySimple<unsigned char, 1> read;
    read.SetSize(static_cast<int32_t>(span.size));
    if (const int failure = ReadWholeAt(m_fd, read.GetData(), static_cast<size_t>(span.size), span.offset))
        ThrowSystemFailure("Can't read temporary stream file!", failure);
    bytes = std::move(read);
}

}  // namespace ZAVPDF
