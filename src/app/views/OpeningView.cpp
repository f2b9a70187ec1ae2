#include "app/views/OpeningView.h"

#include "ui/Theme.h"

#include <QLabel>
#include <QPainter>
#include <QTimerEvent>
#include <QVBoxLayout>

namespace {

// An indeterminate spinner: twelve spokes whose brightness runs round the circle.
class Spinner : public QWidget {
public:
    explicit Spinner(QWidget* parent)
        : QWidget(parent)
    {
        setFixedSize(32, 32);
        if (!Theme::reduceMotion())
            m_timer = startTimer(80);
    }

protected:
    void timerEvent(QTimerEvent* event) override
    {
        if (event->timerId() != m_timer)
            return QWidget::timerEvent(event);
        m_step = (m_step + 1) % spokes;
        update();
    }

    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.translate(width() / 2.0, height() / 2.0);
        const qreal radius = width() / 2.0;
        for (int i = 0; i < spokes; ++i) {
            const int age = (m_step - i + spokes) % spokes; // 0 = the brightest spoke
            QPen pen(Theme::primary(palette(), 0.85 - 0.65 * age / (spokes - 1)), 2.6);
            pen.setCapStyle(Qt::RoundCap);
            p.setPen(pen);
            p.save();
            p.rotate(360.0 * i / spokes);
            p.drawLine(QPointF(0, -radius * 0.5), QPointF(0, -radius + 2));
            p.restore();
        }
    }

private:
    static constexpr int spokes = 12;
    int m_timer = 0;
    int m_step = 0;
};

} // namespace

OpeningView::OpeningView(QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->addStretch(1);
    auto* spinner = new Spinner(this);
    spinner->setAccessibleName(QStringLiteral("Opening advising data…"));
    auto* label = new QLabel(QStringLiteral("Opening advising data…"), this);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, Theme::secondary(pal));
    label->setPalette(pal);
    layout->addWidget(spinner, 0, Qt::AlignHCenter);
    layout->addSpacing(10);
    layout->addWidget(label, 0, Qt::AlignHCenter);
    layout->addStretch(1);
}
