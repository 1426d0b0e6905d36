#include "tool/CommandOutput.h"

#include "foundation/text/TextException.h"
#include "platform/Visitor.h"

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
    : m_log(OpenedLog(log)), m_stop([this](int signal) { End(Stopped{signal}); })
{
    m_log.SendEntriesThrough(this);
}

CCommandOutput::~CCommandOutput()
{
    m_log.SendEntriesThrough(nullptr);
    if (m_openLine.empty())
        return;
    // The line a failure ends (its text follows it).
    std::string failureText;
    m_log.WriteHeldText(m_openLine, failureText);
}

void CCommandOutput::Run(const std::function<void()>& job)
{
    std::exception_ptr jobFailure;
    try {
        job();
    } catch (...) {
        jobFailure = std::current_exception();
    }
    m_batch.Flush();
    const PlacingFailure failure = m_batch.Failure();
    if (failure.err)
        End(Failed{failure});
    else
        End(Completed{jobFailure});
}

void CCommandOutput::End(const Ending& ending)
{
    std::visit(Visitor{[&](const Completed& completed) {
                           if (completed.jobFailure)
                               std::rethrow_exception(completed.jobFailure);
                       },
                       [&](const Failed& failed) { ThrowFailure(failed.failure); },
                       [&](const Stopped& stopped) {
                           m_batch.KeepFinished();
                           CStopOnSignal::EndBySignal(stopped.signal);
                       }},
               ending);
}

void CCommandOutput::ThrowFailure(const PlacingFailure& failure) const
{
    ThrowWithReason(failure.text, failure.err);
}

void CCommandOutput::Enter(const std::string& entry)
{
    m_openLine += entry;
    if (entry.empty() || entry.back() != '\n')
        return;
    std::string line;
    line.swap(m_openLine);
    if (m_batch.HoldLine(m_log, line))
        ThrowFailure(m_batch.Failure());
}

}  // namespace ZAV
