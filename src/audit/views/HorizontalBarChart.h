#pragma once

#include <QChartView>
#include <QColor>
#include <QList>
#include <QString>

class QGraphicsSimpleTextItem;

// A horizontal bar chart drawn with Qt Charts: one bar per category in the order given, top to
// bottom, each in its own colour, its value written at its end. No legend, no title; the value
// axis starts at 0. The chart takes no mouse input (the page around it scrolls as usual) and is
// named for assistive technology by its accessible name, with one "label: value" line per bar as
// its description.
class HorizontalBarChart : public QChartView {
    Q_OBJECT
public:
    struct Bar {
        QString label;
        double value = 0;
        QString valueText; // written at the bar's end
        QColor color;
        QString accessibleValue; // e.g. "27 credits"
    };

    // countsOnly: the values are whole numbers (the value axis then marks whole numbers only).
    HorizontalBarChart(const QString& accessibleName, const QList<Bar>& bars, int height,
                       bool countsOnly = false, QWidget* parent = nullptr);

    const QList<Bar>& bars() const { return m_bars; }
    // The category labels from top to bottom, as drawn.
    QStringList categoriesTopToBottom() const;

private:
    void placeValueLabels();

    QList<Bar> m_bars;
    QList<QGraphicsSimpleTextItem*> m_valueLabels;
};
