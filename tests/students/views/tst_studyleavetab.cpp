/*
 * Qt Test suite for the student's study-plan and leave tab and its two editor sheets. init() gives
 * each test a fresh temporary store, a model context opened from it and one saved Student, and
 * cleanup() drops them again. Tests build PlannedTerm and LeavePeriod records through the context.
 * They then drive a StudyLeaveTab, PlannedTermEditorView or LeavePeriodEditorView with clicks,
 * keys and date fields. Finally they check label and badge texts, focus, error text and what
 * reached the store. The helpers collect label and badge texts, name a widget for hit tests, and
 * set an optional date the way a user would.
 */
#include "students/views/StudyLeaveTab.h"

#include "TempStore.h"
#include "model/Student.h"
#include "model/StudyPlan.h"
#include "students/views/LeavePeriodEditorView.h"
#include "students/views/PlannedTermEditorView.h"
#include "ui/DateTimeField.h"
#include "ui/ErrorRow.h"
#include "ui/OptionalDateField.h"
#include "ui/SheetFooter.h"
#include "ui/StatusBadge.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>
#include <QtTest>

namespace {

// Hour and minute default to zero and seconds are always zero, so at(2026, 9, 1) is midnight on
// Sep 1, 2026; leaveEditorKeepsTimeOfDay builds its own values to get seconds and milliseconds.
QDateTime at(int y, int m, int d, int h = 0, int min = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, min));
}

// Keeps findChildren order and skips empty texts; showsPlanAndLeaves compares positions in this
// list, so "Fall 2026" must come before "Unnamed term" in it.
QStringList labelTexts(const QWidget* root)
{
    QStringList out;
    for (const QLabel* l : root->findChildren<QLabel*>())
        if (!l->text().isEmpty())
            out << l->text();
    return out;
}

// Unlike labelTexts, this keeps empty texts, so the list has exactly one entry per StatusBadge
// found under root.
QStringList badgeTexts(const QWidget* root)
{
    QStringList out;
    for (const StatusBadge* b : root->findChildren<StatusBadge*>())
        out << b->text();
    return out;
}

// What a control is, to say which one is under the pointer.
QString describe(const QWidget* widget)
{
    // A null widget gives "nothing", so a miss from childAt compares unequal to any real control
    // instead of crashing. Otherwise class, object name and text make a string that two lookups
    // can compare, e.g. QPushButton #addTermButton "Add term".
    if (!widget)
        return QStringLiteral("nothing");
    return QString::fromLatin1(widget->metaObject()->className()) + QStringLiteral(" #") +
           widget->objectName() + QStringLiteral(" \"") + widget->property("text").toString() + u'"';
}

// Sets an optional date through its controls as the advisor would: "Set date", then the picker.
void pick(OptionalDateField* field, QDate day)
{
    // With no date yet the picker is not in use, so "Set date" is pressed first; when a date is
    // already set only the picker changes.
    if (!field->date())
        field->setDateButton()->click();
    field->picker()->setDate(day);
}

} // namespace

// Each slot runs between init() and cleanup(), so no records carry over from one test to the next.
class TestStudyLeaveTab : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void showsPlanAndLeaves();
    void markReviewed();
    void everyEditOpensAFreshEditor();
    void focusReturnsToTheOpenerAfterTheSheet_data();
    void focusReturnsToTheOpenerAfterTheSheet();
    void aSecondClickOnAddTermOpensTheSheetAgain_data();
    void aSecondClickOnAddTermOpensTheSheetAgain();

    void termEditorSaveFollowsTrimmedTerm();
    void termEditorShowsFailedSave();

    void leaveEditorRefusesDatesLive();
    void leaveEditorHintFollowsValues();
    void leaveEditorJudgesOnlyShownDates_data();
    void leaveEditorJudgesOnlyShownDates();
    void leaveEditorLeavesOutRulesOfARefusedDate_data();
    void leaveEditorLeavesOutRulesOfARefusedDate();
    void leaveEditorDeletedWhileShowingRefusedText();
    void leaveEditorKeepsTimeOfDay();

private:
    // Approved Mar 10 – Mar 31, 2027, expected back Mar 1, 2027 (valid: there is an approved end).
    LeavePeriod* approvedMarchLeave();

    // Owns the temporary store; it must outlive m_ctx, which is opened from it.
    std::unique_ptr<TempStore> m_store;
    std::unique_ptr<ModelContext> m_ctx;
    // Non-owning pointer to the student created in init(); it lives inside m_ctx.
    Student* m_student = nullptr;
};

// The student is saved at once so the context starts with no pending changes; later checks of
// hasChanges() rely on that.
void TestStudyLeaveTab::init()
{
    m_store = std::make_unique<TempStore>();
    m_ctx = m_store->open();
    QVERIFY(m_ctx);
    m_student = m_ctx->create<Student>();
    QVERIFY(m_ctx->save());
}

// Order matters: the student pointer is cleared before the context that holds it, and the context
// is reset before the store it was opened from.
void TestStudyLeaveTab::cleanup()
{
    m_student = nullptr;
    m_ctx.reset();
    m_store.reset();
}

void TestStudyLeaveTab::showsPlanAndLeaves()
{
    StudyLeaveTab tab(*m_ctx, m_student->id());
    // A student with no review reason gets no banner, and both lists show their empty-state label.
    QVERIFY(!tab.findChild<QGroupBox*>(QStringLiteral("timelineReviewBanner")));
    QVERIFY(labelTexts(&tab).contains(QStringLiteral("No planned terms recorded.")));
    QVERIFY(labelTexts(&tab).contains(QStringLiteral("No leave requests recorded.")));

    m_student->setTimelineReviewReason(QStringLiteral("Jan 1, 2026: first\nJan 2, 2026: second"));
    m_student->setExpectedGraduationDate(at(2027, 5, 15));
    // One term is named, part-time and has a start. The other is unnamed, has no start and has the
    // leave pace, so both label fallbacks show up.
    auto* named =
        m_ctx->create<PlannedTerm>(QStringLiteral("Fall 2026"), at(2026, 9, 1), StudyPace::partTime);
    named->setStudent(m_student);
    m_ctx->create<PlannedTerm>(QString(), std::nullopt, StudyPace::leave)->setStudent(m_student);

    // Every leave gets the student, a status and a requested date; the callers then set only the
    // dates each case needs.
    auto leave = [this](LeaveStatus status, QDateTime requested) {
        auto* l = m_ctx->create<LeavePeriod>();
        l->setStudent(m_student);
        l->setStatus(status);
        l->setRequestedDate(requested);
        return l;
    };
    // Five leaves: approved with only an approved start, approved with no start, requested but
    // with approved dates, approved with the end before the start, and withdrawn.
    auto* openEnded = leave(LeaveStatus::approved, at(2026, 3, 3));
    openEnded->setApprovedStart(at(2026, 3, 10));
    leave(LeaveStatus::approved, at(2026, 2, 1)); // no approved start
    auto* pending = leave(LeaveStatus::requested, at(2026, 1, 10));
    pending->setRequestedStart(at(2026, 4, 1));
    pending->setApprovedStart(at(2026, 4, 1));
    pending->setApprovedEnd(at(2026, 5, 1));
    auto* reversed = leave(LeaveStatus::approved, at(2025, 12, 1));
    reversed->setApprovedStart(at(2026, 4, 1));
    reversed->setApprovedEnd(at(2026, 3, 1));
    leave(LeaveStatus::withdrawn, at(2025, 11, 1));
    // The records were added after the tab was built, so reload rebuilds the page from them.
    tab.reload();

    auto* note = tab.findChild<QLabel*>(QStringLiteral("timelineReviewNote"));
    QVERIFY(note);
    QCOMPARE(note->text(), QStringLiteral("Jan 1, 2026: first\nJan 2, 2026: second"));
    // The symbol sits on the note's first line, and that line is level with "Mark reviewed".
    tab.resize(800, 700);
    tab.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tab));
    // The store's change notice rebuilds the page once more: look the note up afresh.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    note = tab.findChild<QLabel*>(QStringLiteral("timelineReviewNote"));
    auto* banner = tab.findChild<QGroupBox*>(QStringLiteral("timelineReviewBanner"));
    QLabel* symbol = nullptr;
    // The symbol is taken to be the banner's label that carries a pixmap; the note and the button
    // hold text only.
    for (QLabel* l : banner->findChildren<QLabel*>())
        if (!l->pixmap().isNull())
            symbol = l;
    QVERIFY(symbol);
    // Vertical middle of a span of the given height starting at w's top, in banner coordinates.
    const auto middle = [banner](const QWidget* w, int height) {
        return w->mapTo(banner, QPoint()).y() + height / 2;
    };
    // The note has two lines, so its first line's middle uses one font line height rather than the
    // label's full height.
    const int firstLine = middle(note, note->fontMetrics().height());
    // The symbol may be off by 1 px, the button by 2 px, to allow for rounding in the layouts.
    QVERIFY(qAbs(middle(symbol, symbol->height()) - firstLine) <= 1);
    QPushButton* reviewed = banner->findChild<QPushButton*>();
    QVERIFY(qAbs(middle(reviewed, reviewed->height()) - firstLine) <= 2);

    const QStringList texts = labelTexts(&tab);
    QVERIFY(texts.contains(QStringLiteral("May 15, 2027")));
    QVERIFY(texts.contains(QStringLiteral("Unnamed term")));
    QVERIFY(texts.contains(QStringLiteral("Part-time · Starts: Sep 1, 2026")));
    QVERIFY(texts.contains(QStringLiteral("On leave · Starts: —")));
    // A start with no end shows a dash after the en dash; a leave with neither date shows "— – —".
    QVERIFY(texts.contains(QStringLiteral("Apr 1, 2026 – —")));
    QVERIFY(texts.contains(QStringLiteral("— – —")));
    QVERIFY(texts.indexOf(QStringLiteral("Fall 2026")) < texts.indexOf(QStringLiteral("Unnamed term")));

    QList<QStringList> badges;
    for (const QGroupBox* box : tab.findChildren<QGroupBox*>(QStringLiteral("leavePeriod")))
        badges << badgeTexts(box);
    // Only the approved leave with an approved start and no end gets the monitoring badge. The
    // approved leave without a start, the requested leave with approved dates and the approved
    // leave whose end precedes its start show their status alone.
    QCOMPARE(badges, (QList<QStringList>{{"Approved", "Pauses contact monitoring"},
                                         {"Approved"},
                                         {"Requested"},
                                         {"Approved"},
                                         {"Withdrawn"}}));
}

void TestStudyLeaveTab::markReviewed()
{
    m_student->setTimelineReviewReason(QStringLiteral("Jan 1, 2026: check"));
    QVERIFY(m_ctx->save());
    // Taken after the save, so a failed mark can be shown to leave the modification time
    // untouched.
    const QDateTime stamp = m_student->localModified();
    StudyLeaveTab tab(*m_ctx, m_student->id());

    // With saves forced to fail, markReviewed must keep the reason and stamp, open an alert and
    // keep its error text.
    m_ctx->setSaveFailureForTesting(true);
    tab.markReviewed();
    QVERIFY(tab.reviewAlert());
    QCOMPARE(tab.reviewAlert()->text(), QStringLiteral("Couldn't clear review flag"));
    QVERIFY(tab.reviewError().has_value());
    QCOMPARE(tab.reviewAlert()->informativeText(), *tab.reviewError());
    QCOMPARE(m_student->timelineReviewReason(), QStringLiteral("Jan 1, 2026: check"));
    QCOMPARE(m_student->localModified(), stamp);
    // Dismissing the alert also clears the kept error.
    tab.reviewAlert()->reject();
    QVERIFY(!tab.reviewError());

    m_ctx->setSaveFailureForTesting(false);
    tab.markReviewed();
    QVERIFY(!m_student->needsTimelineReview());
    // QTRY because the banner goes only once the page is rebuilt after the save, not at once.
    QTRY_VERIFY(!tab.findChild<QGroupBox*>(QStringLiteral("timelineReviewBanner")));
}

void TestStudyLeaveTab::everyEditOpensAFreshEditor()
{
    auto* term = m_ctx->create<PlannedTerm>(QStringLiteral("Fall 2026"), std::nullopt, StudyPace::fullTime);
    term->setStudent(m_student);
    StudyLeaveTab tab(*m_ctx, m_student->id());
    QPushButton* edit = nullptr;
    // The only "Edit" button on this page belongs to the single term.
    for (QPushButton* b : tab.findChildren<QPushButton*>())
        if (b->text() == QStringLiteral("Edit"))
            edit = b;
    QVERIFY(edit);

    edit->click();
    QPointer<PlannedTermEditorView> first = tab.termEditor();
    QVERIFY(first);
    QVERIFY(first->isEditing());
    // After the first sheet is rejected, the next click must build a new sheet; comparing with
    // first.data() holds even if the QPointer has been nulled by deletion.
    first->reject();
    edit->click();
    QVERIFY(tab.termEditor());
    QVERIFY(tab.termEditor() != first.data());
    // The new sheet is filled again from the stored term, not from the old sheet.
    QCOMPARE(tab.termEditor()->termField()->text(), QStringLiteral("Fall 2026"));
}

void TestStudyLeaveTab::focusReturnsToTheOpenerAfterTheSheet_data()
{
    QTest::addColumn<QString>("opener"); // the button's text, in the term or the leave section
    QTest::addColumn<bool>("term");
    QTest::addColumn<bool>("saved");
    // The cancelled case is tried only for a term's Edit; the leave rows are saved only.
    QTest::newRow("Add term, saved") << QStringLiteral("Add term") << true << true;
    QTest::newRow("a term's Edit, saved") << QStringLiteral("Edit") << true << true;
    QTest::newRow("a term's Edit, cancelled") << QStringLiteral("Edit") << true << false;
    QTest::newRow("Add leave request, saved") << QStringLiteral("Add leave request") << false << true;
    QTest::newRow("a leave's Edit, saved") << QStringLiteral("Edit") << false << true;
}

// The page is rebuilt when a sheet's save reaches it: the focus still goes back to the button
// that opened the sheet, on the new page, never on to a control before the tab.
void TestStudyLeaveTab::focusReturnsToTheOpenerAfterTheSheet()
{
    QFETCH(QString, opener);
    QFETCH(bool, term);
    QFETCH(bool, saved);

    // One term and one leave exist, so every opener has an Edit button, and the Add rows end with
    // two records.
    auto* planned =
        m_ctx->create<PlannedTerm>(QStringLiteral("Fall 2026"), std::nullopt, StudyPace::fullTime);
    planned->setStudent(m_student);
    auto* leave = m_ctx->create<LeavePeriod>();
    leave->setStudent(m_student);
    leave->setRequestedDate(at(2026, 3, 3));
    QVERIFY(m_ctx->save());

    QWidget window;
    auto* layout = new QHBoxLayout(&window);
    // A focusable button before the tab in the window, so focus that falls through to the previous
    // control shows up as a failure.
    auto* before = new QPushButton(QStringLiteral("Sidebar"), &window);
    layout->addWidget(before);
    auto* tab = new StudyLeaveTab(*m_ctx, m_student->id(), &window);
    layout->addWidget(tab);
    window.resize(900, 900);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));

    // The opener: in the planned terms box, or among the leave periods.
    const auto find = [&]() -> QPushButton* {
        for (QPushButton* button : tab->widget()->findChildren<QPushButton*>()) {
            // Edit buttons appear in both sections, so the button's parent name decides the
            // section; "Add leave request" is unique and passes whatever its parent.
            const bool inTerms = button->parentWidget()->objectName() == QStringLiteral("plannedTerms");
            if (button->text() == opener && button->isVisible() &&
                (inTerms == term || opener == QStringLiteral("Add leave request")))
                return button;
        }
        return nullptr;
    };
    QPushButton* button = find();
    QVERIFY(button);
    // The page is rebuilt on save and the button object replaced, so the opener is matched by
    // object name afterwards.
    const QString name = button->objectName();
    button->setFocus(Qt::TabFocusReason);
    QTest::keyClick(button, Qt::Key_Space);
    // The two getters return different sheet types, so both are cast to QDialog to share one
    // variable.
    QDialog* sheet = term ? static_cast<QDialog*>(tab->termEditor()) : tab->leaveEditor();
    QVERIFY(sheet);
    QVERIFY(QTest::qWaitForWindowActive(sheet));
    QPushButton* save = term ? tab->termEditor()->saveButton() : tab->leaveEditor()->saveButton();
    if (saved)
        QTest::keyClick(save, Qt::Key_Return);
    else
        QTest::keyClick(sheet, Qt::Key_Escape);
    QTRY_VERIFY(!sheet->isVisible());
    // Whether saved or cancelled, nothing is left pending in the context.
    QCOMPARE(m_ctx->hasChanges(), false);
    if (saved)
        QCOMPARE(term ? m_student->plannedTerms().size() : m_student->leavePeriods().size(),
                 opener.startsWith(QStringLiteral("Add")) ? 2 : 1);

    QTRY_VERIFY(QApplication::focusWidget() && QApplication::focusWidget()->objectName() == name);
    QVERIFY(tab->widget()->isAncestorOf(QApplication::focusWidget()));
    // Focus must be inside the rebuilt page, not on the sidebar button before it.
    QVERIFY(QApplication::focusWidget() != before);
}

void TestStudyLeaveTab::aSecondClickOnAddTermOpensTheSheetAgain_data()
{
    // Each row fixes the window size, the number of leaves added, whether the page should scroll
    // at first, and the scroll offset.
    QTest::addColumn<QSize>("size"); // the tab's, in the window at its default size or maximised
    QTest::addColumn<int>("leaves");
    QTest::addColumn<bool>("scrolls"); // whether the page scrolls before the term is added
    QTest::addColumn<int>("scrolled");
    QTest::newRow("default window, the page fits") << QSize(820, 440) << 0 << false << 0;
    QTest::newRow("default window, the page scrolls") << QSize(820, 440) << 3 << true << 0;
    QTest::newRow("default window, scrolled down") << QSize(820, 440) << 3 << true << 60;
    QTest::newRow("maximised") << QSize(1700, 950) << 1 << false << 0;
}

// "Add term", a term saved: the review note that appears above the terms puts no other control
// under the pointer, so a second click where the first one was opens the sheet again and
// leaves the review flag alone.
void TestStudyLeaveTab::aSecondClickOnAddTermOpensTheSheetAgain()
{
    QFETCH(QSize, size);
    QFETCH(int, leaves);
    QFETCH(bool, scrolls);
    QFETCH(int, scrolled);
    // The leaves get requested dates Mar 3, Mar 4 and so on, only to make the page taller.
    for (int i = 0; i < leaves; ++i) {
        auto* leave = m_ctx->create<LeavePeriod>();
        leave->setStudent(m_student);
        leave->setRequestedDate(at(2026, 3, 3 + i));
    }
    QVERIFY(m_ctx->save());

    QWidget window;
    auto* layout = new QHBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* tab = new StudyLeaveTab(*m_ctx, m_student->id(), &window);
    layout->addWidget(tab);
    window.resize(size);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // Confirms the row's layout premise before testing, so a row that stops scrolling fails here
    // and not later.
    QCOMPARE(tab->verticalScrollBar()->maximum() > 0, scrolls);
    tab->verticalScrollBar()->setValue(scrolled);

    auto* addTerm = tab->widget()->findChild<QPushButton*>(QStringLiteral("addTermButton"));
    QVERIFY(addTerm);
    // The point is fixed in window coordinates, so a later layout shift would put another control
    // under it.
    const QPoint point = addTerm->mapTo(&window, addTerm->rect().center());
    const QString addTermShown = describe(addTerm);
    // Clicks whatever control is under the point, as a real pointer would, instead of addTerm
    // itself.
    const auto click = [&window, point] {
        QWidget* hit = window.childAt(point);
        QTest::mouseClick(hit, Qt::LeftButton, {}, hit->mapFrom(&window, point));
    };

    QCOMPARE(describe(window.childAt(point)), addTermShown);
    click();
    const QPointer<PlannedTermEditorView> first = tab->termEditor();
    QVERIFY(first);
    QVERIFY(QTest::qWaitForWindowActive(first));
    QTest::mouseClick(first->saveButton(), Qt::LeftButton);
    // The sheet may be deleted or only hidden after saving; QTRY accepts either.
    QTRY_VERIFY(!first || !first->isVisible());
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QCOMPARE(m_student->plannedTerms().size(), 1);
    // Adding a term sets the review flag, which brings the banner above the terms.
    QVERIFY(m_student->needsTimelineReview());
    QTRY_VERIFY(tab->widget()->findChild<QGroupBox*>(QStringLiteral("timelineReviewBanner")));
    // Waits for the sheet to hand the focus back before the point is checked again.
    QTest::qWait(20); // the sheet has given the focus back

    // The banner must not push another control under the point.
    QCOMPARE(describe(window.childAt(point)), addTermShown);
    click();
    QVERIFY(tab->termEditor());
    QVERIFY(tab->termEditor() != first.data());
    QVERIFY(tab->termEditor()->isVisible());
    // Rejecting the second sheet must leave the flag set and nothing pending.
    tab->termEditor()->reject();
    QVERIFY(m_student->needsTimelineReview());
    QVERIFY(!m_ctx->hasChanges());

    // "Mark reviewed" goes with the note: "Add term" stays where it is and takes the focus.
    QTest::qWait(20);
    auto* banner = tab->widget()->findChild<QGroupBox*>(QStringLiteral("timelineReviewBanner"));
    // The banner's first button is "Mark reviewed"; removing the banner must not move "Add term"
    // away from the point.
    QTest::mouseClick(banner->findChild<QPushButton*>(), Qt::LeftButton);
    QVERIFY(!m_student->needsTimelineReview());
    QTRY_VERIFY(!tab->widget()->findChild<QGroupBox*>(QStringLiteral("timelineReviewBanner")));
    QCOMPARE(describe(window.childAt(point)), addTermShown);
    QCOMPARE(describe(window.focusWidget()), addTermShown);

    // Room kept at the foot for that place goes once the advisor scrolls back to the top.
    tab->verticalScrollBar()->setValue(0);
    // Any extra minimum height kept at the foot goes to zero once the view is back at the top.
    QCOMPARE(tab->widget()->minimumHeight(), 0);
}

void TestStudyLeaveTab::termEditorSaveFollowsTrimmedTerm()
{
    // A new term, no id given, with Oct 2, 2026 passed in, comes prefilled as "Fall 2026"; a new
    // term has no delete button.
    PlannedTermEditorView sheet(*m_ctx, m_student->id(), std::nullopt, nullptr, at(2026, 10, 2));
    QCOMPARE(sheet.termField()->text(), QStringLiteral("Fall 2026"));
    QVERIFY(!sheet.deleteButton());
    QVERIFY(sheet.saveButton()->isEnabled());

    sheet.show();
    sheet.termField()->setFocus();
    sheet.termField()->selectAll();
    // Replacing the selected text with spaces leaves only whitespace, which disables Save, and
    // Return then saves nothing.
    QTest::keyClicks(sheet.termField(), QStringLiteral("   "));
    QVERIFY(!sheet.saveButton()->isEnabled());
    QTest::keyClick(sheet.termField(), Qt::Key_Return);
    QVERIFY(m_student->plannedTerms().isEmpty());
    QVERIFY(sheet.isVisible());

    // These keys follow the three spaces, so the field holds padding on both sides; the stored
    // term is trimmed to "Spring 2027" and committed, leaving no changes.
    QTest::keyClicks(sheet.termField(), QStringLiteral("Spring 2027 "));
    QVERIFY(sheet.saveButton()->isEnabled());
    QTest::keyClick(sheet.termField(), Qt::Key_Return);
    QCOMPARE(sheet.result(), int(QDialog::Accepted));
    QCOMPARE(m_student->plannedTerms().size(), 1);
    QCOMPARE(m_student->plannedTerms().first()->term(), QStringLiteral("Spring 2027"));
    QVERIFY(!m_ctx->hasChanges());
}

void TestStudyLeaveTab::termEditorShowsFailedSave()
{
    m_ctx->setSaveFailureForTesting(true);
    // With saves failing, the sheet stays open and shows the same text as saveError() in its error
    // label.
    PlannedTermEditorView sheet(*m_ctx, m_student->id(), std::nullopt);
    sheet.show();
    sheet.saveButton()->click();
    QVERIFY(sheet.isVisible());
    QVERIFY(sheet.saveError().has_value());
    QCOMPARE(sheet.errorLabel()->text(), *sheet.saveError());
    QVERIFY(sheet.errorLabel()->isVisibleTo(&sheet));
    QVERIFY(m_student->plannedTerms().isEmpty());
}

void TestStudyLeaveTab::leaveEditorRefusesDatesLive()
{
    LeavePeriodEditorView sheet(*m_ctx, m_student->id(), std::nullopt);
    QVERIFY(sheet.saveButton()->isEnabled());
    QVERIFY(sheet.errorText().isEmpty());

    pick(sheet.requestedStartField(), QDate(2026, 3, 1));
    // The same day as start and end is allowed; only an end strictly earlier than the start is
    // refused.
    pick(sheet.requestedEndField(), QDate(2026, 3, 1));
    QVERIFY(sheet.saveButton()->isEnabled());
    pick(sheet.requestedEndField(), QDate(2026, 2, 28));
    QCOMPARE(sheet.errorText(),
             QStringLiteral("Requested end date cannot be earlier than requested start date."));
    QVERIFY(!sheet.saveButton()->isEnabled());

    // The approved pair is out of order too, but the requested pair's message stands.
    pick(sheet.approvedStartField(), QDate(2026, 3, 1));
    pick(sheet.approvedEndField(), QDate(2026, 2, 1));
    QCOMPARE(sheet.errorText(),
             QStringLiteral("Requested end date cannot be earlier than requested start date."));
    // With the requested end cleared the requested pair no longer applies, so the approved pair's
    // message shows.
    sheet.requestedEndField()->clearButton()->click();
    QCOMPARE(sheet.errorText(),
             QStringLiteral("Approved end date cannot be earlier than approved start date."));
    // Calling save() directly while refused must store nothing.
    sheet.save();
    QVERIFY(m_student->leavePeriods().isEmpty());

    sheet.approvedEndField()->clearButton()->click();
    QVERIFY(sheet.saveButton()->isEnabled());
    sheet.saveButton()->click();
    QCOMPARE(m_student->leavePeriods().size(), 1);
}

void TestStudyLeaveTab::leaveEditorHintFollowsValues()
{
    // The pausing hint needs approved status and an approved start; an approved end before the
    // start brings back the idle hint.
    const QString pausing =
        "Approved leave with dates pauses contact monitoring during the approved interval.";
    const QString idle = "Only approved leave with an approved start date pauses contact monitoring.";
    LeavePeriodEditorView sheet(*m_ctx, m_student->id(), std::nullopt);
    QCOMPARE(sheet.hintText(), idle);
    pick(sheet.approvedStartField(), QDate(2026, 3, 1));
    QCOMPARE(sheet.hintText(), idle);
    // Picks the status by the enum's value, so this relies on the combo's order matching
    // LeaveStatus.
    sheet.statusField()->setCurrentIndex(int(LeaveStatus::approved));
    QCOMPARE(sheet.hintText(), pausing);
    pick(sheet.approvedEndField(), QDate(2026, 2, 1));
    QCOMPARE(sheet.hintText(), idle);
}

void TestStudyLeaveTab::leaveEditorJudgesOnlyShownDates_data()
{
    QTest::addColumn<bool>("approved"); // the approved dates, else the requested ones
    QTest::addColumn<bool>("viaSetDate");
    // "Just set" presses Set date on an empty end field; "over a later date" first sets the end to
    // Apr 1, 2027, after the start.
    QTest::newRow("Requested end, just set") << false << true;
    QTest::newRow("Requested end, over a later date") << false << false;
    QTest::newRow("Approved end, just set") << true << true;
    QTest::newRow("Approved end, over a later date") << true << false;
}

// Start Mar 1, 2027; "Feb 30, 2027" typed in the end field, which keeps another date meanwhile.
// While the field shows that text, the sheet judges no date by the one it keeps: the field's own
// hint says why the text is not taken, and Save is there to press. Save shows the field with its
// kept date and the hint, stores nothing, and only then does the order of the dates shown count.
void TestStudyLeaveTab::leaveEditorJudgesOnlyShownDates()
{
    QFETCH(bool, approved);
    QFETCH(bool, viaSetDate);
    const QString outOfOrder =
        approved ? QStringLiteral("Approved end date cannot be earlier than approved start date.")
                 : QStringLiteral("Requested end date cannot be earlier than requested start date.");

    LeavePeriodEditorView sheet(*m_ctx, m_student->id(), std::nullopt);
    OptionalDateField* start = approved ? sheet.approvedStartField() : sheet.requestedStartField();
    OptionalDateField* end = approved ? sheet.approvedEndField() : sheet.requestedEndField();
    sheet.show();
    sheet.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&sheet));
    pick(start, QDate(2027, 3, 1));
    if (viaSetDate) {
        end->setDateButton()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(end->setDateButton(), Qt::Key_Space);
    } else {
        pick(end, QDate(2027, 4, 1));
        end->picker()->setFocus(Qt::TabFocusReason);
    }
    QCOMPARE(QApplication::focusWidget(), end->picker());
    // The date the field keeps while it shows refused text; set by the button in one row, Apr 1,
    // 2027 in the other.
    const QDate kept = end->date()->date();
    // Typed one key at a time so the picker sees each partial text.
    for (const QChar c : QStringLiteral("Feb 30, 2027"))
        QTest::keyClick(end->picker(), c.toLatin1());
    QCOMPARE(end->picker()->text(), QStringLiteral("Feb 30, 2027"));
    QCOMPARE(end->date()->date(), kept);

    const QString hint = end->picker()->hint();
    // The hint quotes the text with curly quotes and non-breaking spaces.
    QVERIFY2(hint.startsWith(QStringLiteral("“Feb\u00A030,\u00A02027” is not a date")), qPrintable(hint));
    QVERIFY(end->findChild<ErrorRow*>()->isVisible());
    QCOMPARE(sheet.errorText(), QString());
    QVERIFY(sheet.saveButton()->isEnabled());

    QTest::mouseClick(sheet.saveButton(), Qt::LeftButton);
    QVERIFY(sheet.isVisible());
    QCOMPARE(m_student->leavePeriods().size(), 0);
    QCOMPARE(m_ctx->hasChanges(), false);
    QCOMPARE(QApplication::focusWidget(), end->picker());
    QCOMPARE(end->picker()->date(), kept);
    QCOMPARE(end->picker()->hint(), hint);
    QVERIFY(end->findChild<ErrorRow*>()->isVisible());
    // The kept date is the one shown now, and the one judged.
    QCOMPARE(sheet.errorText(), kept < QDate(2027, 3, 1) ? outOfOrder : QString());
    QCOMPARE(sheet.saveButton()->isEnabled(), kept >= QDate(2027, 3, 1));
}

LeavePeriod* TestStudyLeaveTab::approvedMarchLeave()
{
    auto* leave = m_ctx->create<LeavePeriod>();
    leave->setStudent(m_student);
    leave->setStatus(LeaveStatus::approved);
    leave->setApprovedStart(at(2027, 3, 10));
    leave->setApprovedEnd(at(2027, 3, 31));
    leave->setExpectedReturn(at(2027, 3, 1));
    // Returns null if the save fails so callers can QVERIFY the result.
    return m_ctx->save() ? leave : nullptr;
}

void TestStudyLeaveTab::leaveEditorLeavesOutRulesOfARefusedDate_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    // The second column is the whole text the picker shows after the keys are typed over the kept
    // Mar 31, 2027.
    QTest::newRow("on the way to Apr 30") << "Apr"
                                          << "Apr 31, 2027";
    QTest::newRow("Feb 30") << "Feb 30, 2027"
                            << "Feb 30, 2027";
}

// Text typed in the approved end that the field refuses says nothing of whether the leave has an
// approved end: the rules that read it (the return against the start when there is no approved
// end, the approved pair, the monitoring hint) are not judged, the others are.
void TestStudyLeaveTab::leaveEditorLeavesOutRulesOfARefusedDate()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    const QString pausing =
        "Approved leave with dates pauses contact monitoring during the approved interval.";
    LeavePeriod* leave = approvedMarchLeave();
    QVERIFY(leave);
    // Requested Feb 1 – Feb 15, 2027 are in order, so only an approved-end rule could refuse while
    // the text is refused.
    leave->setRequestedStart(at(2027, 2, 1));
    leave->setRequestedEnd(at(2027, 2, 15));
    QVERIFY(m_ctx->save());
    LeavePeriodEditorView sheet(*m_ctx, m_student->id(), leave->id());
    sheet.show();
    sheet.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&sheet));
    QCOMPARE(sheet.hintText(), pausing);

    OptionalDateField* end = sheet.approvedEndField();
    end->picker()->setFocus(Qt::TabFocusReason);
    for (const QChar c : typed)
        QTest::keyClick(end->picker(), c.toLatin1());
    QCOMPARE(end->picker()->text(), shown);
    QVERIFY(end->showsRefusedText());
    QCOMPARE(sheet.errorText(), QString());
    QCOMPARE(sheet.findChild<SheetFooter*>()->error(), QString());
    QVERIFY(sheet.saveButton()->isEnabled());
    QCOMPARE(sheet.hintText(), pausing);

    // A rule that does not read the approved end still judges (the requested end changed from
    // elsewhere, with the focus left where it is).
    sheet.requestedEndField()->picker()->setDate(QDate(2027, 1, 1));
    QCOMPARE(sheet.errorText(),
             QStringLiteral("Requested end date cannot be earlier than requested start date."));
    QVERIFY(!sheet.saveButton()->isEnabled());
    sheet.requestedEndField()->picker()->setDate(QDate(2027, 2, 15));
    QCOMPARE(QApplication::focusWidget(), end->picker());
    QVERIFY(end->showsRefusedText());
    QVERIFY(sheet.saveButton()->isEnabled());

    // Once the field shows its kept date again, every rule judges the dates shown.
    QTest::keyClick(end->picker(), Qt::Key_Tab);
    QVERIFY(!end->showsRefusedText());
    QCOMPARE(end->date(), std::optional(at(2027, 3, 31)));
    QCOMPARE(sheet.errorText(), QString());
    sheet.saveButton()->click();
    QCOMPARE(sheet.result(), int(QDialog::Accepted));
    QCOMPARE(leave->approvedEnd(), std::optional(at(2027, 3, 31)));
}

// A sheet deleted while shown, with refused text in a date field: the field loses the focus as
// the dialog hides in its destructor, and nothing of the sheet runs by then.
void TestStudyLeaveTab::leaveEditorDeletedWhileShowingRefusedText()
{
    LeavePeriod* leave = approvedMarchLeave();
    QVERIFY(leave);
    QWidget window;
    window.show();
    // Parented to a shown window; the QPointer shows the sheet is really gone after delete.
    auto* sheet = new LeavePeriodEditorView(*m_ctx, m_student->id(), leave->id(), &window);
    QPointer<LeavePeriodEditorView> alive(sheet);
    sheet->show();
    sheet->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(sheet));
    OptionalDateField* end = sheet->approvedEndField();
    end->picker()->setFocus(Qt::TabFocusReason);
    for (const QChar c : QStringLiteral("Feb 30, 2027"))
        QTest::keyClick(end->picker(), c.toLatin1());
    QVERIFY(end->showsRefusedText());
    // Deleted while the field still holds refused text; the leave must keep its approved end and
    // nothing may be pending.
    delete sheet;
    QVERIFY(!alive);
    QCOMPARE(leave->approvedEnd(), std::optional(at(2027, 3, 31)));
    QVERIFY(!m_ctx->hasChanges());
}

void TestStudyLeaveTab::leaveEditorKeepsTimeOfDay()
{
    // Seconds and milliseconds are set so that any loss of the time of day would show.
    const QDateTime requested(QDate(2026, 1, 5), QTime(14, 37, 12, 345));
    const QDateTime start(QDate(2026, 2, 1), QTime(8, 5, 30, 250));
    auto* leave = m_ctx->create<LeavePeriod>();
    leave->setStudent(m_student);
    leave->setRequestedDate(requested);
    leave->setStatus(LeaveStatus::denied);
    leave->setApprovedStart(start);
    leave->setNotes(QStringLiteral("kept"));
    QVERIFY(m_ctx->save());
    const QDateTime stamp = m_student->localModified();

    {
        // Re-saving unchanged writes the same values and adds no note.
        LeavePeriodEditorView sheet(*m_ctx, m_student->id(), leave->id());
        QVERIFY(sheet.deleteButton());
        sheet.saveButton()->click();
        QCOMPARE(sheet.result(), int(QDialog::Accepted));
        QCOMPARE(leave->requestedDate(), requested);
        QCOMPARE(leave->approvedStart(), std::optional(start));
        QCOMPARE(m_student->timelineReviewReason(), QString());
        // Re-saving unchanged data may touch the stamp but must add no review reason.
        QVERIFY(m_student->localModified() >= stamp);
    }
    {
        // A new day keeps the stored time of day.
        LeavePeriodEditorView sheet(*m_ctx, m_student->id(), leave->id());
        // The requested date is always set, so its field takes a date directly, without a Set date
        // step.
        sheet.requestedDateField()->setDate(QDate(2026, 1, 6));
        pick(sheet.approvedStartField(), QDate(2026, 2, 3));
        sheet.save();
        QCOMPARE(leave->requestedDate(), QDateTime(QDate(2026, 1, 6), QTime(14, 37, 12, 345)));
        QCOMPARE(leave->approvedStart(), std::optional(QDateTime(QDate(2026, 2, 3), QTime(8, 5, 30, 250))));
        // Only one reason line is added, ending with the denied leave's update note.
        QCOMPARE(m_student->timelineReviewReason().count(u'\n'), 0);
        QVERIFY(m_student->timelineReviewReason().endsWith(
            QStringLiteral("Leave period (denied) updated; review graduation and placement timing.")));
    }
}

// QTEST_MAIN sets up the QApplication that the widget tests need; the moc include is required
// because Q_OBJECT is declared in this .cpp.
QTEST_MAIN(TestStudyLeaveTab)
#include "tst_studyleavetab.moc"
