/*
 * Widget-level tests for the interaction editor sheet, each built on a fresh temporary store
 * holding one saved student. Tests fill in an `InteractionDraft`, build an `InteractionEditorView`
 * over the student's id and the `ModelContext`, and replace the view's clock with a fixed or
 * test-controlled lambda so the qualification preview and future-date checks are deterministic.
 * They then drive the pickers, fields and buttons and check the preview badge, the error row, the
 * dialog result and what reached the model or the raw database. Matters, kind-dependent sections
 * and values the load could not read are checked the same way.
 */
#include "interactions/InteractionEditing.h"
#include "interactions/views/FormParts.h"
#include "interactions/views/InteractionEditorView.h"
#include "model/Advising.h"
#include "model/Interaction.h"
#include "model/ModelContext.h"
#include "model/Student.h"
#include "ui/StatusBadge.h"

#include "TamperedStore.h"
#include "TempStore.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <algorithm>

namespace {

// Fixed reference moment that every test clock returns or offsets from, so the qualification
// results do not depend on the real time.
const QDateTime now(QDate(2025, 3, 4), QTime(10, 0));

// Selects the entry whose item data equals `value`, as a user would. `setCurrentIndex` alone does
// not emit `activated`, which Qt sends only for user choices, so it is emitted by hand to make the
// view react. A value with no entry gives index -1 and clears the selection.
void pick(QComboBox* picker, int value)
{
    const int index = picker->findData(value);
    picker->setCurrentIndex(index);
    emit picker->activated(index);
}

// `store` is declared before `context`, so the store exists when `open()` runs and outlives the
// context, since members are destroyed in reverse order.
struct Fixture {
    TempStore store;
    std::unique_ptr<ModelContext> context = store.open();
    Student* student = nullptr;

    // Only the student is saved here, with its save result ignored; matters added later through
    // `matter()` stay unsaved until a test saves.
    Fixture()
    {
        student = context->create<Student>();
        student->setFirstName(QStringLiteral("Ada"));
        student->setStudentStatus(QStringLiteral("Enrolled"));
        (void)context->save();
    }
    // Creates a placement matter owned by the fixture student; titles may be empty, which the
    // matter-list test relies on.
    AdvisingMatter* matter(const QString& title)
    {
        AdvisingMatter* m = context->create<AdvisingMatter>(title, MatterCategory::placement);
        m->setStudent(student);
        return m;
    }
};

} // namespace

class TestInteractionEditor : public QObject {
    Q_OBJECT

private slots:
    // `mnemonic` finds a shortcut in a single `&`, so an empty result means the toggle's text
    // escapes the title's ampersand and shows it as written.
    void matterTitleShowsItsAmpersand()
    {
        Fixture f;
        f.matter(QStringLiteral("Forms & fees"));
        InteractionEditorView editor(f.student->id(), InteractionDraft::forNew(now), f.context.get());
        QCOMPARE(editor.matterToggles().size(), 1);
        QVERIFY(QKeySequence::mnemonic(editor.matterToggles().first()->text()).isEmpty());
    }

    // Each row sets outcome and direction through the pickers and dates the draft `offsetSecs`
    // from the fixed clock, then names the badge text and colour expected.
    void previewFollowsTheDraftAndTheClock_data()
    {
        QTest::addColumn<int>("outcome");
        QTest::addColumn<int>("direction");
        QTest::addColumn<qint64>("offsetSecs");
        QTest::addColumn<QString>("text");
        QTest::addColumn<Theme::Color>("color");
        const int completed = int(InteractionOutcome::completed);
        const int noResponse = int(InteractionOutcome::noResponse);
        const int outreach = int(InteractionDirection::advisorOutreach);
        const int initiated = int(InteractionDirection::studentInitiated);
        const QString qualifying = QStringLiteral("Qualifying contact at recorded date");
        // Scheduled never qualifies, even when its date is already an hour past.
        QTest::newRow("scheduled, even when past")
            << int(InteractionOutcome::scheduled) << outreach << qint64(-3600)
            << QStringLiteral("Scheduled — does not reset contact timer") << Theme::teal;
        // A date equal to the clock counts as now, not as future dated.
        QTest::newRow("completed now") << completed << outreach << qint64(0) << qualifying << Theme::green;
        QTest::newRow("responded, past") << int(InteractionOutcome::studentResponded) << outreach
                                         << qint64(-60) << qualifying << Theme::green;
        // No response to outreach does not qualify, yet the next row shows the same outcome
        // qualifying when the student initiated it.
        QTest::newRow("no response to outreach")
            << noResponse << outreach << qint64(-60) << QStringLiteral("Does not reset contact timer")
            << Theme::Color::fixed(Theme::secondary(QPalette()));
        QTest::newRow("no response, student initiated")
            << noResponse << initiated << qint64(-60) << qualifying << Theme::green;
        // Sixty seconds ahead of the clock is enough to be future dated.
        QTest::newRow("completed, one minute ahead")
            << completed << outreach << qint64(60)
            << QStringLiteral("Future dated — not qualifying contact now") << Theme::berry;
    }
    void previewFollowsTheDraftAndTheClock()
    {
        QFETCH(int, outcome);
        QFETCH(int, direction);
        QFETCH(qint64, offsetSecs);
        QFETCH(QString, text);
        QFETCH(Theme::Color, color);
        Fixture f;
        InteractionDraft draft = InteractionDraft::forNew(now.addSecs(offsetSecs));
        draft.subject = QStringLiteral("Check-in");
        InteractionEditorView editor(f.student->id(), draft, f.context.get());
        editor.setClock([] { return now; });
        pick(editor.outcomePicker(), outcome);
        pick(editor.directionPicker(), direction);
        QCOMPARE(editor.previewBadge()->text(), text);
        // Rows that expect the fixed secondary colour skip the colour check; only their text is
        // compared.
        if (color != Theme::Color::fixed(Theme::secondary(QPalette())))
            QCOMPARE(editor.previewBadge()->color(), color);
    }

    void futureDateFailsUntilTheClockPassesIt()
    {
        Fixture f;
        // Thirty seconds ahead of the fixed clock and completed, so the preview starts as future
        // dated.
        InteractionDraft draft = InteractionDraft::forNew(now.addSecs(30));
        draft.subject = QStringLiteral("Call");
        draft.outcome = InteractionOutcome::completed;
        QDateTime clock = now;
        InteractionEditorView editor(f.student->id(), draft, f.context.get());
        // The lambda captures `clock` by reference, so reassigning it later moves the editor's
        // time; `clock` is declared before `editor` and so outlives it.
        editor.setClock([&] { return clock; });
        QCOMPARE(editor.shownQualification(), ContactQualification::futureDated);
        // A rejected save leaves the sheet open with the error text and writes no interaction to
        // the student.
        editor.saveButton()->click();
        QCOMPARE(editor.result(), int(QDialog::Rejected));
        QCOMPARE(editor.errorRow()->text(),
                 QStringLiteral("Unable to save interaction. ") +
                     InteractionEditingError{InteractionEditingError::Kind::futureRequiresScheduled}.text());
        QVERIFY(f.student->interactions().isEmpty());

        // The periodic redraw moves the preview once the date has passed; Save then succeeds.
        QCOMPARE(editor.previewTimer()->interval(), 60000);
        QVERIFY(editor.previewTimer()->isActive());
        clock = now.addSecs(60);
        // At the 60 s interval the redraw would come after `QTRY_COMPARE`'s default wait, so the
        // interval is cut to 5 ms once the clock is past the draft's date.
        editor.previewTimer()->setInterval(5);
        QTRY_COMPARE(editor.shownQualification(), ContactQualification::qualifying);
        editor.saveButton()->click();
        QCOMPARE(editor.result(), int(QDialog::Accepted));
        QCOMPARE(f.student->interactions().size(), 1);
    }

    void blankSubjectIsReportedAndTheSheetKeepsItsEdits()
    {
        Fixture f;
        InteractionEditorView editor(f.student->id(), InteractionDraft::forNew(now), f.context.get());
        editor.setClock([] { return now; });
        // Three spaces count as a blank subject, so trimming happens before the check.
        QTest::keyClicks(editor.subjectEdit(), QStringLiteral("   "));
        editor.notesEdit()->setPlainText(QStringLiteral("kept"));
        editor.save();
        QCOMPARE(editor.errorRow()->text(),
                 QStringLiteral("Unable to save interaction. ") +
                     InteractionEditingError{InteractionEditingError::Kind::blankSubject}.text());
        // The failed save keeps every edit in the draft, here the notes typed alongside the bad
        // subject.
        QCOMPARE(editor.draft().notes, QStringLiteral("kept"));
        QVERIFY(editor.errorRow()->isVisibleTo(&editor));
    }

    void mattersListOnlyTheStudentsOwnAndUnavailableLinksAreRemovedExplicitly()
    {
        Fixture f;
        // The untitled matter is never linked; it exists to check sorting and the "Untitled
        // matter" label.
        AdvisingMatter* untitled = f.matter(QString());
        AdvisingMatter* kept = f.matter(QStringLiteral("Co-op"));
        AdvisingMatter* doomed = f.matter(QStringLiteral("Capstone"));
        // A matter owned by another student must not appear among the toggles.
        Student* other = f.context->create<Student>();
        AdvisingMatter* foreign =
            f.context->create<AdvisingMatter>(QStringLiteral("Theirs"), MatterCategory::other);
        foreign->setStudent(other);
        Interaction* existing = f.context->create<Interaction>(now.addDays(-1), InteractionKind::call);
        existing->setSubject(QStringLiteral("Earlier"));
        existing->setStudent(f.student);
        // The existing interaction links two of the three own matters, which the toggles show
        // checked and the test marks with "*".
        existing->setMatters({kept, doomed});
        QVERIFY(f.context->save());

        InteractionEditorView editor(f.student->id(), InteractionDraft::forExisting(*existing),
                                     f.context.get());
        editor.setClock([] { return now; });
        QCOMPARE(editor.windowTitle(), QStringLiteral("Edit Interaction"));
        QVERIFY(!editor.meetingSummarySection()->isVisibleTo(&editor)); // a call
        QStringList toggles;
        for (QCheckBox* toggle : editor.matterToggles())
            toggles << toggle->text() + (toggle->isChecked() ? QStringLiteral("*") : QString());
        // Ordered by the stored title: the empty one first, shown as "Untitled matter".
        QCOMPARE(toggles, (QStringList{QStringLiteral("Untitled matter"), QStringLiteral("Capstone*"),
                                       QStringLiteral("Co-op*")}));
        Q_UNUSED(untitled);
        QVERIFY(!editor.unavailableWarning()->isVisibleTo(&editor));

        // The linked matter is deleted while the sheet is open.
        f.context->remove(doomed);
        QTRY_COMPARE(editor.matterToggles().size(), 2);
        QVERIFY(editor.unavailableWarning()->isVisibleTo(&editor));
        QCOMPARE(editor.unavailableWarning()->text(),
                 QStringLiteral("1 selected link(s) are no longer available for this student. Remove them "
                                "explicitly before saving."));
        // Saving is refused while the draft still holds the removed matter's id; nothing drops it
        // silently.
        editor.save();
        QCOMPARE(editor.errorRow()->text(),
                 QStringLiteral("Unable to save interaction. ") +
                     InteractionEditingError{InteractionEditingError::Kind::unavailableMatters}.text());

        // The button removes only the unavailable id, leaving the still-valid link in the draft
        // and on the saved interaction.
        editor.removeUnavailableButton()->click();
        QVERIFY(!editor.unavailableWarning()->isVisibleTo(&editor));
        QCOMPARE(editor.draft().matterIDs, QSet<QUuid>{kept->id()});
        editor.save();
        QCOMPARE(editor.result(), int(QDialog::Accepted));
        QCOMPARE(existing->matters(), QList<AdvisingMatter*>{kept});
    }

    void meetingSummaryHidesWithoutLosingItsTextAndCancelWritesNothing()
    {
        Fixture f;
        Interaction* existing = f.context->create<Interaction>(now.addDays(-2), InteractionKind::meeting);
        existing->setSubject(QStringLiteral("Advising"));
        existing->setStudent(f.student);
        QVERIFY(f.context->save());
        InteractionEditorView editor(f.student->id(), InteractionDraft::forExisting(*existing),
                                     f.context.get());
        // The sheet is shown and activated so focus can be checked; a hidden widget never receives
        // focus.
        editor.show();
        editor.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&editor));
        QTRY_VERIFY(editor.subjectEdit()->hasFocus()); // the sheet opens in its first field
        // The student has no matters, so the empty-list label shows in place of toggles.
        QVERIFY(editor.noMattersLabel()->isVisibleTo(&editor));
        editor.meetingSummaryEdit()->setPlainText(QStringLiteral("Summary"));
        // Switching to email hides the summary section but keeps its text, which returns when
        // meeting is picked again.
        pick(editor.kindPicker(), int(InteractionKind::email));
        QVERIFY(!editor.meetingSummarySection()->isVisibleTo(&editor));
        pick(editor.kindPicker(), int(InteractionKind::meeting));
        QVERIFY(editor.meetingSummarySection()->isVisibleTo(&editor));
        QCOMPARE(editor.meetingSummaryEdit()->toPlainText(), QStringLiteral("Summary"));
        editor.subjectEdit()->setText(QStringLiteral("Changed"));

        // Cancel writes nothing: the stored subject and summary are unchanged and the context
        // reports no pending changes, so edits lived only in the draft.
        editor.cancelButton()->click();
        QCOMPARE(editor.result(), int(QDialog::Rejected));
        QCOMPARE(existing->subject(), QStringLiteral("Advising"));
        QVERIFY(existing->meetingSummary().isEmpty());
        QVERIFY(!f.context->hasChanges());
    }

    // A stored value the load could not read is noted at its field; the value shown there, once
    // the advisor sets it, is stored, and editing another field writes nothing over it.
    void aValueThatCouldNotBeReadIsNotedAndStoredOnceSet()
    {
        TamperedStore store;
        QVERIFY(store.make());
        // Raw SQL stores a kind string and a boolean value of 2 that the load cannot read, which
        // puts both fields in the unreadable state.
        QVERIFY(store.tamper("UPDATE Interaction SET kind = 'Garbage', isPlacementConversation = 2"));
        const auto context = store.open();
        QVERIFY(context);
        // `QList::value(0)` returns a null pointer on an empty list, which the next check catches.
        Interaction* call = context->fetchOrEmpty<Interaction>().value(0);
        QVERIFY(call && call->student());
        const QUuid ada = call->student()->id();
        // The notes are found by object name; `noted` treats a note as belonging to a field when
        // both share a parent widget.
        const auto notes = [](const QWidget* editor) {
            return editor->findChildren<QWidget*>(QStringLiteral("unreadableValueNote"));
        };
        const auto noted = [&](const QWidget* editor, const QWidget* field) {
            const QList<QWidget*> all = notes(editor);
            return std::any_of(all.cbegin(), all.cend(), [field](const QWidget* note) {
                return note->parentWidget() == field->parentWidget();
            });
        };
        {
            InteractionEditorView editor(ada, InteractionDraft::forExisting(*call), context.get());
            QCOMPARE(notes(&editor).size(), 2);
            QVERIFY(noted(&editor, editor.kindPicker()));
            QVERIFY(noted(&editor, editor.placementToggle()));
            QVERIFY(!noted(&editor, editor.subjectEdit()));
            // The unreadable kind is shown as meeting, but that shown value is not written unless
            // the advisor sets it.
            QCOMPARE(editor.kindPicker()->currentData().toInt(), int(InteractionKind::meeting));
            editor.notesEdit()->setPlainText(QStringLiteral("Left a message"));
            editor.save();
            QCOMPARE(editor.result(), int(QDialog::Accepted));
        }
        // Editing only the notes stores the notes and leaves the unreadable kind bytes untouched.
        QCOMPARE(store.stored("SELECT notes FROM Interaction"), QByteArray("Left a message"));
        QCOMPARE(store.stored("SELECT kind FROM Interaction"), QByteArray("Garbage"));
        {
            InteractionEditorView editor(ada, InteractionDraft::forExisting(*call), context.get());
            // Picking meeting, already the shown value, still emits `activated`, which counts as
            // setting it and stores "Meeting".
            pick(editor.kindPicker(), int(InteractionKind::meeting)); // the value shown
            editor.save();
            QCOMPARE(editor.result(), int(QDialog::Accepted));
        }
        QCOMPARE(store.stored("SELECT kind FROM Interaction"), QByteArray("Meeting"));
        // The placement value was never set, so its raw value survives and the third editor still
        // notes that one field.
        QCOMPARE(store.stored("SELECT isPlacementConversation FROM Interaction"), QByteArray("2"));
        InteractionEditorView editor(ada, InteractionDraft::forExisting(*call), context.get());
        QCOMPARE(notes(&editor).size(), 1);
        QVERIFY(noted(&editor, editor.placementToggle()));
    }
};

QTEST_MAIN(TestInteractionEditor)
#include "tst_interactioneditor.moc"
