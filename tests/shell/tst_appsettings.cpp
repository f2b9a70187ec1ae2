/*
 * Checks that AppSettings reads its preferences back from a QSettings store under the Orvane
 * organisation and application names, and that AppFolders builds its export folders from those
 * names. init empties the store before each test, so every case starts from the defaults. Stored
 * values that cannot be used fall back to a default, and reading never rewrites them. The academic
 * calendar address is stored as typed, and only the typed https reader judges it.
 */
#include "shell/AppFolders.h"
#include "shell/AppSettings.h"

#include <QCoreApplication>

#include <QSettings>
#include <QTest>

class TestAppSettings : public QObject {
    Q_OBJECT

private:
    // Each call builds a new QSettings over the same scope. The tests write through it and then
    // read through AppSettings, so they assume AppSettings uses that same scope; clear() in init
    // resets what AppSettings returns only if it does.
    static QSettings store() { return QSettings(QStringLiteral("Orvane"), QStringLiteral("Orvane")); }

private slots:
    // Qt calls init before each test function, so a value stored by one test never leaks into the
    // next; defaultsWhenNothingIsStored depends on this.
    void init() { store().clear(); }

    void defaultsWhenNothingIsStored()
    {
        QCOMPARE(AppSettings::advisorName(), QString());
        QCOMPARE(AppSettings::academicCalendarURL(),
                 QStringLiteral("https://registrar.halvern.edu/article/academic-calendar/"));
        // The default address is https, so the typed reader yields a value with nothing stored.
        QVERIFY(AppSettings::academicCalendarHttpsURL().has_value());
        QCOMPARE(AppSettings::contactThresholdMonths(), 3);
        QCOMPARE(AppSettings::globalQuickAddHotKeyEnabled(), true);
        QCOMPARE(AppSettings::globalQuickAddHotKeyCode(), 34u);
        QCOMPARE(AppSettings::globalQuickAddHotKeyModifiers(), 6400u);
        QCOMPARE(AppSettings::hasSeenFeatureTour(), false);
        QCOMPARE(AppSettings::updateFeedURL(), QUrl(QStringLiteral("https://updates.orvane.app/feed.json")));
        QCOMPARE(AppSettings::updateAutomaticallyChecks(), false);
        QCOMPARE(AppSettings::updateAutomaticallyDownloads(), false);
        // No check has been recorded yet, so the last check time is an invalid QDateTime.
        QVERIFY(!AppSettings::updateLastCheck().isValid());
    }

    void exportFoldersLieUnderTheDataFolder()
    {
        // Both expected suffixes repeat the two names set here, so the folders are expected to lie
        // under a data folder derived from them.
        QCoreApplication::setOrganizationName(QStringLiteral("Orvane"));
        QCoreApplication::setApplicationName(QStringLiteral("Orvane"));
        QVERIFY(AppFolders::calendarFolder().endsWith(QStringLiteral("/Orvane/Orvane/calendar")));
        QVERIFY(AppFolders::remindersFolder().endsWith(QStringLiteral("/Orvane/Orvane/reminders")));
    }

    void valuesSurviveAFreshSettingsObject()
    {
        AppSettings::setAdvisorName(QStringLiteral("Dana Reyes"));
        AppSettings::setContactThresholdMonths(5);
        AppSettings::setGlobalQuickAddHotKeyEnabled(false);
        // The largest quint32 code checks that the full unsigned range is stored and read back
        // without being narrowed or taken as negative.
        AppSettings::setGlobalQuickAddHotKey(4294967295u, 0x1900);
        AppSettings::setHasSeenFeatureTour(true);
        // sync writes the pending values out before the reads below, as the test name's fresh
        // settings object requires.
        store().sync();

        QCOMPARE(AppSettings::advisorName(), QStringLiteral("Dana Reyes"));
        QCOMPARE(AppSettings::contactThresholdMonths(), 5);
        QCOMPARE(AppSettings::globalQuickAddHotKeyEnabled(), false);
        QCOMPARE(AppSettings::globalQuickAddHotKeyCode(), 4294967295u);
        QCOMPARE(AppSettings::globalQuickAddHotKeyModifiers(), 0x1900u);
        QCOMPARE(AppSettings::hasSeenFeatureTour(), true);
    }

    // An integer inside 1 to 6 is used as stored. Any other integer still counts as a stored
    // value, but the months fall back to 3; for example 12 gives 3 months with storedKept true.
    // Text that is not an integer, such as "2.5", gives 3 months and no stored value.
    void contactThreshold_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<int>("months");
        QTest::addColumn<bool>("storedKept");
        QTest::newRow("one month") << QVariant(1) << 1 << true;
        QTest::newRow("six months") << QVariant(6) << 6 << true;
        // An ini backend hands values back as text, so integer text must be accepted like a
        // number.
        QTest::newRow("integer text from the ini file") << QVariant(QStringLiteral("4")) << 4 << true;
        QTest::newRow("zero counts as three") << QVariant(0) << 3 << true;
        QTest::newRow("negative counts as three") << QVariant(-2) << 3 << true;
        QTest::newRow("above six counts as three") << QVariant(12) << 3 << true;
        QTest::newRow("not a number") << QVariant(QStringLiteral("abc")) << 3 << false;
        QTest::newRow("fraction") << QVariant(QStringLiteral("2.5")) << 3 << false;
    }

    void contactThreshold()
    {
        QFETCH(QVariant, stored);
        QFETCH(int, months);
        QFETCH(bool, storedKept);
        store().setValue(QStringLiteral("contactThresholdMonths"), stored);
        QCOMPARE(AppSettings::contactThresholdMonths(), months);
        // storedContactThresholdMonths reports whether the stored value parses as an integer at
        // all, apart from whether it falls in range.
        QCOMPARE(AppSettings::storedContactThresholdMonths().has_value(), storedKept);
        // Reading never rewrites what is stored.
        QCOMPARE(store().value(QStringLiteral("contactThresholdMonths")), stored);
    }

    void contactThresholdLabels()
    {
        QStringList labels;
        // The loop runs from the minimum to the maximum inclusive, so the six expected labels pin
        // the range to 1 to 6 and the singular label to 1.
        for (int months = AppSettings::kMinContactThresholdMonths;
             months <= AppSettings::kMaxContactThresholdMonths; ++months)
            labels << AppSettings::contactThresholdLabel(months);
        QCOMPARE(labels,
                 QStringList({"1 month", "2 months", "3 months", "4 months", "5 months", "6 months"}));
    }

    // The code and the flag fall back independently. Codes of -1 and 2^32 lie outside quint32 and
    // give the default code; ini text such as "40" and "false" is accepted; "yes" is not a
    // Boolean, so the flag falls back to true.
    void hotKeyValuesFallBack_data()
    {
        QTest::addColumn<QVariant>("code");
        QTest::addColumn<QVariant>("enabled");
        QTest::addColumn<quint32>("expectedCode");
        QTest::addColumn<bool>("expectedEnabled");
        QTest::newRow("non-numeric code") << QVariant(QStringLiteral("I")) << QVariant(true) << 34u << true;
        QTest::newRow("negative code") << QVariant(-1) << QVariant(false) << 34u << false;
        QTest::newRow("code above 32 bits") << QVariant(qint64(4294967296)) << QVariant(true) << 34u << true;
        QTest::newRow("ini text code, ini text flag")
            << QVariant(QStringLiteral("40")) << QVariant(QStringLiteral("false")) << 40u << false;
        QTest::newRow("flag that is not a Boolean")
            << QVariant(12) << QVariant(QStringLiteral("yes")) << 12u << true;
    }

    void hotKeyValuesFallBack()
    {
        QFETCH(QVariant, code);
        QFETCH(QVariant, enabled);
        store().setValue(QStringLiteral("globalQuickAddHotKeyCode"), code);
        store().setValue(QStringLiteral("globalQuickAddHotKeyEnabled"), enabled);
        // QTEST compares against the named data column directly, so no QFETCH is needed for the
        // expected values.
        QTEST(AppSettings::globalQuickAddHotKeyCode(), "expectedCode");
        QTEST(AppSettings::globalQuickAddHotKeyEnabled(), "expectedEnabled");
    }

    // The scheme is compared without regard to case, a host is required, and empty or scheme-less
    // text is refused.
    void calendarAddressMustBeHttps_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("https page") << QStringLiteral("https://example.edu/article/academic-calendar/")
                                    << true;
        QTest::newRow("upper-case scheme") << QStringLiteral("HTTPS://example.edu/cal.pdf") << true;
        QTest::newRow("http") << QStringLiteral("http://example.edu/article/academic-calendar/") << false;
        QTest::newRow("file") << QStringLiteral("file:///etc/passwd") << false;
        QTest::newRow("no scheme") << QStringLiteral("example.edu/article/") << false;
        QTest::newRow("https without host") << QStringLiteral("https:///article/") << false;
        QTest::newRow("empty") << QString() << false;
    }

    void calendarAddressMustBeHttps()
    {
        QFETCH(QString, address);
        QFETCH(bool, accepted);
        // The setter accepts any text; a refused address is still stored and read back unchanged.
        AppSettings::setAcademicCalendarURL(address);
        // The text is kept exactly as typed; only the typed reader refuses other schemes.
        QCOMPARE(AppSettings::academicCalendarURL(), address);
        QCOMPARE(AppSettings::academicCalendarHttpsURL().has_value(), accepted);
    }
};

QTEST_GUILESS_MAIN(TestAppSettings)
#include "tst_appsettings.moc"
