/*
 * Exercises DegreeRequirementsSettingsView against a temporary store. Each test builds catalog
 * courses and requirement groups through the Tab fixture and opens the view. It then drives the
 * view's pickers, group cards, dialogs and buttons, checking both the widgets and the records in
 * the model context. Records must be created before Tab::open, which saves them and only then
 * builds the view. Records added later, as in noCoursesShowsOnlyTheGuidance, show up only after
 * settle has pumped pending events.
 */
#include "catalog/views/DegreeRequirementsSettingsView.h"
#include "catalog/views/NewConcentrationDialog.h"
#include "catalog/views/RequirementGroupCard.h"

#include "ComboTexts.h"
#include "ShownPlaces.h"
#include "TabWalk.h"
#include "TempStore.h"
#include "model/Records.h"
#include "ui/ContentUnavailableView.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QToolButton>
#include <QtTest>

namespace {

// Members are destroyed in reverse order of declaration. The view therefore goes before the
// context it was built on, and the context goes before the store it was opened from.
struct Tab {
    TempStore store;
    // This initializer relies on store being declared first, so the store exists before open() is
    // called on it.
    std::unique_ptr<ModelContext> ctx = store.open();
    std::unique_ptr<DegreeRequirementsSettingsView> view;

    CatalogCourse* course(const QString& year, const QString& code)
    {
        // The title is derived from the code, so "VORN 5101" gets "Title of VORN 5101". The
        // add-course menu in groupCardEditsTheGroup is expected to show exactly that text.
        return ctx->create<CatalogCourse>(year, code, QStringLiteral("Title of ") + code);
    }
    RequirementGroup* group(const QString& year, const QString& concentration, const QString& name,
                            qint64 index, const QList<CatalogCourse*>& courses = {})
    {
        // The fourth argument is 1, which the card later shows as "1 course". The index, not
        // creation order, decides where the group appears: yearsConcentrationsAndThresholds
        // creates "Second" before "First" and expects "First" on top.
        auto* g = ctx->create<RequirementGroup>(year, concentration, name, 1, index);
        g->setCourses(courses);
        return g;
    }
    DegreeRequirementsSettingsView& open()
    {
        // qFatal ends the whole test run, not just the current test, because no later check means
        // anything without the saved records.
        if (!ctx->save())
            qFatal("cannot save the test store");
        view = std::make_unique<DegreeRequirementsSettingsView>(*ctx);
        // The view is given a callable that always returns 2031, and every expectation below was
        // written with that value in place.
        view->setCurrentYear([] { return 2031; });
        view->resize(720, 740);
        view->show();
        settle();
        return *view;
    }
    // Processes the events pending at this moment once. View updates that are queued rather than
    // made at once become visible only after this.
    void settle() { QCoreApplication::processEvents(); }
    void pick(QComboBox* picker, const QString& text)
    {
        const int index = picker->findText(text);
        // QVERIFY2 returns only from pick itself. When the text is missing, the failure is
        // recorded but the calling test keeps running.
        QVERIFY2(index >= 0, qPrintable(text));
        // Emitting activated mimics a user's choice. Qt does not emit this signal for programmatic
        // index changes.
        emit picker->activated(index);
        settle();
    }
    // Lists the card names in the order groupCards returns them, which is the order the tests
    // compare against.
    QStringList groupNames() const
    {
        QStringList out;
        for (const RequirementGroupCard* c : view->groupCards())
            out << c->nameField()->text();
        return out;
    }
};

} // namespace

// QtTest runs each private slot as one test, in declaration order. Each test builds its own Tab,
// so no state carries from one test to the next.
class TestRequirementsSettings : public QObject {
    Q_OBJECT

private slots:
    void noCoursesShowsOnlyTheGuidance();
    void yearsConcentrationsAndThresholds();
    void groupCardEditsTheGroup();
    void leavingAnEditedGroupFieldSavesIt();
    void newConcentrationAndCohort();
    void everyControlIsReachableByKeyboard();
};

void TestRequirementsSettings::noCoursesShowsOnlyTheGuidance()
{
    Tab t;
    t.group("2025-2026", "No concentration", "Core", 0);
    DegreeRequirementsSettingsView& view = t.open();
    QVERIFY(view.shownEmptyState());
    // A group alone does not count as content; the guidance appears until some course exists.
    QCOMPARE(view.shownEmptyState()->title(), QStringLiteral("No courses registered"));
    QVERIFY(!view.yearPicker()->isVisible());

    t.course("2025-2026", "VORN 5101");
    t.settle();
    // The course is added after the view is showing, so this checks that the view follows model
    // changes without being reopened.
    QVERIFY(!view.shownEmptyState());
    QVERIFY(view.yearPicker()->isVisible());
}

void TestRequirementsSettings::yearsConcentrationsAndThresholds()
{
    Tab t;
    t.course("2025-2026", "VORN 5101");
    t.course("2026-2027", "VORN 5101");
    t.group("2026-2027", "No concentration", "Second", 1);
    t.group("2026-2027", "No concentration", "First", 0);
    t.group("2025-2026", "Analytics", "Elsewhere", 0);
    DegreeRequirementsSettingsView& view = t.open();

    QCOMPARE(comboTexts(view.yearPicker()), (QStringList{"2025-2026", "2026-2027"}));
    // With two years present, the later one is selected first.
    QCOMPARE(view.yearPicker()->currentText(), QStringLiteral("2026-2027"));
    // The concentration list includes Analytics even though its only group is in the other year.
    QCOMPARE(comboTexts(view.concentrationPicker()), (QStringList{"Analytics", "No concentration"}));
    QCOMPARE(view.concentrationPicker()->currentText(), QStringLiteral("No concentration"));
    QCOMPARE(t.groupNames(), (QStringList{"First", "Second"}));
    // The new cohort button names the year after the selected one, here 2026-2027 followed by
    // 2027-2028.
    QCOMPARE(view.newCohortButton()->text(), QStringLiteral("Add 2027-2028"));
    QCOMPARE(view.newCohortButton()->toolTip(),
             QStringLiteral("Start a new 2027-2028 cohort by copying every concentration from 2026-2027."));
    const QList<QLabel*> labels = view.thresholdsBox()->findChildren<QLabel*>();
    QStringList texts;
    for (const QLabel* l : labels)
        texts << l->text();
    QVERIFY(texts.contains(QStringLiteral("33")));
    QVERIFY(texts.contains(QStringLiteral("3")));

    // A concentration of another year only: the empty box names it and the year.
    t.pick(view.concentrationPicker(), "Analytics");
    QVERIFY(view.groupCards().isEmpty());
    QVERIFY(view.noGroupsBox());
    QCOMPARE(view.noGroupsLabel()->text(),
             QStringLiteral("No requirement groups for Analytics in 2026-2027."));
    t.pick(view.yearPicker(), "2025-2026");
    QCOMPARE(t.groupNames(), QStringList{"Elsewhere"});
}

void TestRequirementsSettings::groupCardEditsTheGroup()
{
    Tab t;
    CatalogCourse* b = t.course("2025-2026", "VORN 6200");
    CatalogCourse* a = t.course("2025-2026", "VORN 5101");
    t.course("2024-2025", "VORN 1000");
    RequirementGroup* group = t.group("2025-2026", "No concentration", "Core", 0, {b});
    DegreeRequirementsSettingsView& view = t.open();
    RequirementGroupCard* card = view.groupCards().first();

    // Name and count are written into the group at once and stored by the next save.
    card->nameField()->selectAll();
    QTest::keyClicks(card->nameField(), QStringLiteral("Core courses"));
    QCOMPARE(group->name(), QStringLiteral("Core courses"));
    // Shows the count of 1 set in Tab::group, with a singular noun.
    QCOMPARE(card->countStepper()->text(), QStringLiteral("1 course"));
    // Stepping down from 1 leaves the count at 1, so 1 is the lowest value.
    card->countStepper()->stepDown();
    QCOMPARE(group->requiredCount(), 1);
    card->countStepper()->stepUp();
    QCOMPARE(card->countStepper()->text(), QStringLiteral("2 courses"));
    QCOMPARE(group->requiredCount(), 2);
    card->countStepper()->setValue(25);
    // 25 is clamped to 20 by the stepper.
    QCOMPARE(group->requiredCount(), 20);
    // Name and count edits stay unsaved in the context until the next save.
    QVERIFY(t.ctx->hasChanges());

    // The menu offers the year's other courses by code; adding one saves.
    emit card->addCourseMenu()->aboutToShow();
    QStringList offered;
    for (const QAction* action : card->addCourseMenu()->actions())
        offered << action->text();
    // VORN 6200 is already in the group and VORN 1000 belongs to another year, so only VORN 5101
    // is offered.
    QCOMPARE(offered, QStringList{"VORN 5101 · Title of VORN 5101"});
    card->addCourseMenu()->actions().first()->trigger();
    t.settle();
    // Adding a course saves at once, including the name and count edits still pending from above.
    QVERIFY(!t.ctx->hasChanges());
    QCOMPARE(card->shownCodes(), (QStringList{"VORN 5101", "VORN 6200"}));
    // With every course of the year in the group, nothing is left to add.
    QVERIFY(!card->addCourseButton()->isEnabled());
    QCOMPARE(card->removeButtons().first()->toolTip(), QStringLiteral("Remove from Core courses"));

    card->removeButtons().first()->click();
    t.settle();
    QCOMPARE(card->shownCodes(), QStringList{"VORN 6200"});
    card->removeButtons().first()->click();
    t.settle();
    QVERIFY(card->emptyLabel());
    QVERIFY(group->courses().isEmpty());
    // Removing a course only unlinks it from the group; the course records themselves survive.
    QVERIFY(!a->isDeleted() && !b->isDeleted());

    // Adding a group numbers it after the others and readies its name; deleting asks nothing.
    view.addGroupButton()->click();
    t.settle();
    QCOMPARE(t.groupNames(), (QStringList{"Core courses", "New requirement"}));
    QCOMPARE(view.groupCards().last()->nameField()->selectedText(), QStringLiteral("New requirement"));
    card->deleteButton()->click();
    t.settle();
    QVERIFY(group->isDeleted());
    QCOMPARE(t.groupNames(), QStringList{"New requirement"});

    // A failed save is shown under the groups and cleared by the next good one.
    t.ctx->setSaveFailureForTesting(true);
    view.addGroupButton()->click();
    t.settle();
    QVERIFY(view.errorText().startsWith(QStringLiteral("Couldn't save changes to the data store")));
    // The card is still added although the save failed, so the view count reflects the context and
    // not the store.
    QCOMPARE(view.groupCards().size(), 2);
    t.ctx->setSaveFailureForTesting(false);
    view.addGroupButton()->click();
    t.settle();
    QCOMPARE(view.errorText(), QString());
}

void TestRequirementsSettings::leavingAnEditedGroupFieldSavesIt()
{
    Tab t;
    t.course("2025-2026", "VORN 5101");
    RequirementGroup* group = t.group("2025-2026", "No concentration", "Core", 0);
    DegreeRequirementsSettingsView& view = t.open();
    QVERIFY(QTest::qWaitForWindowActive(&view));
    RequirementGroupCard* card = view.groupCards().first();
    // Opens a second context on the same store to read what was actually written, as "name/count"
    // or "(missing)". Unsaved edits in t.ctx therefore do not show up here.
    const auto storedGroup = [&] {
        auto stored = t.store.open(ModelContext::LockMode::unlockedForTesting);
        const RequirementGroup* g = stored ? stored->find<RequirementGroup>(group->id()) : nullptr;
        return g ? g->name() + u'/' + QString::number(g->requiredCount()) : QStringLiteral("(missing)");
    };

    card->nameField()->setFocus();
    QTest::keyClicks(card->nameField(), QStringLiteral(" courses"));
    QTest::keyClick(card->nameField(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), card->countStepper());
    // The context has no changes, so leaving the name field saved the edit.
    QVERIFY(!t.ctx->hasChanges());
    // Up raises the count from 1 to 2, and the following Tab saves it, which gives "Core
    // courses/2".
    QTest::keyClick(card->countStepper(), Qt::Key_Up);
    QTest::keyClick(card->countStepper(), Qt::Key_Tab);
    QVERIFY(!t.ctx->hasChanges());
    QCOMPARE(storedGroup(), QStringLiteral("Core courses/2"));

    // A refused save is shown in the tab; the edit stays in the group for the next save. The
    // message moves no control: the field the focus went to stays where it was, with the focus.
    t.ctx->setSaveFailureForTesting(true);
    card->nameField()->setFocus();
    QWidget* scroller = card;
    // Walks up from the card to the enclosing scroll area. Its content widget is the page whose
    // control positions are compared before and after the error appears.
    while (scroller && !qobject_cast<QScrollArea*>(scroller))
        scroller = scroller->parentWidget();
    QVERIFY(scroller);
    QWidget* page = static_cast<QScrollArea*>(scroller)->widget();
    const auto before = ShownPlaces::of(page, nullptr, ShownPlaces::Which::controls);
    QTest::keyClicks(card->nameField(), QStringLiteral("!"));
    QTest::keyClick(card->nameField(), Qt::Key_Tab);
    t.settle();
    QVERIFY(view.errorText().startsWith(QStringLiteral("Couldn't save changes to the data store")));
    const QStringList moved =
        ShownPlaces::moved(before, ShownPlaces::of(page, nullptr, ShownPlaces::Which::controls));
    QVERIFY2(moved.isEmpty(), qPrintable(moved.join(u'\n')));
    QCOMPARE(QApplication::focusWidget(), card->countStepper());
    // The refused edit stays in the in-memory group while the store keeps the last good values.
    QCOMPARE(group->name(), QStringLiteral("Core courses!"));
    QCOMPARE(storedGroup(), QStringLiteral("Core courses/2"));
}

void TestRequirementsSettings::newConcentrationAndCohort()
{
    Tab t;
    CatalogCourse* course = t.course("2025-2026", "VORN 5101");
    t.group("2025-2026", "No concentration", "Core", 0, {course});
    DegreeRequirementsSettingsView& view = t.open();

    view.addConcentrationButton()->click();
    NewConcentrationDialog* dialog = view.newConcentrationDialog();
    QVERIFY(dialog);
    QCOMPARE(dialog->message(),
             QStringLiteral("Starts from the No concentration requirements for 2025-2026."));
    // Surrounding spaces are typed on purpose: the new concentration is expected as plain
    // "Analytics".
    QTest::keyClicks(dialog->nameField(), QStringLiteral("  Analytics "));
    QTest::keyClick(dialog->nameField(), Qt::Key_Return);
    t.settle();
    QCOMPARE(view.concentrationPicker()->currentText(), QStringLiteral("Analytics"));
    QCOMPARE(t.groupNames(), QStringList{"Core"});
    // The new concentration starts as a copy of the No concentration groups, courses included.
    QCOMPARE(view.groupCards().first()->shownCodes(), QStringList{"VORN 5101"});

    view.addConcentrationButton()->click();
    QTest::keyClicks(view.newConcentrationDialog()->nameField(), QStringLiteral("No concentration"));
    view.newConcentrationDialog()->addButton()->click();
    t.settle();
    // A name equal to an existing concentration is refused, and the reason is shown in the view's
    // error text.
    QCOMPARE(view.errorText(), QStringLiteral("A concentration named “No concentration” already exists."));

    // Cancel changes nothing.
    view.addConcentrationButton()->click();
    QTest::keyClicks(view.newConcentrationDialog()->nameField(), QStringLiteral("Policy"));
    view.newConcentrationDialog()->cancelButton()->click();
    t.settle();
    QCOMPARE(view.concentrationPicker()->findText(QStringLiteral("Policy")), -1);
    QCOMPARE(view.concentrationPicker()->currentText(), QStringLiteral("Analytics"));

    view.newCohortButton()->click();
    t.settle();
    // The cohort is made from the selected year 2025-2026, the view moves to it, and the button
    // then offers the year after.
    QCOMPARE(view.yearPicker()->currentText(), QStringLiteral("2026-2027"));
    QCOMPARE(view.newCohortButton()->text(), QStringLiteral("Add 2027-2028"));
    QCOMPARE(t.groupNames(), QStringList{"Core"});
    QCOMPARE(view.groupCards().first()->shownCodes(), QStringList{"VORN 5101"});
    // The new cohort is already saved, and the context has no pending changes.
    QVERIFY(!t.ctx->hasChanges());
}

void TestRequirementsSettings::everyControlIsReachableByKeyboard()
{
    Tab t;
    CatalogCourse* course = t.course("2025-2026", "VORN 5101");
    t.course("2025-2026", "VORN 6200");
    t.group("2025-2026", "No concentration", "Core", 0, {course});
    DegreeRequirementsSettingsView& view = t.open();
    QVERIFY(QTest::qWaitForWindowActive(&view));
    RequirementGroupCard* card = view.groupCards().first();
    const QList<QWidget*> wanted{view.yearPicker(),
                                 view.concentrationPicker(),
                                 view.addConcentrationButton(),
                                 view.newCohortButton(),
                                 card->nameField(),
                                 card->countStepper(),
                                 card->deleteButton(),
                                 card->removeButtons().first(),
                                 card->addCourseButton(),
                                 view.addGroupButton()};
    view.yearPicker()->setFocus();
    const QList<QWidget*> reached = TabWalk::reached(wanted, 40);
    // Each widget is first checked on its own so a failure names the unreached control; the list
    // comparison after that checks the order.
    for (QWidget* w : wanted)
        QVERIFY2(reached.contains(w),
                 qPrintable(w->metaObject()->className() + (u' ' + w->accessibleName())));
    // In the order they are shown, also for rows and cards made after the first showing.
    QCOMPARE(reached, wanted);
}

// QTEST_MAIN creates a full QApplication, which these widget tests need.
QTEST_MAIN(TestRequirementsSettings)
#include "tst_requirementssettings.moc"
