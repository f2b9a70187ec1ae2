#include "ui/MessageLabel.h"

#include <QEvent>
#include <QTextDocument>
#include <QTextOption>

#include <algorithm>

MessageLabel::MessageLabel(const QString& text, QWidget* parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    setTextInteractionFlags(Qt::TextSelectableByMouse);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setText(text);
}

void MessageLabel::wrapAnywhere() const
{
    // A selectable label lays its text out in a document of its own, and after any change (the
    // text, the font, a resize) sets that document to wrap at word boundaries only, the next time
    // it is measured or painted. One measurement lets it do that now; the wrap mode set after it
    // then holds until the next change.
    QLabel::heightForWidth(std::max(1, width()));
    auto* document = findChild<QTextDocument*>();
    if (!document)
        return;
    QTextOption option = document->defaultTextOption();
    if (option.wrapMode() == QTextOption::WrapAtWordBoundaryOrAnywhere)
        return;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    document->setDefaultTextOption(option);
}

int MessageLabel::heightForWidth(int width) const
{
    wrapAnywhere();
    return QLabel::heightForWidth(width);
}

QSize MessageLabel::sizeHint() const
{
    wrapAnywhere();
    return QLabel::sizeHint();
}

QSize MessageLabel::minimumSizeHint() const
{
    wrapAnywhere();
    // Any width holds the text, a character a line at worst: QLabel would ask for its longest
    // word (its document measured at no width does not wrap).
    const QSize margins(contentsMargins().left() + contentsMargins().right() + 2 * margin(), 0);
    return {fontMetrics().maxWidth() + margins.width(), QLabel::minimumSizeHint().height()};
}

bool MessageLabel::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::KeyPress:
    case QEvent::ContextMenu:
        // Positions are looked up in the same layout that is painted.
        wrapAnywhere();
        break;
    default:
        break;
    }
    return QLabel::event(event);
}

void MessageLabel::paintEvent(QPaintEvent* event)
{
    // Every measurement lays the document out again, and a new layout asks for a repaint: measured
    // on every paint, the label would paint forever. So a paint measures only when the document
    // no longer wraps anywhere or was laid out at another width (the label was resized), which
    // is when QLabel's own layout is due. Were it due after a new text at the same width (the
    // layout then measures first, so hardly ever), this paint wraps at word boundaries, and the
    // repaint QLabel asks for when it lays the document out measures and wraps anywhere again.
    const auto* document = findChild<QTextDocument*>();
    const int textWidth = contentsRect().width() - 2 * margin();
    if (!document || document->defaultTextOption().wrapMode() != QTextOption::WrapAtWordBoundaryOrAnywhere ||
        document->textWidth() != qreal(textWidth))
        wrapAnywhere();
    QLabel::paintEvent(event);
}
