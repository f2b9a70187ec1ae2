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
    void titlesAreBoldAndFieldsLineUpAcrossSections()
    {
        QWidget sheet;
        auto* form = new QVBoxLayout(&sheet);
        FormSection contact = FormSection::add(form, QStringLiteral("Contact"));
        FormSection program = FormSection::add(form, QStringLiteral("Program"), QStringLiteral("A caption."));
        auto* email = new QLineEdit;
        auto* graduation = new QLineEdit;
        contact.rows->addRow(QStringLiteral("Email"), email);
        program.rows->addRow(QStringLiteral("Expected graduation date"), graduation);
        FormSection::alignLabelColumns({contact, program});
        sheet.resize(600, 300);
        sheet.show();
        QVERIFY(QTest::qWaitForWindowExposed(&sheet));

        for (const FormSection& section : {contact, program})
            QVERIFY(section.header->font().bold());
        QVERIFY(program.footer);
        QVERIFY(!program.footer->font().bold());
        QCOMPARE(email->mapTo(&sheet, QPoint()).x(), graduation->mapTo(&sheet, QPoint()).x());
    }
};

QTEST_MAIN(TestFormSection)
#include "tst_formsection.moc"
