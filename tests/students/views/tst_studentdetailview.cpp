/*
 * Drives the student detail pane and its parts (the overview page, the advising list, the student
 * editor sheet and the degree tab) through real widgets on a fresh store for each test. init opens
 * a TempStore and takes a ModelContext from it; cleanup drops the context before deleting the
 * store. Tests change records through the context and then read the widgets. QTRY_ checks wait for
 * updates that reach the views after the change rather than at once. Editor and matter sheets are
 * found as children of the view that opened them.
 */
#include "ComboTexts.h"
#include "TamperedStore.h"
#include "TempStore.h"
#include "audit/views/CourseHistorySection.h"
#include "audit/views/StudentDegreeView.h"
#include "audit/views/TranscriptImportView.h"
#include "interactions/views/InteractionEditorView.h"
#include "matters/views/MatterCard.h"
#include "matters/views/MatterEditorView.h"
#include "model/ModelContext.h"
#include "model/Records.h"
#include "students/views/AdvisingTab.h"
#include "students/views/StudentDetailView.h"
#include "students/views/StudentEditorView.h"
#include "students/views/StudentOverviewView.h"
#include "ui/OptionalDateField.h"
#include "ui/ScrollWheelGuard.h"
#include "ui/StatusBadge.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QWheelEvent>
#include <QtTest>

namespace {} // namespace

class StudentDetailViewTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void tabsCountsAndEmail();
    void logInteractionOpensTheEditor();
    void narrowHeaderKeepsTheNameAndShowsActionIcons();
    void narrowPaneWrapsTheTabChipsAndNeverScrollsSideways();
    void advisingEmptyStateFollowsToggle();
    void overviewContactBadges();
    void markReviewedFailureShowsAlert();
    void editorPickersAndSections();
    void editorSave();
    void editorNotesAndStoresAValueThatCouldNotBeRead();
    void editorFormByKeyboardAndWheel();
    void overviewBadgeForEachContactState();
    void degreeTabOpensTheTranscriptImport();

private:
    // Owned as a raw pointer and deleted in cleanup, after m_ctx has been released.
    TempStore* m_store = nullptr;
    std::unique_ptr<ModelContext> m_ctx;
};

void StudentDetailViewTest::init()
{
    m_store = new TempStore;
    m_ctx = m_store->open();
    QVERIFY(m_ctx);
}

void StudentDetailViewTest::cleanup()
{
    // The context was opened from the store, so it is released before the store is deleted.
    m_ctx.reset();
    delete m_store;
}

void StudentDetailViewTest::tabsCountsAndEmail()
{
    auto* s = m_ctx->create<Student>();
    s->setFirstName(QStringLiteral("Ada"));
    // The padded address shows up as-is in the tooltip (hence the two spaces after "Email"), while
    // the mailto URL is built from the trimmed address.
    s->setHvEmailAddress(QStringLiteral(" ada@hv.example "));
    StudentDetailView view(*m_ctx, s->id());

    QCOMPARE(view.section(), StudentDetailSection::overview);
    QVERIFY(view.tabChip(StudentDetailSection::overview)->isChecked());
    QVERIFY(qobject_cast<StudentOverviewView*>(view.currentContent()));
    // With no matters yet, the advising chip shows no badge at all, not "0".
    QCOMPARE(view.tabChip(StudentDetailSection::advising)->badgeText(), QString());
    QVERIFY(!view.emailButton()->isHidden());
    QCOMPARE(view.emailButton()->toolTip(), QStringLiteral("Email  ada@hv.example "));
    QCOMPARE(view.emailURL()->toString(), QStringLiteral("mailto:ada@hv.example"));

    // Counts follow the record at the next change; an address with a comma loses the button.
    auto* matter = m_ctx->create<AdvisingMatter>(QStringLiteral("Transfer"), MatterCategory::transferCredit);
    matter->setStudent(s);
    auto* closed = m_ctx->create<AdvisingMatter>(QStringLiteral("Old"), MatterCategory::other);
    closed->setStatus(MatterStatus::resolved);
    closed->setStudent(s);
    s->setHvEmailAddress(QStringLiteral("ada@hv.example, bo@hv.example"));
    // The badge updates after the record changes, not synchronously, so the check polls.
    QTRY_COMPARE(view.tabChip(StudentDetailSection::advising)->badgeText(), QStringLiteral("1"));
    QVERIFY(view.emailButton()->isHidden());

    // The overview's link and a chip click switch tabs.
    QSignalSpy changed(&view, &StudentDetailView::sectionChanged);
    // Emitting the overview's signal directly triggers the same switch that clicking its link
    // would.
    emit qobject_cast<StudentOverviewView*>(view.currentContent())->openDegreeProgressRequested();
    QCOMPARE(view.section(), StudentDetailSection::degree);
    QTest::mouseClick(view.tabChip(StudentDetailSection::advising), Qt::LeftButton);
    QCOMPARE(view.section(), StudentDetailSection::advising);
    QVERIFY(view.tabChip(StudentDetailSection::advising)->isChecked());
    QVERIFY(!view.tabChip(StudentDetailSection::degree)->isChecked());
    QCOMPARE(changed.count(), 2);
    // "Study & leave" keeps its ampersand as text; it takes no Alt shortcut.
    QCOMPARE(view.tabChip(StudentDetailSection::study)->text(), QStringLiteral("Study & leave"));
    QVERIFY(view.tabChip(StudentDetailSection::study)->shortcut().isEmpty());
    auto* advising = qobject_cast<StudentAdvisingView*>(view.currentContent());
    QVERIFY(advising);
    // The resolved matter is not listed, because closed matters are hidden unless the list is told
    // to include them.
    QCOMPARE(advising->listedMatterTitles(), QStringList{QStringLiteral("Transfer")});
}

void StudentDetailViewTest::logInteractionOpensTheEditor()
{
    auto* s = m_ctx->create<Student>();
    s->setFirstName(QStringLiteral("Ada"));
    QVERIFY(m_ctx->save());
    StudentDetailView view(*m_ctx, s->id());
    view.show();

    QVERIFY(view.logInteractionButton()->isEnabled());
    QCOMPARE(view.logInteractionButton()->toolTip(), QStringLiteral("Record an interaction for Ada"));
    view.logInteractionButton()->click();
    // The interaction editor is created as a child of the detail view, which is why findChildren
    // sees it.
    const auto editors = view.findChildren<InteractionEditorView*>();
    QCOMPARE(editors.size(), 1);
    QCOMPARE(editors.first()->studentID(), s->id());
    QVERIFY(editors.first()->draft().isNew);

    // A second press brings the open sheet forward rather than stacking another.
    view.logInteractionButton()->click();
    QCOMPARE(view.findChildren<InteractionEditorView*>().size(), 1);
    // Cancelling closes the sheet later, hence the polling, and records no interaction.
    editors.first()->cancelButton()->click();
    QTRY_COMPARE(view.findChildren<InteractionEditorView*>().size(), 0);
    QVERIFY(s->interactions().isEmpty());

    // "New Matter": the matter editor for this student (no picker), category "Other".
    QVERIFY(view.newMatterButton()->isEnabled());
    QCOMPARE(view.newMatterButton()->toolTip(), QStringLiteral("Open an advising matter for Ada"));
    // Two presses, as with the interaction button, still leave a single matter sheet.
    view.newMatterButton()->click();
    view.newMatterButton()->click();
    const auto sheets = view.findChildren<MatterEditorView*>();
    QCOMPARE(sheets.size(), 1);
    // The student is fixed by the view, so the sheet has no student picker.
    QCOMPARE(sheets.first()->studentPicker(), nullptr);
    QCOMPARE(sheets.first()->draft().category, MatterCategory::other);
    QTest::keyClicks(sheets.first()->titleEdit(), QStringLiteral("Course overload"));
    sheets.first()->saveButton()->click();
    QTRY_COMPARE(view.findChildren<MatterEditorView*>().size(), 0);
    QCOMPARE(s->matters().size(), 1);
    QCOMPARE(s->matters().first()->title(), QStringLiteral("Course overload"));
}

void StudentDetailViewTest::narrowHeaderKeepsTheNameAndShowsActionIcons()
{
    auto* s = m_ctx->create<Student>();
    s->setFirstName(QStringLiteral("Maximiliana"));
    s->setLastName(QStringLiteral("Featherstonehaugh-Worthington"));
    StudentDetailView view(*m_ctx, s->id());
    // When wide, buttons show their text and need no tooltip. At 640 they shrink to icons and the
    // tooltip carries the label, including the full name. Widening again restores the text.
    view.resize(1400, 700);
    view.show();
    QCOMPARE(view.editButton()->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
    QCOMPARE(view.editButton()->toolTip(), QString());

    view.resize(640, 700);
    QCOMPARE(view.logInteractionButton()->toolButtonStyle(), Qt::ToolButtonIconOnly);
    QCOMPARE(view.editButton()->toolTip(), QStringLiteral("Edit Student"));
    QCOMPARE(view.logInteractionButton()->toolTip(),
             QStringLiteral("Record an interaction for Maximiliana Featherstonehaugh-Worthington"));

    view.resize(1400, 700);
    QCOMPARE(view.editButton()->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
}

void StudentDetailViewTest::narrowPaneWrapsTheTabChipsAndNeverScrollsSideways()
{
    auto* s = m_ctx->create<Student>();
    s->setFirstName(QStringLiteral("Ada"));
    // Twelve meetings and an in-progress matter give the pages real content, so their widths are
    // tested with something in them.
    for (int i = 0; i < 12; ++i)
        m_ctx->create<Interaction>(QDateTime(QDate(2026, 1, 1 + i), QTime(9, 0)), InteractionKind::meeting)
            ->setStudent(s);
    auto* matter =
        m_ctx->create<AdvisingMatter>(QStringLiteral("Credit review"), MatterCategory::transferCredit);
    matter->setStatus(MatterStatus::inProgress);
    matter->setStudent(s);
    StudentDetailView view(*m_ctx, s->id());
    view.show();
    // Waiting for the window to be exposed makes the later geometry checks use laid-out sizes.
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // The detail pane's width at the main window's minimum size (the header's actions shrink
    // to icons once the pane is narrow).
    view.resize(440, 520);
    QCOMPARE(view.width(), 440);

    // Collects each chip's top edge: more than one distinct value means the chips wrapped onto
    // several lines.
    QSet<int> lines;
    for (StudentDetailSection section : allStudentDetailSections()) {
        StudentDetailTabChip* chip = view.tabChip(section);
        const QRect inView(chip->mapTo(&view, QPoint(0, 0)), chip->size());
        QVERIFY2(view.rect().contains(inView), QByteArray::number(int(section)).constData());
        // Each chip must sit wholly inside the view at its size hint, so wrapping must not squeeze
        // chips.
        QCOMPARE(chip->size(), chip->sizeHint());
        lines.insert(inView.top());
    }
    QVERIFY(lines.size() > 1);
    // The tab content sits below the last line of chips.
    const QRect content(view.currentContent()->mapTo(&view, QPoint(0, 0)), view.currentContent()->size());
    // The placement chip's top serves as the reference line that the content must lie below.
    QVERIFY(content.top() > view.tabChip(StudentDetailSection::placement)->mapTo(&view, QPoint(0, 0)).y());

    for (StudentDetailSection section : {StudentDetailSection::overview, StudentDetailSection::advising,
                                         StudentDetailSection::study, StudentDetailSection::degree}) {
        view.setSection(section);
        // Each page fits the pane's width: nothing is cut off at the right and there is
        // nothing to scroll sideways to.
        QList<QScrollArea*> pages = view.currentContent()->findChildren<QScrollArea*>();
        if (auto* page = qobject_cast<QScrollArea*>(view.currentContent()))
            pages.append(page);
        QVERIFY(!pages.isEmpty());
        for (const QScrollArea* page : pages)
            QTRY_VERIFY2(page->widget()->width() <= page->viewport()->width(),
                         QByteArray::number(int(section)).constData());
    }
}

void StudentDetailViewTest::advisingEmptyStateFollowsToggle()
{
    auto* s = m_ctx->create<Student>();
    auto* cancelled = m_ctx->create<AdvisingMatter>(QStringLiteral("Cancelled one"), MatterCategory::other);
    cancelled->setStatus(MatterStatus::cancelled);
    cancelled->setStudent(s);
    // The advising view is built on its own here, with only a cancelled matter behind it.
    StudentAdvisingView view(*m_ctx, s->id());
    // The empty text depends on the toggle. With closed matters hidden, only a cancelled one gives
    // "No unresolved matters". Shown, it lists that matter and the text is empty. With no matters
    // at all it reads "No matters".
    QCOMPARE(view.emptyText(), QStringLiteral("No unresolved matters"));
    view.setIncludeClosed(true);
    QCOMPARE(view.emptyText(), QString());
    QCOMPARE(view.listedMatterTitles(), QStringList{QStringLiteral("Cancelled one")});

    m_ctx->remove(cancelled);
    QTRY_COMPARE(view.emptyText(), QStringLiteral("No matters"));

    // "Add matter" opens the editor for this student; the saved matter is listed as a card
    // without a student link.
    view.setIncludeClosed(false);
    view.addMatterButton()->click();
    MatterEditorView* sheet = view.matterSheet();
    QVERIFY(sheet);
    // The sheet is tied to this student through fixedStudentID rather than a picker.
    QCOMPARE(sheet->fixedStudentID(), std::optional(s->id()));
    QTest::keyClicks(sheet->titleEdit(), QStringLiteral("Leave request"));
    sheet->save();
    QTRY_COMPARE(view.listedMatterTitles(), QStringList{QStringLiteral("Leave request")});
    MatterCard* card = view.cards().first();
    QVERIFY(card->studentLink()->isHidden());

    // Resolved on its card, the matter leaves the list while the toggle is off.
    for (QAction* action : card->statusMenu()->actions()) {
        if (action->text() == QLatin1String("Resolved"))
            action->trigger();
    }
    QTRY_COMPARE(view.emptyText(), QStringLiteral("No unresolved matters"));
}

void StudentDetailViewTest::overviewContactBadges()
{
    using State = OverviewContactStatus::State;
    // Starts true so the check below can see the ok state set it to false; the paused state sets
    // it back to true.
    bool secondary = true;
    QCOMPARE(overviewContactBadge(State::ok, &secondary).text, QStringLiteral("Contact current"));
    QCOMPARE(overviewContactBadge(State::ok).color, Theme::green);
    QVERIFY(!secondary);
    QCOMPARE(overviewContactBadge(State::overdue).text, QStringLiteral("Needs contact"));
    QCOMPARE(overviewContactBadge(State::overdue).color, Theme::red);
    QCOMPARE(overviewContactBadge(State::paused, &secondary).text, QStringLiteral("Paused (approved leave)"));
    QCOMPARE(overviewContactBadge(State::paused).systemImage, QStringLiteral("pause.circle.fill"));
    QVERIFY(secondary);

    Student s;
    // The padded " Active " still maps to green, so the status is trimmed before matching;
    // "Withdrew" maps to no colour.
    s.setStudentStatus(QStringLiteral(" Active "));
    QCOMPARE(studentStatusColor(s), Theme::green);
    s.setStudentStatus(QStringLiteral("Graduated"));
    QCOMPARE(studentStatusColor(s), Theme::teal);
    s.setStudentStatus(QStringLiteral("Withdrew"));
    QCOMPARE(studentStatusColor(s), std::nullopt);
}

void StudentDetailViewTest::markReviewedFailureShowsAlert()
{
    auto* s = m_ctx->create<Student>();
    // A review reason marks the student as needing timeline review, which makes the markReviewed
    // button appear.
    s->setTimelineReviewReason(QStringLiteral("Jan 5, 2025: Leave approved"));
    QVERIFY(m_ctx->save());
    StudentOverviewView view(*m_ctx, s->id());
    auto findButton = [&] { return view.findChild<QPushButton*>(QStringLiteral("markReviewed")); };
    QVERIFY(findButton());

    // With saves failing, the click opens an alert with the error as its informative text, and the
    // flag stays set. Dismissing the alert clears the error.
    m_ctx->setSaveFailureForTesting(true);
    findButton()->click();
    QVERIFY(view.reviewAlert());
    QCOMPARE(view.reviewAlert()->text(), QStringLiteral("Couldn't clear review flag"));
    QCOMPARE(view.reviewAlert()->informativeText(), view.reviewError());
    QCOMPARE(view.reviewAlert()->windowTitle(), QStringLiteral("Couldn't clear review flag"));
    QVERIFY(!view.reviewError().isEmpty());
    QVERIFY(s->needsTimelineReview());
    view.reviewAlert()->buttons().first()->click();
    QCOMPARE(view.reviewError(), QString());

    // Once saves succeed again, the button is still there. A click clears the flag, and the button
    // goes away.
    m_ctx->setSaveFailureForTesting(false);
    QTRY_VERIFY(findButton());
    findButton()->click();
    QVERIFY(!s->needsTimelineReview());
    QTRY_VERIFY(!findButton());
}

void StudentDetailViewTest::editorPickersAndSections()
{
    // One catalog year with two requirement groups supplies the concentrations "No concentration"
    // and "Analytics".
    m_ctx->create<CatalogCourse>(QStringLiteral("2024-2025"));
    m_ctx->create<RequirementGroup>(QStringLiteral("2024-2025"), QStringLiteral("No concentration"),
                                    QStringLiteral("Core"), 1, 0);
    m_ctx->create<RequirementGroup>(QStringLiteral("2024-2025"), QStringLiteral("Analytics"),
                                    QStringLiteral("Electives"), 1, 1);

    // Adding a student starts with the status "Enrolled" and a catalog year marked as having no
    // catalog. It has no read-only source metadata section and hides the reason-for-withdrawal
    // row.
    StudentEditorView adding(*m_ctx, std::nullopt, {});
    QCOMPARE(adding.windowTitle(), QStringLiteral("Add Student"));
    QCOMPARE(adding.statusPicker()->currentText(), QStringLiteral("Enrolled"));
    QCOMPARE(adding.catalogYearPicker()->currentText(), QStringLiteral("2025-2026 (no catalog)"));
    QCOMPARE(adding.concentrationPicker()->currentText(), QStringLiteral("No concentration"));
    QVERIFY(!adding.sectionTitles().contains(QStringLiteral("Microsoft Source Metadata · Read Only")));
    QVERIFY(adding.reasonForWithdrawalRow()->isHidden());

    auto* s = m_ctx->create<Student>();
    s->setStudentStatus(QStringLiteral("Withdrawn"));
    s->setReasonForWithdrawal(QStringLiteral("Moved abroad"));
    s->setConcentration(QString());
    StudentEditorView editing(*m_ctx, s->id(), {});
    // An existing student's editor has seven sections, including the read-only one absent when
    // adding.
    QCOMPARE(editing.sectionTitles().size(), 7);
    // The stored status "Withdrawn" is not among the choices, so it is offered as an extra
    // "(existing)" row at index 1, just after "Not recorded".
    QCOMPARE(comboTexts(editing.statusPicker()),
             QStringList({"Not recorded", "Withdrawn (existing)", "Enrolled", "Graduated", "Withdrew"}));
    QCOMPARE(editing.statusPicker()->currentIndex(), 1);
    QVERIFY(!editing.reasonForWithdrawalRow()->isHidden());
    // An empty concentration no group uses selects no row; nothing picks one on its own.
    QCOMPARE(comboTexts(editing.concentrationPicker()), QStringList({"No concentration", "Analytics"}));
    QCOMPARE(editing.concentrationPicker()->currentIndex(), -1);
    QCOMPARE(editing.fields().concentration, QString());

    // Picking "Enrolled" hides the reason but keeps its text; the existing row goes away.
    emit editing.statusPicker()->activated(2);
    QCOMPARE(editing.fields().studentStatus, QStringLiteral("Enrolled"));
    QVERIFY(editing.reasonForWithdrawalRow()->isHidden());
    QCOMPARE(editing.fields().reasonForWithdrawal, QStringLiteral("Moved abroad"));
    QCOMPARE(editing.statusPicker()->currentText(), QStringLiteral("Enrolled"));
    QCOMPARE(editing.statusPicker()->count(), 4);

    // A catalog year added elsewhere is offered at once.
    m_ctx->create<CatalogCourse>(QStringLiteral("2025-2026"));
    QTRY_COMPARE(comboTexts(editing.catalogYearPicker()),
                 QStringList({"Not selected", "2024-2025", "2025-2026"}));
    QCOMPARE(editing.catalogYearPicker()->currentText(), QStringLiteral("2025-2026"));
}

// The note sits at the field whose stored value could not be read; typing the value shown there
// stores it, and editing another field does not.
void StudentDetailViewTest::editorNotesAndStoresAValueThatCouldNotBeRead()
{
    // The tampered store holds a last name whose stored bytes cannot be read as text; the field
    // shows a replacement character in their place.
    TamperedStore store;
    QVERIFY(store.make());
    QVERIFY(store.tamper("UPDATE Student SET lastName = CAST(X'4C6F7680616365' AS TEXT)"));
    const auto context = store.open();
    QVERIFY(context);
    const QUuid ada = context->fetchOrEmpty<Student>().value(0)->id();
    const auto notes = [](const QWidget* editor) {
        return editor->findChildren<QWidget*>(QStringLiteral("unreadableValueNote"));
    };
    {
        StudentEditorView editor(*context, ada, {});
        QCOMPARE(notes(&editor).size(), 1);
        QLineEdit* lastName = editor.textField(QStringLiteral("Last Name"));
        // The note shares its parent with the last-name field, placing it at that field.
        QCOMPARE(notes(&editor).constFirst()->parentWidget(), lastName->parentWidget());
        QCOMPARE(lastName->text(), QStringLiteral("Lov\uFFFDace"));
        // Only the location is edited, so saving writes the location and leaves the unreadable
        // last-name bytes exactly as they were.
        QTest::keyClicks(editor.textField(QStringLiteral("Location")), QStringLiteral("Marrisford"));
        editor.save();
        QCOMPARE(editor.result(), int(QDialog::Accepted));
    }
    QCOMPARE(store.stored("SELECT location FROM Student"), QByteArray("Marrisford"));
    QCOMPARE(store.stored("SELECT lastName FROM Student"), QByteArray("Lov\x80"
                                                                      "ace"));
    {
        StudentEditorView editor(*context, ada, {});
        QLineEdit* lastName = editor.textField(QStringLiteral("Last Name"));
        // Its last letter taken away and typed again: the value shown.
        QTest::keyClick(lastName, Qt::Key_End);
        QTest::keyClick(lastName, Qt::Key_Backspace);
        QTest::keyClicks(lastName, QStringLiteral("e"));
        QCOMPARE(lastName->text(), QStringLiteral("Lov\uFFFDace"));
        editor.save();
        QCOMPARE(editor.result(), int(QDialog::Accepted));
    }
    QCOMPARE(store.stored("SELECT lastName FROM Student"), QByteArray("Lov\xEF\xBF\xBD"
                                                                      "ace"));
    QVERIFY(!context->hasUnreadableFields());
    StudentEditorView editor(*context, ada, {});
    QVERIFY(notes(&editor).isEmpty());
}

void StudentDetailViewTest::editorSave()
{
    QList<QUuid> saved;
    // The callback records each id the editor reports as saved.
    StudentEditorView adding(*m_ctx, std::nullopt, [&](const QUuid& id) { saved.append(id); });
    adding.show();
    // With no name and no email the save is refused: the error is shown, its accessible name adds
    // a prefix, and the callback is not called.
    adding.save();
    QCOMPARE(adding.errorText(),
             QStringLiteral("Enter a first, last, or preferred name, or an HV Email Address."));
    QCOMPARE(adding.errorAccessibleName(),
             QStringLiteral(
                 "Unable to save student. Enter a first, last, or preferred name, or an HV Email Address."));
    QVERIFY(saved.isEmpty());

    QTest::keyClicks(adding.textField(QStringLiteral("First Name")), QStringLiteral("Grace"));
    // A GPA of 5 is outside 0 to 4 and blocks the save; after it is changed to 3.5 the save goes
    // through.
    QTest::keyClicks(adding.textField(QStringLiteral("GPA")), QStringLiteral("5"));
    adding.save();
    QCOMPARE(adding.errorText(), QStringLiteral("GPA must be between 0 and 4."));
    adding.textField(QStringLiteral("GPA"))->clear();
    QTest::keyClicks(adding.textField(QStringLiteral("GPA")), QStringLiteral("3.5"));
    adding.save();
    QCOMPARE(adding.errorText(), QString());
    // On success the callback gets the new id once, the sheet hides itself, and the new student
    // takes the default status "Enrolled".
    QCOMPARE(saved, QList<QUuid>{adding.fields().id});
    QVERIFY(!adding.isVisible());
    const Student* s = m_ctx->find<Student>(saved.first());
    QVERIFY(s);
    QCOMPARE(s->firstName(), QStringLiteral("Grace"));
    QCOMPARE(s->studentStatus(), QStringLiteral("Enrolled"));

    // Editing a student deleted while the sheet is open reports it instead of re-creating it.
    StudentEditorView editing(*m_ctx, saved.first(), [&](const QUuid& id) { saved.append(id); });
    // The student is removed while the editor is open. The save must report an error, make no
    // callback, and not create the student again.
    m_ctx->remove(const_cast<Student*>(s));
    editing.save();
    QCOMPARE(editing.errorText(),
             QStringLiteral("This student is no longer available in this editing context. "
                            "Close the editor and reopen the student."));
    QCOMPARE(saved.size(), 1);
    QCOMPARE(m_ctx->fetchOrEmpty<Student>().size(), 0);
}

void StudentDetailViewTest::editorFormByKeyboardAndWheel()
{
    // The guard is installed for the whole application, so it also affects later wheel events in
    // this process.
    ScrollWheelGuard::install(); // as the application does at start-up
    auto* s = m_ctx->create<Student>();
    s->setFirstName(QStringLiteral("Grace"));
    s->setTitle(QStringLiteral("H10000042"));
    s->setStudentStatus(QStringLiteral("Enrolled"));
    s->setHvEmailAddress(
        QStringLiteral("grace.hopper.with.a.very.long.mailbox.name.for.testing@students.halvern.edu"));
    s->setExpectedGraduationDate(QDateTime(QDate(2028, 9, 18), QTime(9, 0)));
    StudentEditorView editor(*m_ctx, s->id(), {});
    // The editor is sized to its hint and made the active window, so focus and layout behave as
    // they would in use.
    editor.resize(editor.sizeHint());
    editor.show();
    editor.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&editor));

    // The sheet opens in its first field, with nothing selected that a key would replace.
    QTRY_COMPARE(QApplication::focusWidget(), editor.textField(QStringLiteral("HVID")));
    QVERIFY(!editor.textField(QStringLiteral("HVID"))->hasSelectedText());

    // The address wraps onto a second line and the field grows to show it, with no scroll bar.
    QPlainTextEdit* email = editor.multiLineField(QStringLiteral("HV Email Address"));
    // The long address must wrap onto at least two lines, and the field grows to fit it rather
    // than showing a scroll bar.
    QTRY_VERIFY(email->document()->lineCount() >= 2);
    QVERIFY(!email->verticalScrollBar()->isVisible());

    // Fields line up from section to section.
    const auto left = [&](QWidget* field) { return field->mapTo(&editor, QPoint()).x(); };
    QCOMPARE(left(editor.statusPicker()), left(editor.textField(QStringLiteral("HVID"))));
    QCOMPARE(left(editor.catalogYearPicker()), left(editor.textField(QStringLiteral("HVID"))));

    // Tab leaves the date field for its Clear button.
    auto* expected = editor.findChildren<OptionalDateField*>().constFirst();
    QCOMPARE(expected->label(), QStringLiteral("Expected Graduation Date"));
    // Focus comes from a Tab reason, as when tabbing into the date field; the next Tab must reach
    // its Clear button.
    expected->picker()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(expected->picker(), Qt::Key_Tab);
    QVERIFY(expected->clearButton()->hasFocus());

    // The wheel over pickers the user has not focused scrolls the form and changes nothing.
    editor.textField(QStringLiteral("HVID"))->setFocus();
    auto* scroll = editor.findChild<QScrollArea*>();
    QVERIFY(scroll && scroll->verticalScrollBar()->maximum() > 0);
    scroll->verticalScrollBar()->setValue(0);
    // A delta of -120 is one notch downwards. Each unfocused picker passes it to the form, which
    // scrolls further down, while the picker's value stays the same.
    for (QWidget* field : std::initializer_list<QWidget*>{editor.statusPicker(), expected->picker()}) {
        const int before = scroll->verticalScrollBar()->value();
        const QPointF centre = QRectF(field->rect()).center();
        QWheelEvent notch(centre, field->mapToGlobal(centre), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(field, &notch);
        QVERIFY(scroll->verticalScrollBar()->value() > before);
    }
    QCOMPARE(editor.statusPicker()->currentText(), QStringLiteral("Enrolled"));
    QCOMPARE(editor.fields().studentStatus, QStringLiteral("Enrolled"));
    QCOMPARE(expected->date(), std::optional(QDateTime(QDate(2028, 9, 18), QTime(9, 0))));
    QCOMPARE(editor.fields().expectedGraduationDate, expected->date());
}

void StudentDetailViewTest::overviewBadgeForEachContactState()
{
    // A fixed clock makes the contact badges independent of the real time.
    const QDateTime now(QDate(2025, 6, 1), QTime(12, 0));
    auto badgeTexts = [&](Student* s) {
        StudentOverviewView view(*m_ctx, s->id());
        view.setClock([now] { return now; });
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // the page drawn before
        QStringList texts;
        // The header's badges; the academic progress card below has badges of its own.
        for (auto* badge : view.findChildren<StatusBadge*>()) {
            bool inProgressCard = false;
            for (QWidget* w = badge; w && !inProgressCard; w = w->parentWidget())
                inProgressCard = w->inherits("StudentProgressSummary");
            if (!inProgressCard)
                texts.append(badge->text());
        }
        return texts;
    };
    // Each student was created a year before the clock's time, so with no contact recorded it
    // counts as overdue.
    auto enrolled = [&] {
        auto* s = m_ctx->create<Student>();
        s->setStudentStatus(QStringLiteral("Enrolled"));
        s->setLocalCreated(now.addYears(-1));
        return s;
    };
    QCOMPARE(badgeTexts(enrolled()), QStringList({"Enrolled", "Needs contact"}));

    auto* current = enrolled();
    // A call three days before the clock's time makes contact current.
    auto* call = m_ctx->create<Interaction>(now.addDays(-3), InteractionKind::call);
    call->setStudent(current);
    QCOMPARE(badgeTexts(current), QStringList({"Enrolled", "Contact current"}));

    auto* onLeave = enrolled();
    // An approved leave running from ten days before to thirty days after the clock's time pauses
    // the contact requirement.
    auto* leave = m_ctx->create<LeavePeriod>();
    leave->setStatus(LeaveStatus::approved);
    leave->setApprovedStart(now.addDays(-10));
    leave->setApprovedEnd(now.addDays(30));
    leave->setStudent(onLeave);
    QCOMPARE(badgeTexts(onLeave), QStringList({"Enrolled", "Paused (approved leave)"}));

    auto* graduated = enrolled();
    // A graduated student shows only the status badge, with no contact badge.
    graduated->setStudentStatus(QStringLiteral("Graduated"));
    QCOMPARE(badgeTexts(graduated), QStringList({"Graduated"}));
}

void StudentDetailViewTest::degreeTabOpensTheTranscriptImport()
{
    auto* s = m_ctx->create<Student>();
    s->setFirstName(QStringLiteral("Ada"));
    QVERIFY(m_ctx->save());
    StudentDetailView view(*m_ctx, s->id());
    QTest::mouseClick(view.tabChip(StudentDetailSection::degree), Qt::LeftButton);
    auto* degree = qobject_cast<StudentDegreeView*>(view.currentContent());
    QVERIFY(degree);
    // The import button belongs to the course history section inside the degree view's scrolled
    // widget. The sheet it opens is a visible child of the degree view, tied to this student, and
    // is rejected to close it.
    QPushButton* import = degree->widget()->findChild<CourseHistorySection*>()->importButton();
    QVERIFY(import->isEnabled());
    import->click();
    auto* sheet = degree->findChild<TranscriptImportView*>();
    QVERIFY(sheet);
    QCOMPARE(sheet->studentId(), s->id());
    QVERIFY(sheet->isVisible());
    sheet->reject();
}

QTEST_MAIN(StudentDetailViewTest)
#include "tst_studentdetailview.moc"
