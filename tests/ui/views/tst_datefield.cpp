#include "ui/OptionalDateField.h"

#include <QApplication>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPushButton>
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

        // Clear hands the focus back to "Set date", not on to the next control.
        QTest::keyClick(picker, Qt::Key_Tab);
        QTest::keyClick(field->clearButton(), Qt::Key_Space);
        QCOMPARE(field->date(), std::nullopt);
        QCOMPARE(QApplication::focusWidget(), field->setDateButton());
    }

    // AM or PM typed on the AM/PM part, selected, goes there, though A also begins a month.
    void amPmPartTakesItsLetters_data()
    {
        QTest::addColumn<QTime>("shown");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QTime>("expected");
        QTest::newRow("P for PM") << QTime(9, 15) << QStringLiteral("PM") << QTime(21, 15);
        QTest::newRow("A for AM") << QTime(21, 15) << QStringLiteral("AM") << QTime(9, 15);
    }
    void amPmPartTakesItsLetters()
    {
        QFETCH(QTime, shown);
        QFETCH(QString, typed);
        QFETCH(QTime, expected);

        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* field = new OptionalDateField(QStringLiteral("Graduation Date"),
                                            OptionalDateField::Components::dateAndTime, &window);
        layout->addWidget(field);
        const QDate day(2026, 3, 3);
        field->setDate(QDateTime(day, shown));
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));

        field->picker()->setFocus(Qt::TabFocusReason);
        field->picker()->setSelectedSection(QDateTimeEdit::AmPmSection);
        for (const QChar c : typed)
            QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
        QCOMPARE(field->date(), std::optional(QDateTime(day, expected)));
        QCOMPARE(QApplication::focusWidget(), field->picker());
    }
};

QTEST_MAIN(TestDateField)
#include "tst_datefield.moc"
