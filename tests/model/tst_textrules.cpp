#include "model/TextRules.h"

#include <QtTest>

class TestTextRules : public QObject {
    Q_OBJECT
private slots:
    // The hand-written id text is Qt's canonical form in upper case, for every digit position.
    void uuidTextIsTheUpperCaseCanonicalForm()
    {
        QCOMPARE(uuidText(QUuid()), QStringLiteral("00000000-0000-0000-0000-000000000000"));
        QCOMPARE(uuidText(QUuid::fromString(QStringLiteral("0a1b2c3d-4e5f-6071-8293-a4b5c6d7e8f9"))),
                 QStringLiteral("0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9"));
        for (int i = 0; i < 2000; ++i) {
            const QUuid id = QUuid::createUuid();
            QCOMPARE(uuidText(id), id.toString(QUuid::WithoutBraces).toUpper());
        }
    }
};

QTEST_GUILESS_MAIN(TestTextRules)
#include "tst_textrules.moc"
