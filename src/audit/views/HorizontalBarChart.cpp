/*
 * Draws a fixed list of bars as a Qt Charts horizontal stacked bar chart inside a QChartView that
 * takes no mouse input or focus. The constructor builds the series, a category axis listed bottom
 * to top, a value axis with a rounded maximum and one text item per bar, then swaps the finished
 * chart into the view. m_bars and m_valueLabels share the same index order. placeValueLabels
 * relies on that order to map each bar's end to chart coordinates whenever the plot area changes,
 * so the value texts follow resizes. categoriesTopToBottom reads the labels back from the vertical
 * axis in the order they are drawn.
 */
#include "audit/views/HorizontalBarChart.h"

#include "ui/Theme.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QGraphicsLayout>
#include <QGraphicsSimpleTextItem>
#include <QHorizontalStackedBarSeries>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace {

// A round upper end for the value axis: 1, 2, 5 or 10 times a power of ten, at least 1.
double niceMaximum(double value)
{
    // Zero, negative values and NaN all fail value > 0 and give 1, so the axis never has an empty
    // range.
    if (!(value > 0))
        return 1.0;
    // magnitude is the power of ten at or below value. For example, 30.24 gives 10; it is above 1
    // × 10 and 2 × 10, so the result is 5 × 10 = 50.
    const double magnitude = std::pow(10.0, std::floor(std::log10(value)));
    for (double step : {1.0, 2.0, 5.0, 10.0}) {
        if (value <= step * magnitude)
            return step * magnitude;
    }
    // In exact arithmetic value is always below 10 × magnitude, so this line is reached only when
    // floating-point rounding breaks that.
    return 10.0 * magnitude;
}

} // namespace

HorizontalBarChart::HorizontalBarChart(const QString& accessibleName, const QList<Bar>& bars, int height,
                                       bool countsOnly, QWidget* parent)
    : QChartView(parent)
    , m_bars(bars)
{
    setAccessibleName(accessibleName);
    QStringList description;
    for (const Bar& bar : bars)
        description << bar.label + QStringLiteral(": ") + bar.accessibleValue;
    // One "label: value" line per bar, in the order the bars were given.
    setAccessibleDescription(description.join(u'\n'));
    setFixedHeight(height);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFrameShape(QFrame::NoFrame);
    setRenderHint(QPainter::Antialiasing);
    setBackgroundBrush(Qt::NoBrush);
    viewport()->setAutoFillBackground(false);
    setStyleSheet(QStringLiteral("background: transparent"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);

    const QPalette pal = palette();
    const QColor text = Theme::primary(pal);
    const QColor secondary = Theme::secondary(pal);
    QFont labelFont = font();
    QFont valueFont = font();
    // Value text, both at the bars' ends and on the axis, is 85% of the widget font: 12 pt becomes
    // 10.2 pt.
    valueFont.setPointSizeF(valueFont.pointSizeF() * 0.85);

    auto* chart = new QChart;
    chart->setBackgroundVisible(false);
    chart->setPlotAreaBackgroundVisible(false);
    chart->legend()->hide();
    chart->setMargins(QMargins(0, 0, 0, 0));
    chart->layout()->setContentsMargins(0, 0, 0, 0);
    chart->setBackgroundRoundness(0);
    // With no animation the bars are drawn at their final length straight away.
    chart->setAnimationOptions(QChart::NoAnimation);

    // A stacked series with one set per bar, each holding its value in its own category only, is
    // how Qt Charts gives every bar of one row its own colour.
    const qsizetype n = bars.size();
    auto* series = new QHorizontalStackedBarSeries;
    series->setBarWidth(0.62);
    double largest = 0;
    for (qsizetype i = 0; i < n; ++i) {
        auto* set = new QBarSet(bars.at(i).label);
        // Each set is zero in every category except one. With three bars, bar 0 holds [0, 0, v]
        // and bar 2 holds [v, 0, 0], so stacking leaves one coloured bar per row.
        QList<qreal> values(n, 0.0);
        values[n - 1 - i] = bars.at(i).value; // categories run bottom to top
        set->append(values);
        set->setColor(bars.at(i).color);
        set->setBorderColor(bars.at(i).color);
        series->append(set);
        // The largest value sets the axis range below; with no bars it stays 0.
        largest = std::max(largest, bars.at(i).value);
    }
    chart->addSeries(series);

    auto* categories = new QBarCategoryAxis;
    QStringList labels;
    // Labels are listed in reverse so that category n-1-i, where bar i's value sits, carries bar
    // i's label, and the first bar is drawn at the top.
    for (qsizetype i = n - 1; i >= 0; --i)
        labels << bars.at(i).label;
    categories->append(labels);
    categories->setLabelsBrush(text);
    categories->setLabelsFont(labelFont);
    categories->setGridLineVisible(false);
    categories->setLinePen(QPen(Theme::primary(pal, 0.25), 1));
    chart->addAxis(categories, Qt::AlignLeft);
    series->attachAxis(categories);

    auto* values = new QValueAxis;
    // Room at the end of the longest bar for its value.
    const double top = niceMaximum(largest * 1.12);
    values->setRange(0, top);
    values->setLabelFormat(QStringLiteral("%g"));
    if (countsOnly) {
        // Whole-number marks: every count while there are few, otherwise five steps.
        values->setTickType(QValueAxis::TicksDynamic);
        values->setTickAnchor(0);
        // A top of 5 or less ticks every 1; a larger top ticks every fifth of the range. Because
        // niceMaximum's tops are 10, 20, 50 and so on, the step is whole: a top of 20 ticks every
        // 4.
        values->setTickInterval(top <= 5 ? 1.0 : top / 5);
    } else {
        // Six ticks split the range into five equal steps: a top of 50 is marked every 10.
        values->setTickCount(6);
    }
    values->setLabelsBrush(secondary);
    values->setLabelsFont(valueFont);
    values->setGridLinePen(QPen(Theme::primary(pal, 0.08), 1));
    values->setLinePen(QPen(Theme::primary(pal, 0.25), 1));
    chart->addAxis(values, Qt::AlignBottom);
    series->attachAxis(values);

    for (const Bar& bar : bars) {
        // Each item is a child of the chart, so it goes when the chart does. It is appended in bar
        // order to match m_bars.
        auto* label = new QGraphicsSimpleTextItem(bar.valueText, chart);
        label->setFont(valueFont);
        label->setBrush(text);
        // Drawn above the bars so a value text is never hidden by a bar.
        label->setZValue(10);
        m_valueLabels.append(label);
    }
    // The view starts with a chart of its own that it gives up, but does not delete, when
    // handed another.
    QChart* placeholder = this->chart();
    setChart(chart);
    // Deleted only after setChart, once the view no longer shows it.
    delete placeholder;
    connect(chart, &QChart::plotAreaChanged, this, &HorizontalBarChart::placeValueLabels);
    // Called once here so the labels have positions before any plot-area change arrives.
    placeValueLabels();
}

QStringList HorizontalBarChart::categoriesTopToBottom() const
{
    QStringList out;
    const auto axes = chart()->axes(Qt::Vertical);
    if (axes.isEmpty())
        return out;
    // If the first vertical axis is not a category axis, the cast gives null and the result is
    // empty.
    auto* categories = qobject_cast<QBarCategoryAxis*>(axes.first());
    const QStringList bottomUp = categories ? categories->categories() : QStringList();
    // The axis stores categories bottom to top, so reading it backwards gives the drawn order.
    for (qsizetype i = bottomUp.size() - 1; i >= 0; --i)
        out << bottomUp.at(i);
    return out;
}

void HorizontalBarChart::placeValueLabels()
{
    const qsizetype n = m_bars.size();
    const auto series = chart()->series();
    // Without a series there is nothing to map positions against, so the labels are left where
    // they are.
    if (series.isEmpty())
        return;
    // Bounded by both lists, so a bar without a label item is skipped instead of read out of
    // range.
    for (qsizetype i = 0; i < n && i < m_valueLabels.size(); ++i) {
        const QPointF end =
            chart()->mapToPosition(QPointF(m_bars.at(i).value, qreal(n - 1 - i)), series.first());
        QGraphicsSimpleTextItem* label = m_valueLabels.at(i);
        const QRectF box = label->boundingRect();
        // Placed 6 px past the bar's end and centred vertically on the bar's row.
        label->setPos(end.x() + 6, end.y() - box.height() / 2);
    }
}
