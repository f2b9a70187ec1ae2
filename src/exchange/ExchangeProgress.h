#pragma once

// How far a long exchange operation (a preview, an apply, a backup export) has come. The
// operation counts units of work (rows, files) into a ProgressMeter, which hands the caller a
// fraction from 0 to 1 whenever it has moved on by at least half a percent. The report is called
// synchronously on the main thread in the middle of the operation: it may paint, but it must not
// run the event loop (a timer or another screen could then write into the half-applied context).

#include <QtGlobal>

#include <algorithm>
#include <functional>

using ProgressReport = std::function<void(double fraction)>;

class ProgressMeter {
public:
    explicit ProgressMeter(ProgressReport report = {}, qint64 total = 0)
        : m_report(std::move(report))
        , m_total(total)
    {}

    void setTotal(qint64 total) { m_total = total; }
    qint64 total() const { return m_total; }
    qint64 done() const { return m_done; }

    void advance(qint64 units = 1)
    {
        m_done += units;
        if (!m_report || m_total <= 0)
            return;
        const double fraction = std::min(1.0, double(m_done) / double(m_total));
        if (fraction - m_reported >= 0.005 || (fraction >= 1.0 && m_reported < 1.0)) {
            m_reported = fraction;
            m_report(fraction);
        }
    }

private:
    ProgressReport m_report;
    qint64 m_total = 0;
    qint64 m_done = 0;
    double m_reported = 0;
};

// Advances an optional meter.
inline void advance(ProgressMeter* meter, qint64 units = 1)
{
    if (meter)
        meter->advance(units);
}
