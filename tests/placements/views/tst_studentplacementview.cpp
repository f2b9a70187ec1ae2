/*
 * Qt Test suite for the student placement tab. Each test builds a PlacementWorld, creates records
 * through its ModelContext, then constructs the view for one student and inspects the resulting
 * widget tree by object name and label text. The tests cover the empty states, the contents of the
 * plan box and the task and conversation lists, the refresh after a save, the buttons that open
 * editor sheets, and how StudentDetailView hosts the tab and the capstone sheet.
 */
#include "placements/views/StudentPlacementView.h"

#include "PlacementWorld.h"
#include "interactions/views/InteractionEditorView.h"
#include "matters/views/MatterEditorView.h"
#include "placements/views/CapstoneDetailsView.h"
#include "placements/views/PlacementPlanEditorView.h"
#include "students/views/StudentDetailView.h"
#include "ui/ContentUnavailableView.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

namespace {

// Collects label texts under root in findChildren order. An empty name matches every label. Labels
// with empty text are skipped, so a blank label does not shift the exact list comparisons below,
// while a label holding only a space is still kept.
QStringList labelTexts(const QWidget* root, const QString& name = {})
{
    QStringList out;
    for (const QLabel* l : root->findChildren<QLabel*>(name))
        if (!l->text().isEmpty())
            out << l->text();
    return out;
}

// Returns the first button whose text matches exactly, or nullptr when there is none.
QAbstractButton* button(const QWidget* root, const QString& text)
{
    for (QAbstractButton* b : root->findChildren<QAbstractButton*>())
        if (b->text() == text)
            return b;
    return nullptr;
}

// Fixes the year and the 10:00 time so dates stay deterministic; for example, at(3, 2) is 2 March
// 2026 at 10:00.
QDateTime at(int month, int day)
{
    return QDateTime(QDate(2026, month, day), QTime(10, 0));
}

} // namespace

class TestStudentPlacementView : public QObject {
    Q_OBJECT

private slots:
    void studentWithNothingShowsEveryEmptyState();
    void planTasksAndConversations();
    void buttonsOpenTheirSheets();
    void detailScreenHostsTheTabAndTheCapstoneSheet();
};

// A student with no plan, tasks or conversations should show every empty state, and the plan
// button should offer to create a plan.
void TestStudentPlacementView::studentWithNothingShowsEveryEmptyState()
{
    PlacementWorld world;
    Student* ana = world.student(QStringLiteral("Ana"), QStringLiteral("Lima"));
    StudentPlacementView view(world.context(), ana->id());
    const QWidget* page = view.widget();
    QCOMPARE(page->findChild<QPushButton*>(QStringLiteral("planButton"))->text(),
             QStringLiteral("Create placement plan"));
    auto* empty = page->findChild<ContentUnavailableView*>(QStringLiteral("noPlacementPlan"));
    QVERIFY(empty);
    QCOMPARE(empty->title(), QStringLiteral("No placement plan yet"));
    // The empty state carries exactly one action, and its text matches the plan button.
    QCOMPARE(empty->actions().size(), 1);
    QCOMPARE(empty->actions().first()->text(), QStringLiteral("Create placement plan"));
    const QStringList texts = labelTexts(page);
    QVERIFY(texts.contains(QStringLiteral("No placement tasks recorded.")));
    QVERIFY(texts.contains(QStringLiteral("These are the same records as the Interactions tab.")));
    QVERIFY(texts.contains(QStringLiteral("No placement conversations recorded.")));
    // No plan group box is built while the student has no plan.
    QVERIFY(!page->findChild<QGroupBox*>(QStringLiteral("placementPlan")));
    // Every control of the page is reached with Tab.
    for (const QAbstractButton* b : page->findChildren<QAbstractButton*>())
        QVERIFY2(b->focusPolicy() & Qt::TabFocus, qPrintable(b->text()));
}

void TestStudentPlacementView::planTasksAndConversations()
{
    PlacementWorld world;
    ModelContext& ctx = world.context();
    Student* ana = world.student(QStringLiteral("Ana"), QStringLiteral("Lima"));
    Partner* bay = world.partner(QStringLiteral("Bay Health"));
    Partner* clinic = world.partner(QStringLiteral("Alder Clinic"));
    bay->setWebsite(QStringLiteral("https://bay.example"));
    // The contact has an empty name and only a phone number. Because it belongs to Bay Health, its
    // phone appears under every Bay Health entry, both confirmed and potential.
    auto* contact = ctx.create<PartnerContact>(QString(), PartnerContactType::other);
    contact->setPhone(QStringLiteral("555-0101"));
    contact->setPartner(bay);
    auto* plan = ctx.create<PlacementPlan>();
    plan->setStudent(ana);
    // Notes made of a single space survive labelTexts, so the expected list contains " " after
    // "Notes".
    plan->setNotes(QStringLiteral(" "));
    plan->setConfirmedPartner(bay);
    // The potential partners are set as Bay then Alder, but the expected labels list Alder Clinic
    // first.
    plan->setPotentialPartners({bay, clinic});
    auto* matter = ctx.create<AdvisingMatter>(QStringLiteral("Co-op search"), MatterCategory::placement);
    matter->setStudent(ana);
    // A task with no due date and an empty assignee renders as "To do ·  · Due: —", with a double
    // space where the assignee would go.
    ctx.create<AdvisingTask>(QStringLiteral("Send résumé"), std::nullopt, QString())->setMatter(matter);
    ctx.create<AdvisingTask>(QStringLiteral("Book interview"), at(3, 2), QStringLiteral("Advisor"))
        ->setMatter(matter);
    // The older call is flagged as a placement conversation directly. The newer meeting has no
    // flag and qualifies only through its link to the placement-category matter.
    auto* older = ctx.create<Interaction>(at(1, 10), InteractionKind::call);
    older->setSubject(QStringLiteral("First call"));
    older->setIsPlacementConversation(true);
    older->setStudent(ana);
    auto* newer = ctx.create<Interaction>(at(2, 10), InteractionKind::meeting);
    newer->setMatters({matter});
    newer->setStudent(ana);
    // Saving before the view is built lets the view read persisted state.
    world.save();

    StudentPlacementView view(ctx, ana->id());
    const QWidget* page = view.widget();
    QCOMPARE(page->findChild<QPushButton*>(QStringLiteral("planButton"))->text(),
             QStringLiteral("Edit plan"));
    const auto* box = page->findChild<QGroupBox*>(QStringLiteral("placementPlan"));
    QVERIFY(box);
    // The box shows fixed fields first: Type Capstone, Status Not started, Target term Not
    // recorded, and Confirmation date "—". These are followed by the confirmed partner and then
    // each potential partner, each with its website and contact phone.
    QCOMPARE(
        labelTexts(box),
        (QStringList{QStringLiteral("Type"), QStringLiteral("Capstone"), QStringLiteral("Status"),
                     QStringLiteral("Not started"), QStringLiteral("Target term"),
                     QStringLiteral("Not recorded"), QStringLiteral("Notes"), QStringLiteral(" "),
                     QStringLiteral("Confirmation date"), QStringLiteral("—"),
                     QStringLiteral("Confirmed partner: Bay Health"), QStringLiteral("https://bay.example"),
                     QStringLiteral("555-0101"), QStringLiteral("Potential partner: Alder Clinic"),
                     QStringLiteral("Potential partner: Bay Health"), QStringLiteral("https://bay.example"),
                     QStringLiteral("555-0101")}));
    QCOMPARE(labelTexts(page, QStringLiteral("taskTitle")),
             (QStringList{QStringLiteral("Book interview"), QStringLiteral("Send résumé")}));
    QVERIFY(labelTexts(page).contains(QStringLiteral("To do ·  · Due: —")));
    // The newer meeting has no subject and appears first as "Untitled interaction", ahead of the
    // older "First call".
    QCOMPARE(labelTexts(page, QStringLiteral("conversationTitle")),
             (QStringList{QStringLiteral("Untitled interaction"), QStringLiteral("First call")}));

    // A change saved elsewhere shows at the next drawing.
    matter->setCategory(MatterCategory::other);
    // Recategorising the matter removes both of its tasks and drops the meeting, which qualified
    // only through that matter. QTRY_VERIFY spins the event loop until the redraw lands.
    world.save();
    QTRY_VERIFY(labelTexts(view.widget()).contains(QStringLiteral("No placement tasks recorded.")));
    QCOMPARE(labelTexts(view.widget(), QStringLiteral("conversationTitle")),
             QStringList{QStringLiteral("First call")});
}

void TestStudentPlacementView::buttonsOpenTheirSheets()
{
    PlacementWorld world;
    Student* ana = world.student(QStringLiteral("Ana"), QStringLiteral("Lima"));
    // The host owns the view, so sheets and focus can be checked through the host's children and
    // focusWidget.
    QWidget host;
    auto* view = new StudentPlacementView(world.context(), ana->id(), &host);
    host.show();

    // The page's only ContentUnavailableView is the missing-plan state, and its single action
    // opens the plan sheet.
    view->widget()->findChild<ContentUnavailableView*>()->actions().first()->click();
    auto* planSheet = qobject_cast<PlacementPlanEditorView*>(view->planEditor());
    QVERIFY(planSheet);
    QCOMPARE(planSheet->heading(), QStringLiteral("Create placement plan"));
    view->widget()->findChild<QPushButton*>(QStringLiteral("planButton"))->click(); // the same sheet
    // Clicking the plan button while the sheet is open must reuse that sheet rather than add a
    // second one.
    QCOMPARE(host.findChildren<PlacementPlanEditorView*>().size(), 1);
    planSheet->save();
    // After save the editor pointer clears, and the page redraws with the plan present.
    QTRY_VERIFY(!view->planEditor());
    QTRY_COMPARE(view->widget()->findChild<QPushButton*>(QStringLiteral("planButton"))->text(),
                 QStringLiteral("Edit plan"));
    // The keyboard focus is back on the (rebuilt) button that opened the sheet.
    QTRY_COMPARE(host.focusWidget(), view->widget()->findChild<QPushButton*>(QStringLiteral("planButton")));

    // A conversation opened from this tab starts as a new draft tied to the student and already
    // marked as a placement conversation.
    button(view->widget(), QStringLiteral("Log conversation"))->click();
    auto* conversation = qobject_cast<InteractionEditorView*>(view->conversationEditor());
    QVERIFY(conversation);
    QCOMPARE(conversation->studentID(), ana->id());
    QVERIFY(conversation->draft().isNew);
    QVERIFY(conversation->draft().isPlacementConversation);
    // Rejecting discards the draft before the matter sheet is tried.
    conversation->reject();

    button(view->widget(), QStringLiteral("New placement matter"))->click();
    auto* matter = qobject_cast<MatterEditorView*>(view->matterEditor());
    QVERIFY(matter);
    // The matter draft is prefilled with the placement category and this student's id.
    QCOMPARE(matter->draft().category, MatterCategory::placement);
    QCOMPARE(matter->draft().studentID, std::optional<QUuid>(ana->id()));
}

void TestStudentPlacementView::detailScreenHostsTheTabAndTheCapstoneSheet()
{
    PlacementWorld world;
    Student* ana = world.student(QStringLiteral("Ana"), QStringLiteral("Lima"));
    // The detail screen builds the placement tab as its current content once that section is
    // selected.
    StudentDetailView detail(world.context(), ana->id());
    detail.setSection(StudentDetailSection::placement);
    auto* tab = qobject_cast<StudentPlacementView*>(detail.currentContent());
    QVERIFY(tab);
    // The tab's links switch the surrounding detail screen's section instead of opening anything
    // themselves.
    button(tab->widget(), QStringLiteral("Open Advising"))->click();
    QCOMPARE(detail.section(), StudentDetailSection::advising);

    detail.setSection(StudentDetailSection::placement);
    // The tab is fetched again because changing section replaces the current content.
    tab = qobject_cast<StudentPlacementView*>(detail.currentContent());
    button(tab->widget(), QStringLiteral("Open Interactions"))->click();
    QCOMPARE(detail.section(), StudentDetailSection::interactions);

    // The capstone button is enabled even though this student has no plan.
    QVERIFY(detail.capstoneButton()->isEnabled());
    detail.capstoneButton()->click();
    detail.capstoneButton()->click(); // brings the open sheet forward
    const auto sheets = detail.findChildren<CapstoneDetailsView*>();
    // Two clicks still leave a single CapstoneDetailsView under the detail screen.
    QCOMPARE(sheets.size(), 1);
    QCOMPARE(sheets.first()->windowTitle(), QStringLiteral("Capstone Details"));
}

// The moc include is needed because the Q_OBJECT test class is declared in this .cpp file.
QTEST_MAIN(TestStudentPlacementView)
#include "tst_studentplacementview.moc"
