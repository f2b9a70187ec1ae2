/*
 * Measures, for widget tests, whether message text fits in its label and window, independently of
 * how the label sizes itself. neededHeight lays the text out with QTextLayout under the message
 * wrapping rule. whyNotWhole checks a label against that height, against its widest painted line
 * and against clipping by its ancestors, returning the first failure as a sentence. whyNotWithin
 * compares a window with a room, and longPath builds unbreakable input.
 */
#include "ShownText.h"

#include "ui/MessageLabel.h"

#include <QFontMetrics>
#include <QLabel>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

int ShownText::neededHeight(const QString& text, const QFont& font, int width)
{
    QString separated = text;
    // QTextLayout forces a line break at QChar::LineSeparator, so each newline still starts a new
    // line.
    separated.replace(u'\n', QChar::LineSeparator);
    QTextLayout layout(separated, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    qreal height = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // The width is clamped to at least 1 so every line gets a positive width.
        line.setLineWidth(std::max(1, width));
        height += line.height();
    }
    layout.endLayout();
    // Fractional line heights are summed and then floored, e.g. three lines of 15.6 give 46.8,
    // reported as 46.
    return int(std::floor(height));
}

QString ShownText::whyNotWhole(QLabel* label)
{
    if (!label)
        return QStringLiteral("no label");
    if (!label->isVisible())
        return QStringLiteral("the label is hidden");
    // Painting the label first makes anything worked out during painting current before it is
    // measured.
    label->grab();
    // Contents margins are already outside contentsRect; the label's own margin comes off each
    // side too, e.g. 200x60 with margin 4 leaves 192x52.
    const QRect area =
        label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(), -label->margin());
    const int needed = neededHeight(label->text(), label->font(), area.width());
    if (area.height() < needed) {
        return QStringLiteral("%1 px tall at %2 px wide, its text needs %3 px")
            .arg(area.height())
            .arg(area.width())
            .arg(needed);
    }
    // The widest line it paints: as a MessageLabel lays its text out, else as QLabel draws plain
    // text.
    const auto* message = qobject_cast<const MessageLabel*>(label);
    const qreal widest =
        message ? message->widestLine()
                : label->fontMetrics().boundingRect(area, Qt::TextWordWrap, label->text()).width();
    // Half a pixel of slack allows for fractional line widths.
    if (widest > area.width() + 0.5)
        return QStringLiteral("a line %1 px wide runs past its width of %2 px").arg(widest).arg(area.width());
    QRect shown = label->rect();
    // Walks up to the window, moving the rectangle into each parent's coordinates and clipping it
    // to that parent, so it ends in window coordinates like whole.
    for (const QWidget* w = label; !w->isWindow() && w->parentWidget(); w = w->parentWidget()) {
        shown.translate(w->pos());
        shown &= w->parentWidget()->rect();
    }
    const QRect whole(label->mapTo(label->window(), QPoint(0, 0)), label->size());
    if (shown != whole)
        return QStringLiteral("only %1 of the label's %2 is inside its window")
            .arg(QStringLiteral("%1x%2").arg(shown.width()).arg(shown.height()),
                 QStringLiteral("%1x%2").arg(whole.width()).arg(whole.height()));
    return {};
}

QString ShownText::whyNotWithin(const QWidget* window, QSize room)
{
    if (window->width() > room.width() || window->height() > room.height())
        return QStringLiteral("%1x%2 does not fit in %3x%4")
            .arg(window->width())
            .arg(window->height())
            .arg(room.width())
            .arg(room.height());
    return {};
}

QString ShownText::longPath(int length)
{
    // One folder name longer than any message is wide: no hyphen, slash or space to break at.
    QString path = QStringLiteral("/home/advisor/Documents/");
    // Example: the prefix is 24 characters and the name 34, so for 200 six names make 228, cut to
    // 200.
    while (path.size() < length)
        path += QStringLiteral("AdvisingRecordsArchiveFallSemester");
    return path.left(length);
}
