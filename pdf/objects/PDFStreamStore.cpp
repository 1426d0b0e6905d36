#include "pdf/objects/PDFStreamStore.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

#include "foundation/text/TextException.h"
#include "platform/files/AtomicFile.h"
#include "platform/files/Files.h"
#include "platform/files/UnnamedFile.h"

namespace ZAVPDF {

namespace {

// The piece a copy moves at a time: large enough for few system calls,
// small beside any picture.
constexpr size_t kCopyPiece = 1 << 20;

[[noreturn]] void ThrowReadFailure(int err)
{
    ThrowSystemReadFailure("Can't read temporary stream file!", err);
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

std::string TemporaryFolder()
{
    char folder[MAX_PATH];
    const DWORD length = GetTempPathA(sizeof folder, folder);
    return length > 0 && length < sizeof folder ? std::string(folder) : std::string("/tmp/");
}

}  // namespace

CPDFStreamStore::CPDFStreamStore() : CPDFStreamStore(TemporaryFolder())
{
}

CPDFStreamStore::CPDFStreamStore(const std::string& folder) : m_fd(CreateUnnamedFile(folder))
{
}

CPDFStreamStore::~CPDFStreamStore()
{
    if (m_fd >= 0)
        close(m_fd);
}

bool CPDFStreamStore::OpenSink()
{
    if (!TakesStreams() || m_sinkOpen)
        return false;
    m_sinkOpen = true;
    return true;
}

int CPDFStreamStore::WriteAt(int64_t offset, const unsigned char* bytes, size_t count)
{
    if (lseek(m_fd, static_cast<off_t>(offset), SEEK_SET) < 0)
        return errno;
    return WriteWhole(m_fd, bytes, count);
}

void CPDFStreamStore::ReadAt(int64_t offset, unsigned char* bytes, size_t count) const
{
    if (const int failure = ReadWholeAt(m_fd, bytes, count, offset))
        ThrowReadFailure(failure);
}

void CPDFStreamStore::CloseSink(int64_t newEnd)
{
    m_sinkOpen = false;
    if (newEnd > m_end) {
        m_end = newEnd;
        return;
    }
    // Bytes past the end are given back; should the file keep them, they
    // are only lost room, as the next stream writes over them.
    if (ftruncate(m_fd, m_end) != 0) {
    }
}

void CPDFStreamStore::CopyTo(const CPDFStoredSpan& span, std::ostream& stream) const
{
    std::vector<unsigned char> piece(static_cast<size_t>(std::min<int64_t>(span.size, kCopyPiece)));
    for (int64_t done = 0; done < span.size;) {
        const size_t count = static_cast<size_t>(std::min<int64_t>(span.size - done, kCopyPiece));
        ReadAt(span.offset + done, piece.data(), count);
        stream.write(reinterpret_cast<const char*>(piece.data()), static_cast<std::streamsize>(count));
        done += static_cast<int64_t>(count);
    }
}

void CPDFStreamStore::ReadInto(const CPDFStoredSpan& span, ZAV::CArraySimple<unsigned char, 1>& bytes) const
{
    ZAV::CArraySimple<unsigned char, 1> read;
    read.SetSize(static_cast<int32_t>(span.size));
    ReadAt(span.offset, read.GetData(), static_cast<size_t>(span.size));
    bytes = std::move(read);
}

}  // namespace ZAVPDF
