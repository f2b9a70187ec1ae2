#pragma once

// Runs the process in another time zone (TZ, then tzset) until the scope ends, then restores the
// zone it had.

#include <QByteArray>
#include <QtGlobal>

#include <ctime>

class ZoneScope {
public:
    explicit ZoneScope(const QByteArray& zone)
        : m_saved(qgetenv("TZ"))
        , m_wasSet(qEnvironmentVariableIsSet("TZ"))
    {
        qputenv("TZ", zone);
        tzset();
    }
    ~ZoneScope()
    {
        if (m_wasSet)
            qputenv("TZ", m_saved);
        else
            qunsetenv("TZ");
        tzset();
    }
    ZoneScope(const ZoneScope&) = delete;
    ZoneScope& operator=(const ZoneScope&) = delete;

private:
    QByteArray m_saved;
    bool m_wasSet;
};
