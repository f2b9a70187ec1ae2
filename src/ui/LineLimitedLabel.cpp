/*
 * Shows a text on at most a fixed number of wrapped lines, cutting the last line with an ellipsis
 * and putting the whole text in the tooltip when more would be needed. setFullText stores the text
 * and relayout writes the fitted version into QLabel's own text. heightForWidth and sizeHint
 * measure through the same fitted, so the height asked for matches the lines shown. Width changes
 * and font changes run the fitting again.
 */
#include "ui/LineLimitedLabel.h"

#include "ui/DisplayText.h"

#include <QEvent>
#include <QTextLayout>

LineLimitedLabel::LineLimitedLabel(int maximumLines, QWidget* parent)
    : QLabel(parent)
    , m_maximumLines(std::max(1, maximumLines))
{
    setTextFormat(Qt::PlainText);
    // fitted puts its own newlines between lines, so QLabel's wrapping stays off and does not
    // break them again.
    setWordWrap(false);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

void LineLimitedLabel::setFullText(const QString& text)
{
    const QString shown = displayText(text);
    // An unchanged text skips the relayout and the geometry update.
    if (shown == m_fullText)
        return;
    m_fullText = shown;
    relayout();
    updateGeometry();
}

QString LineLimitedLabel::fitted(int width, int* lines, bool* cut) const
{
    QString flat = m_fullText;
    // The text's own line ends become spaces, so only the width decides where lines break.
    flat.replace(u'\n', u' ');
    QTextLayout layout(flat, font());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    QStringList shown;
    bool wasCut = false;
    for (int n = 0;; ++n) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        // At least one pixel, so a zero or negative width still lays out lines.
        line.setLineWidth(std::max(1, width));
        const QString piece = flat.mid(line.textStart(), line.textLength());
        if (n == m_maximumLines - 1 && line.textStart() + line.textLength() < flat.size()) {
            shown << fontMetrics().elidedText(flat.mid(line.textStart()), Qt::ElideRight, std::max(1, width));
            wasCut = true;
            break;
        }
        // trimmed drops the space left at the wrap point.
        shown << piece.trimmed();
    }
    layout.endLayout();
    if (lines)
        *lines = std::max<qsizetype>(1, shown.size());
    if (cut)
        *cut = wasCut;
    return shown.join(u'\n');
}

void LineLimitedLabel::relayout()
{
    bool cut = false;
    setText(fitted(contentsRect().width(), nullptr, &cut));
    // The tooltip holds the whole text only while something is cut; otherwise it is cleared.
    setToolTip(cut ? m_fullText : QString());
}

int LineLimitedLabel::heightForWidth(int width) const
{
    int lines = 1;
    fitted(width - contentsMargins().left() - contentsMargins().right(), &lines, nullptr);
    return lines * fontMetrics().lineSpacing() + contentsMargins().top() + contentsMargins().bottom();
}

QSize LineLimitedLabel::sizeHint() const
{
    // The one-line width of the text, capped at 600 pixels, with the height that width needs.
    const int w = std::min(fontMetrics().horizontalAdvance(m_fullText), 600);
    return {w, heightForWidth(w)};
}

QSize LineLimitedLabel::minimumSizeHint() const
{
    return {0, fontMetrics().lineSpacing()};
}

void LineLimitedLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    // Line breaks depend on the width, so every resize fits the text again.
    relayout();
}

void LineLimitedLabel::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        relayout();
}
