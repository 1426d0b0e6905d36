// The log: a text file that every message is appended to. The file stays open
// between messages (opening it per line cost more than the work it logs) and
// each message is written at once, so the file is complete at every moment,
// also after a crash. Every log of one name in the process, copies and logs
// named alike, writes through one descriptor, so that their lines keep the
// order they were written in and a log costs one descriptor however many
// objects hold it. An empty name turns every operation into nothing.
//
// A command that places its output through one object (tool/CommandOutput.h)
// sends the entries of every log of its log's name through that object
// while it runs, so that no log can tell of a file before the file is on
// disk.
#pragma once

#include "foundation/text/String.h"
#include "platform/files/HeldLineWriter.h"

#include <memory>
#include <string>

namespace ZAV {

// Where the entries of every log of one name go while it is handed them.
class CLogGate {
public:
    // The entry as it goes into the file (on one line, with its line end
    // when it has one). A failure throws, as LogWrite does.
    virtual void Enter(const std::string& entry) = 0;

protected:
    ~CLogGate() = default;
};

class CLogFile : public CHeldLineWriter {
public:
    CLogFile();
    explicit CLogFile(const char* name);
    CLogFile(const CLogFile& other) = default;
    CLogFile& operator=(const CLogFile& other) = default;
    ~CLogFile();

    void SetFileName(const String& name);
    const String& GetFileName() const;

    // Appends the text (never read as a format), then "\n" when newline is
    // set. Each entry stays on its line whatever it carries (a PDF object
    // printed into a message): a line break inside the text (CR, LF or CR LF)
    // becomes one blank, any other control character but the tab a blank.
    // Throws "Cannot open file '%s'!" or "Cannot write file '%s'!" with the
    // system's reason. While a gate is handed the logs of the name, the
    // entry goes to it instead (also when the name is empty).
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

    // Opens the file now, so that its one descriptor is held from here on.
    // Throws as LogWrite does.
    void Open();
    // From now on (until null is handed) the entries of every log of this
    // name go to the gate, which must outlive the hand-over. The gate is
    // handed, and entries made, on one thread: the job's.
    void SendEntriesThrough(CLogGate* gate);
    // The gate's own write, from any thread: the text goes into the file as
    // it is. 0, or the errno with failureText set; a write the disk took in
    // part is cut back, so that the file ends where it ended before.
    int WriteHeldText(const std::string& text, std::string& failureText) override;

    struct Channel;

private:
    bool IsOff() const;
    void Append(const std::string& text);

    std::shared_ptr<Channel> m_channel;
};

}  // namespace ZAV
