// A date field takes only the dates every export carries: none after the last second of the year
// 9999 in UTC, whatever the time zone, so that a date the advisor sets is one that a backup writes
// and restores as it is, never one it refuses or moves.

#include "ZoneScope.h"
#include "exchange/CellCodecs.h"
#include "ui/DateTimeField.h"

#include <QApplication>
#include <QTest>
#include <QVBoxLayout>

class TestDateFieldRange : public QObject {
    Q_OBJECT
private slots:
    void lastDateIsTheFilesLast_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QString>("shown");   // the field's last date
        QTest::addColumn<QString>("written"); // … as the files write it
        QTest::newRow("New York") << QByteArray("America/New_York") << "Dec 31, 9999 6:59 PM"
                                  << "9999-12-31T23:59:59Z";
        QTest::newRow("Pago Pago") << QByteArray("Pacific/Pago_Pago") << "Dec 31, 9999 12:59 PM"
                                   << "9999-12-31T23:59:59Z";
        QTest::newRow("UTC") << QByteArray("UTC") << "Dec 31, 9999 11:59 PM"
                             << "9999-12-31T23:59:59Z";
        // East of Greenwich the date edit's own last second comes first.
        QTest::newRow("Tokyo") << QByteArray("Asia/Tokyo") << "Dec 31, 9999 11:59 PM"
                               << "9999-12-31T14:59:59Z";
        QTest::newRow("Kiritimati") << QByteArray("Pacific/Kiritimati") << "Dec 31, 9999 11:59 PM"
                                    << "9999-12-31T09:59:59Z";
    }
    // The field's first and last dates are written and read back as they are; a later date given
    // to it (as the calendar or a step would) stops at the last.
    void lastDateIsTheFilesLast()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QString, shown);
        QFETCH(QString, written);
        const ZoneScope scope(zone);

        DateTimeField field(DateTimeField::Components::dateAndTime);
        const QDateTime last = field.maximumDateTime();
        QCOMPARE(field.locale().toString(last, field.displayFormat()), shown);
        QCOMPARE(CSV::dateText(last), written);
        QCOMPARE(CSV::parseDate(written).value.toSecsSinceEpoch(), last.toSecsSinceEpoch());
        QVERIFY(CSV::isWritableDate(field.minimumDateTime()));

        field.setDateTime(QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59), Qt::LocalTime).addDays(1));
        QCOMPARE(field.dateTime(), last);
        QCOMPARE(CSV::dateText(field.dateTime()), written);
    }

    // In New York the last hours of Dec 31, 9999 are in the year 10000 in UTC: typed, the field
    // keeps its date and says why; a minute before them is taken.
    void typedDatePastTheFilesIsRefused()
    {
        const ZoneScope scope("America/New_York");
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* field = new DateTimeField(DateTimeField::Components::dateAndTime, &window);
        const QDateTime before(QDate(2026, 3, 3), QTime(9, 15));
        field->setDateTime(before);
        layout->addWidget(field->withHint());
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));

        field->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(field, QStringLiteral("Dec 31, 9999 7:00 PM"));
        QCOMPARE(field->dateTime(), before);
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(field->hint(),
                 QStringLiteral("“Dec\u00A031,\u00A09999\u00A07:00\u00A0PM” is outside the dates "
                                "this field takes; it keeps Mar\u00A03,\u00A02026\u00A09:15\u00A0AM."));

        field->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(field, QStringLiteral("Dec 31, 9999 6:59 PM"));
        QCOMPARE(CSV::dateText(field->dateTime()), QStringLiteral("9999-12-31T23:59:00Z"));
        QVERIFY(field->hint().isEmpty());
    }
};

QTEST_MAIN(TestDateFieldRange)
#include "tst_datefieldrange.moc"
