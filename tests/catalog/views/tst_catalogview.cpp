/*
 * Drives CatalogView the way a user would, through a Screen fixture that owns a temporary store,
 * its context and the view. Paths the view asks to open are recorded instead of launched, and
 * temporary copies go under a QTemporaryDir. Tests make courses and offerings through the context,
 * call settle so cards and rows catch up, then inspect cards, rows, dialogs and whether the
 * context has unsaved changes. Forced save failures show that a refusal keeps edits pending.
 * Motion checks pause RevealFrame animations midway, and a tampered store supplies a column the
 * store cannot read as text.
 */
#include "TestFiles.h"
#include "catalog/views/CatalogCourseCard.h"
#include "catalog/views/CatalogCourseEditor.h"
#include "catalog/views/CatalogOfferingRow.h"
#include "catalog/views/CatalogView.h"

#include "ComboTexts.h"
#include "ScreenEnvironment.h"
#include "TabWalk.h"
#include "TamperedStore.h"
#include "TempStore.h"
#include "catalog/CatalogOfferings.h"
#include "model/AcademicTerm.h"
#include "model/Records.h"
#include "ui/ConfirmationBox.h"
#include "ui/ContentUnavailableView.h"
#include "ui/LineLimitedLabel.h"
#include "ui/RevealFrame.h"
#include "ui/SearchField.h"
#include "ui/StatusBadge.h"
#include "ui/Theme.h"

#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QVariantAnimation>
#include <QtTest>

namespace {

// Members are destroyed in reverse order, so the view goes before the context and store it reads
// from.
struct Screen {
    TempStore store;
    std::unique_ptr<ModelContext> ctx = store.open();
    std::unique_ptr<CatalogView> view;
    QTemporaryDir temp;
    QStringList opened;

    // Courses get 3 credits, and by default an unknown campus and no modality. Nothing is saved
    // until save() is called.
    CatalogCourse* course(const QString& year, const QString& code,
                          const QString& title = QStringLiteral("Title"), Campus campus = Campus::unknown,
                          std::optional<CourseModality> modality = std::nullopt)
    {
        return ctx->create<CatalogCourse>(year, code, title, Decimal(3), campus, modality);
    }
    // The offering is only added to the context; it stays unsaved until save().
    CourseOffering* offering(CatalogCourse* c, const QString& term, const QString& section = {},
                             const QString& instructor = {})
    {
        auto* o = ctx->create<CourseOffering>(term, section, instructor);
        o->setCourse(c);
        return o;
    }
    void save()
    {
        if (!ctx->save())
            qFatal("cannot save the test store");
    }
    // The opener lambda captures this and appends each requested path, so no file is really
    // launched. The settle afterwards lets the first layout and card building finish.
    CatalogView& open()
    {
        view = std::make_unique<CatalogView>(screenEnvironment(*ctx));
        view->setFileOpener([this](const QString& path) { opened << path; });
        view->setTemporaryRoot(temp.path());
        view->resize(1100, 800);
        view->show();
        settle();
        return *view;
    }
    // One pass of processEvents handles posted events but does not wait for timers. Animation
    // checks use QTRY_ and qWait for that reason.
    void settle() { QCoreApplication::processEvents(); }
    // Each card is turned into "code/year" in the view's own order, so comparisons also check
    // sorting.
    QStringList shown() const
    {
        QStringList out;
        for (const CatalogCourseCard* c : view->cards())
            out << c->codeLabel()->text() + u'/' + c->yearLabel()->text();
        return out;
    }
    // setCurrentIndex alone does not emit activated, so the signal is emitted as a user's choice
    // would emit it. A failed QVERIFY2 here returns only from this helper.
    void pick(QComboBox* picker, const QString& text)
    {
        const int index = picker->findText(text);
        QVERIFY2(index >= 0, qPrintable(text));
        picker->setCurrentIndex(index);
        emit picker->activated(index);
        settle();
    }
    // selectAll first makes the typed text replace the previous search instead of adding to it.
    // Return submits the search.
    void search(const QString& text)
    {
        QLineEdit* edit = view->searchField()->lineEdit();
        edit->selectAll();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
        settle();
    }
    // The card is toggled only when collapsed, so calling this twice keeps it open rather than
    // closing it.
    CatalogCourseCard* expanded(CatalogCourse* c)
    {
        if (!view->isExpanded(c->id()))
            view->toggleExpanded(c->id());
        settle();
        return view->card(c->id());
    }
    // Gives an empty string when no alert is up, so callers can compare without a null check.
    QString alertText() const { return view->alert() ? view->alert()->informativeText() : QString(); }
    QStringList rowTerms(CatalogCourseCard* card) const
    {
        QStringList out;
        for (const CatalogOfferingRow* r : card->rows())
            out << r->termField()->text();
        return out;
    }
};

// The height a widget takes at its width when nothing squeezes or stretches it.
int naturalHeight(const QWidget* w)
{
    return w->hasHeightForWidth() ? w->heightForWidth(w->width()) : w->sizeHint().height();
}

// Holds a holder's motion at a fraction of its length and lays the screen out there.
void holdAt(RevealFrame* holder, qreal fraction)
{
    // The holder's first QVariantAnimation child must already be running. pause() then
    // setCurrentTime jumps to the given fraction; for example, a 300 ms duration at 0.2 gives 60
    // ms. The five event passes let the changed geometry spread through nested layouts.
    auto* motion = holder->findChild<QVariantAnimation*>();
    QVERIFY(motion && motion->state() == QAbstractAnimation::Running);
    motion->pause();
    motion->setCurrentTime(int(motion->duration() * fraction));
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

} // namespace

class TestCatalogView : public QObject {
    Q_OBJECT

private slots:
    void filterBarSearchAndEmptyState();
    void cardShowsTheCourse();
    void editingTermsInPlaceAndSavingOnCommitOrCollapse();
    void anUnreadableValueIsKeptUntilSetInPlace_data();
    void anUnreadableValueIsKeptUntilSetInPlace();
    void leavingAnEditedFieldSavesIt();
    void syllabusUploadOpenRemove();
    void termDeletionAsksFirst();
    void editorAddsEditsAndDeletes();
    void detailsAndTermsMoveInAndOut();
    void everyControlIsReachableByKeyboard();
};

// With an empty store the empty state shows at once, and each picker holds only its "All" entry.
void TestCatalogView::filterBarSearchAndEmptyState()
{
    Screen s;
    CatalogView& view = s.open();
    QVERIFY(view.shownEmptyState());
    QCOMPARE(view.shownEmptyState()->title(), QStringLiteral("No matching courses"));
    QCOMPARE(comboTexts(view.yearPicker()), QStringList{"All years"});
    QCOMPARE(comboTexts(view.campusPicker()),
             (QStringList{"All campuses", "Marrisford", "Quellby", "Tovanne", "Sarnholt", "Online"}));
    QCOMPARE(comboTexts(view.modalityPicker()),
             (QStringList{"All modalities", "On-ground", "Asynchronous online", "Synchronous online"}));
    QCOMPARE(view.searchField()->prompt(), QStringLiteral("Search courses, terms, and instructors"));

    s.course("2025-2026", "VORN 5101", "Foundations");
    s.course("2025-2026", "VORN 12000", "Research", Campus::marrisford, CourseModality::onGround);
    CatalogCourse* online = s.course("2024-2025", "VORN 5200", "Data", Campus::online);
    s.offering(online, "Fall 2024", "01", "Ada Okafor");
    s.settle();
    QVERIFY(!view.shownEmptyState());
    // Years are added to the picker as courses appear, in ascending order after "All years". Cards
    // sort by code as text, so "VORN 12000" comes before "VORN 5101".
    QCOMPARE(comboTexts(view.yearPicker()), (QStringList{"All years", "2024-2025", "2025-2026"}));
    QCOMPARE(s.shown(), (QStringList{"VORN 12000/2025-2026", "VORN 5101/2025-2026", "VORN 5200/2024-2025"}));

    // A course with an unknown campus still matches a specific campus, so VORN 5101 stays while
    // the course at another campus drops out.
    s.pick(view.campusPicker(), "Online");
    QCOMPARE(s.shown(), (QStringList{"VORN 5101/2025-2026", "VORN 5200/2024-2025"}));
    // A course with no modality does not match a specific modality, so no card is left and the
    // empty state gives its hint.
    s.pick(view.modalityPicker(), "On-ground");
    QVERIFY(view.shownEmptyState());
    QCOMPARE(view.shownEmptyState()->description(),
             QStringLiteral("Try another search, campus, modality, or catalog year."));
    s.pick(view.modalityPicker(), "All modalities");
    s.pick(view.yearPicker(), "2024-2025");
    QCOMPARE(s.shown(), QStringList{"VORN 5200/2024-2025"});
    s.pick(view.yearPicker(), "All years");
    s.pick(view.campusPicker(), "All campuses");

    // The search ignores case and matches instructors too. In "5101 found", each word is matched
    // on its own against code and title, partial words included. A search of only spaces shows
    // every card.
    s.search(QStringLiteral("OKAFOR"));
    QCOMPARE(s.shown(), QStringList{"VORN 5200/2024-2025"});
    s.search(QStringLiteral("5101 found"));
    QCOMPARE(s.shown(), QStringList{"VORN 5101/2025-2026"});
    s.search(QStringLiteral("   "));
    QCOMPARE(s.shown().size(), 3);
}

void TestCatalogView::cardShowsTheCourse()
{
    Screen s;
    CatalogCourse* course = s.course("2025-2026", "VORN 5101", "Foundations");
    // A campus value not in the known list shows as "All campuses", and a missing modality leaves
    // no badge at all.
    course->setCampusRaw(QStringLiteral("Main campus"));
    course->setCredits(*Decimal::fromText(u"1.5"));
    course->setCourseDescription(QStringLiteral("An overview of the field."));
    course->setNotes(QStringLiteral("From the 2025 catalog"));
    // "Core" is added twice on purpose: the chips must show each group name once, sorted.
    for (const char* name : {"Core", "Core", "Analytics"})
        s.ctx->create<RequirementGroup>("2025-2026", QString::fromUtf8(name), QString::fromUtf8(name), 1, 0)
            ->setCourses({course});
    CatalogCourse* plain =
        s.course("2025-2026", "VORN 6000", "Plain", Campus::online, CourseModality::onGround);
    CatalogView& view = s.open();

    CatalogCourseCard* card = view.card(course->id());
    QCOMPARE(card->titleLabel()->text(), QStringLiteral("Foundations"));
    QCOMPARE(card->creditsLabel()->text(), QStringLiteral("1.5 credits"));
    QCOMPARE(card->campusBadge()->text(), QStringLiteral("All campuses"));
    QVERIFY(!card->modalityBadge());
    QCOMPARE(card->descriptionPreview()->fullText(), QStringLiteral("An overview of the field."));
    QVERIFY(!card->details()->isVisible());
    QCOMPARE(view.card(plain->id())->modalityBadge()->text(), QStringLiteral("On-ground"));
    QVERIFY(!view.card(plain->id())->descriptionPreview());

    // A click on the header toggles; the "Edit" button only edits.
    QTest::mouseClick(card->codeLabel(), Qt::LeftButton);
    s.settle();
    QVERIFY(view.isExpanded(course->id()));
    QVERIFY(card->details()->isVisible());
    QVERIFY(!card->descriptionPreview());
    QCOMPARE(card->descriptionLabel()->text(), QStringLiteral("An overview of the field."));
    QCOMPARE(card->groupChips(), (QStringList{"Analytics", "Core"}));
    QCOMPARE(card->notesLabel()->text(), QStringLiteral("From the 2025 catalog"));
    QCOMPARE(card->noTermsLabel()->text().left(23), QStringLiteral("No terms recorded yet. "));
    // The edit button opens the editor and leaves the card expanded.
    card->editButton()->click();
    QVERIFY(view.editor());
    QVERIFY(view.isExpanded(course->id()));
    view.editor()->reject();

    // A course without a description shows a fixed sentence in its place. Without notes the notes
    // label is not created at all.
    CatalogCourseCard* other = s.expanded(plain);
    QCOMPARE(other->descriptionLabel()->text(), QStringLiteral("No description recorded."));
    QVERIFY(other->groupChips().isEmpty());
    QVERIFY(!other->notesLabel());

    // Terms: newest first, unreadable and empty ones last; the warning on unreadable ones only.
    s.offering(course, "Fall 2025", "01");
    s.offering(course, "   ", "02");
    s.offering(course, "", "03");
    s.offering(course, "spring 2026", "01");
    s.settle();
    QVERIFY(!card->noTermsLabel());
    QCOMPARE(s.rowTerms(card), (QStringList{"spring 2026", "Fall 2025", "   ", ""}));
    QList<bool> warnings;
    for (const CatalogOfferingRow* r : card->rows())
        warnings << r->termWarning()->isVisibleTo(r);
    QCOMPARE(warnings, (QList<bool>{false, false, true, false}));
}

void TestCatalogView::editingTermsInPlaceAndSavingOnCommitOrCollapse()
{
    Screen s;
    CatalogCourse* course = s.course("2025-2026", "VORN 5101");
    CourseOffering* fall = s.offering(course, "Fall 2025", "01");
    s.offering(course, "Spring 2025", "01");
    s.save();
    CatalogView& view = s.open();
    QVERIFY(QTest::qWaitForWindowActive(&view));
    CatalogCourseCard* card = s.expanded(course);
    // Expanding a card must not create unsaved changes.
    QVERIFY(!s.ctx->hasChanges()); // expanding saves nothing

    // Each keystroke is written into the offering; the history re-sorts while the field keeps the focus.
    CatalogOfferingRow* row = card->row(fall->id());
    const QDateTime before = fall->localModified();
    row->termField()->setFocus();
    row->termField()->selectAll();
    QTest::keyClicks(row->termField(), QStringLiteral("Autumn"));
    s.settle();
    QCOMPARE(fall->term(), QStringLiteral("Autumn"));
    QVERIFY(fall->localModified() >= before);
    QCOMPARE(s.rowTerms(card), (QStringList{"Spring 2025", "Autumn"}));
    QVERIFY(row->termWarning()->isVisibleTo(row));
    QCOMPARE(QApplication::focusWidget(), row->termField());
    row->termField()->selectAll();
    QTest::keyClicks(row->termField(), QStringLiteral("Fall 2026"));
    s.settle();
    QCOMPARE(s.rowTerms(card), (QStringList{"Fall 2026", "Spring 2025"}));
    QVERIFY(!row->termWarning()->isVisibleTo(row));
    // keyClicks appends at the cursor, so "01" becomes "017".
    QTest::keyClicks(row->sectionField(), QStringLiteral("7"));
    QCOMPARE(fall->section(), QStringLiteral("017"));
    QVERIFY(s.ctx->hasChanges());

    // Return commits (saves); so does collapsing, whose refusal leaves the edit pending for the
    // automatic save without an alert of its own.
    QTest::keyClick(row->sectionField(), Qt::Key_Return);
    QVERIFY(!s.ctx->hasChanges());
    QTest::keyClicks(row->instructorField(), QStringLiteral("Lee"));
    s.ctx->setSaveFailureForTesting(true);
    view.toggleExpanded(course->id());
    s.settle();
    QVERIFY(!view.isExpanded(course->id()));
    QVERIFY(!view.alert());
    QCOMPARE(fall->instructor(), QStringLiteral("Lee"));
    QVERIFY(s.ctx->hasChanges());
    s.ctx->setSaveFailureForTesting(false);
    view.toggleExpanded(course->id());
    // Expanding and collapsing again with saving allowed stores the pending edit.
    view.toggleExpanded(course->id());
    QVERIFY(!s.ctx->hasChanges());

    // "Add term" adds the current term, empty otherwise, and keeps the card as it is.
    s.expanded(course);
    // "Add term" adds the term containing today's date and saves it right away, so no change is
    // left pending.
    card->addTermButton()->click();
    s.settle();
    QCOMPARE(course->offerings().size(), 3);
    QCOMPARE(course->offerings().last()->term(), AcademicTerm::containing(QDate::currentDate()).title());
    QCOMPARE(card->rows().size(), 3);
    QVERIFY(!s.ctx->hasChanges());
}

void TestCatalogView::leavingAnEditedFieldSavesIt()
{
    Screen s;
    CatalogCourse* course = s.course("2025-2026", "VORN 5101");
    CourseOffering* fall = s.offering(course, "Fall 2025", "01", "Dr. Ames");
    s.save();
    CatalogView& view = s.open();
    QVERIFY(QTest::qWaitForWindowActive(&view));
    CatalogOfferingRow* row = s.expanded(course)->row(fall->id());

    // Passing through a field saves nothing; leaving it after typing saves, as Return does, and
    // a refused save keeps the edit pending, with no alert and the focus where it went.
    row->termField()->setFocus();
    s.ctx->setSaveFailureForTesting(true);
    QTest::keyClick(row->termField(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), row->sectionField());
    QTest::keyClicks(row->sectionField(), QStringLiteral("2"));
    QTest::keyClick(row->sectionField(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), row->instructorField());
    QVERIFY(!view.alert());
    QCOMPARE(fall->section(), QStringLiteral("2"));
    QVERIFY(s.ctx->hasChanges());

    s.ctx->setSaveFailureForTesting(false);
    row->instructorField()->setFocus();
    // The cursor is moved to the end so " Jr." is appended instead of replacing the instructor
    // that Tab selected.
    row->instructorField()->end(false);
    QTest::keyClicks(row->instructorField(), QStringLiteral(" Jr."));
    QTest::keyClick(row->instructorField(), Qt::Key_Tab);
    QVERIFY(!s.ctx->hasChanges());
    // A second, unlocked context reads what was really written to disk, not the first context's
    // objects in memory.
    auto stored = s.store.open(ModelContext::LockMode::unlockedForTesting);
    QCOMPARE(stored->find<CourseOffering>(fall->id())->section(), QStringLiteral("2"));
    QCOMPARE(stored->find<CourseOffering>(fall->id())->instructor(), QStringLiteral("Dr. Ames Jr."));
}

void TestCatalogView::syllabusUploadOpenRemove()
{
    Screen s;
    CatalogCourse* course = s.course("2025-2026", "VORN 5101");
    CourseOffering* offering = s.offering(course, "Fall 2025", "01");
    s.save();
    CatalogView& view = s.open();
    CatalogCourseCard* card = s.expanded(course);
    CatalogOfferingRow* row = card->row(offering->id());

    // Opening a term without a syllabus does nothing.
    view.openSyllabus(offering->id());
    QVERIFY(s.opened.isEmpty());

    row->uploadButton()->click();
    QVERIFY(view.syllabusPicker());
    // writeFile here is TestFiles.h's form that takes the file's contents.
    const QString chosen = writeFile(s.temp, QStringLiteral("Fall outline.pdf"), "%PDF outline");
    view.syllabusPicker()->selectFile(chosen);
    static_cast<QDialog*>(view.syllabusPicker())->accept();
    s.settle();
    // Accepting the picker imports and saves the file right away. The upload button is then
    // replaced by a file button named after the file.
    QCOMPARE(offering->syllabusData(), std::optional<QByteArray>("%PDF outline"));
    QCOMPARE(offering->syllabusFileName(), QStringLiteral("Fall outline.pdf"));
    QVERIFY(!s.ctx->hasChanges());
    QVERIFY(!row->uploadButton());
    QCOMPARE(row->fileButton()->accessibleName(), QStringLiteral("Fall outline.pdf"));
    // The button may show the name shortened; its tooltip gives it whole.
    QCOMPARE(row->fileButton()->toolTip(), QStringLiteral("Open the syllabus \u201CFall outline.pdf\u201D"));

    // A cancelled pick says nothing; a refused file keeps the old syllabus and shows the refusal.
    row->fileMenu()->actions().at(0)->trigger();
    view.syllabusPicker()->reject();
    s.settle();
    QVERIFY(!view.alert());
    row->fileMenu()->actions().at(0)->trigger();
    // Importing an empty file is refused: the refusal text shows in an alert and the earlier
    // syllabus stays.
    view.importSyllabus(writeFile(s.temp, QStringLiteral("empty.pdf"), QByteArray()));
    s.settle();
    QCOMPARE(s.alertText(), QStringLiteral("“empty.pdf” is empty."));
    QCOMPARE(offering->syllabusFileName(), QStringLiteral("Fall outline.pdf"));
    view.alert()->close();

    // Opening writes a private copy under the temporary root and passes that path to the opener.
    // The name is kept.
    row->fileButton()->click();
    QCOMPARE(s.opened.size(), 1);
    QVERIFY(s.opened.first().startsWith(s.temp.path()));
    QVERIFY(s.opened.first().endsWith(QStringLiteral("/Fall outline.pdf")));

    // The menu's second action removes the syllabus and saves, so the upload button comes back.
    row->fileMenu()->actions().at(1)->trigger();
    s.settle();
    QVERIFY(!offering->hasSyllabus());
    QVERIFY(row->uploadButton());
    QVERIFY(!s.ctx->hasChanges());
}

void TestCatalogView::termDeletionAsksFirst()
{
    Screen s;
    CatalogCourse* course = s.course("2025-2026", "VORN 5101");
    CourseOffering* plain = s.offering(course, "Fall 2025", "01");
    CourseOffering* withSyllabus = s.offering(course, "Spring 2026", "01");
    withSyllabus->attachSyllabus("x", QStringLiteral("s.pdf"), QDateTime::currentDateTime());
    s.save();
    CatalogView& view = s.open();
    CatalogCourseCard* card = s.expanded(course);

    // The confirmation text depends on whether the term has a syllabus. Cancel leaves the term in
    // place.
    card->row(withSyllabus->id())->deleteButton()->click();
    QCOMPARE(view.deleteConfirmation()->text(),
             QStringLiteral("Delete this term from the instruction history?"));
    QCOMPARE(view.deleteConfirmation()->informativeText(),
             QStringLiteral("The uploaded syllabus for this term will be deleted too."));
    view.deleteConfirmation()->button(QMessageBox::Cancel)->click();
    s.settle();
    QVERIFY(!withSyllabus->isDeleted());

    card->row(plain->id())->deleteButton()->click();
    QCOMPARE(view.deleteConfirmation()->informativeText(), QStringLiteral("This removes the row only."));
    // A failed deletion deletes nothing and loses no other unsaved change.
    course->setNotes(QStringLiteral("unsaved"));
    // A delete whose save fails shows an alert with the prefix. The term is not deleted, and the
    // unrelated unsaved notes are kept.
    s.ctx->setSaveFailureForTesting(true);
    confirmationAction(view.deleteConfirmation())->click();
    s.settle();
    QVERIFY(s.alertText().startsWith(QStringLiteral("Couldn't delete the term: ")));
    QVERIFY(!plain->isDeleted());
    QCOMPARE(course->notes(), QStringLiteral("unsaved"));
    view.alert()->close();

    s.ctx->setSaveFailureForTesting(false);
    card->row(plain->id())->deleteButton()->click();
    confirmationAction(view.deleteConfirmation())->click();
    s.settle();
    QVERIFY(plain->isDeleted());
    // After a successful delete, only the term with the syllabus keeps a row.
    QCOMPARE(card->rows().size(), 1);
}

void TestCatalogView::editorAddsEditsAndDeletes()
{
    Screen s;
    CatalogCourse* existing = s.course("2025-2026", "VORN 5101", "Foundations");
    s.offering(existing, "Fall 2025", "01");
    s.save();
    CatalogView& view = s.open();

    // A new course starts with a year, 3 credits, all campuses and no modality. Add mode has no
    // delete button.
    view.addButton()->click();
    CatalogCourseEditor* editor = view.editor();
    QVERIFY(editor);
    QCOMPARE(editor->windowTitle(), QStringLiteral("Add catalog course"));
    QCOMPARE(editor->yearField()->text(), QStringLiteral("2025-2026"));
    QCOMPARE(editor->creditsField()->text(), QStringLiteral("3"));
    QCOMPARE(editor->campusPicker()->currentText(), QStringLiteral("All campuses"));
    QCOMPARE(editor->modalityPicker()->currentText(), QStringLiteral("Not recorded"));
    QVERIFY(!editor->deleteButton());
    QVERIFY(editor->saveButton()->isEnabled());
    // Saving with blank code and title is refused with one message listing every required field.
    editor->saveButton()->click();
    QCOMPARE(editor->errorText(),
             QStringLiteral("Enter a year, course code, title, and a positive credit value."));

    // "vorn5101" is matched as the existing "VORN 5101". Same code, year and campus is refused as
    // a duplicate.
    QTest::keyClicks(editor->codeField(), QStringLiteral("vorn5101"));
    QTest::keyClicks(editor->titleField(), QStringLiteral("Copy"));
    editor->saveButton()->click();
    QCOMPARE(
        editor->errorText(),
        QStringLiteral("A course with this code, year, and campus already exists. Edit that entry instead."));
    // activated is emitted by hand because setCurrentIndex does not emit it. A different campus is
    // enough to make the course distinct.
    editor->campusPicker()->setCurrentIndex(editor->campusPicker()->findText(QStringLiteral("Online")));
    emit editor->campusPicker()->activated(editor->campusPicker()->currentIndex());
    editor->saveButton()->click();
    s.settle();
    QVERIFY(!view.editor());
    QCOMPARE(s.shown(), (QStringList{"VORN 5101/2025-2026", "VORN 5101/2025-2026"}));
    QCOMPARE(view.cards().at(1)->campusBadge()->text(), QStringLiteral("Online"));

    view.card(existing->id())->editButton()->click();
    editor = view.editor();
    QCOMPARE(editor->windowTitle(), QStringLiteral("Edit catalog course"));
    QCOMPARE(editor->codeField()->text(), QStringLiteral("VORN 5101"));
    // Deleting a course after confirming also deletes its offerings, so none are left to fetch.
    editor->deleteButton()->click();
    QCOMPARE(editor->deleteConfirmation()->text(), QStringLiteral("Delete this catalog course?"));
    confirmationAction(editor->deleteConfirmation())->click();
    s.settle();
    QVERIFY(existing->isDeleted());
    QVERIFY(s.ctx->fetchOrEmpty<CourseOffering>().isEmpty());
    QCOMPARE(view.cards().size(), 1);
}

void TestCatalogView::everyControlIsReachableByKeyboard()
{
    Screen s;
    CatalogCourse* course = s.course("2025-2026", "VORN 5101");
    CourseOffering* offering = s.offering(course, "Fall 2025", "01");
    offering->attachSyllabus("x", QStringLiteral("s.pdf"), QDateTime::currentDateTime());
    CourseOffering* bare = s.offering(course, "Spring 2025", "01");
    s.save();
    CatalogView& view = s.open();
    QVERIFY(QTest::qWaitForWindowActive(&view));
    CatalogCourseCard* card = s.expanded(course);
    CatalogOfferingRow* row = card->row(offering->id());
    // The list is in the order the controls appear on screen. The last entry is the upload button
    // of the term without a syllabus.
    const QList<QWidget*> wanted{view.addButton(),
                                 view.searchField()->lineEdit(),
                                 view.yearPicker(),
                                 view.campusPicker(),
                                 view.modalityPicker(),
                                 card->header(),
                                 card->editButton(),
                                 card->addTermButton(),
                                 row->termField(),
                                 row->sectionField(),
                                 row->instructorField(),
                                 row->fileButton(),
                                 row->fileMenuButton(),
                                 row->deleteButton(),
                                 card->row(bare->id())->uploadButton()};
    view.addButton()->setFocus();
    // TabWalk is given the wanted widgets and a limit of 60.
    const QList<QWidget*> reached = TabWalk::reached(wanted, 60);
    for (QWidget* w : wanted)
        QVERIFY2(reached.contains(w),
                 qPrintable(w->metaObject()->className() + (u' ' + w->accessibleName())));
    // In the order they are shown, also for rows and cards made after the first showing.
    QCOMPARE(reached, wanted);

    // Space on the focused header expands and collapses the card.
    card->header()->setFocus();
    // Space on the focused header toggles the card, like a click.
    QTest::keyClick(card->header(), Qt::Key_Space);
    QVERIFY(!view.isExpanded(course->id()));
    QTest::keyClick(card->header(), Qt::Key_Space);
    QVERIFY(view.isExpanded(course->id()));
}

void TestCatalogView::detailsAndTermsMoveInAndOut()
{
    Screen s;
    CatalogCourse* course = s.course("2025-2026", "VORN 5101");
    course->setCourseDescription(QStringLiteral("An overview of the field, long enough to wrap onto more "
                                                "than one line when the card is narrow."));
    CourseOffering* fall = s.offering(course, "Fall 2025", "01");
    // Its twin is expanded without motion: the settled card must look exactly the same.
    CatalogCourse* twin = s.course("2025-2026", "VORN 5101");
    twin->setCourseDescription(course->courseDescription());
    s.offering(twin, "Fall 2025", "01");
    s.save();
    CatalogView& view = s.open();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    CatalogCourseCard* card = view.card(course->id());
    QWidget* details = card->details();
    RevealFrame* holder = card->detailsFrame();
    const int collapsedHeight = card->height();

    // Reduce-motion is on only for the twin's expansion, so its card settles at once with no
    // animation and no opacity effect. It then serves as the height reference.
    Theme::setReduceMotion(true);
    view.toggleExpanded(twin->id());
    Theme::setReduceMotion(false);
    CatalogCourseCard* still = view.card(twin->id());
    QVERIFY(still->details()->isVisible());
    QVERIFY(!still->detailsFrame()->isAnimating() && !still->detailsFrame()->graphicsEffect());

    // Halfway in: shown, translucent, partly uncovered, the content at its full height sliding
    // down from the top edge (its bottom at the bottom of what is uncovered).
    view.toggleExpanded(course->id());
    QVERIFY(details->isVisible());
    holdAt(holder, 0.2);
    auto* fade = qobject_cast<QGraphicsOpacityEffect*>(holder->graphicsEffect());
    QVERIFY(fade && fade->opacity() > 0 && fade->opacity() < 1);
    QVERIFY(holder->height() > 0 && holder->height() < naturalHeight(details));
    QCOMPARE(details->height(), naturalHeight(details));
    QVERIFY(details->y() < 0);
    QCOMPARE(details->geometry().bottom(), holder->rect().bottom());

    // Once the motion ends, the opacity effect is removed and the details fill the holder exactly.
    // The card then matches the twin that had no motion.
    holder->findChild<QVariantAnimation*>()->resume();
    QTRY_VERIFY(!holder->isAnimating());
    s.settle();
    QVERIFY(!holder->graphicsEffect());
    QCOMPARE(details->geometry(), holder->rect());
    QCOMPARE(details->height(), naturalHeight(details));
    QCOMPARE(card->height(), still->height());

    // Collapsing shrinks the details away, then hides them; turning back midway reverses.
    view.toggleExpanded(course->id());
    QVERIFY(details->isVisible());
    holdAt(holder, 0.5);
    view.toggleExpanded(course->id());
    QTRY_VERIFY(!holder->isAnimating());
    s.settle();
    QVERIFY(details->isVisible());
    QCOMPARE(details->height(), naturalHeight(details));
    QCOMPARE(card->height(), still->height());
    view.toggleExpanded(course->id());
    QTRY_VERIFY(!details->isVisible());
    QVERIFY(holder->isHidden() && !holder->graphicsEffect());
    s.settle();
    QCOMPARE(card->height(), collapsedHeight);

    // A term added grows in and ends in the card at its natural height.
    view.toggleExpanded(course->id());
    QTRY_VERIFY(!holder->isAnimating());
    // The new row grows in inside its own RevealFrame. The row whose id is not fall's is the new
    // one, whatever the sort order.
    card->addTermButton()->click();
    QCOMPARE(card->rows().size(), 2);
    CatalogOfferingRow* added =
        card->rows().constFirst()->offeringId() == fall->id() ? card->rows().at(1) : card->rows().at(0);
    auto* addedHolder = qobject_cast<RevealFrame*>(added->parentWidget());
    QVERIFY(addedHolder->isAnimating());
    QTRY_VERIFY(!addedHolder->isAnimating());
    s.settle();
    QVERIFY(added->isVisible() && !addedHolder->graphicsEffect());
    QCOMPARE(added->height(), naturalHeight(added));
    QCOMPARE(added->termField()->text(), AcademicTerm::containing(QDate::currentDate()).title());

    // A deleted term's row takes no input and shrinks away before it is freed; the grid gives way
    // to the sentence once the last row is gone.
    QPointer<CatalogOfferingRow> going = card->row(fall->id());
    view.deleteTerm(fall->id());
    QCOMPARE(card->rows(), QList<CatalogOfferingRow*>{added});
    QVERIFY(going && going->isVisible() && !going->isEnabled());
    QTRY_VERIFY(!going);
    // The no-terms sentence appears only after the last row's removal motion has finished.
    view.deleteTerm(added->offeringId());
    QVERIFY(!card->noTermsLabel());
    QTRY_VERIFY(card->noTermsLabel());
    QVERIFY(card->rows().isEmpty());

    // A card removed in the middle of its motion takes its animation with it.
    view.toggleExpanded(course->id());
    QVERIFY(holder->isAnimating());
    QPointer<CatalogCourseCard> removed = card;
    s.ctx->remove(course);
    s.save();
    QTRY_VERIFY(!removed);
    QTest::qWait(Theme::springDurationMs + 50);
}

// Each row names a CourseOffering column; the name goes straight into the SQL below.
void TestCatalogView::anUnreadableValueIsKeptUntilSetInPlace_data()
{
    QTest::addColumn<QString>("column");
    QTest::newRow("Term") << "term";
    QTest::newRow("Section") << "section";
    QTest::newRow("Instructor") << "instructor";
}

// A term's value the store could not read (bytes that are not UTF-8) shows in its row with a
// stand-in: another field edited in place leaves the stored bytes as they are, and the stand-in
// set again is stored, as any value the advisor types would be.
void TestCatalogView::anUnreadableValueIsKeptUntilSetInPlace()
{
    // The first context is closed at the end of its scope, before the store is tampered with.
    // value(0) gives nullptr if no course exists.
    QFETCH(QString, column);
    TamperedStore store;
    QVERIFY(store.make());
    {
        const auto ctx = store.open();
        QVERIFY(ctx);
        auto* offering = ctx->create<CourseOffering>(QStringLiteral("Fall 2025"), QStringLiteral("01"),
                                                     QStringLiteral("Lee"));
        offering->setCourse(ctx->fetchOrEmpty<CatalogCourse>().value(0));
        QVERIFY(ctx->save());
    }
    const QByteArray tampered =
        "UPDATE CourseOffering SET " + column.toLatin1() + " = CAST(X'4C6565FF' AS TEXT)";
    QVERIFY(store.tamper(tampered.constData()));
    const QByteArray select = "SELECT hex(" + column.toLatin1() + ") FROM CourseOffering";
    const QByteArray unreadable = store.stored(select.constData());
    QCOMPARE(unreadable, QByteArray("4C6565FF"));

    const auto ctx = store.open();
    QVERIFY(ctx);
    CourseOffering* offering = ctx->fetchOrEmpty<CourseOffering>().value(0);
    QVERIFY(offering);
    // The row is built on its own from the offering, without a CatalogView.
    CatalogOfferingRow row(*offering);
    row.resize(700, 40);
    row.show();
    const QList<QLineEdit*> fields{row.termField(), row.sectionField(), row.instructorField()};
    const QStringList columns{QStringLiteral("term"), QStringLiteral("section"),
                              QStringLiteral("instructor")};
    QLineEdit* field = fields.at(columns.indexOf(column));
    // The other field is the next column in turn: term goes to section, section to instructor,
    // instructor back to term.
    QLineEdit* other = fields.at((columns.indexOf(column) + 1) % 3);
    const QString shown = field->text();
    // The field shows text that starts with the readable part but is not just that part.
    QVERIFY(shown.startsWith(u"Lee") && shown != u"Lee");

    other->setFocus();
    QTest::keyClicks(other, QStringLiteral("2"));
    // Saving an edit to another field leaves the tampered column's bytes exactly as they were.
    QVERIFY(CatalogOfferings::saveChanges(*ctx));
    QCOMPARE(store.stored(select.constData()), unreadable);

    // Pasted over itself (a stand-in has a character no key types).
    QApplication::clipboard()->setText(shown);
    field->setFocus();
    field->selectAll();
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(field->text(), shown);
    QVERIFY(CatalogOfferings::saveChanges(*ctx));
    QCOMPARE(store.stored(select.constData()), shown.toUtf8().toHex().toUpper());
}

QTEST_MAIN(TestCatalogView)
#include "tst_catalogview.moc"
