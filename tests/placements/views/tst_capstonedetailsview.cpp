/*
 * Drives CapstoneDetailsView as a user would and checks that it edits a draft of the student's
 * capstone fields, writing them to the student only when Save succeeds. documentState reduces the
 * document section to the texts of its visible rows, so each check states the whole section in one
 * comparison. The tests cover the partner picker's contents, the refusal of empty documents,
 * removal, and a failed save that leaves the sheet open with the store's message.
 */
#include "TestFiles.h"
#include "placements/views/CapstoneDetailsView.h"

#include "PlacementWorld.h"
#include "ui/ErrorRow.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Which of the document section's rows show: "attached", "none", and the error's text.
QString documentState(const CapstoneDetailsView& sheet)
{
    // isVisibleTo judges visibility relative to the sheet, so the rows can be checked without the
    // sheet being shown.
    QStringList shown;
    if (sheet.attachedName()->isVisibleTo(&sheet))
        shown << QStringLiteral("attached ") + sheet.attachedName()->text();
    if (sheet.removeButton()->isVisibleTo(&sheet))
        shown << QStringLiteral("remove");
    if (sheet.noDocumentLabel()->isVisibleTo(&sheet))
        shown << sheet.noDocumentLabel()->text();
    if (sheet.documentErrorRow()->isVisibleTo(&sheet))
        shown << sheet.documentErrorRow()->text();
    return shown.join(QStringLiteral(" | "));
}

} // namespace

class TestCapstoneDetailsView : public QObject {
    Q_OBJECT

private slots:
    void editsACopyThatCancelLeaves();
    void documentSectionFollowsTheIntake();
    void saveWritesAndFailedSaveKeepsTheSheet();
};

void TestCapstoneDetailsView::editsACopyThatCancelLeaves()
{
    PlacementWorld world;
    Student* ana = world.student(QStringLiteral("Ana"), QStringLiteral("Lima"));
    world.partner(QStringLiteral("Zeta Labs"));
    Partner* harbor = world.partner(QStringLiteral("Harbor Health"));
    ana->setCapstoneTitle(QStringLiteral("Sepsis alerts"));
    ana->setCapstonePartner(harbor);
    world.save();
    QTemporaryDir dir;

    CapstoneDetailsView sheet(world.context(), ana->id());
    sheet.show();
    QCOMPARE(sheet.windowTitle(), QStringLiteral("Capstone Details"));
    QCOMPARE(sheet.titleField()->text(), QStringLiteral("Sepsis alerts"));
    // "No partner", then the store's order.
    QStringList partners;
    for (int i = 0; i < sheet.partnerPicker()->count(); ++i)
        partners << sheet.partnerPicker()->itemText(i);
    QCOMPARE(partners, (QStringList{QStringLiteral("No partner"), QStringLiteral("Zeta Labs"),
                                    QStringLiteral("Harbor Health")}));
    // The picker opens on the student's current partner.
    QCOMPARE(sheet.partnerPicker()->currentText(), QStringLiteral("Harbor Health"));

    QTest::keyClicks(sheet.preceptorField(), QStringLiteral("Dr. Reyes"));
    sheet.partnerPicker()->setCurrentIndex(0);
    // setCurrentIndex alone does not emit activated, which Qt sends only for user choices, so the
    // signal is raised by hand to reach the sheet's handler.
    emit sheet.partnerPicker()->activated(0);
    sheet.importDocument(writeFile(dir, QStringLiteral("plan.pdf"), "%PDF"));
    // The imported document goes into the sheet's draft fields.
    QVERIFY(sheet.fields().hasDocument());
    // Nothing reaches the student before Save, so Cancel leaves it exactly as it was.
    QCOMPARE(ana->preceptor(), QString());
    QCOMPARE(ana->capstonePartner(), harbor);
    QVERIFY(!ana->capstoneDocumentData());
    // The context holds no pending changes either, so Cancel has nothing to undo.
    QVERIFY(!world.context().hasChanges());
    sheet.cancelButton()->click();
    QCOMPARE(sheet.result(), int(QDialog::Rejected));
    QVERIFY(!world.context().hasChanges());
}

void TestCapstoneDetailsView::documentSectionFollowsTheIntake()
{
    PlacementWorld world;
    Student* ana = world.student(QStringLiteral("Ana"), QStringLiteral("Lima"));
    ana->setCapstoneDocumentData(QByteArray("stored"));
    world.save();
    QTemporaryDir dir;

    CapstoneDetailsView sheet(world.context(), ana->id());
    // Stored bytes with no recorded name appear under the generic label.
    QCOMPARE(documentState(sheet), QStringLiteral("attached Uploaded document | remove"));

    // An empty file is refused: the error row appears and the draft keeps the previously stored
    // bytes.
    sheet.importDocument(writeFile(dir, QStringLiteral("empty.pdf"), QByteArray()));
    QCOMPARE(documentState(sheet),
             QStringLiteral("attached Uploaded document | remove | The selected document is empty."));
    QCOMPARE(sheet.fields().documentData, QByteArray("stored"));

    // A non-empty import replaces the draft, clears the error and shows the file's own name.
    sheet.importDocument(writeFile(dir, QStringLiteral("Final Report.docx"), "PK"));
    QCOMPARE(documentState(sheet), QStringLiteral("attached Final Report.docx | remove"));

    sheet.importDocument(writeFile(dir, QStringLiteral("none.txt"), QByteArray()));
    sheet.removeButton()->click();
    // Removing keeps the last refusal shown.
    QCOMPARE(documentState(sheet), QStringLiteral("No document attached. | The selected document is empty."));
    QVERIFY(sheet.chooseButton()->isVisibleTo(&sheet));
    // Removing changes only the draft; the student keeps the stored bytes until Save.
    QCOMPARE(ana->capstoneDocumentData(), QByteArray("stored"));
}

void TestCapstoneDetailsView::saveWritesAndFailedSaveKeepsTheSheet()
{
    PlacementWorld world;
    Student* ana = world.student(QStringLiteral("Ana"), QStringLiteral("Lima"));
    QTemporaryDir dir;
    ModelContext& ctx = world.context();
    // Every save through this context now fails, so the first Save click takes the error path.
    ctx.setSaveFailureForTesting(true);
    // The store's own words, with no prefix.
    const QString expected = QStringLiteral("Couldn't save changes to the data store: The save was refused.");

    CapstoneDetailsView sheet(ctx, ana->id());
    sheet.show();
    QTest::keyClicks(sheet.titleField(), QStringLiteral("Readmission model"));
    sheet.importDocument(writeFile(dir, QStringLiteral("proposal.pdf"), "%PDF-1.7"));
    sheet.saveButton()->click();
    // A failed save keeps the sheet open with the typed title and document still in the draft, and
    // leaves both the student and the context unchanged.
    QVERIFY(sheet.isVisible());
    QCOMPARE(sheet.errorText(), expected);
    QCOMPARE(sheet.titleField()->text(), QStringLiteral("Readmission model"));
    QCOMPARE(ana->capstoneTitle(), QString());
    QVERIFY(!ana->capstoneDocumentData());
    QVERIFY(!ctx.hasChanges());

    ctx.setSaveFailureForTesting(false);
    // Once saves succeed, the same draft is written: the title, the document bytes and the
    // imported file's name.
    sheet.saveButton()->click();
    QCOMPARE(sheet.result(), int(QDialog::Accepted));
    QCOMPARE(ana->capstoneTitle(), QStringLiteral("Readmission model"));
    QCOMPARE(ana->capstoneDocumentData(), QByteArray("%PDF-1.7"));
    QCOMPARE(ana->capstoneDocumentName(), QStringLiteral("proposal.pdf"));
}

QTEST_MAIN(TestCapstoneDetailsView)
#include "tst_capstonedetailsview.moc"
