// Editor form sections: bold titles, and fields that start at one column across sections.
#include "ui/FormSection.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QtTest>

class TestFormSection : public QObject {
    Q_OBJECT
private slots:
    // The two labels differ greatly in length, "Email" against "Expected graduation date", so the
    // fields line up only if the label column is shared across sections.
    void titlesAreBoldAndFieldsLineUpAcrossSections()
    {
        QWidget sheet;
        auto* form = new QVBoxLayout(&sheet);
        // add appends a section to the sheet's layout. Only the second call passes a caption, and
        // that section's footer is checked below.
        FormSection contact = FormSection::add(form, QStringLiteral("Contact"));
        FormSection program = FormSection::add(form, QStringLiteral("Program"), QStringLiteral("A caption."));
        auto* email = new QLineEdit;
        auto* graduation = new QLineEdit;
        contact.rows->addRow(QStringLiteral("Email"), email);
        program.rows->addRow(QStringLiteral("Expected graduation date"), graduation);
        // Aligns the label columns of the two sections explicitly, after their rows have been
        // added.
        FormSection::alignLabelColumns({contact, program});
        sheet.resize(600, 300);
        sheet.show();
        QVERIFY(QTest::qWaitForWindowExposed(&sheet));

        for (const FormSection& section : {contact, program})
            QVERIFY(section.header->font().bold());
        QVERIFY(program.footer);
        QVERIFY(!program.footer->font().bold());
        // Compares x positions in the sheet's coordinates, because each field sits inside a
        // different section.
        QCOMPARE(email->mapTo(&sheet, QPoint()).x(), graduation->mapTo(&sheet, QPoint()).x());
    }

    // Shown, a sheet lines up the fields of all its forms without being asked: those of its
    // sections, and those of forms it builds by hand once it keeps them aligned (a nested form
    // included), whichever holds the longest label.
    void shownSheetLinesUpItsForms_data()
    {
        QTest::addColumn<bool>("sections");
        QTest::newRow("form sections") << true;
        QTest::newRow("hand-built forms") << false;
    }
    // Sections are aligned without being asked. Hand-built forms are aligned only after
    // keepLabelColumnsAligned, which runs here before any row is added.
    void shownSheetLinesUpItsForms()
    {
        QFETCH(bool, sections);
        QWidget sheet;
        auto* form = new QVBoxLayout(&sheet);
        QList<QFormLayout*> rows;
        for (int i = 0; i < 2; ++i) {
            if (sections) {
                rows << FormSection::add(form, QStringLiteral("Section %1").arg(i)).rows;
            } else {
                auto* box = new QWidget(&sheet);
                rows << new QFormLayout(box);
                form->addWidget(box);
            }
        }
        if (!sections)
            FormSection::keepLabelColumnsAligned(&sheet);
        auto* title = new QLineEdit;
        auto* date = new QLineEdit;
        auto* student = new QLineEdit;
        rows[0]->addRow(QStringLiteral("Title"), title);
        rows[1]->addRow(QStringLiteral("Date and time of the meeting"), date);
        // The nested form has zero margins and is added as a row of the first form; its field must
        // still meet the same column.
        auto* nested = new QFormLayout;
        nested->setContentsMargins(0, 0, 0, 0);
        nested->addRow(QStringLiteral("Student"), student);
        rows[0]->addRow(nested);
        sheet.resize(600, 300);
        sheet.show();
        QVERIFY(QTest::qWaitForWindowExposed(&sheet));

        // The date row has the longest label, so its field sets the column the other fields must
        // match.
        const int column = date->mapTo(&sheet, QPoint()).x();
        QCOMPARE(title->mapTo(&sheet, QPoint()).x(), column);
        QCOMPARE(student->mapTo(&sheet, QPoint()).x(), column);
    }
};

QTEST_MAIN(TestFormSection)
#include "tst_formsection.moc"
