#include "Caseload.h"
#include "model/ModelContext.h"
#include "model/Records.h"
#include "model/Result.h"
#include "model/SchemaHistory.h"

#include <QCryptographicHash>
#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <sqlite3.h>

// The store fixtures in data/: store-<version>.store is a store of that schema version written
// by the build of that version (see data/README.md). Setting ORVANE_WRITE_STORE_FIXTURE=1 writes
// the fixture of this build's version when it is missing; run it once per version, before the
// version after it changes the schema.

namespace {

const QString dataDir = QStringLiteral(ORVANE_TEST_DATA "/");
const QString fixtureVersion = QStringLiteral("1.0.0");

QString fixturePath(const QString& version)
{
    return dataDir + QStringLiteral("store-%1.store").arg(version);
}

// What the fixture holds: a small synthetic caseload (every record type but one, every
// relationship, logos and syllabi), a student's photo and capstone document, and a program SOP.
bool writeFixture(const QString& path)
{
    auto opened = ModelContext::open(path);
    if (!opened)
        return false;
    ModelContext& ctx = **opened;
    caseload::generate(ctx, {.students = 3});
    Student* student = ctx.fetchOrEmpty<Student>().constFirst();
    student->setPhotoData(QByteArray("\x89PNG photo bytes", 16));
    student->setCapstoneDocumentName(QStringLiteral("Capstone – final.pdf"));
    student->setCapstoneDocumentData(QByteArray("%PDF-1.4 capstone"));
    auto* sop = ctx.create<ProgramSOP>(QStringLiteral("Enrol a returning student"));
    sop->setSummary(QStringLiteral("Steps after a leave of absence."));
    sop->setStepsText(QStringLiteral("Check the leave\nReopen the record"));
    return bool(ctx.save());
}

QByteArray fileHash(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// A private, writable copy of a fixture; an empty text when it cannot be made.
QString copyOf(const QString& fixture, const QTemporaryDir& dir)
{
    const QString copy = dir.filePath(QStringLiteral("default.store"));
    if (!QFile::copy(fixture, copy) || !QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner))
        return {};
    return copy;
}

// A copy of the 1.0.0 fixture brought to this build's version, as a user's store is after its
// first open: where the next version's step starts. Why not, when it cannot be made.
Result<QString, QString> currentStore(const QTemporaryDir& dir)
{
    const QString path = copyOf(fixturePath(fixtureVersion), dir);
    if (path.isEmpty())
        return fail(QStringLiteral("The fixture could not be copied."));
    if (auto opened = ModelContext::open(path); !opened)
        return fail(opened.error().text());
    return path;
}

// Rows of one query, each value typed ("i:", "t:", "b:" with the bytes' hash, "null").
QStringList queryRows(sqlite3* db, const QByteArray& sql, const QString& skipColumn = {})
{
    QStringList rows;
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &s, nullptr) != SQLITE_OK)
        return {QStringLiteral("cannot read: ") + QString::fromUtf8(sqlite3_errmsg(db))};
    while (sqlite3_step(s) == SQLITE_ROW) {
        QStringList values;
        for (int c = 0; c < sqlite3_column_count(s); ++c) {
            const QString name = QString::fromUtf8(sqlite3_column_name(s, c));
            if (name == skipColumn)
                continue;
            QString value;
            switch (sqlite3_column_type(s, c)) {
            case SQLITE_INTEGER:
                value = u"i:" + QString::number(sqlite3_column_int64(s, c));
                break;
            case SQLITE_TEXT:
                value = u"t:" + QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, c)));
                break;
            case SQLITE_BLOB: {
                const QByteArray bytes(static_cast<const char*>(sqlite3_column_blob(s, c)),
                                       sqlite3_column_bytes(s, c));
                value = u"b:" + QString::fromLatin1(
                                    QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex());
                break;
            }
            case SQLITE_NULL:
                value = QStringLiteral("null");
                break;
            default:
                value = QStringLiteral("other");
            }
            values << name + u'=' + value;
        }
        rows << values.join(u'|');
    }
    sqlite3_finalize(s);
    return rows;
}

struct Sqlite {
    sqlite3* db = nullptr;
    explicit Sqlite(const QString& path)
    {
        sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    }
    ~Sqlite() { sqlite3_close(db); }
    QStringList rows(const QByteArray& sql, const QString& skipColumn = {}) const
    {
        return queryRows(db, sql, skipColumn);
    }
    QStringList tables() const
    {
        QStringList names;
        for (const QString& row : rows("SELECT name FROM sqlite_schema WHERE type = 'table' AND name NOT "
                                       "LIKE 'sqlite%' ORDER BY name"))
            names << row.mid(QStringLiteral("name=t:").size());
        return names;
    }
};

// Every row of every table, table by table (the column skipColumn of table skipTable left out).
QMap<QString, QStringList> contents(const QString& path, const QString& skipTable = {},
                                    const QString& skipColumn = {})
{
    const Sqlite db(path);
    QMap<QString, QStringList> out;
    for (const QString& table : db.tables()) {
        QStringList rows =
            db.rows("SELECT * FROM \"" + table.toUtf8() + '"', table == skipTable ? skipColumn : QString());
        rows.sort();
        out.insert(table, rows);
    }
    return out;
}

// The shape of a store: each table's columns (name, type, NOT NULL) as a set, and its indexes.
// A column added by a step lands at the end of its table and carries its DEFAULT, where a new
// store lists it in place: neither counts.
QStringList shape(const QString& path)
{
    const Sqlite db(path);
    QStringList out;
    for (const QString& table : db.tables()) {
        for (const QString& column :
             db.rows("SELECT name, type, \"notnull\" FROM pragma_table_info('" + table.toUtf8() + "')"))
            out << table + u": " + column;
    }
    out << db.rows("SELECT name, tbl_name FROM sqlite_schema WHERE type = 'index' AND sql IS NOT NULL");
    out.sort();
    return out;
}

QString storedVersion(const QString& path)
{
    const QStringList rows =
        Sqlite(path).rows("SELECT value FROM orvane_metadata WHERE key = 'schemaVersion'");
    return rows.size() == 1 ? rows.constFirst().mid(QStringLiteral("value=t:").size()) : QString();
}

// The records of each type that the context holds, in the order of the store's tables.
QList<qsizetype> recordCounts(ModelContext& ctx)
{
    return caseload::recordCounts(ctx) << ctx.fetchCount<ProgramSOP>().value();
}

// The row count of each record type's table, in the same order.
QList<qsizetype> rowCounts(const QMap<QString, QStringList>& contents)
{
    static const char* const tables[] = {
        "Student",          "CourseAttempt",   "AdvisingMatter",     "MatterEvent",   "AdvisingTask",
        "Interaction",      "AuditAdjustment", "PlannedTerm",        "LeavePeriod",   "PlacementPlan",
        "Partner",          "PartnerContact",  "PracticumPlacement", "CatalogCourse", "CourseOffering",
        "RequirementGroup", "ProgramSOP",
    };
    QList<qsizetype> counts;
    for (const char* table : tables)
        counts << contents.value(QString::fromLatin1(table)).size();
    return counts;
}

const QString nextColumn = QStringLiteral("nextVersionNote");
const QByteArray addNextColumn =
    "ALTER TABLE \"Partner\" ADD COLUMN \"nextVersionNote\" TEXT NOT NULL DEFAULT '';";

// A version after this build's, as the next schema change will make it: this build's history and
// one more step, which adds an optional text to Partner unless other steps are given.
SchemaHistory nextVersion(const QList<QByteArray>& steps = {addNextColumn})
{
    SchemaHistory history = SchemaHistory::product();
    for (const QByteArray& sql : steps) {
        const QString next = history.current + QStringLiteral(".next");
        history.steps.push_back({history.current, next, sql});
        history.current = next;
    }
    return history;
}

} // namespace

class TestStoreUpgrade : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        const QString path = fixturePath(SchemaHistory::product().current);
        if (qEnvironmentVariableIsSet("ORVANE_WRITE_STORE_FIXTURE") && !QFile::exists(path)) {
            QTemporaryDir dir;
            const QString written = dir.filePath(QStringLiteral("default.store"));
            QVERIFY(writeFixture(written));
            QVERIFY(QDir().mkpath(dataDir));
            QVERIFY(QFile::copy(written, path));
        }
    }

    void fixtureOpensUnderThisBuild_data()
    {
        QTest::addColumn<QString>("version");
        const QStringList stores = QDir(dataDir).entryList({QStringLiteral("store-*.store")}, QDir::Files);
        QVERIFY(stores.contains(QStringLiteral("store-%1.store").arg(fixtureVersion)));
        for (const QString& name : stores) {
            const QString version = name.mid(6).chopped(6);
            QTest::newRow(qPrintable(version)) << version;
        }
    }

    // Every stored fixture holds what a user's store of its version holds (every record type,
    // relationships, stored bytes) and opens under this build's history with every record; it
    // then has the tables a new store has, so a column added without its step (or with a step
    // that makes another column) fails here. While no step is needed the file is not changed.
    void fixtureOpensUnderThisBuild()
    {
        QFETCH(QString, version);
        QTemporaryDir dir;
        const QString path = copyOf(fixturePath(version), dir);
        QVERIFY(!path.isEmpty());
        QCOMPARE(storedVersion(path), version);
        const QByteArray before = fileHash(path);
        const QMap<QString, QStringList> rows = contents(path);
        for (qsizetype count : rowCounts(rows))
            QVERIFY(count > 0);
        for (const char* side : {"Partner_logoData", "Student_photoData", "Student_capstoneDocumentData",
                                 "CourseOffering_syllabusData", "AdvisingMatter_interactions",
                                 "PlacementPlan_potentialPartners", "RequirementGroup_courses"})
            QVERIFY2(!rows.value(QString::fromLatin1(side)).isEmpty(), side);
        {
            auto opened = ModelContext::open(path);
            QVERIFY2(opened, opened ? "" : qPrintable(opened.error().text()));
            QCOMPARE(recordCounts(**opened), rowCounts(rows));
        }
        QCOMPARE(storedVersion(path), ModelContext::schemaVersion());
        if (version == ModelContext::schemaVersion())
            QCOMPARE(fileHash(path), before);

        const QString fresh = dir.filePath(QStringLiteral("new.store"));
        QVERIFY(ModelContext::open(fresh));
        QCOMPARE(shape(path), shape(fresh));
    }

    // The next version's step runs once, at the first open of a user's store: the column is
    // there with its default in every row, every other value of every table is as it was, the
    // records load and a new partner saves. The store then records the new version, which this
    // build refuses.
    void nextVersionAddsItsColumnAndKeepsEveryRecord()
    {
        QTemporaryDir dir;
        const auto store = currentStore(dir);
        QVERIFY2(store, store ? "" : qPrintable(store.error()));
        const QString path = *store;
        const QMap<QString, QStringList> before = contents(path);
        const SchemaHistory next = nextVersion();
        QUuid partnerId;
        {
            auto opened = ModelContext::open(path, next);
            QVERIFY2(opened, opened ? "" : qPrintable(opened.error().text()));
            ModelContext& ctx = **opened;
            QCOMPARE(recordCounts(ctx), rowCounts(before));
            const QList<Partner*> partners = ctx.fetchOrEmpty<Partner>();
            QVERIFY(std::any_of(partners.begin(), partners.end(),
                                [](Partner* p) { return p->logoData() && !p->contacts().isEmpty(); }));
            const QList<ProgramSOP*> sops = ctx.fetchOrEmpty<ProgramSOP>();
            QCOMPARE(sops.constFirst()->stepsText(), QStringLiteral("Check the leave\nReopen the record"));
            partnerId = ctx.create<Partner>(QStringLiteral("Added after the upgrade"))->id();
            QVERIFY(ctx.save());
        }
        QCOMPARE(storedVersion(path), next.current);
        const Sqlite db(path);
        QCOMPARE(
            db.rows("SELECT type, \"notnull\", dflt_value FROM pragma_table_info('Partner') WHERE name = "
                    "'nextVersionNote'"),
            QStringList(QStringLiteral("type=t:TEXT|notnull=i:1|dflt_value=t:''")));
        QCOMPARE(db.rows("SELECT DISTINCT nextVersionNote FROM Partner"),
                 QStringList(QStringLiteral("nextVersionNote=t:")));

        QMap<QString, QStringList> after = contents(path, QStringLiteral("Partner"), nextColumn);
        const QStringList partnersAfter = after.take(QStringLiteral("Partner"));
        QCOMPARE(partnersAfter.size(), before.value(QStringLiteral("Partner")).size() + 1);
        QMap<QString, QStringList> unchanged = before;
        unchanged.remove(QStringLiteral("Partner"));
        unchanged[QStringLiteral("orvane_metadata")].replaceInStrings(
            u"value=t:" + ModelContext::schemaVersion(), u"value=t:" + next.current);
        QCOMPARE(after, unchanged);
        for (const QString& row : before.value(QStringLiteral("Partner")))
            QVERIFY(partnersAfter.contains(row));

        {
            auto again = ModelContext::open(path, next); // no step the second time
            QVERIFY(again);
            QVERIFY((*again)->find<Partner>(partnerId));
        }
        const QByteArray upgraded = fileHash(path);
        auto refused = ModelContext::open(path);
        QVERIFY(!refused);
        QCOMPARE(refused.error().kind, StoreError::Kind::WrongVersion);
        QCOMPARE(refused.error().text(),
                 QStringLiteral("The data store at “%1” has version %2; this version of Orvane opens version "
                                "%3. It has been left as it is.")
                     .arg(QDir::toNativeSeparators(path), next.current, ModelContext::schemaVersion()));
        QCOMPARE(fileHash(path), upgraded);
    }

    // A step that fails rolls back every step before it: the file is byte for byte as it was,
    // the error names both versions and SQLite's reason, and the store opens under this build.
    void failedStepLeavesTheStoreAsItWas_data()
    {
        QTest::addColumn<QList<QByteArray>>("steps");
        QTest::addColumn<QString>("reason");
        QTest::newRow("a NOT NULL column without a DEFAULT")
            << QList<QByteArray>{"ALTER TABLE \"Partner\" ADD COLUMN \"nextVersionNote\" TEXT NOT NULL;"}
            << QStringLiteral("Cannot add a NOT NULL column with default value NULL");
        QTest::newRow("the second statement of a step")
            << QList<QByteArray>{addNextColumn + "UPDATE \"NoSuchTable\" SET x = 1;"}
            << QStringLiteral("no such table: NoSuchTable");
        QTest::newRow("a later step") << QList<QByteArray>{addNextColumn, addNextColumn}
                                      << QStringLiteral("duplicate column name: nextVersionNote");
    }

    void failedStepLeavesTheStoreAsItWas()
    {
        QFETCH(QList<QByteArray>, steps);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const auto store = currentStore(dir);
        QVERIFY2(store, store ? "" : qPrintable(store.error()));
        const QString path = *store;
        const QByteArray before = fileHash(path);
        const SchemaHistory next = nextVersion(steps);
        auto opened = ModelContext::open(path, next);
        QVERIFY(!opened);
        QCOMPARE(opened.error().kind, StoreError::Kind::UpgradeFailed);
        QCOMPARE(
            opened.error().text(),
            QStringLiteral("Couldn't bring the data store at “%1” from version %2 to version %3: %4. It "
                           "has been left as it is.")
                .arg(QDir::toNativeSeparators(path), ModelContext::schemaVersion(), next.current, reason));
        QCOMPARE(fileHash(path), before);
        QCOMPARE(QFileInfo(path + QStringLiteral("-wal")).size(), 0);
        QVERIFY(ModelContext::open(path));
    }

    void stepsFromAVersion_data()
    {
        QTest::addColumn<QStringList>("steps"); // "from>to" each
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("expected"); // the versions passed, or "none"
        const QStringList three{"1.0.0>1.1.0", "1.1.0>1.2.0", "1.2.0>2.0.0"};
        QTest::newRow("the current version") << three << "2.0.0"
                                             << "";
        QTest::newRow("the first version") << three << "1.0.0"
                                           << "1.0.0>1.1.0 1.1.0>1.2.0 1.2.0>2.0.0";
        QTest::newRow("a version on the way") << three << "1.2.0"
                                              << "1.2.0>2.0.0";
        QTest::newRow("a newer version") << three << "2.1.0"
                                         << "none";
        QTest::newRow("no version recorded") << three << ""
                                             << "none";
        QTest::newRow("a gap in the list") << QStringList{"1.0.0>1.1.0", "1.2.0>2.0.0"} << "1.0.0"
                                           << "none";
        QTest::newRow("no steps") << QStringList() << "1.0.0"
                                  << "none";
    }

    void stepsFromAVersion()
    {
        QFETCH(QStringList, steps);
        QFETCH(QString, version);
        QFETCH(QString, expected);
        SchemaHistory history{QStringLiteral("2.0.0"), {}};
        for (const QString& step : steps)
            history.steps.push_back({step.section(u'>', 0, 0), step.section(u'>', 1), {}});
        const auto path = history.stepsFrom(version);
        QStringList passed;
        for (const SchemaStep& step : path.value_or(std::vector<SchemaStep>()))
            passed << step.from + u'>' + step.to;
        QCOMPARE(path ? passed.join(u' ') : QStringLiteral("none"), expected);
    }
};

QTEST_GUILESS_MAIN(TestStoreUpgrade)
#include "tst_storeupgrade.moc"
