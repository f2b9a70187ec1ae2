#include "audit/views/ProgressPie.h"

#include <QChart>
#include <QGraphicsDropShadowEffect>
#include <QGraphicsLayout>
#include <QPieSeries>
#include <QPieSlice>

namespace {

constexpr qreal emphasisedSize = 1.0;
constexpr qreal regularSize = 0.93;
constexpr qreal gap = 1.5;

} // namespace

ProgressPie::ProgressPie(const QList<Slice>& slices, const QColor& gapColor, int side, QWidget* parent)
    : QChartView(parent)
    , m_slices(slices)
{
    setFixedSize(side, side);
    setFrameShape(QFrame::NoFrame);
    setRenderHint(QPainter::Antialiasing);
    setBackgroundBrush(Qt::NoBrush);
    viewport()->setAutoFillBackground(false);
    setStyleSheet(QStringLiteral("background: transparent"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setAccessibleName(QString());

    auto* chart = new QChart;
    chart->setBackgroundVisible(false);
    chart->setPlotAreaBackgroundVisible(false);
    chart->legend()->hide();
    chart->setMargins(QMargins(0, 0, 0, 0));
    chart->layout()->setContentsMargins(0, 0, 0, 0);
    chart->setBackgroundRoundness(0);
    chart->setAnimationOptions(QChart::NoAnimation);

    // Two series over the same angles: the outer one draws the emphasised sectors at the full
    // radius, the inner one the others at 0.93 of it; each leaves the other's sectors empty.
    const bool several = slices.size() > 1;
    for (const bool outer : {true, false}) {
        auto* series = new QPieSeries;
        series->setPieSize(outer ? emphasisedSize : regularSize);
        series->setHoleSize(0);
        for (const Slice& s : slices) {
            auto* slice = series->append(s.label, qreal(s.count));
            slice->setLabelVisible(false);
            if (s.emphasised == outer) {
                slice->setBrush(s.color);
                slice->setPen(several ? QPen(gapColor, gap) : QPen(Qt::transparent, 0));
            } else {
                // Transparent rather than "no brush": the chart theme would paint its own colour
                // into a slice that has none.
                slice->setBrush(QColor(Qt::transparent));
                slice->setPen(QPen(Qt::transparent, 0));
            }
        }
        chart->addSeries(series);
    }
    // The view starts with a chart of its own that it gives up, but does not delete, when
    // handed another.
    QChart* placeholder = this->chart();
    setChart(chart);
    delete placeholder;

    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setBlurRadius(2);
    shadow->setOffset(0, 1);
    shadow->setColor(QColor(0, 0, 0, int(0.08 * 255)));
    setGraphicsEffect(shadow);
}
