#include "TestFiles.h"
#include "exchange/BackupBundle.h"
#include "exchange/CSV.h"
#include "exchange/ExchangeFiles.h"
#include "exchange/FolderWriter.h"
#include "exchange/StudentCSV.h"
#include "exchange/StudentImport.h"
#include "model/Records.h"
#include "model/Sqlite.h"
#include "model/TextLimits.h"
#include "model/TextRules.h"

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
    void exportRefusesATextItsImportWouldRefuse_data();
    void exportRefusesATextItsImportWouldRefuse();
    void listImportedAtItsLimitsBacksUpAndRestores();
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

void TestBackupLimits::exportRefusesATextItsImportWouldRefuse_data()
{
    QTest::addColumn<QByteArray>("table");
    QTest::addColumn<QByteArray>("column");
    QTest::addColumn<qsizetype>("limit");
    QTest::newRow("a student's list column")
        << QByteArray("Student") << QByteArray("coursesTaken") << maxLongTextLength;
    QTest::newRow("a student's local column")
        << QByteArray("Student") << QByteArray("preceptor") << maxShortTextLength;
    QTest::newRow("an interaction") << QByteArray("Interaction") << QByteArray("notes") << maxLongTextLength;
    QTest::newRow("a partner") << QByteArray("Partner") << QByteArray("sector") << maxShortTextLength;
}

// A text longer than its limit that reached the store some other way (here written into the file
// directly) is not exported: the export names the record and the field and writes nothing, as
// its import would refuse the row.
void TestBackupLimits::exportRefusesATextItsImportWouldRefuse()
{
    QFETCH(QByteArray, table);
    QFETCH(QByteArray, column);
    QFETCH(qsizetype, limit);

    TempStore source;
    {
        auto ctx = source.open();
        QVERIFY(ctx);
        caseload::generate(*ctx, {3});
        QVERIFY(ctx->save());
    }
    {
        sqlite::Database db;
        QVERIFY(db.open(source.path(), SQLITE_OPEN_READWRITE));
        const QByteArray sql = "UPDATE \"" + table + "\" SET \"" + column +
                               "\" = ? WHERE pk = (SELECT min(pk) FROM \"" + table + "\")";
        sqlite::Statement update = db.prepare(sql.constData());
        QVERIFY(update.isValid());
        update.bindText(1, QString(limit + 1, u'x'));
        QVERIFY(update.run());
        QCOMPARE(db.changes(), 1);
    }
    auto ctx = source.open();
    QVERIFY(ctx);
    QString record;
    QString header;
    if (table == "Student") {
        const QList<Student*> students = ctx->fetchOrEmpty<Student>();
        const auto over = std::find_if(students.begin(), students.end(), [&](const Student* s) {
            return (column == "coursesTaken" ? s->coursesTaken() : s->preceptor()).size() > limit;
        });
        QVERIFY(over != students.end());
        record = u"Student \u201C"_qs + (*over)->fullName() + u'\u201D';
        header =
            column == "coursesTaken" ? QStringLiteral("Courses Taken") : QStringLiteral("Orvane Preceptor");
        const auto list = exportStudentsCSV(students, column == "coursesTaken" ? false : true);
        QVERIFY(!list);
        QCOMPARE(list.error(), overLongExportMessage(record, header, limit));
    } else if (table == "Interaction") {
        const QList<Interaction*> all = ctx->fetchOrEmpty<Interaction>();
        const auto over = std::find_if(all.begin(), all.end(),
                                       [&](const Interaction* i) { return i->notes().size() > limit; });
        QVERIFY(over != all.end());
        record = u"Interaction of student \u201C"_qs + (*over)->student()->fullName() + u"\u201D on "_qs +
                 abbreviatedDateText((*over)->date().date());
        header = QStringLiteral("Notes");
    } else {
        const QList<Partner*> all = ctx->fetchOrEmpty<Partner>();
        const auto over = std::find_if(all.begin(), all.end(),
                                       [&](const Partner* p) { return p->sector().size() > limit; });
        QVERIFY(over != all.end());
        record = u"Partner \u201C"_qs + (*over)->name() + u'\u201D';
        header = QStringLiteral("Sector");
    }
    const auto exported = exportFiles(*ctx, exportTime, {});
    QVERIFY(!exported);
    const QString expected =
        record + u": " + header +
        QStringLiteral(" is longer than %1 characters; shorten it and export again.")
            .arg(limit == maxLongTextLength ? QStringLiteral("1,048,576") : QStringLiteral("10,000"));
    QCOMPARE(exported.error().text(), expected);
}

// A students.csv that the list import takes at its limits leaves a store whose backup is written
// and restored: here a list of the rows whose backup grows the most, its limits lowered to the
// list itself, and the backup's students.csv allowed what maxBackupStudentRowGrowth allows a row.
// (The same at full size, 32 MB and 200,000 rows, is the bench's exchange.backup.import_peak.from_list.)
void TestBackupLimits::listImportedAtItsLimitsBacksUpAndRestores()
{
    const QStringList headers = [] {
        QStringList out;
        for (const Column<Student>& c : studentListColumns())
            out.append(c.header);
        return out;
    }();
    // No Orvane ID, every date in its shortest form, every number one written in full as 160
    // digits, "y" for yes, LF line ends.
    QByteArray list = headers.join(u',').toUtf8() + '\n';
    constexpr int rows = 50;
    for (int r = 0; r < rows; ++r) {
        QStringList row;
        for (const QString& h : headers) {
            if (h == u"ID")
                row.append(QString::number(r + 1));
            else if (h.contains(u"Date") || h == u"Modified" || h == u"Created")
                row.append(QStringLiteral("1/1/2025"));
            else if (h == u"GPA" || h == u"Total Credits Earned")
                row.append(QStringLiteral("1e159"));
            else if (h == u"Co-op Interested")
                row.append(QStringLiteral("y"));
            else
                row.append(QString());
        }
        list += row.join(u',').toUtf8() + '\n';
    }

    TempStore source;
    auto ctx = source.open();
    QVERIFY(ctx);
    auto listed = previewStudentImport(QString::fromUtf8(list), ctx.get(), false, nullptr, rows);
    QVERIFY(listed);
    QCOMPARE(listed->count(StudentImportRow::Action::add), rows);
    QVERIFY(applyStudentImport(*listed, *ctx, exportTime));
    QVERIFY(ctx->save());

    // The backup's header row: "Orvane ID", the list's headers and the 8 local ones.
    QStringList backupHeaders = QStringList{orvaneIDHeader} + headers;
    for (const Column<Student>& c : studentLocalColumns())
        backupHeaders.append(c.header);
    const qint64 headerGrowth =
        CSV::write(backupHeaders, {}).toUtf8().size() - (headers.join(u',').size() + 1);
    Limits limits;
    limits.students = {list.size() + headerGrowth + rows * maxBackupStudentRowGrowth, rows};
    const auto files = exportFiles(*ctx, exportTime, {}, nullptr, limits);
    QVERIFY2(files, qPrintable(files ? QString() : files.error().text()));
    // Each row grew by exactly the allowance: the allowance is the most a row can grow.
    QCOMPARE(qint64(files->value(studentsFileName).toUtf8().size()), limits.students.bytes);

    QTemporaryDir dir;
    QVERIFY(writeTextFilesToFolder(dir.filePath("bundle"), *files));
    TempStore target;
    auto restored = target.open();
    QVERIFY(restored);
    Preview p = preview(dir.filePath("bundle"), *restored, nullptr, limits);
    QVERIFY2(p.canApply(), qPrintable(p.readErrors.join(u'\n')));
    QVERIFY(apply(p, *restored, exportTime,
                  {[] { return QList<AcademicEvent>(); },
                   [](const QList<AcademicEvent>&) -> Result<void, QString> { return {}; }}));
    QCOMPARE(*restored->fetchCount<Student>(), rows);
}

QTEST_GUILESS_MAIN(TestBackupLimits)
#include "tst_backuplimits.moc"
