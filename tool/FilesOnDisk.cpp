#include "tool/FilesOnDisk.h"

#include "foundation/text/TextException.h"
#include "platform/files/PlacingBatch.h"

namespace ZAV {

namespace {

void KeepWaitingFiles(CPlacingBatch& batch, const FileNotKeptText& notKept)
{
    if (const int failure = batch.Flush())
        ThrowErrno(notKept(batch.FailedName()).c_str(), failure);
}

}  // namespace

void RunKeepingFilesOnDisk(const std::function<void()>& job, const FileNotKeptText& notKept)
{
    CPlacingBatch batch;
    try {
        job();
    } catch (...) {
        KeepWaitingFiles(batch, notKept);
        throw;
    }
    KeepWaitingFiles(batch, notKept);
}

}  // namespace ZAV
