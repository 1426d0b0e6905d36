// A command that writes many files and logs each one (a picture a page, a
// page's text) keeps them in a placing batch while it runs, so that a file
// is put in place and logged only once it is on disk without waiting for
// the disk once a file (platform/files/PlacingBatch.h). Such a command
// stopped by SIGTERM or SIGINT keeps what it finished
// (platform/StopSignals.h).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "foundation/files/LogFile.h"
#include "platform/files/PlacingBatch.h"

namespace ZAV {

// The text of a failure that a file the disk did not take ends the command
// with; the system's reason follows it.
using FileNotKeptText = std::function<std::string(const std::string& fileName)>;

// Runs the job with a placing batch of its own, handed to the job and to
// the logs, whose lines wait behind the files before them. What the batch
// still holds when the job ends, well or by a failure, goes to disk then;
// a file the disk did not take throws notKept's text for that file with
// the reason, as a failed write of it would, in place of what the job
// threw. A stop asked for while the job runs ends it before its next item;
// what it finished is put in place and the process ends by the signal.
void RunKeepingFilesOnDisk(const std::vector<CLogFile*>& logs, const std::function<void(CPlacingBatch&)>& job,
                           const FileNotKeptText& notKept);

}  // namespace ZAV
