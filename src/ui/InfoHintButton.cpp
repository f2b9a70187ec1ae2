/*
 * Shows a hint's title and message in a popover beneath the button. The constructor sets the
 * tooltip, accessible name and icon, and connects clicks to toggle. Toggle either closes the open
 * popover or builds a fresh one. The popover is held by a guarded pointer, which reads null once
 * the popover deletes itself on close.
 */
#include "ui/InfoHintButton.h"

#include "ui/Symbol.h"
#include "ui/Theme.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>

InfoHintButton::InfoHintButton(const QString& title, const QString& message, QWidget* parent)
    : QToolButton(parent)
    , m_title(title)
    , m_message(message)
{
    setAutoRaise(true);
    setCursor(Qt::PointingHandCursor);
    setToolTip(title);
    setAccessibleName(title);
    setIconSize(QSize(16, 16));
    updateIcon();
    connect(this, &QToolButton::clicked, this, &InfoHintButton::toggle);
}

bool InfoHintButton::isShowing() const
{
    // m_popover is a QPointer, so once WA_DeleteOnClose destroys a closed popover it reads null
    // and this returns false.
    return m_popover && m_popover->isVisible();
}

void InfoHintButton::toggle()
{
    if (isShowing()) {
        m_popover->close();
        return;
    }
    // Each opening builds a new frame; Qt::Popup closes it on a click outside.
    auto* popover = new QFrame(this, Qt::Popup);
    popover->setAttribute(Qt::WA_DeleteOnClose);
    // A click on this button while open closes the popover without reopening it.
    popover->setAttribute(Qt::WA_NoMouseReplay);
    popover->setFrameShape(QFrame::StyledPanel);
    popover->setFixedWidth(320);
    auto* layout = new QVBoxLayout(popover);
    layout->setContentsMargins(14, 14, 14, 14);
    layout->setSpacing(6);
    auto* heading = new QLabel(m_title, popover);
    QFont headline = heading->font();
    headline.setBold(true);
    heading->setFont(headline);
    heading->setWordWrap(true);
    auto* body = new QLabel(m_message, popover);
    body->setWordWrap(true);
    QPalette pal = body->palette();
    pal.setColor(QPalette::WindowText, Theme::secondary(palette()));
    body->setPalette(pal);
    layout->addWidget(heading);
    layout->addWidget(body);
    // Fixed width, as tall as the wrapped message needs.
    popover->resize(320,
                    layout->hasHeightForWidth() ? layout->heightForWidth(320) : layout->sizeHint().height());
    // Centred under the button: with a button 24 wide, the left edge is 12 - 160 = -148, mapped to
    // global coordinates.
    popover->move(mapToGlobal(QPoint(width() / 2 - popover->width() / 2, height())));
    m_popover = popover;
    popover->show();
}

void InfoHintButton::updateIcon()
{
    setIcon(Symbol::icon(u"info.circle", Theme::secondary(palette())));
}

void InfoHintButton::changeEvent(QEvent* event)
{
    // The icon is drawn in the palette's secondary colour, so it is redrawn when the palette
    // changes.
    if (event->type() == QEvent::PaletteChange)
        updateIcon();
    QToolButton::changeEvent(event);
}
