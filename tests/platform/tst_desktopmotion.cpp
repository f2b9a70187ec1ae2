// The desktop's reduce-motion wish, from the settings its portal publishes.
#include "platform/DesktopMotion.h"

#include <QDBusVariant>
#include <QtTest>

// Registering std::optional<bool> as a metatype lets it serve as a QTest data column and be read
// back with QFETCH.
Q_DECLARE_METATYPE(std::optional<bool>)

class TestDesktopMotion : public QObject {
    Q_OBJECT
private slots:
    // Each row gives a settings namespace, key and value as the portal might report them, plus the
    // expected answer: true asks for reduced motion, false does not, and an empty optional means
    // the setting says nothing about motion.
    void settingsSpeakOfMotion_data()
    {
        QTest::addColumn<QString>("space");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<std::optional<bool>>("reduce");
        const QString gnome = QStringLiteral("org.gnome.desktop.interface");
        const QString kde = QStringLiteral("org.kde.kdeglobals.KDE");
        const QString animations = QStringLiteral("enable-animations");
        const QString factor = QStringLiteral("AnimationDurationFactor");
        // Wraps a value in QDBusVariant, the way values can arrive nested over D-Bus; the "wrapped
        // twice" row expects more than one layer to be unwrapped.
        const auto wrapped = [](const QVariant& v) { return QVariant::fromValue(QDBusVariant(v)); };
        QTest::newRow("GNOME animations off")
            << gnome << animations << QVariant(false) << std::optional(true);
        QTest::newRow("GNOME animations on") << gnome << animations << QVariant(true) << std::optional(false);
        QTest::newRow("GNOME, wrapped twice")
            << gnome << animations << wrapped(wrapped(QVariant(false))) << std::optional(true);
        QTest::newRow("GNOME, not a switch")
            << gnome << animations << QVariant(QStringLiteral("false")) << std::optional<bool>();
        // A duration factor of 0 expects reduced motion, while 0.5 expects none.
        QTest::newRow("KDE factor 0") << kde << factor << QVariant(0.0) << std::optional(true);
        QTest::newRow("KDE factor 0.5") << kde << factor << wrapped(QVariant(0.5)) << std::optional(false);
        QTest::newRow("KDE, not a number")
            << kde << factor << QVariant(QStringLiteral("fast")) << std::optional<bool>();
        // The value has the right type but belongs to an unrelated key, so the expected empty
        // answer shows that the key is checked and not only the type.
        QTest::newRow("another key") << gnome << QStringLiteral("gtk-theme") << QVariant(false)
                                     << std::optional<bool>();
    }
    void settingsSpeakOfMotion()
    {
        QFETCH(QString, space);
        QFETCH(QString, key);
        QFETCH(QVariant, value);
        QFETCH(std::optional<bool>, reduce);
        // The comparison is made on optionals, so "no answer" and "false" count as different
        // results.
        QCOMPARE(DesktopMotion::reduceMotionFrom(space, key, value), reduce);
    }
};

QTEST_GUILESS_MAIN(TestDesktopMotion)
#include "tst_desktopmotion.moc"
