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

CLogFile& CLogFile::operator=(const CLogFile& other)
{
    if (this != &other) {
        CloseFile();
        m_name = other.m_name;
    }
    return *this;
}

void CLogFile::SetFileName(const String& name)
{
    CloseFile();
    m_name = name;
}

void CLogFile::HoldLinesIn(CPlacingBatch* batch)
{
    CloseFile();
    m_batch = batch;
}

int CLogFile::AppendingDescriptor()
{
    if (m_fd < 0) {
        m_fd = open(m_name.GetText(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, kNewFileMode);
        if (m_fd < 0)
            ThrowErrno(TextOfFile("Cannot open file '%s'!", m_name).GetText(), errno);
    }
    return m_fd;
}

void CLogFile::CloseFile()
{
    if (m_fd >= 0)
        close(m_fd);
    m_fd = -1;
}

void CLogFile::LogWrite(const char* text, bool newline)
{
    if (IsOff())
        return;
    const std::string entry = LogEntry(text ? text : "", newline);
    // A line must not tell of a file before the file is on disk.
    if (m_batch)
        m_batch->HoldLine(*this, entry);
    else
        Append(entry);
}

void CLogFile::WriteHeldText(const std::string& text)
{
    Append(text);
}

void CLogFile::Append(const std::string& text)
{
    const int fd = AppendingDescriptor();
    const int failure = WriteWhole(fd, text.data(), text.size());
    // While a batch is handed, the descriptor is the entry's own.
    if (failure || m_batch)
        CloseFile();
    // A log that silently loses its lines (a full disk) would hide the very
    // failure it is meant to report.
    if (failure)
        ThrowErrno(TextOfFile("Cannot write file '%s'!", m_name).GetText(), failure);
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
    CloseFile();
    const int fd = open(m_name.GetText(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, kNewFileMode);
    if (fd < 0)
        ThrowErrno(TextOfFile("Cannot open file '%s'!", m_name).GetText(), errno);
    close(fd);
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
    if (IsOff() || GetFileSizeByName(m_name.GetText()) < 1)
        return;
    ShellExecuteA(nullptr, "Open", m_name.GetText(), nullptr, nullptr, SW_SHOWMAXIMIZED);
}

}  // namespace ZAV
