/*
 * Starts threads and turns each refusal into a message. While refusedStarts, the count of living
 * ThreadStartsRefused objects, is above zero, every start fails with the system's text for EAGAIN.
 */
#include "model/Parallel.h"

#include "model/OutsideFile.h"

#include <cerrno>
#include <new>
#include <system_error>

namespace {

std::atomic<int> refusedStarts{0};

} // namespace

Result<std::thread, QString> startThread(std::function<void()> work)
{
    if (refusedStarts.load() > 0)
        return fail(systemErrorText(EAGAIN));
    try {
        return std::thread(std::move(work));
    } catch (const std::system_error& e) {
        // Codes of the system's categories are errno values here, so their text is the system's;
        // other codes fall back to what().
        if (e.code().category() == std::generic_category() || e.code().category() == std::system_category())
            return fail(systemErrorText(e.code().value()));
        return fail(QString::fromLocal8Bit(e.what()));
    } catch (const std::bad_alloc&) {
        return fail(systemErrorText(ENOMEM));
    }
}

ThreadStartsRefused::ThreadStartsRefused()
{
    ++refusedStarts;
}

ThreadStartsRefused::~ThreadStartsRefused()
{
    --refusedStarts;
}
