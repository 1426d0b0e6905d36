// The one place where a command that works through many items (pages,
// pictures, objects) decides what a failure of one item means.
//
// A fault of the item itself (a damaged page, a picture no coder takes) is
// that item's alone: its line goes to the log and the next item follows. A
// failure of the system (a full disk, a file-size limit, a read of the
// program's own temporary store) would meet every later item too: it ends
// the job at once, of the kind it was given where it struck.
#pragma once

#include <functional>

#include "foundation/files/LogFile.h"
#include "foundation/text/String.h"
#include "foundation/text/TextException.h"

namespace ZAV {

class CItemLoop {
public:
    // How a failure that ends the job reads.
    enum class EndingText {
        ItemLine,  // the item's line, which tells where the job ended
        OwnText,   // the failure's own text, as it came
    };

    // Makes the line of a failed item from the failure's text.
    using Describe = std::function<String(const char* failure)>;

    CItemLoop(CLogFile& log, EndingText ending) : m_log(log), m_ending(ending) {}

    // Runs one item's step: true when it succeeded. A fault of the item logs
    // its line (ending a line the step left open) and gives false; a system
    // failure is thrown on.
    bool Run(const std::function<void()>& step, const Describe& describe);

    // Runs the only item of a job (one page asked for): any failure ends
    // the job, told by the item's line, of the failure's kind.
    static void RunSole(const std::function<void()>& step, const Describe& describe);

    // The line of the first item that failed; empty while none did.
    const String& FirstFailure() const { return m_firstFailure; }

    // Throws the last item fault again as it came, for a caller to whom that
    // item turned out to be the whole job. Only after Run gave false.
    [[noreturn]] void RethrowLastFault() const;

private:
    CLogFile& m_log;
    EndingText m_ending;
    String m_firstFailure;
    CTextException m_lastFault{""};
};

}  // namespace ZAV
