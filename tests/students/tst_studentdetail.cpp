/*
 * Tests the non-visual helpers behind a student's detail screen. It covers section titles and tab
 * counts, advising-list order and filter, the email link, the picker rows for status, catalog year
 * and concentration, overview display text, and marking a timeline reviewed. Data-driven tests
 * pair a _data function that fills columns with a slot that fetches one row and compares a single
 * call's result, so each row passes or fails on its own. Tests that need related records create
 * them in a context from a temporary store, while others use free-standing objects. No widgets are
 * involved, so the test runs without a GUI.
 */
#include "TempStore.h"
#include "model/ModelContext.h"
#include "model/Records.h"
#include "students/StudentDetail.h"
#include "students/StudentEditorChoices.h"
#include "students/StudentOverview.h"

#include "model/TimelineReview.h"

#include <QtTest>

// Registers the list type so it can be a QTest column and be read back with QFETCH.
Q_DECLARE_METATYPE(QList<PickerRow>)

namespace {

// A picker row whose shown text differs from the value it stores.
PickerRow row(const QString& text, const QString& value)
{
    return {text, value};
}

// A picker row whose text and stored value are the same string.
PickerRow same(const QString& text)
{
    return {text, text};
}

} // namespace

class StudentDetailTest : public QObject {
    Q_OBJECT

private slots:
    void sectionTitlesRoundTrip();
    void tabCounts();
    void advisingListOrderAndFilter();
    void emailLink_data();
    void emailLink();
    void statusChoices_data();
    void statusChoices();
    void catalogYearChoices_data();
    void catalogYearChoices();
    void concentrationChoices_data();
    void concentrationChoices();
    void overviewValues();
    void markReviewedRestoresOnFailure();
};

// Every section's title maps back to that section, and the titles keep a fixed order.
void StudentDetailTest::sectionTitlesRoundTrip()
{
    QStringList titles;
    for (StudentDetailSection section : allStudentDetailSections()) {
        titles.append(studentDetailSectionTitle(section));
        QCOMPARE(studentDetailSectionFromTitle(titles.last()), section);
    }
    QCOMPARE(titles, QStringList({"Overview", "Advising", "Interactions", "Degree progress", "Study & leave",
                                  "Placement"}));
    // Title lookup is case-sensitive: the lower-case form finds nothing.
    QCOMPARE(studentDetailSectionFromTitle(u"overview"), std::nullopt);
}

// Overview has no count (nullopt) rather than zero. Of three matters, only the waiting one is
// counted, because resolved and cancelled ones are left out.
void StudentDetailTest::tabCounts()
{
    TempStore store;
    auto ctx = store.open();
    QVERIFY(ctx);
    auto* s = ctx->create<Student>();
    QCOMPARE(studentDetailSectionCount(*s, StudentDetailSection::advising), 0);
    QCOMPARE(studentDetailSectionCount(*s, StudentDetailSection::overview), std::nullopt);

    for (MatterStatus status : {MatterStatus::resolved, MatterStatus::cancelled, MatterStatus::waiting}) {
        auto* m = ctx->create<AdvisingMatter>(QStringLiteral("M"), MatterCategory::other);
        m->setStatus(status);
        m->setStudent(s);
    }
    QCOMPARE(studentDetailSectionCount(*s, StudentDetailSection::advising), 1);

    // Scheduled and bulk interactions still count on the Interactions tab.
    auto* scheduled = ctx->create<Interaction>(QDateTime::currentDateTime(), InteractionKind::meeting);
    scheduled->setOutcome(InteractionOutcome::scheduled);
    scheduled->setStudent(s);
    auto* bulk = ctx->create<Interaction>(QDateTime::currentDateTime(), InteractionKind::email);
    bulk->setIsBulk(true);
    bulk->setStudent(s);
    QCOMPARE(studentDetailSectionCount(*s, StudentDetailSection::interactions), 2);
}

// Without the flag, resolved and cancelled matters are hidden; with it, every matter is listed.
// Both lists run newest opening first.
void StudentDetailTest::advisingListOrderAndFilter()
{
    TempStore store;
    auto ctx = store.open();
    QVERIFY(ctx);
    auto* s = ctx->create<Student>();
    const QDateTime day(QDate(2025, 3, 1), QTime(9, 0));
    auto add = [&](const QString& title, const QDateTime& opened, MatterStatus status, const QString& id) {
        auto* m = ctx->create<AdvisingMatter>(title, MatterCategory::other);
        m->setOpenedDate(opened);
        m->setStatus(status);
        m->setId(QUuid(id));
        m->setStudent(s);
        return m;
    };
    // Inserted out of order: ties on the opening moment go by the id's upper-case text.
    add("tie-b", day, MatterStatus::open, "bbbbbbbb-0000-0000-0000-000000000000");
    // "AAAAAAAA…" sorts before the upper-cased "BBBBBBBB…", so tie-a comes first even though it
    // was added second.
    add("tie-a", day, MatterStatus::inProgress, "AAAAAAAA-0000-0000-0000-000000000000");
    add("older", day.addDays(-3), MatterStatus::open, "00000000-0000-0000-0000-000000000001");
    add("newest-resolved", day.addDays(2), MatterStatus::resolved, "00000000-0000-0000-0000-000000000002");
    add("cancelled", day.addDays(-9), MatterStatus::cancelled, "00000000-0000-0000-0000-000000000003");

    auto titles = [](const QList<AdvisingMatter*>& list) {
        QStringList out;
        for (auto* m : list)
            out.append(m->title());
        return out;
    };
    QCOMPARE(titles(advisingTabMatters(*s, false)), QStringList({"tie-a", "tie-b", "older"}));
    // Opening offsets from the shared day are +2, 0, 0, −3 and −9 days, which gives this order.
    QCOMPARE(titles(advisingTabMatters(*s, true)),
             QStringList({"newest-resolved", "tie-a", "tie-b", "older", "cancelled"}));

    // This student has no matters at all, so even the full list is empty.
    auto* onlyClosed = ctx->create<Student>();
    QCOMPARE(advisingTabMatters(*onlyClosed, true).size(), 0);
    // The empty-list text depends on whether closed matters are shown.
    QCOMPARE(advisingTabEmptyText(false), QStringLiteral("No unresolved matters"));
    QCOMPARE(advisingTabEmptyText(true), QStringLiteral("No matters"));
}

void StudentDetailTest::emailLink_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("link"); // empty: no link

    QTest::newRow("plain") << "ada@hv.example"
                           << "mailto:ada@hv.example";
    // Surrounding whitespace, including the newline, is trimmed before the link is built.
    QTest::newRow("surrounding spaces trimmed") << "  ada@hv.example\n"
                                                << "mailto:ada@hv.example";
    // '+' is percent-encoded, so it stays part of the address.
    QTest::newRow("plus is encoded") << "ada+x@hv.example"
                                     << "mailto:ada%2Bx@hv.example";
    // '?', '=' and '&' are encoded, so they cannot start a query in the link.
    QTest::newRow("query characters cannot inject headers") << "ada@hv.example?cc=x&body=y"
                                                            << "mailto:ada@hv.example%3Fcc%3Dx%26body%3Dy";
    // From here on, each address is rejected and the expected link is empty.
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("inner space") << "ada @hv.example"
                                 << "";
    QTest::newRow("comma") << "ada@hv.example,bo@hv.example"
                           << "";
    QTest::newRow("semicolon") << "ada@hv.example;"
                               << "";
    QTest::newRow("no at") << "ada.hv.example"
                           << "";
    QTest::newRow("two ats") << "ada@b@hv.example"
                             << "";
    QTest::newRow("nothing before at") << "@hv.example"
                                       << "";
    QTest::newRow("nothing after at") << "ada@"
                                      << "";
}

void StudentDetailTest::emailLink()
{
    QFETCH(QString, stored);
    QFETCH(QString, link);
    Student s;
    s.setHvEmailAddress(stored);
    const auto url = studentEmailURL(s);
    // Fully encoded text is compared so the percent escapes are checked; a missing URL compares as
    // an empty string.
    QCOMPARE(url ? url->toString(QUrl::FullyEncoded) : QString(), link);
}

void StudentDetailTest::statusChoices_data()
{
    QTest::addColumn<QString>("draft");
    QTest::addColumn<QList<PickerRow>>("rows");

    // The fixed list has "Not recorded" with an empty value, then three statuses.
    const QList<PickerRow> standard{row("Not recorded", ""), same("Enrolled"), same("Graduated"),
                                    same("Withdrew")};
    QTest::newRow("empty status adds nothing") << "" << standard;
    QTest::newRow("standard status adds nothing") << "Graduated" << standard;
    // An unknown draft value is inserted right after "Not recorded", with " (existing)" appended
    // to its text.
    QTest::newRow("imported status kept as existing")
        << "Active"
        << QList<PickerRow>{row("Not recorded", ""), row("Active (existing)", "Active"), same("Enrolled"),
                            same("Graduated"), same("Withdrew")};
    // Matching is case-sensitive, so "withdrew" counts as unknown.
    QTest::newRow("compared exactly: case")
        << "withdrew"
        << QList<PickerRow>{row("Not recorded", ""), row("withdrew (existing)", "withdrew"), same("Enrolled"),
                            same("Graduated"), same("Withdrew")};
    // The trailing space is kept in both text and value, which leaves two spaces before
    // "(existing)".
    QTest::newRow("compared exactly: spaces")
        << "Enrolled "
        << QList<PickerRow>{row("Not recorded", ""), row("Enrolled  (existing)", "Enrolled "),
                            same("Enrolled"), same("Graduated"), same("Withdrew")};
}

void StudentDetailTest::statusChoices()
{
    QFETCH(QString, draft);
    QFETCH(QList<PickerRow>, rows);
    QCOMPARE(studentStatusChoices(draft), rows);
}

void StudentDetailTest::catalogYearChoices_data()
{
    QTest::addColumn<QStringList>("courseYears");
    QTest::addColumn<QString>("draft");
    QTest::addColumn<QList<PickerRow>>("rows");

    // Course years include a duplicate and an empty one.
    const QStringList two{"2025-2026", "2024-2025", "", "2025-2026"};
    QTest::newRow("distinct sorted years, draft among them")
        << two << "2025-2026"
        << QList<PickerRow>{row("Not selected", ""), same("2024-2025"), same("2025-2026")};
    // A draft year with no course gets a "(no catalog)" row placed right after "Not selected".
    QTest::newRow("year without catalog right after Not selected")
        << two << "2019-2020"
        << QList<PickerRow>{row("Not selected", ""), row("2019-2020 (no catalog)", "2019-2020"),
                            same("2024-2025"), same("2025-2026")};
    QTest::newRow("no courses") << QStringList() << "2025-2026"
                                << QList<PickerRow>{row("Not selected", ""),
                                                    row("2025-2026 (no catalog)", "2025-2026")};
    QTest::newRow("empty draft adds nothing")
        << QStringList{"2025-2026"} << "" << QList<PickerRow>{row("Not selected", ""), same("2025-2026")};
    // Sorting is by character code on untrimmed text: ' ' (32) < 'B' (66) < 'b' (98).
    QTest::newRow("character-code order, untrimmed")
        << QStringList{"b", " a", "B"} << "b"
        << QList<PickerRow>{row("Not selected", ""), same(" a"), same("B"), same("b")};
}

void StudentDetailTest::catalogYearChoices()
{
    QFETCH(QStringList, courseYears);
    QFETCH(QString, draft);
    QFETCH(QList<PickerRow>, rows);
    // owned keeps the courses alive while the list holds raw pointers to them.
    std::vector<std::unique_ptr<CatalogCourse>> owned;
    QList<CatalogCourse*> courses;
    for (const QString& year : courseYears) {
        owned.push_back(std::make_unique<CatalogCourse>(year));
        courses.append(owned.back().get());
    }
    // The :: prefix reaches the free function, because the unqualified name would find this slot.
    QCOMPARE(::catalogYearChoices(draft, catalogYearOptions(courses)), rows);
}

void StudentDetailTest::concentrationChoices_data()
{
    QTest::addColumn<QStringList>("groupConcentrations");
    QTest::addColumn<QString>("draft");
    QTest::addColumn<QList<PickerRow>>("rows");

    const PickerRow none = same("No concentration");
    // The repeated "No concentration" yields one row.
    QTest::newRow("only No concentration") << QStringList{"No concentration", "No concentration"}
                                           << "No concentration" << QList<PickerRow>{none};
    QTest::newRow("one more concentration") << QStringList{"No concentration", "Analytics"} << "Analytics"
                                            << QList<PickerRow>{none, same("Analytics")};
    // A draft concentration that no group uses is placed right after "No concentration".
    QTest::newRow("unused concentration right after No concentration")
        << QStringList{"No concentration", "Analytics"} << "Genomics"
        << QList<PickerRow>{none, same("Genomics"), same("Analytics")};
    QTest::newRow("empty draft gets no row")
        << QStringList{"No concentration"} << "" << QList<PickerRow>{none};
    // A group's empty concentration becomes its own row, although an empty draft adds none.
    QTest::newRow("a group's empty concentration is offered")
        << QStringList{"", "No concentration"} << "" << QList<PickerRow>{none, same("")};
}

void StudentDetailTest::concentrationChoices()
{
    QFETCH(QStringList, groupConcentrations);
    QFETCH(QString, draft);
    QFETCH(QList<PickerRow>, rows);
    std::vector<std::unique_ptr<RequirementGroup>> owned;
    QList<RequirementGroup*> groups;
    for (const QString& c : groupConcentrations) {
        owned.push_back(
            std::make_unique<RequirementGroup>(QStringLiteral("2025-2026"), c, QStringLiteral("G"), 1, 0));
        groups.append(owned.back().get());
    }
    // Qualified for the same reason as in catalogYearChoices.
    QCOMPARE(::concentrationChoices(draft, concentrationOptions(groups)), rows);
}

void StudentDetailTest::overviewValues()
{
    Student s;
    s.setStudentStatus(QStringLiteral(" Active "));
    // Shown status text is trimmed. A whitespace-only status reads "Status not recorded" and still
    // counts as being in the program.
    QCOMPARE(studentStatusText(s), QStringLiteral("Active"));
    QVERIFY(studentIsInProgram(s));
    s.setStudentStatus(QStringLiteral(" \n"));
    QCOMPARE(studentStatusText(s), QStringLiteral("Status not recorded"));
    QVERIFY(studentIsInProgram(s));
    // "withdrawn" and "Graduated" both count as having left the program.
    s.setStudentStatus(QStringLiteral("withdrawn"));
    QVERIFY(!studentIsInProgram(s));
    s.setStudentStatus(QStringLiteral("Graduated"));
    QVERIFY(!studentIsInProgram(s));

    QVERIFY(!studentHasCapstoneDetails(s));
    // Any capstone document bytes count as capstone details.
    s.setCapstoneDocumentData(QByteArray("%PDF"));
    QVERIFY(studentHasCapstoneDetails(s));
    QCOMPARE(capstoneDocumentText(s), QStringLiteral("Attached"));

    QCOMPARE(decimalValueText(Decimal::fromText(u"3.5")), QStringLiteral("3.5"));
    // A missing value is shown as an em dash.
    QCOMPARE(decimalValueText(std::nullopt), QStringLiteral("\u2014"));
    QCOMPARE(coopInterestedText(std::nullopt), QStringLiteral("Not recorded"));
    s.setInterestsRaw(QStringLiteral("Knitting,Bioinformatics & genomics,Clinical informatics"));
    // Knitting is left out and the remaining interests are joined with ", ".
    QCOMPARE(interestsText(s), QStringLiteral("Bioinformatics & genomics, Clinical informatics"));
    s.setInterestsRaw(QStringLiteral("Knitting"));
    // When no listed interest remains, the dash is shown.
    QCOMPARE(interestsText(s), QStringLiteral("\u2014"));
    const QDateTime moment(QDate(2025, 1, 5), QTime(15, 4, 5));
    QCOMPARE(shortDateText(moment), QStringLiteral("Jan 5, 2025"));
    QCOMPARE(dateTimeText(moment), QStringLiteral("Jan 5, 2025 at 3:04:05 PM"));
}

// A refused save must put back both the review reason and the modification time. A later
// successful call with the same moment clears the review and leaves nothing unsaved.
void StudentDetailTest::markReviewedRestoresOnFailure()
{
    TempStore store;
    auto ctx = store.open();
    QVERIFY(ctx);
    auto* s = ctx->create<Student>();
    s->setTimelineReviewReason(QStringLiteral("Jan 5, 2025: Leave approved"));
    // Captured before the save, to check later that a failed mark restores it.
    const QDateTime before = s->localModified();
    QVERIFY(ctx->save());

    ctx->setSaveFailureForTesting(true);
    const QDateTime now = before.addSecs(3600);
    auto failed = markTimelineReviewed(*ctx, *s, now);
    // The result converts to false on failure and carries a non-empty error text.
    QVERIFY(!failed);
    QVERIFY(!failed.error().text().isEmpty());
    QCOMPARE(s->timelineReviewReason(), QStringLiteral("Jan 5, 2025: Leave approved"));
    QCOMPARE(s->localModified(), before);

    // Pressing again once the store accepts the save clears the flag for good.
    ctx->setSaveFailureForTesting(false);
    QVERIFY(markTimelineReviewed(*ctx, *s, now));
    QVERIFY(!s->needsTimelineReview());
    // On success the modification time is exactly the moment that was passed in.
    QCOMPARE(s->localModified(), now);
    QVERIFY(!ctx->hasChanges());
}

// GUI-less main, since no widgets are created.
QTEST_GUILESS_MAIN(StudentDetailTest)
#include "tst_studentdetail.moc"
