#include "ui/DebounceTimer.h"

#include <QTimer>

namespace {

class QtDebounceTimer final : public DebounceTimer {
public:
    QtDebounceTimer()
    {
        m_timer.setSingleShot(true);
        m_timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto fire = std::move(m_fire);
            m_fire = nullptr;
            if (fire)
                fire();
        });
    }

    void start(std::chrono::milliseconds delay, std::function<void()> fire) override
    {
        m_fire = std::move(fire);
        m_timer.start(delay);
    }
    void cancel() override
    {
        m_timer.stop();
        m_fire = nullptr;
    }
    bool isPending() const override { return m_timer.isActive(); }

private:
    QTimer m_timer;
    std::function<void()> m_fire;
};

} // namespace

std::unique_ptr<DebounceTimer> makeDebounceTimer()
{
    return std::make_unique<QtDebounceTimer>();
}
