// A command that writes many files and logs each one (a picture a page, a
// page's text) keeps them in a placing batch while it runs, so that a file
// is put in place and logged only once it is on disk without waiting for
// the disk once a file (platform/files/PlacingBatch.h).
#pragma once

#include <functional>
#include <string>

namespace ZAV {

// The text of a failure that a file the disk did not take ends the command
// with; the system's reason follows it.
using FileNotKeptText = std::function<std::string(const std::string& fileName)>;

// Runs the job with a placing batch of its own. What the batch still holds
// when the job ends, well or by a failure, goes to disk then; a file the
// disk did not take throws notKept's text for that file with the reason,
// as a failed write of it would, in place of what the job threw.
void RunKeepingFilesOnDisk(const std::function<void()>& job, const FileNotKeptText& notKept);

}  // namespace ZAV
