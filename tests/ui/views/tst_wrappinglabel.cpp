#include "ui/WrappingLabel.h"

#include <QTest>

// The remembered heights must never outlive the text or font they were measured for.
class TestWrappingLabel : public QObject {
    Q_OBJECT
private slots:
    void heightsFollowTextAndFont()
    {
        WrappingLabel label(QStringLiteral("short"));
        QLabel reference;
        reference.setWordWrap(true);
        const QString longText =
            QStringLiteral("a much longer text that has to wrap onto several lines at this width");
        const int oneLine = label.heightForWidth(120);

        static_cast<QLabel&>(label).setText(longText); // through the base class, as callers may
        reference.setText(longText);
        QCOMPARE(label.heightForWidth(120), reference.heightForWidth(120));
        QVERIFY(label.heightForWidth(120) > oneLine);

        QFont bigger = label.font();
        bigger.setPointSizeF(bigger.pointSizeF() * 2);
        label.setFont(bigger);
        reference.setFont(bigger);
        QCOMPARE(label.heightForWidth(120), reference.heightForWidth(120));
    }
};

QTEST_MAIN(TestWrappingLabel)
#include "tst_wrappinglabel.moc"
