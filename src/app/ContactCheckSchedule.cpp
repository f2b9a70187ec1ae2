#include "app/ContactCheckSchedule.h"

using namespace std::chrono_literals;

ContactCheckSchedule::ContactCheckSchedule(QObject* parent)
    : QObject(parent)
{
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(3600s);
    connect(&m_timer, &QTimer::timeout, this, &ContactCheckSchedule::refreshNow);
}

void ContactCheckSchedule::start()
{
    m_timer.start();
    refreshNow();
}

void ContactCheckSchedule::stop()
{
    m_timer.stop();
}

void ContactCheckSchedule::refreshNow()
{
    if (m_refresh)
        m_refresh(QDateTime::currentDateTime());
}
