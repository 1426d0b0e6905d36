#include "tool/PageTextFile.h"

#include "foundation/text/String.h"
#include "foundation/text/TextException.h"
#include "platform/LastError.h"
#include "platform/files/AtomicFile.h"
#include "platform/files/PlacingBatch.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ZAV {

namespace {

// Cuts a failed append off; when even that fails, the append's failure is
// what is reported.
bool CutBack(int fd, off_t length)
{
    return ftruncate(fd, length) == 0;
}

}  // namespace

CPageTextFile::~CPageTextFile()
{
    Close();
}

std::string CPageTextFile::NoteFailure(const char* format, int err)
{
    String text;
    text.Format(format, m_name.c_str());
    char message[kSystemMessageBufferSize];
    const std::string failure = FormatSystemMessage(SetLastErrorFromErrno(err), text.GetText(), message);
    if (m_firstFailure.empty())
        m_firstFailure = failure;
    return failure;
}

void CPageTextFile::Fail(const char* format, int err)
{
    throw CTextException(0, NoteFailure(format, err).c_str(), FailureKindOfErrno(err));
}

void CPageTextFile::Open()
{
    // Made here, or there before: only a file this command made is removed
    // when it ends empty.
    m_fd = open(m_name.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_CLOEXEC, kNewFileMode);
    m_created = m_fd >= 0;
    if (m_fd < 0 && errno == EEXIST)
        m_fd = open(m_name.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    struct stat info;
    if (m_fd >= 0 && fstat(m_fd, &info) != 0) {
        close(m_fd);
        m_fd = -1;
    }
    if (m_fd < 0)
        Fail("Cannot open file '%s'!", errno);
    m_length = info.st_size;
}

void CPageTextFile::Append(const std::string& text)
{
    if (m_fd < 0)
        Open();
    if (const int failure = WriteWhole(m_fd, text.data(), text.size())) {
        // Half a page would read as the page's whole content.
        CutBack(m_fd, m_length);
        Fail("Can't write file '%s'!", failure);
    }
    m_length += static_cast<off_t>(text.size());
    // A text the disk did not take is not saved: within a placing batch,
    // what is reported after it waits until it is on disk.
    if (CPlacingBatch* batch = CPlacingBatch::Current())
        if (const int failure = batch->KeepOnDisk(m_fd, m_name))
            Fail("Can't write file '%s'!", failure);
}

bool CPageTextFile::Close()
{
    if (m_fd < 0)
        return true;
    const bool closed = close(m_fd) == 0;
    const int err = errno;
    m_fd = -1;
    if (m_created && m_length == 0)
        unlink(m_name.c_str());
    if (!closed)
        NoteFailure("Can't write file '%s'!", err);
    return closed;
}

}  // namespace ZAV
