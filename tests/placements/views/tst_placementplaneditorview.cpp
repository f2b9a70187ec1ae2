/*
 * Drives the placement plan editor sheet against a PlacementWorld store. Each test builds a fresh
 * world with one student, opens the sheet on that student's id, works its pickers, fields and
 * buttons as a user would, and then reads back what the store holds. The sheet reads the store
 * when it is built, so a second sheet opened after a save shows the saved plan in edit mode.
 * Partner choices and toggles are rebuilt when the store gains a partner, and a forced save
 * failure keeps the sheet open with the store's own message.
 */
#include "placements/views/PlacementPlanEditorView.h"

#include "ComboTexts.h"
#include "PlacementWorld.h"
#include "ui/DisclosureGroup.h"
#include "ui/GrowingTextEdit.h"
#include "ui/OptionalDateField.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

namespace {

// What a refused save of the store says.
const QString refusedSave = QStringLiteral("Couldn't save changes to the data store: The save was refused.");

} // namespace

// Each private slot is one QtTest case, and QTEST_MAIN runs them in declaration order, each on a
// world of its own.
class TestPlacementPlanEditorView : public QObject {
    Q_OBJECT

private slots:
    void createsThePlanThenEditsIt();
    void partnerChoicesFollowTheStore();
    void failedSaveKeepsTheSheetThenCancelWritesNothing();
};

void TestPlacementPlanEditorView::createsThePlanThenEditsIt()
{
    PlacementWorld world;
    Student* ana = world.student(QStringLiteral("Ana"), QStringLiteral("Lima"));
    {
        PlacementPlanEditorView sheet(world.context(), ana->id());
        QCOMPARE(sheet.heading(), QStringLiteral("Create placement plan"));
        QCOMPARE(sheet.kindPicker()->currentText(), QStringLiteral("Capstone"));
        // Seven status choices, so an added or dropped status fails here.
        QCOMPARE(comboTexts(sheet.statusPicker()).size(), 7);
        QCOMPARE(sheet.statusPicker()->currentText(), QStringLiteral("Not started"));
        // No partners: only "None", and the caption in place of the group.
        QCOMPARE(comboTexts(sheet.confirmedPartnerPicker()), QStringList{QStringLiteral("None")});
        QCOMPARE(sheet.potentialPartnersGroup(), nullptr);
        QVERIFY(sheet.noPartnersLabel());
        QCOMPARE(sheet.noPartnersLabel()->text(),
                 QStringLiteral(
                     "No community partners registered yet. Add organizations on the Partners screen."));

        // Index 1 of the kind picker and index 2 of the status picker read back below as
        // PlacementKind::coop and PlacementStatus::applying.
        sheet.kindPicker()->setCurrentIndex(1);
        sheet.statusPicker()->setCurrentIndex(2);
        // The target term is stored trimmed ("Spring 2027"), but the interests keep their spaces
        // as typed (" telehealth "), as the checks after the save show.
        QTest::keyClicks(sheet.targetTermField(), QStringLiteral("  Spring 2027 "));
        QTest::keyClicks(sheet.interestsField(), QStringLiteral(" telehealth "));
        sheet.show();
        sheet.saveButton()->click();
        // The sheet is shown before Save, and a successful save accepts the dialog.
        QCOMPARE(sheet.result(), int(QDialog::Accepted));
    }
    const PlacementPlan* plan = ana->placementPlan();
    QVERIFY(plan);
    QCOMPARE(plan->kind(), PlacementKind::coop);
    QCOMPARE(plan->status(), PlacementStatus::applying);
    QCOMPARE(plan->targetTerm(), QStringLiteral("Spring 2027"));
    QCOMPARE(plan->interests(), QStringLiteral(" telehealth "));
    // A successful save leaves no pending changes in the context.
    QVERIFY(!world.context().hasChanges());

    // A second sheet on the same student finds the stored plan and opens in edit mode with every
    // saved value in place.
    PlacementPlanEditorView again(world.context(), ana->id());
    QCOMPARE(again.heading(), QStringLiteral("Edit placement plan"));
    QCOMPARE(again.kindPicker()->currentText(), QStringLiteral("Co-op"));
    QCOMPARE(again.statusPicker()->currentText(), QStringLiteral("Applying"));
    QCOMPARE(again.targetTermField()->text(), QStringLiteral("Spring 2027"));
    QCOMPARE(again.interestsField()->toPlainText(), QStringLiteral(" telehealth "));
}

void TestPlacementPlanEditorView::partnerChoicesFollowTheStore()
{
    PlacementWorld world;
    Student* ana = world.student(QStringLiteral("Ana"), QStringLiteral("Lima"));
    world.partner(QStringLiteral("Clinic 10"));
    world.partner(QStringLiteral("Clinic 2"));
    // A partner with an empty name, listed as "Untitled partner" in the picker.
    world.partner(QString());
    PlacementPlanEditorView sheet(world.context(), ana->id());
    // None comes first, then the untitled partner, then names in number-aware order, so "Clinic 2"
    // precedes "Clinic 10" though it was added later.
    QCOMPARE(comboTexts(sheet.confirmedPartnerPicker()),
             (QStringList{QStringLiteral("None"), QStringLiteral("Untitled partner"),
                          QStringLiteral("Clinic 2"), QStringLiteral("Clinic 10")}));
    DisclosureGroup* group = sheet.potentialPartnersGroup();
    QVERIFY(group);
    QVERIFY(!group->isExpanded());
    QCOMPARE(group->title(), QStringLiteral("Potential partners (0 selected)"));

    // Three on, one off again: two selected.
    group->toggleButton()->click();
    const QList<QCheckBox*> toggles = sheet.potentialPartnerToggles();
    // One toggle per partner, in the picker's order without None: untitled, Clinic 2, Clinic 10.
    QCOMPARE(toggles.size(), 3);
    // Once open, Tab goes from the group's title through its toggles.
    QCOMPARE(group->toggleButton()->nextInFocusChain(), toggles.first());
    // Skips widgets that take no Tab focus, so the check lands on the next real Tab stop after the
    // last toggle.
    QWidget* next = toggles.last()->nextInFocusChain();
    while (next && !(next->focusPolicy() & Qt::TabFocus))
        next = next->nextInFocusChain();
    QCOMPARE(next, sheet.confirmationDateField()->setDateButton());
    // All three on, then Clinic 2 off again, leaving the untitled partner and Clinic 10 selected,
    // which is what the title counts.
    for (QCheckBox* toggle : toggles)
        toggle->click();
    toggles.at(1)->click();
    QCOMPARE(group->title(), QStringLiteral("Potential partners (2 selected)"));
    sheet.confirmedPartnerPicker()->setCurrentIndex(3);
    // setCurrentIndex does not emit activated, which QComboBox sends only for user choices, so the
    // signal is sent by hand for the sheet to take the choice.
    emit sheet.confirmedPartnerPicker()->activated(3);

    // A partner added elsewhere shows up in its place; the open group stays open.
    world.partner(QStringLiteral("Clinic 3"));
    // QTRY waits for the rebuild after the store change. Clinic 3 sorts between Clinic 2 and
    // Clinic 10, so it takes index 2 and Clinic 10's checked toggle moves to index 3; the choices
    // made before survive the rebuild.
    QTRY_COMPARE(sheet.potentialPartnerToggles().size(), 4);
    QVERIFY(sheet.potentialPartnersGroup()->isExpanded());
    QCOMPARE(sheet.potentialPartnerToggles().at(2)->text(), QStringLiteral("Clinic 3"));
    QCOMPARE(sheet.confirmedPartnerPicker()->currentText(), QStringLiteral("Clinic 10"));
    QVERIFY(sheet.potentialPartnerToggles().at(3)->isChecked());

    // Saved through the method, not the button.
    sheet.save();
    const PlacementPlan* plan = ana->placementPlan();
    QVERIFY(plan);
    QCOMPARE(plan->confirmedPartner()->name(), QStringLiteral("Clinic 10"));
    QStringList potential;
    for (const Partner* p : plan->potentialPartners())
        potential.append(p->name());
    // The untitled partner reads back as an empty name, in the same order as the toggles.
    QCOMPARE(potential, (QStringList{QString(), QStringLiteral("Clinic 10")}));
}

void TestPlacementPlanEditorView::failedSaveKeepsTheSheetThenCancelWritesNothing()
{
    PlacementWorld world;
    Student* ana = world.student(QStringLiteral("Ana"), QStringLiteral("Lima"));
    // Every save from here on is refused by the context.
    world.context().setSaveFailureForTesting(true);
    const QString expected = refusedSave;

    PlacementPlanEditorView sheet(world.context(), ana->id());
    sheet.show();
    QTest::keyClicks(sheet.targetTermField(), QStringLiteral("Fall 2026"));
    sheet.saveButton()->click();
    // A refused save does not accept the dialog, and the typed text stays in its field.
    QVERIFY(sheet.isVisible());
    QCOMPARE(sheet.errorText(), expected); // the store's own words, no prefix
    QCOMPARE(sheet.saveError(), std::optional<QString>(expected));
    QCOMPARE(sheet.targetTermField()->text(), QStringLiteral("Fall 2026"));
    QCOMPARE(ana->placementPlan(), nullptr);
    // Nothing was created, so the sheet stays in create mode.
    QCOMPARE(sheet.heading(), QStringLiteral("Create placement plan"));

    sheet.cancelButton()->click();
    QCOMPARE(sheet.result(), int(QDialog::Rejected));
    QCOMPARE(ana->placementPlan(), nullptr);
    // After the cancel the store holds no plan at all.
    QCOMPARE(world.context().fetchCount<PlacementPlan>().value(), qsizetype(0));
}

QTEST_MAIN(TestPlacementPlanEditorView)
#include "tst_placementplaneditorview.moc"
