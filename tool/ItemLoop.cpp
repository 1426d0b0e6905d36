/*
 * Runs one item's step inside a catch of CTextException: Run logs an item fault and returns false,
 * keeping the first failed line and the last fault, while RunSole rethrows every failure as the
 * item's line in the failure's own kind.
 */
#include "tool/ItemLoop.h"

namespace ZAV {

bool CItemLoop::Run(const std::function<void()>& step, const Describe& describe)
{
    try {
        step();
        return true;
    } catch (const CTextException& failure) {
        const String line = describe(failure.GetText());
        if (failure.IsSystemFailure()) {
            // OwnText rethrows the caught object unchanged, so both its text and its kind pass on
            // as they were.
            if (m_ending == EndingText::OwnText)
                throw;
            ThrowTextExceptionLike(failure, line.GetText());
        }
        m_log.LogWrite(line.GetText(), true);
        if (m_firstFailure.GetLength() == 0)
            m_firstFailure = line;
        m_lastFault = failure;
        return false;
    }
}

void CItemLoop::RunSole(const std::function<void()>& step, const Describe& describe)
{
    try {
        step();
    } catch (const CTextException& failure) {
        ThrowTextExceptionLike(failure, describe(failure.GetText()).GetText());
    }
}

void CItemLoop::RethrowLastFault() const
{
    throw m_lastFault;
}

}  // namespace ZAV
