// The output of a command that writes many files and tells of each in its
// log (-x, -s), in one object made where the command starts: the log's one
// descriptor, the placing batch that puts the files in place once they are
// on disk and writes the log's text behind them from a thread of its own
// (platform/files/PlacingBatch.h), and the stop (platform/StopSignals.h).
//
// The log is opened before anything else and kept to the end, as a log is
// without a batch: a named pipe, a log renamed or replaced while the command
// runs and a descriptor limit lowered meanwhile meet the descriptor opened
// here. Every log of the log's name, the document's own among them, sends
// its entries through this object, so that none can tell of a file ahead of
// it; lines go out whole, and a line closes the work of the files before it.
//
// Threads: the job's thread makes the object, runs the job through it and
// lets it go; the batch's thread writes the log; the stop runs on a thread
// of its own.
#pragma once

#include <functional>

#include "foundation/files/LogFile.h"
#include "platform/StopSignals.h"
#include "platform/files/FileOutput.h"
#include "platform/files/PlacingBatch.h"

namespace ZAV {

class CCommandOutput : private CLogGate {
public:
    explicit CCommandOutput(const CLogFile& log);
    // The logs of the name write on their own again.
    ~CCommandOutput();
    CCommandOutput(const CCommandOutput&) = delete;
    CCommandOutput& operator=(const CCommandOutput&) = delete;

    // What the job's writers hand their files to.
    CFileOutput& Files() { return m_batch; }

    // Runs the job and ends it in one place, once everything it handed over
    // is on disk and in place with its lines. A file the disk did not take,
    // or a line the log did not, fails the command with that file's own
    // text (the log's line that told of it left open for the failure to
    // end) and the system's reason, whatever the job made of it; else the
    // job's own failure, if any, passes on. A stop never returns here: what
    // was finished is put in place with its lines, the work under way
    // leaves nothing, and the process ends by the signal.
    void Run(const std::function<void()>& job);

private:
    void Enter(const std::string& entry) override;

    CLogFile m_log;
    CPlacingBatch m_batch;
    // Last: a stop may come as soon as it lives.
    CStopOnSignal m_stop;
};

}  // namespace ZAV
