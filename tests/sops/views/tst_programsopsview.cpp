/*
 * Drives the program SOP list view through its widgets the way a user would. Each test builds a
 * Screen over a temporary store, seeds procedures with add, and opens the view. It then clicks
 * buttons, types into the editor sheet, or calls importFile and exportTo. Assertions read back the
 * cards, the editor sheet, the alert and link-confirmation boxes, and the procedures the store
 * holds. Screen swaps the view's URL opener for one that only records URLs, so opening a link can
 * be checked without leaving the test. Tests call settle after store changes or saves before they
 * read the cards again.
 */
#include "sops/ProgramSOPTransfer.h"
#include "sops/views/ProgramSOPEditorView.h"
#include "sops/views/ProgramSOPsView.h"
#include "sops/views/SOPCard.h"

#include "TabWalk.h"
#include "TempStore.h"
#include "model/ModelContext.h"
#include "model/ProgramSOP.h"
#include "model/TextRules.h"
#include "ui/ConfirmationBox.h"
#include "ui/ContentUnavailableView.h"
#include "ui/DateTimeField.h"
#include "ui/GrowingTextEdit.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

namespace {

// Fixture for one test. The declaration order matters: ctx is opened from store during
// construction and destroyed before it, and view is destroyed before the context it reads.
struct Screen {
    TempStore store;
    std::unique_ptr<ModelContext> ctx = store.open();
    std::unique_ptr<ProgramSOPsView> view;
    // URLs the view handed to its opener, in order. It stays empty while a link confirmation is
    // pending or after it is cancelled.
    QList<QUrl> opened;

    // Inserts a procedure straight into the context with no keywords and one fixed last-updated
    // moment, then sets its steps. It does not save, so tests that need a clean store call
    // ctx->save themselves. The parameter order (title, url, steps, summary) differs from the
    // constructor's (title, summary, url, …).
    ProgramSOP* add(const QString& title, const QString& url = {}, const QString& steps = {},
                    const QString& summary = {})
    {
        auto* sop = ctx->insert(std::make_unique<ProgramSOP>(title, summary, url, QStringList(),
                                                             QDateTime(QDate(2025, 9, 12), QTime(10, 0))));
        sop->setStepsText(steps);
        return sop;
    }
    // Builds the view on this fixture's context, installs the recording opener and shows it at a
    // fixed size. Calling it again replaces the previous view, so an earlier reference stops being
    // valid.
    ProgramSOPsView& open()
    {
        ViewEnvironment env;
        env.context = ctx.get();
        view = std::make_unique<ProgramSOPsView>(env);
        // The lambda captures this. The view it goes into is owned by the same Screen and is
        // destroyed first.
        view->setUrlOpener([this](const QUrl& url) { opened.append(url); });
        view->resize(1000, 700);
        view->show();
        return *view;
    }
    // Runs pending events once, so work the view queued after a store change or a save is done
    // before the next check.
    void settle() { QCoreApplication::processEvents(); }
    // Matches the exact title text. Returns null when no card matches, and the first match when
    // titles repeat.
    SOPCard* card(const QString& title) const
    {
        for (SOPCard* c : view->cards()) {
            if (c->titleLabel()->text() == title)
                return c;
        }
        return nullptr;
    }
    // Titles in the view's card order, which tests compare to check sorting.
    QStringList cardTitles() const
    {
        QStringList out;
        for (const SOPCard* c : view->cards())
            out << c->titleLabel()->text();
        return out;
    }
};

// Selecting all first makes the typed text replace the field's contents instead of being appended.
// keyClicks sends real key events, so the field's edit signals (such as the one that enables Save)
// fire.
void typeInto(QLineEdit* edit, const QString& text)
{
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

} // namespace

class TestProgramSOPsView : public QObject {
    Q_OBJECT

private slots:
    void emptyStateUntilTheFirstSOP();
    void cardShowsStepsDescriptionAndLink();
    void openAsksFirstForUnusualLinks();
    void editorSavesTrimmedFieldsAndExactSteps();
    void editorCancelChangesNothing();
    void editorFailedSaveKeepsSheetAndStore();
    void importReportsCountsAndFailures();
    void exportWritesTheFileOrShowsTheFailure();
    void everyControlIsReachableByKeyboard();
};

// The empty state stays up until a procedure exists. Adding one through its first action replaces
// it with a card and enables Export.
void TestProgramSOPsView::emptyStateUntilTheFirstSOP()
{
    Screen s;
    ProgramSOPsView& view = s.open();
    QVERIFY(view.emptyState()->isVisible());
    QCOMPARE(view.emptyState()->title(), QStringLiteral("No SOPs"));
    QStringList actions;
    for (const QPushButton* b : view.emptyState()->actions())
        actions << b->text();
    QCOMPARE(actions, (QStringList{"Add SOP", "Import SOPs…"}));
    // Export has nothing to write yet.
    QVERIFY(!view.exportButton()->isEnabled());

    // Relies on "Add SOP" being the first action, as checked just above.
    view.emptyState()->actions().first()->click();
    ProgramSOPEditorView* editor = view.editor();
    QVERIFY(editor);
    QCOMPARE(editor->windowTitle(), QStringLiteral("Add SOP"));
    typeInto(editor->titleField(), QStringLiteral("Grade change"));
    editor->saveButton()->click();
    s.settle();
    QVERIFY(!view.emptyState()->isVisible());
    QCOMPARE(s.cardTitles(), QStringList{"Grade change"});
    QVERIFY(view.exportButton()->isEnabled());
}

// Beta's link has no scheme and its steps are only whitespace. Alpha's link has spaces around it,
// and its steps mix leading spaces, a blank line, a tab and a CRLF ending.
void TestProgramSOPsView::cardShowsStepsDescriptionAndLink()
{
    Screen s;
    s.add(QStringLiteral("Beta"), QStringLiteral("registrar.halvern.edu"), QStringLiteral("  \n\t \n"));
    s.add(QStringLiteral("alpha"), QStringLiteral(" https://halvern.edu/grades "),
          QStringLiteral("  Open the form\n\n\tSign it\r\nSend it  "), QStringLiteral("What to do"));
    ProgramSOPsView& view = s.open();
    // Lower-case "alpha" comes before "Beta", so ordering is not by raw character code, where 'B'
    // (66) precedes 'a' (97).
    QCOMPARE(s.cardTitles(), (QStringList{"alpha", "Beta"}));

    SOPCard* alpha = s.card(QStringLiteral("alpha"));
    QCOMPARE(alpha->lastUpdatedLabel()->text(), QStringLiteral("Last updated Sep 12, 2025"));
    QCOMPARE(alpha->summaryLabel()->text(), QStringLiteral("What to do"));
    QVERIFY(alpha->openButton());
    // The tooltip shows the stored text with its spaces, while the URL actually opened further
    // down is trimmed.
    QCOMPARE(alpha->openButton()->toolTip(), QStringLiteral(" https://halvern.edu/grades "));
    // Blank lines are dropped and each kept line is trimmed, so the numbering counts only the
    // three kept steps.
    QCOMPARE(alpha->shownSteps(), (QStringList{"Open the form", "Sign it", "Send it"}));
    QCOMPARE(alpha->shownStepNumbers(), (QStringList{"1.", "2.", "3."}));
    // Steps groups start collapsed.
    QVERIFY(!alpha->stepsExpanded());
    alpha->stepsToggle()->click();
    QVERIFY(alpha->stepsExpanded());

    // No scheme: no Open; only blank lines: no Steps group; no description: no row.
    SOPCard* beta = s.card(QStringLiteral("Beta"));
    QVERIFY(!beta->openButton());
    QVERIFY(!beta->stepsToggle());
    QVERIFY(!beta->summaryLabel());

    // The open group stays open when the list is redrawn after a change.
    s.add(QStringLiteral("Gamma"));
    s.settle();
    QCOMPARE(s.cardTitles(), (QStringList{"alpha", "Beta", "Gamma"}));
    QVERIFY(s.card(QStringLiteral("alpha"))->stepsExpanded());

    // An https link opens at once, with no confirmation box.
    s.card(QStringLiteral("alpha"))->openButton()->click();
    QCOMPARE(s.opened, QList<QUrl>{QUrl(QStringLiteral("https://halvern.edu/grades"))});
    QVERIFY(!view.linkConfirmation());
}

// A file: link is not opened until the user confirms. Cancelling opens nothing, and the next click
// asks again.
void TestProgramSOPsView::openAsksFirstForUnusualLinks()
{
    Screen s;
    s.add(QStringLiteral("Local form"), QStringLiteral("file:///srv/forms/leave.pdf"));
    ProgramSOPsView& view = s.open();
    s.card(QStringLiteral("Local form"))->openButton()->click();
    QVERIFY(s.opened.isEmpty());
    AlertBox* box = view.linkConfirmation();
    QVERIFY(box);
    QVERIFY(box->informativeText().contains(QStringLiteral("file:///srv/forms/leave.pdf")));
    // Cancel closes the box without calling the opener.
    box->button(QMessageBox::Cancel)->click();
    QVERIFY(s.opened.isEmpty());

    s.card(QStringLiteral("Local form"))->openButton()->click();
    QVERIFY(view.linkConfirmation());
    // confirmationAction yields the box's accepting button.
    confirmationAction(view.linkConfirmation())->click();
    QCOMPARE(s.opened, QList<QUrl>{QUrl(QStringLiteral("file:///srv/forms/leave.pdf"))});
}

// The sheet enables Save only for a title that is not blank after trimming. It stores trimmed
// title, description and link, but keeps the steps text byte for byte.
void TestProgramSOPsView::editorSavesTrimmedFieldsAndExactSteps()
{
    Screen s;
    ProgramSOPsView& view = s.open();
    view.addButton()->click();
    ProgramSOPEditorView* editor = view.editor();
    QVERIFY(editor);
    QVERIFY(!editor->saveButton()->isEnabled());
    typeInto(editor->titleField(), QStringLiteral("   "));
    // A title of only spaces still counts as empty.
    QVERIFY(!editor->saveButton()->isEnabled());
    QTest::keyClick(editor->titleField(), Qt::Key_Return); // Return does nothing while Save is off
    QVERIFY(editor->isVisible());

    // Leading and trailing spaces are accepted here and trimmed on save.
    typeInto(editor->titleField(), QStringLiteral("  Leave of absence "));
    QVERIFY(editor->saveButton()->isEnabled());
    editor->descriptionField()->setPlainText(QStringLiteral("\n Requesting a leave \n"));
    typeInto(editor->urlField(), QStringLiteral(" not a link "));
    const QString steps = QStringLiteral("  Meet the student\n\n\tFile the form\n");
    editor->stepsField()->setPlainText(steps);
    editor->lastUpdatedPicker()->setDate(QDate(2026, 1, 20));
    // The picker changes only the date; the draft keeps its time of day, which the stored moment
    // must carry over.
    const QTime keptTime = editor->fields().lastUpdated.time();
    // With Save enabled, Return saves and closes the sheet.
    QTest::keyClick(editor->titleField(), Qt::Key_Return);
    s.settle();
    QVERIFY(!view.editor());

    const QList<ProgramSOP*> stored = s.ctx->fetchOrEmpty<ProgramSOP>();
    QCOMPARE(stored.size(), 1);
    const ProgramSOP* sop = stored.first();
    QCOMPARE(sop->title(), QStringLiteral("Leave of absence"));
    QCOMPARE(sop->summary(), QStringLiteral("Requesting a leave"));
    QCOMPARE(sop->url(), QStringLiteral("not a link"));
    // The steps keep their leading spaces, tab and blank line, unlike the trimmed list the card
    // shows.
    QCOMPARE(sop->stepsText(), steps);
    QCOMPARE(sop->lastUpdated(), QDateTime(QDate(2026, 1, 20), keptTime));
    // Saving through the sheet commits, so the context holds no pending changes.
    QVERIFY(!s.ctx->hasChanges());
    // Text that is not a link is kept, and the card offers no "Open".
    QVERIFY(!s.card(QStringLiteral("Leave of absence"))->openButton());
}

// Escape dismisses the sheet without touching the procedure or leaving unsaved changes in the
// context.
void TestProgramSOPsView::editorCancelChangesNothing()
{
    Screen s;
    ProgramSOP* sop = s.add(QStringLiteral("Grade change"), QStringLiteral("https://a.example"));
    // Saving first means hasChanges afterwards reflects only what the sheet did.
    QVERIFY(s.ctx->save());
    ProgramSOPsView& view = s.open();
    s.card(QStringLiteral("Grade change"))->editButton()->click();
    ProgramSOPEditorView* editor = view.editor();
    QVERIFY(editor);
    QCOMPARE(editor->windowTitle(), QStringLiteral("Edit SOP"));
    QCOMPARE(editor->titleField()->text(), QStringLiteral("Grade change"));
    typeInto(editor->titleField(), QStringLiteral("Renamed"));
    editor->lastUpdatedPicker()->setDate(QDate(2020, 1, 1));
    QTest::keyClick(editor, Qt::Key_Escape);
    s.settle();
    QVERIFY(!view.editor());
    // Neither the typed title nor the picked date reached the object.
    QCOMPARE(sop->title(), QStringLiteral("Grade change"));
    QCOMPARE(sop->lastUpdated(), QDateTime(QDate(2025, 9, 12), QTime(10, 0)));
    QVERIFY(!s.ctx->hasChanges());
}

// When the store refuses a save, the sheet stays open with an error and the store is restored. A
// new procedure is removed again, and an existing one gets its earlier field values back.
void TestProgramSOPsView::editorFailedSaveKeepsSheetAndStore()
{
    Screen s;
    ProgramSOP* existing = s.add(QStringLiteral("Grade change"), {}, QStringLiteral("old"));
    QVERIFY(s.ctx->save());
    ProgramSOPsView& view = s.open();

    // A new procedure: nothing stays behind, the sheet keeps the typed values.
    s.ctx->setSaveFailureForTesting(true);
    view.addButton()->click();
    ProgramSOPEditorView* adding = view.editor();
    typeInto(adding->titleField(), QStringLiteral("Transfer credit"));
    adding->saveButton()->click();
    s.settle();
    // The sheet is still shown with a non-empty error and the typed title intact.
    QVERIFY(adding->isVisible());
    QVERIFY(!adding->errorText().isEmpty());
    QCOMPARE(adding->titleField()->text(), QStringLiteral("Transfer credit"));
    // fetchCount returns a wrapper that is dereferenced. The failed insert left only the original
    // procedure.
    QCOMPARE(*s.ctx->fetchCount<ProgramSOP>(), 1);
    QCOMPARE(s.cardTitles(), QStringList{"Grade change"});

    // Once the store accepts it, the same sheet adds exactly one procedure.
    s.ctx->setSaveFailureForTesting(false);
    // Retrying from the same sheet must not add the earlier failed attempt as a second copy.
    adding->saveButton()->click();
    s.settle();
    QCOMPARE(*s.ctx->fetchCount<ProgramSOP>(), 2);
    QCOMPARE(s.cardTitles(), (QStringList{"Grade change", "Transfer credit"}));

    // An existing procedure gets its previous values back.
    s.ctx->setSaveFailureForTesting(true);
    s.card(QStringLiteral("Grade change"))->editButton()->click();
    ProgramSOPEditorView* editing = view.editor();
    typeInto(editing->titleField(), QStringLiteral("Renamed"));
    editing->stepsField()->setPlainText(QStringLiteral("new"));
    editing->saveButton()->click();
    s.settle();
    QVERIFY(editing->isVisible());
    QVERIFY(!editing->errorText().isEmpty());
    // The object itself holds its old title and steps, not only the stored row.
    QCOMPARE(existing->title(), QStringLiteral("Grade change"));
    QCOMPARE(existing->stepsText(), QStringLiteral("old"));
    // Closes the still-open sheet before the fixture is torn down.
    editing->reject();
}

// Import matches entries by id: the first entry carries the existing procedure's id, so it updates
// that procedure. The second has no id and the third a null id, so both are added, which gives "2
// added, 1 updated".
void TestProgramSOPsView::importReportsCountsAndFailures()
{
    Screen s;
    ProgramSOP* known = s.add(QStringLiteral("Grade change"));
    QVERIFY(s.ctx->save());
    ProgramSOPsView& view = s.open();
    QTemporaryDir dir;

    const QString good = dir.filePath(QStringLiteral("good.json"));
    QFile file(good);
    QVERIFY(file.open(QIODevice::WriteOnly));
    const QByteArray json =
        "[{\"id\":\"" + uuidText(known->id()).toUtf8() +
        "\",\"title\":\"Grade change (new)\",\"description\":\"\",\"url\":\"\",\"steps\":[],"
        "\"lastUpdated\":\"2025-01-01\"},"
        "{\"title\":\"Leave\",\"description\":\"\",\"url\":\"\",\"steps\":[\"a\"],\"lastUpdated\":\"\"},"
        "{\"id\":null,\"title\":\"Transfer\",\"description\":\"\",\"url\":\"\",\"steps\":[],"
        "\"lastUpdated\":\"\"}]";
    file.write(json);
    file.close();
    view.importFile(good);
    s.settle();
    QVERIFY(view.alert());
    QCOMPARE(view.alert()->windowTitle(), QStringLiteral("Program SOPs"));
    QCOMPARE(view.alert()->text(), QStringLiteral("Imported 2 added, 1 updated."));
    // The updated title replaces the old one instead of appearing beside it.
    QCOMPARE(s.cardTitles(), (QStringList{"Grade change (new)", "Leave", "Transfer"}));

    const QString object = dir.filePath(QStringLiteral("object.json"));
    QFile bad(object);
    QVERIFY(bad.open(QIODevice::WriteOnly));
    // A single object rather than a list is rejected as a whole.
    bad.write(R"({"title":"X"})");
    bad.close();
    view.importFile(object);
    s.settle();
    QCOMPARE(view.alert()->text(),
             QStringLiteral("Couldn't import SOPs: The file does not hold a list of SOPs."));
    // The failed import left all three procedures as they were.
    QCOMPARE(*s.ctx->fetchCount<ProgramSOP>(), 3);

    // Only the prefix is checked, since the rest of the message comes from the file error.
    view.importFile(dir.filePath(QStringLiteral("missing.json")));
    QVERIFY(view.alert()->text().startsWith(QStringLiteral("Couldn't import SOPs: ")));
}

// "b" is inserted before "A", yet the exported list starts with "A", so export writes in sorted
// order. A successful export shows no alert.
void TestProgramSOPsView::exportWritesTheFileOrShowsTheFailure()
{
    Screen s;
    s.add(QStringLiteral("b"));
    s.add(QStringLiteral("A"));
    ProgramSOPsView& view = s.open();
    QTemporaryDir dir;
    const QString path = dir.filePath(ProgramSOPTransfer::defaultFileName);
    view.exportTo(path);
    QVERIFY(!view.alert());
    QFile written(path);
    QVERIFY(written.open(QIODevice::ReadOnly));
    const auto decoded = ProgramSOPTransfer::decode(written.readAll());
    QVERIFY(decoded);
    QCOMPARE(decoded->size(), 2);
    QCOMPARE(decoded->first().title, QStringLiteral("A"));

    // The parent folders do not exist, so writing fails.
    view.exportTo(dir.filePath(QStringLiteral("no/such/folder/Program SOPs.json")));
    QVERIFY(view.alert());
    QVERIFY(!view.alert()->text().isEmpty());
    // Export failures are worded differently from import failures, which begin with "Couldn't".
    QVERIFY(!view.alert()->text().startsWith(QStringLiteral("Couldn't")));
}

// Each button of the view and of a card must be reachable by Tab within 20 presses, and Space must
// work the focused steps toggle.
void TestProgramSOPsView::everyControlIsReachableByKeyboard()
{
    Screen s;
    s.add(QStringLiteral("Grade change"), QStringLiteral("https://a.example"), QStringLiteral("one"));
    ProgramSOPsView& view = s.open();
    // Focus moves only once the window is active; without this wait, Tab presses may go nowhere.
    QVERIFY(QTest::qWaitForWindowActive(&view));
    SOPCard* card = s.card(QStringLiteral("Grade change"));
    const QList<QWidget*> wanted{view.addButton(),   view.importButton(), view.exportButton(),
                                 card->openButton(), card->editButton(),  card->stepsToggle()};
    view.addButton()->setFocus();
    const QList<QWidget*> reached = TabWalk::reached(wanted, 20);
    // Every wanted widget must appear in the result.
    QCOMPARE(reached.size(), wanted.size());

    // Space on the focused toggle opens the steps.
    card->stepsToggle()->setFocus();
    QTest::keyClick(card->stepsToggle(), Qt::Key_Space);
    QVERIFY(card->stepsExpanded());
}

// QTEST_MAIN creates a QApplication here because the tests show widgets.
QTEST_MAIN(TestProgramSOPsView)
#include "tst_programsopsview.moc"
