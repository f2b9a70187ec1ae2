#include "ui/OptionalDateField.h"

#include "ui/ErrorRow.h"
#include "ui/Symbol.h"
#include "ui/Theme.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

OptionalDateField::OptionalDateField(const QString& label, Components components, QWidget* parent)
    : QWidget(parent)
    , m_label(label)
    , m_set(new QPushButton(QStringLiteral("Set date"), this))
    , m_picker(new DateTimeField(components, this))
    , m_clear(new QToolButton(this))
    , m_hint(new ErrorRow(this))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(3);
    auto* row = new QHBoxLayout;
    row->addWidget(m_set);
    row->addWidget(m_picker);
    row->addWidget(m_clear);
    row->addStretch(1);
    column->addLayout(row);
    column->addWidget(m_hint);

    m_picker->setAccessibleName(label);
    m_picker->setHintLine(m_hint);

    m_clear->setAutoRaise(true);
    m_clear->setToolTip(QStringLiteral("Clear"));
    m_clear->setAccessibleName(QStringLiteral("Clear"));
    m_clear->setIcon(Symbol::icon(u"xmark.circle.fill", Theme::secondary(palette())));

    // Return presses "Set date" in any window, as Space does.
    m_set->setAutoDefault(true);
    connect(m_set, &QPushButton::clicked, this, [this] {
        userChanged(QDate::currentDate().startOfDay());
        emit dateSet();
        // However it was pressed, the date just shown takes what is typed next, from its first part.
        m_picker->setFocus(Qt::TabFocusReason);
    });
    connect(m_clear, &QToolButton::clicked, this, [this] {
        userChanged(std::nullopt);
        emit dateSet();
    });
    connect(m_picker, &QDateTimeEdit::dateTimeChanged, this,
            [this](const QDateTime& value) { userChanged(value); });
    connect(m_picker, &DateTimeField::dateSet, this, &OptionalDateField::dateSet);
    connect(m_picker, &DateTimeField::refusedTextShownChanged, this,
            [this] { emit refusedTextShownChanged(showsRefusedText()); });
    showState();
}

void OptionalDateField::setDate(std::optional<QDateTime> date)
{
    m_date = std::move(date);
    showState();
}

void OptionalDateField::userChanged(std::optional<QDateTime> date)
{
    if (m_date == date)
        return;
    m_date = std::move(date);
    showState();
    emit dateChanged(m_date);
}

void OptionalDateField::showState()
{
    // The control that takes the place of the focused one takes the focus before that one hides,
    // so that the focus stays in the field and never jumps on to the next control.
    if (m_date) {
        {
            const QSignalBlocker block(m_picker);
            m_picker->setDateTime(*m_date);
        }
        m_picker->setVisible(true);
        m_clear->setVisible(true);
        if (m_set->hasFocus())
            m_picker->setFocus(Qt::TabFocusReason);
        m_set->setVisible(false);
    } else {
        m_set->setVisible(true);
        if (m_picker->hasFocus() || m_clear->hasFocus())
            m_set->setFocus(Qt::TabFocusReason);
        m_picker->setVisible(false);
        m_clear->setVisible(false);
    }
}

void OptionalDateField::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::PaletteChange)
        m_clear->setIcon(Symbol::icon(u"xmark.circle.fill", Theme::secondary(palette())));
    QWidget::changeEvent(event);
}
