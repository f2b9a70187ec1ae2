#include "TestFiles.h"
#include "exchange/BackupBundle.h"
#include "exchange/CSV.h"
#include "exchange/ExchangeFiles.h"
#include "model/Records.h"
#include "model/Sqlite.h"
#include "model/TextLimits.h"

#include "Caseload.h"
#include "TempStore.h"

#include <QTemporaryDir>
#include <QtTest>

#include <sqlite3.h>

using namespace BackupBundle;

namespace {

const QDateTime exportTime(QDate(2026, 3, 4), QTime(15, 9, 26), Qt::UTC);

// The store's table of each record type, in the order of RecordType.
const char* const tableNames[recordTypeCount] = {
    "Student",          "CourseAttempt",   "AdvisingMatter",     "MatterEvent",   "AdvisingTask",
    "Interaction",      "AuditAdjustment", "PlannedTerm",        "LeavePeriod",   "PlacementPlan",
    "Partner",          "PartnerContact",  "PracticumPlacement", "CatalogCourse", "CourseOffering",
    "RequirementGroup", "ProgramSOP",
};

// A text of exactly length characters that the CSV writer must quote (quotes, commas, line
// feeds), with letters outside ASCII, and no space at either end.
QString textOfLength(qsizetype length, QChar tag)
{
    static const QString piece = QStringLiteral("Ünïcode, \"quoted\"\nline; ");
    QString text;
    text.reserve(length);
    while (text.size() < length)
        text += piece;
    text.truncate(length);
    text[0] = tag;
    text[length - 1] = tag;
    return text;
}

QStringList csvFilesWithoutStamps(const QMap<QString, QString>& files)
{
    QStringList out;
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        if (it.key() == readmeFileName)
            continue;
        QString text = it.value();
        if (it.key() == studentsFileName)
            text = withoutLocalModified(text); // an apply stamps "Orvane Modified"
        out.append(it.key() + u'\n' + text);
    }
    return out;
}

} // namespace

class TestBackupLimits : public QObject {
    Q_OBJECT

private slots:
    void recordWithEveryTextAtItsLimitRestoresWhole_data();
    void recordWithEveryTextAtItsLimitRestoresWhole();
};

// One record of the type gets every text field at the longest value the store accepts (written
// into the store file directly, as any save path could have left it); its backup restores into
// an empty store with every record, and the restored store exports the same files.
void TestBackupLimits::recordWithEveryTextAtItsLimitRestoresWhole_data()
{
    QTest::addColumn<int>("type");
    for (int t = 0; t < recordTypeCount; ++t) {
        if (RecordType(t) != RecordType::ProgramSOP) // not in the backup
            QTest::newRow(tableNames[t]) << t;
    }
}

void TestBackupLimits::recordWithEveryTextAtItsLimitRestoresWhole()
{
    QFETCH(int, type);
    const QByteArray table = tableNames[type];

    TempStore source;
    {
        auto ctx = source.open();
        QVERIFY(ctx);
        caseload::generate(*ctx, {12});
        QVERIFY(ctx->save());
    }
    int fields = 0;
    {
        sqlite::Database db;
        QVERIFY(db.open(source.path(), SQLITE_OPEN_READWRITE));
        for (const TextFieldLimit& f : textFieldLimits()) {
            if (int(f.type) != type)
                continue;
            const QByteArray sql = "UPDATE \"" + table + "\" SET \"" +
                                   QByteArray(f.property.data(), qsizetype(f.property.size())) +
                                   "\" = ? WHERE pk = (SELECT min(pk) FROM \"" + table + "\")";
            sqlite::Statement update = db.prepare(sql.constData());
            QVERIFY2(update.isValid(), sql.constData());
            update.bindText(1, textOfLength(f.limit, QChar(u'A' + fields % 26)));
            QVERIFY2(update.run(), sql.constData());
            QCOMPARE(db.changes(), 1);
            ++fields;
        }
    }
    QVERIFY(fields > 0);

    QMap<QString, QString> files;
    QList<qsizetype> counts;
    {
        auto ctx = source.open();
        QVERIFY(ctx);
        auto exported = exportFiles(*ctx, exportTime, {});
        QVERIFY(exported);
        files = *exported;
        counts = caseload::recordCounts(*ctx);
    }
    QTemporaryDir dir;
    QVERIFY(writeTextFilesToFolder(dir.filePath("bundle"), files));

    TempStore target;
    auto restored = target.open();
    QVERIFY(restored);
    Preview p = preview(dir.filePath("bundle"), *restored);
    QVERIFY(p.canApply());
    auto applied = apply(p, *restored, exportTime,
                         {[] { return QList<AcademicEvent>(); },
                          [](const QList<AcademicEvent>&) -> Result<void, QString> { return {}; }});
    QVERIFY2(applied, qPrintable(applied ? QString() : applied.error().text()));
    QCOMPARE(caseload::recordCounts(*restored), counts);

    auto again = exportFiles(*restored, exportTime, {});
    QVERIFY(again);
    QCOMPARE(csvFilesWithoutStamps(*again), csvFilesWithoutStamps(files));
}

QTEST_GUILESS_MAIN(TestBackupLimits)
#include "tst_backuplimits.moc"
