#pragma once

// The limits of reading a PDF: a page count, a time budget, the size of what the reading returns and
// the memory it may take, and the pace that keeps a reading within the first two as it goes. Poppler
// gives no way to stop inside most of its text extraction, and one page can take minutes (a text run
// drawn thousands of times on one spot), so the application reads a PDF in a reader process of its
// own (PdfExtractionProcess.h), which it ends on a stop or at the budget; the pace runs there.

#include <QtGlobal>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace PdfExtraction {

// Why a reading ended before its last page.
// tooMuchText: what the reading returned outgrew Limits::maxOutputBytes.
enum class Stop { tooManyPages, outOfTime, cancelled, tooMuchText };

struct Limits {
    int maxPages = 500;
    std::chrono::milliseconds timeBudget{std::chrono::seconds(20)};
    qint64 maxOutputBytes = 64 * 1024 * 1024;     // of the text a reading returns, as it is sent
    qint64 maxMemoryBytes = 1024LL * 1024 * 1024; // address space of the reader process
};

// The pace of one reading, handed to it where it runs: checked before every page (and, where Poppler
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

} // namespace PdfExtraction
