#include "calendar/views/CalendarImportRun.h"

#include <QCoreApplication>
#include <QPointer>

#include <utility>

namespace {

QPointer<CalendarImportRun>& running()
{
    static QPointer<CalendarImportRun> run;
    return run;
}

} // namespace

CalendarImportRun::CalendarImportRun()
    : QObject(QCoreApplication::instance())
{}

CalendarImportRun* CalendarImportRun::current()
{
    return running();
}

CalendarImportRun* CalendarImportRun::begin()
{
    if (CalendarImportRun* previous = running())
        previous->stop();
    running() = new CalendarImportRun;
    return running();
}

CalendarImportRun* CalendarImportRun::startFromPage(const QString& address)
{
    CalendarImportRun* run = begin();
    // The run is the import's context: deleting it cancels what is left of the import.
    AcademicCalendarImport::importFromPage(
        address, run, [run](const auto& result) { run->finish(result); }, {},
        [run](int page, int pageCount) { run->progress(page, pageCount); });
    return run;
}

CalendarImportRun* CalendarImportRun::startChosenPDF(const QString& path)
{
    CalendarImportRun* run = begin();
    AcademicCalendarImport::importChosenPDF(
        path, run, [run](const auto& result) { run->finish(result); }, {},
        [run](int page, int pageCount) { run->progress(page, pageCount); });
    return run;
}

AcademicCalendarImport::ImportResult CalendarImportRun::takeResult()
{
    Q_ASSERT(m_result);
    if (running() == this)
        running() = nullptr;
    disconnect();
    deleteLater(); // it may still be delivering this result
    return *std::exchange(m_result, std::nullopt);
}

void CalendarImportRun::stop()
{
    if (running() == this)
        running() = nullptr;
    disconnect();
    delete this;
}

void CalendarImportRun::progress(int page, int pageCount)
{
    m_page = page;
    m_pageCount = pageCount;
    emit progressed(page, pageCount);
}

void CalendarImportRun::finish(const AcademicCalendarImport::ImportResult& result)
{
    m_result = result;
    emit finished();
}
