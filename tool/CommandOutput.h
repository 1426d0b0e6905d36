// The output of a command that writes many files and tells of each in its
// log (-x, -s), in one object made where the command starts: the log's one
// descriptor, the placing batch that puts the files in place once they are
// on disk and writes the lines behind them (platform/files/PlacingBatch.h),
// and the stop (platform/StopSignals.h).
//
// The log is opened before anything else and kept to the end, as a log is
// without a batch: a named pipe, a log renamed or replaced while the command
// runs and a descriptor limit lowered meanwhile meet the descriptor opened
// here. Every log of the log's name, the document's own among them, sends
// its entries through this object, so that none can tell of a file ahead of
// it; lines go out whole, and a line closes the work of the files before it.
#pragma once

#include <exception>
#include <functional>
#include <string>
#include <variant>

#include "foundation/files/LogFile.h"
#include "platform/StopSignals.h"
#include "platform/files/FileOutput.h"
#include "platform/files/PlacingBatch.h"

namespace ZAV {

class CCommandOutput : private CLogGate {
public:
    explicit CCommandOutput(const CLogFile& log);
    // The logs of the name write on their own again, a line the job left
    // open included.
    ~CCommandOutput();
    CCommandOutput(const CCommandOutput&) = delete;
    CCommandOutput& operator=(const CCommandOutput&) = delete;

    // What the job's writers hand their files to.
    CFileOutput& Files() { return m_batch; }

    // Runs the job and ends it in one place (End), once everything it
    // handed over is on disk and in place with its lines.
    void Run(const std::function<void()>& job);

private:
    // The job ran to its end, or failed of itself (its own failure then
    // passes on).
    struct Completed {
        std::exception_ptr jobFailure;
    };
    // A file the disk did not take, or a line the log did not: the command
    // fails with that file's own text and the system's reason, whatever the
    // job made of it.
    struct Failed {
        PlacingFailure failure;
    };
    // A signal asked for a stop: what was finished is put in place with its
    // lines, the work under way leaves nothing, and the process ends by the
    // signal.
    struct Stopped {
        int signal;
    };
    using Ending = std::variant<Completed, Failed, Stopped>;

    void End(const Ending& ending);
    void Enter(const std::string& entry) override;
    [[noreturn]] void ThrowFailure(const PlacingFailure& failure) const;

    CLogFile m_log;
    // The entries of the line not yet ended.
    std::string m_openLine;
    CPlacingBatch m_batch;
    // Last: a stop may come as soon as it lives.
    CStopOnSignal m_stop;
};

}  // namespace ZAV
