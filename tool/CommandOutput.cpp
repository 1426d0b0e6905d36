#include "tool/CommandOutput.h"

#include "foundation/text/TextException.h"

#include <exception>

namespace ZAV {

namespace {

// The log, opened before the batch counts the descriptors it may take.
CLogFile OpenedLog(const CLogFile& log)
{
    CLogFile opened(log);
    opened.Open();
    return opened;
}

}  // namespace

CCommandOutput::CCommandOutput(const CLogFile& log)
    : m_log(OpenedLog(log)), m_batch(m_log), m_stop([this](int) { m_batch.KeepFinished(); })
{
    m_log.SendEntriesThrough(this);
}

CCommandOutput::~CCommandOutput()
{
    m_log.SendEntriesThrough(nullptr);
}

void CCommandOutput::Run(const std::function<void()>& job)
{
    std::exception_ptr jobFailure;
    try {
        job();
    } catch (...) {
        jobFailure = std::current_exception();
    }
    const int failed = m_batch.Finish();
    // The batch takes nothing more: what is logged from here goes straight
    // to the file, the failure's line among it.
    m_log.SendEntriesThrough(nullptr);
    if (failed) {
        const PlacingFailure failure = m_batch.Failure();
        ThrowWithReason(failure.text, failure.err);
    }
    if (jobFailure)
        std::rethrow_exception(jobFailure);
}

void CCommandOutput::Enter(const std::string& entry)
{
    if (m_batch.HoldText(entry)) {
        const PlacingFailure failure = m_batch.Failure();
        ThrowWithReason(failure.text, failure.err);
    }
}

}  // namespace ZAV
