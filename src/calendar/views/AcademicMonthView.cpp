#include "calendar/views/AcademicMonthView.h"

#include "model/TextRules.h"
#include "ui/Theme.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {

constexpr int kInset = 16;     // around the whole grid
constexpr int kSpacing = 8;    // between columns, rows and the heading
constexpr int kMinColumn = 10; // the narrowest a column gets
constexpr int kDot = 5;        // the marker under a day
constexpr int kDotGap = 2;     // between the day number and its marker
constexpr qreal kCorner = 10;

} // namespace

AcademicMonthView::AcademicMonthView(const AcademicMonth& month, const QList<AcademicEvent>& events,
                                     QWidget* parent)
    : QWidget(parent)
    , m_month(month)
    , m_marked(month.markedDays(events))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    describe();
}

// The grid is drawn, so screen readers get its content as text.
void AcademicMonthView::describe()
{
    setAccessibleName(m_month.heading);
    QList<QDate> days(m_marked.begin(), m_marked.end());
    std::sort(days.begin(), days.end());
    QStringList texts;
    for (const QDate& day : days)
        texts << abbreviatedDateText(day);
    setAccessibleDescription(texts.isEmpty()
                                 ? QStringLiteral("No academic dates this month")
                                 : QStringLiteral("Academic dates on ") + texts.join(QStringLiteral(", ")));
}

QFont AcademicMonthView::headingFont() const
{
    QFont f = font();
    f.setBold(true);
    return f;
}

QFont AcademicMonthView::weekdayFont() const
{
    QFont f = font();
    f.setPointSizeF((f.pointSizeF() > 0 ? f.pointSizeF() : 10.0) * 0.85);
    f.setBold(true);
    return f;
}

AcademicMonthView::Metrics AcademicMonthView::metrics() const
{
    return Metrics{QFontMetrics(headingFont()).height(), QFontMetrics(weekdayFont()).height(),
                   fontMetrics().height() + kDotGap + kDot, (m_month.cellCount() + 6) / 7};
}

int AcademicMonthView::columnWidth() const
{
    return std::max(kMinColumn, (width() - 2 * kInset - 6 * kSpacing) / 7);
}

int AcademicMonthView::gridTop() const
{
    const Metrics m = metrics();
    return kInset + m.headingHeight + kSpacing + m.weekdayHeight + kSpacing;
}

QRect AcademicMonthView::cellRect(int cell) const
{
    const Metrics m = metrics();
    const int column = cell % 7;
    const int row = cell / 7;
    const int w = columnWidth();
    return QRect(kInset + column * (w + kSpacing), gridTop() + row * (m.dayHeight + kSpacing), w,
                 m.dayHeight);
}

QSize AcademicMonthView::sizeHint() const
{
    const Metrics m = metrics();
    const int rowsHeight = m.rows > 0 ? m.rows * m.dayHeight + (m.rows - 1) * kSpacing : 0;
    const int height = kInset + m.headingHeight + kSpacing + m.weekdayHeight + kSpacing + rowsHeight + kInset;
    return QSize(2 * kInset + 7 * 44 + 6 * kSpacing, height);
}

QSize AcademicMonthView::minimumSizeHint() const
{
    return QSize(2 * kInset + 7 * kMinColumn + 6 * kSpacing, sizeHint().height());
}

void AcademicMonthView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPalette pal = palette();

    QPainterPath background;
    background.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kCorner, kCorner);
    p.fillPath(background, Theme::primary(pal, 0.05));

    const Metrics m = metrics();
    const QColor ink = pal.color(QPalette::WindowText);
    p.setPen(ink);
    p.setFont(headingFont());
    p.drawText(QRect(kInset, kInset, width() - 2 * kInset, m.headingHeight), Qt::AlignLeft | Qt::AlignVCenter,
               m_month.heading);

    const int w = columnWidth();
    const int weekdayTop = kInset + m.headingHeight + kSpacing;
    p.setFont(weekdayFont());
    for (int i = 0; i < m_month.weekdaySymbols.size(); ++i) {
        p.drawText(QRect(kInset + i * (w + kSpacing), weekdayTop, w, m.weekdayHeight), Qt::AlignCenter,
                   m_month.weekdaySymbols[i]);
    }

    p.setFont(font());
    const QColor accent = Theme::teal.resolve(pal);
    const int numberHeight = fontMetrics().height();
    for (int cell = m_month.leadingBlanks; cell < m_month.cellCount(); ++cell) {
        const QDate day = m_month.dayOfCell(cell);
        const QRect r = cellRect(cell);
        p.setPen(ink);
        p.drawText(QRect(r.left(), r.top(), r.width(), numberHeight), Qt::AlignCenter,
                   QString::number(day.day()));
        if (m_marked.contains(day)) {
            p.setPen(Qt::NoPen);
            p.setBrush(accent);
            p.drawEllipse(
                QRectF(r.center().x() - kDot / 2.0 + 0.5, r.top() + numberHeight + kDotGap, kDot, kDot));
        }
    }
}

void AcademicMonthView::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange)
        updateGeometry();
    QWidget::changeEvent(event);
}
