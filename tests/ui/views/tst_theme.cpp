#include "ui/StatusBadge.h"
#include "ui/Theme.h"
#include "ui/ThemedProgressMeter.h"

#include <QApplication>
#include <QTest>

class TestTheme : public QObject {
    Q_OBJECT

    static QPalette lightPalette()
    {
        QPalette p;
        p.setColor(QPalette::Window, QColor(0xF0, 0xF0, 0xF0));
        p.setColor(QPalette::WindowText, Qt::black);
        return p;
    }

private slots:
    void coloursFollowThePalette_data()
    {
        QTest::addColumn<Theme::Color>("color");
        QTest::addColumn<QString>("light");
        QTest::addColumn<QString>("dark");
        QTest::newRow("berry") << Theme::berry << "#b7245c"
                               << "#e5608f";
        QTest::newRow("blue") << Theme::blue << "#4a6fa5"
                              << "#8fb0e6";
        QTest::newRow("green") << Theme::green << "#2f855a"
                               << "#5cc48c";
        QTest::newRow("teal") << Theme::teal << "#247ba0"
                              << "#4fb0d6";
        QTest::newRow("ink") << Theme::ink << "#0f172a"
                             << "#f1f5f9";
        QTest::newRow("red") << Theme::red << "#c8102f"
                             << "#ff6b7f";
        QTest::newRow("surface: white, then not black") << Theme::surface << "#ffffff"
                                                        << "#1e222d";
        QTest::newRow("amber") << Theme::amber << "#8a5b13"
                               << "#e0b15f";
    }
    void coloursFollowThePalette()
    {
        QFETCH(Theme::Color, color);
        QFETCH(QString, light);
        QFETCH(QString, dark);
        QCOMPARE(color.resolve(lightPalette()).name(), light);
        QCOMPARE(color.resolve(Theme::darkPalette()).name(), dark);
        QCOMPARE(color.resolve(lightPalette()).alpha(), 255);
    }

    void widgetInADarkPaletteGetsDarkValuesWhileTheAppIsLight()
    {
        QApplication::setPalette(lightPalette());
        QWidget lightParent;
        QWidget* darkChild = new QWidget(&lightParent);
        darkChild->setPalette(Theme::darkPalette());
        QCOMPARE(Theme::teal.resolve(&lightParent).name(), QStringLiteral("#247ba0"));
        QCOMPARE(Theme::teal.resolve(darkChild).name(), QStringLiteral("#4fb0d6"));

        // Switching the application palette switches every widget that follows it.
        QApplication::setPalette(Theme::darkPalette());
        QCoreApplication::processEvents();
        QCOMPARE(Theme::surface.resolve(&lightParent).name(), QStringLiteral("#1e222d"));
        QApplication::setPalette(lightPalette());
        QCoreApplication::processEvents();
        QCOMPARE(Theme::surface.resolve(&lightParent).name(), QStringLiteral("#ffffff"));
    }

    void badgeWithoutSymbolHasNoLeadingGap()
    {
        StatusBadge plain(QStringLiteral("Overdue"), Theme::red);
        StatusBadge withSymbol(QStringLiteral("Overdue"), Theme::red, QStringLiteral("bell.badge"));
        const int textWidth = QFontMetrics(plain.font()).horizontalAdvance(QStringLiteral("Overdue"));
        QVERIFY(plain.sizeHint().width() <= textWidth + 16);
        QVERIFY(withSymbol.sizeHint().width() > plain.sizeHint().width());
    }

    void meterClampsItsFraction_data()
    {
        QTest::addColumn<double>("fraction");
        QTest::addColumn<double>("shown");
        QTest::newRow("above one draws full") << 1.5 << 1.0;
        QTest::newRow("negative draws empty") << -0.2 << 0.0;
        QTest::newRow("inside unchanged") << 0.4 << 0.4;
        QTest::newRow("NaN draws empty") << qQNaN() << 0.0;
    }
    void meterClampsItsFraction()
    {
        QFETCH(double, fraction);
        QFETCH(double, shown);
        Theme::setReduceMotion(true);
        ThemedProgressMeter meter(fraction, Theme::teal);
        QCOMPARE(meter.shownFraction(), 0.0); // not appeared yet
        meter.show();
        QCOMPARE(meter.shownFraction(), shown);
        Theme::setReduceMotion(false);
    }
};

QTEST_MAIN(TestTheme)
#include "tst_theme.moc"
