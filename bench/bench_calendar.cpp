// Calendar PDF extraction: a 20-page registrar's calendar read by its layout, side by side with
// `pdftotext -layout` on the same file (target: within twice its time).

#include "bench.h"

#include "CalendarPdf.h"
#include "calendar/AcademicCalendarImport.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>

namespace {

double medianMs(int runs, const std::function<void()>& fn)
{
    QList<double> times;
    for (int i = 0; i < runs; ++i)
        times << bench::timeMs(fn);
    std::sort(times.begin(), times.end());
    return times.at(times.size() / 2);
}

} // namespace

BENCH_SCENARIO("calendar_pdf_extraction_20_pages")
{
    constexpr int pages = 20;
    constexpr int runs = 7;
    const QByteArray pdf = calendarpdf::write(calendarpdf::threeColumnCalendar(pages, true).pages);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("academic-calendar.pdf"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(pdf) != pdf.size())
        return;
    file.close();

    qsizetype events = 0;
    (void)AcademicCalendarImport::parsePDF(pdf, QString()); // warm-up: Poppler's one-time set-up
    const double ms = medianMs(runs, [&] {
        QFile input(path);
        input.open(QIODevice::ReadOnly);
        const auto result = AcademicCalendarImport::parsePDF(input.readAll(), QString());
        events = result ? result->size() : 0;
    });

    QString extra = QStringLiteral("\"events\":%1,\"bytes\":%2").arg(events).arg(pdf.size());
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty()) {
        extra += QStringLiteral(",\"pdftotext_ms\":null");
    } else {
        const auto runPdftotext = [&] {
            QProcess process;
            process.start(pdftotext, {QStringLiteral("-layout"), path, QStringLiteral("-")});
            process.waitForFinished(-1);
            (void)process.readAllStandardOutput();
        };
        runPdftotext();
        const double reference = medianMs(runs, runPdftotext);
        extra += QStringLiteral(",\"pdftotext_ms\":%1,\"ratio\":%2,\"target_ratio\":2")
                     .arg(reference, 0, 'f', 3)
                     .arg(ms / reference, 0, 'f', 2);
    }
    bench::report(QStringLiteral("calendar_pdf_extraction_20_pages"), pages, ms, extra);
}
