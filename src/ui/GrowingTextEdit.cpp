/*
 * Sizes a plain-text box to the number of lines its text wraps to at a given width, clamped
 * between the minimum and maximum line counts. The constructor fixes hard height bounds from those
 * counts and makes layouts ask again whenever the text or its layout changes. heightForWidth
 * counts lines with wrappedLines and turns them into pixels with linesHeight.
 */
#include "ui/GrowingTextEdit.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetrics>
#include <QScrollBar>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>

GrowingTextEdit::GrowingTextEdit(int minLines, int maxLines, QWidget* parent)
    : QPlainTextEdit(parent)
    , m_minLines(minLines)
    , m_maxLines(maxLines)
{
    setTabChangesFocus(true);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // With this flag set, layouts call heightForWidth for the box's height at the width they give
    // it.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setMinimumHeight(linesHeight(minLines));
    setMaximumHeight(linesHeight(maxLines));
    // updateGeometry drops the cached hints so the parent layout asks heightForWidth again; the
    // second connection also catches re-wrapping that changes the document's size without a text
    // change.
    connect(this, &QPlainTextEdit::textChanged, this, [this] { updateGeometry(); });
    connect(document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
            [this] { updateGeometry(); });
}

int GrowingTextEdit::linesHeight(int lines) const
{
    // Two pixels of slack keep the last line clear of the scroll bar's threshold.
    const int frame = 2 * frameWidth() + int(document()->documentMargin() * 2) + 2;
    // For example, a line spacing of 17, a frame width of 1 and a document margin of 4 give 3
    // lines × 17 + (2 + 8 + 2) = 63 pixels.
    return fontMetrics().lineSpacing() * lines + frame;
}

int GrowingTextEdit::wrappedLines(int width) const
{
    // Wrapped lines count, not paragraphs: laid out as the box lays out its text, at the width
    // left inside the frame, the document margins and a scroll bar.
    const int textWidth = std::max(1, width - 2 * frameWidth() - int(document()->documentMargin() * 2) -
                                          verticalScrollBar()->sizeHint().width());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    int lines = 0;
    const QStringList paragraphs = toPlainText().split(u'\n');
    for (const QString& paragraph : paragraphs) {
        QTextLayout layout(paragraph, font());
        layout.setTextOption(option);
        layout.beginLayout();
        int paragraphLines = 0;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(textWidth);
            ++paragraphLines;
            // Counting stops one line past maxLines, so the result is at most maxLines + 1, which
            // heightForWidth clamps anyway.
            if (lines + paragraphLines > m_maxLines)
                break; // enough to know it scrolls
        }
        layout.endLayout();
        // An empty paragraph lays out no line but still takes a row in the box.
        lines += std::max(1, paragraphLines);
        if (lines > m_maxLines)
            break;
    }
    return lines;
}

bool GrowingTextEdit::hasHeightForWidth() const
{
    return true;
}

int GrowingTextEdit::heightForWidth(int width) const
{
    // For example, with 2 and 6 lines as bounds, text wrapping to 9 lines gives the height of 6,
    // and the box scrolls.
    return linesHeight(std::clamp(wrappedLines(width), m_minLines, m_maxLines));
}

QSize GrowingTextEdit::sizeHint() const
{
    const int width = QPlainTextEdit::sizeHint().width();
    // Before the box is shown, or while its width is still 0, the base class's preferred width
    // stands in.
    return {width, heightForWidth(this->width() > 0 && isVisible() ? this->width() : width)};
}

QSize GrowingTextEdit::minimumSizeHint() const
{
    return {QPlainTextEdit::minimumSizeHint().width(), linesHeight(m_minLines)};
}
