#include "ui/ScreenToolbar.h"

#include "ui/LiteralText.h"
#include "ui/Symbol.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

namespace {
const char* const symbolProperty = "orvaneSymbol";
}

ScreenToolbar::ScreenToolbar(const QString& title, QWidget* parent)
    : QWidget(parent)
    , m_title(new QLabel(title, this))
    , m_layout(new QHBoxLayout(this))
{
    m_layout->setContentsMargins(14, 8, 10, 8);
    m_title->setTextFormat(Qt::PlainText);
    QFont f = m_title->font();
    f.setPointSizeF(f.pointSizeF() * 1.25);
    f.setBold(true);
    m_title->setFont(f);
    m_layout->addWidget(m_title);
    m_layout->addStretch(1);
}

QString ScreenToolbar::title() const
{
    return m_title->text();
}

void ScreenToolbar::setTitle(const QString& title)
{
    m_title->setText(title);
}

QToolButton* ScreenToolbar::addAction(const QString& text, const QString& systemImage, const QString& help)
{
    auto* button = new QToolButton(this);
    button->setText(literalAmpersands(text));
    button->setProperty(symbolProperty, systemImage);
    button->setToolButtonStyle(Symbol::exists(systemImage) ? Qt::ToolButtonTextBesideIcon
                                                           : Qt::ToolButtonTextOnly);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::StrongFocus);
    button->setAccessibleName(text);
    if (!help.isEmpty())
        button->setToolTip(help);
    m_layout->addWidget(button);
    updateIcons();
    return button;
}

void ScreenToolbar::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::EnabledChange)
        updateIcons();
    QWidget::changeEvent(event);
}

void ScreenToolbar::updateIcons()
{
    const auto buttons = findChildren<QToolButton*>(Qt::FindDirectChildrenOnly);
    for (QToolButton* button : buttons) {
        const QString symbol = button->property(symbolProperty).toString();
        if (Symbol::exists(symbol))
            button->setIcon(Symbol::icon(symbol, palette().color(QPalette::ButtonText)));
    }
}
