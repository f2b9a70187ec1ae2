/*
 * Tests the student list's CSV export and import by driving them end to end against a temporary
 * store filled with a fixed set of students. Each test gets a fresh store and fixture from init,
 * and cleanup tears both down, so no test sees another's writes. The tests run exportStudentsCSV
 * to produce text, previewStudentImport to classify each row as add, update, unchanged, conflict
 * or invalid against the store, and applyStudentImport to write a preview. Some checks compare
 * against golden files in the students test data folder, one round-trips a file through
 * LibreOffice, and others check the stale-preview and rollback rules.
 */
#include "exchange/CSV.h"
#include "exchange/ExchangeFiles.h"
#include "exchange/StudentCSV.h"
#include "exchange/StudentImport.h"
#include "exchange/Utf8Text.h"
#include "model/Records.h"
#include "model/TextRules.h"

#include "Golden.h"
#include "StudentListFixture.h"
#include "TempStore.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using Action = StudentImportRow::Action;

namespace {

// Golden files and input CSVs live in the students folder of the test data directory; the trailing
// slash lets callers append a bare file name.
const QString dataDir = QStringLiteral(ORVANE_TEST_DATA "/students/");

QString readData(const QString& name)
{
    // Reads with the same byte cap the import itself uses, so a fixture file larger than an
    // importable one fails here rather than passing silently.
    auto text = readUtf8TextFile(dataDir + name, maxStudentsFileBytes);
    if (!text)
        qWarning("cannot read %s: %s", qPrintable(name), qPrintable(text.error()));
    // On failure the warning names the file, and the empty text makes the test fail on its content
    // checks instead of crashing on a missing value.
    return text ? *text : QString();
}

QString actionName(Action a)
{
    // Spells each action the way the golden preview file writes it; renaming a case here changes
    // that file.
    switch (a) {
    case Action::add:
        return QStringLiteral("add");
    case Action::update:
        return QStringLiteral("update");
    case Action::unchanged:
        return QStringLiteral("unchanged");
    case Action::conflict:
        return QStringLiteral("conflict");
    case Action::invalid:
        return QStringLiteral("invalid");
    }
    // Reached only for a value outside the listed enumerators, which then prints as an empty
    // action name.
    return {};
}

// The preview as reviewable text: counts, unrecognised headers, then one line per row with its
// messages, warnings, local id and changes.
QString describe(const StudentImportPreview& p, ModelContext& context)
{
    QStringList lines;
    // The counts line comes first so a change in how rows are classified shows at the top of the
    // golden diff.
    lines.append(QStringLiteral("add %1, update %2, unchanged %3, conflict %4, invalid %5")
                     .arg(p.count(Action::add))
                     .arg(p.count(Action::update))
                     .arg(p.count(Action::unchanged))
                     .arg(p.count(Action::conflict))
                     .arg(p.count(Action::invalid)));
    lines.append(u"unrecognized: " + p.unrecognizedHeaders.join(u" | "));
    QStringList present;
    for (const Column<Student>* c : p.columnsPresent)
        present.append(c->header);
    lines.append(u"columns: " + present.join(u" | "));
    for (const StudentImportRow& r : p.rows) {
        QString line =
            QStringLiteral("row %1 %2 [%3]").arg(r.rowNumber).arg(actionName(r.action), r.displayName);
        if (r.localID)
            line += u" id=" + uuidText(*r.localID);
        if (!r.studentID.isNull())
            line += u" student=" + uuidText(r.studentID);
        lines.append(line);
        for (const QString& m : r.messages)
            lines.append(u"    message: " + m);
        for (const QString& w : r.warnings)
            lines.append(u"    warning: " + w);
        // The changes are recomputed from the preview and the store, then checked against the
        // row's own changeCount.
        const QList<StudentFieldChange> changes = studentFieldChanges(p, r, context);
        // An update must list exactly changeCount changes and any other action none; only a
        // disagreement adds the "changes counted" line, so a golden file without such lines shows
        // the two always agree.
        if (changes.size() != (r.action == Action::update ? r.changeCount : 0))
            lines.append(QStringLiteral("    %1 changes counted").arg(r.changeCount));
        for (const StudentFieldChange& c : changes)
            lines.append(u"    change " + c.field + u": \"" + c.old + u"\" -> \"" + c.newValue + u'"');
    }
    return lines.join(u'\n') + u'\n';
}

// Every stored value of a student as the bundle's columns write it.
QStringList snapshot(const Student& s)
{
    // The id leads so that two students with identical field values still give different
    // snapshots.
    QStringList out{uuidText(s.id())};
    for (const Column<Student>& c : studentListColumns())
        out.append(c.get(s));
    for (const Column<Student>& c : studentLocalColumns())
        out.append(c.get(s));
    return out;
}

} // namespace

class TestStudentList : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void exportMatchesGoldenFiles();
    void exportOrderComparesScalarValues_data();
    void exportOrderComparesScalarValues();
    void reimportOfExportChangesNothing_data();
    void reimportOfExportChangesNothing();
    void mixedFileMatchesGoldenPreview();
    void applyWritesAdditionsAndUpdatesOnly();
    void headerAliases_data();
    void headerAliases();
    void localHeadersOutsideBundleAreUnrecognized();
    void rowLabels_data();
    void rowLabels();
    void overlongCellsMakeTheRowInvalid_data();
    void overlongCellsMakeTheRowInvalid();
    void staleOrRolledBackPreviews();
    void roundTripThroughLibreOffice();

private:
    // Raw pointer owned by this class: created in init and deleted in cleanup.
    TempStore* m_store = nullptr;
    // Opened from m_store, so it must be released before m_store is deleted.
    std::unique_ptr<ModelContext> m_ctx;
    // The fixture students as inserted, in insertion order; tests index the before and after
    // snapshots by this order.
    QList<Student*> m_fixture;
};

void TestStudentList::init()
{
    // A new temporary store for every test function, so edits made by one test never reach the
    // next.
    m_store = new TempStore;
    m_ctx = m_store->open();
    QVERIFY(m_ctx);
    m_fixture = studentlist::insertFixture(*m_ctx);
    // Saving here makes the fixture the committed state, so hasChanges is false at the start of
    // each test and any pending change afterwards comes from the test itself.
    QVERIFY(m_ctx->save());
}

void TestStudentList::cleanup()
{
    m_fixture.clear();
    // The context goes before the store it was opened from, then the pointer is nulled so a second
    // cleanup would not delete it again.
    m_ctx.reset();
    delete m_store;
    m_store = nullptr;
}

// One golden file holds the export with the local columns; the plain export is the same file
// without them, so a new column changes one golden file.
void TestStudentList::exportMatchesGoldenFiles()
{
    const QString local = exportStudentsCSV(m_fixture, true)->text;
    compareGolden(local, dataDir + QStringLiteral("export-local.csv"));
    // Exporting no students gives just the header line with its trailing newline: section takes
    // everything before the first newline of the full export.
    QCOMPARE(exportStudentsCSV({}, true)->text, local.section(u'\n', 0, 0) + u'\n');

    const auto localRows = CSV::parseRows(local);
    const auto plainRows = CSV::parseRows(exportStudentsCSV(m_fixture, false)->text);
    QVERIFY(localRows && plainRows);
    QList<QStringList> expected = *localRows;
    // Dropping the last studentLocalColumns().size() cells of every row must give the plain
    // export, so the local columns always come after all list columns.
    for (QStringList& row : expected)
        row.resize(row.size() - studentLocalColumns().size());
    QCOMPARE(*plainRows, expected);
}

void TestStudentList::exportOrderComparesScalarValues_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<bool>("aFirst");
    // Uppercase letters come before lowercase ones, so ordering is by code point and not
    // case-insensitive or locale-aware.
    QTest::newRow("capital Z before lower a") << "Zhang"
                                              << "abbott" << true;
    QTest::newRow("empty before any") << ""
                                      << "A" << true;
    // Equal names make the strict ordering return false.
    QTest::newRow("equal") << "Lee"
                           << "Lee" << false;
    // U+FFFD sorts before U+1F600 by scalar value, although its UTF-16 unit is larger.
    QTest::newRow("astral after BMP") << u"\uFFFD"_qs << u"\U0001F600"_qs << true;
    // The decomposed "é" is the composed one after normalisation.
    QTest::newRow("canonical equivalence") << u"Re\u0301mi"_qs << u"R\u00E9mi"_qs << false;
}

void TestStudentList::exportOrderComparesScalarValues()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(bool, aFirst);
    Student x;
    Student y;
    x.setLastName(a);
    y.setLastName(b);
    // The comparator and the written file are both checked, so a sort that bypasses
    // studentExportOrder would still be caught.
    QCOMPARE(studentExportOrder(x, y), aFirst);
    // The students are passed with y first, so x can come first in the text only because the
    // export sorts them.
    const QString text = exportStudentsCSV({&y, &x}, false)->text;
    // Position of each student's id in the text stands for the row order.
    QCOMPARE(text.indexOf(uuidText(x.id())) < text.indexOf(uuidText(y.id())), aFirst);
}

void TestStudentList::reimportOfExportChangesNothing_data()
{
    QTest::addColumn<bool>("local");
    // Without the local columns the import must also not treat their absence as a change.
    QTest::newRow("student list") << false;
    QTest::newRow("backup bundle") << true;
}

void TestStudentList::reimportOfExportChangesNothing()
{
    QFETCH(bool, local);
    const QString text = exportStudentsCSV(m_fixture, local)->text;
    // The third argument tells the preview whether the local columns belong to the file; it
    // matches how the text was exported.
    auto preview = previewStudentImport(text, m_ctx.get(), local);
    QVERIFY(preview);
    QCOMPARE(preview->rows.size(), m_fixture.size());
    QCOMPARE(preview->count(Action::unchanged), m_fixture.size());
    QVERIFY(preview->unrecognizedHeaders.isEmpty());
    // 23 columns are recognised in a plain list and 31 in a backup bundle, so the bundle adds 8
    // local columns; a new column changes these numbers.
    QCOMPARE(preview->columnsPresent.size(), local ? 31 : 23);
    // With every row unchanged there is nothing to apply, even though applying is still allowed
    // below.
    QVERIFY(!preview->hasApplicableRows());

    const QDateTime before = m_fixture.first()->localModified();
    // Applying a preview with only unchanged rows must succeed as a no-op, not fail.
    auto applied = applyStudentImport(*preview, *m_ctx, QDateTime::currentDateTimeUtc());
    QVERIFY(applied);
    QCOMPARE(applied->added, 0);
    QCOMPARE(applied->updated, 0);
    QVERIFY(!m_ctx->hasChanges());
    // The modification stamp stays put, so a no-op apply does not restamp students it did not
    // change.
    QCOMPARE(m_fixture.first()->localModified(), before);
}

void TestStudentList::mixedFileMatchesGoldenPreview()
{
    auto preview = previewStudentImport(readData(QStringLiteral("mixed.csv")), m_ctx.get(), false);
    QVERIFY(preview);
    // The golden preview fixes, row by row, how each kind of input in mixed.csv is classified and
    // which fields change.
    compareGolden(describe(*preview, *m_ctx), dataDir + QStringLiteral("mixed.preview.txt"));
}

void TestStudentList::applyWritesAdditionsAndUpdatesOnly()
{
    // Snapshots are taken before the preview and apply, in fixture order, so index i below matches
    // m_fixture.at(i).
    const QList<QStringList> before = [this] {
        QList<QStringList> all;
        for (const Student* s : std::as_const(m_fixture))
            all.append(snapshot(*s));
        return all;
    }();
    auto preview = previewStudentImport(readData(QStringLiteral("mixed.csv")), m_ctx.get(), false);
    QVERIFY(preview);
    // A fixed UTC moment lets the test compare localModified exactly.
    const QDateTime now(QDate(2026, 3, 4), QTime(15, 9, 26), Qt::UTC);
    auto applied = applyStudentImport(*preview, *m_ctx, now);
    QVERIFY(applied);
    // The apply reports exactly as many additions and updates as the preview counted.
    QCOMPARE(applied->added, int(preview->count(Action::add)));
    QCOMPARE(applied->updated, int(preview->count(Action::update)));
    QVERIFY(m_ctx->save());

    // Updated: only the columns of the file changed; the stamp is the apply's.
    const Student* ada = m_ctx->find<Student>(studentlist::fixtureID(1));
    // Fixture student 1 is updated by mixed.csv; its new GPA and support text come from the file,
    // including the embedded quotes.
    QCOMPARE(ada->gpa(), Decimal::fromText(QStringLiteral("3.7")));
    QCOMPARE(ada->supportRequested(), QStringLiteral("Needs a \"quiet\" room"));
    QCOMPARE(ada->localModified(), now);
    // An empty "ID" cell on an update clears the stored Microsoft id.
    const Student* lee = m_ctx->find<Student>(studentlist::fixtureID(5));
    // Fixture student 5's row has an empty ID cell, which clears the stored id rather than leaving
    // it as it was.
    QCOMPARE(lee->msItemID(), std::nullopt);
    QCOMPARE(lee->localModified(), now);

    // Every other fixture student is exactly as before.
    for (qsizetype i = 0; i < m_fixture.size(); ++i) {
        const Student* s = m_fixture.at(i);
        // Skips the two updated students; every other fixture student must match its earlier
        // snapshot field for field.
        if (s->id() == studentlist::fixtureID(1) || s->id() == studentlist::fixtureID(5))
            continue;
        QCOMPARE(snapshot(*s), before.at(i));
    }

    // An addition with an Orvane ID keeps it; one without gets a new id and the defaults.
    const QUuid given = QUuid::fromString(QStringLiteral("aaaaaaaa-1111-4222-8333-444444444444"));
    // mixed.csv gives this id for one addition, so the added student keeps it rather than getting
    // a new one.
    const Student* withID = m_ctx->find<Student>(given);
    QVERIFY(withID);
    QCOMPARE(withID->hvEmailAddress(), QStringLiteral("new.person@example.edu"));
    // Concentration was not in the file, so the addition gets the default.
    QCOMPARE(withID->concentration(), QStringLiteral("No concentration"));
    // Total count is the fixture plus what was added, so no row created an extra student.
    QCOMPARE(m_ctx->fetchCount<Student>().value(), m_fixture.size() + applied->added);
    // The case-twin of that id did not make a second student.
    QCOMPARE(m_ctx->fetchCount<Student>([&](const Student* s) { return s->id() == given; }).value(), 1);

    // Importing the same file again adds and updates nothing: the row without any id now meets
    // the student it added by e-mail.
    auto again = previewStudentImport(readData(QStringLiteral("mixed.csv")), m_ctx.get(), false);
    QVERIFY(again);
    QVERIFY(!again->hasApplicableRows());
    // Four rows of mixed.csv now match students exactly; the rest are neither additions nor
    // updates.
    QCOMPARE(again->count(Action::unchanged), 4);
}

void TestStudentList::headerAliases_data()
{
    QTest::addColumn<QString>("csv");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("reason");
    // Data columns: the CSV text, the header a duplicate-header error must name (empty when
    // parsing succeeds), and the title and withdrawal reason the added student must end up with.
    QTest::newRow("Title read as HVID") << "Title,Reason for Withdrawal\r\nH42,Moved\r\n"
                                        << ""
                                        << "H42"
                                        << "Moved";
    // Two spellings that map to the same field count as a duplicate header, and the error names
    // the later one.
    QTest::newRow("both HVID spellings") << "Title,HVID\r\nH42,H43\r\n"
                                         << "HVID"
                                         << ""
                                         << "";
    // The misspelled withdrawal header is an alias of the correct one, so both together are also a
    // duplicate.
    QTest::newRow("both withdrawal spellings") << "Reason for Withdrawal,Reason for Withdrawl\r\na,b\r\n"
                                               << "Reason for Withdrawl"
                                               << ""
                                               << "";
}

void TestStudentList::headerAliases()
{
    QFETCH(QString, csv);
    QFETCH(QString, error);
    QFETCH(QString, title);
    QFETCH(QString, reason);
    auto preview = previewStudentImport(csv, m_ctx.get(), false);
    if (!error.isEmpty()) {
        QVERIFY(!preview);
        // The error comes from the CSV parse itself, before any row is classified.
        QCOMPARE(preview.error().kind, CSV::ParseError::Kind::duplicateHeader);
        QCOMPARE(preview.error().header, error);
        return;
    }
    QVERIFY(preview);
    // An alias must be recognised, never reported as an unrecognised header.
    QVERIFY(preview->unrecognizedHeaders.isEmpty());
    QVERIFY(applyStudentImport(*preview, *m_ctx, QDateTime::currentDateTimeUtc()));
    // The store also holds the fixture, so the added student is found by the title value the row
    // carried.
    const QList<Student*> added = m_ctx->fetchOrEmpty<Student>(
        [](const Student* s) { return !s->title().isEmpty() && s->title() == "H42"; });
    QCOMPARE(added.size(), 1);
    QCOMPARE(added.first()->title(), title);
    QCOMPARE(added.first()->reasonForWithdrawal(), reason);
}

void TestStudentList::localHeadersOutsideBundleAreUnrecognized()
{
    // An export with local columns read as a plain list.
    const QString csv = exportStudentsCSV(m_fixture, true)->text;
    auto preview = previewStudentImport(csv, m_ctx.get(), false);
    QVERIFY(preview);
    QStringList local;
    for (const Column<Student>& c : studentLocalColumns())
        local.append(c.header);
    // Outside a bundle, the local headers are reported as unrecognised, in column order, and
    // nothing else is.
    QCOMPARE(preview->unrecognizedHeaders, local);
    // Their values are ignored rather than compared, so every row still matches its student
    // unchanged.
    QCOMPARE(preview->count(Action::unchanged), m_fixture.size());
}

void TestStudentList::rowLabels_data()
{
    QTest::addColumn<QString>("csv");
    QTest::addColumn<QString>("label");
    // The label of a row falls back in order: first and last name, last name alone, the display
    // name column when present, the e-mail, and last the row number.
    QTest::newRow("first and last") << "First Name,Last Name\r\nAda,Lovelace\r\n"
                                    << "Ada Lovelace";
    QTest::newRow("last only") << "First Name,Last Name\r\n,Lovelace\r\n"
                               << "Lovelace";
    // A Display Name column that is present but empty gives an empty label; it does not fall back
    // to the e-mail.
    QTest::newRow("empty display name column") << "First Name,Display Name,HV Email Address\r\n,,a@b.c\r\n"
                                               << "";
    QTest::newRow("e-mail") << "First Name,HV Email Address\r\n,a@b.c\r\n"
                            << "a@b.c";
    // Row numbers count the header as row 1, so the first data row is Row 2.
    QTest::newRow("row number") << "Student Status\r\nEnrolled\r\n"
                                << "Row 2";
}

void TestStudentList::rowLabels()
{
    QFETCH(QString, csv);
    QFETCH(QString, label);
    auto preview = previewStudentImport(csv, m_ctx.get(), false);
    QVERIFY(preview);
    QCOMPARE(preview->rows.size(), 1);
    QCOMPARE(preview->rows.first().displayName, label);
}

// Names and other short texts hold at most 10000 characters, prose 1048576: a longer cell, even
// one of 50 MB, makes its row invalid with a message naming the column, and the row's label is
// cut short.
void TestStudentList::overlongCellsMakeTheRowInvalid_data()
{
    QTest::addColumn<QString>("header");
    QTest::addColumn<qsizetype>("length");
    QTest::addColumn<QString>("message");

    const QString shortMessage = QStringLiteral("the text is longer than 10000 characters.");
    const QString longMessage = QStringLiteral("the text is longer than 1048576 characters.");
    // Data columns: the header of the long cell, its length in characters, and the one message
    // expected, empty when the row must still be an addition.
    QTest::newRow("name at the limit") << "Last Name" << qsizetype(10'000) << QString();
    QTest::newRow("name over the limit")
        << "Last Name" << qsizetype(10'001) << u"Last Name: "_qs + shortMessage;
    QTest::newRow("name of 50 MB") << "Last Name" << qsizetype(50'000'000)
                                   << u"Last Name: "_qs + shortMessage;
    // The id column is held to the same short-text limit as names.
    QTest::newRow("Microsoft id over the limit") << "ID" << qsizetype(10'001) << u"ID: "_qs + shortMessage;
    // "Courses Taken" is prose, so it may hold far more than a name before the row fails.
    QTest::newRow("prose at the limit") << "Courses Taken" << qsizetype(1'048'576) << QString();
    QTest::newRow("prose over the limit")
        << "Courses Taken" << qsizetype(1'048'577) << u"Courses Taken: "_qs + longMessage;
}

void TestStudentList::overlongCellsMakeTheRowInvalid()
{
    QFETCH(QString, header);
    QFETCH(qsizetype, length);
    QFETCH(QString, message);

    QString csv = u"First Name,"_qs + header + u"\r\nAda,"_qs;
    // The long cell is a run of one letter; 50 million of them checks that a huge cell is refused
    // with the same message and not a failure.
    csv += QString(length, u'w');
    csv += u"\r\n"_qs;
    auto preview = previewStudentImport(csv, m_ctx.get(), false);
    QVERIFY(preview);
    QCOMPARE(preview->rows.size(), 1);
    const StudentImportRow& row = preview->rows.first();
    if (message.isEmpty()) {
        QCOMPARE(row.action, StudentImportRow::Action::add);
        return;
    }
    QCOMPARE(row.action, StudentImportRow::Action::invalid);
    // Exactly one message, naming the column before the reason.
    QCOMPARE(row.messages, QStringList{message});
    // The label is cut short; it may exceed the shown length by one character.
    QVERIFY(row.displayName.size() <= CSV::maxShownCellLength + 1);
    // A preview holding only an invalid row applies without error and writes nothing.
    auto applied = applyStudentImport(*preview, *m_ctx, QDateTime::currentDateTimeUtc());
    QVERIFY(applied);
    QCOMPARE(applied->added, 0);
    QVERIFY(!m_ctx->hasChanges());
}

void TestStudentList::staleOrRolledBackPreviews()
{
    // Every case reads mixed.csv afresh but previews it against the store as it is at that moment.
    const QString csv = readData(QStringLiteral("mixed.csv"));
    const QDateTime now = QDateTime::currentDateTimeUtc();

    // A field of a matched student changed meanwhile: refused, nothing written.
    {
        // The preview is taken first, then the store changes under it.
        auto preview = previewStudentImport(csv, m_ctx.get(), false);
        QVERIFY(preview);
        // Fixture student 1 is one the file updates, so a changed field of it makes the preview
        // stale.
        m_ctx->find<Student>(studentlist::fixtureID(1))->setGpa(Decimal::fromText(QStringLiteral("2.0")));
        QVERIFY(m_ctx->save());
        const qsizetype count = m_ctx->fetchCount<Student>().value();
        auto applied = applyStudentImport(*preview, *m_ctx, now);
        QVERIFY(!applied);
        // A stale preview is refused as a whole with the one shared message, not partly applied.
        QCOMPARE(applied.error(), stalePreviewMessage);
        QVERIFY(!m_ctx->hasChanges());
        // No additions slipped through before the refusal was found.
        QCOMPARE(m_ctx->fetchCount<Student>().value(), count);
    }
    // A matched student deleted meanwhile; a student added meanwhile whose e-mail an addition uses.
    for (int change = 0; change < 2; ++change) {
        auto preview = previewStudentImport(csv, m_ctx.get(), false);
        QVERIFY(preview);
        if (change == 0) {
            // Fixture student 3 is matched by a row in mixed.csv, so its removal invalidates the
            // preview.
            m_ctx->remove(m_ctx->find<Student>(studentlist::fixtureID(3)));
        } else {
            auto s = std::make_unique<Student>();
            // This e-mail is the one an addition in mixed.csv uses, so the addition would now meet
            // an existing student.
            s->setHvEmailAddress(QStringLiteral("new.person@example.edu"));
            m_ctx->insert(std::move(s));
        }
        QVERIFY(m_ctx->save());
        auto applied = applyStudentImport(*preview, *m_ctx, now);
        // The iteration number in the failure message tells which of the two changes was not
        // refused.
        QVERIFY2(!applied, qPrintable(QString::number(change)));
        QVERIFY(!m_ctx->hasChanges());
    }
    // A failed save rolled back: the same preview applies again.
    auto preview = previewStudentImport(csv, m_ctx.get(), false);
    QVERIFY(preview);
    QVERIFY(applyStudentImport(*preview, *m_ctx, now));
    m_ctx->setSaveFailureForTesting(true);
    QVERIFY(!m_ctx->save());
    // Rolling back after the failed save returns the context to the state the preview was taken
    // against.
    m_ctx->rollback();
    m_ctx->setSaveFailureForTesting(false);
    // The same preview object applies a second time, because the rollback undid the first apply
    // entirely.
    auto again = applyStudentImport(*preview, *m_ctx, now);
    QVERIFY(again);
    // Same count of updates as the preview, so the first apply left nothing behind that would turn
    // updates into unchanged rows.
    QCOMPARE(again->updated, int(preview->count(Action::update)));
    QVERIFY(m_ctx->save());
}

void TestStudentList::roundTripThroughLibreOffice()
{
    // Tries the soffice executable first, then libreoffice; the test is skipped, not failed, when
    // neither is on the path.
    QString office = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (office.isEmpty())
        office = QStandardPaths::findExecutable(QStringLiteral("libreoffice"));
    if (office.isEmpty())
        QSKIP("LibreOffice is not installed");

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString csvPath = dir.filePath(QStringLiteral("students.csv"));
    // The export with local columns, so every column goes through the spreadsheet.
    const QString original = exportStudentsCSV(m_fixture, true)->text;
    {
        QFile f(csvPath);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Written as UTF-8 bytes to match the character set named in the import options.
        f.write(original.toUtf8());
    }
    // Comma, double quote, UTF-8, from line 1; every one of the 32 columns read as text (so ids,
    // dates and numbers stay as written); on export, text cells quoted only where needed.
    QStringList textColumns;
    // One column-format entry per column, each giving that column format 2.
    for (int c = 1; c <= 32; ++c)
        textColumns.append(QStringLiteral("%1/2").arg(c));
    const QString importOptions = QStringLiteral("44,34,76,1,%1").arg(textColumns.join(u'/'));
    const QString exportOptions = QStringLiteral("44,34,76,1,,0,false,true,false,false,false");
    const auto run = [&](const QStringList& args) {
        QProcess p;
        p.setWorkingDirectory(dir.path());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), dir.path()); // a private LibreOffice profile
        p.setProcessEnvironment(env);
        p.start(office, QStringList{QStringLiteral("--headless"), QStringLiteral("--norestore")} + args);
        // Waits up to three minutes; a timeout, a crash or a nonzero exit code all count as
        // failure.
        return p.waitForFinished(180000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    };
    // First conversion: the CSV into a spreadsheet file in the ods subfolder, read with the
    // options above.
    QVERIFY(run({QStringLiteral("--infilter=CSV:") + importOptions, QStringLiteral("--convert-to"),
                 QStringLiteral("ods"), QStringLiteral("--outdir"), dir.filePath(QStringLiteral("ods")),
                 csvPath}));
    // LibreOffice keeps the input file's base name, so the spreadsheet is students.ods.
    QVERIFY(QFile::exists(dir.filePath(QStringLiteral("ods/students.ods"))));
    // Second conversion: the spreadsheet back to CSV in the back subfolder, written with the
    // export options.
    QVERIFY(
        run({QStringLiteral("--convert-to"),
             QStringLiteral("csv:Text - txt - csv (StarCalc):") + exportOptions, QStringLiteral("--outdir"),
             dir.filePath(QStringLiteral("back")), dir.filePath(QStringLiteral("ods/students.ods"))}));
    // Read with the same cap and UTF-8 check the import applies to a student file.
    auto back = readUtf8TextFile(dir.filePath(QStringLiteral("back/students.csv")), maxStudentsFileBytes);
    QVERIFY2(back, qPrintable(back ? QString() : back.error()));

    // Every cell read back is the cell written.
    auto written = CSV::parse(original);
    auto read = CSV::parse(*back);
    QVERIFY(written && read);
    QCOMPARE(read->headers, written->headers);
    QCOMPARE(read->rows.size(), written->rows.size());
    for (qsizetype i = 0; i < written->rows.size(); ++i) {
        for (const QString& header : written->headers)
            QCOMPARE(read->rows.at(i).value(header), written->rows.at(i).value(header));
    }
    // And the import sees nothing to change.
    auto preview = previewStudentImport(*back, m_ctx.get(), true);
    QVERIFY(preview);
    QCOMPARE(preview->count(Action::unchanged), m_fixture.size());
}

QTEST_GUILESS_MAIN(TestStudentList)
#include "tst_studentlist.moc"
