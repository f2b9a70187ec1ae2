#include "ui/GrowingTextEdit.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetrics>
#include <QTextDocument>

#include <algorithm>

GrowingTextEdit::GrowingTextEdit(int minLines, int maxLines, QWidget* parent)
    : QPlainTextEdit(parent)
    , m_minLines(minLines)
    , m_maxLines(maxLines)
{
    setTabChangesFocus(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    setMinimumHeight(linesHeight(minLines));
    setMaximumHeight(linesHeight(maxLines));
    // Wrapped lines count too: the height follows the laid-out document, not its paragraphs.
    connect(document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
            [this] { updateGeometry(); });
}

int GrowingTextEdit::linesHeight(int lines) const
{
    // Two pixels of slack keep the last line clear of the scroll bar's threshold.
    const int frame = 2 * frameWidth() + int(document()->documentMargin() * 2) + 2;
    return fontMetrics().lineSpacing() * lines + frame;
}

QSize GrowingTextEdit::sizeHint() const
{
    const int lines = std::clamp(int(document()->lineCount()), m_minLines, m_maxLines);
    return {QPlainTextEdit::sizeHint().width(), linesHeight(lines)};
}

QSize GrowingTextEdit::minimumSizeHint() const
{
    return {QPlainTextEdit::minimumSizeHint().width(), linesHeight(m_minLines)};
}
