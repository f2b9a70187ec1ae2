/*
 * Tests how CSV columns turn cell text into record values and links, and how ID checks judge cells
 * against a RecordResolver, using records in a temporary store. initTestCase opens the store and
 * saves one student, matter, partner, group and two courses. It then inserts one more student
 * without saving it, and the link tests share all of these records. valueKinds runs each data row
 * through a probe from kindProbes, which builds a fresh record every time. The link tests build a
 * new resolver for each row, register m_incoming as an incoming id, and make cells with cellText.
 * linkSetRules adds unsaved records to the context on each row, and linkLists ends with m_group's
 * course list empty.
 */
#include "exchange/CSVColumns.h"
#include "model/Records.h"

#include "TempStore.h"

#include <QtTest>

#include <functional>

namespace {

// The message text for a check that returns no message; rows that expect a cell to pass list this
// as their message.
const QString passes = QStringLiteral("<passes>");

// Turns a check result into one comparable string: the message when there is one, otherwise
// passes.
QString messageOf(const CSV::CheckMessage& m)
{
    return m.value_or(passes);
}

// Writes start, then cell, into a fresh record through the column; returns the column's check
// of the cell and the record's cell text afterwards.
template<typename T> struct KindProbe {
    // Builds the record for each run, so rows never see a value left behind by an earlier row.
    std::function<std::unique_ptr<T>()> make;
    Column<T> column;

    // Returns the check's message for cell and the record's text after writing it. Example for the
    // "whole number fraction left" row: start "4" is set, "2.0" fails the check, set still runs,
    // and get still gives "4".
    std::pair<QString, QString> run(const QString& start, const QString& cell) const
    {
        // Value columns are given the empty resolver, because none of the checked kinds looks up
        // records.
        const RecordResolver& none = RecordResolver::empty();
        auto record = make();
        // Writing start first gives the record a known value, so a cell that leaves the value
        // alone can be told apart from one that clears it.
        column.set(*record, start, none);
        // The check runs before the cell is written, so it judges only the cell text and not the
        // record.
        const QString message = messageOf(column.validate(cell, none));
        // The cell is written even when the check failed; the after text then shows what set does
        // with a rejected cell.
        column.set(*record, cell, none);
        return {message, column.get(*record)};
    }
};

// Erases the record type by copying the probe into a lambda, so probes over different record types
// fit in one QHash.
template<typename T>
std::function<std::pair<QString, QString>(const QString&, const QString&)>
probe(std::function<std::unique_ptr<T>()> make, Column<T> column)
{
    KindProbe<T> p{std::move(make), std::move(column)};
    return [p](const QString& start, const QString& cell) { return p.run(start, cell); };
}

// Builds the map once, on first use, keyed by the kind names that valueKinds_data rows use. Each
// entry pairs one column factory with a record type that has a property of that kind.
const QHash<QString, std::function<std::pair<QString, QString>(const QString&, const QString&)>>& kindProbes()
{
    using namespace columns;
    // These factory lambdas are shared by several probes; each call still returns a new record.
    static const auto student = [] { return std::make_unique<Student>(); };
    static const auto matter = [] {
        return std::make_unique<AdvisingMatter>(QString(), MatterCategory::other);
    };
    static const auto course = [] { return std::make_unique<CatalogCourse>(); };
    // Each probe's column is tied to one record's getter and setter. The column's name, such as
    // "Credits" or "Opened", shows up in the "is required." messages.
    static const QHash<QString, std::function<std::pair<QString, QString>(const QString&, const QString&)>>
        probes{
            {"text", probe<Partner>([] { return std::make_unique<Partner>(QString()); },
                                    text<Partner>("Name", &Partner::name, &Partner::setName,
                                                  textField(Partner::staticType, "name")))},
            {"whole number",
             probe<RequirementGroup>([] { return std::make_unique<RequirementGroup>("", "", "", 1, 0); },
                                     wholeNumber<RequirementGroup>("Required Count", "requiredCount",
                                                                   &RequirementGroup::requiredCount,
                                                                   &RequirementGroup::setRequiredCount))},
            {"decimal", probe<CatalogCourse>(course, decimal<CatalogCourse>("Credits", "credits",
                                                                            &CatalogCourse::credits,
                                                                            &CatalogCourse::setCredits))},
            {"optional decimal", probe<Student>(student, optionalDecimal<Student>("GPA", "gpa", &Student::gpa,
                                                                                  &Student::setGpa))},
            {"date", probe<AdvisingMatter>(matter, date<AdvisingMatter>("Opened", "openedDate",
                                                                        &AdvisingMatter::openedDate,
                                                                        &AdvisingMatter::setOpenedDate))},
            {"optional date",
             probe<Student>(student,
                            optionalDate<Student>("Graduation Date", "graduationDate",
                                                  &Student::graduationDate, &Student::setGraduationDate))},
            {"yes/no", probe<Interaction>(
                           [] { return std::make_unique<Interaction>(QDateTime(), InteractionKind::call); },
                           yesNo<Interaction>("Bulk Message", "isBulk", &Interaction::isBulk,
                                              &Interaction::setIsBulk))},
            {"optional yes/no",
             probe<Student>(student,
                            optionalYesNo<Student>("Co-op Interested", "coopInterested",
                                                   &Student::coopInterested, &Student::setCoopInterested))},
            {"enumeration", probe<AdvisingMatter>(matter, enumeration<AdvisingMatter, MatterStatus>(
                                                              "Status", "status", &AdvisingMatter::status,
                                                              &AdvisingMatter::setStatus))},
            {"optional enumeration",
             probe<CatalogCourse>(
                 course, optionalEnumeration<CatalogCourse, CourseModality>(
                             "Modality", "modality", &CatalogCourse::modality, &CatalogCourse::setModality))},
        };
    return probes;
}

} // namespace

// QtTest runs initTestCase before the test functions, runs those in the order they are declared,
// and runs cleanupTestCase last.
class TestColumns : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();

    void valueKinds_data();
    void valueKinds();
    void resolverSeesStoredPendingIncomingAndInserted();
    void resolverWithoutRecords();
    void linkChecks_data();
    void linkChecks();
    void linkSetRules_data();
    void linkSetRules();
    void linkLists();

private:
    // Picks the id that a test cell should name, for a record type and a kind of cell.
    QUuid cellID(const QString& type, const QString& kind) const;
    // Turns an id kind into cell text, adding the blank, malformed, spaced and lower-case forms.
    QString cellText(const QString& type, const QString& kind) const;

    TempStore m_store;
    // Filled by initTestCase; the record pointers below come from this context's create calls.
    std::unique_ptr<ModelContext> m_ctx;
    Student* m_student = nullptr;
    // Created after the save, so the resolver tests can show that a record that is only inserted
    // is still found.
    Student* m_pendingStudent = nullptr;
    AdvisingMatter* m_matter = nullptr;
    Partner* m_partner = nullptr;
    CatalogCourse* m_course = nullptr;
    CatalogCourse* m_course2 = nullptr;
    RequirementGroup* m_group = nullptr;
    // A random id that no record has; tests register it with the resolver as incoming, so checks
    // accept it but nothing resolves to it.
    QUuid m_incoming = QUuid::createUuid();
    // A random id that is never registered, so every lookup and check treats it as unknown.
    QUuid m_unknown = QUuid::createUuid();
};

void TestColumns::initTestCase()
{
    // A failed QVERIFY here fails initTestCase, and QtTest then runs none of the test functions.
    m_ctx = m_store.open();
    QVERIFY(m_ctx);
    m_student = m_ctx->create<Student>();
    m_matter = m_ctx->create<AdvisingMatter>(QStringLiteral("Transfer"), MatterCategory::transferCredit);
    m_partner = m_ctx->create<Partner>(QStringLiteral("Clinic"));
    m_course = m_ctx->create<CatalogCourse>(QStringLiteral("2025-2026"), QStringLiteral("VORN 5101"));
    // A second course lets linkLists check both the order of a set and the sorted text that get
    // returns.
    m_course2 = m_ctx->create<CatalogCourse>(QStringLiteral("2025-2026"), QStringLiteral("VORN 5102"));
    m_group = m_ctx->create<RequirementGroup>(QStringLiteral("2025-2026"), QStringLiteral("No concentration"),
                                              QStringLiteral("Core"), 2, 0);
    // Saving makes every record above a stored record for the resolver tests.
    QVERIFY(m_ctx->save().ok());
    m_pendingStudent = m_ctx->create<Student>(); // inserted, not saved
}

void TestColumns::cleanupTestCase()
{
    // Drops the context at the end of the run, after every test function has finished with the
    // record pointers.
    m_ctx.reset();
}

// Each row: a column kind, a value written first, the cell under test, the column's check of
// that cell, and the cell text the record gives afterwards (unchanged when the kind leaves it).
void TestColumns::valueKinds_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("after");

    // Text cells are stored exactly as given, with spaces, commas and quotes kept.
    QTest::newRow("text untrimmed") << "text"
                                    << "x"
                                    << " a, \"b\" " << passes << " a, \"b\" ";
    QTest::newRow("text emptied") << "text"
                                  << "x"
                                  << "" << passes << "";
    // A leading plus sign is accepted, and the value reads back as "2".
    QTest::newRow("whole number signed") << "whole number"
                                         << "4"
                                         << "+2" << passes << "2";
    QTest::newRow("whole number fraction left") << "whole number"
                                                << "4"
                                                << "2.0" << u"“2.0” is not a whole number."_qs << "4";
    // A blank whole-number cell gets the same "not a whole number" message as any other bad text,
    // quoting the empty cell.
    QTest::newRow("whole number blank left") << "whole number"
                                             << "4"
                                             << "" << u"“” is not a whole number."_qs << "4";
    QTest::newRow("decimal") << "decimal"
                             << "4"
                             << "3.50" << passes << "3.5";
    // Comma grouping is accepted: "1,234.50" is stored as 1234.5.
    QTest::newRow("decimal grouped") << "decimal"
                                     << "4"
                                     << "1,234.50" << passes << "1234.5";
    // A cell holding only spaces counts as blank, and the message uses the column name instead of
    // the cell.
    QTest::newRow("decimal blank left") << "decimal"
                                        << "4"
                                        << " "
                                        << "Credits is required."
                                        << "4";
    QTest::newRow("decimal letters left") << "decimal"
                                          << "4"
                                          << "abc" << u"“abc” is not a number."_qs << "4";
    QTest::newRow("optional decimal") << "optional decimal"
                                      << "3.2"
                                      << "3.75" << passes << "3.75";
    // An optional decimal is cleared by a blank cell, where the plain decimal above keeps its
    // value.
    QTest::newRow("optional decimal blank clears") << "optional decimal"
                                                   << "3.2"
                                                   << "  " << passes << "";
    QTest::newRow("optional decimal letters left") << "optional decimal"
                                                   << "3.2"
                                                   << "x" << u"“x” is not a number."_qs << "3.2";
    // The read-back is in UTC and five hours later than the time in the cell, as in the "optional
    // date" row. These rows depend on how the column maps a cell's time to UTC.
    QTest::newRow("date") << "date"
                          << "2024-01-01T00:00:00Z"
                          << "1/31/2025 2:05 PM" << passes << "2025-01-31T19:05:00Z";
    QTest::newRow("date blank left") << "date"
                                     << "2024-01-01T00:00:00Z"
                                     << ""
                                     << "Opened is required."
                                     << "2024-01-01T00:00:00Z";
    QTest::newRow("date unrecognized left")
        << "date"
        << "2024-01-01T00:00:00Z"
        << "soon" << u"“soon” is not a recognized date."_qs << "2024-01-01T00:00:00Z";
    QTest::newRow("optional date") << "optional date"
                                   << "2024-01-01T00:00:00Z"
                                   << "2025-01-31" << passes << "2025-01-31T05:00:00Z";
    QTest::newRow("optional date blank clears") << "optional date"
                                                << "2024-01-01T00:00:00Z"
                                                << "" << passes << "";
    // A day-first date is rejected, and the earlier value stays.
    QTest::newRow("optional date unrecognized left")
        << "optional date"
        << "2024-01-01T00:00:00Z"
        << "31/01/2025" << u"“31/01/2025” is not a recognized date."_qs << "2024-01-01T00:00:00Z";
    // Yes/no cells are trimmed and matched without regard to case, so " n " gives No.
    QTest::newRow("yes/no") << "yes/no"
                            << "Yes"
                            << " n " << passes << "No";
    // A blank cell passes the check but leaves the required yes/no value as it was.
    QTest::newRow("yes/no blank left") << "yes/no"
                                       << "Yes"
                                       << "" << passes << "Yes";
    QTest::newRow("yes/no other left") << "yes/no"
                                       << "Yes"
                                       << "maybe" << u"“maybe” is not Yes or No."_qs << "Yes";
    // "FALSE" is one of the accepted spellings of No.
    QTest::newRow("optional yes/no") << "optional yes/no"
                                     << "Yes"
                                     << "FALSE" << passes << "No";
    QTest::newRow("optional yes/no blank clears") << "optional yes/no"
                                                  << "Yes"
                                                  << "" << passes << "";
    QTest::newRow("optional yes/no other left") << "optional yes/no"
                                                << "No"
                                                << "si" << u"“si” is not Yes or No."_qs << "No";
    QTest::newRow("enumeration") << "enumeration"
                                 << "Waiting"
                                 << "Resolved" << passes << "Resolved";
    // Enumeration names must match in case; the message lists every allowed name in order.
    QTest::newRow("enumeration other case left")
        << "enumeration"
        << "Waiting"
        << "resolved" << u"“resolved” is not one of: Open, In progress, Waiting, Resolved, Cancelled."_qs
        << "Waiting";
    QTest::newRow("enumeration blank left")
        << "enumeration"
        << "Waiting"
        << "" << u"“” is not one of: Open, In progress, Waiting, Resolved, Cancelled."_qs << "Waiting";
    QTest::newRow("optional enumeration") << "optional enumeration"
                                          << "On-ground"
                                          << "Synchronous online" << passes << "Synchronous online";
    // Unlike the other kinds, an optional enumeration cell that fails its check still clears the
    // value when it is written.
    QTest::newRow("optional enumeration other clears")
        << "optional enumeration"
        << "On-ground"
        << "Hybrid" << u"“Hybrid” is not one of: On-ground, Asynchronous online, Synchronous online."_qs
        << "";
    QTest::newRow("optional enumeration blank clears") << "optional enumeration"
                                                       << "On-ground"
                                                       << "" << passes << "";
}

// Takes one row, runs its probe and compares both the check message and the text read back
// afterwards.
void TestColumns::valueKinds()
{
    QFETCH(QString, kind);
    QFETCH(QString, start);
    QFETCH(QString, cell);
    QFETCH(QString, message);
    QFETCH(QString, after);

    // Without this guard, a misspelled kind would get an empty std::function from value(), and
    // calling it throws std::bad_function_call.
    QVERIFY(kindProbes().contains(kind));
    const auto [gotMessage, gotAfter] = kindProbes().value(kind)(start, cell);
    QCOMPARE(gotMessage, message);
    QCOMPARE(gotAfter, after);
}

void TestColumns::resolverSeesStoredPendingIncomingAndInserted()
{
    // A resolver built on the context finds records that are saved (m_student) and records that
    // are only inserted (m_pendingStudent).
    RecordResolver resolver(m_ctx.get());
    QCOMPARE(resolver.context(), m_ctx.get());
    QCOMPARE(resolver.student(m_student->id()), m_student);
    QCOMPARE(resolver.student(m_pendingStudent->id()), m_pendingStudent);
    QCOMPARE(resolver.matter(m_matter->id()), m_matter);
    QCOMPARE(resolver.partner(m_partner->id()), m_partner);
    QCOMPARE(resolver.course(m_course->id()), m_course);
    QCOMPARE(resolver.group(m_group->id()), m_group);
    // The matter's id is unknown as a student, so each record type is looked up on its own.
    QVERIFY(!resolver.hasStudent(m_matter->id())); // maps are per type

    // Incoming ids pass the has-operations but never resolve to a record.
    QVERIFY(!resolver.hasMatter(m_incoming));
    resolver.addIncomingMatter(m_incoming);
    QVERIFY(resolver.hasMatter(m_incoming));
    QVERIFY(!resolver.matter(m_incoming));
    QVERIFY(!resolver.hasPartner(m_incoming));

    // A record the apply inserts after the resolver was built is found once recorded.
    Partner* added = m_ctx->create<Partner>(QStringLiteral("New"));
    QVERIFY(!resolver.hasPartner(added->id()));
    // After recordInserted, the partner created later is found by id.
    resolver.recordInserted(added);
    QCOMPARE(resolver.partner(added->id()), added);
}

void TestColumns::resolverWithoutRecords()
{
    // The shared empty resolver has no context and knows no ids.
    const RecordResolver& empty = RecordResolver::empty();
    QVERIFY(!empty.context());
    QVERIFY(!empty.hasStudent(m_student->id()));
    QVERIFY(!empty.student(m_student->id()));

    // A fetch that fails counts as no records, without a report.
    m_ctx->setFetchFailureForTesting(true);
    // The resolver is built while fetches fail and keeps knowing no records after failures are
    // turned off again, so its records are read when it is built.
    RecordResolver failed(m_ctx.get());
    m_ctx->setFetchFailureForTesting(false);
    QVERIFY(!failed.hasStudent(m_student->id()));
    QVERIFY(!failed.hasGroup(m_group->id()));
    // With no records, a stored student's id gets the same "does not match" message as an id that
    // never existed.
    QCOMPARE(messageOf(CSV::studentIDCheck(uuidText(m_student->id()), failed)),
             u"Student ID " + uuidText(m_student->id()) + u" does not match any student.");
}

QUuid TestColumns::cellID(const QString& type, const QString& kind) const
{
    // The unknown and incoming kinds ignore the type; every other kind names the saved fixture
    // record of that type, and any other type falls to the partner. Example: ("group", "stored")
    // gives m_group's id.
    if (kind == u"unknown")
        return m_unknown;
    if (kind == u"incoming")
        return m_incoming;
    if (type == u"student")
        return m_student->id();
    if (type == u"matter")
        return m_matter->id();
    if (type == u"course")
        return m_course->id();
    if (type == u"group")
        return m_group->id();
    return m_partner->id();
}

QString TestColumns::cellText(const QString& type, const QString& kind) const
{
    // The id is worked out for every kind, but the blank and malformed kinds throw it away.
    const QString id = uuidText(cellID(type, kind));
    if (kind == u"blank")
        return {};
    if (kind == u"malformed")
        return QStringLiteral("not-an-id");
    // Example: ("student", "spaced") gives the student's id with one space before and after it.
    if (kind == u"spaced")
        return u' ' + id + u' ';
    if (kind == u"lower case")
        return id.toLower();
    return id;
}

// Each row: a check, the kind of cell, and the message ("%1" stands for the cell).
void TestColumns::linkChecks_data()
{
    QTest::addColumn<QString>("check");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message");

    // One entry per check; every check gets the same seven kinds of cell.
    const struct {
        const char* check;
        const char* name;
        const char* noun;
        const char* blank; // the blank cell's message, or nullptr when it passes
    } checks[] = {
        {"student", "Student ID", "student", "Student ID “” is not a valid ID."},
        {"optional student", "Student ID", "student", nullptr},
        {"matter", "Matter ID", "matter", "Matter ID “” is not a valid ID."},
        {"course", "Course ID", "catalog course", "Course ID “” is not a valid ID."},
        {"optional group", "Requirement Group ID", "requirement group", nullptr},
        {"required partner", "Partner ID", "partner", "Partner ID is required."},
        {"optional partner", "Confirmed Partner ID", "partner", nullptr},
    };
    for (const auto& c : checks) {
        const QString name = QString::fromUtf8(c.name);
        // Stored ids, lower-case ids and registered incoming ids all pass every check.
        for (const char* known : {"stored", "lower case", "incoming"})
            QTest::addRow("%s, %s", c.check, known) << c.check << known << passes;
        // An unknown id is shown without quotes, and the message ends with the record noun, as in
        // "does not match any catalog course".
        QTest::addRow("%s, unknown", c.check)
            << c.check << "unknown" << name + u" %1 does not match any " + QString::fromUtf8(c.noun) + u'.';
        QTest::addRow("%s, malformed", c.check)
            << c.check << "malformed" << name + u" “%1” is not a valid ID.";
        // Spaces around an id are not trimmed, so even a stored id fails as not a valid ID.
        QTest::addRow("%s, spaces around a stored id", c.check)
            << c.check << "spaced" << name + u" “%1” is not a valid ID.";
        // A blank cell passes the optional checks and fails the rest; the required partner check
        // has its own "is required" message.
        QTest::addRow("%s, blank", c.check)
            << c.check << "blank" << (c.blank ? QString::fromUtf8(c.blank) : passes);
    }
}

void TestColumns::linkChecks()
{
    QFETCH(QString, check);
    QFETCH(QString, kind);
    QFETCH(QString, message);

    // The last word of the check names the record type: "optional student" gives "student" and
    // "required partner" gives "partner".
    const QString type = check.section(u' ', -1);
    // A new resolver for each row, with m_incoming registered only for the type under test.
    RecordResolver resolver(m_ctx.get());
    if (type == u"student")
        resolver.addIncomingStudent(m_incoming);
    else if (type == u"matter")
        resolver.addIncomingMatter(m_incoming);
    else if (type == u"course")
        resolver.addIncomingCourse(m_incoming);
    else if (type == u"group")
        resolver.addIncomingGroup(m_incoming);
    else
        resolver.addIncomingPartner(m_incoming);

    const QString cell = cellText(type, kind);
    CSV::CheckMessage got;
    if (check == u"student")
        got = CSV::studentIDCheck(cell, resolver);
    else if (check == u"optional student")
        got = CSV::optionalStudentIDCheck(cell, resolver);
    else if (check == u"matter")
        got = CSV::matterIDCheck(cell, resolver);
    else if (check == u"course")
        got = CSV::courseIDCheck(cell, resolver);
    else if (check == u"optional group")
        got = CSV::optionalGroupIDCheck(cell, resolver);
    else if (check == u"required partner")
        got = CSV::partnerIDCheck(u"Partner ID", true, cell, resolver);
    else
        got = CSV::partnerIDCheck(u"Confirmed Partner ID", false, cell, resolver);
    // Rows whose message holds %1 get the cell text put in place of it. Example: an unknown
    // student cell gives "Student ID <id> does not match any student.".
    QCOMPARE(messageOf(got), message.contains(u"%1") ? message.arg(cell) : message);
}

// Each row: a link column, the kind of cell, and what becomes of a link that was set to
// another record before: "linked" (to the named record), "kept" or "removed".
void TestColumns::linkSetRules_data()
{
    QTest::addColumn<QString>("rule");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("outcome");

    // One entry per link column: what happens to an earlier link on a blank cell, and on any cell
    // that names no record the resolver can return.
    const struct {
        const char* rule;
        const char* blank;     // a blank cell
        const char* otherwise; // incoming, unknown, malformed or spaced cells
    } rules[] = {
        {"student keeps on blank", "kept", "kept"},
        {"student clears on blank", "removed", "kept"},
        {"matter", "kept", "kept"},
        {"course", "kept", "kept"},
        {"group", "removed", "removed"},
        {"partner", "removed", "removed"},
    };
    for (const auto& r : rules) {
        // Stored and lower-case ids always move the link to the fixture record that the cell
        // names.
        QTest::addRow("%s, stored", r.rule) << r.rule << "stored"
                                            << "linked";
        QTest::addRow("%s, lower case", r.rule) << r.rule << "lower case"
                                                << "linked";
        QTest::addRow("%s, blank", r.rule) << r.rule << "blank" << r.blank;
        for (const char* kind : {"incoming", "unknown", "malformed", "spaced"})
            QTest::addRow("%s, %s", r.rule, kind) << r.rule << kind << r.otherwise;
    }
}

void TestColumns::linkSetRules()
{
    QFETCH(QString, rule);
    QFETCH(QString, kind);
    QFETCH(QString, outcome);

    using namespace columns;
    // m_incoming is registered for every type, so incoming cells are accepted ids that still
    // resolve to no record.
    RecordResolver resolver(m_ctx.get());
    resolver.addIncomingStudent(m_incoming);
    resolver.addIncomingMatter(m_incoming);
    resolver.addIncomingCourse(m_incoming);
    resolver.addIncomingGroup(m_incoming);
    resolver.addIncomingPartner(m_incoming);

    // The link is first set to another record, then the cell is written through the column.
    Record* before = nullptr;
    Record* after = nullptr;
    Record* named = nullptr;
    // Works with any record and link type through member-function pointers. It first links the
    // record to other, a new record that is not the fixture record, then writes the cell and reads
    // the link back.
    auto exercise = [&](auto* record, const auto& column, auto get, auto set, auto* other, auto* target,
                        const QString& type) {
        (record->*set)(other);
        before = other;
        named = target;
        column.set(*record, cellText(type, kind), resolver);
        after = (record->*get)();
    };
    // Each branch creates a new record in the context for this row and never saves it.
    if (rule == u"student keeps on blank") {
        exercise(m_ctx->create<AdvisingMatter>(QString(), MatterCategory::other),
                 studentLink<AdvisingMatter>("Student ID", "student", &AdvisingMatter::student,
                                             &AdvisingMatter::setStudent, Requirement::required,
                                             CSV::BlankCell::keepsLink),
                 &AdvisingMatter::student, &AdvisingMatter::setStudent, m_ctx->create<Student>(), m_student,
                 "student");
    } else if (rule == u"student clears on blank") {
        // The placement's student column is optional and clears the link on a blank cell; only the
        // blank row differs from the matter's required student column.
        exercise(m_ctx->create<PracticumPlacement>(PracticumKind::coop, QString()),
                 studentLink<PracticumPlacement>("Student ID", "student", &PracticumPlacement::student,
                                                 &PracticumPlacement::setStudent, Requirement::optional,
                                                 CSV::BlankCell::clearsLink),
                 &PracticumPlacement::student, &PracticumPlacement::setStudent, m_ctx->create<Student>(),
                 m_student, "student");
    } else if (rule == u"matter") {
        exercise(
            m_ctx->create<AdvisingTask>(QString(), std::nullopt, QStringLiteral("Advisor")),
            matterLink<AdvisingTask>("Matter ID", "matter", &AdvisingTask::matter, &AdvisingTask::setMatter),
            &AdvisingTask::matter, &AdvisingTask::setMatter,
            m_ctx->create<AdvisingMatter>(QString(), MatterCategory::other), m_matter, "matter");
    } else if (rule == u"course") {
        exercise(m_ctx->create<CourseOffering>(QString(), QString(), QString()),
                 courseLink<CourseOffering>("Course ID", "course", &CourseOffering::course,
                                            &CourseOffering::setCourse),
                 &CourseOffering::course, &CourseOffering::setCourse, m_ctx->create<CatalogCourse>(),
                 m_course, "course");
    } else if (rule == u"group") {
        // For group and partner links, every cell that names no record it can return removes the
        // earlier link, including incoming and malformed cells.
        exercise(m_ctx->create<AuditAdjustment>(AdjustmentKind::substitution),
                 groupLink<AuditAdjustment>("Requirement Group ID", "group", &AuditAdjustment::group,
                                            &AuditAdjustment::setGroup),
                 &AuditAdjustment::group, &AuditAdjustment::setGroup,
                 m_ctx->create<RequirementGroup>(QString(), QString(), QString(), 1, 0), m_group, "group");
    } else {
        exercise(m_ctx->create<PartnerContact>(QString(), PartnerContactType::other),
                 partnerLink<PartnerContact>("Partner ID", "partner", &PartnerContact::partner,
                                             &PartnerContact::setPartner, Requirement::required),
                 &PartnerContact::partner, &PartnerContact::setPartner,
                 m_ctx->create<Partner>(QStringLiteral("Other")), m_partner, "partner");
    }

    // before must differ from named, or the "linked" and "kept" outcomes could not be told apart.
    QVERIFY(before && before != named);
    if (outcome == u"linked")
        QCOMPARE(after, named);
    else if (outcome == u"kept")
        QCOMPARE(after, before);
    else
        QCOMPARE(after, nullptr);
}

void TestColumns::linkLists()
{
    using namespace columns;
    // Only courses get m_incoming as incoming, which is the only type this test uses.
    RecordResolver resolver(m_ctx.get());
    resolver.addIncomingCourse(m_incoming);
    const auto column = linkList<RequirementGroup, CatalogCourse>(
        "Course IDs", "courses", &RequirementGroup::courses, &RequirementGroup::setCourses);
    const QString c1 = uuidText(m_course->id());
    const QString c2 = uuidText(m_course2->id());
    const QString unknown = uuidText(m_unknown);
    const QString incoming = uuidText(m_incoming);

    // Empty pieces between semicolons and a trailing semicolon are skipped, lower case is
    // accepted, and an incoming id passes.
    QCOMPARE(
        messageOf(column.validate(QString(c2 + u";;" + c1.toLower() + u";" + incoming + u";"), resolver)),
        passes);
    // An empty list passes.
    QCOMPARE(messageOf(column.validate(QString(), resolver)), passes);
    // Only the first bad piece is reported: the unknown id comes before "bad", so "bad" is never
    // named.
    QCOMPARE(messageOf(column.validate(QString(c1 + u";" + c2 + u";" + unknown + u";bad"), resolver)),
             u"Course IDs contains unknown ID " + unknown + u'.');
    // Pieces are not trimmed; after "; " the second piece keeps its space, so the message shows
    // two spaces before c2.
    QCOMPARE(messageOf(column.validate(QString(c1 + u"; " + c2), resolver)),
             u"Course IDs contains unknown ID  " + c2 + u'.');

    // Set anyway: the known records in the cell's order; unknown and incoming ids skipped.
    column.set(*m_group, QString(c2 + u";" + unknown + u";" + c1 + u";" + incoming), resolver);
    // The course list keeps the order of the cell (c2 before c1), and the course on the other side
    // also lists the group.
    QCOMPARE(m_group->courses(), (QList<CatalogCourse*>{m_course2, m_course}));
    QVERIFY(m_course->groups().contains(m_group));
    // get does not follow the set order: it gives the ids sorted as text, joined by ';'.
    QCOMPARE(column.get(*m_group), qMin(c1, c2) + u";" + qMax(c1, c2));

    // An empty cell clears both sides of the link, and it leaves m_group with no courses for any
    // later code.
    column.set(*m_group, QString(), resolver);
    QVERIFY(m_group->courses().isEmpty());
    QVERIFY(m_course->groups().isEmpty());
    QCOMPARE(column.get(*m_group), QString());
}

// Runs the test under a core application with no GUI.
QTEST_GUILESS_MAIN(TestColumns)
#include "tst_columns.moc"
