#include "tool/PageTextFile.h"

#include "foundation/text/String.h"
#include "foundation/text/TextException.h"
#include "platform/LastError.h"
#include "platform/files/AtomicFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ZAV {

namespace {

constexpr char kOpenFailure[] = "Cannot open file '%s'!";
constexpr char kWriteFailure[] = "Can't write file '%s'!";

std::string TextOfFile(const char* format, const std::string& name)
{
    String text;
    text.Format(format, name.c_str());
    return text.GetText();
}

// Cuts a failed append off; when even that fails, the append's failure is
// what is reported.
bool CutBack(int fd, off_t length)
{
    return ftruncate(fd, length) == 0;
}

// Made here (created set), or there before: only a file this command made
// is removed when it ends empty. -1 with errno set when neither opens.
int OpenForAppending(const std::string& name, bool& created)
{
    int fd = open(name.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_CLOEXEC, kNewFileMode);
    created = fd >= 0;
    if (fd < 0 && errno == EEXIST)
        fd = open(name.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    return fd;
}

}  // namespace

CPageTextFile::CPageTextFile(const std::string& name, CFileOutput* output)
    : m_name(name), m_output(output), m_writeFailureText(TextOfFile(kWriteFailure, name))
{
}

CPageTextFile::~CPageTextFile()
{
    Close();
}

std::string CPageTextFile::NoteFailure(const char* format, int err)
{
    char message[kSystemMessageBufferSize];
    const std::string failure =
        FormatSystemMessage(SetLastErrorFromErrno(err), TextOfFile(format, m_name).c_str(), message);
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
    const auto open = [&] {
        m_fd = OpenForAppending(m_name, m_created);
        return m_fd < 0 ? errno : 0;
    };
    int failure = m_output ? m_output->MakingRoom(open) : open();
    struct stat info = {};
    if (failure == 0 && fstat(m_fd, &info) != 0)
        failure = errno;
    if (failure) {
        if (m_fd >= 0)
            close(m_fd);
        m_fd = -1;
        Fail(kOpenFailure, failure);
    }
    m_length = info.st_size;
    m_keptLength = m_length;
}

void CPageTextFile::Append(const std::string& text)
{
    if (m_fd < 0)
        Open();
    // A text the disk did not take is not saved: through an output, what is
    // logged after it waits until it is on disk.
    if (const int failure = m_output ? m_output->Append(*this, text, m_name, m_writeFailureText) : AppendNow(text))
        Fail(kWriteFailure, failure);
}

int CPageTextFile::AppendNow(const std::string& bytes)
{
    if (const int failure = WriteWhole(m_fd, bytes.data(), bytes.size())) {
        // Half a page would read as the page's whole content.
        CutBack(m_fd, m_length);
        return failure;
    }
    m_length += static_cast<off_t>(bytes.size());
    return 0;
}

void CPageTextFile::NotKeptOnDisk()
{
    // The cut itself is made to last; a disk that loses that too leaves
    // the file as it can.
    const bool isOpen = m_fd >= 0;
    const bool cut = isOpen ? ftruncate(m_fd, m_keptLength) == 0 : truncate(m_name.c_str(), m_keptLength) == 0;
    if (cut && isOpen)
        fsync(m_fd);
    m_length = m_keptLength;
    if (m_created && m_keptLength == 0) {
        unlink(m_name.c_str());
        SyncFolderOf(m_name);
        // Not made again by this command's later appends' close.
        m_created = false;
    }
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
        NoteFailure(kWriteFailure, err);
    return closed;
}

}  // namespace ZAV
