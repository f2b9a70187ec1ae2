#include "ui/WorkProgressOverlay.h"

#include "ui/Theme.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QVBoxLayout>

WorkProgressOverlay::WorkProgressOverlay(QWidget* parent)
    : QFrame(parent)
    , m_caption(new QLabel(this))
    , m_bar(new QProgressBar(this))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 16, 20, 18);
    layout->setSpacing(10);
    m_caption->setTextFormat(Qt::PlainText);
    QFont font = m_caption->font();
    font.setBold(true);
    m_caption->setFont(font);
    layout->addWidget(m_caption);
    m_bar->setTextVisible(false);
    m_bar->setRange(0, 0);
    m_bar->setAccessibleName(QStringLiteral("Progress"));
    layout->addWidget(m_bar);
    hide();
}

WorkProgressOverlay::~WorkProgressOverlay()
{
    if (m_running)
        QApplication::restoreOverrideCursor();
}

void WorkProgressOverlay::begin(const QString& caption)
{
    if (!m_running)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    m_running = true;
    m_fraction = -1;
    m_caption->setText(caption);
    m_bar->setRange(0, 0);
    place();
    show();
    raise();
    // The whole window is drawn once, so that nothing a closing panel left on screen stays
    // there while the work runs; then only the card is drawn.
    if (QWidget* top = window(); top && top->isVisible())
        top->repaint();
    paintNow();
}

void WorkProgressOverlay::setFraction(double fraction)
{
    if (!m_running)
        return;
    m_fraction = std::clamp(fraction, 0.0, 1.0);
    if (m_bar->maximum() == 0)
        m_bar->setRange(0, 1000);
    m_bar->setValue(int(m_fraction * 1000));
    if (m_sincePaint.isValid() && m_sincePaint.elapsed() < 100 && m_fraction < 1.0)
        return;
    paintNow();
}

void WorkProgressOverlay::end()
{
    if (!m_running)
        return;
    m_running = false;
    hide();
    QApplication::restoreOverrideCursor();
}

QString WorkProgressOverlay::caption() const
{
    return m_caption->text();
}

void WorkProgressOverlay::place()
{
    QWidget* host = parentWidget();
    if (!host)
        return;
    // The layout is activated by hand: the event loop does not run until the work is done.
    if (QLayout* l = layout())
        l->activate();
    const int width = std::min(360, std::max(200, host->width() - 48));
    const int height = sizeHint().height();
    setGeometry((host->width() - width) / 2, (host->height() - height) / 2, width, height);
}

void WorkProgressOverlay::paintNow()
{
    if (isVisible())
        repaint();
    m_sincePaint.start();
}

void WorkProgressOverlay::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    p.fillPath(shape, Theme::surface.resolve(this));
    p.setPen(QPen(Theme::primary(palette(), 0.25), 1));
    p.drawPath(shape);
}
