/*
 * A wrapping, selectable plain-text label that does its own layout, painting and selection, with
 * QLabel keeping only the text, font, alignment and margin. Every measurement, paint and hit test
 * goes through layout(), which brings the cached WrappedText::Layout in line with text(), font and
 * alignment, and drops the selection when the text changed. The selection is an anchor and a
 * cursor position in text(); mouse, keys and the context menu change it only through select, which
 * clamps and repaints. textArea and textOrigin turn widget points into layout points, honouring
 * vertical alignment, and finished mouse selections go to the selection clipboard where the
 * platform has one.
 */
#include "ui/MessageLabel.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

#include <algorithm>

namespace {

// The width a label asks for, in average character widths, as a wrapping QLabel does.
constexpr int preferredColumns = 80;

// Whether text layouts take c for a word of its own between words (punctuation, a symbol).
bool isWordSeparator(QChar c)
{
    // A two-character probe: from position 2, the previous word boundary falls at 1 when c stands
    // as a word of its own (as with ".") and at 0 when it joins the "a" (as with "b").
    const QTextLayout probe(QStringLiteral("a") + c);
    return probe.previousCursorPosition(2, QTextLayout::SkipWords) == 1;
}

// The word a double click at position selects in text (laid out as laidOut), as [start, end),
// found as a selectable QLabel finds it: the position taken one step on, so that the right half
// of a word's last letter still counts as that word, then back to where a word starts and on to
// its end, within the position's paragraph. A run of punctuation counts as a word; the end of a
// paragraph after a space or punctuation selects nothing.
std::pair<int, int> wordAt(const QTextLayout& laidOut, const QString& text, int position)
{
    const int size = int(text.size());
    position = std::clamp(position, 0, size);
    // Paragraph bounds around position. In "ab\ncd" at position 4, the last newline before 4 is at
    // 2, so the paragraph starts at 3; with no newline after, it ends at 5.
    const int paragraphStart = int(text.lastIndexOf(u'\n', position - 1)) + 1;
    const int newline = int(text.indexOf(u'\n', position));
    const int paragraphEnd = newline < 0 ? size : newline;
    int start = position;
    if (position > paragraphStart) {
        const QChar before = text.at(position - 1);
        // Inside the paragraph the search starts one step on, so a click on the right half of a
        // word's last letter still finds that word.
        if (position < paragraphEnd)
            start = laidOut.previousCursorPosition(position + 1, QTextLayout::SkipWords);
        else if (!before.isSpace() && !isWordSeparator(before))
            start = laidOut.previousCursorPosition(position, QTextLayout::SkipWords);
        // Never reaches back into the previous paragraph.
        start = std::max(start, paragraphStart);
    }
    // The next word's start, less the spaces (and line ends) before it.
    int end = std::max(start, laidOut.nextCursorPosition(start, QTextLayout::SkipWords));
    // Trailing spaces and line ends between this word and the next are left out of the selection.
    while (end > start && text.at(end - 1).isSpace())
        --end;
    return {start, end};
}

} // namespace

MessageLabel::MessageLabel(const QString& text, QWidget* parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    // QLabel itself takes no part in the text's interaction: it would lay the text out again in a
    // document of its own.
    QLabel::setTextInteractionFlags(Qt::NoTextInteraction);
    // Goes through this class's own override, which also sets the focus policy and cursor.
    setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Minimum vertically, with height-for-width, so a layout cannot give the label fewer lines
    // than its width needs.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // This class's setText, which lays the text out at once.
    setText(text);
}

void MessageLabel::setText(const QString& text)
{
    QLabel::setText(text);
    layout();
}

void MessageLabel::setTextInteractionFlags(Qt::TextInteractionFlags flags)
{
    // Only the two selection flags are kept; anything else is dropped.
    m_interaction = flags & (Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setFocusPolicy(m_interaction ? Qt::ClickFocus : Qt::NoFocus);
    if (m_interaction & Qt::TextSelectableByMouse)
        setCursor(Qt::IBeamCursor);
    else
        unsetCursor();
    // Turning selection off also clears any selection.
    if (!m_interaction)
        select(0, 0);
}

WrappedText::Layout& MessageLabel::layout() const
{
    const QString shown = text();
    const QString& laidOut = m_layout.text();
    // Sizes and then shared data are compared first, so an unchanged, implicitly shared text is
    // recognised without comparing every character.
    const bool same =
        shown.size() == laidOut.size() && (shown.constData() == laidOut.constData() || shown == laidOut);
    if (!same) {
        m_layout.setText(shown);
        // layout() is const but a new text must reset the selection and stop any drag.
        auto* self = const_cast<MessageLabel*>(this);
        self->m_anchor = self->m_cursor = 0;
        self->m_dragging = false;
    }
    m_layout.setFont(font());
    // visualAlignment turns leading and trailing alignment into left or right for the layout
    // direction.
    m_layout.setAlignment(QStyle::visualAlignment(layoutDirection(), alignment()));
    return m_layout;
}

QSize MessageLabel::extra() const
{
    const QMargins margins = contentsMargins();
    // margin() lies on both sides, hence doubled.
    return {margins.left() + margins.right() + 2 * margin(), margins.top() + margins.bottom() + 2 * margin()};
}

QRect MessageLabel::textArea() const
{
    return contentsRect().adjusted(margin(), margin(), -margin(), -margin());
}

QPoint MessageLabel::textOrigin() const
{
    const QRect area = textArea();
    const int height = layout().heightForWidth(area.width());
    int top = area.top();
    // max(0, ...) keeps a text taller than the area at its top instead of above it.
    if (alignment() & Qt::AlignVCenter)
        top += std::max(0, (area.height() - height) / 2);
    else if (alignment() & Qt::AlignBottom)
        top += std::max(0, area.height() - height);
    return {area.left(), top};
}

int MessageLabel::heightForWidth(int width) const
{
    // The text's height at the width left inside the margins, plus the vertical room around it.
    return layout().heightForWidth(width - extra().width()) + extra().height();
}

QSize MessageLabel::sizeHint() const
{
    ensurePolished();
    // About 80 average characters, capped so it fits within maximumWidth; at 7 pixels a character
    // that is 560 pixels.
    int preferred = fontMetrics().averageCharWidth() * preferredColumns;
    preferred = std::min(preferred, maximumWidth() - extra().width());
    // At the width of its widest line the text breaks where it does at the preferred width.
    const int height = layout().heightForWidth(preferred);
    // The widest line rather than the preferred width, so no empty room is asked for to the right
    // of a short text.
    return QSize(layout().widestLine(preferred), height) + extra();
}

QSize MessageLabel::minimumSizeHint() const
{
    ensurePolished();
    // Any width holds the text, a character a line at worst.
    return QSize(fontMetrics().maxWidth(), fontMetrics().height()) + extra();
}

int MessageLabel::widestLine() const
{
    return layout().widestLine(textArea().width());
}

void MessageLabel::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    drawFrame(&painter);
    const QPalette::ColorGroup group =
        !isEnabled() ? QPalette::Disabled : (isActiveWindow() ? QPalette::Active : QPalette::Inactive);
    painter.setPen(palette().color(group, foregroundRole()));
    painter.setFont(font());
    QList<QTextLayout::FormatRange> selections;
    if (hasSelectedText()) {
        QTextLayout::FormatRange range;
        range.start = selectionStart();
        // Anchor and cursor may be in either order, hence the absolute difference.
        range.length = std::abs(m_cursor - m_anchor);
        range.format.setBackground(palette().brush(group, QPalette::Highlight));
        range.format.setForeground(palette().brush(group, QPalette::HighlightedText));
        selections << range;
    }
    const QPoint origin = textOrigin();
    // The paint event's rectangle is passed on so only the lines it touches need drawing.
    layout().draw(painter, origin, textArea().width(), selections, QRectF(event->rect()));
}

void MessageLabel::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    // The layout takes the new font on its next layout() call; the size hints must be asked again.
    if (event->type() == QEvent::FontChange)
        updateGeometry();
}

int MessageLabel::positionAt(QPoint point) const
{
    return layout().positionAt(textArea().width(), point - textOrigin());
}

void MessageLabel::select(int anchor, int cursor)
{
    const int size = int(text().size());
    // Clamped to the text; an unchanged selection causes no repaint.
    anchor = std::clamp(anchor, 0, size);
    cursor = std::clamp(cursor, 0, size);
    if (anchor == m_anchor && cursor == m_cursor)
        return;
    m_anchor = anchor;
    m_cursor = cursor;
    update();
}

void MessageLabel::setSelection(int start, int length)
{
    // Called first so a text set through QLabel drops the old selection before the new one is set.
    layout();
    if (!m_interaction)
        return;
    select(start, start + length);
}

bool MessageLabel::hasSelectedText() const
{
    // Called first so a selection left from an earlier text is never reported.
    layout();
    return m_anchor != m_cursor;
}

QString MessageLabel::selectedText() const
{
    if (!hasSelectedText())
        return {};
    return text().mid(std::min(m_anchor, m_cursor), std::abs(m_cursor - m_anchor));
}

int MessageLabel::selectionStart() const
{
    return hasSelectedText() ? std::min(m_anchor, m_cursor) : -1;
}

void MessageLabel::copySelection(QClipboard::Mode mode) const
{
    if (!hasSelectedText())
        return;
    QClipboard* clipboard = QApplication::clipboard();
    // The selection clipboard is written only where the platform supports it.
    if (mode == QClipboard::Selection && !clipboard->supportsSelection())
        return;
    clipboard->setText(selectedText(), mode);
}

void MessageLabel::mousePressEvent(QMouseEvent* event)
{
    if (!(m_interaction & Qt::TextSelectableByMouse) || event->button() != Qt::LeftButton) {
        QLabel::mousePressEvent(event);
        return;
    }
    const int position = positionAt(event->position().toPoint());
    // Shift extends the selection from the existing anchor; a plain press starts an empty one at
    // the click.
    if (event->modifiers() & Qt::ShiftModifier)
        select(m_anchor, position);
    else
        select(position, position);
    // Move and release act only while this is set, so drags begun elsewhere fall through to
    // QLabel.
    m_dragging = true;
    event->accept();
}

void MessageLabel::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_dragging || !(event->buttons() & Qt::LeftButton)) {
        QLabel::mouseMoveEvent(event);
        return;
    }
    select(m_anchor, positionAt(event->position().toPoint()));
    event->accept();
}

void MessageLabel::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_dragging || event->button() != Qt::LeftButton) {
        QLabel::mouseReleaseEvent(event);
        return;
    }
    m_dragging = false;
    // A finished drag copies its text to the selection clipboard.
    copySelection(QClipboard::Selection);
    event->accept();
}

void MessageLabel::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (!(m_interaction & Qt::TextSelectableByMouse) || event->button() != Qt::LeftButton) {
        QLabel::mouseDoubleClickEvent(event);
        return;
    }
    const auto [start, end] =
        wordAt(layout().at(textArea().width()), text(), positionAt(event->position().toPoint()));
    select(start, end);
    copySelection(QClipboard::Selection);
    event->accept();
}

void MessageLabel::keyPressEvent(QKeyEvent* event)
{
    if (!m_interaction) {
        QLabel::keyPressEvent(event);
        return;
    }
    // Copy and select all work with mouse-only selection too; moving the cursor by keys needs
    // TextSelectableByKeyboard.
    if (event == QKeySequence::Copy) {
        copySelection(QClipboard::Clipboard);
        event->accept();
        return;
    }
    if (event == QKeySequence::SelectAll) {
        select(0, int(text().size()));
        event->accept();
        return;
    }
    if (m_interaction & Qt::TextSelectableByKeyboard) {
        const QTextLayout& laidOut = layout().at(textArea().width());
        // Stays -1 for any key that is not a selection move, which then goes to QLabel.
        int cursor = -1;
        if (event == QKeySequence::SelectNextChar)
            cursor = laidOut.nextCursorPosition(m_cursor);
        else if (event == QKeySequence::SelectPreviousChar)
            cursor = laidOut.previousCursorPosition(m_cursor);
        else if (event == QKeySequence::SelectNextWord)
            cursor = laidOut.nextCursorPosition(m_cursor, QTextLayout::SkipWords);
        else if (event == QKeySequence::SelectPreviousWord)
            cursor = laidOut.previousCursorPosition(m_cursor, QTextLayout::SkipWords);
        else if (event == QKeySequence::SelectStartOfDocument)
            cursor = 0;
        else if (event == QKeySequence::SelectEndOfDocument)
            cursor = int(text().size());
        if (cursor >= 0) {
            // The anchor stays put and the cursor moves, extending or shrinking the selection.
            select(m_anchor, cursor);
            event->accept();
            return;
        }
    }
    QLabel::keyPressEvent(event);
}

void MessageLabel::contextMenuEvent(QContextMenuEvent* event)
{
    if (!(m_interaction & Qt::TextSelectableByMouse)) {
        QLabel::contextMenuEvent(event);
        return;
    }
    auto* menu = new QMenu(this);
    // The menu deletes itself once closed; popup does not block.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QAction* copy = menu->addAction(tr("&Copy"), this, [this] { copySelection(QClipboard::Clipboard); });
    copy->setShortcut(QKeySequence::Copy);
    // Copy is offered only with something selected, Select All only with some text.
    copy->setEnabled(hasSelectedText());
    QAction* all = menu->addAction(tr("Select All"), this, [this] { select(0, int(text().size())); });
    all->setShortcut(QKeySequence::SelectAll);
    all->setEnabled(!text().isEmpty());
    menu->popup(event->globalPos());
    event->accept();
}
