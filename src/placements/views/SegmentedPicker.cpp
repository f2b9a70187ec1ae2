/*
 * Offers a choice of one option as a row of checkable, auto-exclusive Segment buttons inside a
 * Track that paints the shared rounded background. A QButtonGroup numbers the segments by
 * position. The group's toggles become currentChanged, emitted only for the segment that becomes
 * checked, and its clicks become activated. setCurrent checks a segment with the group's signals
 * blocked, so programmatic changes emit neither signal.
 */
#include "placements/views/SegmentedPicker.h"

#include "ui/LiteralText.h"
#include "ui/Symbol.h"
#include "ui/Theme.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

namespace {

// One segment: its title (and symbol) centred, the chosen one on a raised fill.
class Segment : public QAbstractButton {
public:
    Segment(const QString& title, const QString& symbol, QWidget* parent)
        : QAbstractButton(parent)
        , m_symbol(symbol)
    {
        setText(literalAmpersands(title));
        setAccessibleName(title);
        setCheckable(true);
        // Auto-exclusivity lets the arrow keys move the check between sibling segments, as well as
        // clicks.
        setAutoExclusive(true);
        setFocusPolicy(Qt::StrongFocus);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

    QSize sizeHint() const override
    {
        const QFontMetrics fm(font());
        // The size hint reserves an icon slot of font height + 4 only when there is a symbol. With
        // font height 16 and text 60 wide, the hint is 100×26.
        const int icon = m_symbol.isEmpty() ? 0 : fm.height() + 4;
        return {fm.horizontalAdvance(text()) + icon + 20, fm.height() + 10};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QStylePainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Insetting by 1.5 keeps the 1-pixel border and antialiasing inside the widget.
        const QRectF r = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
        // A checked segment gets a Base fill with a faint primary border, and a hovered unchecked
        // one gets a lighter tint. Otherwise the Track shows through.
        if (isChecked()) {
            p.setPen(QPen(Theme::primary(palette(), 0.12), 1));
            p.setBrush(palette().color(QPalette::Base));
            p.drawRoundedRect(r, 5, 5);
        } else if (underMouse()) {
            p.setPen(Qt::NoPen);
            p.setBrush(Theme::primary(palette(), 0.05));
            p.drawRoundedRect(r, 5, 5);
        }
        const QFontMetrics fm(font());
        const QColor color = palette().color(QPalette::WindowText);
        const int side = fm.height() - 2;
        const int icon = m_symbol.isEmpty() ? 0 : side + 4;
        const int width = fm.horizontalAdvance(text()) + icon;
        // Icon and text are centred together. At width 100, font height 16 and text 50, side is
        // 14, the icon slot is 18, the content is 68 wide and x is 16.
        int x = (this->width() - width) / 2;
        if (!m_symbol.isEmpty()) {
            Symbol::paint(p, QRectF(x, (height() - side) / 2.0, side, side), m_symbol, color);
            x += icon;
        }
        p.setPen(color);
        QFont f = font();
        f.setWeight(isChecked() ? QFont::DemiBold : QFont::Normal);
        p.setFont(f);
        p.drawText(QRect(x, 0, this->width() - x, height()),
                   Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic, text());
        // The focus frame is inset 3 pixels so it sits inside the segment's rounded fill.
        if (hasFocus()) {
            QStyleOptionFocusRect option;
            option.initFrom(this);
            option.rect = rect().adjusted(3, 3, -3, -3);
            p.drawPrimitive(QStyle::PE_FrameFocusRect, option);
        }
    }

private:
    QString m_symbol;
};

// The rounded track behind the segments.
class Track : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Theme::primary(palette(), 0.07));
        // The track's radius of 7 stays larger than the segments' 5, so the segments nest inside
        // its corners.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 7, 7);
    }
};

} // namespace

SegmentedPicker::SegmentedPicker(const QStringList& titles, const QStringList& symbols, QWidget* parent)
    : QWidget(parent)
    , m_group(new QButtonGroup(this))
{
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* track = new Track(this);
    auto* row = new QHBoxLayout(track);
    // A 1-pixel margin leaves a thin rim of track around the segments.
    row->setContentsMargins(1, 1, 1, 1);
    row->setSpacing(0);
    for (qsizetype i = 0; i < titles.size(); ++i) {
        // symbols.value(i) yields an empty string when there are fewer symbols than titles, and
        // such a segment is drawn without an icon.
        auto* segment = new Segment(titles.at(i), symbols.value(i), track);
        // The id is the position, so current(), setCurrent() and segment() all use the same index
        // as the titles list.
        m_group->addButton(segment, int(i));
        row->addWidget(segment);
    }
    outer->addWidget(track);
    // The first segment is checked before the signal connections exist, so construction emits no
    // currentChanged.
    if (!titles.isEmpty())
        m_group->button(0)->setChecked(true);
    // A click or an arrow key checks another segment (setCurrent blocks the group's signals).
    connect(m_group, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        // idToggled fires for the segment losing its check as well as the one gaining it, so only
        // the gain is reported.
        if (checked)
            emit currentChanged(id);
    });
    connect(m_group, &QButtonGroup::idClicked, this, &SegmentedPicker::activated);
}

int SegmentedPicker::current() const
{
    // checkedId() is -1 when nothing is checked, as with an empty title list.
    return m_group->checkedId();
}

void SegmentedPicker::setCurrent(int index)
{
    // An index with no segment is ignored, because button() returns null for it.
    if (QAbstractButton* b = m_group->button(index)) {
        const QSignalBlocker block(m_group);
        b->setChecked(true);
    }
}

QAbstractButton* SegmentedPicker::segment(int index) const
{
    return m_group->button(index);
}
