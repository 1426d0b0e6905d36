// The log: a text file that every message is appended to. The file stays open
// between messages (opening it per line cost more than the work it logs) and
// each message is written at once, so the file is complete at every moment,
// also after a crash. Copies write to the same file through a descriptor of
// their own; appending keeps their lines in the order they were written. An
// empty name turns every operation into nothing.
//
// A command that places its files through a placing batch hands the batch
// to its logs: a line then waits behind the files before it, and the log
// holds no descriptor between entries, so that however few descriptors the
// process has, the batch and the next file always find one.
#pragma once

#include "foundation/text/String.h"
#include "platform/files/PlacingBatch.h"

#include <string>

namespace ZAV {

class CLogFile : private CHeldLineWriter {
public:
    CLogFile() {}
    explicit CLogFile(const char* name) : m_name(name) {}
    CLogFile(const CLogFile& other) : m_name(other.m_name) {}
    CLogFile& operator=(const CLogFile& other);
    ~CLogFile() { CloseFile(); }

    void SetFileName(const String& name);
    const String& GetFileName() const { return m_name; }

    // Appends the text (never read as a format), then "\n" when newline is
    // set. Each entry stays on its line whatever it carries (a PDF object
    // printed into a message): a line break inside the text (CR, LF or CR LF)
    // becomes one blank, any other control character but the tab a blank.
    // Throws "Cannot open file '%s'!" or "Cannot write file '%s'!" with the
    // system's reason. While the placing batch handed to the log holds
    // files, the text waits behind them and goes out, in order, once they
    // are in place.
    void LogWrite(const char* text, bool newline);
    void LogWriteString(const String& text, bool newline);
    void LogWriteEmptyLine();
    // Empties the file.
    void LogClear();
    // The title block: a line of dashes, each title that is not empty, the
    // dashes again and an empty line; the file emptied first when clear is set.
    void LogStart(const String& title, const String& secondTitle, bool clear);
    // Opens a log that holds something with the desktop's application.
    void LogShow();

    // From now on (until null is handed) lines wait behind the files of
    // the batch, which must outlive the hand-over.
    void HoldLinesIn(CPlacingBatch* batch);

private:
    bool IsOff() const { return m_name.GetLength() == 0; }
    void WriteHeldText(const std::string& text) override;
    void Append(const std::string& text);
    // The descriptor appended to: the one held between entries, or, while
    // a batch is handed, one opened for this entry.
    int AppendingDescriptor();
    void CloseFile();

    String m_name;
    int m_fd = -1;
    CPlacingBatch* m_batch = nullptr;
};

}  // namespace ZAV
