#include "ui/WrappingLabel.h"

#include "ui/DisplayText.h"
#include "ui/ElidedLabel.h"
#include "ui/LineLimitedLabel.h"
#include "ui/LinkButton.h"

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

    // Record text of any length is laid out only up to the display limit, by every label of record
    // text; a cut never splits a character made of two UTF-16 units.
    void recordTextIsClampedForDisplay()
    {
        const QString fits(maxDisplayedCharacters, u'a');
        QCOMPARE(displayText(fits), fits);
        const QString huge = QString(maxDisplayedCharacters - 2, u'a') + QStringLiteral("\U0001F600") +
                             QString(1'000'000, u'b');
        const QString shown = QString(maxDisplayedCharacters - 2, u'a') + u'\u2026';
        QCOMPARE(displayText(huge), shown);
        const QString plain(maxDisplayedCharacters + 1, u'c');
        QCOMPARE(displayText(plain), QString(maxDisplayedCharacters - 1, u'c') + u'\u2026');

        WrappingLabel wrapping(huge);
        QCOMPARE(wrapping.text(), shown);
        wrapping.setText(plain);
        QCOMPARE(wrapping.text().size(), maxDisplayedCharacters);
        ElidedLabel elided;
        elided.setFullText(huge);
        QCOMPARE(elided.fullText(), shown);
        LineLimitedLabel limited(3);
        limited.setFullText(huge);
        QCOMPARE(limited.fullText(), shown);
    }

    // A link measures, shortens and paints what a one-line label shows of the same text, whatever
    // its length: its size hint is that text's width, never the whole text's, and its tooltip is
    // what a label shows of its address, while it opens the whole address.
    void aLinkLaysOutWhatALabelShows_data()
    {
        QTest::addColumn<qsizetype>("length");
        QTest::addColumn<bool>("elides");
        QTest::newRow("a megabyte") << qsizetype(1'000'000) << false;
        QTest::newRow("a megabyte, shortened") << qsizetype(1'000'000) << true;
        QTest::newRow("ten megabytes") << qsizetype(10'000'000) << false;
    }
    void aLinkLaysOutWhatALabelShows()
    {
        QFETCH(qsizetype, length);
        QFETCH(bool, elides);
        const QString huge = QStringLiteral("R&D ") + QString(length, u'w');
        const QUrl address(QStringLiteral("https://example.edu/") + huge);
        LinkButton link(huge, address);
        link.setElidesText(elides);
        ElidedLabel label;
        label.setFullText(huge);

        const int shownWidth = wholeTextWidth(label.fullText(), link.font());
        QVERIFY(link.sizeHint().width() >= shownWidth);
        QVERIFY(link.sizeHint().width() < shownWidth + link.fontMetrics().averageCharWidth());
        link.resize(elides ? 300 : link.sizeHint().width(), link.sizeHint().height());
        QVERIFY(!link.grab().isNull());
        if (elides) {
            QVERIFY(link.shownText().endsWith(u'\u2026'));
            QVERIFY(label.fullText().startsWith(link.shownText().chopped(1)));
        } else {
            QCOMPARE(link.shownText(), label.fullText());
        }
        QCOMPARE(link.url(), address);
        QCOMPARE(link.toolTip(), displayText(address.toString()));
    }
};

QTEST_MAIN(TestWrappingLabel)
#include "tst_wrappinglabel.moc"
