#include "ui/OptionalDateField.h"

#include <QApplication>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

// A date typed over the whole field, as the field shows dates, is the date the field keeps; the
// separators typed on the way move through the date's parts and never out of the field.
class TestDateField : public QObject {
    Q_OBJECT
private slots:
    void typedDateIsKept_data()
    {
        QTest::addColumn<int>("components");
        QTest::addColumn<QDateTime>("shown");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QDateTime>("expected");
        const QDateTime startOfMarch3(QDate(2026, 3, 3), QTime(0, 0));
        QTest::newRow("date") << int(OptionalDateField::Components::date) << startOfMarch3 << "Dec 20, 2026"
                              << QDateTime(QDate(2026, 12, 20), QTime(0, 0));
        QTest::newRow("date with a day that could take a second digit")
            << int(OptionalDateField::Components::date) << startOfMarch3 << "Jan 2, 2027"
            << QDateTime(QDate(2027, 1, 2), QTime(0, 0));
        QTest::newRow("date with a one-digit day")
            << int(OptionalDateField::Components::date) << startOfMarch3 << "Feb 7, 2027"
            << QDateTime(QDate(2027, 2, 7), QTime(0, 0));
        QTest::newRow("date and time")
            << int(OptionalDateField::Components::dateAndTime) << QDateTime(QDate(2026, 3, 3), QTime(9, 30))
            << "Dec 20, 2026 3:45 PM" << QDateTime(QDate(2026, 12, 20), QTime(15, 45));
    }
    void typedDateIsKept()
    {
        QFETCH(int, components);
        QFETCH(QDateTime, shown);
        QFETCH(QString, typed);
        QFETCH(QDateTime, expected);

        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* field = new OptionalDateField(QStringLiteral("Due date"),
                                            OptionalDateField::Components(components), &window);
        auto* notes = new QLineEdit(&window);
        layout->addWidget(field);
        layout->addWidget(notes);
        field->setDate(shown);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));

        QDateTimeEdit* picker = field->picker();
        picker->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(picker, typed);
        QCOMPARE(QApplication::focusWidget(), picker);
        QCOMPARE(field->date(), std::optional(expected));
        QVERIFY(notes->text().isEmpty());

        // Tab leaves the field's picker for its Clear button, Shift+Tab comes back.
        QTest::keyClick(picker, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), field->clearButton());
        QTest::keyClick(field->clearButton(), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), picker);
        QCOMPARE(field->date(), std::optional(expected));
    }
};

QTEST_MAIN(TestDateField)
#include "tst_datefield.moc"
