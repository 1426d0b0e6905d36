/*
 * Runs a job with a placing batch that holds the given logs' lines while it lives, under a
 * stop-on-signal guard; whether the job returns or throws, the batch is flushed, a requested
 * signal ends the process, and a file that failed throws with notKept's text for its name.
 */
#include "tool/FilesOnDisk.h"

#include "foundation/text/TextException.h"
#include "platform/StopSignals.h"

namespace ZAV {

namespace {

// The logs' lines wait in the batch while it lives.
class CLinesHeld {
public:
    CLinesHeld(const std::vector<CLogFile*>& logs, CPlacingBatch& batch) : m_logs(logs)
    {
        for (CLogFile* log : m_logs)
            log->HoldLinesIn(&batch);
    }
    ~CLinesHeld()
    {
        for (CLogFile* log : m_logs)
            log->HoldLinesIn(nullptr);
    }
    CLinesHeld(const CLinesHeld&) = delete;
    CLinesHeld& operator=(const CLinesHeld&) = delete;

private:
    std::vector<CLogFile*> m_logs;
};

void KeepWaitingFiles(CPlacingBatch& batch, const FileNotKeptText& notKept)
{
    // Flushed before the signal check, so a stop still leaves the waiting files flushed first.
    const int failure = batch.Flush();
    if (CStopOnSignal::RequestedSignal())
        CStopOnSignal::EndByRequestedSignal();
    if (failure)
        ThrowWithReason(notKept(batch.FailedName()), failure);
}

}  // namespace

void RunKeepingFilesOnDisk(const std::vector<CLogFile*>& logs, const std::function<void(CPlacingBatch&)>& job,
                           const FileNotKeptText& notKept)
{
    const CStopOnSignal stop;
    CPlacingBatch batch;
    const CLinesHeld held(logs, batch);
    try {
        job(batch);
    } catch (...) {
        // A flush failure or a requested signal takes the place of the job's exception; only
        // otherwise is the job's exception rethrown.
        KeepWaitingFiles(batch, notKept);
        throw;
    }
    KeepWaitingFiles(batch, notKept);
}

}  // namespace ZAV
