// The degree screens as the advisor reads them: the exact texts of the Degree progress tab's
// header, "Credits and GPA" box, charts, requirement cards and course history, and of the
// overview's "Academic progress" card and tiles, for four kinds of student.

#include "audit/views/AcademicRequirementCard.h"
#include "audit/views/CourseHistorySection.h"
#include "audit/views/DegreeProgressCharts.h"
#include "audit/views/HorizontalBarChart.h"
#include "audit/views/ProgressPie.h"
#include "audit/views/ProgressSummaryItem.h"
#include "audit/views/StudentDegreeView.h"
#include "audit/views/StudentProgressSummary.h"
#include "model/Catalog.h"
#include "model/CourseRecords.h"
#include "model/Student.h"
#include "ui/AlertBox.h"
#include "ui/StatusBadge.h"
#include "ui/ThemedProgressMeter.h"

#include "TempStore.h"

#include <QAbstractButton>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

namespace {

// Unwraps the result of Decimal::fromText without checking it, so callers must pass literals that
// parse as decimals.
Decimal dec(const char* text)
{
    return *Decimal::fromText(QString::fromLatin1(text));
}

// The texts a widget shows, in the order they were made: labels as they read, badges in brackets.
QStringList texts(const QWidget* root)
{
    // Collects recursively through every descendant, not just direct children, so texts nested
    // inside cards, tiles and boxes all land in one flat list.
    QStringList out;
    for (const QWidget* w : root->findChildren<QWidget*>()) {
        // Visibility is judged relative to root rather than on screen: test widgets are never
        // shown, yet hidden parts such as a collapsed lookup must still be left out.
        if (!w->isVisibleTo(root))
            continue;
        // A label with empty text adds nothing, so spacer or placeholder labels do not shift the
        // positions that the tests index with mid() and value().
        if (const auto* l = qobject_cast<const QLabel*>(w); l && !l->text().isEmpty())
            out << l->text();
        else if (const auto* b = qobject_cast<const StatusBadge*>(w))
            out << u'[' + b->text() + u']';
    }
    return out;
}

// The texts of each requirement card of the degree screen, card by card.
QList<QStringList> cardTexts(const StudentDegreeView& view)
{
    QList<QStringList> out;
    // The cards come back in the order the screen built them; with the fixture's sort values that
    // is Core, then Electives, then Capstone.
    for (const auto* card : view.widget()->findChildren<AcademicRequirementCard*>())
        out << texts(card);
    return out;
}

// The texts of the degree screen's "Credits and GPA" box.
QStringList creditTexts(const StudentDegreeView& view)
{
    // The box is looked up by its object name, so renaming it on the screen breaks every credit
    // assertion here.
    return texts(view.widget()->findChild<QWidget*>(QStringLiteral("creditsAndGpa")));
}

// The lines of the degree screen above the "Credits and GPA" box.
QStringList headerTexts(const StudentDegreeView& view)
{
    QStringList all = texts(view.widget());
    // If the "Credits and GPA" heading is absent, indexOf gives -1, and mid with a length of -1
    // returns the whole list.
    return all.mid(0, all.indexOf(QStringLiteral("Credits and GPA")));
}

// label:value of each bar, top to bottom.
QStringList bars(const HorizontalBarChart* chart)
{
    QStringList out;
    // Uses the chart's own bar data and value texts rather than painted output, so formatting such
    // as "12" rather than "12.0" is checked as the chart reports it.
    for (const auto& bar : chart->bars())
        out << bar.label + u':' + bar.valueText;
    return out;
}

// "title | badge | summary | pie slices" of each tile of the overview card.
QStringList tiles(const StudentProgressSummary& card)
{
    QStringList out;
    // One entry per ProgressSummaryItem, in creation order, which follows the requirement groups'
    // sort order.
    for (const auto* tile : card.findChildren<ProgressSummaryItem*>()) {
        QStringList slices;
        for (const auto& slice : tile->pie()->slices())
            slices << slice.label + u':' + QString::number(slice.count) + (slice.emphasised ? u"*" : u"");
        // The tile's accessible name serves as its title, so this also checks what a screen reader
        // announces.
        out << tile->accessibleName() + u" | " + tile->badge()->text() + u" | " + tile->summaryText() +
                   u" | " + slices.join(u',');
    }
    return out;
}

// These captions are compared verbatim in several tests; any wording change on the screens must be
// made here too.
const QString provisional = QStringLiteral(
    "Provisional audit — verify eligibility, credits, grade rules, and GPA requirements against "
    "the published campus catalog before relying on these results.");
const QString missingEvidence = QStringLiteral(
    "Missing grades, catalog evidence, or allocation decisions are not verified completion. "
    "Planned and underway courses do not fill completion thermometers. Exemptions satisfy slots "
    "but award no credits.");
const QString catalogCaption = QStringLiteral(
    "Audit credits use catalog values when available; recorded attempt credits remain visible in "
    "course history. Credit evidence alone does not establish requirement allocation.");
const QString gpaCaption =
    QStringLiteral("GPA status uses the recorded student GPA; it is not calculated from course attempts.");
const QString withheldNote = QStringLiteral(
    "Completion fill withheld pending catalog or evidence/allocation review. Evidence credits above "
    "are not an affirmative requirement result.");
// The five legend entries followed by the footer sentence that the overview card shows after its
// tiles when it offers the Degree progress button.
const QString legendAndFooter[] = {
    QStringLiteral("Verified"),  QStringLiteral("Needs verification"),
    QStringLiteral("Underway"),  QStringLiteral("Planned"),
    QStringLiteral("Remaining"), QStringLiteral("Planned and underway courses never count as completed.")};

// Takes the list by value and returns it extended, so a literal list can be passed straight in.
QStringList withLegend(QStringList lines)
{
    for (const QString& line : legendAndFooter)
        lines << line;
    return lines;
}

} // namespace

// Each private slot is a test case; QtTest runs init before each one and cleanup after it, so
// every case starts from a freshly seeded store.
class TestDegreeScreens : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void completeStudent();
    void assumedCatalogYear();
    void noRequirementGroups();
    void unverifiedCredits();
    void catalogApplicabilityMessages();

    void markReviewedSavesOrRestores();
    void courseHistoryListAndLookup();
    void transcriptImportHook();
    void everyControlTakesKeyboardFocus();

private:
    // Builds an unsaved student in the shared context; callers save when a screen must read it
    // back.
    Student* student(const QString& catalogYear, const QString& location);
    // Creates an unsaved attempt worth 3 recorded credits linked to the student; the title
    // defaults to empty so the screens fall back to the code alone.
    CourseAttempt* attempt(Student* s, const char* code, CourseAttemptStatus status, const char* grade,
                           const char* term, const char* title = "");

    // Owns the on-disk store; it must outlive m_ctx, which cleanup guarantees by resetting the
    // context first.
    std::unique_ptr<TempStore> m_store;
    // The context every view and card reads from and saves through.
    std::unique_ptr<ModelContext> m_ctx;
    // Points into the context's objects and is not owned; cleanup clears it before the context
    // goes away.
    RequirementGroup* m_core = nullptr;
};

void TestDegreeScreens::init()
{
    // A new temporary store per test keeps saves and failures from one case out of the next.
    m_store = std::make_unique<TempStore>();
    m_ctx = m_store->open();
    QVERIFY(m_ctx);
    // Catalog 2025-2026 for every campus: one core course, two electives, a capstone.
    auto course = [this](const char* code, const char* title) {
        // Every catalog course carries 3 credits, so the expected totals are multiples of 3: four
        // completed courses give 12.
        return m_ctx->create<CatalogCourse>(QStringLiteral("2025-2026"), QString::fromLatin1(code),
                                            QString::fromLatin1(title), Decimal(3));
    };
    auto* core = course("VORN 5101", "Foundations of Health Informatics");
    auto* e1 = course("VORN 6201", "Clinical Data Systems");
    auto* e2 = course("VORN 6202", "Health Data Analytics");
    auto* cap = course("VORN 7701", "Capstone Project");
    // The count is how many courses the group needs and sort fixes its place on the screens; every
    // group belongs to "No concentration".
    auto group = [this](const char* year, const char* name, qint64 count, qint64 sort,
                        QList<CatalogCourse*> courses) {
        auto* g =
            m_ctx->create<RequirementGroup>(QString::fromLatin1(year), QStringLiteral("No concentration"),
                                            QString::fromLatin1(name), count, sort);
        g->setCourses(courses);
        return g;
    };
    // Sort values 0, 1 and 2 set the order of the cards, the tiles and the status chart's
    // requirement counts.
    m_core = group("2025-2026", "Core", 1, 0, {core});
    group("2025-2026", "Electives", 2, 1, {e1, e2});
    group("2025-2026", "Capstone", 1, 2, {cap});
    // The older cohort kept its requirement but has no catalog entries of its own.
    group("2024-2025", "Core", 1, 0, {core});
    // The seed is saved so the screens, which load from the context, see it as stored data rather
    // than pending changes.
    QVERIFY(m_ctx->save());
}

void TestDegreeScreens::cleanup()
{
    // Reset in reverse order of creation: the context is closed before its store is deleted.
    m_core = nullptr;
    m_ctx.reset();
    m_store.reset();
}

Student* TestDegreeScreens::student(const QString& catalogYear, const QString& location)
{
    // Only names, catalog year and location are set; GPA, totals and concentration stay unset
    // unless a test sets them.
    auto* s = m_ctx->create<Student>();
    s->setFirstName(QStringLiteral("Ada"));
    s->setLastName(QStringLiteral("Quinn"));
    s->setCatalogYear(catalogYear);
    s->setLocation(location);
    return s;
}

CourseAttempt* TestDegreeScreens::attempt(Student* s, const char* code, CourseAttemptStatus status,
                                          const char* grade, const char* term, const char* title)
{
    // Recorded attempt credits are fixed at 3, matching the catalog values, so catalog and
    // recorded credits never differ in these tests.
    auto* a = m_ctx->create<CourseAttempt>(QString::fromLatin1(code), QString::fromLatin1(title),
                                           QString::fromLatin1(term), Decimal(3), status);
    a->setGrade(QString::fromLatin1(grade));
    a->setStudent(s);
    return a;
}

// Every requirement met with verified grades; the imported total agrees.
void TestDegreeScreens::completeStudent()
{
    using S = CourseAttemptStatus;
    // The location includes a state suffix, yet the header names the campus without it.
    auto* s = student(QStringLiteral("2025-2026"), QStringLiteral("Marrisford, ME"));
    s->setGpa(dec("3.40"));
    // 12 equals four completed courses of 3 credits each, which is why the imported and calculated
    // totals agree below.
    s->setTotalCreditsEarned(dec("12.0"));
    attempt(s, "VORN 5101", S::completed, "A", "Fall 2025", "Foundations of Health Informatics");
    attempt(s, "VORN 6201", S::completed, "B+", "Spring 2026");
    attempt(s, "VORN 6202", S::completed, "A-", "Spring 2026");
    attempt(s, "VORN 7701", S::completed, "B", "Summer 2026");
    QVERIFY(m_ctx->save());

    StudentDegreeView view(*m_ctx, s->id());
    QCOMPARE(headerTexts(view),
             (QStringList{"Ada Quinn", "MS Health Informatics · No concentration",
                          "Campus: Marrisford · Audit catalog: 2025-2026", provisional, missingEvidence}));
    // 12 of the minimum 33 keeps the credit badge at Underway even though every requirement is
    // complete; the GPA of 3.40 is shown as 3.4 against a minimum of 3.
    QCOMPARE(creditTexts(view),
             (QStringList{"Credits and GPA", "Minimum 33 credit hours", "[Underway]",
                          "12 completed credits with grade/approval evidence",
                          "Unverified: 0 · Underway: 0 · Planned: 0", catalogCaption, "GPA: 3.4 · Minimum 3",
                          "[Complete]", gpaCaption, "Imported Total Credits Earned", "12",
                          "Calculated earned (completed + unverified)", "12",
                          "Imported and calculated earned totals agree. This does not verify missing course "
                          "evidence."}));
    const auto* charts = view.widget()->findChild<DegreeProgressCharts*>();
    QCOMPARE(bars(charts->creditChart()),
             (QStringList{"Completed:12", "Unverified:0", "In progress:0", "Planned:0"}));
    QCOMPARE(charts->creditChart()->categoriesTopToBottom(),
             (QStringList{"Completed", "Unverified", "In progress", "Planned"}));
    // The status chart counts requirement groups, not courses: three groups complete gives 3,
    // although four courses were taken.
    QCOMPARE(bars(charts->statusChart()),
             (QStringList{"Complete:3", "Unverified:0", "Underway:0", "Planned:0", "Remaining:0"}));
    // Only the first line of the accessible description is checked; it restates the first bar in
    // words.
    QCOMPARE(charts->statusChart()->accessibleDescription().split(u'\n').first(),
             QStringLiteral("Complete: 3 requirements"));

    const QList<QStringList> cards = cardTexts(view);
    QCOMPARE(cards.size(), 3);
    QCOMPARE(
        cards.at(0),
        (QStringList{"Core", "[Complete]", "1 course required",
                     "100% verified completion · 3 completed evidence credits",
                     "VORN 5101 — Foundations of Health Informatics", "[Completed]", "3 credits · Fall 2025",
                     "Fall 2025, Completed, grade A. Satisfies Core in the 2025-2026 catalog."}));
    QCOMPARE(cards.at(1).mid(0, 4), (QStringList{"Electives", "[Complete]", "2 courses required",
                                                 "100% verified completion · 6 completed evidence credits"}));
    // The Electives meter is full because both of its two slots hold verified grades.
    QCOMPARE(view.widget()->findChildren<AcademicRequirementCard*>().at(1)->meter()->accessibleDescription(),
             QStringLiteral("100 percent"));

    // The third argument is true here; with false the card drops the Degree progress button and
    // the separate footer, as in noRequirementGroups.
    StudentProgressSummary card(*m_ctx, *s, true);
    QCOMPARE(texts(&card),
             withLegend({"Academic progress",
                         "Selected student · Catalog 2025-2026 · No concentration · Marrisford campus",
                         "Credits", "12 of 33", "[Underway]", "GPA", "3.4", "minimum 3", "[Complete]", "Core",
                         "[Complete]", "1 of 1 verified", "Electives", "[Complete]", "2 of 2 verified",
                         "Capstone", "[Complete]", "1 of 1 verified"}));
    // Each tile has a single emphasised Verified slice whose count equals the group's required
    // count.
    QCOMPARE(tiles(card), (QStringList{"Core | Complete | 1 of 1 verified | Verified:1*",
                                       "Electives | Complete | 2 of 2 verified | Verified:2*",
                                       "Capstone | Complete | 1 of 1 verified | Verified:1*"}));
    // With a catalog applied, the card offers no button to set a catalog year.
    QVERIFY(!card.setCatalogYearButton());
    QSignalSpy open(&card, &StudentProgressSummary::openDegreeProgressRequested);
    card.openDegreeProgressButton()->click();
    QCOMPARE(open.size(), 1);
}

// A catalog year stored with blanks, whose cohort has requirement groups but no catalog entries:
// the audit assumes its catalog, so every card withholds its completion and the grades need
// verification.
void TestDegreeScreens::assumedCatalogYear()
{
    using S = CourseAttemptStatus;
    // The surrounding blanks are trimmed before use: the header and the messages show the year
    // without them.
    auto* s = student(QStringLiteral(" 2024-2025 "), QStringLiteral("Quellby campus"));
    // An imported total of 0 against 3 calculated credits yields the discrepancy line below: 0 − 3
    // = -3.
    s->setTotalCreditsEarned(Decimal(0));
    attempt(s, "VORN 5101", S::completed, "A", "Fall 2024");
    QVERIFY(m_ctx->save());

    StudentDegreeView view(*m_ctx, s->id());
    QCOMPARE(headerTexts(view).at(2),
             QStringLiteral("Campus: Quellby · Audit catalog: 2024-2025 (not applied)"));
    const QStringList credits = creditTexts(view);
    // The grade is A, yet the 3 credits count as unverified because the older year's grade rules
    // are not verified, so the evidence count stays 0.
    QCOMPARE(credits.mid(1, 4), (QStringList{"Minimum 33 credit hours", "[Underway]",
                                             "0 completed credits with grade/approval evidence",
                                             "Unverified: 3 · Underway: 0 · Planned: 0"}));
    // Skips index 5, the catalog caption; with no GPA recorded, the GPA badge reads Unverified
    // rather than Not met.
    QCOMPARE(credits.mid(6, 2), (QStringList{"GPA: Not recorded · Minimum 3", "[Unverified]"}));
    // From index 9 on, past the GPA caption at index 8, come the two totals and the discrepancy
    // note.
    QCOMPARE(
        credits.mid(9),
        (QStringList{"Imported Total Credits Earned", "0", "Calculated earned (completed + unverified)", "3",
                     "Credit discrepancy: imported − calculated = -3. Review the source and course evidence; "
                     "neither value has been overwritten."}));

    const QList<QStringList> cards = cardTexts(view);
    // Only the older cohort's single Core group appears; its completion is withheld, and the
    // course is not allocated to it.
    QCOMPARE(cards, (QList<QStringList>{{"Core", "[Remaining]", "1 course required",
                                         "0% verified completion · 0 completed evidence credits",
                                         withheldNote, "No allocated evidence."}}));
    // Not in the applied catalog: the course counts only as unallocated, unverified credit.
    const QStringList review = texts(view.widget()->findChild<QWidget*>(QStringLiteral("auditReview")));
    // The review box explains both reasons: no catalog for this year and campus, and unverified
    // grade rules.
    QCOMPARE(review.mid(0, 8),
             (QStringList{
                 "Audit review", "Issues",
                 "No catalog entries exist for 2024-2025 and Quellby; no catalog has been applied.",
                 "Grade rules for the student's catalog year have not been verified; course grades require "
                 "review.",
                 "Unallocated / not counted toward a requirement", "VORN 5101", "[Unverified]",
                 "3 credits · Fall 2024"}));
    // The meter describes the withheld state in words and shows an empty fill, so a screen reader
    // does not hear 0 percent as a result.
    QCOMPARE(view.widget()->findChild<AcademicRequirementCard*>()->meter()->accessibleDescription(),
             QStringLiteral("Unverified; completion fill withheld"));
    QCOMPARE(view.widget()->findChild<AcademicRequirementCard*>()->meter()->fraction(), 0.0);

    StudentProgressSummary card(*m_ctx, *s, true);
    const QStringList lines = texts(&card);
    // When no catalog applies, the second line is the reason instead of the selected-student line,
    // which must not appear at all.
    QCOMPARE(lines.mid(0, 2),
             (QStringList{"Academic progress", "No catalog entries exist for 2024-2025 at Quellby, "
                                               "so no catalog was applied."}));
    QVERIFY(!lines.contains(
        QStringLiteral("Selected student · Catalog 2024-2025 · No concentration · Quellby campus")));
    // The Remaining slice carries no asterisk, so only Verified slices are drawn emphasised in
    // these cases.
    QCOMPARE(tiles(card), QStringList{"Core | Remaining | 0 of 1 verified | Remaining:1"});
    QVERIFY(lines.contains(QStringLiteral("3 credits need evidence review")));
    QSignalSpy edit(&card, &StudentProgressSummary::editRequested);
    // The button raises editRequested rather than editing the year itself.
    QCOMPARE(card.setCatalogYearButton()->text(), QStringLiteral("Set catalog year…"));
    card.setCatalogYearButton()->click();
    QCOMPARE(edit.size(), 1);
}

// A concentration without requirement groups: no cards or tiles, five empty status bars.
void TestDegreeScreens::noRequirementGroups()
{
    auto* s = student(QStringLiteral("2025-2026"), QStringLiteral("Marrisford"));
    // No requirement groups exist for this concentration, so the catalog counts as not applied
    // even though the year and campus match.
    s->setConcentration(QStringLiteral("Data Science"));
    QVERIFY(m_ctx->save());

    StudentDegreeView view(*m_ctx, s->id());
    QCOMPARE(headerTexts(view).mid(1, 2),
             (QStringList{"MS Health Informatics · Data Science",
                          "Campus: Marrisford · Audit catalog: 2025-2026 (not applied)"}));
    // With 0 credits the credit badge is Remaining rather than Underway.
    QCOMPARE(creditTexts(view).mid(1, 4), (QStringList{"Minimum 33 credit hours", "[Remaining]",
                                                       "0 completed credits with grade/approval evidence",
                                                       "Unverified: 0 · Underway: 0 · Planned: 0"}));
    // No imported total is set, so it reads "Not recorded" and no comparison is made.
    QCOMPARE(creditTexts(view).mid(9), (QStringList{"Imported Total Credits Earned", "Not recorded",
                                                    "Calculated earned (completed + unverified)", "0",
                                                    "No imported total is available for comparison."}));
    QVERIFY(cardTexts(view).isEmpty());
    const auto* charts = view.widget()->findChild<DegreeProgressCharts*>();
    // All five status bars stay, each at 0, rather than the chart being omitted.
    QCOMPARE(bars(charts->statusChart()),
             (QStringList{"Complete:0", "Unverified:0", "Underway:0", "Planned:0", "Remaining:0"}));
    QCOMPARE(bars(charts->creditChart()),
             (QStringList{"Completed:0", "Unverified:0", "In progress:0", "Planned:0"}));
    // The unallocated list shows its empty message, while the generic no-issues line is absent
    // because the not-applied issue is reported.
    const QStringList all = texts(view.widget());
    QVERIFY(all.contains(QStringLiteral("No unallocated audit items.")));
    QVERIFY(!all.contains(QStringLiteral("No additional issues reported by the audit. Catalog and degree "
                                         "rule verification is still required.")));

    // With false the card has no Degree progress button, and its footer becomes one sentence
    // pointing to that tab followed by the planned-and-underway rule.
    StudentProgressSummary card(*m_ctx, *s, false);
    QCOMPARE(
        texts(&card),
        (QStringList{"Academic progress",
                     "No catalog entries exist for 2025-2026 at Marrisford, so no catalog was applied.",
                     "Credits", "0 of 33", "[Remaining]", "GPA", "Not recorded", "minimum 3", "[Unverified]",
                     "Verified", "Needs verification", "Underway", "Planned", "Remaining",
                     "Open Degree progress for course-level evidence and audit issues. Planned and underway "
                     "courses never count as completed."}));
    QVERIFY(!card.openDegreeProgressButton());
}

// Completed courses whose grades need verification count as unverified credit and hold their
// requirements back.
void TestDegreeScreens::unverifiedCredits()
{
    using S = CourseAttemptStatus;
    auto* s = student(QStringLiteral("2025-2026"), QStringLiteral("Marrisford"));
    s->setGpa(dec("2.9"));
    s->setTotalCreditsEarned(dec("9"));
    // A blank grade and the pass grade below both leave a completed course unverified; only the
    // A-graded elective counts as evidence.
    attempt(s, "VORN 5101", S::completed, "", "Fall 2025");
    attempt(s, "VORN 6201", S::completed, "A", "Fall 2025");
    // Unverified 6 comes from the blank-graded core course and this pass-graded elective, 3
    // credits each.
    attempt(s, "VORN 6202", S::completed, "P", "Spring 2026");
    // The planned capstone adds 3 planned credits but nothing to completed or unverified.
    attempt(s, "VORN 7701", S::planned, "", "Fall 2026");
    QVERIFY(m_ctx->save());

    StudentDegreeView view(*m_ctx, s->id());
    QCOMPARE(creditTexts(view).mid(1, 4), (QStringList{"Minimum 33 credit hours", "[Underway]",
                                                       "3 completed credits with grade/approval evidence",
                                                       "Unverified: 6 · Underway: 0 · Planned: 3"}));
    // GPA 2.9 is below the minimum of 3, so the badge is Not met, unlike the Unverified shown when
    // no GPA is recorded.
    QCOMPARE(creditTexts(view).mid(6, 2), (QStringList{"GPA: 2.9 · Minimum 3", "[Not met]"}));
    // Imported 9 equals the calculated 3 completed plus 6 unverified, so the totals agree.
    QCOMPARE(creditTexts(view).last(),
             QStringLiteral("Imported and calculated earned totals agree. This does not "
                            "verify missing course evidence."));
    const QList<QStringList> cards = cardTexts(view);
    QCOMPARE(cards.size(), 3);
    QCOMPARE(cards.at(0).mid(0, 5),
             (QStringList{"Core", "[Unverified]", "1 course required",
                          "0% verified completion · 0 completed evidence credits", withheldNote}));
    // The A grade gives Electives 3 evidence credits, yet with its other slot unverified the whole
    // card is Unverified at 0% with its fill withheld.
    QCOMPARE(cards.at(1).mid(0, 5),
             (QStringList{"Electives", "[Unverified]", "2 courses required",
                          "0% verified completion · 3 completed evidence credits", withheldNote}));
    QCOMPARE(cards.at(2).mid(0, 4), (QStringList{"Capstone", "[Planned]", "1 course required",
                                                 "0% verified completion · 0 completed evidence credits"}));
    // A requirement held only by planned work gets no withheld note; the note appears only where
    // unverified completions are involved.
    QVERIFY(!cards.at(2).contains(withheldNote));
    const auto* charts = view.widget()->findChild<DegreeProgressCharts*>();
    QCOMPARE(bars(charts->creditChart()),
             (QStringList{"Completed:3", "Unverified:6", "In progress:0", "Planned:3"}));
    // Core and Electives count as unverified and Capstone as planned; none is complete and none
    // remaining.
    QCOMPARE(bars(charts->statusChart()),
             (QStringList{"Complete:0", "Unverified:2", "Underway:0", "Planned:1", "Remaining:0"}));

    StudentProgressSummary card(*m_ctx, *s, true);
    const QStringList lines = texts(&card);
    // The overview shows verified credits only, 3 of 33, followed by one line of the 6 credits
    // needing review and the 3 planned.
    QCOMPARE(lines.mid(2, 8), (QStringList{"Credits", "3 of 33", "[Underway]", "GPA", "2.9", "minimum 3",
                                           "[Not met]", "6 credits need evidence review · 3 planned"}));
    // The tiles count slots: both Electives slots await verification even though one of them holds
    // the A grade.
    QCOMPARE(tiles(card),
             (QStringList{
                 "Core | Unverified | 0 of 1 verified · 1 awaiting verification | Needs verification:1",
                 "Electives | Unverified | 0 of 2 verified · 2 awaiting verification | Needs verification:2",
                 "Capstone | Planned | 0 of 1 verified · 1 planned | Planned:1"}));
}

void TestDegreeScreens::catalogApplicabilityMessages()
{
    struct Case {
        const char* year;
        const char* location;
        QString message;
        QString catalogLine;
    };
    // One case has a year of blanks only, which reads as no year at all; the other has a location
    // that matches no campus.
    const Case cases[] = {
        {"  ", "Quellby",
         QStringLiteral("No catalog year is set for this student, so requirement progress can’t be "
                        "verified."),
         QStringLiteral("Campus: Quellby · Audit catalog: Unavailable (not applied)")},
        {"2025-2026", "Remote",
         QStringLiteral("Location doesn’t match a campus, so no catalog could be applied."),
         QStringLiteral("Campus: Unknown · Audit catalog: 2025-2026 (not applied)")},
    };
    for (const Case& c : cases) {
        // The students are not saved before the screens are built from the context.
        auto* s = student(QString::fromLatin1(c.year), QString::fromLatin1(c.location));
        StudentProgressSummary card(*m_ctx, *s, true);
        // value() gives an empty string instead of failing if the card has fewer lines, so a
        // missing message shows as a comparison failure.
        QCOMPARE(texts(&card).value(1), c.message);
        // Both cases offer the set-catalog-year button, since neither applies a catalog.
        QVERIFY(card.setCatalogYearButton());
        StudentDegreeView view(*m_ctx, s->id());
        QCOMPARE(headerTexts(view).value(2), c.catalogLine);
    }
}

void TestDegreeScreens::markReviewedSavesOrRestores()
{
    auto* s = student(QStringLiteral("2025-2026"), QStringLiteral("Marrisford"));
    s->setTimelineReviewReason(
        QStringLiteral("Mar 2, 2026: Course attempt VORN 5101 added; review graduation and "
                       "placement timing."));
    // The previous modification stamp, which a failed save must restore exactly.
    const QDateTime stamped(QDate(2026, 3, 2), QTime(9, 0));
    s->setLocalModified(stamped);
    QVERIFY(m_ctx->save());
    // The time the injected clock returns, so a successful save can be checked against a fixed
    // stamp.
    const QDateTime now(QDate(2026, 3, 9), QTime(10, 30));

    StudentDegreeView view(*m_ctx, s->id());
    // Replaces the view's clock so the modification stamp written on a successful save is
    // predictable.
    view.setClock([now] { return now; });
    auto* box = view.widget()->findChild<QWidget*>(QStringLiteral("timelineReviewBox"));
    QVERIFY(box);
    // With no expected graduation date set, the date reads as a dash.
    QCOMPARE(texts(box),
             (QStringList{"Graduation and placement timing needs review", s->timelineReviewReason(),
                          "Expected graduation: —. Dates are not changed automatically."}));

    // A refused save puts the note and the stamp back and explains why.
    m_ctx->setSaveFailureForTesting(true);
    // The button is found by its object name "markReviewed".
    view.widget()->findChild<QPushButton*>(QStringLiteral("markReviewed"))->click();
    // The note and stamp are rolled back on the student itself, not just redrawn.
    QVERIFY(s->needsTimelineReview());
    QCOMPARE(s->localModified(), stamped);
    // The alert shows the same error text that actionError holds, so the two cannot drift apart.
    QVERIFY(view.actionAlert());
    QCOMPARE(view.actionAlert()->text(), QStringLiteral("Couldn't save that change"));
    QVERIFY(view.actionError().has_value());
    QCOMPARE(view.actionAlert()->informativeText(), *view.actionError());
    QVERIFY(!view.actionError()->isEmpty());
    // Dismissing the alert clears the stored error, but not synchronously, hence the polling wait.
    view.actionAlert()->reject();
    QTRY_VERIFY(!view.actionError());
    // After the failure the review box is still on screen, since the note was restored.
    QVERIFY(view.widget()->findChild<QWidget*>(QStringLiteral("timelineReviewBox")));

    m_ctx->setSaveFailureForTesting(false);
    // The date is changed without saving; the view reads it from the context on reload.
    s->setExpectedGraduationDate(QDateTime(QDate(2027, 5, 15), QTime(12, 0)));
    view.reload();
    QCOMPARE(texts(view.widget()->findChild<QWidget*>(QStringLiteral("timelineReviewBox"))).last(),
             QStringLiteral("Expected graduation: May 15, 2027. Dates are not changed automatically."));
    // This save also persists the unsaved graduation date, which is why the context reports no
    // pending changes afterwards.
    view.widget()->findChild<QPushButton*>(QStringLiteral("markReviewed"))->click();
    QCOMPARE(s->timelineReviewReason(), QString());
    // The stamp comes from the injected clock, not from the real time.
    QCOMPARE(s->localModified(), now);
    QVERIFY(!m_ctx->hasChanges());
    QVERIFY(!view.widget()->findChild<QWidget*>(QStringLiteral("timelineReviewBox")));

    // A note of blanks only still shows the box.
    s->setTimelineReviewReason(QStringLiteral("  "));
    view.reload();
    QVERIFY(view.widget()->findChild<QWidget*>(QStringLiteral("timelineReviewBox")));
}

void TestDegreeScreens::courseHistoryListAndLookup()
{
    using S = CourseAttemptStatus;
    auto* s = student(QStringLiteral("2025-2026"), QStringLiteral("Marrisford"));
    StudentDegreeView view(*m_ctx, s->id());
    // Looked up afresh on each call so the test always reaches the section present after a reload.
    auto section = [&view] { return view.widget()->findChild<CourseHistorySection*>(); };
    const QString empty = QStringLiteral("No structured attempts recorded. Add coursework with its actual "
                                         "term, credits, status, and grade evidence.");
    QCOMPARE(texts(section()),
             (QStringList{"Course history and plans", empty,
                          "Structured attempts are separate from the imported lookup. Term labels "
                          "are sorted as text, not inferred chronology."}));

    // The note attached to this attempt is shown under its line in the history.
    attempt(s, "VORN 6201", S::completed, "A-", "Fall 2025", "Clinical Data Systems")
        ->setNotes(QStringLiteral("Took it online"));
    // An empty term sorts as text ahead of the termed attempt, so this planned course is listed
    // first and reads "Term not recorded".
    attempt(s, "VORN 5101", S::planned, "", "");
    // A value of blanks only is kept as stored and shown verbatim once the lookup opens.
    s->setCoursesTaken(QStringLiteral("   "));
    view.reload();
    // An attempt without a title shows its code alone; one with a title shows code, dash and
    // title.
    QCOMPARE(texts(section()).mid(0, 6),
             (QStringList{"Course history and plans", "VORN 5101",
                          "Term not recorded · 3 recorded credits · Planned · Grade: Not recorded",
                          "VORN 6201 — Clinical Data Systems",
                          "Fall 2025 · 3 recorded credits · Completed · Grade: A-", "Took it online"}));
    QCOMPARE(section()->editButtons().size(), 2);
    // The edit buttons follow the list order, so index 1 is the termed attempt, named by code and
    // term for screen readers.
    QCOMPARE(section()->editButtons().at(1)->accessibleName(), QStringLiteral("Edit VORN 6201, Fall 2025"));

    // The lookup is collapsed until opened, and stays open across redraws; blanks are shown as stored.
    auto lookup = [&] { return section()->findChild<QLabel*>(QStringLiteral("coursesTakenLookup")); };
    // Collapsed by default, so texts() leaves the lookup out of the section's lines.
    QVERIFY(!lookup()->isVisibleTo(section()));
    QCOMPARE(section()->lookupDisclosure()->text(),
             QStringLiteral("Imported Courses Taken — preserved raw lookup"));
    section()->lookupDisclosure()->click();
    QVERIFY(lookup()->isVisibleTo(section()));
    QCOMPARE(lookup()->text(), QStringLiteral("   "));
    view.reload();
    // The open state survives a reload rather than collapsing again.
    QVERIFY(lookup()->isVisibleTo(section()));
    s->setCoursesTaken(QString());
    view.reload();
    // Only an empty value gets the placeholder; blanks were shown as they are.
    QCOMPARE(lookup()->text(), QStringLiteral("No imported lookup value."));
}

void TestDegreeScreens::transcriptImportHook()
{
    auto* s = student(QStringLiteral("2025-2026"), QStringLiteral("Marrisford"));
    QVERIFY(m_ctx->save());
    StudentDegreeView view(*m_ctx, s->id());
    auto importButton = [&view] { return view.widget()->findChild<CourseHistorySection*>()->importButton(); };
    // Until an opener is installed the import button exists but is disabled.
    QVERIFY(!importButton()->isEnabled());
    QList<QUuid> opened;
    // The opener receives the parent widget, the context and the student's id; returning nullptr
    // means no window is opened.
    view.setTranscriptImportOpener([&](QWidget*, ModelContext&, const QUuid& id) -> QWidget* {
        opened << id;
        return nullptr;
    });
    // Installing the opener enables the button at once, without a reload.
    QVERIFY(importButton()->isEnabled());
    importButton()->click();
    QCOMPARE(opened, QList<QUuid>{s->id()});
    // Opening the import changes nothing in the context by itself.
    QVERIFY(!m_ctx->hasChanges());
}

// Every button of the tab and of the overview card is reachable with Tab.
void TestDegreeScreens::everyControlTakesKeyboardFocus()
{
    // The empty year brings the set-catalog-year button, the note brings mark-reviewed, the
    // attempt brings an edit button, and the opener enables import, so every kind of control is
    // present.
    auto* s = student(QStringLiteral(""), QStringLiteral("Marrisford"));
    s->setTimelineReviewReason(QStringLiteral("Mar 2, 2026: note"));
    attempt(s, "VORN 5101", CourseAttemptStatus::planned, "", "Fall 2026");
    QVERIFY(m_ctx->save());
    StudentDegreeView view(*m_ctx, s->id());
    view.setTranscriptImportOpener([](QWidget*, ModelContext&, const QUuid&) -> QWidget* { return nullptr; });
    StudentProgressSummary card(*m_ctx, *s, true);
    QList<QAbstractButton*> buttons = view.widget()->findChildren<QAbstractButton*>();
    buttons += card.findChildren<QAbstractButton*>();
    // A lower bound, so adding further buttons does not break the test.
    QVERIFY(buttons.size() >= 7);
    // Checks the TabFocus bit, which both Tab and strong focus policies include; the button's text
    // names the failing control.
    for (const QAbstractButton* button : buttons)
        QVERIFY2(button->focusPolicy() & Qt::TabFocus, qPrintable(button->text()));
}

// Supplies main(), which creates the application object the widgets need and runs every private
// slot as a test.
QTEST_MAIN(TestDegreeScreens)
#include "tst_degreescreens.moc"
