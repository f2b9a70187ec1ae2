#include "app/views/FeatureTourView.h"
#include "app/views/FeatureTourWindow.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>

class TestFeatureTour : public QObject {
    Q_OBJECT

    static void goTo(FeatureTourView& tour, int index)
    {
        while (tour.index() < index)
            tour.nextButton()->click();
    }

private slots:
    void buttonsFollowThePosition_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("previousEnabled");
        QTest::addColumn<QString>("primary");
        QTest::newRow("first slide") << 0 << false << "Get Started";
        QTest::newRow("second slide") << 1 << true << "Next";
        QTest::newRow("ninth slide") << 8 << true << "Next";
        QTest::newRow("last slide") << 9 << true << "Done";
    }
    void buttonsFollowThePosition()
    {
        QFETCH(int, index);
        QFETCH(bool, previousEnabled);
        QFETCH(QString, primary);
        FeatureTourView tour;
        goTo(tour, index);
        QCOMPARE(tour.index(), index);
        QCOMPARE(tour.previousButton()->isEnabled(), previousEnabled);
        QCOMPARE(tour.nextButton()->text(), primary);
    }

    void pagingStopsAtBothEnds()
    {
        FeatureTourView tour;
        tour.previous();
        QCOMPARE(tour.index(), 0);
        goTo(tour, 9);
        QCOMPARE(tour.currentSlide(), FeatureTourSlide::importExport);
        tour.next();
        QCOMPARE(tour.index(), 9);
        tour.previousButton()->click();
        QCOMPARE(tour.currentSlide(), FeatureTourSlide::academicCalendar);
    }

    void doneAndReturnCloseOnlyOnTheLastSlide()
    {
        FeatureTourView tour;
        tour.show();
        QVERIFY(QTest::qWaitForWindowActive(&tour));
        QSignalSpy done(&tour, &FeatureTourView::doneRequested);
        QTest::keyClick(&tour, Qt::Key_Return);
        QCOMPARE(done.count(), 0);
        QCOMPARE(tour.index(), 0); // Return is not a shortcut for Next
        goTo(tour, 9);
        QTest::keyClick(&tour, Qt::Key_Return);
        QCOMPARE(done.count(), 1);
        tour.nextButton()->click();
        QCOMPARE(done.count(), 2);
    }

    // Return presses the focused button, also on the last slide, where it is Done's shortcut.
    void returnPressesTheFocusedButton()
    {
        FeatureTourView tour;
        tour.show();
        QVERIFY(QTest::qWaitForWindowActive(&tour));
        QSignalSpy done(&tour, &FeatureTourView::doneRequested);
        tour.nextButton()->setFocus();
        QTest::keyClick(tour.nextButton(), Qt::Key_Return);
        QCOMPARE(tour.index(), 1);
        goTo(tour, 9);
        tour.previousButton()->setFocus();
        QTest::keyClick(tour.previousButton(), Qt::Key_Enter);
        QCOMPARE(tour.index(), 8);
        QCOMPARE(done.count(), 0);
        goTo(tour, 9);
        tour.nextButton()->setFocus();
        QTest::keyClick(tour.nextButton(), Qt::Key_Return);
        QCOMPARE(done.count(), 1);
    }

    void escapeClosesTheWindow()
    {
        FeatureTourWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QTest::keyClick(&window, Qt::Key_Escape);
        QVERIFY(!window.isVisible());
    }

    // Every slide's whole text shows, at the window's default size and its smallest, also in a
    // larger desktop font: the label is as tall as its text needs at its width, and it ends above
    // the control bar.
    void everySlideShowsItsWholeText_data()
    {
        QTest::addColumn<bool>("smallest");
        QTest::addColumn<qreal>("fontScale");
        QTest::newRow("default size") << false << 1.0;
        QTest::newRow("smallest size") << true << 1.0;
        QTest::newRow("default size, larger font") << false << 1.3;
    }
    void everySlideShowsItsWholeText()
    {
        QFETCH(bool, smallest);
        QFETCH(qreal, fontScale);
        const QFont font = QApplication::font();
        QFont scaled = font;
        scaled.setPointSizeF(font.pointSizeF() * fontScale);
        QApplication::setFont(scaled);
        const auto restore = qScopeGuard([&] { QApplication::setFont(font); });
        FeatureTourWindow window;
        if (smallest)
            window.resize(window.minimumSize());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        FeatureTourView& tour = *window.tour();
        const int barTop = tour.nextButton()->parentWidget()->y();
        for (int index = 1; index < allFeatureTourSlides().size(); ++index) {
            goTo(tour, index); // the welcome slide is a picture
            const QString title = slideTitle(tour.currentSlide());
            const auto* detail = tour.slideWidget()->findChild<QLabel*>(QStringLiteral("slideDetail"));
            QVERIFY2(detail, qPrintable(title));
            QVERIFY(detail->text().contains(slideDetail(tour.currentSlide()).toHtmlEscaped()));
            QTRY_VERIFY2(detail->height() >= detail->heightForWidth(detail->width()), qPrintable(title));
            QVERIFY2(detail->mapTo(&tour, QPoint(0, detail->height())).y() <= barTop, qPrintable(title));
        }
    }

    void slideTints()
    {
        QCOMPARE(slideTint(FeatureTourSlide::needsContact), Theme::berry);
        QCOMPARE(slideTint(FeatureTourSlide::tracker), Theme::blue);
        QCOMPARE(slideTint(FeatureTourSlide::importExport), Theme::green);
        QCOMPARE(slideTint(FeatureTourSlide::catalog), Theme::teal);
        QCOMPARE(slideTitle(FeatureTourSlide::welcome), QStringLiteral("Lumaro"));
        QCOMPARE(allFeatureTourSlides().size(), 10);
    }
};

QTEST_MAIN(TestFeatureTour)
#include "tst_featuretour.moc"
