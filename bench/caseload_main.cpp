// orvane_caseload --students N --out PATH [--now WHEN] [--academic-dates]: writes a synthetic
// caseload store of N students whose dates lie around WHEN (default: the current time), so a store
// made for the running application shows a realistic mix of recent and overdue contact. With
// --academic-dates it also saves a year of academic dates around WHEN in the user settings (as
// an import from the Academic Calendar screen would), replacing the saved ones.
#include "Caseload.h"
#include "model/ModelContext.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>
#include <QFile>

#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Writes a synthetic Orvane caseload store."));
    parser.addHelpOption();
    parser.addOption({QStringLiteral("students"), QStringLiteral("Number of students (default 60)."),
                      QStringLiteral("N"), QStringLiteral("60")});
    parser.addOption({QStringLiteral("seed"), QStringLiteral("Random seed."), QStringLiteral("SEED"),
                      QStringLiteral("20250901")});
    parser.addOption({QStringLiteral("out"), QStringLiteral("Store file to create (must not exist)."),
                      QStringLiteral("PATH")});
    parser.addOption(
        {QStringLiteral("now"),
         QStringLiteral("Moment the dates are placed around, ISO 8601 (default: the current time)."),
         QStringLiteral("WHEN")});
    parser.addOption(
        {QStringLiteral("academic-dates"),
         QStringLiteral("Also save synthetic academic dates around WHEN in the user settings.")});
    parser.process(app);
    if (!parser.isSet(QStringLiteral("out")))
        parser.showHelp(1);
    bool ok = false;
    caseload::Options options;
    options.students = parser.value(QStringLiteral("students")).toInt(&ok);
    if (!ok || options.students < 0) {
        std::fprintf(stderr, "orvane_caseload: --students needs a non-negative number\n");
        return 1;
    }
    options.seed = parser.value(QStringLiteral("seed")).toUInt();
    options.now = QDateTime::currentDateTime();
    if (parser.isSet(QStringLiteral("now"))) {
        const QString when = parser.value(QStringLiteral("now"));
        options.now = QDateTime::fromString(when, Qt::ISODate);
        if (!options.now.isValid()) {
            const QDate day = QDate::fromString(when, Qt::ISODate);
            if (day.isValid())
                options.now = QDateTime(day, QTime(10, 0));
        }
        if (!options.now.isValid()) {
            std::fprintf(stderr, "orvane_caseload: --now needs an ISO 8601 date or date-time\n");
            return 1;
        }
    }
    const QString out = parser.value(QStringLiteral("out"));
    if (QFile::exists(out)) {
        std::fprintf(stderr, "orvane_caseload: %s already exists\n", qPrintable(out));
        return 1;
    }
    auto ctx = ModelContext::open(out);
    if (!ctx) {
        std::fprintf(stderr, "orvane_caseload: %s\n", qPrintable(ctx.error().text()));
        return 1;
    }
    caseload::generate(**ctx, options);
    if (auto saved = (*ctx)->save(); !saved) {
        std::fprintf(stderr, "orvane_caseload: %s\n", qPrintable(saved.error().text()));
        return 1;
    }
    if (parser.isSet(QStringLiteral("academic-dates"))) {
        if (auto saved = AcademicEvent::saveAll(caseload::academicDates(options)); !saved) {
            std::fprintf(stderr, "orvane_caseload: %s\n", qPrintable(saved.error()));
            return 1;
        }
    }
    return 0;
}
