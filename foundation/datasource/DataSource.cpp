/*
 * Reads and writes bytes through one of several back ends: a C file stream, a stream over a
 * borrowed descriptor, a mapped file, a memory block, a chunk buffer or user callbacks. Every Open
 * call first runs StartOpen, which closes what was open and clears the last error. It then clears
 * the back-end fields, sets its own, and ends with FinishOpen, which picks the function table for
 * the kind. Reads, writes, seeks and lengths then all dispatch through that table on the state
 * object, which ShareState can make two sources hold in common. ReadBlock and ReadAvailable hand
 * back a pointer into one reused read buffer, so the next read overwrites or replaces what it
 * points at.
 */
#include "foundation/datasource/DataSource.h"

#include "foundation/FoundationLimits.h"
#include "foundation/text/TextException.h"
#include "platform/CrtShims.h"
#include "platform/LastError.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace ZAV {

namespace {

const char* const kEndOfFile = "End of file reached while decoding.\n";

// Error codes carried by the text exceptions thrown below.
const int kCodeEndOfFile = 11;
const int kCodeReadBuffer = 15;
const int kCodeWriteFailed = 30;

}  // namespace

CDataSource::CDataSource(IProgressNotification* progress)
    : m_progress(progress), m_state(std::make_shared<CDataSourceState>()), m_textWriter(*this),
      m_chunks(CChunkBuffer::kDefaultChunkSize)
{
    // May throw when the initial read buffer cannot be allocated.
    ReserveReadBuffer(CDataSourceState::kInitialReadBuffer);
}

CDataSource::~CDataSource()
{
    Close();
}

void CDataSource::ShareState(CDataSource& other)
{
    // Both sources now read and write one state object, and the state this source had is released
    // unless something else still holds it.
    m_state = other.m_state;
}

bool CDataSource::Fail(const char* text)
{
    // Returns false so that callers can fail and set the error in one statement.
    m_lastError = String(text);
    return false;
}

void CDataSource::StartOpen()
{
    // A data source opened again lets go of what it had open.
    Close();
    m_lastError = String("");
}

void CDataSource::ResetBackEnd()
{
    // Only the back-end fields are cleared; the read buffer, the write buffer and the callbacks
    // stay as they were.
    CDataSourceState& s = *m_state;
    s.stream = nullptr;
    s.name.clear();
    s.base = nullptr;
    s.size = 0;
    s.position = 0;
    s.writtenSize = 0;
    s.writeFailure = 0;
}

void CDataSource::FinishOpen(int kind, bool writeMode)
{
    CDataSourceState& s = *m_state;
    s.kind = kind;
    s.backEnd = &DataSourceBackEndFor(kind);
    s.writeMode = writeMode;
    s.lastWasWrite = false;
    // The read count restarts, so progress fractions begin at zero for each open.
    s.bytesRead = 0;
    s.firstMarker = CDataSourceState::kFirstMarker;
    s.lastMarker = CDataSourceState::kLastMarker;
}

bool CDataSource::CheckName(const char* name)
{
    // A null, empty or overlong name is refused before any file call.
    if (!name || !*name || std::strlen(name) > kMaxFileNameLength)
        return Fail("Invalid Filename!");
    return true;
}

bool CDataSource::OpenFile(const char* name)
{
    StartOpen();
    if (!CheckName(name))
        return false;
    FILE* stream = nullptr;
    if (fopen_s(&stream, name, "rb") != 0 || !stream)
        return Fail(GetSystemErrorText(GetLastError()));
    struct stat info;
    // If fstat fails, the stream is kept as a regular file.
    if (fstat(fileno(stream), &info) == 0 && S_ISDIR(info.st_mode)) {
        // The C library opens a folder for reading; nothing can be read from it.
        std::fclose(stream);
        // Set so that GetLastError reports the same code as the message.
        SetLastError(ERROR_ACCESS_DENIED);
        return Fail(GetSystemErrorText(ERROR_ACCESS_DENIED));
    }
    ResetBackEnd();
    CDataSourceState& s = *m_state;
    s.stream = stream;
    s.name = name;
    FinishOpen(eFileIO, false);
    // Measured after FinishOpen, once the file back end is in place.
    s.size = CurrentFileLength(s);
    return true;
}

bool CDataSource::OpenFileForWriting(const char* name, bool update)
{
    StartOpen();
    if (!CheckName(name))
        return false;
    FILE* stream = nullptr;
    if (fopen_s(&stream, name, update ? "rb+" : "wb+") != 0 || !stream)
        return Fail(GetSystemErrorText(GetLastError()));
    FinishFileForWriting(stream, name, update);
    return true;
}

void CDataSource::FinishFileForWriting(FILE* stream, const char* name, bool update)
{
    ResetBackEnd();
    CDataSourceState& s = *m_state;
    s.stream = stream;
    s.name = name;
    // The write buffer is allocated once and kept for later opens. If the allocation fails, the
    // stream keeps its default buffering.
    if (!s.writeBuffer)
        s.writeBuffer.reset(new (std::nothrow) char[CDataSourceState::kFileWriteBuffer]);
    // setvbuf must come before any input or output on the stream, which is why it sits right after
    // the open.
    if (s.writeBuffer)
        std::setvbuf(stream, s.writeBuffer.get(), _IOFBF, CDataSourceState::kFileWriteBuffer);
    FinishOpen(eFileIO, true);
    // An updated file starts with the length it has; a new one is empty.
    if (update) {
        struct stat info;
        // If fstat fails, the written size starts at zero.
        s.writtenSize = fstat(fileno(stream), &info) == 0 ? static_cast<uint64_t>(info.st_size) : 0;
    }
    // Nothing was read: the first write needs no seek to change direction.
    s.lastWasWrite = true;
}

namespace {

// A C stream over a descriptor its owner keeps: closing the stream leaves
// the descriptor open, so that writing through a stream costs no second
// descriptor.
int DescriptorOf(void* cookie)
{
    return static_cast<int>(reinterpret_cast<intptr_t>(cookie));
}

ssize_t ReadBorrowed(void* cookie, char* buffer, size_t size)
{
    return read(DescriptorOf(cookie), buffer, size);
}

// The C library takes a short count for a failed write, errno telling why:
// the whole buffer goes, or the write failed.
ssize_t WriteBorrowed(void* cookie, const char* buffer, size_t size)
{
    size_t written = 0;
    while (written < size) {
        // EINTR retries the same slice. Example: for 100 bytes, a write of 60 followed by a
        // failure returns 60, with errno set.
        const ssize_t n = write(DescriptorOf(cookie), buffer + written, size - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // A zero-byte write would loop forever, so it is reported as EIO.
            errno = n == 0 ? EIO : errno;
            break;
        }
        written += static_cast<size_t>(n);
    }
    return static_cast<ssize_t>(written);
}

int SeekBorrowed(void* cookie, off64_t* offset, int whence)
{
    // The new offset is written back only on success, as the cookie interface expects.
    const off_t reached = lseek(DescriptorOf(cookie), *offset, whence);
    if (reached < 0)
        return -1;
    *offset = reached;
    return 0;
}

int CloseNothing(void*)
{
    return 0;
}

FILE* StreamOverBorrowed(int fd)
{
    const cookie_io_functions_t functions = {ReadBorrowed, WriteBorrowed, SeekBorrowed, CloseNothing};
    // The descriptor travels inside the cookie pointer itself, and "r+" lets the stream both read
    // and write.
    return fopencookie(reinterpret_cast<void*>(static_cast<intptr_t>(fd)), "r+", functions);
}

}  // namespace

bool CDataSource::OpenDescriptorForWriting(int fd, const char* name)
{
    StartOpen();
    if (!CheckName(name))
        return false;
    // A negative descriptor is reported as EBADF; otherwise errno from fopencookie gives the
    // reason.
    FILE* stream = fd >= 0 ? StreamOverBorrowed(fd) : nullptr;
    if (!stream) {
        SetLastErrorFromErrno(fd >= 0 ? errno : EBADF);
        return Fail(GetSystemErrorText(GetLastError()));
    }
    // Not an update, so the written size starts at zero, whatever the descriptor already holds.
    FinishFileForWriting(stream, name, false);
    return true;
}

bool CDataSource::MapFile(const char* name, MappedFileView& view)
{
    switch (MapFileReadOnly(name, view)) {
    case FileMapStep::Done:
        return true;
    case FileMapStep::OpenFailed:
        // The four common open errors get fixed texts, and any other code is reported by number.
        switch (GetLastError()) {
        case ERROR_FILE_NOT_FOUND:
            return Fail("File not found!");
        case ERROR_PATH_NOT_FOUND:
            return Fail("Path not found!");
        case ERROR_ACCESS_DENIED:
            return Fail("Access denied!");
        case ERROR_SHARING_VIOLATION:
            return Fail("Sharing violation!");
        default: {
            String text;
            text.Format("Error %d", static_cast<int>(GetLastError()));
            m_lastError = text;
            return false;
        }
        }
    case FileMapStep::MappingFailed:
        return Fail("Error CreateFileMapping! Maybe the file is empty!");
    // Falls out of the switch to the access-denied message below.
    case FileMapStep::ViewFailed:
        // A view that cannot be made is reported like a file that may not be read.
        break;
    }
    return Fail("Access denied!");
}

bool CDataSource::OpenMapped(const char* name)
{
    StartOpen();
    if (!CheckName(name))
        return false;
    MappedFileView view;
    if (!MapFile(name, view))
        return false;
    // AttachMemory sets the base and size as a memory source; the later FinishOpen then changes
    // the kind to a mapped file.
    AttachMemory(const_cast<unsigned char*>(view.data), view.size, false);
    CDataSourceState& s = *m_state;
    s.mapping = view;
    s.name = name;
    FinishOpen(eMappedFileIO, false);
    return true;
}

void CDataSource::AttachMemory(unsigned char* data, uint64_t size, bool writeMode)
{
    ResetBackEnd();
    CDataSourceState& s = *m_state;
    s.base = data;
    s.size = size;
    FinishOpen(eMemoryIO, writeMode);
}

bool CDataSource::OpenMemory(const void* data, size_t size)
{
    StartOpen();
    if (!data || size == 0)
        return Fail("Invalid Memory!");
    // Never written through: the write mode is off for this block.
    AttachMemory(static_cast<unsigned char*>(const_cast<void*>(data)), size, false);
    return true;
}

bool CDataSource::OpenMemoryForWriting(void* data, size_t capacity)
{
    StartOpen();
    if (!data || capacity == 0)
        return Fail("Invalid Memory!");
    AttachMemory(static_cast<unsigned char*>(data), capacity, true);
    return true;
}

bool CDataSource::OpenBinStream()
{
    StartOpen();
    ResetBackEnd();
    // The chunk buffer is emptied so that a reopened bin stream starts with no data.
    m_chunks.Reset();
    FinishOpen(eBinStreamIO, true);
    return true;
}

bool CDataSource::OpenCallbacks(const CDataSourceCallbacks& callbacks, void* user, bool forWriting)
{
    StartOpen();
    ResetBackEnd();
    CDataSourceState& s = *m_state;
    s.callbacks = callbacks;
    s.user = user;
    FinishOpen(eCallbackIO, forWriting);
    // Progress is reported against the length the callbacks know.
    s.size = GetLength();
    return true;
}

bool CDataSource::Close()
{
    CDataSourceState& s = *m_state;
    const bool closed = s.backEnd->close(s);
    // An errno recorded by a failed write surfaces as the last error once the stream is closed.
    if (s.writeFailure != 0)
        SetLastErrorFromErrno(s.writeFailure);
    return closed;
}

size_t CDataSource::Read(void* buffer, size_t count)
{
    // A zero count never reaches the back end.
    if (count == 0)
        return 0;
    CDataSourceState& s = *m_state;
    return s.backEnd->read(s, buffer, count);
}

bool CDataSource::Write(const void* data, size_t count)
{
    return Write(data, 1, count);
}

bool CDataSource::Write(const void* data, size_t itemSize, size_t count)
{
    CDataSourceState& s = *m_state;
    if (!s.writeMode)
        return false;
    uint64_t bytes = static_cast<uint64_t>(itemSize) * count;
    // Refuses a product that wrapped. Example: 2^32 × 2^32 wraps to 0, and 0 / 2^32 ≠ 2^32.
    if (count != 0 && bytes / count != itemSize)
        return false;
    return s.backEnd->write(s, m_chunks, data, itemSize, count);
}

void CDataSource::WriteChecked(const void* data, size_t count)
{
    // Throws with code 30 when the source is not in write mode, when the size overflows, or when
    // the back end fails.
    if (!Write(data, count))
        throw CTextException(kCodeWriteFailed, "Error writing to file!");
}

void CDataSource::WriteByte(unsigned char byte)
{
    WriteChecked(&byte, 1);
}

void CDataSource::WriteString(const String& text)
{
    // An empty text writes nothing, so it cannot fail.
    if (text.GetLength() > 0)
        WriteChecked(text.GetText(), text.GetLength());
}

bool CDataSource::SeekThroughBackEnd(int64_t offset, int origin)
{
    CDataSourceState& s = *m_state;
    return s.backEnd->seek(s, offset, origin);
}

uint64_t CDataSource::PositionThroughBackEnd()
{
    CDataSourceState& s = *m_state;
    return s.backEnd->position(s, m_chunks);
}

uint64_t CDataSource::LengthThroughBackEnd()
{
    CDataSourceState& s = *m_state;
    return s.backEnd->length(s, m_chunks);
}

bool CDataSource::IsEof()
{
    CDataSourceState& s = *m_state;
    return s.backEnd->isEof(s);
}

bool CDataSource::HasMoreData()
{
    CDataSourceState& s = *m_state;
    return s.backEnd->hasMoreData(s);
}

void CDataSource::ReserveReadBuffer(size_t count)
{
    CDataSourceState& s = *m_state;
    // The buffer only grows, and its contents are not kept when it does.
    if (s.readBufferCapacity >= count)
        return;
    // The old buffer is freed first, so a failed allocation leaves a capacity of zero rather than
    // a stale one.
    s.readBuffer.reset();
    s.readBufferCapacity = 0;
    s.readBuffer.reset(new (std::nothrow) unsigned char[count]);
    if (!s.readBuffer)
        throw CTextException(kCodeReadBuffer, "Error allocating read-buffer");
    s.readBufferCapacity = count;
}

void CDataSource::NotifyProgress(double fraction)
{
    if (m_progress)
        m_progress->OnProgress(fraction);
}

void CDataSource::CountRead(size_t count)
{
    CDataSourceState& s = *m_state;
    uint64_t before = s.bytesRead / 1024;
    s.bytesRead += count;
    // Progress is reported each time the total crosses a 1024-byte boundary. Example: 1000 read,
    // then 30 more gives 1030, which crosses the boundary and notifies. A size of zero reports 0.
    if (s.bytesRead / 1024 != before && m_progress) {
        double size = static_cast<double>(s.size);
        NotifyProgress(size > 0 ? static_cast<double>(s.bytesRead) / size : 0.0);
    }
}

bool CDataSource::KnownRemaining(uint64_t& remaining)
{
    if (!m_state->backEnd->lengthKnown(*m_state))
        return false;
    const uint64_t length = GetLength();
    const uint64_t position = GetPosition();
    // A position past the length gives zero remaining, not a wrapped value.
    remaining = position < length ? length - position : 0;
    return true;
}

const unsigned char* CDataSource::ReadBlock(size_t count)
{
    // The requested count is counted before reading, even if the read comes up short or throws.
    CountRead(count);
    // Only a count larger than the buffer a source starts with could drive
    // an allocation; small reads skip the length test and its system call.
    static_assert(kMaxReadBlockWithoutLength >= CDataSourceState::kInitialReadBuffer,
                  "a read within the initial buffer needs no length test");
    if (count > CDataSourceState::kInitialReadBuffer) {
        uint64_t remaining = 0;
        const bool lengthKnown = KnownRemaining(remaining);
        // A count beyond the data cannot be met: read what is there and
        // report the end, without first making room for the whole count.
        if (lengthKnown && count > remaining) {
            // Example: with 100 bytes remaining and a count of 5000, the 100 bytes are read into a
            // 100-byte buffer, and then the end-of-file error is thrown.
            size_t n = static_cast<size_t>(remaining);
            ReserveReadBuffer(n);
            Read(m_state->readBuffer.get(), n);
            throw CTextException(kCodeEndOfFile, kEndOfFile);
        }
        // With no known length, a count above the cap is refused before any allocation is made.
        if (!lengthKnown && count > kMaxReadBlockWithoutLength)
            throw CTextException(kCodeReadBuffer, "Error allocating read-buffer");
    }
    ReserveReadBuffer(count);
    unsigned char* buffer = m_state->readBuffer.get();
    size_t got = Read(buffer, count);
    // A short read that is not at the end hands back what came.
    if (got < count && (IsEof() || m_state->kind == eNoDataSource))
        throw CTextException(kCodeEndOfFile, kEndOfFile);
    return buffer;
}

const unsigned char* CDataSource::ReadAvailable(size_t& count)
{
    CountRead(count);
    uint64_t remaining = 0;
    size_t wanted = count;
    if (KnownRemaining(remaining))
        wanted = static_cast<size_t>(std::min<uint64_t>(wanted, remaining));
    else
        wanted = std::min(wanted, kMaxReadBlockWithoutLength);
    // At least one byte is reserved, so the returned pointer is usable even when nothing is read.
    ReserveReadBuffer(std::max<size_t>(wanted, 1));
    unsigned char* buffer = m_state->readBuffer.get();
    // On return, count holds what was actually read. Example: a request for 4096 with 10 remaining
    // reads at most 10.
    count = Read(buffer, wanted);
    return buffer;
}

const unsigned char* CDataSource::ReadByte()
{
    // The fixed-size readers share ReadBlock's end-of-file rules; callers assemble the returned
    // bytes themselves.
    return ReadBlock(1);
}

const unsigned char* CDataSource::ReadWord()
{
    return ReadBlock(2);
}

const unsigned char* CDataSource::ReadDWord()
{
    return ReadBlock(4);
}

}  // namespace ZAV
