#include "students/views/StudentDirectoryRow.h"

#include "interactions/ContactStatus.h"
#include "model/Student.h"
#include "model/StudentStatus.h"
#include "students/StudentDirectory.h"
#include "students/StudentDraft.h"
#include "students/views/StudentAvatar.h"
#include "ui/DisplayText.h"
#include "ui/Symbol.h"
#include "ui/Theme.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHelpEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

namespace {

QString timingNeedsReviewText()
{
    return QStringLiteral("Timing needs review");
}

} // namespace

StudentDirectoryModel::StudentDirectoryModel(QObject* parent)
    : QAbstractListModel(parent)
{}

void StudentDirectoryModel::setStudents(const QList<Student*>& students, const QDateTime& now)
{
    beginResetModel();
    m_students = students;
    m_now = now;
    m_thresholdMonths = ContactStatus::thresholdMonthsSetting();
    endResetModel();
}

int StudentDirectoryModel::rowOf(const QUuid& id) const
{
    for (int i = 0; i < m_students.size(); ++i) {
        if (m_students.at(i)->id() == id)
            return i;
    }
    return -1;
}

int StudentDirectoryModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_students.size());
}

QVariant StudentDirectoryModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_students.size())
        return {};
    Student* s = m_students.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return displayText(s->fullName());
    case StudentRole:
        return QVariant::fromValue(static_cast<void*>(s));
    case Qt::AccessibleDescriptionRole:
        // The timing flag is a symbol only; assistive technology reads its label here.
        return s->needsTimelineReview() ? timingNeedsReviewText() : QVariant();
    case IdRole:
        return s->id();
    default:
        return {};
    }
}

StudentDirectoryRowContent StudentDirectoryRowContent::of(const Student& student, const QDateTime& now,
                                                          int thresholdMonths)
{
    StudentDirectoryRowContent row;
    row.name = displayText(student.fullName());
    row.subtitle = displayText(studentDirectorySubtitle(student));
    row.taskCount = openTaskCountText(student.openTasks().size());
    row.timingNeedsReview = student.needsTimelineReview();
    const QString trimmed = trimmedWhitespace(student.studentStatus());
    row.statusText = trimmed.isEmpty() ? QStringLiteral("Status not recorded") : trimmed;
    const StudentStatusCategory category = studentStatusCategory(student.studentStatus());
    if (category != StudentStatusCategory::graduated && category != StudentStatusCategory::withdrawn) {
        switch (ContactStatus::compute(student, now, thresholdMonths).state) {
        case ContactStatus::State::ok:
            row.contactText = QStringLiteral("Contact current");
            break;
        case ContactStatus::State::overdue:
            row.contactText = QStringLiteral("Needs contact");
            break;
        case ContactStatus::State::paused:
            row.contactText = QStringLiteral("Paused (approved leave)");
            break;
        }
    }
    return row;
}

namespace {

constexpr int verticalPadding = 5;
constexpr int horizontalPadding = 8;
constexpr int avatarSide = 32;
constexpr int lineSpacing = 6;
constexpr int flagSide = 16;

QRect contentRect(const QRect& itemRect)
{
    return itemRect.adjusted(horizontalPadding, verticalPadding, -horizontalPadding, -verticalPadding);
}

// Where the timing flag sits: at the right end of the first line.
QRectF timingFlagRect(const QRect& itemRect)
{
    const QRect r = contentRect(itemRect);
    return QRectF(r.right() - flagSide, r.top() + (avatarSide - flagSide) / 2.0, flagSide, flagSide);
}

QFont scaled(const QFont& base, qreal factor, QFont::Weight weight)
{
    QFont f = base;
    f.setPointSizeF(base.pointSizeF() * factor);
    f.setWeight(weight);
    return f;
}

QFont captionFont(const QFont& base)
{
    return scaled(base, 0.85, QFont::Normal);
}

QFont badgeFont(const QFont& base)
{
    return scaled(base, 0.85, QFont::Medium);
}

int badgeHeight(const QFont& base)
{
    return QFontMetrics(badgeFont(base)).height() + 4;
}

// Draws a capsule badge at the left of `at` and returns its width.
qreal paintBadge(QPainter& p, const QPointF& at, const QFont& base, const QString& text, const QColor& color,
                 QStringView glyph)
{
    const QFont font = badgeFont(base);
    const QFontMetricsF fm(font);
    const qreal height = badgeHeight(base);
    const qreal glyphSide = glyph.isEmpty() ? 0 : fm.height() * 0.8;
    const qreal width = 16 + fm.horizontalAdvance(text) + (glyph.isEmpty() ? 0 : glyphSide + 4);
    const QRectF capsule(at, QSizeF(width, height));
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QColor fill = color;
    fill.setAlphaF(0.18);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(capsule, height / 2, height / 2);
    qreal x = capsule.left() + 8;
    if (!glyph.isEmpty()) {
        Symbol::paint(p, QRectF(x, capsule.center().y() - glyphSide / 2, glyphSide, glyphSide), glyph, color);
        x += glyphSide + 4;
    }
    p.setFont(font);
    p.setPen(color);
    p.drawText(QRectF(x, capsule.top(), capsule.right() - x, height), Qt::AlignVCenter | Qt::AlignLeft, text);
    p.restore();
    return width;
}

Theme::Color statusColor(StudentStatusCategory category, const QPalette& palette)
{
    switch (category) {
    case StudentStatusCategory::enrolled:
        return Theme::green;
    case StudentStatusCategory::graduated:
        return Theme::teal;
    default:
        return Theme::Color::fixed(Theme::secondary(palette));
    }
}

} // namespace

QString StudentDirectoryRowDelegate::helpTextAt(const QStyleOptionViewItem& option, const QModelIndex& index,
                                                const QPoint& pos) const
{
    const auto* student =
        static_cast<Student*>(index.data(StudentDirectoryModel::StudentRole).value<void*>());
    if (!student || !student->needsTimelineReview())
        return {};
    // A little slack around the symbol, so the tip does not need pixel-exact aim.
    return timingFlagRect(option.rect).adjusted(-3, -3, 3, 3).contains(pos) ? timingNeedsReviewText()
                                                                            : QString();
}

bool StudentDirectoryRowDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                                            const QStyleOptionViewItem& option, const QModelIndex& index)
{
    if (event->type() != QEvent::ToolTip)
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    const QString text = helpTextAt(option, index, event->pos());
    if (text.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(event->globalPos(), text, view->viewport(), timingFlagRect(option.rect).toRect());
    return true;
}

QSize StudentDirectoryRowDelegate::sizeHint(const QStyleOptionViewItem& option,
                                            const QModelIndex& index) const
{
    Q_UNUSED(index);
    return QSize(280, 2 * verticalPadding + avatarSide + lineSpacing + badgeHeight(option.font));
}

void StudentDirectoryRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                        const QModelIndex& index) const
{
    auto* student = static_cast<Student*>(index.data(StudentDirectoryModel::StudentRole).value<void*>());
    const auto* model = qobject_cast<const StudentDirectoryModel*>(index.model());
    if (!student || !model)
        return;

    // Selection and hover backgrounds come from the style.
    QStyleOptionViewItem background = option;
    initStyleOption(&background, index);
    background.text.clear();
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &background, painter, widget);

    const StudentDirectoryRowContent row =
        StudentDirectoryRowContent::of(*student, model->now(), model->thresholdMonths());
    const bool selected = option.state & QStyle::State_Selected;
    const QPalette& pal = option.palette;
    const QColor primary = pal.color(selected ? QPalette::HighlightedText : QPalette::Text);
    const QColor secondary = selected ? primary : Theme::secondary(pal);
    const QRect r = contentRect(option.rect);

    painter->save();
    // First line: avatar, name and subtitle, then the task count and the timing flag at the right.
    const QRectF avatar(r.left(), r.top(), avatarSide, avatarSide);
    StudentAvatar::paint(painter, avatar, StudentAvatar::pictureFor(student, avatarSide),
                         Theme::secondary(pal));

    qreal right = r.right();
    if (row.timingNeedsReview) {
        const QColor berry = selected ? primary : Theme::berry.resolve(pal);
        Symbol::paint(*painter, timingFlagRect(option.rect), u"calendar.badge.exclamationmark", berry);
        right -= flagSide + 6;
    }
    if (!row.taskCount.isEmpty()) {
        QFont f = scaled(option.font, 0.78, QFont::Medium);
        f.setStyleHint(QFont::Monospace, QFont::PreferDefault);
        painter->setFont(f);
        painter->setPen(secondary);
        const qreal w = QFontMetricsF(f).horizontalAdvance(row.taskCount);
        painter->drawText(QRectF(right - w, r.top(), w, avatarSide), Qt::AlignVCenter | Qt::AlignRight,
                          row.taskCount);
        right -= w + 6;
    }
    const qreal textLeft = avatar.right() + 10;
    const qreal textWidth = std::max<qreal>(0, right - 4 - textLeft);
    const QFont nameFont = scaled(option.font, 1.0, QFont::DemiBold);
    const QFont subFont = captionFont(option.font);
    const QFontMetricsF nameMetrics(nameFont);
    const QFontMetricsF subMetrics(subFont);
    const qreal blockHeight = nameMetrics.height() + (row.subtitle.isEmpty() ? 0 : 2 + subMetrics.height());
    qreal y = r.top() + (avatarSide - blockHeight) / 2;
    painter->setFont(nameFont);
    painter->setPen(primary);
    painter->drawText(QRectF(textLeft, y, textWidth, nameMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                      nameMetrics.elidedText(row.name, Qt::ElideRight, textWidth));
    if (!row.subtitle.isEmpty()) {
        y += nameMetrics.height() + 2;
        painter->setFont(subFont);
        painter->setPen(secondary);
        painter->drawText(QRectF(textLeft, y, textWidth, subMetrics.height()),
                          Qt::AlignLeft | Qt::AlignVCenter,
                          subMetrics.elidedText(row.subtitle, Qt::ElideRight, textWidth));
    }

    // Second line: the status badge and, for students in the program, the contact badge.
    QPointF at(r.left(), r.top() + avatarSide + lineSpacing);
    const StudentStatusCategory category = studentStatusCategory(student->studentStatus());
    at.rx() += paintBadge(*painter, at, option.font, row.statusText,
                          selected ? primary : statusColor(category, pal).resolve(pal), {}) +
               6;
    if (!row.contactText.isEmpty()) {
        Theme::Color color = Theme::green;
        QStringView glyph = u"checkmark.circle.fill";
        if (row.contactText == u"Needs contact") {
            color = Theme::red;
            glyph = u"exclamationmark.circle.fill";
        } else if (row.contactText != u"Contact current") {
            color = Theme::Color::fixed(Theme::secondary(pal));
            glyph = u"pause.circle.fill";
        }
        paintBadge(*painter, at, option.font, row.contactText, selected ? primary : color.resolve(pal),
                   glyph);
    }
    painter->restore();
}
