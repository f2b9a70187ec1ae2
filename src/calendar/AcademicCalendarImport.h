#pragma once

// Reading the university's published academic calendar: the dated entries of its calendar PDF (three
// columns a page, each entry a date at the left with its description running to its right, down to
// the next date of the column), from the configured calendar page, a PDF it links to, or a PDF the
// advisor chose. Nothing here saves: the results go to the review of the screen.

#include "calendar/AcademicEvent.h"
#include "model/Result.h"
#include "platform/PdfExtractionProcess.h"
#include "platform/PdfPositionedText.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>

#include <chrono>
#include <functional>
#include <optional>

class QObject;

namespace AcademicCalendarImport {

struct ImportError {
    enum class Kind {
        invalidURL,
        noPDF,
        unreadablePDF,
        noEvents,
        badResponse,
        tooManyPages,
        tookTooLong,
        cancelled,
        unreadableChosenPDF,
        tooMuchText,
        readerFailed
    };
    Kind kind = Kind::unreadablePDF;
    // readerFailed: why the PDF reader ended without an answer (readerMissing, readerNotStarted,
    // outOfMemory or readerStopped).
    PdfExtraction::ReadError::Kind readerFailure = PdfExtraction::ReadError::Kind::readerStopped;

    static ImportError invalidURL() { return {Kind::invalidURL}; }
    static ImportError noPDF() { return {Kind::noPDF}; }
    static ImportError unreadablePDF() { return {Kind::unreadablePDF}; }
    static ImportError noEvents() { return {Kind::noEvents}; }
    static ImportError badResponse() { return {Kind::badResponse}; }
    static ImportError tooManyPages() { return {Kind::tooManyPages}; }
    static ImportError tookTooLong() { return {Kind::tookTooLong}; }
    static ImportError cancelled() { return {Kind::cancelled}; }
    static ImportError unreadableChosenPDF() { return {Kind::unreadableChosenPDF}; }
    static ImportError tooMuchText() { return {Kind::tooMuchText}; }
    static ImportError readerFailed(PdfExtraction::ReadError::Kind why) { return {Kind::readerFailed, why}; }

    // The text shown to the advisor.
    QString text() const;
    friend bool operator==(const ImportError&, const ImportError&) = default;
};

// Why an import ended without dates: one of the import's own errors, or a failure of the transfer or of
// the file system, described by the platform.
struct ImportFailure {
    std::optional<ImportError> importError;
    QString platformText; // when importError is empty

    ImportFailure(ImportError error)
        : importError(error)
    {}
    explicit ImportFailure(QString text)
        : platformText(std::move(text))
    {}

    QString text() const { return importError ? importError->text() : platformText; }
};

using EventsResult = Result<QList<AcademicEvent>, ImportError>;
using ImportResult = Result<QList<AcademicEvent>, ImportFailure>;

// The most pages read from a calendar PDF (a registrar's calendar has a few dozen), and the time its
// dates may take to read.
inline constexpr int maxCalendarPages = 500;
inline constexpr std::chrono::seconds calendarReadingBudget{20};

// Limits of every download and of a chosen file.
struct Limits {
    std::chrono::milliseconds silence{std::chrono::seconds(60)}; // a transfer this long without data fails
    qint64 maxBytes = 50 * 1024 * 1024; // a larger body is a bad response; a larger chosen file is not read
    PdfExtraction::Limits reading{maxCalendarPages, calendarReadingBudget}; // of the PDF's text
};

// The dates of a text made of runs of a date ("Sep 2, 2025") followed by its description, sorted by
// date. Text before the first date is ignored; a date with a blank description gives nothing.
QList<AcademicEvent> parseEventText(const QString& text, const QString& source);

// The dates of positioned pages laid out in three columns, sorted by date (same day: page order, then
// columns left to right, then top to bottom). Pages given as nothing are skipped. Fails with noEvents
// when no page holds a readable date with a description.
EventsResult parsePages(const QList<std::optional<PdfPositionedText::Page>>& pages, const QString& source);

// The dates of a calendar PDF; source goes into every date's sourceURL. Fails with unreadablePDF when
// the bytes are not a PDF, noEvents when it holds no readable date, and, at a pace, tooManyPages,
// tookTooLong or cancelled when the pace stops the reading. Runs on the caller's thread.
EventsResult parsePDF(const QByteArray& pdf, const QString& source);
EventsResult parsePDF(const QByteArray& pdf, const QString& source, PdfExtraction::Pace& pace);

// The https calendar PDFs linked from a page's HTML, in the page's order, resolved against its address.
QList<QUrl> calendarPDFLinks(const QString& html, const QUrl& pageURL);

using Completion = std::function<void(const ImportResult&)>;
// The page being read (from 1) of the PDF's pages; called on context's thread.
using Progress = std::function<void(int page, int pageCount)>;

// Reads a downloaded PDF in a reader process within reading, reporting progress, and calls done on
// context's thread with the dates of parsePDF, or tooManyPages, tookTooLong or tooMuchText when the
// reading was stopped, or readerFailed when the reader ended without an answer. Destroying context ends the
// reader at once: neither progress nor done is called afterwards.
void parsePDFInBackground(const QByteArray& pdf, const QString& source, QObject* context, Completion done,
                          const PdfExtraction::Limits& reading = Limits().reading, Progress progress = {});

// Reads the PDF file the advisor chose and its dates in a reader process as parsePDFInBackground, with
// an empty source. A file that is not a regular file, is larger than limits.maxBytes or cannot be read
// fails with the reason of readOutsideFile (OutsideFileError::text()); one that is not a PDF with
// unreadableChosenPDF.
void importChosenPDF(const QString& path, QObject* context, Completion done, const Limits& limits = {},
                     Progress progress = {});

// Downloads the calendar page at address (https only): a PDF served there is read at once; otherwise the
// first https calendar PDF linked from its HTML is downloaded and read. Calls done once on context's
// thread; destroying context first aborts the downloads and done is never called. Fails with invalidURL,
// badResponse (also for a body over limits.maxBytes), noPDF, unreadablePDF, noEvents, or the transfer's
// own failure (no connection, refused certificate, a redirect away from https, limits.silence without
// data), and the PDF's reading as parsePDFInBackground, reporting progress.
void importFromPage(const QString& address, QObject* context, Completion done, const Limits& limits = {},
                    Progress progress = {});

} // namespace AcademicCalendarImport
