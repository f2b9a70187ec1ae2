/*
 * Supplies the rows of the student directory list. The model holds the student pointers together
 * with one moment and one contact threshold, which setStudents sets together.
 * StudentDirectoryRowContent::of turns a student into the texts and flags a row shows. The
 * delegate draws that content and answers tooltips. paint and helpTextAt both rebuild the content
 * from the model's moment and threshold, and both use the same layout helpers, so a tooltip
 * appears exactly where the drawn text was shortened. A row has two fixed lines: avatar, name,
 * subtitle, task count and timing flag on the first, then the status and contact badges on the
 * second.
 */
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

// The one text for the timing flag. It is shared by the accessible description and the tooltip,
// and helpEvent recognises the flag's tip by comparing against it.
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
    // A reset rather than row signals: the new list may differ in length and order, so views drop
    // their indexes and read every row again.
    beginResetModel();
    m_students = students;
    m_now = now;
    // A change of the threshold setting shows in the rows only after the next setStudents call,
    // because rows use this cached value.
    m_thresholdMonths = ContactStatus::thresholdMonthsSetting();
    endResetModel();
}

int StudentDirectoryModel::rowOf(const QUuid& id) const
{
    // Linear scan in which the first match wins; an empty list or an unknown id gives -1.
    for (int i = 0; i < m_students.size(); ++i) {
        if (m_students.at(i)->id() == id)
            return i;
    }
    return -1;
}

int StudentDirectoryModel::rowCount(const QModelIndex& parent) const
{
    // A flat list: only the invisible root has children.
    return parent.isValid() ? 0 : int(m_students.size());
}

QVariant StudentDirectoryModel::data(const QModelIndex& index, int role) const
{
    // A stale index past the end yields an empty variant instead of reading out of range.
    if (!index.isValid() || index.row() >= m_students.size())
        return {};
    Student* s = m_students.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return displayText(s->fullName());
    case StudentRole:
        // The raw pointer travels as void* and readers cast it back to Student*. It stays usable
        // only as long as the owning context keeps the record.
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
    // A whitespace-only status counts as missing, so "  " shows as "Status not recorded".
    const QString trimmed = trimmedWhitespace(student.studentStatus());
    row.statusText = trimmed.isEmpty() ? QStringLiteral("Status not recorded") : trimmed;
    const StudentStatusCategory category = studentStatusCategory(student.studentStatus());
    // Graduated and withdrawn students keep an empty contactText, so no contact badge is drawn.
    // Every other category, including unrecognised ones, gets one of the three texts below.
    if (category != StudentStatusCategory::graduated && category != StudentStatusCategory::withdrawn) {
        // paint picks the contact badge's colour and symbol by comparing against these exact
        // texts, so a wording change here must be made there too.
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

// Pixel sizes shared by painting, sizeHint and hit-testing. Changing one moves the tooltip areas
// along with the drawing.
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
    // The flag is centred on the avatar's line and flush with the content's right edge: its top is
    // content top + (32 − 16) / 2 = top + 8.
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
    // The badge font's line height plus 4 pixels of vertical room; the text is centred within it.
    return QFontMetrics(badgeFont(base)).height() + 4;
}

// The room a badge's capsule takes around its text (padding and symbol).
qreal badgeChrome(const QFont& base, bool hasGlyph)
{
    // 16 pixels of side padding, 8 on each side, matching paintBadge's left inset of 8. A glyph
    // adds its side (0.8 × the font height) plus a 4-pixel gap before the text.
    return 16 + (hasGlyph ? QFontMetricsF(badgeFont(base)).height() * 0.8 + 4 : 0);
}

// How wide a badge showing all of text is.
qreal badgeWidth(const QFont& base, const QString& text, bool hasGlyph)
{
    return badgeChrome(base, hasGlyph) + QFontMetricsF(badgeFont(base)).horizontalAdvance(text);
}

// How much of each badge of the second line fits room: the status badge keeps at least half of
// the room when both do not fit, the contact badge takes the rest. Both are full when they fit.
std::pair<qreal, qreal> badgeRooms(const QFont& base, const StudentDirectoryRowContent& row, qreal room)
{
    // Example: room 200, status 90 and contact 130 don't fit (90 + 6 + 130 = 226). Status gets
    // min(90, max(64, 100)) = 90 and contact gets 200 − 90 − 6 = 104. With status 150, status gets
    // 100 and contact gets 94.
    const qreal status = badgeWidth(base, row.statusText, false);
    if (row.contactText.isEmpty())
        return {std::min(status, room), 0};
    const qreal contact = badgeWidth(base, row.contactText, true);
    if (status + 6 + contact <= room)
        return {status, contact};
    const qreal statusRoom = std::min(status, std::max(room - 6 - contact, room / 2));
    // The floor at 0 keeps the contact room from going negative when the room is smaller than the
    // status share plus the gap.
    return {statusRoom, std::max<qreal>(0, room - statusRoom - 6)};
}

QFont nameFont(const QFont& base)
{
    return scaled(base, 1.0, QFont::DemiBold);
}

QFont taskCountFont(const QFont& base)
{
    QFont f = scaled(base, 0.78, QFont::Medium);
    // A monospace hint, so the counts' digits are set in a fixed-width face where one is
    // available.
    f.setStyleHint(QFont::Monospace, QFont::PreferDefault);
    return f;
}

// The width left for the name and subtitle in content rect r, beside the avatar, the task count
// and the timing flag.
qreal nameRoom(const QFont& base, const QRect& r, const StudentDirectoryRowContent& row)
{
    // Example: content from x 8 to 291, with a flag and a count 20 wide. right = 291 − 22 − 26 =
    // 243, the text starts at 8 + 32 + 10 = 50, and the room is 243 − 4 − 50 = 189. paint starts
    // the name at the same x.
    qreal right = r.right();
    if (row.timingNeedsReview)
        right -= flagSide + 6;
    if (!row.taskCount.isEmpty())
        right -= QFontMetricsF(taskCountFont(base)).horizontalAdvance(row.taskCount) + 6;
    return std::max<qreal>(0, right - 4 - (r.left() + avatarSide + 10));
}

bool badgesElided(const QFont& base, const StudentDirectoryRowContent& row, qreal room)
{
    // True when either badge got less than its full width, that is, when paintBadge will shorten
    // its text.
    const auto [status, contact] = badgeRooms(base, row, room);
    return status < badgeWidth(base, row.statusText, false) ||
           (!row.contactText.isEmpty() && contact < badgeWidth(base, row.contactText, true));
}

// Draws a capsule badge at the left of `at`, at most maxWidth wide (its text elided to fit), and
// returns its width.
qreal paintBadge(QPainter& p, const QPointF& at, const QFont& base, const QString& text, const QColor& color,
                 QStringView glyph, qreal maxWidth)
{
    const QFont font = badgeFont(base);
    const QFontMetricsF fm(font);
    const qreal height = badgeHeight(base);
    const qreal glyphSide = glyph.isEmpty() ? 0 : fm.height() * 0.8;
    const qreal chrome = badgeChrome(base, !glyph.isEmpty());
    // The text gets the width left after the chrome. When maxWidth is below the chrome, the text
    // is elided away entirely and the capsule keeps the chrome's width.
    const QString shown = fm.elidedText(text, Qt::ElideRight, std::max<qreal>(0, maxWidth - chrome));
    const qreal width = chrome + fm.horizontalAdvance(shown);
    const QRectF capsule(at, QSizeF(width, height));
    // save and restore keep the render hint, pen, brush and font set here from leaking into the
    // caller's later drawing.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QColor fill = color;
    // The capsule is filled with the badge colour at 18% opacity; the glyph and the text use the
    // colour opaque.
    fill.setAlphaF(0.18);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    // A corner radius of half the height gives the capsule fully round ends.
    p.drawRoundedRect(capsule, height / 2, height / 2);
    qreal x = capsule.left() + 8;
    if (!glyph.isEmpty()) {
        Symbol::paint(p, QRectF(x, capsule.center().y() - glyphSide / 2, glyphSide, glyphSide), glyph, color);
        x += glyphSide + 4;
    }
    p.setFont(font);
    p.setPen(color);
    p.drawText(QRectF(x, capsule.top(), capsule.right() - x, height), Qt::AlignVCenter | Qt::AlignLeft,
               shown);
    p.restore();
    // Returns the drawn width, so the caller can place the next badge after it.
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
    // The pointer comes from StudentRole; it is null for an index that carries none, and then
    // there is no tip.
    const auto* student =
        static_cast<Student*>(index.data(StudentDirectoryModel::StudentRole).value<void*>());
    if (!student)
        return {};
    // A little slack around the symbol, so the tip does not need pixel-exact aim.
    if (student->needsTimelineReview() && timingFlagRect(option.rect).adjusted(-3, -3, 3, 3).contains(pos))
        return timingNeedsReviewText();
    // Texts shortened to the row's width show whole as the tip: the name and subtitle over the
    // first line, the badges over the second.
    const auto* model = qobject_cast<const StudentDirectoryModel*>(index.model());
    // The model's moment and threshold are the same inputs paint uses, so the tip's elision checks
    // agree with what was drawn.
    if (!model)
        return {};
    const StudentDirectoryRowContent row =
        StudentDirectoryRowContent::of(*student, model->now(), model->thresholdMonths());
    const QRect r = contentRect(option.rect);
    // The boundary between the lines is content top + 32 + 6; anything above it belongs to the
    // first line.
    if (pos.y() < r.top() + avatarSide + lineSpacing) {
        const qreal room = nameRoom(option.font, r, row);
        // The name and the subtitle share one width. If either overflows, the tip shows both, on
        // separate lines.
        const bool elided = QFontMetricsF(nameFont(option.font)).horizontalAdvance(row.name) > room ||
                            QFontMetricsF(captionFont(option.font)).horizontalAdvance(row.subtitle) > room;
        if (!elided)
            return {};
        return row.subtitle.isEmpty() ? row.name : row.name + QLatin1Char('\n') + row.subtitle;
    }
    // The badge room is the whole content width, as in paint. The tip joins the two badge texts
    // with a middle dot.
    if (!badgesElided(option.font, row, r.width()))
        return {};
    return row.contactText.isEmpty() ? row.statusText
                                     : row.statusText + QStringLiteral(" \u00B7 ") + row.contactText;
}

bool StudentDirectoryRowDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                                            const QStyleOptionViewItem& option, const QModelIndex& index)
{
    // Only tooltip events are handled here; other help events go to the base class.
    if (event->type() != QEvent::ToolTip)
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    const QString text = helpTextAt(option, index, event->pos());
    // An empty text hides any tip still showing and marks the event handled, so the base class
    // shows nothing either.
    if (text.isEmpty()) {
        QToolTip::hideText();
        return true;
    }
    // The tip stays while the pointer is over what it names: the flag, or the line.
    const int lineBreak = contentRect(option.rect).top() + avatarSide + lineSpacing;
    // The tip's area is the half of the row under the pointer, so the tip closes once the pointer
    // crosses to the other line or leaves the row.
    QRect area = option.rect;
    if (event->pos().y() < lineBreak)
        area.setBottom(lineBreak - 1);
    else
        area.setTop(lineBreak);
    // The flag's tip is tied to the flag's enlarged square instead of the whole line.
    if (text == timingNeedsReviewText())
        area = timingFlagRect(option.rect).adjusted(-3, -3, 3, 3).toRect();
    QToolTip::showText(event->globalPos(), text, view->viewport(), area);
    return true;
}

// Width 16 + 32 + 10 = 58 pixels, so a row never forces sideways scrolling. Height is 10 + 32 + 6
// + the badge height; for example, a badge font 14 pixels high gives 48 + 18 = 66.
QSize StudentDirectoryRowDelegate::sizeHint(const QStyleOptionViewItem& option,
                                            const QModelIndex& index) const
{
    Q_UNUSED(index);
    // Rows take the list's width; they ask for no more than the narrowest directory pane gives,
    // so the list never scrolls sideways.
    return QSize(2 * horizontalPadding + avatarSide + 10,
                 2 * verticalPadding + avatarSide + lineSpacing + badgeHeight(option.font));
}

void StudentDirectoryRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                        const QModelIndex& index) const
{
    auto* student = static_cast<Student*>(index.data(StudentDirectoryModel::StudentRole).value<void*>());
    const auto* model = qobject_cast<const StudentDirectoryModel*>(index.model());
    // Without a student pointer, or under another model, nothing is drawn, not even the
    // background.
    if (!student || !model)
        return;

    // Selection and hover backgrounds come from the style.
    QStyleOptionViewItem background = option;
    // initStyleOption copies the model's DisplayRole text. Clearing it lets the style draw only
    // the background and selection, and the row's own text is painted afterwards.
    initStyleOption(&background, index);
    background.text.clear();
    const QWidget* widget = option.widget;
    // The view's own style is used when the option names a widget, so the background matches the
    // view.
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &background, painter, widget);

    const StudentDirectoryRowContent row =
        StudentDirectoryRowContent::of(*student, model->now(), model->thresholdMonths());
    const bool selected = option.state & QStyle::State_Selected;
    const QPalette& pal = option.palette;
    const QColor primary = pal.color(selected ? QPalette::HighlightedText : QPalette::Text);
    // When selected, the secondary text takes the highlighted-text colour as well, so every text
    // contrasts with the highlight.
    const QColor secondary = selected ? primary : Theme::secondary(pal);
    const QRect r = contentRect(option.rect);

    painter->save();
    // First line: avatar, name and subtitle, then the task count and the timing flag at the right.
    const QRectF avatar(r.left(), r.top(), avatarSide, avatarSide);
    StudentAvatar::paint(painter, avatar, StudentAvatar::pictureFor(student, avatarSide),
                         Theme::secondary(pal));

    // right moves left past the flag. The task count is then drawn right-aligned against it, and
    // nameRoom subtracts both from the text width.
    qreal right = r.right();
    if (row.timingNeedsReview) {
        const QColor berry = selected ? primary : Theme::berry.resolve(pal);
        Symbol::paint(*painter, timingFlagRect(option.rect), u"calendar.badge.exclamationmark", berry);
        right -= flagSide + 6;
    }
    if (!row.taskCount.isEmpty()) {
        const QFont f = taskCountFont(option.font);
        painter->setFont(f);
        painter->setPen(secondary);
        const qreal w = QFontMetricsF(f).horizontalAdvance(row.taskCount);
        painter->drawText(QRectF(right - w, r.top(), w, avatarSide), Qt::AlignVCenter | Qt::AlignRight,
                          row.taskCount);
    }
    const qreal textLeft = avatar.right() + 10;
    // The same nameRoom helpTextAt uses, so a tip is offered exactly when the text drawn here is
    // elided.
    const qreal textWidth = nameRoom(option.font, r, row);
    const QFont nameFont = ::nameFont(option.font);
    const QFont subFont = captionFont(option.font);
    const QFontMetricsF nameMetrics(nameFont);
    const QFontMetricsF subMetrics(subFont);
    // The name-and-subtitle block is centred on the avatar. For example, a name 17 high and a
    // subtitle 14 high give 33, so y = top − 0.5.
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
    // The badge room is the full content width, matching badgesElided in helpTextAt.
    const auto [statusRoom, contactRoom] = badgeRooms(option.font, row, r.width());
    // The next badge starts after the returned width plus a 6-pixel gap, the same gap badgeRooms
    // reserves.
    at.rx() += paintBadge(*painter, at, option.font, row.statusText,
                          selected ? primary : statusColor(category, pal).resolve(pal), {}, statusRoom) +
               6;
    if (!row.contactText.isEmpty()) {
        Theme::Color color = Theme::green;
        QStringView glyph = u"checkmark.circle.fill";
        // "Contact current" keeps the green checkmark. "Needs contact" turns red with an
        // exclamation mark. Any other text, the paused one from of(), gets the secondary colour
        // and a pause symbol.
        if (row.contactText == u"Needs contact") {
            color = Theme::red;
            glyph = u"exclamationmark.circle.fill";
        } else if (row.contactText != u"Contact current") {
            color = Theme::Color::fixed(Theme::secondary(pal));
            glyph = u"pause.circle.fill";
        }
        paintBadge(*painter, at, option.font, row.contactText, selected ? primary : color.resolve(pal), glyph,
                   contactRoom);
    }
    painter->restore();
}
