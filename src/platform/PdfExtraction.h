#pragma once

// Reading a PDF off the GUI thread, within limits: a page count, a time budget and the advisor's
// cancel. Poppler gives no way to stop inside most of its text extraction, and one page can take
// minutes (a text run drawn thousands of times on one spot), so the reading runs on a thread of its
// own that nobody ever waits for: cancelling drops its result, and the thread ends by itself after
// the page it is in.

#include <QObject>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace PdfExtraction {

// Why a reading ended before its last page.
enum class Stop { tooManyPages, outOfTime, cancelled };

struct Limits {
    int maxPages = 500;
    std::chrono::milliseconds timeBudget{std::chrono::seconds(20)};
};

// The pace of one reading, handed to it on its thread: checked before every page (and, where Poppler
// allows, within one). Reports progress as it goes.
class Pace {
public:
    using Progress = std::function<void(int page, int pageCount)>;

    // The budget starts now. cancelled may be null (nothing cancels); progress may be empty.
    explicit Pace(const Limits& limits, std::shared_ptr<const std::atomic<bool>> cancelled = {},
                  Progress progress = {});

    // Whether a document of pageCount pages may be read at all; false (stop() = tooManyPages) beyond
    // the page limit.
    bool admits(int pageCount);
    // Before reading the page at index (from 0): false when the reading must stop (cancelled or out of
    // time; see stop()), otherwise reports page index + 1 of pageCount as progress.
    bool beforePage(int index, int pageCount);
    // Cancelled or out of time, without reporting anything: for checks inside a page.
    bool shouldAbort();

    // Why the reading stopped; none while it may go on.
    std::optional<Stop> stop() const { return m_stop; }

private:
    Limits m_limits;
    std::shared_ptr<const std::atomic<bool>> m_cancelled;
    Progress m_progress;
    std::chrono::steady_clock::time_point m_deadline;
    std::optional<Stop> m_stop;
};

// One reading on a thread of its own, seen from the thread that started it. The work runs at once;
// its progress and its end arrive as queued signals on the starting thread. Deleting the run (or its
// parent) cancels it and never waits for the thread: a late end is dropped.
class Run : public QObject {
    Q_OBJECT
public:
    using Work = std::function<void(Pace&)>;

    // Starts work on a new thread with a pace of limits. work keeps its result in state it owns
    // (shared with the caller, who reads it on finished()).
    Run(const Limits& limits, Work work, QObject* parent = nullptr);
    ~Run() override;

signals:
    // page (from 1) of pageCount is being read.
    void progressed(int page, int pageCount);
    // The work returned.
    void finished();

private:
    struct Channel;
    std::shared_ptr<Channel> m_channel;
};

// Starts work as a run owned by parent and hands what it returns to done on the starting thread;
// the run then deletes itself. Deleting the run (or parent) before cancels it: done is not called.
template<typename Result>
Run* read(const Limits& limits, std::function<Result(Pace&)> work, std::function<void(const Result&)> done,
          QObject* parent)
{
    auto outcome = std::make_shared<std::optional<Result>>();
    auto* run = new Run(
        limits, [outcome, work = std::move(work)](Pace& pace) { outcome->emplace(work(pace)); }, parent);
    QObject::connect(run, &Run::finished, run, [run, outcome, done = std::move(done)] {
        run->deleteLater();
        if (*outcome)
            done(**outcome);
    });
    return run;
}

// How many reading threads have not yet ended, cancelled ones included.
int threadsReading();

// Ends the process at once with status, without running the static destructors of the libraries,
// when a reading thread has not yet ended: a page may hold it for minutes, and it must neither delay
// quitting nor see Poppler's globals torn down under it. Returns otherwise. Call after the
// application's objects are gone.
void endProcessIfReading(int status);

} // namespace PdfExtraction
