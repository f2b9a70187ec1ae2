/*
 * Tests the per-student interaction timeline: its empty state, each card's note on whether its
 * interaction counts as contact, and the contact summary. It also covers the one-minute redraw,
 * rebuilding after store changes while keeping open groups and focus, the single add and edit
 * sheet, and building cards while scrolling. Fixture opens a temporary store with one saved
 * student, and add() attaches unsaved meetings to her. open() builds a view whose clock reads
 * through a pointer, so a test moves time by assigning to its own variable.
 */
#include "interactions/views/InteractionEditorView.h"
#include "interactions/views/StudentInteractionsView.h"
#include "model/ModelContext.h"
#include "model/Records.h"
#include "ui/ContentUnavailableView.h"
#include "ui/DisclosureGroup.h"

#include "TempStore.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QTest>
#include <QToolButton>

namespace {

// A constant test time that every clock starts from; entries are dated relative to it.
const QDateTime now(QDate(2026, 1, 5), QTime(15, 30));

struct Fixture {
    TempStore store;
    // Opened before the constructor body runs, since members initialise in declaration order and
    // store comes first.
    std::unique_ptr<ModelContext> ctx = store.open();
    Student* student = nullptr;

    Fixture()
    {
        student = ctx->create<Student>();
        student->setFirstName(QStringLiteral("Ada"));
        // This creation time is the monitoring anchor that the empty-timeline test reads back.
        student->setMsCreated(QDateTime(QDate(2025, 6, 1), QTime(9, 0)));
        (void)ctx->save();
    }
    // Creates a meeting linked to the student. The outcome defaults to completed, the case the
    // tests use for contact that qualifies.
    Interaction* add(const QDateTime& date, const QString& subject,
                     InteractionOutcome outcome = InteractionOutcome::completed)
    {
        auto* in = ctx->create<Interaction>(date, InteractionKind::meeting);
        in->setSubject(subject);
        in->setOutcome(outcome);
        in->setStudent(student);
        return in;
    }
    std::unique_ptr<StudentInteractionsView> open(const QDateTime* clock)
    {
        auto view = std::make_unique<StudentInteractionsView>(*ctx, student->id());
        // The lambda captures the pointer, not the time, so a change to the test's clock variable
        // shows on the view's next read.
        view->setClock([clock] { return *clock; });
        view->resize(900, 700);
        return view;
    }
};

// Collects each built card's qualification text in the view's entry order.
QStringList qualifications(const StudentInteractionsView& view)
{
    QStringList out;
    for (const InteractionTimelineEntry* entry : view.entries())
        out.append(entry->qualificationLabel()->text());
    return out;
}

} // namespace

class TestStudentInteractionsView : public QObject {
    Q_OBJECT

private slots:
    // Clears the default settings so state stored by earlier runs does not carry into these tests.
    void initTestCase() { QSettings().clear(); }

    void studentWithoutInteractions()
    {
        Fixture f;
        QVERIFY(f.ctx);
        const QDateTime clock = now;
        auto view = f.open(&clock);
        QVERIFY(view->emptyState());
        QCOMPARE(view->emptyState()->title(), QStringLiteral("No interactions recorded"));
        QVERIFY(view->entries().isEmpty());
        QCOMPARE(view->placementCountLabel()->text(),
                 QStringLiteral("0 placement-related interaction(s) in this timeline"));
        QVERIFY(view->placementLatestLabel()->isHidden());
        // Created Jun 1 and never contacted: due three months later, overdue now.
        QCOMPARE(view->contactStateLabel()->text(), QStringLiteral("Needs contact"));
        // The anchor is the creation time and contact falls due three months later. The day count
        // excludes approved leave, and none is recorded here.
        QCOMPARE(view->contactCardTexts(),
                 (QStringList{"Last qualifying contact: None recorded",
                              "Monitoring anchor (record creation): Jun 1, 2025 at 9:00 AM",
                              "Contact due: Sep 1, 2025 at 9:00 AM",
                              "218 active days elapsed since anchor (excluding approved leave)."}));
    }

    // Four entries a day apart, listed newest first: a past scheduled one, a bulk message,
    // outreach with no response, and a student-initiated one with no response. Only the last
    // qualifies.
    void cardsTellHowEachEntryCounts()
    {
        Fixture f;
        QVERIFY(f.ctx);
        f.add(now.addDays(-1), QStringLiteral("Past scheduled"), InteractionOutcome::scheduled);
        Interaction* bulk = f.add(now.addDays(-2), QStringLiteral("Bulk"));
        bulk->setIsBulk(true);
        Interaction* outreach =
            f.add(now.addDays(-3), QStringLiteral("Outreach"), InteractionOutcome::noResponse);
        // The empty subject shows as Untitled interaction, while the edit button's accessible name
        // keeps the raw empty subject after the colon.
        Interaction* initiated = f.add(now.addDays(-4), QString(), InteractionOutcome::noResponse);
        initiated->setDirection(InteractionDirection::studentInitiated);
        initiated->setMeetingSummary(QStringLiteral("Summary text"));
        Q_UNUSED(outreach);
        const QDateTime clock = now;
        auto view = f.open(&clock);

        QCOMPARE(qualifications(*view),
                 (QStringList{"Scheduled — does not reset contact timer", "Does not reset contact timer",
                              "Does not reset contact timer", "Qualifying contact at recorded date"}));
        InteractionTimelineEntry* bulkCard = view->entries().at(1);
        QVERIFY(bulkCard->shownTexts().contains(
            QStringLiteral("Bulk message — does not count as direct contact")));
        // The bulk note belongs to the bulk card only; the outreach card does not carry it.
        QVERIFY(!view->entries().at(2)->shownTexts().contains(
            QStringLiteral("Bulk message — does not count as direct contact")));
        InteractionTimelineEntry* untitled = view->entries().at(3);
        QCOMPARE(untitled->subjectLabel()->text(), QStringLiteral("Untitled interaction"));
        QCOMPARE(untitled->editButton()->accessibleName(), QStringLiteral("Edit interaction: "));
        QVERIFY(untitled->shownTexts().contains(QStringLiteral("Meeting · Student initiated · No response")));
        // The student's response on Jan 1 is the last qualifying contact.
        QCOMPARE(view->contactStateLabel()->text(), QStringLiteral("Contact current"));
        QCOMPARE(view->contactCardTexts().first(),
                 QStringLiteral("Last qualifying contact: Jan 1, 2026 at 3:30 PM"));
    }

    // A completed entry dated half a minute ahead is future dated until the first tick after it.
    void futureDatedEntryQualifiesAtTheTick()
    {
        Fixture f;
        QVERIFY(f.ctx);
        // Completed but thirty seconds past the clock, so it does not qualify yet; the old entry
        // alone leaves contact overdue.
        f.add(now.addSecs(30), QStringLiteral("Call back"));
        f.add(now.addDays(-200), QStringLiteral("Old"));
        QDateTime clock = now;
        auto view = f.open(&clock);
        // The view redraws every 60 * 1000 ms, once a minute.
        QCOMPARE(view->redrawTimer()->interval(), 60 * 1000);
        QVERIFY(view->redrawTimer()->isActive());
        QCOMPARE(qualifications(*view).first(), QStringLiteral("Future dated — not qualifying contact now"));
        QCOMPARE(view->contactStateLabel()->text(), QStringLiteral("Needs contact"));

        // Moving the clock a minute on passes the entry's time. Shortening the interval makes the
        // next tick come almost at once instead of a minute later.
        clock = now.addSecs(60);
        view->redrawTimer()->setInterval(1); // let the schedule tick at once
        QTRY_COMPARE(qualifications(*view).first(), QStringLiteral("Qualifying contact at recorded date"));
        QCOMPARE(view->contactStateLabel()->text(), QStringLiteral("Contact current"));
        QCOMPARE(view->contactCardTexts().first(),
                 QStringLiteral("Last qualifying contact: Jan 5, 2026 at 3:30 PM"));
    }

    // A store change adds a card above the expanded one, and the group's expanded state follows
    // its interaction to the new index.
    void followsTheStoreAndKeepsOpenGroups()
    {
        Fixture f;
        QVERIFY(f.ctx);
        Interaction* first = f.add(now.addDays(-1), QStringLiteral("First"));
        first->setMeetingSummary(QStringLiteral("Long summary"));
        const QDateTime clock = now;
        auto view = f.open(&clock);
        DisclosureGroup* summary =
            view->entries().first()->group(InteractionTimelineEntry::Group::meetingSummary);
        QVERIFY(summary);
        QVERIFY(!summary->isExpanded());
        // Expands the summary group before the store changes.
        summary->toggleButton()->click();

        f.add(now, QStringLiteral("Second"));
        // The save triggers the rebuild; the new entry, dated at the clock, sorts first.
        QVERIFY(f.ctx->save());
        QTRY_COMPARE(view->entries().size(), 2);
        QCOMPARE(view->entries().first()->subjectLabel()->text(), QStringLiteral("Second"));
        summary = view->entries().at(1)->group(InteractionTimelineEntry::Group::meetingSummary);
        QVERIFY(summary->isExpanded());
    }

    // From the add button, Tab runs through each card's Edit and then that card's groups. After a
    // rebuild, focus returns to the same card's Edit.
    void keyboardWalksTheCardsAndKeepsItsPlace()
    {
        Fixture f;
        QVERIFY(f.ctx);
        Interaction* older = f.add(now.addDays(-2), QStringLiteral("Older"));
        Interaction* newer = f.add(now.addDays(-1), QStringLiteral("Newer"));
        newer->setMeetingSummary(QStringLiteral("Summary"));
        const QDateTime clock = now;
        auto view = f.open(&clock);
        view->show();
        QVERIFY(QTest::qWaitForWindowActive(view.get()));

        view->addButton()->setFocus();
        QList<QWidget*> visited;
        // Four Tabs; visited[0] is whatever follows the add button and is not checked.
        for (int i = 0; i < 4; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            visited.append(QApplication::focusWidget());
        }
        const QList<InteractionTimelineEntry*> cards = view->entries();
        // Cards are listed newest first, so the older interaction sits at index 1.
        QCOMPARE(cards.at(1)->interactionID(), older->id());
        QCOMPARE(visited.at(1), cards.at(0)->editButton());
        QCOMPARE(visited.at(2),
                 cards.at(0)->group(InteractionTimelineEntry::Group::meetingSummary)->toggleButton());
        // The older card has no summary group, so Tab goes from the first card's toggle straight
        // to the older card's Edit.
        QCOMPARE(visited.at(3), cards.at(1)->editButton());

        // A change in the store rebuilds the cards; the focus stays on the same card's Edit.
        older->setNotes(QStringLiteral("Follow-up"));
        // The rebuilt card is a new widget, so the pointer differs once the rebuild has happened.
        QTRY_VERIFY(view->entries().at(1) != cards.at(1));
        QCOMPARE(QApplication::focusWidget(), view->entries().at(1)->editButton());
        // Space on it opens the sheet for that interaction.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QVERIFY(view->editor());
        // The sheet's draft is for the focused card's interaction.
        QCOMPARE(view->editor()->draft().id, older->id());
        view->editor()->reject();
    }

    void addAndEditThroughOneSheet()
    {
        Fixture f;
        QVERIFY(f.ctx);
        Interaction* existing = f.add(now.addDays(-1), QStringLiteral("Existing"));
        const QDateTime clock = now;
        auto view = f.open(&clock);
        view->show();

        // A short timeline leaves its cards at their own height.
        QTRY_COMPARE(view->entries().first()->height(),
                     view->entries().first()->heightForWidth(view->entries().first()->width()));

        // A new draft takes the clock's time and starts as scheduled.
        view->addButton()->click();
        QPointer<InteractionEditorView> sheet = view->editor();
        QVERIFY(sheet);
        QCOMPARE(sheet->windowTitle(), QStringLiteral("Add Interaction"));
        QCOMPARE(sheet->draft().date, now);
        QCOMPARE(sheet->draft().outcome, InteractionOutcome::scheduled);
        // Only one sheet at a time.
        view->entries().first()->editButton()->click();
        QCOMPARE(view->editor(), sheet.data());
        sheet->reject();
        QTRY_VERIFY(!sheet);
        QVERIFY(!view->editor());

        view->entries().first()->editButton()->click();
        QVERIFY(view->editor());
        QCOMPARE(view->editor()->windowTitle(), QStringLiteral("Edit Interaction"));
        // Editing starts from a draft built from the stored interaction.
        QCOMPARE(view->editor()->draft(), InteractionDraft::forExisting(*existing));
        // Typed text is appended to the existing subject.
        QTest::keyClicks(view->editor()->subjectEdit(), QStringLiteral(" again"));
        view->editor()->save();
        QTRY_VERIFY(!view->editor());
        QTRY_COMPARE(view->entries().first()->subjectLabel()->text(), QStringLiteral("Existing again"));

        // Once the student is removed, adding is disabled.
        f.ctx->remove(f.student);
        QTRY_VERIFY(!view->addButton()->isEnabled());
    }

    // With 60 entries only some are built at first. Scrolling to the bottom builds more, and
    // buildAllEntries builds the rest.
    void cardsAreBuiltAsTheyScrollIntoView()
    {
        Fixture f;
        QVERIFY(f.ctx);
        // Each entry is a day older than the last, so Entry 59 is the oldest and is listed last.
        for (int i = 0; i < 60; ++i)
            f.add(now.addDays(-i), QStringLiteral("Entry %1").arg(i));
        const QDateTime clock = now;
        auto view = f.open(&clock);
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
        const qsizetype first = view->entries().size();
        QVERIFY(first > 0 && first < 60);
        QScrollBar* bar = view->findChild<QScrollArea*>()->verticalScrollBar();
        QTRY_VERIFY(bar->maximum() > 0);
        bar->setValue(bar->maximum());
        QTRY_VERIFY(view->entries().size() > first);
        view->buildAllEntries();
        QCOMPARE(view->entries().size(), 60);
        QCOMPARE(view->entries().last()->subjectLabel()->text(), QStringLiteral("Entry 59"));
    }
};

QTEST_MAIN(TestStudentInteractionsView)
#include "tst_studentinteractionsview.moc"
