// Calendar PDF extraction: a 20-page registrar's calendar read by its layout, side by side with
// `pdftotext -layout` on the same file (target: within twice its time), and as the screen reads a
// chosen file, in the reader process. Each side runs `runs`
// times, in turn, after one untimed run, and reports its median and best.

#include "bench.h"

#include "CalendarPdf.h"
#include "calendar/AcademicCalendarImport.h"

#include <QEventLoop>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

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
    std::vector<bench::Side> sides{[&]() -> std::optional<double> {
        return bench::timeMs([&] {
            QFile input(path);
            input.open(QIODevice::ReadOnly);
            const auto result = AcademicCalendarImport::parsePDF(input.readAll(), QString());
            events = result ? result->size() : 0;
        });
    }};
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (!pdftotext.isEmpty()) {
        sides.push_back([&]() -> std::optional<double> {
            QProcess process;
            const double ms = bench::timeMs([&] {
                process.start(pdftotext, {QStringLiteral("-layout"), path, QStringLiteral("-")});
                process.waitForFinished(-1);
                (void)process.readAllStandardOutput();
            });
            if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
                return std::nullopt;
            return ms;
        });
    }
    // The screen's way: the reader process reads the file, this process finds the dates.
    const std::size_t readerSide = sides.size();
    sides.push_back([&]() -> std::optional<double> {
        bool read = false;
        const double ms = bench::timeMs([&] {
            QObject context;
            QEventLoop loop;
            AcademicCalendarImport::importChosenPDF(path, &context, [&](const auto& result) {
                read = result.ok();
                loop.quit();
            });
            loop.exec();
        });
        return read ? std::optional<double>(ms) : std::nullopt;
    });
    // Warm-up: Poppler's one-time set-up, and pdftotext's first start.
    for (const bench::Side& side : sides)
        (void)side();
    const auto timed = bench::sampleInTurn(runs, sides);
    if (!timed)
        return;

    const bench::Stats ours = timed->at(0);
    QString extra = QStringLiteral("\"events\":%1,\"bytes\":%2").arg(events).arg(pdf.size());
    extra += QLatin1Char(',') + bench::sideJson(QStringLiteral("reader"), timed->at(readerSide));
    if (timed->size() < 3)
        extra += QStringLiteral(",\"pdftotext_ms\":null");
    else
        extra += QLatin1Char(',') + bench::sideJson(QStringLiteral("pdftotext"), timed->at(1)) +
                 QLatin1Char(',') + bench::ratioJson(QStringLiteral("ratio"), ours, timed->at(1)) +
                 QLatin1Char(',') +
                 bench::ratioJson(QStringLiteral("reader_ratio"), timed->at(readerSide), timed->at(1)) +
                 QStringLiteral(",\"target_ratio\":2");
    bench::report(QStringLiteral("calendar_pdf_extraction_20_pages"), pages, runs, ours, extra);
}
