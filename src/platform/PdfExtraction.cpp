/*
 * Tracks one reading's stop reason. The first reason set is kept, because each check sets m_stop
 * only while it is empty.
 */
#include "platform/PdfExtraction.h"

namespace PdfExtraction {

Pace::Pace(const Limits& limits, std::shared_ptr<const std::atomic<bool>> cancelled, Progress progress)
    : m_limits(limits)
    , m_cancelled(std::move(cancelled))
    , m_progress(std::move(progress))
    , m_deadline(std::chrono::steady_clock::now() + limits.timeBudget)
{}

bool Pace::admits(int pageCount)
{
    if (pageCount > m_limits.maxPages && !m_stop)
        m_stop = Stop::tooManyPages;
    return !m_stop;
}

// Cancellation is checked before the deadline, so a cancelled reading that is also past its budget
// reports cancelled.
bool Pace::shouldAbort()
{
    if (!m_stop && m_cancelled && m_cancelled->load())
        m_stop = Stop::cancelled;
    if (!m_stop && std::chrono::steady_clock::now() >= m_deadline)
        m_stop = Stop::outOfTime;
    return m_stop.has_value();
}

bool Pace::beforePage(int index, int pageCount)
{
    if (shouldAbort())
        return false;
    // Progress counts pages from 1.
    if (m_progress)
        m_progress(index + 1, pageCount);
    return true;
}

} // namespace PdfExtraction
