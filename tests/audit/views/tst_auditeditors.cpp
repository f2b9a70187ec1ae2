// The course attempt editor and the audit decision editor as the advisor drives them from the
// Degree progress tab: typing, validation, filling, saving, failures that keep the sheet open,
// deleting after a confirmation, and the tab following every change.

#include "audit/views/AcademicAttemptEditor.h"
#include "audit/views/AuditAdjustmentEditorView.h"
#include "audit/views/AuditDecisionsSection.h"
#include "audit/views/CourseHistorySection.h"
#include "audit/views/StudentDegreeView.h"
#include "model/Catalog.h"
#include "model/CourseRecords.h"
#include "model/Student.h"
#include "shell/AppSettings.h"
#include "ui/ConfirmationBox.h"
#include "ui/ElidedLabel.h"
#include "ui/OptionalDateField.h"
#include "ui/StatusBadge.h"

#include "TempStore.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

namespace {

// The store error produced while `setSaveFailureForTesting` is on. The tests expect it verbatim
// inside editor messages and alerts, sometimes after a prefix.
const QString refused = QStringLiteral("Couldn't save changes to the data store: The save was refused.");

// Types into a line edit as the advisor would: select all, then the keys.
void retype(QLineEdit* field, const QString& text)
{
    // Selecting everything first makes the typed keys replace the old text instead of adding to
    // it.
    field->selectAll();
    // Typing an empty string would send no keys, so Backspace is used to clear the selection
    // instead.
    if (text.isEmpty())
        QTest::keyClick(field, Qt::Key_Backspace);
    else
        QTest::keyClicks(field, text);
}

// The controls Tab visits in a window, in order.
QList<QWidget*> tabStops(QWidget* window)
{
    QList<QWidget*> stops;
    // The walk follows the focus chain from the window until it comes back around to the window
    // itself.
    for (QWidget* w = window->nextInFocusChain(); w != window; w = w->nextInFocusChain()) {
        // A control counts only if it takes Tab focus, is visible relative to this window and is
        // enabled. Controls hidden for the current mode are left out even if they exist.
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(window) && w->isEnabled())
            stops << w;
    }
    return stops;
}

// Collects the visible texts under a widget in `findChildren` order. Elided labels give their full
// text rather than the shortened one shown on screen.
QStringList labelTexts(const QWidget* root)
{
    QStringList out;
    for (const QWidget* w : root->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(root))
            continue;
        // `ElidedLabel` is tried first so its full text is used. Empty plain labels are skipped.
        if (const auto* e = qobject_cast<const ElidedLabel*>(w))
            out << e->fullText();
        else if (const auto* l = qobject_cast<const QLabel*>(w); l && !l->text().isEmpty())
            out << l->text();
        else if (const auto* b = qobject_cast<const StatusBadge*>(w))
            out << u'[' + b->text() + u']';
    }
    return out;
}

} // namespace

// Each test gets a fresh temporary store with two catalog courses, an electives group and one
// student. Tests open the Degree progress tab on that student and drive its sheets.
class TestAuditEditors : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void attemptEditorFollowsTyping();
    void attemptEditorSavesAndTabFollows();
    void attemptEditorKeepsDraftWhenSaveFails();
    void attemptEditorDeletesAfterConfirmation();
    void attemptEditorWithoutCatalog();

    void decisionEditorOffersWhatTheKindNeeds();
    void decisionEditorSavesAndListShowsIt();
    void decisionEditorKeepsFieldsWhenSaveFails();
    void decisionOutsideCatalogLosesItsRequirement();
    void decisionRemoval();
    void sheetsAreKeyboardReachable();

private:
    StudentDegreeView* openTab();
    // Both sections are looked up again on each call. After a redraw, a section pointer kept from
    // earlier could refer to a replaced widget.
    CourseHistorySection* history() const { return m_view->widget()->findChild<CourseHistorySection*>(); }
    AuditDecisionsSection* decisions() const { return m_view->widget()->findChild<AuditDecisionsSection*>(); }

    // The store owns the files, the context is opened from the store, and the view is built on the
    // context. `cleanup` releases them in the reverse of that order.
    std::unique_ptr<TempStore> m_store;
    std::unique_ptr<ModelContext> m_ctx;
    std::unique_ptr<StudentDegreeView> m_view;
    Student* m_student = nullptr;
    // Set in `init` but not read by the cases.
    RequirementGroup* m_electives = nullptr;
};

void TestAuditEditors::init()
{
    m_store = std::make_unique<TempStore>();
    m_ctx = m_store->open();
    QVERIFY(m_ctx);
    // Both catalog courses use the student's catalog year. These two courses are what the attempt
    // editor's fill menu offers.
    auto* elective = m_ctx->create<CatalogCourse>(QStringLiteral("2025-2026"), QStringLiteral("VORN 6201"),
                                                  QStringLiteral("Clinical Data Systems"), Decimal(4));
    m_ctx->create<CatalogCourse>(QStringLiteral("2025-2026"), QStringLiteral("VORN 5101"),
                                 QStringLiteral("Foundations"), Decimal(3));
    // The group gets the same catalog year as the student, so it is the one requirement the
    // decision editor lists besides "Not selected".
    m_electives = m_ctx->create<RequirementGroup>(
        QStringLiteral("2025-2026"), QStringLiteral("No concentration"), QStringLiteral("Electives"), 2, 0);
    m_electives->setCourses({elective});
    m_student = m_ctx->create<Student>();
    m_student->setFirstName(QStringLiteral("Ada"));
    m_student->setLastName(QStringLiteral("Quinn"));
    m_student->setCatalogYear(QStringLiteral("2025-2026"));
    m_student->setLocation(QStringLiteral("Marrisford"));
    // Saving here lets each test start from a store with no pending changes.
    // `attemptEditorFollowsTyping` relies on this when it checks `hasChanges`.
    QVERIFY(m_ctx->save());
    // This advisor name is what a new decision's "decided by" field is prefilled with.
    AppSettings::setAdvisorName(QStringLiteral("R. Okafor"));
}

void TestAuditEditors::cleanup()
{
    // The view goes first, while the context it was built on still exists. The store is dropped
    // last, after the context opened from it.
    m_view.reset();
    m_student = nullptr;
    m_ctx.reset();
    m_store.reset();
}

StudentDegreeView* TestAuditEditors::openTab()
{
    // The view is built for the student's id, so it reads the student through the context rather
    // than holding the `init` pointer.
    m_view = std::make_unique<StudentDegreeView>(*m_ctx, m_student->id());
    m_view->resize(900, 700);
    // The view is shown so that visibility checks and the focus chain behave as they do on screen.
    m_view->show();
    return m_view.get();
}

void TestAuditEditors::attemptEditorFollowsTyping()
{
    openTab();
    history()->addButton()->click();
    AcademicAttemptEditor* editor = m_view->attemptEditor();
    QVERIFY(editor);
    QCOMPARE(editor->windowTitle(), QStringLiteral("Add course attempt"));
    QVERIFY(!editor->deleteButton());
    QVERIFY(labelTexts(editor).contains(QStringLiteral("Ada Quinn")));

    // A new sheet starts with an empty code. It shows a dash as the normalized code and keeps Save
    // disabled until the code is valid.
    QCOMPARE(editor->normalizedCodeLabel()->text(), QStringLiteral("—"));
    QCOMPARE(editor->validationText(),
             QStringLiteral("Enter a course code such as VORN 5101 (letters followed by a "
                            "course number)."));
    QVERIFY(!editor->saveButton()->isEnabled());
    // Lower case with no space normalizes to "VORN 5101", which clears the code message.
    retype(editor->codeField(), QStringLiteral("vorn5101"));
    QCOMPARE(editor->normalizedCodeLabel()->text(), QStringLiteral("VORN 5101"));
    QCOMPARE(editor->validationText(), QString());
    QVERIFY(editor->saveButton()->isEnabled());
    // A comma decimal is rejected even though the code is valid. Save is disabled again.
    retype(editor->creditsField(), QStringLiteral("1,5"));
    QCOMPARE(editor->validationText(),
             QStringLiteral("Credits must be a nonnegative decimal using a period, such as 0, 1.5, or 3."));
    QVERIFY(!editor->saveButton()->isEnabled());
    retype(editor->codeField(), QStringLiteral("VORN"));
    QCOMPARE(editor->validationText(),
             QStringLiteral("Enter a course code such as VORN 5101 (letters followed by a "
                            "course number)."));

    // Filling from the catalog keeps what was typed in the other fields.
    retype(editor->termField(), QStringLiteral("Fall 2026"));
    QVERIFY(!editor->fillButton()->isHidden());
    const QList<QAction*> options = editor->fillButton()->menu()->actions();
    // The menu lists both catalog courses. The first is shown as "VORN 5101 · Foundations", and
    // the last one, triggered next, is VORN 6201.
    QCOMPARE(options.size(), 2);
    QCOMPARE(options.first()->text(), QStringLiteral("VORN 5101 · Foundations"));
    options.last()->trigger();
    QCOMPARE(editor->codeField()->text(), QStringLiteral("VORN 6201"));
    QCOMPARE(editor->titleField()->text(), QStringLiteral("Clinical Data Systems"));
    QCOMPARE(editor->creditsField()->text(), QStringLiteral("4"));
    // Code, title and credits come from the catalog entry. The term typed before filling is left
    // as it was.
    QCOMPARE(editor->termField()->text(), QStringLiteral("Fall 2026"));
    QVERIFY(editor->saveButton()->isEnabled());

    // Cancel writes nothing.
    editor->reject();
    // Rejecting the sheet leaves the student without attempts and the context without unsaved
    // changes.
    QVERIFY(m_student->courseAttempts().isEmpty());
    QVERIFY(!m_ctx->hasChanges());
}

void TestAuditEditors::attemptEditorSavesAndTabFollows()
{
    openTab();
    history()->addButton()->click();
    AcademicAttemptEditor* editor = m_view->attemptEditor();
    retype(editor->codeField(), QStringLiteral("VORN 6201"));
    retype(editor->termField(), QStringLiteral("Fall 2025"));
    editor->statusField()->setCurrentIndex(int(CourseAttemptStatus::completed));
    // The grade is typed with spaces and in lower case. It is stored trimmed and upper-cased as
    // "A".
    retype(editor->gradeField(), QStringLiteral(" a "));
    // Notes are stored exactly as typed, leading spaces included.
    QTest::keyClicks(editor->notesField(), QStringLiteral("  online section"));
    QSignalSpy closed(editor, &QDialog::accepted);
    editor->saveButton()->click();
    QCOMPARE(closed.size(), 1);
    QCOMPARE(m_student->courseAttempts().size(), 1);
    const CourseAttempt* attempt = m_student->courseAttempts().first();
    // Only the code and term were typed, so the attempt keeps the credits field's default of 3.
    // The summary below still counts 4 credits.
    QCOMPARE(attempt->grade(), QStringLiteral("A"));
    QCOMPARE(attempt->notes(), QStringLiteral("  online section"));
    QVERIFY(m_student->timelineReviewReason().endsWith(
        QStringLiteral("Course attempt VORN 6201 added; review graduation and placement timing.")));

    // The tab redraws from the store: the row, the timing review and the audit's credits.
    QTRY_COMPARE(history()->editButtons().size(), 1);
    const QStringList page = labelTexts(m_view->widget());
    // The tab's redraw is not immediate. Its rows and summary are checked only after
    // `QTRY_COMPARE` sees one Edit button.
    QVERIFY(page.contains(QStringLiteral("Fall 2025 · 3 recorded credits · Completed · Grade: A")));
    QVERIFY(page.contains(QStringLiteral("4 completed credits with grade/approval evidence")));
    QVERIFY(m_view->widget()->findChild<QWidget*>(QStringLiteral("timelineReviewBox")));

    // Each Edit opens a fresh sheet on the attempt as stored; a grade-only change adds no note.
    const QString note = m_student->timelineReviewReason();
    history()->editButtons().first()->click();
    // Held by QPointer: once the first sheet is gone a new one may take its address.
    const QPointer<AcademicAttemptEditor> first = m_view->attemptEditor();
    QVERIFY(first);
    QVERIFY(first->isEditing());
    QCOMPARE(first->windowTitle(), QStringLiteral("Edit course attempt"));
    QCOMPARE(first->creditsField()->text(), QStringLiteral("3"));
    first->reject();
    QTRY_VERIFY(!m_view->attemptEditor());
    history()->editButtons().first()->click();
    AcademicAttemptEditor* second = m_view->attemptEditor();
    QVERIFY(second);
    QVERIFY(!first);
    retype(second->gradeField(), QStringLiteral("B"));
    second->saveButton()->click();
    QCOMPARE(m_student->courseAttempts().first()->grade(), QStringLiteral("B"));
    // Changing only the grade leaves the review note exactly as it was.
    QCOMPARE(m_student->timelineReviewReason(), note);
}

void TestAuditEditors::attemptEditorKeepsDraftWhenSaveFails()
{
    auto* attempt =
        m_ctx->create<CourseAttempt>(QStringLiteral("VORN 5101"), QStringLiteral("Foundations"),
                                     QStringLiteral("Fall 2025"), Decimal(3), CourseAttemptStatus::planned);
    attempt->setStudent(m_student);
    QVERIFY(m_ctx->save());
    openTab();
    history()->editButtons().first()->click();
    AcademicAttemptEditor* editor = m_view->attemptEditor();
    retype(editor->termField(), QStringLiteral("Spring 2026"));
    // With saving forced to fail, the sheet must stay open with the typed term, and the stored
    // attempt must be untouched.
    m_ctx->setSaveFailureForTesting(true);
    editor->saveButton()->click();
    QVERIFY(editor->isVisible());
    QVERIFY(editor->errorText().startsWith(QStringLiteral("Could not save the course attempt: ") + refused));
    QCOMPARE(editor->termField()->text(), QStringLiteral("Spring 2026"));
    QCOMPARE(attempt->term(), QStringLiteral("Fall 2025"));
    // A failed save adds no timing review note either.
    QCOMPARE(m_student->timelineReviewReason(), QString());

    // The retry succeeds and clears the error.
    m_ctx->setSaveFailureForTesting(false);
    // The spy is created after the failed click, so a count of 1 means only the retry closed the
    // sheet.
    QSignalSpy closed(editor, &QDialog::accepted);
    editor->saveButton()->click();
    QCOMPARE(closed.size(), 1);
    QCOMPARE(attempt->term(), QStringLiteral("Spring 2026"));
}

void TestAuditEditors::attemptEditorDeletesAfterConfirmation()
{
    auto* attempt =
        m_ctx->create<CourseAttempt>(QStringLiteral("VORN 5101"), QString(), QStringLiteral("Fall 2025"),
                                     Decimal(3), CourseAttemptStatus::planned);
    attempt->setStudent(m_student);
    QVERIFY(m_ctx->save());
    openTab();
    history()->editButtons().first()->click();
    AcademicAttemptEditor* editor = m_view->attemptEditor();

    // Cancelling the confirmation deletes nothing.
    editor->deleteButton()->click();
    // The confirmation is reached through the editor, so the test can read it and press its
    // buttons without a modal loop.
    AlertBox* box = editor->deleteConfirmation();
    QVERIFY(box);
    QCOMPARE(box->text(), QStringLiteral("Delete this course attempt?"));
    QCOMPARE(box->informativeText(),
             QStringLiteral("Deleting a course attempt removes it from the degree audit and "
                            "flags graduation and placement timing for review."));
    // Cancel leaves the attempt in place, and the sheet stays open for the next delete try.
    box->button(QMessageBox::Cancel)->click();
    QVERIFY(!attempt->isDeleted());

    m_ctx->setSaveFailureForTesting(true);
    editor->deleteButton()->click();
    // `confirmationAction` gives the button that confirms the deletion. While saving fails, the
    // attempt survives and the error shows on the sheet.
    confirmationAction(editor->deleteConfirmation())->click();
    QCOMPARE(editor->errorText(), QStringLiteral("Could not delete the course attempt: ") + refused);
    QVERIFY(editor->isVisible());
    QVERIFY(!attempt->isDeleted());
    QCOMPARE(m_student->courseAttempts().size(), 1);

    m_ctx->setSaveFailureForTesting(false);
    editor->deleteButton()->click();
    confirmationAction(editor->deleteConfirmation())->click();
    // Once the delete succeeds, the row leaves the tab after a redraw and a removal note naming
    // the code is added.
    QVERIFY(attempt->isDeleted());
    QTRY_VERIFY(history()->editButtons().isEmpty());
    QVERIFY(m_student->timelineReviewReason().endsWith(
        QStringLiteral("Removed VORN 5101; review graduation and placement timing.")));
}

void TestAuditEditors::attemptEditorWithoutCatalog()
{
    // Every catalog course is removed and the removal saved before the tab opens, so the sheet has
    // nothing to fill from.
    for (CatalogCourse* course : m_ctx->fetchOrEmpty<CatalogCourse>())
        m_ctx->remove(course);
    QVERIFY(m_ctx->save());
    openTab();
    // Passing no id opens the add sheet directly, without the section's Add button.
    AcademicAttemptEditor* editor = m_view->editAttempt(std::nullopt);
    QVERIFY(editor->fillButton()->isHidden());
}

void TestAuditEditors::decisionEditorOffersWhatTheKindNeeds()
{
    // "vorn6201" and "VORN 6201" normalize to the same code, so three attempts yield two distinct
    // codes for substitutions.
    for (const char* code : {"vorn6201", "VORN 6201", "VORN 5101"}) {
        auto* a = m_ctx->create<CourseAttempt>(QString::fromLatin1(code), QString(), QString(), Decimal(3),
                                               CourseAttemptStatus::planned);
        a->setStudent(m_student);
    }
    QVERIFY(m_ctx->save());
    openTab();
    decisions()->addButton()->click();
    AuditAdjustmentEditorView* editor = m_view->decisionEditor();
    QVERIFY(editor);
    QCOMPARE(editor->windowTitle(), QStringLiteral("Add audit decision"));
    QCOMPARE(editor->kindPicker()->currentText(), QStringLiteral("Transfer credit"));
    QCOMPARE(editor->helpLabel()->text(),
             QStringLiteral("Awards credit from another institution toward a requirement."));
    QCOMPARE(editor->requirementPicker()->currentText(), QStringLiteral("Not selected"));
    // Two entries: "Not selected" and Electives, the one group for the student's catalog year.
    QCOMPARE(editor->requirementPicker()->count(), 2);
    QCOMPARE(editor->sourceLabel()->text(), QStringLiteral("External / transfer course"));
    // Transfer credit starts at 3 credits, with no decision date and the advisor name from `init`
    // as the decider.
    QCOMPARE(editor->creditsField()->text(), QStringLiteral("3"));
    QVERIFY(editor->creditsField()->isVisibleTo(editor));
    QVERIFY(!editor->exemptionCreditsLabel()->isVisibleTo(editor));
    QVERIFY(!editor->pickAttemptButton()->isVisibleTo(editor));
    QCOMPARE(editor->statusPicker()->currentText(), QStringLiteral("Pending"));
    QVERIFY(!editor->dateField()->date());
    QCOMPARE(editor->decidedByField()->text(), QStringLiteral("R. Okafor"));
    QCOMPARE(editor->messageText(),
             QStringLiteral("Enter the course or transfer course name for this decision."));
    QVERIFY(!editor->saveButton()->isEnabled());

    retype(editor->sourceField(), QStringLiteral("HIM 500"));
    // A comma decimal is rejected with the transfer-credit wording of the credits message.
    retype(editor->creditsField(), QStringLiteral("1,5"));
    QCOMPARE(
        editor->messageText(),
        QStringLiteral("Transfer credits must be a nonnegative decimal using a period, such as 3 or 1.5."));
    QVERIFY(!editor->saveButton()->isEnabled());

    // An exemption asks for nothing and awards nothing; back to transfer credit, the typed credits return.
    editor->kindPicker()->setCurrentIndex(int(AdjustmentKind::exemption));
    QCOMPARE(editor->helpLabel()->text(), QStringLiteral("Waives a requirement without awarding credit."));
    QVERIFY(editor->exemptionCreditsLabel()->isVisibleTo(editor));
    QCOMPARE(editor->exemptionCreditsLabel()->text(), QStringLiteral("0 (exemptions award no credits)"));
    QVERIFY(!editor->creditsField()->isVisibleTo(editor));
    QCOMPARE(editor->messageText(), QString());
    QVERIFY(editor->saveButton()->isEnabled());
    editor->kindPicker()->setCurrentIndex(int(AdjustmentKind::transferCredit));
    // The credits field keeps its text while hidden, so the rejected "1,5" comes back on return to
    // transfer credit.
    QCOMPARE(editor->creditsField()->text(), QStringLiteral("1,5"));

    // Substitutions pick from the attempts' codes, each once.
    editor->kindPicker()->setCurrentIndex(int(AdjustmentKind::substitution));
    // For a substitution the source becomes a course code. Both credit displays are hidden and a
    // picker over the student's attempt codes appears.
    QCOMPARE(editor->sourceLabel()->text(), QStringLiteral("Course code"));
    QVERIFY(!editor->creditsField()->isVisibleTo(editor) &&
            !editor->exemptionCreditsLabel()->isVisibleTo(editor));
    QVERIFY(editor->pickAttemptButton()->isVisibleTo(editor));
    const QList<QAction*> codes = editor->pickAttemptButton()->menu()->actions();
    // Two actions come from the three attempts, because the duplicate code is listed once.
    QCOMPARE(codes.size(), 2);
    codes.last()->trigger();
    QCOMPARE(editor->sourceField()->text(), QStringLiteral("VORN 6201"));

    // Approving dates the decision today; Pending again keeps the date.
    editor->statusPicker()->setCurrentIndex(int(DecisionStatus::approved));
    // Choosing Approved fills in today's date at the start of the day.
    QCOMPARE(editor->dateField()->date(), std::optional(QDate::currentDate().startOfDay()));
    editor->statusPicker()->setCurrentIndex(int(DecisionStatus::pending));
    // Going back to Pending keeps the date that was filled in.
    QVERIFY(editor->dateField()->date().has_value());
}

void TestAuditEditors::decisionEditorSavesAndListShowsIt()
{
    openTab();
    const QString empty =
        QStringLiteral("No transfer credit, substitution, exemption, or allocation decisions recorded.");
    QVERIFY(labelTexts(decisions()).contains(empty));
    decisions()->addButton()->click();
    AuditAdjustmentEditorView* editor = m_view->decisionEditor();
    // The surrounding spaces are trimmed on save. The list later shows "HIM 500".
    retype(editor->sourceField(), QStringLiteral("  HIM 500  "));
    // Index 1 is Electives, the entry after "Not selected".
    editor->requirementPicker()->setCurrentIndex(1);
    editor->statusPicker()->setCurrentIndex(int(DecisionStatus::approved));
    // A decider of spaces only is stored as empty. On edit the field then shows empty instead of
    // the advisor name.
    retype(editor->decidedByField(), QStringLiteral("   "));
    QTest::keyClicks(editor->rationaleField(), QStringLiteral("Equivalent syllabus"));
    QSignalSpy closed(editor, &QDialog::accepted);
    editor->saveButton()->click();
    QCOMPARE(closed.size(), 1);

    // The list and the audit follow: approved transfer credit counts toward Electives.
    QTRY_COMPARE(decisions()->editButtons().size(), 1);
    // The date is formatted with a fixed English (United States) locale, so the expected text does
    // not depend on the machine's locale.
    const QString decided =
        QStringLiteral("Decided ") + QLocale(QLocale::English, QLocale::UnitedStates)
                                         .toString(QDate::currentDate(), QStringLiteral("MMM d, yyyy"));
    QCOMPARE(labelTexts(decisions()),
             (QStringList{"Audit decisions & adjustments", "Transfer credit → Electives", "[Approved]",
                          "HIM 500 · 3 credits · " + decided, "Equivalent syllabus"}));
    // Approved transfer credit assigned to Electives adds its 3 credits to the audit's evidence
    // count.
    QVERIFY(labelTexts(m_view->widget())
                .contains(QStringLiteral("3 completed credits with grade/approval evidence")));

    // Denied, it no longer counts.
    decisions()->editButtons().first()->click();
    editor = m_view->decisionEditor();
    QCOMPARE(editor->windowTitle(), QStringLiteral("Edit audit decision"));
    QCOMPARE(editor->requirementPicker()->currentText(), QStringLiteral("Electives"));
    QCOMPARE(editor->decidedByField()->text(), QString());
    editor->statusPicker()->setCurrentIndex(int(DecisionStatus::denied));
    editor->saveButton()->click();
    QTRY_VERIFY(labelTexts(decisions()).contains(QStringLiteral("[Denied]")));
    // A denied decision drops its credits from the audit, leaving 0.
    QVERIFY(labelTexts(m_view->widget())
                .contains(QStringLiteral("0 completed credits with grade/approval evidence")));
}

void TestAuditEditors::decisionEditorKeepsFieldsWhenSaveFails()
{
    openTab();
    decisions()->addButton()->click();
    AuditAdjustmentEditorView* editor = m_view->decisionEditor();
    retype(editor->sourceField(), QStringLiteral("HIM 500"));
    m_ctx->setSaveFailureForTesting(true);
    editor->saveButton()->click();
    QVERIFY(editor->isVisible());
    // The store's error is shown as is, with no prefix, and the typed source stays in the field.
    QCOMPARE(editor->messageText(), refused);
    QCOMPARE(editor->sourceField()->text(), QStringLiteral("HIM 500"));
    QVERIFY(m_student->auditAdjustments().isEmpty());
    // Typing again keeps the store's error until the next Save clears it.
    retype(editor->sourceField(), QString());
    // Even with the source now empty, the store error is shown instead of the missing-source
    // message.
    QCOMPARE(editor->messageText(), refused);
    m_ctx->setSaveFailureForTesting(false);
    // The retry uses a different source, HIM 501, and a single save adds exactly one decision.
    retype(editor->sourceField(), QStringLiteral("HIM 501"));
    editor->saveButton()->click();
    QCOMPARE(m_student->auditAdjustments().size(), 1);
}

void TestAuditEditors::decisionOutsideCatalogLosesItsRequirement()
{
    // This group belongs to an older catalog year than the student's, so the editor cannot offer
    // it.
    auto* older =
        m_ctx->create<RequirementGroup>(QStringLiteral("2024-2025"), QStringLiteral("No concentration"),
                                        QStringLiteral("Old electives"), 2, 0);
    auto* decision = m_ctx->create<AuditAdjustment>(AdjustmentKind::exemption);
    decision->setGroup(older);
    decision->setStudent(m_student);
    QVERIFY(m_ctx->save());
    openTab();
    QVERIFY(labelTexts(decisions()).contains(QStringLiteral("Course exemption → Old electives")));
    decisions()->editButtons().first()->click();
    AuditAdjustmentEditorView* editor = m_view->decisionEditor();
    // The picker falls back to "Not selected", and a note names the group, its year and its
    // concentration.
    QCOMPARE(editor->requirementPicker()->currentText(), QStringLiteral("Not selected"));
    QVERIFY(editor->groupNoteLabel()->isVisibleTo(editor));
    QVERIFY(editor->groupNoteLabel()->text().startsWith(
        QStringLiteral("This decision was recorded for “Old electives” (2024-2025, No concentration)")));
    editor->saveButton()->click();
    // Saving without choosing a group clears the stored link. The list then shows the decision as
    // unassigned.
    QCOMPARE(decision->group(), nullptr);
    QTRY_VERIFY(
        labelTexts(decisions()).contains(QStringLiteral("Course exemption → Unassigned requirement")));
}

void TestAuditEditors::decisionRemoval()
{
    auto* decision = m_ctx->create<AuditAdjustment>(AdjustmentKind::transferCredit);
    decision->setSourceCourse(QStringLiteral("HIM 500"));
    decision->setStudent(m_student);
    QVERIFY(m_ctx->save());
    openTab();

    // The failure is switched on before deleting, so the confirmed removal has to report the store
    // error.
    m_ctx->setSaveFailureForTesting(true);
    decisions()->deleteButtons().first()->click();
    // Removing from the list asks through the view itself, not through an editor sheet.
    AlertBox* box = m_view->removalConfirmation();
    QVERIFY(box);
    QCOMPARE(box->text(), QStringLiteral("Delete this audit decision?"));
    QCOMPARE(box->informativeText(),
             QStringLiteral("The degree audit will recalculate without this decision."));
    confirmationAction(box)->click();
    // A failed removal raises an alert on the view. The decision stays, and so does its row.
    QVERIFY(m_view->actionAlert());
    QCOMPARE(m_view->actionAlert()->text(), QStringLiteral("Couldn't save that change"));
    QCOMPARE(m_view->actionAlert()->informativeText(), refused);
    QVERIFY(!decision->isDeleted());
    QCOMPARE(decisions()->editButtons().size(), 1);
    // The alert is dismissed so the next removal starts without it.
    m_view->actionAlert()->reject();

    m_ctx->setSaveFailureForTesting(false);
    decisions()->deleteButtons().first()->click();
    confirmationAction(m_view->removalConfirmation())->click();
    QVERIFY(decision->isDeleted());
    QTRY_VERIFY(decisions()->editButtons().isEmpty());
}

void TestAuditEditors::sheetsAreKeyboardReachable()
{
    auto* attempt = m_ctx->create<CourseAttempt>(QStringLiteral("VORN 5101"), QString(), QString(),
                                                 Decimal(3), CourseAttemptStatus::planned);
    attempt->setStudent(m_student);
    QVERIFY(m_ctx->save());
    openTab();
    // The sheet is opened for an existing attempt, so the Delete button exists and is among the
    // expected stops.
    AcademicAttemptEditor* attemptEditor = m_view->editAttempt(attempt->id());
    // Stops are computed once, after the sheet has laid out its controls for editing.
    const QList<QWidget*> attemptStops = tabStops(attemptEditor);
    for (QWidget* control : QList<QWidget*>{attemptEditor->fillButton(), attemptEditor->codeField(),
                                            attemptEditor->titleField(), attemptEditor->termField(),
                                            attemptEditor->creditsField(), attemptEditor->statusField(),
                                            attemptEditor->gradeField(), attemptEditor->notesField(),
                                            attemptEditor->deleteButton(), attemptEditor->saveButton()})
        QVERIFY2(attemptStops.contains(control),
                 qPrintable(control->accessibleName() + control->objectName()));
    // The form is visited top to bottom.
    QVERIFY(attemptStops.indexOf(attemptEditor->codeField()) <
            attemptStops.indexOf(attemptEditor->gradeField()));
    // Only the relative order of three fields is checked, not their exact positions among the
    // stops.
    QVERIFY(attemptStops.indexOf(attemptEditor->gradeField()) <
            attemptStops.indexOf(attemptEditor->notesField()));
    // The attempt sheet is closed before the decision sheet opens.
    attemptEditor->reject();

    AuditAdjustmentEditorView* decisionEditor = m_view->editDecision(std::nullopt);
    // The substitution kind shows the attempt picker button, which the expected stops include.
    // Transfer credit would hide it.
    decisionEditor->kindPicker()->setCurrentIndex(int(AdjustmentKind::substitution));
    // The dialog's set-date button stands in for the date field in the expected stops.
    const QList<QWidget*> decisionStops = tabStops(decisionEditor);
    for (QWidget* control :
         QList<QWidget*>{decisionEditor->kindPicker(), decisionEditor->requirementPicker(),
                         decisionEditor->sourceField(), decisionEditor->pickAttemptButton(),
                         decisionEditor->statusPicker(), decisionEditor->dateField()->setDateButton(),
                         decisionEditor->decidedByField(), decisionEditor->rationaleField()})
        QVERIFY2(decisionStops.contains(control), qPrintable(control->accessibleName()));
}

// `QTEST_MAIN` creates a full application object, which the widget sheets need.
QTEST_MAIN(TestAuditEditors)
#include "tst_auditeditors.moc"
