// Every date field of the application is the one shared field (ui/DateTimeField, or
// ui/OptionalDateField for an optional date), which takes a whole typed date and never turns an
// impossible one into another day. This test reads every source file outside src/ui/ and names
// each one that builds a date editor of its own.

#include "SourceScan.h"

#include <QRegularExpression>
#include <QTest>

class TestDateFields : public QObject {
    Q_OBJECT
private slots:
    void everyDateFieldIsTheSharedOne()
    {
        static const QRegularExpression ownEditor(QStringLiteral(R"(\bQ(DateEdit|DateTimeEdit|TimeEdit)\b)"));
        const QStringList found =
            sourceMatches(QStringLiteral(ORVANE_SOURCE_DIR "/src"), ownEditor,
                          [](const QString& relative) { return relative.startsWith(QStringLiteral("ui/")); });
        QVERIFY2(found.isEmpty(), qPrintable(found.join(u'\n')));
    }
};

QTEST_APPLESS_MAIN(TestDateFields)
#include "tst_datefields.moc"
