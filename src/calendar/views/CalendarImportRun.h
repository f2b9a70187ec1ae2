#pragma once

#include "calendar/AcademicCalendarImport.h"

#include <QObject>

#include <optional>

// One import of the academic calendar (a download of the configured page or a chosen PDF) that
// outlives the screen which started it: leaving the Academic Calendar section lets the reading go
// on, and the screen shown next follows its progress, or takes its result when it ended meanwhile.
// At most one runs at a time. The application owns it; stop() or taking the result ends it.
class CalendarImportRun : public QObject {
    Q_OBJECT
public:
    // The run still going, or ended with its result not yet taken; null when there is none.
    static CalendarImportRun* current();
    // Starts a run (the current one, if any, is stopped first).
    static CalendarImportRun* startFromPage(const QString& address);
    static CalendarImportRun* startChosenPDF(const QString& path);

    bool isFinished() const { return m_result.has_value(); }
    // The page being read (from 1) and the PDF's page count; 0 and 0 before the reading starts.
    int page() const { return m_page; }
    int pageCount() const { return m_pageCount; }

    // The result of a finished run, which then goes away (later: it may still be delivering).
    AcademicCalendarImport::ImportResult takeResult();
    // Cancels the run at once: nothing of it arrives afterwards.
    void stop();

signals:
    void progressed(int page, int pageCount);
    void finished();

private:
    CalendarImportRun();
    static CalendarImportRun* begin();
    void progress(int page, int pageCount);
    void finish(const AcademicCalendarImport::ImportResult& result);

    int m_page = 0;
    int m_pageCount = 0;
    std::optional<AcademicCalendarImport::ImportResult> m_result;
};
