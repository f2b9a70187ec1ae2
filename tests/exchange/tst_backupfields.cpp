// Every stored field comes back from a backup. The store is built straight from the schema's own
// description (every column of every table, each holding a value of its own that is not its
// default), backed up, restored into an empty store and compared field by field; a field that
// does not come back fails the test by name. The only exceptions are the fields the backup bundle
// leaves out on purpose, each listed below with the reason.

#include "exchange/BackupBundle.h"
#include "exchange/ExchangeFiles.h"
#include "exchange/FolderWriter.h"
#include "model/Enums.h"
#include "model/Sqlite.h"
#include "model/StoreSchema.h"
#include "model/TextRules.h"

#include "TempStore.h"

#include <QTemporaryDir>
#include <QtTest>

#include <sqlite3.h>

namespace {

// What the bundle leaves out, and why: a whole table ("Table"), a column ("Table.column") or a byte
// field kept in a side table ("Table_field").
const QMap<QByteArray, QString>& leftOut()
{
    static const QMap<QByteArray, QString> fields = {
        {"ProgramSOP",
         QStringLiteral("the SOPs are moved by their own export and import, not by the backup")},
        {"Student_photoData", QStringLiteral("the bundle carries no photos")},
        {"Student_capstoneDocumentData", QStringLiteral("the bundle carries no capstone documents")},
        {"Student.capstoneDocumentName",
         QStringLiteral("the name of a capstone document goes with the document, which the bundle does not "
                        "carry")},
        {"Student.capstonePartner",
         QStringLiteral("a student's capstone partner is in no file of the bundle")},
        {"Student.localModified",
         QStringLiteral("restoring a student stamps it with the time of the restore, as every import of a "
                        "student does")},
        {"Student.contactNotificationSentForDueDate",
         QStringLiteral("a note of the reminder already shown, kept on this machine; no students.csv column "
                        "holds it")},
        {"Partner_logoData", QStringLiteral("the bundle carries no partner logos")},
        {"CourseOffering.syllabusFileName",
         QStringLiteral(
             "the name of a syllabus goes with the syllabus file, which the bundle does not carry")},
        {"CourseOffering_syllabusData", QStringLiteral("the bundle carries no syllabus files")},
    };
    return fields;
}

// Every title of every enumeration the records store: the values an enumerated column may take.
template<typename... E> QStringList titlesOf()
{
    QStringList out;
    (
        [&out] {
            for (const QStringView t : EnumTitles<E>::titles)
                out.append(t.toString());
        }(),
        ...);
    return out;
}
const QStringList& enumerationTitles()
{
    static const QStringList titles =
        titlesOf<Campus, CourseModality, MatterCategory, MatterStatus, TaskStatus, InteractionKind,
                 InteractionDirection, InteractionOutcome, CourseAttemptStatus, AdjustmentKind,
                 DecisionStatus, StudyPace, LeaveStatus, PlacementKind, PracticumKind, PartnerContactType,
                 PlacementStatus, HealthInformaticsInterest>();
    return titles;
}

bool isText(const ColumnSpec& c)
{
    return c.sqlType.startsWith("TEXT");
}

// The table a link column points to; empty for any other column.
QByteArray linkTarget(const ColumnSpec& c)
{
    if (!c.sqlType.startsWith("INTEGER REFERENCES"))
        return {};
    const qsizetype from = c.sqlType.indexOf('"') + 1;
    return c.sqlType.mid(from, c.sqlType.indexOf('"', from) - from);
}

// One record of a table, made as the store's loading makes it, to learn how a column reads and
// writes a value.
class Probe {
public:
    explicit Probe(const TableSpec& table)
        : m_memory(std::make_unique<std::max_align_t[]>(table.recordSize / sizeof(std::max_align_t) + 1))
        , m_record(table.constructForLoad(m_memory.get()))
    {}
    ~Probe() { m_record->~Record(); }
    Probe(const Probe&) = delete;
    Probe& operator=(const Probe&) = delete;

    // value read into the column as the loading reads it.
    void read(const sqlite::Database& db, const ColumnSpec& c, const QVariant& value)
    {
        sqlite::Statement s = db.prepare("SELECT ?1");
        bindValue(s, 1, value);
        s.step();
        c.read(m_record, s, 0, m_pool);
    }
    // The column's value as the store writes it.
    QVariant written(const sqlite::Database& db, const ColumnSpec& c) const
    {
        sqlite::Statement s = db.prepare("SELECT ?1");
        c.bind(m_record, s, 1);
        s.step();
        if (s.isNull(0))
            return {};
        return isText(c) ? QVariant(s.columnText(0)) : QVariant(s.columnInt(0));
    }

    static void bindValue(sqlite::Statement& s, int i, const QVariant& value)
    {
        if (!value.isValid())
            s.bindNull(i);
        else if (value.typeId() == QMetaType::QString)
            s.bindText(i, value.toString());
        else
            s.bindInt(i, value.toLongLong());
    }

private:
    std::unique_ptr<std::max_align_t[]> m_memory;
    Record* m_record;
    LoadPool m_pool;
};

// Whether the column keeps value: written back exactly as it was read.
bool keeps(const sqlite::Database& db, const TableSpec& t, const ColumnSpec& c, const QVariant& value)
{
    Probe probe(t);
    probe.read(db, c, value);
    return probe.written(db, c) == value;
}

// A value for column number n of the store that the column keeps and that is not its default (a
// text, number, decimal or date of its own; a title of its enumeration; the other Boolean), or
// none when no such value is found. A link holds the one record of its target table (pk 1).
std::optional<QVariant> valueFor(const sqlite::Database& db, const TableSpec& t, const ColumnSpec& c, int n)
{
    if (!linkTarget(c).isEmpty())
        return QVariant(qint64(1));
    const QVariant initial = Probe(t).written(db, c);
    QList<QVariant> candidates;
    if (c.textLength) {
        // Separators, quotes, a line break and characters beyond ASCII, as advisors type them.
        candidates.append(
            QString(QString::fromLatin1(t.name + '.' + c.name) +
                    QStringLiteral(" \u201Cn\u00BA %1\u201D, \"x\";\n\u00E9 \U0001F600").arg(n)));
    } else if (c.localize) {
        candidates.append(QDateTime(QDate(2030, 1, 1).addDays(n), QTime(9, 30), Qt::UTC).toMSecsSinceEpoch());
    } else if (isText(c)) {
        candidates.append(QStringLiteral("1.%1").arg(10 * n + 7)); // a decimal, as its text writes it
        for (const QString& title : enumerationTitles())
            candidates.append(title);
    } else {
        candidates.append(qint64(n + 2));
        candidates.append(qint64(initial.isValid() && initial.toLongLong() != 0 ? 0 : 1)); // a Boolean
    }
    for (const QVariant& value : std::as_const(candidates)) {
        if (value != initial && keeps(db, t, c, value))
            return value;
    }
    return std::nullopt;
}

// Fills the store at path (made empty by the schema) with one record per table, every column
// holding its value, every byte field and every many-to-many link one entry. Fails naming a column
// for which no value was found.
Result<void, QString> fillStore(const QString& path, const StoreSchema& schema)
{
    sqlite::Database db;
    if (!db.open(path, SQLITE_OPEN_READWRITE))
        return fail(db.errorText());
    if (!db.exec("BEGIN"))
        return fail(db.errorText());
    int n = 0;
    for (const TableSpec& t : schema.tables) {
        QByteArray columns = "pk, id";
        QByteArray marks = "?, ?";
        QList<QVariant> values;
        for (const ColumnSpec& c : t.columns) {
            const std::optional<QVariant> value = valueFor(db, t, c, ++n);
            if (!value)
                return fail(QString::fromLatin1(t.name + '.' + c.name + " keeps no value but its default"));
            columns += ", \"" + c.name + '"';
            marks += ", ?";
            values.append(*value);
        }
        sqlite::Statement insert =
            db.prepare(QByteArray("INSERT INTO \"" + t.name + "\" (" + columns + ") VALUES (" + marks + ")")
                           .constData());
        insert.bindInt(1, 1);
        insert.bindText(2, uuidText(QUuid::createUuidV5(QUuid(), QString::fromLatin1(t.name))));
        for (qsizetype i = 0; i < values.size(); ++i)
            Probe::bindValue(insert, int(i) + 3, values.at(i));
        if (!insert.run())
            return fail(db.errorText());
        for (const BlobSpec& b : t.blobs) {
            sqlite::Statement blob = db.prepare(
                QByteArray("INSERT INTO \"" + b.table + "\" (pk, data) VALUES (1, ?)").constData());
            blob.bindBlob(1, b.table);
            if (!blob.run())
                return fail(db.errorText());
        }
    }
    for (const JoinSpec& j : schema.joins) {
        if (!db.exec(QByteArray("INSERT INTO \"" + j.table + "\" (owner, target) VALUES (1, 1)").constData()))
            return fail(db.errorText());
    }
    if (!db.exec("COMMIT"))
        return fail(db.errorText());
    return {};
}

// What a store holds, by field: "Table.column" (or a byte field's side table) of the record with
// an id → the value, a link as its target's id, a many-to-many link as its target ids.
QMap<QString, QVariant> storedFields(const QString& path, const StoreSchema& schema)
{
    sqlite::Database db;
    if (!db.openImmutable(path))
        return {};
    const auto idOf = [&db](const QByteArray& table, qint64 pk) {
        sqlite::Statement s =
            db.prepare(QByteArray("SELECT id FROM \"" + table + "\" WHERE pk = ?").constData());
        s.bindInt(1, pk);
        return s.step() ? s.columnText(0) : QString();
    };
    QMap<QString, QVariant> out;
    for (const TableSpec& t : schema.tables) {
        sqlite::Statement rows = db.prepare(QByteArray("SELECT * FROM \"" + t.name + '"').constData());
        while (rows.step()) {
            const QString record = QString::fromLatin1(t.name) + u' ' + rows.columnText(1);
            out.insert(record, QStringLiteral("present"));
            for (size_t i = 0; i < t.columns.size(); ++i) {
                const ColumnSpec& c = t.columns[i];
                const int column = int(i) + 2;
                QVariant value;
                if (!rows.isNull(column)) {
                    const QByteArray target = linkTarget(c);
                    value = !target.isEmpty() ? QVariant(idOf(target, rows.columnInt(column)))
                            : isText(c)       ? QVariant(rows.columnText(column))
                                              : QVariant(rows.columnInt(column));
                }
                out.insert(record + u'.' + QString::fromLatin1(c.name), value);
            }
            for (const BlobSpec& b : t.blobs) {
                sqlite::Statement blob =
                    db.prepare(QByteArray("SELECT data FROM \"" + b.table + "\" WHERE pk = ?").constData());
                blob.bindInt(1, rows.columnInt(0));
                out.insert(record + u'_' + QString::fromLatin1(b.table.mid(t.name.size() + 1)),
                           blob.step() ? QVariant(blob.columnBlob(0)) : QVariant());
            }
        }
    }
    for (const JoinSpec& j : schema.joins) {
        const QByteArray owner = schema.tables[int(j.owner)].name;
        const QByteArray target = schema.tables[int(j.target)].name;
        sqlite::Statement links =
            db.prepare(QByteArray("SELECT owner, target FROM \"" + j.table + '"').constData());
        while (links.step()) {
            const QString key = QString::fromLatin1(owner) + u' ' + idOf(owner, links.columnInt(0)) + u'.' +
                                QString::fromLatin1(j.table.mid(owner.size() + 1));
            QStringList targets = out.value(key).toStringList();
            targets.append(idOf(target, links.columnInt(1)));
            targets.sort();
            out.insert(key, targets);
        }
    }
    return out;
}

// "Table.column" of a key of storedFields ("Table ID.column"), or the table alone for a record.
QByteArray fieldName(const QString& key)
{
    const qsizetype space = key.indexOf(u' ');
    const QString table = key.left(space);
    const QString rest = key.mid(space + 1);
    const qsizetype dot = rest.indexOf(u'.');
    const qsizetype underscore = rest.indexOf(u'_');
    if (dot >= 0)
        return (table + u'.' + rest.mid(dot + 1)).toLatin1();
    if (underscore >= 0)
        return (table + u'_' + rest.mid(underscore + 1)).toLatin1();
    return table.toLatin1();
}

QString shown(const QVariant& value)
{
    if (!value.isValid())
        return QStringLiteral("nothing");
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(QStringLiteral(", "));
    return u'\u201C' + value.toString() + u'\u201D';
}

} // namespace

class TestBackupFields : public QObject {
    Q_OBJECT

private slots:
    void everyStoredFieldComesBack();
    void everyBackedUpFieldTheLoadCannotReadStopsTheExport();
};

void TestBackupFields::everyStoredFieldComesBack()
{
    const StoreSchema schema;
    TempStore source;
    QVERIFY(source.open()); // made, empty, and closed again
    const Result<void, QString> filled = fillStore(source.path(), schema);
    QVERIFY2(filled, qPrintable(filled ? QString() : filled.error()));
    const QMap<QString, QVariant> before = storedFields(source.path(), schema);

    // Every field of the source holds a value (of its own, by how fillStore chose it).
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        QVERIFY2(it.value().isValid(), qPrintable(it.key()));

    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("Orvane-backup"));
    const QDateTime now(QDate(2026, 3, 2), QTime(10, 0));
    QList<AcademicEvent> calendar;
    const BackupBundle::CalendarStore calendarStore{
        [&calendar] { return calendar; },
        [&calendar](const QList<AcademicEvent>& events) -> Result<void, QString> {
            calendar = events;
            return {};
        }};
    {
        auto ctx = source.open();
        QVERIFY(ctx);
        auto files = BackupBundle::exportFiles(*ctx, now, calendarStore);
        QVERIFY2(files, qPrintable(files ? QString() : files.error().text()));
        QVERIFY(writeTextFilesToFolder(folder, *files));
    }
    TempStore target;
    {
        auto ctx = target.open();
        QVERIFY(ctx);
        BackupBundle::Preview preview = BackupBundle::preview(folder, *ctx);
        QStringList problems = preview.readErrors + preview.studentRowProblems();
        for (const BundleFilePreview& f : std::as_const(preview.files))
            problems += f.errors;
        QVERIFY2(preview.canApply(), qPrintable(problems.join(u'\n')));
        auto applied = BackupBundle::apply(preview, *ctx, now.addDays(1), calendarStore);
        QVERIFY2(applied, qPrintable(applied ? QString() : applied.error().text()));
    }
    const QMap<QString, QVariant> after = storedFields(target.path(), schema);

    QStringList lost;
    QSet<QByteArray> leftOutSeen;    // the exceptions met among the stored fields
    QSet<QByteArray> comeBackAnyway; // exceptions that came back all the same
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        const QByteArray field = fieldName(it.key());
        const QByteArray table = field.left(field.indexOf(field.contains('.') ? '.' : '_'));
        const bool cameBack = after.value(it.key()) == it.value();
        if (leftOut().contains(field) || leftOut().contains(table)) {
            const QByteArray exception = leftOut().contains(field) ? field : table;
            leftOutSeen.insert(exception);
            if (cameBack)
                comeBackAnyway.insert(exception);
        } else if (!cameBack) {
            lost.append(QString::fromLatin1(field) + u": " + shown(it.value()) + u" came back as " +
                        shown(after.value(it.key())));
        }
    }
    QVERIFY2(lost.isEmpty(), qPrintable(u"Not restored from the backup:\n" + lost.join(u'\n')));
    // Every exception is a field of the store that the bundle does leave out: a stale one would
    // hide the next field left out by mistake.
    QCOMPARE(leftOutSeen, QSet<QByteArray>(leftOut().keyBegin(), leftOut().keyEnd()));
    QCOMPARE(comeBackAnyway, QSet<QByteArray>());
}

// A value that no field of its column's type reads as one: bytes that are not UTF-8 for a text,
// no decimal or title for the other texts, text for a number, a date or a flag, a record that is
// not there for a link.
QByteArray unreadableValueFor(const ColumnSpec& c)
{
    if (!linkTarget(c).isEmpty())
        return "999";
    if (c.textLength)
        return "CAST(X'FF' AS TEXT)";
    return isText(c) ? "'no such value'" : "'no number'";
}

void TestBackupFields::everyBackedUpFieldTheLoadCannotReadStopsTheExport()
{
    const StoreSchema schema;
    TempStore filled;
    QVERIFY(filled.open());
    const Result<void, QString> made = fillStore(filled.path(), schema);
    QVERIFY2(made, qPrintable(made ? QString() : made.error()));
    const BackupBundle::CalendarStore noCalendar{[] { return QList<AcademicEvent>(); }, {}};
    const QDateTime now(QDate(2026, 3, 2), QTime(10, 0));

    // Each field in turn, in a copy of the filled store: "Table.column", or "Table.id".
    QList<std::pair<QByteArray, QByteArray>> fields; // field, the assignment that spoils it
    for (const TableSpec& t : schema.tables) {
        if (leftOut().contains(t.name))
            continue;
        fields.append({t.name + ".id", "id = 'no id'"});
        for (const ColumnSpec& c : t.columns) {
            if (!leftOut().contains(t.name + '.' + c.name))
                fields.append({t.name + '.' + c.name, '"' + c.name + "\" = " + unreadableValueFor(c)});
        }
    }
    QStringList exported;
    for (const auto& [field, assignment] : std::as_const(fields)) {
        TempStore copy;
        QVERIFY(QFile::copy(filled.path(), copy.path()));
        sqlite::Database db;
        QVERIFY(db.open(copy.path(), SQLITE_OPEN_READWRITE));
        const QByteArray table = field.left(field.indexOf('.'));
        QVERIFY2(db.exec(QByteArray("UPDATE \"" + table + "\" SET " + assignment).constData()),
                 qPrintable(db.errorText()));
        db.close();
        const auto ctx = copy.open();
        QVERIFY2(ctx, field.constData());
        QVERIFY2(ctx->hasUnreadableFields(), field.constData());
        const auto files = BackupBundle::exportFiles(*ctx, now, noCalendar);
        if (files || !files.error().text().contains(u"in the data store can't be read"))
            exported.append(QString::fromLatin1(field) + u": " +
                            (files ? QStringLiteral("exported") : files.error().text()));
    }
    QVERIFY2(exported.isEmpty(),
             qPrintable(u"Exported in place of a value that could not be read:\n" + exported.join(u'\n')));
}

QTEST_GUILESS_MAIN(TestBackupFields)
#include "tst_backupfields.moc"
