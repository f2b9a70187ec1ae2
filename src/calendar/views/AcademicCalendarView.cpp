/*
 * Builds and runs the academic calendar screen: a header with help, import progress, review and
 * import actions, a region and month filter row, and a stacked area that switches between an empty
 * state and a scrolled page holding the month grid and the upcoming list. An import is followed
 * through a CalendarImportRun whose finished signal leads through takeFinishedRun, finishImport
 * and reconcile to the review sheet, whose saveRequested leads to saveReview, which writes the
 * list and redraws. m_events is the state all drawing reads: reloadSaved reads it again and
 * refresh redraws the grid, the list and the button states from it. m_importing turns away every
 * new import while one runs.
 */
#include "calendar/views/AcademicCalendarView.h"

#include "calendar/AcademicCalendarDisplay.h"
#include "calendar/AcademicMonth.h"
#include "calendar/views/AcademicCalendarHelp.h"
#include "calendar/views/AcademicCalendarReview.h"
#include "calendar/views/AcademicMonthView.h"
#include "calendar/views/CalendarImportRun.h"
#include "calendar/views/CalendarViewStyle.h"
#include "calendar/views/UpcomingEventRow.h"
#include "model/TextRules.h"
#include "platform/EventKitSync.h"
#include "shell/AppFolders.h"
#include "shell/AppSettings.h"
#include "ui/ActivityIndicator.h"
#include "ui/AlertBox.h"
#include "ui/ContentUnavailableView.h"
#include "ui/DateTimeField.h"
#include "ui/ErrorRow.h"
#include "ui/LinkButton.h"
#include "ui/ReadingProgress.h"
#include "ui/SheetPresenter.h"
#include "ui/Symbol.h"
#include "ui/Theme.h"
#include "ui/TypeScale.h"

#include <QComboBox>
#include <QEvent>
#include <QFileDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

namespace {

constexpr int kInset = 24;
constexpr int kSpacing = 16;
// Taken off the outer right margin and given back as the right margin of the header, the filter
// row and the scrolled page; with kInset 24 the outer margin is 8 and the content still ends 24
// from the edge, with the scroll bar inside the 16 between.
constexpr int kScrollGutter = 16; // of the right inset, beside the scroll bar

} // namespace

// m_clock is set before buildFilterRow asks now() for the starting month, and m_events before
// refresh draws from it; the header declares them in that order.
AcademicCalendarView::AcademicCalendarView(const ViewEnvironment& /*environment*/, QWidget* parent, Clock now)
    : QWidget(parent)
    , m_clock(std::move(now))
    , m_events(AcademicEvent::loadSaved())
{
    auto* layout = new QVBoxLayout(this);
    // The right inset belongs to the scrolling content, so its scroll bar sits in the margin.
    layout->setContentsMargins(kInset, kInset, kInset - kScrollGutter, 0);
    layout->setSpacing(kSpacing);
    buildHeader(layout);
    buildFilterRow(layout);

    // Page 0 is the empty state and page 1 the scroll area; refresh picks between them by these
    // indexes, so the order of the addWidget calls matters.
    m_content = new QStackedWidget(this);
    m_empty =
        new ContentUnavailableView(QStringLiteral("No reviewed calendar"), QStringLiteral("calendar"),
                                   QStringLiteral("Import the official calendar, then choose which events to "
                                                  "display."),
                                   m_content);
    m_content->addWidget(m_empty);

    auto* scroll = new QScrollArea(m_content);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFocusPolicy(Qt::NoFocus);
    // Has no parent until setWidget gives it to the scroll area.
    m_page = new QWidget;
    m_pageLayout = new QVBoxLayout(m_page);
    m_pageLayout->setContentsMargins(0, 0, kScrollGutter, kInset);
    m_pageLayout->setSpacing(kSpacing);

    auto* section = new QLabel(QStringLiteral("Upcoming events"), m_page);
    QFont headerFont = section->font();
    headerFont.setBold(true);
    section->setFont(headerFont);
    section->setObjectName(QStringLiteral("upcomingHeader"));
    m_list = new QFrame(m_page);
    m_list->setFrameShape(QFrame::StyledPanel);
    m_list->setBackgroundRole(QPalette::Base);
    m_list->setAutoFillBackground(true);
    m_listLayout = new QVBoxLayout(m_list);
    m_listLayout->setContentsMargins(0, 2, 0, 2);
    m_listLayout->setSpacing(0);
    // The grid goes in front of the header when it is built.
    m_pageLayout->addWidget(section);
    m_pageLayout->addWidget(m_list);
    // Keeps the grid and the list at the top when the page is shorter than the view.
    m_pageLayout->addStretch(1);
    scroll->setWidget(m_page);
    m_content->addWidget(scroll);
    layout->addWidget(m_content, 1);

    // Both run after every widget exists: applyColors sets icons on the header's buttons and menu,
    // and refresh inserts the first grid above the section header.
    applyColors();
    refresh();
    // An import started on an earlier visit goes on here.
    if (CalendarImportRun* run = CalendarImportRun::current())
        follow(run);
}

AcademicCalendarView::~AcademicCalendarView() = default;

QDateTime AcademicCalendarView::now() const
{
    return m_clock ? m_clock() : QDateTime::currentDateTime();
}

void AcademicCalendarView::buildHeader(QVBoxLayout* layout)
{
    auto* header = new QHBoxLayout;
    header->setContentsMargins(0, 0, kScrollGutter, 0);
    auto* title = new QLabel(QStringLiteral("Academic calendar"), this);
    title->setTextFormat(Qt::PlainText);
    QFont large = title->font();
    // Titles are 1.7 times the default point size, so a 13 pt font gives about 22 pt.
    large.setPointSizeF(large.pointSizeF() * 1.7);
    large.setBold(true);
    title->setFont(large);
    header->addWidget(title);
    header->addStretch(1);

    m_helpButton = new QToolButton(this);
    m_helpButton->setAutoRaise(true);
    m_helpButton->setFocusPolicy(Qt::StrongFocus);
    m_helpButton->setIconSize(QSize(18, 18));
    m_helpButton->setAccessibleName(QStringLiteral("Calendar help"));
    m_helpButton->setToolTip(QStringLiteral("How to import the academic calendar"));
    header->addWidget(m_helpButton);

    m_reading = new ReadingProgress(this);
    m_reading->indicator()->setAccessibleName(QStringLiteral("Importing the academic calendar"));
    m_reading->indicator()->setToolTip(QStringLiteral("Importing the academic calendar"));
    m_reading->hide();
    header->addWidget(m_reading);
    connect(m_reading, &ReadingProgress::stopRequested, this, &AcademicCalendarView::stopImport);

    m_reviewButton = new QPushButton(QStringLiteral("Review selection"), this);
    m_reviewButton->setAutoDefault(false);
    header->addWidget(m_reviewButton);

    m_importButton = new QPushButton(QStringLiteral("Import calendar"), this);
    m_importButton->setAutoDefault(false);
    m_importMenu = new QMenu(m_importButton);
    // applyColors finds these actions by position, 0 for this one and 1 for the download, so the
    // order of the addAction calls matters.
    QAction* choose = m_importMenu->addAction(QStringLiteral("Choose PDF\u2026"));
    choose->setObjectName(QStringLiteral("choosePDF"));
    QAction* download = m_importMenu->addAction(QStringLiteral("Download from configured URL"));
    download->setObjectName(QStringLiteral("downloadFromConfiguredURL"));
    m_importButton->setMenu(m_importMenu);
    header->addWidget(m_importButton);
    layout->addLayout(header);

    connect(m_helpButton, &QToolButton::clicked, this, &AcademicCalendarView::showHelp);
    connect(m_reviewButton, &QPushButton::clicked, this, &AcademicCalendarView::reviewSelection);
    connect(choose, &QAction::triggered, this, &AcademicCalendarView::choosePDF);
    connect(download, &QAction::triggered, this, &AcademicCalendarView::importFromConfiguredPage);
}

void AcademicCalendarView::buildFilterRow(QVBoxLayout* layout)
{
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, kScrollGutter, 0);
    auto* regionLabel = new QLabel(QStringLiteral("Region"), this);
    m_region = new QComboBox(this);
    m_region->addItems(AcademicCalendarDisplay::regionFilters());
    // Sizes the box so that the label, the row's spacing and the box together take 240 pixels; a
    // 50-pixel label with 6 of spacing leaves 184.
    m_region->setFixedWidth(240 - regionLabel->sizeHint().width() - row->spacing());
    m_region->setAccessibleName(QStringLiteral("Region"));
    regionLabel->setBuddy(m_region);
    row->addWidget(regionLabel);
    row->addWidget(m_region);
    row->addSpacing(12);

    m_month = new DateTimeField(DateTimeField::Components::date, this);
    m_month->setDate(now().date());
    m_month->setAccessibleName(QStringLiteral("Month"));
    m_month->setToolTip(QStringLiteral("Month"));
    row->addWidget(m_month);
    row->addStretch(1);
    // The month field's hint line, when it has something to say, goes under the whole row, which
    // keeps its height.
    auto* filters = new QVBoxLayout;
    filters->setSpacing(3);
    filters->addLayout(row);
    auto* hint = new ErrorRow(this);
    filters->addWidget(hint);
    m_month->setHintLine(hint);
    layout->addLayout(filters);

    // A new region changes both the grid and the upcoming list; a new month only changes the grid,
    // since the list depends on the clock.
    connect(m_region, &QComboBox::currentIndexChanged, this, [this] {
        refreshMonth();
        refreshUpcoming();
    });
    connect(m_month, &DateTimeField::dateChanged, this, [this](QDate day) {
        // An invalid date, such as one still being typed, leaves the current grid in place.
        if (day.isValid())
            refreshMonth();
    });
}

QList<AcademicEvent> AcademicCalendarView::displayedEvents() const
{
    return AcademicCalendarDisplay::displayedEvents(m_events, m_region->currentText());
}

QList<AcademicEvent> AcademicCalendarView::upcomingEvents() const
{
    // Measured from the start of today rather than from the current time.
    return AcademicCalendarDisplay::upcomingEvents(displayedEvents(), now().date().startOfDay());
}

AcademicCalendarReview* AcademicCalendarView::review() const
{
    return m_review;
}

QFileDialog* AcademicCalendarView::filePanel() const
{
    return m_panel;
}

QFrame* AcademicCalendarView::helpPopover() const
{
    return m_help;
}

ActivityIndicator* AcademicCalendarView::progressIndicator() const
{
    return m_reading->indicator();
}

AlertBox* AcademicCalendarView::importAlert() const
{
    return m_importAlert;
}

AlertBox* AcademicCalendarView::syncAlert() const
{
    return m_syncAlert;
}

bool AcademicCalendarView::isShowingEmptyState() const
{
    return m_content->currentWidget() == m_empty;
}

// Imports

void AcademicCalendarView::importFromConfiguredPage()
{
    // A second request while an import runs is ignored; the same guard is in choosePDF and
    // importChosenPDF.
    if (m_importing)
        return;
    follow(CalendarImportRun::startFromPage(AppSettings::academicCalendarURL()));
}

void AcademicCalendarView::choosePDF()
{
    // m_panel is a QPointer that empties when the window-modal panel deletes itself on close, so
    // only one panel opens at a time.
    if (m_importing || m_panel)
        return;
    auto* panel = new QFileDialog(this, QStringLiteral("Choose PDF"), QString(),
                                  QStringLiteral("PDF documents (*.pdf *.PDF)"));
    panel->setFileMode(QFileDialog::ExistingFile);
    panel->setAcceptMode(QFileDialog::AcceptOpen);
    panel->setAttribute(Qt::WA_DeleteOnClose);
    panel->setWindowModality(Qt::WindowModal);
    connect(panel, &QFileDialog::fileSelected, this, &AcademicCalendarView::importChosenPDF);
    m_panel = panel;
    panel->open();
}

void AcademicCalendarView::importChosenPDF(const QString& path)
{
    if (m_importing)
        return;
    follow(CalendarImportRun::startChosenPDF(path));
}

void AcademicCalendarView::follow(CalendarImportRun* run)
{
    m_run = run;
    setImporting(true);
    // A run that already read pages, one found again on a later visit, shows its place at once
    // instead of waiting for its next progress signal.
    if (run->page() > 0)
        m_reading->setPage(run->page(), run->pageCount());
    connect(run, &CalendarImportRun::progressed, m_reading, &ReadingProgress::setPage);
    connect(run, &CalendarImportRun::finished, this, &AcademicCalendarView::takeFinishedRun);
}

void AcademicCalendarView::takeFinishedRun()
{
    // Ignores a finished signal from a run this screen stopped or already took; exchanging m_run
    // for null before taking the result makes a repeated call return here.
    if (!m_run || !m_run->isFinished())
        return;
    const AcademicCalendarImport::ImportResult result = std::exchange(m_run, nullptr)->takeResult();
    finishImport(result);
}

void AcademicCalendarView::stopImport()
{
    if (!m_importing)
        return;
    // What is left of the import (the download, the reading of the PDF) is cancelled at once,
    // without waiting for it: nothing of it arrives afterwards.
    if (m_run)
        std::exchange(m_run, nullptr)->stop();
    setImporting(false);
}

void AcademicCalendarView::finishImport(const AcademicCalendarImport::ImportResult& result)
{
    setImporting(false);
    // A result holding an error only raises the import alert; no review opens.
    if (!result) {
        showImportError(result.error().text());
        return;
    }
    reconcile(*result);
}

void AcademicCalendarView::setImporting(bool importing)
{
    m_importing = importing;
    m_reading->begin();
    m_reading->setVisible(importing);
    // The buttons are updated after the flag so they follow the new state at once.
    updateActions();
}

// Review

void AcademicCalendarView::reconcile(const QList<AcademicEvent>& fresh)
{
    // Reads the saved list first so that dates another window saved since the last read take part
    // in the merge.
    reloadSaved();
    openReview(CalendarReconciliation::reconcile(m_events, fresh));
}

void AcademicCalendarView::reviewSelection()
{
    reloadSaved();
    // Reads the saved list even when it returns early; nothing is reviewed when there are no dates
    // or while an import runs, matching the disabled button.
    if (m_events.isEmpty() || m_importing)
        return;
    openReview(CalendarReconciliation::ofSaved(m_events));
}

void AcademicCalendarView::openReview(const CalendarReconciliation::Review& review)
{
    // An earlier sheet is scheduled for deletion, and m_review then points only at the new one.
    if (m_review)
        m_review->deleteLater();
    auto* sheet = new AcademicCalendarReview(review, this);
    connect(sheet, &AcademicCalendarReview::saveRequested, this, &AcademicCalendarView::saveReview);
    m_review = sheet;
    SheetPresenter::present(sheet);
}

void AcademicCalendarView::saveReview()
{
    if (!m_review)
        return;
    // The reviewed list is merged with the list as read from storage now, not with m_events, which
    // may be older.
    const QList<AcademicEvent> list =
        CalendarReconciliation::listToSave(m_review->events(), AcademicEvent::loadSaved());
    const auto saved = AcademicEvent::saveAll(list);
    // On failure the sheet stays open and the alert appears over it, since showAlert takes a
    // visible sheet as its owner.
    if (!saved) {
        showImportError(saved.error());
        return;
    }
    m_review->accept();
    // Redraws only when the saved list differs from what is shown.
    if (list != m_events) {
        m_events = list;
        refresh();
    }
}

// Calendar export

void AcademicCalendarView::sendToCalendar(const QUuid& id)
{
    // Only dates that the region filter shows can be sent; an unknown id does nothing.
    const QList<AcademicEvent> shown = displayedEvents();
    const auto it =
        std::find_if(shown.begin(), shown.end(), [&](const AcademicEvent& e) { return e.id == id; });
    if (it == shown.end())
        return;
    const AcademicEvent event = *it;
    m_syncingEventID = id;
    // Only the row of this date shows the syncing state; rows rebuilt meanwhile read
    // m_syncingEventID and show it as well.
    for (UpcomingEventRow* row : m_rows)
        row->setSyncing(row->event().id == id);
    // The indicator shows for at least one turn of the event loop before the file is written.
    QTimer::singleShot(0, this, [this, event] {
        // Uses the copy of the event captured when the send began, so a later redraw or edit does
        // not change what is written.
        const auto added =
            EventKitSync::addCalendarEvent(AppFolders::calendarFolder(), event.title,
                                           AcademicCalendarDisplay::calendarNotes(event), event.date);
        m_syncingEventID.reset();
        for (UpcomingEventRow* row : m_rows)
            row->setSyncing(false);
        // Either the confirmation for this title or the error's text goes into the sync alert.
        showSyncMessage(added ? AcademicCalendarDisplay::sentMessage(event.title) : added.error().text());
    });
}

// Help

void AcademicCalendarView::showHelp()
{
    // A second click on the help button closes the open popover instead of opening another.
    if (m_help) {
        m_help->close();
        return;
    }
    auto* popover = new QFrame(this, Qt::Popup);
    popover->setAttribute(Qt::WA_DeleteOnClose);
    // Keeps the click that closes the popup from reaching the help button again and reopening it
    // at once.
    popover->setAttribute(Qt::WA_NoMouseReplay);
    popover->setFrameShape(QFrame::StyledPanel);
    // A popup is a window of its own: it takes the screen's palette (appearance and link colour).
    popover->setPalette(palette());
    auto* layout = new QVBoxLayout(popover);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* help = new AcademicCalendarHelp(popover);
    layout->addWidget(help);
    popover->adjustSize();
    // Below the button, kept inside the screen's window where it can be.
    QPoint at =
        m_helpButton->mapToGlobal(QPoint(m_helpButton->width() - popover->width(), m_helpButton->height()));
    const QRect bounds = window()->geometry();
    // Clamps x between the window's left edge and its right edge less the popover's width; with a
    // window from 100 to 900 and a 300-wide popover, an x of 650 becomes 600.
    at.setX(std::max(bounds.left(), std::min(at.x(), bounds.right() - popover->width())));
    popover->move(at);
    m_help = popover;
    popover->show();
    // Focus goes to the registrar link when the help has one.
    if (help->registrarLink())
        help->registrarLink()->setFocus();
}

// Alerts

AlertBox* AcademicCalendarView::showAlert(QPointer<AlertBox>& slot, QMessageBox::Icon icon,
                                          const QString& title, const QString& message)
{
    // Over the review sheet while it is open, so the alert is not hidden behind it.
    QWidget* owner = m_review && m_review->isVisible() ? static_cast<QWidget*>(m_review) : this;
    // An alert made for another owner, from before the sheet opened or closed, is closed and made
    // anew over the current owner.
    if (slot && slot->parentWidget() != owner) {
        slot->close();
        slot = nullptr;
    }
    if (!slot) {
        auto* alert = new AlertBox(icon, title, title, message, owner, QMessageBox::Ok);
        alert->setAttribute(Qt::WA_DeleteOnClose);
        alert->setWindowModality(Qt::WindowModal);
        slot = alert;
    }
    // An alert already shown is reused: its text is replaced and it opens again, so repeated
    // messages share one box.
    slot->setInformativeText(message);
    slot->open();
    return slot;
}

void AcademicCalendarView::showImportError(const QString& message)
{
    showAlert(m_importAlert, QMessageBox::Warning, QStringLiteral("Calendar import"), message);
}

void AcademicCalendarView::showSyncMessage(const QString& message)
{
    showAlert(m_syncAlert, QMessageBox::Information, QStringLiteral("Calendar sync"), message);
}

// Drawing

void AcademicCalendarView::reloadSaved()
{
    // An unchanged list causes no redraw.
    QList<AcademicEvent> saved = AcademicEvent::loadSaved();
    if (saved == m_events)
        return;
    m_events = std::move(saved);
    refresh();
}

void AcademicCalendarView::refresh()
{
    // Page 0 is the empty state, page 1 the scrolled page.
    m_content->setCurrentIndex(m_events.isEmpty() ? 0 : 1);
    refreshMonth();
    refreshUpcoming();
    updateActions();
}

void AcademicCalendarView::refreshMonth()
{
    // The week starts on the day the display locale gives; the grid is rebuilt whole each time.
    const AcademicMonth month =
        AcademicMonth::of(m_month->date(), displayLocale().firstDayOfWeek(), displayLocale());
    auto* grid = new AcademicMonthView(month, displayedEvents(), m_page);
    if (m_monthView) {
        // replaceWidget hands back the old grid's layout item, which is deleted here; the old grid
        // itself is deleted on the next line.
        delete m_pageLayout->replaceWidget(m_monthView, grid); // the old grid's layout item
        delete m_monthView;
    } else {
        // The first grid goes at index 0, above the section header.
        m_pageLayout->insertWidget(0, grid);
    }
    m_monthView = grid;
}

void AcademicCalendarView::refreshUpcoming()
{
    // Deleting the rows also takes them out of the layout; the loop then takes out what is left,
    // the dividers, and deletes them.
    qDeleteAll(m_rows);
    m_rows.clear();
    while (QLayoutItem* item = m_listLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const AcademicEvent& event : upcomingEvents()) {
        // A divider goes before every row but the first: three dates give row, divider, row,
        // divider, row.
        if (!m_rows.isEmpty())
            m_listLayout->addWidget(TypeScale::divider(m_list));
        auto* row = new UpcomingEventRow(event, m_list);
        row->setSyncing(m_syncingEventID == event.id);
        connect(row, &UpcomingEventRow::sendRequested, this, &AcademicCalendarView::sendToCalendar);
        m_listLayout->addWidget(row);
        m_rows.append(row);
    }
    // The framed list is hidden when there are no upcoming dates, leaving only its header.
    m_list->setVisible(!m_rows.isEmpty());
}

void AcademicCalendarView::updateActions()
{
    m_reviewButton->setEnabled(!m_events.isEmpty() && !m_importing);
    m_importButton->setEnabled(!m_importing);
}

void AcademicCalendarView::applyColors()
{
    // Icons are drawn in the palette's colours, so changeEvent calls this again on each palette
    // change.
    m_helpButton->setIcon(Symbol::icon(u"questionmark.circle", Theme::secondary(palette())));
    const QColor text = palette().color(QPalette::ButtonText);
    m_importButton->setIcon(Symbol::icon(u"arrow.down.circle", text));
    const QList<QAction*> items = m_importMenu->actions();
    items.value(0)->setIcon(Symbol::icon(u"doc", text));
    items.value(1)->setIcon(Symbol::icon(u"arrow.down.circle", text));
}

void AcademicCalendarView::showEvent(QShowEvent* event)
{
    // Each time the screen is shown it reads the saved list again, so dates saved elsewhere
    // appear.
    reloadSaved();
    QWidget::showEvent(event);
    // Back on the screen after an import ended elsewhere: its review or its failure now.
    if (m_run && m_run->isFinished())
        QTimer::singleShot(0, this, &AcademicCalendarView::takeFinishedRun);
}

void AcademicCalendarView::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::PaletteChange)
        applyColors();
    // Back from another window (the settings window restores backups): show what is saved now.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && isVisible() && !m_review)
        reloadSaved();
    QWidget::changeEvent(event);
}
