/*
 * One row of the review sheet: a check box deciding whether a date is displayed, an optional note,
 * an "Edit event" toggle and a caption. The row works on its own copy of the event; the check box,
 * the description and the date each write into that copy, refresh the caption and emit changed().
 * The editor holding the description, the date and an optional source link is made only when first
 * opened and placed just above the caption.
 */
#include "calendar/views/AcademicEventReviewRow.h"

#include "calendar/AcademicCalendarDisplay.h"
#include "calendar/views/CalendarViewStyle.h"
#include "ui/DateTimeField.h"
#include "ui/LinkButton.h"
#include "ui/LiteralText.h"
#include "ui/Theme.h"

#include <QCheckBox>
#include <QEvent>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

using namespace CalendarViewStyle;

namespace {

// The orange of review notes, readable on both appearances.
QColor noteColor(const QPalette& palette)
{
    // Theme::isDark picks between two fixed shades for dark and light appearances.
    return Theme::isDark(palette) ? QColor(0xFF, 0xA5, 0x3D) : QColor(0xC2, 0x5E, 0x00);
}

} // namespace

AcademicEventReviewRow::AcademicEventReviewRow(const AcademicEvent& event, const QString& note,
                                               QWidget* parent)
    : QWidget(parent)
    , m_event(event)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 6, 8, 6);
    column->setSpacing(3);

    // The check box shows ampersands literally instead of as shortcut marks; the accessible name
    // takes the raw title.
    m_check = new QCheckBox(literalAmpersands(event.title), this);
    m_check->setChecked(event.selected);
    m_check->setAccessibleName(event.title);
    column->addWidget(m_check);

    // Rows without a note have no note label, so m_note stays null.
    if (!note.isEmpty()) {
        m_note = new QLabel(note, this);
        m_note->setTextFormat(Qt::PlainText);
        m_note->setWordWrap(true);
        m_note->setFont(captionFont(this));
        column->addWidget(m_note);
    }

    m_toggle = new QToolButton(this);
    m_toggle->setText(QStringLiteral("Edit event"));
    m_toggle->setCheckable(true);
    m_toggle->setAutoRaise(true);
    m_toggle->setArrowType(Qt::RightArrow);
    m_toggle->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_toggle->setFocusPolicy(Qt::StrongFocus);
    m_toggle->setAccessibleDescription(event.title);
    column->addWidget(m_toggle, 0, Qt::AlignLeft);

    m_caption = new QLabel(this);
    m_caption->setTextFormat(Qt::PlainText);
    m_caption->setFont(captionFont(this));
    column->addWidget(m_caption);

    connect(m_check, &QCheckBox::toggled, this, [this](bool on) {
        // No changed() when the copy already holds this value, as when setSelected repeats the
        // current state.
        if (m_event.selected == on)
            return;
        m_event.selected = on;
        emit changed();
    });
    connect(m_toggle, &QToolButton::toggled, this, &AcademicEventReviewRow::setEditing);
    applyColors();
    refreshCaption();
}

void AcademicEventReviewRow::setSelected(bool selected)
{
    m_check->setChecked(selected);
}

bool AcademicEventReviewRow::isEditing() const
{
    // An editor never built counts as closed.
    return m_editor && !m_editor->isHidden();
}

void AcademicEventReviewRow::setEditing(bool open)
{
    if (open && !m_editor)
        buildEditor();
    if (m_editor)
        m_editor->setVisible(open);
    // When the toggle itself called this, setting the same checked state again does not emit
    // toggled, so there is no loop; a direct call keeps the toggle in step.
    m_toggle->setChecked(open);
    m_toggle->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
}

// Built on first opening: a long calendar has many rows, and few are ever edited.
void AcademicEventReviewRow::buildEditor()
{
    m_editor = new QWidget(this);
    auto* form = new QFormLayout(m_editor);
    form->setContentsMargins(22, 2, 0, 4);
    form->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);

    m_description = new QLineEdit(m_event.title, m_editor);
    m_description->setAccessibleName(QStringLiteral("Description"));
    form->addRow(QStringLiteral("Description"), m_description);

    m_date = new DateTimeField(DateTimeField::Components::date, m_editor);
    // The stored date is shown as a local calendar day.
    m_date->setDate(m_event.date.toLocalTime().date());
    m_date->setAccessibleName(QStringLiteral("Date"));
    m_date->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    QWidget* dateBox = m_date->withHint();
    dateBox->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    form->addRow(QStringLiteral("Date"), dateBox);

    if (const auto url = AcademicCalendarDisplay::officialSource(m_event)) {
        m_source = new LinkButton(QStringLiteral("Official source"), *url, m_editor);
        form->addRow(QString(), m_source);
    }

    connect(m_description, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_event.title = text;
        m_check->setText(literalAmpersands(text));
        m_check->setAccessibleName(text);
        refreshCaption();
        emit changed();
    });
    connect(m_date, &DateTimeField::dateChanged, this, [this](QDate day) {
        // An invalid day, or the day already held, changes nothing, so the event keeps its own
        // time of day; a new day is stored as the start of that local day.
        if (!day.isValid() || day == m_event.date.toLocalTime().date())
            return;
        m_event.date = day.startOfDay();
        refreshCaption();
        emit changed();
    });

    // After the toggle, before the caption.
    auto* column = static_cast<QVBoxLayout*>(layout());
    // The editor goes just above the caption, below the toggle.
    column->insertWidget(column->indexOf(m_caption), m_editor);
    // Tab moves from the toggle into the editor's fields in order, and to the source link when
    // there is one.
    setTabOrder(m_toggle, m_description);
    setTabOrder(m_description, m_date);
    if (m_source)
        setTabOrder(m_date, m_source);
}

void AcademicEventReviewRow::refreshCaption()
{
    m_caption->setText(AcademicCalendarDisplay::captionText(m_event));
}

void AcademicEventReviewRow::applyColors()
{
    if (m_note)
        setForeground(m_note, noteColor(palette()));
    setForeground(m_caption, Theme::secondary(palette()));
}

void AcademicEventReviewRow::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::PaletteChange)
        applyColors();
    QWidget::changeEvent(event);
}
