#include "calendar/views/AcademicCalendarReview.h"

#include "calendar/AcademicCalendarDisplay.h"
#include "calendar/views/AcademicEventReviewRow.h"
#include "calendar/views/CalendarViewStyle.h"
#include "ui/SearchField.h"
#include "ui/SheetFooter.h"
#include "ui/Theme.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

constexpr int kMargin = 20;

QLabel* secondaryLabel(const QString& text, QWidget* parent)
{
    QLabel* label = CalendarViewStyle::textLabel(text, parent);
    CalendarViewStyle::setForeground(label, Theme::secondary(parent->palette()));
    return label;
}

} // namespace

AcademicCalendarReview::AcademicCalendarReview(const CalendarReconciliation::Review& review, QWidget* parent)
    : QDialog(parent)
    , m_notes(review.notes)
{
    setWindowTitle(QStringLiteral("Review academic calendar"));
    setMinimumSize(680, 550);
    resize(720, 640);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* body = new QVBoxLayout;
    body->setContentsMargins(kMargin, kMargin, kMargin, 12);
    body->setSpacing(12);

    auto* heading = new QLabel(windowTitle(), this);
    heading->setTextFormat(Qt::PlainText);
    QFont title = heading->font();
    title.setPointSizeF(title.pointSizeF() * 1.35);
    title.setBold(true);
    heading->setFont(title);
    body->addWidget(heading);
    body->addWidget(
        secondaryLabel(QStringLiteral("Choose the events to display. Check dates and session labels "
                                      "against the official source before saving."),
                       this));

    m_filter = new SearchField(QStringLiteral("Filter events"), std::chrono::milliseconds(150), this);
    body->addWidget(m_filter);

    auto* actions = new QHBoxLayout;
    m_selectAll = new QPushButton(QStringLiteral("Select all"), this);
    m_clearAll = new QPushButton(QStringLiteral("Clear all"), this);
    for (QPushButton* button : {m_selectAll, m_clearAll}) {
        button->setAutoDefault(false);
        actions->addWidget(button);
    }
    actions->addStretch(1);
    m_count = secondaryLabel(QString(), this);
    m_count->setWordWrap(false);
    actions->addWidget(m_count);
    body->addLayout(actions);

    auto* list = new QScrollArea(this);
    list->setWidgetResizable(true);
    list->setFrameShape(QFrame::StyledPanel);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setFocusPolicy(Qt::NoFocus);
    // Rows sit on the window colour: check boxes and fields keep their outline in both appearances.
    auto* page = new QWidget;
    auto* rows = new QVBoxLayout(page);
    rows->setContentsMargins(4, 4, 4, 4);
    rows->setSpacing(4);
    for (const AcademicEvent& event : review.events) {
        auto* row = new AcademicEventReviewRow(event, m_notes.value(event.id), page);
        connect(row, &AcademicEventReviewRow::changed, this, &AcademicCalendarReview::updateCount);
        rows->addWidget(row);
        m_rows.append(row);
    }
    rows->addStretch(1);
    list->setWidget(page);
    body->addWidget(list, 1);
    column->addLayout(body, 1);

    m_footer = new SheetFooter(this, SheetFooter::Deletion::none, kMargin);
    m_footer->saveButton()->setText(QStringLiteral("Save selection"));
    column->addWidget(m_footer);

    connect(m_filter, &SearchField::textChanged, this, &AcademicCalendarReview::applyFilter);
    connect(m_selectAll, &QPushButton::clicked, this, &AcademicCalendarReview::selectAll);
    connect(m_clearAll, &QPushButton::clicked, this, &AcademicCalendarReview::clearAll);
    connect(m_footer->cancelButton(), &QPushButton::clicked, this, &QDialog::reject);
    connect(m_footer, &SheetFooter::saveRequested, this, &AcademicCalendarReview::saveRequested);
    updateCount();
    m_filter->lineEdit()->setFocus();
}

QPushButton* AcademicCalendarReview::cancelButton() const
{
    return m_footer->cancelButton();
}

QPushButton* AcademicCalendarReview::saveButton() const
{
    return m_footer->saveButton();
}

QList<AcademicEvent> AcademicCalendarReview::events() const
{
    QList<AcademicEvent> list;
    list.reserve(m_rows.size());
    for (const AcademicEventReviewRow* row : m_rows)
        list.append(row->event());
    return list;
}

QList<AcademicEventReviewRow*> AcademicCalendarReview::visibleRows() const
{
    QList<AcademicEventReviewRow*> shown;
    for (AcademicEventReviewRow* row : m_rows) {
        if (!row->isHidden())
            shown.append(row);
    }
    return shown;
}

void AcademicCalendarReview::selectAll()
{
    setAllSelected(true);
}

void AcademicCalendarReview::clearAll()
{
    setAllSelected(false);
}

void AcademicCalendarReview::setAllSelected(bool selected)
{
    {
        const QScopedValueRollback quiet(m_bulkChange, true);
        for (AcademicEventReviewRow* row : m_rows)
            row->setSelected(selected);
    }
    updateCount();
}

void AcademicCalendarReview::applyFilter(const QString& search)
{
    for (AcademicEventReviewRow* row : m_rows)
        row->setHidden(!AcademicCalendarDisplay::matchesSearch(row->event().title, search));
}

void AcademicCalendarReview::updateCount()
{
    if (m_bulkChange)
        return;
    m_count->setText(AcademicCalendarDisplay::selectedCountText(events()));
}
