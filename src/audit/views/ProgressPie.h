#pragma once

#include <QChartView>
#include <QColor>
#include <QList>
#include <QString>

// A small full pie drawn with Qt Charts: one sector per slice in order, its angle proportional to
// its count, its outer radius the whole radius for an emphasised slice and 0.93 of it for the
// others, a gap of 1.5 points between sectors, no legend, and a faint shadow. An empty list draws
// nothing. Decorative: it takes no input and no focus and is hidden from assistive technology.
class ProgressPie : public QChartView {
    Q_OBJECT
public:
    struct Slice {
        QString label;
        qint64 count = 0;
        QColor color;
        bool emphasised = false;
    };

    // gapColor: the background the pie sits on, which the gaps between sectors show.
    ProgressPie(const QList<Slice>& slices, const QColor& gapColor, int side, QWidget* parent = nullptr);

    const QList<Slice>& slices() const { return m_slices; }

private:
    QList<Slice> m_slices;
};
