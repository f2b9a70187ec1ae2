/*
 * Tests LocalTimeZone::pinProcessTimeZone on the TZ environment variable. A value that is already
 * set is left as it is, even an empty one. An unset TZ becomes ":/etc/localtime" without changing
 * the local UTC offset seen for a fixed instant.
 */
#include "platform/LocalTimeZone.h"

#include <QDateTime>
#include <QTest>

#include <time.h>

class TestLocalTimeZone : public QObject {
    Q_OBJECT

private slots:
    void keepsAZoneThatIsSet();
    void pinsTheSystemZoneWhenUnset();
};

void TestLocalTimeZone::keepsAZoneThatIsSet()
{
    qputenv("TZ", "America/New_York");
    LocalTimeZone::pinProcessTimeZone();
    QCOMPARE(qgetenv("TZ"), QByteArray("America/New_York"));
    qputenv("TZ", "");
    LocalTimeZone::pinProcessTimeZone();
    QCOMPARE(qgetenv("TZ"), QByteArray());
    QVERIFY(qEnvironmentVariableIsSet("TZ"));
}

void TestLocalTimeZone::pinsTheSystemZoneWhenUnset()
{
    const QDateTime probe = QDateTime::fromMSecsSinceEpoch(1'720'000'000'000, Qt::UTC);
    qunsetenv("TZ");
    // tzset makes the C library read TZ again now that it is unset, so the offset taken next is
    // the system's own.
    tzset();
    const int systemOffset = probe.toLocalTime().offsetFromUtc();

    LocalTimeZone::pinProcessTimeZone();
    QCOMPARE(qgetenv("TZ"), QByteArray(":/etc/localtime"));
    QCOMPARE(probe.toLocalTime().offsetFromUtc(), systemOffset);
}

QTEST_GUILESS_MAIN(TestLocalTimeZone)
#include "tst_localtimezone.moc"
