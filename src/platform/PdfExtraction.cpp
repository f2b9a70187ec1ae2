#include "platform/PdfExtraction.h"

#include <QMetaObject>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace PdfExtraction {
namespace {

std::atomic<int> readingThreads = 0;

} // namespace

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
    if (m_progress)
        m_progress(index + 1, pageCount);
    return true;
}

// What the reading thread and the run share. The thread reaches the run only through post(), under
// the lock, and only while the run has not let go of it.
struct Run::Channel {
    std::mutex mutex;
    Run* run = nullptr; // null once cancelled or deleted
    std::shared_ptr<std::atomic<bool>> cancelled = std::make_shared<std::atomic<bool>>(false);

    // Queues call for the run's thread; it runs there only if the run still listens then.
    void post(std::function<void(Run&)> call, const std::shared_ptr<Channel>& self)
    {
        const std::lock_guard lock(mutex);
        if (!run)
            return;
        QMetaObject::invokeMethod(
            run,
            [self, call = std::move(call)] {
                if (self->run)
                    call(*self->run);
            },
            Qt::QueuedConnection);
    }

    void letGo()
    {
        cancelled->store(true);
        const std::lock_guard lock(mutex);
        run = nullptr;
    }
};

Run::Run(const Limits& limits, Work work, QObject* parent)
    : QObject(parent)
    , m_channel(std::make_shared<Channel>())
{
    m_channel->run = this;
    ++readingThreads;
    std::thread([channel = m_channel, limits, work = std::move(work)]() mutable {
        {
            Pace pace(limits, channel->cancelled, [&channel](int page, int pageCount) {
                channel->post([page, pageCount](Run& run) { emit run.progressed(page, pageCount); }, channel);
            });
            work(pace);
            work = nullptr; // what the work kept goes before the thread counts as ended
        }
        channel->post(
            [](Run& run) { emit run.finished(); }, channel);
        --readingThreads;
    }).detach();
}

Run::~Run()
{
    m_channel->letGo();
}

int threadsReading()
{
    return readingThreads.load();
}

void endProcessIfReading(int status)
{
    if (readingThreads.load() == 0)
        return;
    std::fflush(nullptr);
    std::_Exit(status);
}

} // namespace PdfExtraction
