#include "foundation/files/LogFile.h"

#include "foundation/files/FileUtils.h"
#include "foundation/text/TextException.h"
#include "platform/Shell.h"
#include "platform/files/AtomicFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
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

String TextOfFile(const char* format, const String& name)
{
    String text;
    text.Format(format, name.GetText());
    return text;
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
    explicit Channel(const String& fileName) : name(fileName) {}
    ~Channel()
    {
        if (fd >= 0)
            close(fd);
    }
    Channel(const Channel&) = delete;
    Channel& operator=(const Channel&) = delete;

    // The descriptor appended to, opened when first needed: 0, or the errno.
    int Opened()
    {
        if (fd < 0)
            fd = open(name.GetText(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, kNewFileMode);
        return fd < 0 ? errno : 0;
    }

    String name;
    int fd = -1;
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
    if (const int failure = m_channel->Opened())
        ThrowErrno(TextOfFile("Cannot open file '%s'!", m_channel->name).GetText(), failure);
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
    if (IsOff() || text.empty())
        return 0;
    if (const int failure = m_channel->Opened()) {
        failureText = TextOfFile("Cannot open file '%s'!", m_channel->name).GetText();
        return failure;
    }
    if (const int failure = WriteWhole(m_channel->fd, text.data(), text.size())) {
        failureText = TextOfFile("Cannot write file '%s'!", m_channel->name).GetText();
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
    const int fd = open(m_channel->name.GetText(), O_WRONLY | O_APPEND | O_CREAT | O_TRUNC | O_CLOEXEC, kNewFileMode);
    if (fd < 0)
        ThrowErrno(TextOfFile("Cannot open file '%s'!", m_channel->name).GetText(), errno);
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
