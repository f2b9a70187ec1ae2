#include "ui/ErrorRow.h"

#include "ui/MessageLabel.h"
#include "ui/Symbol.h"
#include "ui/Theme.h"

#include <QHBoxLayout>
#include <QLabel>

ErrorRow::ErrorRow(QWidget* parent)
    : QWidget(parent)
    , m_symbol(new QLabel)
    , m_text(new MessageLabel)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    const QColor red = Theme::red.resolve(this);
    // The symbol is as tall as a line of the message and sits on its first line.
    const int side = m_text->fontMetrics().height();
    m_symbol->setPixmap(
        Symbol::icon(u"exclamationmark.triangle.fill", red).pixmap(QSize(side, side), devicePixelRatioF()));
    m_symbol->setFixedSize(side, side);
    m_text->setObjectName(QStringLiteral("errorText"));
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // Height-for-width stays on (a plain policy would drop it), so the row is exactly as tall
    // as the wrapped message at its width.
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    policy.setHeightForWidth(true);
    m_text->setSizePolicy(policy);
    QPalette palette = m_text->palette();
    palette.setColor(QPalette::WindowText, red);
    m_text->setPalette(palette);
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
