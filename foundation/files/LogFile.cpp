#include "foundation/files/LogFile.h"

#include "foundation/files/FileUtils.h"
#include "foundation/text/TextException.h"
#include "platform/Shell.h"
#include "platform/files/AtomicFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <string>
#include <unistd.h>
#include <iterator>
#include <map>
#include <mutex>

namespace ZAV {

namespace {

const char* const kDashLine = "---------------------------------------------------";

bool BreaksTheLine(char c)
{
    const unsigned char u = static_cast<unsigned char>(c);
    return (u < 0x20 && c != '\t') || u == 0x7F;
}

// Made on whichever thread writes the log: a std::string, never a String,
// whose allocations the job's thread keeps to itself.
std::string OpenFailureText(const std::string& name)
{
    return "Cannot open file '" + name + "'!";
}

std::string WriteFailureText(const std::string& name)
{
    return "Cannot write file '" + name + "'!";
}

// The length to cut a failed write back to, -1 for a file that has none
// (a named pipe, a terminal).
off_t LengthToKeep(int fd)
{
    struct stat info;
    return fstat(fd, &info) == 0 && S_ISREG(info.st_mode) ? info.st_size : -1;
}

// A cut that fails too leaves the write's failure as the one reported.
bool CutBack(int fd, off_t length)
{
    return ftruncate(fd, length) == 0;
}

// The bytes go in whole lines: a write the disk took in part is cut back to
// the last line end it took, so that the file ends with a whole line. 0, or
// the errno of the write.
int AppendWhole(int fd, const std::string& text)
{
    const off_t before = LengthToKeep(fd);
    size_t written = 0;
    int failure = 0;
    while (written < text.size() && failure == 0) {
        const ssize_t n = write(fd, text.data() + written, text.size() - written);
        if (n > 0)
            written += static_cast<size_t>(n);
        else if (n == 0)
            failure = EIO;
        else if (errno != EINTR)
            failure = errno;
    }
    if (failure && before >= 0) {
        const size_t lastLineEnd = written > 0 ? text.rfind('\n', written - 1) : std::string::npos;
        CutBack(fd, before + static_cast<off_t>(lastLineEnd == std::string::npos ? 0 : lastLineEnd + 1));
    }
    return failure;
}

// The entry as it goes into the log: the text on one line (see LogWrite),
// then the line end when asked for.
std::string LogEntry(const char* text, bool newline)
{
    const size_t length = std::strlen(text);
    std::string entry;
    entry.reserve(length + 1);
    for (size_t i = 0; i < length; ++i) {
        if (!BreaksTheLine(text[i])) {
            entry += text[i];
            continue;
        }
        entry += ' ';
        if (text[i] == '\r' && i + 1 < length && text[i + 1] == '\n')
            ++i;
    }
    if (newline)
        entry += '\n';
    return entry;
}

}  // namespace

// One file and its descriptor, shared by every log of its name.
struct CLogFile::Channel {
    explicit Channel(const String& fileName) : name(fileName), path(fileName.ToStdString()) {}
    ~Channel()
    {
        if (fd >= 0)
            close(fd);
    }
    Channel(const Channel&) = delete;
    Channel& operator=(const Channel&) = delete;

    // The descriptor appended to, opened when first needed: 0, or the errno.
    // Under fdMutex.
    int Opened()
    {
        if (fd < 0)
            fd = open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, kNewFileMode);
        return fd < 0 ? errno : 0;
    }

    // Read on the job's thread only; path on any.
    const String name;
    const std::string path;
    // Guards fd: the job's thread opens and empties the file, a command's
    // output writes it from a thread of its own.
    std::mutex fdMutex;
    int fd = -1;
    // Handed and read on the job's thread only.
    CLogGate* gate = nullptr;
};

namespace {

// The channels of the logs alive, by name. Made on first use: a log may be
// made while the program's statics are.
struct Channels {
    std::mutex mutex;
    std::map<std::string, std::weak_ptr<CLogFile::Channel>> named;
};

Channels& KnownChannels()
{
    static Channels* channels = new Channels;
    return *channels;
}

std::shared_ptr<CLogFile::Channel> ChannelNamed(const String& name)
{
    Channels& channels = KnownChannels();
    const std::lock_guard<std::mutex> lock(channels.mutex);
    std::shared_ptr<CLogFile::Channel> channel = channels.named[name.ToStdString()].lock();
    if (channel)
        return channel;
    // The names no log holds any more go when a new one comes.
    for (auto it = channels.named.begin(); it != channels.named.end();)
        it = it->second.expired() ? channels.named.erase(it) : std::next(it);
    channel = std::make_shared<CLogFile::Channel>(name);
    channels.named[name.ToStdString()] = channel;
    return channel;
}

}  // namespace

CLogFile::CLogFile() : m_channel(ChannelNamed(String("")))
{
}

CLogFile::CLogFile(const char* name) : m_channel(ChannelNamed(String(name)))
{
}

CLogFile::~CLogFile() = default;

void CLogFile::SetFileName(const String& name)
{
    m_channel = ChannelNamed(name);
}

const String& CLogFile::GetFileName() const
{
    return m_channel->name;
}

bool CLogFile::IsOff() const
{
    return m_channel->name.GetLength() == 0;
}

void CLogFile::Open()
{
    if (IsOff())
        return;
    const std::lock_guard<std::mutex> lock(m_channel->fdMutex);
    if (const int failure = m_channel->Opened())
        ThrowErrno(OpenFailureText(m_channel->path).c_str(), failure);
}

void CLogFile::SendEntriesThrough(CLogGate* gate)
{
    m_channel->gate = gate;
}

void CLogFile::LogWrite(const char* text, bool newline)
{
    // A log without a name still tells its gate where its lines end.
    if (IsOff() && !m_channel->gate)
        return;
    const std::string entry = LogEntry(text ? text : "", newline);
    if (m_channel->gate)
        m_channel->gate->Enter(entry);
    else
        Append(entry);
}

int CLogFile::WriteHeldText(const std::string& text, std::string& failureText)
{
    if (m_channel->path.empty() || text.empty())
        return 0;
    const std::lock_guard<std::mutex> lock(m_channel->fdMutex);
    if (const int failure = m_channel->Opened()) {
        failureText = OpenFailureText(m_channel->path);
        return failure;
    }
    if (const int failure = AppendWhole(m_channel->fd, text)) {
        failureText = WriteFailureText(m_channel->path);
        return failure;
    }
    return 0;
}

void CLogFile::Append(const std::string& text)
{
    std::string failureText;
    // A log that silently loses its lines (a full disk) would hide the very
    // failure it is meant to report.
    if (const int failure = WriteHeldText(text, failureText))
        ThrowErrno(failureText.c_str(), failure);
}

void CLogFile::LogWriteString(const String& text, bool newline)
{
    LogWrite(text.GetText(), newline);
}

void CLogFile::LogWriteEmptyLine()
{
    LogWrite("", true);
}

void CLogFile::LogClear()
{
    if (IsOff())
        return;
    // The descriptor that empties the file is the one kept: a reader of a
    // named pipe sees one writer from the first line to the last.
    const std::lock_guard<std::mutex> lock(m_channel->fdMutex);
    const int fd = open(m_channel->path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_TRUNC | O_CLOEXEC, kNewFileMode);
    if (fd < 0)
        ThrowErrno(OpenFailureText(m_channel->path).c_str(), errno);
    if (m_channel->fd >= 0)
        close(m_channel->fd);
    m_channel->fd = fd;
}

void CLogFile::LogStart(const String& title, const String& secondTitle, bool clear)
{
    if (clear)
        LogClear();
    LogWrite(kDashLine, true);
    if (title.GetLength() > 0)
        LogWrite(title.GetText(), true);
    if (secondTitle.GetLength() > 0)
        LogWrite(secondTitle.GetText(), true);
    LogWrite(kDashLine, true);
    LogWrite("", true);
}

void CLogFile::LogShow()
{
    if (IsOff() || GetFileSizeByName(m_channel->name.GetText()) < 1)
        return;
    ShellExecuteA(nullptr, "Open", m_channel->name.GetText(), nullptr, nullptr, SW_SHOWMAXIMIZED);
}

}  // namespace ZAV
