// Every date field of the application is the one shared field (ui/DateTimeField, or
// ui/OptionalDateField for an optional date), which takes a whole typed date and never turns an
// impossible one into another day. This test reads every source file outside src/ui/ and names
// each one that builds a date editor of its own.

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

class TestDateFields : public QObject {
    Q_OBJECT
private slots:
    void everyDateFieldIsTheSharedOne()
    {
        static const QRegularExpression ownEditor(QStringLiteral(R"(\bQ(DateEdit|DateTimeEdit|TimeEdit)\b)"));
        const QDir src(QStringLiteral(ORVANE_SOURCE_DIR "/src"));
        QStringList found;
        QDirIterator it(src.path(), {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QString relative = src.relativeFilePath(path);
            if (relative.startsWith(QStringLiteral("ui/")))
                continue;
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QString text = QString::fromUtf8(file.readAll());
            for (auto match = ownEditor.globalMatch(text); match.hasNext();)
                found << relative + u": " + match.next().captured();
        }
        found.sort();
        QVERIFY2(found.isEmpty(), qPrintable(found.join(u'\n')));
    }
};

QTEST_APPLESS_MAIN(TestDateFields)
#include "tst_datefields.moc"
