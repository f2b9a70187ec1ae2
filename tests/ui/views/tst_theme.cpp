/*
 * Checks the Theme colours, motion curves and two themed widgets. Each Theme::Color resolves to
 * one value against a light palette and another against Theme::darkPalette. It resolves either
 * from a palette given directly or from a widget's own palette, which follows the application
 * palette unless the widget sets its own. The easing and spring curves are sampled and compared
 * with the values an ease-out cubic and an underdamped spring give. StatusBadge is checked for
 * width, and ThemedProgressMeter for clamping its fraction, with reduce-motion switched on around
 * that check.
 */
#include "ui/StatusBadge.h"
#include "ui/Theme.h"
#include "ui/ThemedProgressMeter.h"

#include <QApplication>
#include <QTest>

#include <cmath>
#include <numbers>

class TestTheme : public QObject {
    Q_OBJECT

    static QPalette lightPalette()
    {
        // Window and WindowText are the only roles set: a light window behind black text, which
        // the light column of the colour rows expects.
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
        // Each row gives the colour's name against the light palette, then against the dark one.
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
        // The light value must be fully opaque.
        QCOMPARE(color.resolve(lightPalette()).alpha(), 255);
    }

    void widgetInADarkPaletteGetsDarkValuesWhileTheAppIsLight()
    {
        // The application stays light while the child alone is given the dark palette, so the two
        // resolves differ only through each widget's own palette.
        QApplication::setPalette(lightPalette());
        QWidget lightParent;
        QWidget* darkChild = new QWidget(&lightParent);
        darkChild->setPalette(Theme::darkPalette());
        QCOMPARE(Theme::teal.resolve(&lightParent).name(), QStringLiteral("#247ba0"));
        QCOMPARE(Theme::teal.resolve(darkChild).name(), QStringLiteral("#4fb0d6"));

        // Switching the application palette switches every widget that follows it.
        QApplication::setPalette(Theme::darkPalette());
        // processEvents lets the palette change reach the widgets before resolve reads it.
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
        // A plain badge may be at most 16 pixels wider than its text, which leaves no room for a
        // symbol's gap.
        QVERIFY(plain.sizeHint().width() <= textWidth + 16);
        QVERIFY(withSymbol.sizeHint().width() > plain.sizeHint().width());
    }

    // The standard ease-out: front-loaded, never past its end, ending exactly there.
    void easeOutRisesFastAndNeverOvershoots()
    {
        const QEasingCurve curve = Theme::easeOutCurve();
        QCOMPARE(curve.valueForProgress(0), 0.0);
        QCOMPARE(curve.valueForProgress(1), 1.0);
        qreal last = 0;
        // Two hundred steps check that the value never falls and never passes 1.
        for (int i = 1; i <= 200; ++i) {
            const qreal value = curve.valueForProgress(i / 200.0);
            QVERIFY2(value >= last && value <= 1.0, qPrintable(QString::number(i)));
            last = value;
        }
        // The cubic (0, 0, 0.58, 1): about 68 % of the way at half time, 91 % at three quarters.
        QCOMPARE_GE(curve.valueForProgress(0.5), 0.67);
        QCOMPARE_LE(curve.valueForProgress(0.5), 0.70);
        QCOMPARE_GE(curve.valueForProgress(0.75), 0.89);
        QCOMPARE(Theme::easeOutDurationMs, 250);
    }

    // The spring of response 0.35 s and damping fraction 0.82: one small overshoot, about a third
    // of a second in, then rest; the curve ends exactly at 1 without a visible last step.
    void springOvershootsOnceThenSettles()
    {
        const QEasingCurve curve = Theme::springCurve();
        QCOMPARE(curve.valueForProgress(0), 0.0);
        QCOMPARE(curve.valueForProgress(1), 1.0);
        const int samples = 2000;
        qreal peak = 0;
        int peakAt = 0;
        for (int i = 0; i <= samples; ++i) {
            const qreal value = curve.valueForProgress(qreal(i) / samples);
            if (value > peak) {
                peak = value;
                peakAt = i;
            }
        }
        // An underdamped step overshoots by exp(-ζπ / √(1 - ζ²)), at half the damped period.
        const double zeta = 0.82;
        // With ζ = 0.82, √(1 − ζ²) ≈ 0.572 and ζπ ≈ 2.576, so the overshoot is exp(−4.50) ≈ 0.011.
        // The sampled peak must lie within 0.0005 of 1.011.
        const double overshoot = std::exp(-zeta * std::numbers::pi / std::sqrt(1 - zeta * zeta));
        QVERIFY2(std::abs(peak - 1 - overshoot) < 0.0005, qPrintable(QString::number(peak)));
        // The damped period is 0.35 / 0.572 ≈ 0.612 s, so the peak is expected near 0.306 s,
        // within 5 ms.
        const double period = 0.35 / std::sqrt(1 - zeta * zeta);
        // The sample index converts to seconds through the spring's duration.
        const double peakSeconds = peakAt * Theme::springDurationMs / 1000.0 / samples;
        QVERIFY2(std::abs(peakSeconds - period / 2) < 0.005, qPrintable(QString::number(peakSeconds)));
        // It rises without a dip before the peak, and stays near rest after it.
        qreal last = 0;
        for (int i = 1; i <= peakAt; ++i) {
            const qreal value = curve.valueForProgress(qreal(i) / samples);
            QVERIFY(value >= last);
            last = value;
        }
        // After the peak, the curve never strays from 1 by more than the overshoot.
        for (int i = peakAt; i <= samples; ++i)
            QVERIFY(std::abs(curve.valueForProgress(qreal(i) / samples) - 1) <= overshoot + 1e-9);
        QVERIFY(std::abs(curve.valueForProgress(0.999) - 1) < 0.001);
        // Its length is when it has settled: a shorter one would end with a jump.
        QVERIFY(std::abs(Theme::springValue(Theme::springDurationMs / 1000.0) - 1) < 0.001);
        // Still unsettled at 80 % of the duration, so the duration is not padded far past
        // settling.
        QVERIFY(std::abs(Theme::springValue(0.8 * Theme::springDurationMs / 1000.0) - 1) > 0.001);
    }

    void meterClampsItsFraction_data()
    {
        QTest::addColumn<double>("fraction");
        QTest::addColumn<double>("shown");
        QTest::newRow("above one draws full") << 1.5 << 1.0;
        QTest::newRow("negative draws empty") << -0.2 << 0.0;
        QTest::newRow("inside unchanged") << 0.4 << 0.4;
        // NaN is drawn as an empty meter.
        QTest::newRow("NaN draws empty") << qQNaN() << 0.0;
    }
    void meterClampsItsFraction()
    {
        QFETCH(double, fraction);
        QFETCH(double, shown);
        // With reduce motion on, show() sets the shown fraction at once instead of animating
        // toward it; the flag is switched off again at the end.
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
