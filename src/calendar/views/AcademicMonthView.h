#pragma once

#include "calendar/AcademicMonth.h"

#include <QWidget>

// One month of the academic calendar as a grid: the month's name and year, a row of short weekday
// names starting with the first weekday, then the days in week rows, each with a dot under it in
// the accent colour when a displayed date falls on it (a clear dot of the same size otherwise, so
// every row has the same height). Seven flexible columns share the width, each at least 10 points.
// It has no navigation of its own: the screen builds a new one for another month.
class AcademicMonthView : public QWidget {
    Q_OBJECT
public:
    AcademicMonthView(const AcademicMonth& month, const QList<AcademicEvent>& events,
                      QWidget* parent = nullptr);

    const AcademicMonth& month() const { return m_month; }
    const QSet<QDate>& markedDays() const { return m_marked; }

    // The rectangle of a cell after the weekday row (blanks first), for drawing and tests.
    QRect cellRect(int cell) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct Metrics {
        int headingHeight;
        int weekdayHeight;
        int dayHeight;
        int rows;
    };
    Metrics metrics() const;
    QFont headingFont() const;
    QFont weekdayFont() const;
    int columnWidth() const;
    int gridTop() const;
    void describe();

    AcademicMonth m_month;
    QSet<QDate> m_marked;
};
