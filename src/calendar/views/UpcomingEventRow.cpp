#include "calendar/views/UpcomingEventRow.h"

#include "calendar/AcademicCalendarDisplay.h"
#include "calendar/views/CalendarViewStyle.h"
#include "ui/ActivityIndicator.h"
#include "ui/LinkButton.h"
#include "ui/Symbol.h"
#include "ui/Theme.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

UpcomingEventRow::UpcomingEventRow(const AcademicEvent& event, QWidget* parent)
    : QWidget(parent)
    , m_event(event)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 8, 12, 8);
    row->setSpacing(12);

    auto* text = new QVBoxLayout;
    text->setSpacing(4);
    m_title = new QLabel(event.title, this);
    m_title->setTextFormat(Qt::PlainText);
    m_title->setWordWrap(true);
    m_title->setTextInteractionFlags(Qt::TextSelectableByMouse);
    text->addWidget(m_title);
    m_caption = new QLabel(AcademicCalendarDisplay::captionText(event), this);
    m_caption->setTextFormat(Qt::PlainText);
    m_caption->setWordWrap(true);
    const QFont caption = CalendarViewStyle::captionFont(this);
    m_caption->setFont(caption);
    text->addWidget(m_caption);
    if (const auto url = AcademicCalendarDisplay::officialSource(event)) {
        m_source = new LinkButton(QStringLiteral("Official source"), *url, this);
        m_source->setFont(caption);
        text->addWidget(m_source, 0, Qt::AlignLeft);
    }
    row->addLayout(text, 1);

    m_send = new QToolButton(this);
    m_send->setText(QStringLiteral("Send to Calendar"));
    m_send->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_send->setAutoRaise(true);
    m_send->setFocusPolicy(Qt::StrongFocus);
    m_send->setToolTip(QStringLiteral("Add this deadline to your Calendar"));
    m_send->setAccessibleName(QStringLiteral("Send to Calendar"));
    m_send->setAccessibleDescription(event.title);
    row->addWidget(m_send, 0, Qt::AlignTop);
    m_progress = new ActivityIndicator(16, this);
    m_progress->setAccessibleName(QStringLiteral("Sending to Calendar"));
    m_progress->hide();
    row->addWidget(m_progress, 0, Qt::AlignTop);

    connect(m_send, &QToolButton::clicked, this, [this] { emit sendRequested(m_event.id); });
    applyColors();
}

void UpcomingEventRow::setSyncing(bool syncing)
{
    // Keep keyboard focus in the row when the button it sat on gives way to the indicator.
    const bool hadFocus = m_send->hasFocus();
    m_send->setVisible(!syncing);
    m_progress->setVisible(syncing);
    if (!syncing && hadFocus)
        m_send->setFocus();
}

bool UpcomingEventRow::isSyncing() const
{
    return !m_progress->isHidden();
}

void UpcomingEventRow::applyColors()
{
    CalendarViewStyle::setForeground(m_caption, Theme::secondary(palette()));
    m_send->setIcon(Symbol::icon(u"calendar.badge.plus", Theme::teal.resolve(this)));
}

void UpcomingEventRow::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::PaletteChange)
        applyColors();
    QWidget::changeEvent(event);
}
