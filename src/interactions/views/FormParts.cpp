#include "interactions/views/FormParts.h"

#include "ui/Symbol.h"

#include <QFontMetrics>
#include <QHBoxLayout>

namespace InteractionForm {

QLabel* heading(const QString& text)
{
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    QFont f = label->font();
    f.setPointSizeF(f.pointSizeF() * 1.5);
    f.setBold(true);
    label->setFont(f);
    label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    label->setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
    return label;
}

QLabel* secondary(const QString& text)
{
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, Theme::secondary(pal));
    label->setPalette(pal);
    // Inside a button a label would take the button's text role and lose the secondary colour.
    label->setForegroundRole(QPalette::WindowText);
    return label;
}

QLabel* caption(const QString& text)
{
    QLabel* label = secondary(text);
    QFont f = label->font();
    f.setPointSizeF(f.pointSizeF() * 0.85);
    label->setFont(f);
    return label;
}

QFrame* divider()
{
    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

void tint(QLabel* label, Theme::Color color)
{
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, color.resolve(label));
    label->setPalette(pal);
}

GrowingTextEdit::GrowingTextEdit(int minLines, int maxLines, QWidget* parent)
    : QPlainTextEdit(parent)
    , m_minLines(minLines)
    , m_maxLines(maxLines)
{
    setTabChangesFocus(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    setMinimumHeight(linesHeight(minLines));
    setMaximumHeight(linesHeight(maxLines));
    connect(this, &QPlainTextEdit::blockCountChanged, this, [this] { updateGeometry(); });
}

int GrowingTextEdit::linesHeight(int lines) const
{
    const int frame = 2 * frameWidth() + int(document()->documentMargin() * 2);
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

ErrorRow::ErrorRow(QWidget* parent)
    : QWidget(parent)
    , m_symbol(new QLabel)
    , m_text(new QLabel)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    m_symbol->setPixmap(Symbol::icon(u"exclamationmark.triangle.fill", Theme::red.resolve(this))
                            .pixmap(QSize(16, 16), devicePixelRatioF()));
    m_symbol->setAlignment(Qt::AlignTop);
    m_text->setObjectName(QStringLiteral("errorText"));
    m_text->setTextFormat(Qt::PlainText);
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // Height-for-width stays on (a plain policy would drop it), so the row is exactly as tall
    // as the wrapped message at its width.
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    policy.setHeightForWidth(true);
    m_text->setSizePolicy(policy);
    m_text->setWordWrap(true);
    tint(m_text, Theme::red);
    row->addWidget(m_symbol, 0, Qt::AlignTop);
    row->addWidget(m_text, 1);
}

void ErrorRow::setText(const QString& text)
{
    m_text->setText(text);
}

QString ErrorRow::text() const
{
    return m_text->text();
}

} // namespace InteractionForm
