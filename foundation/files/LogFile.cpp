#include "foundation/files/LogFile.h"

#include "foundation/files/FileHandle.h"
#include "foundation/files/FileUtils.h"
#include "foundation/text/TextException.h"
#include "platform/Shell.h"
#include "platform/files/PlacingBatch.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

namespace ZAV {

namespace {

const char* const kDashLine = "---------------------------------------------------";

bool BreaksTheLine(char c)
{
    const unsigned char u = static_cast<unsigned char>(c);
    return (u < 0x20 && c != '\t') || u == 0x7F;
}

// The text as one line of the log: see LogWrite.
std::string OneLogLine(const char* text, size_t length)
{
    std::string line;
    line.reserve(length);
    for (size_t i = 0; i < length; ++i) {
        if (!BreaksTheLine(text[i])) {
            line += text[i];
            continue;
        }
        line += ' ';
        if (text[i] == '\r' && i + 1 < length && text[i + 1] == '\n')
            ++i;
    }
    return line;
}

// The log of held lines: one handle for the lines of every copy of a log.
CLogFile& HeldLinesLog(const String& name)
{
    thread_local CLogFile log;
    if (std::strcmp(log.GetFileName().GetText(), name.GetText()) != 0)
        log.SetFileName(name);
    return log;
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

FILE* CLogFile::AppendingFile()
{
    if (!m_file) {
        m_file = std::fopen(m_name.GetText(), "a");
        if (!m_file) {
            String message;
            message.Format("Cannot open file '%s'!", m_name.GetText());
            ThrowTextException(message.GetText());
        }
    }
    return m_file;
}

void CLogFile::CloseFile()
{
    if (m_file)
        std::fclose(m_file);
    m_file = nullptr;
}

void CLogFile::LogWrite(const char* text, bool newline)
{
    if (IsOff())
        return;
    // A line must not tell of a file before the file is on disk: while a
    // placing batch holds files, the line waits behind them.
    CPlacingBatch* batch = CPlacingBatch::Current();
    if (batch && batch->Waiting()) {
        batch->Report([name = m_name, line = std::string(text ? text : ""), newline] {
            HeldLinesLog(name).Append(line.c_str(), newline);
        });
        return;
    }
    Append(text, newline);
}

void CLogFile::Append(const char* text, bool newline)
{
    FILE* file = AppendingFile();
    if (!text)
        text = "";
    size_t length = std::strlen(text);
    std::string line;
    if (std::find_if(text, text + length, BreaksTheLine) != text + length) {
        line = OneLogLine(text, length);
        text = line.c_str();
        length = line.size();
    }
    errno = 0;
    bool written = std::fwrite(text, 1, length, file) == length;
    if (newline)
        written = std::fputc('\n', file) != EOF && written;
    // A log that silently loses its lines (a full disk) would hide the very
    // failure it is meant to report.
    if (std::fflush(file) != 0 || !written) {
        const int failure = errno;
        CloseFile();
        String message;
        message.Format("Cannot write file '%s'!", m_name.GetText());
        ThrowErrno(message.GetText(), failure);
    }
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
    CFileHandle file;
    file.Open(m_name.GetText(), "w");
    file.Close();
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
