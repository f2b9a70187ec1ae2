#pragma once

#include "calendar/AcademicCalendarImport.h"
#include "calendar/CalendarReconciliation.h"
#include "ui/AlertBox.h"

#include <QDateTime>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class AcademicCalendarReview;
class AcademicMonthView;
class CalendarImportRun;
class DateTimeField;
class ActivityIndicator;
class QComboBox;
class QFileDialog;
class QFrame;
class QMenu;
class QPushButton;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;
class ReadingProgress;
class UpcomingEventRow;
struct ViewEnvironment;

// The Academic Calendar section: the saved academic dates that the advisor chose to display,
// narrowed by region, as a month grid and an "Upcoming events" list from which one date at a time
// goes to the calendar folder as an all-day event. Imports (a download of the configured calendar
// page, or a chosen PDF) run while a progress indicator shows and end in the review sheet, which
// alone writes the saved list. The saved list is read again whenever the screen is shown or its
// window becomes active, and again when a review starts and when it is saved, so dates that another
// window added meanwhile (a restored backup) are neither hidden nor overwritten. An import goes on
// when the advisor leaves the section: coming back shows its progress, or its review or failure.
// Not a SectionScreen: its header and filters stay above an empty state or a scrolled page.
class AcademicCalendarView : public QWidget {
    Q_OBJECT
public:
    using Clock = std::function<QDateTime()>;

    // The screen reads no record of the store: its dates are the saved list in the settings. now:
    // the clock for the upcoming list and the starting month (the system clock when empty).
    explicit AcademicCalendarView(const ViewEnvironment& environment, QWidget* parent = nullptr,
                                  Clock now = {});
    ~AcademicCalendarView() override;

    // The saved dates as last read.
    const QList<AcademicEvent>& events() const { return m_events; }
    QList<AcademicEvent> displayedEvents() const;
    QList<AcademicEvent> upcomingEvents() const;
    bool isImporting() const { return m_importing; }
    std::optional<QUuid> syncingEventID() const { return m_syncingEventID; }

    // "Download from configured URL": imports from the address in the settings.
    void importFromConfiguredPage();
    // "Choose PDF…" after the panel: imports the chosen file.
    void importChosenPDF(const QString& path);
    // Merges fresh dates with the saved list (read again now) and opens the review sheet.
    void reconcile(const QList<AcademicEvent>& fresh);
    // Opens the review sheet on the saved list as it stands.
    void reviewSelection();
    // "Save selection": writes the reviewed list, keeping dates saved meanwhile; closes the sheet.
    void saveReview();
    // Sends one displayed date to the calendar as an all-day event and reports the outcome.
    void sendToCalendar(const QUuid& id);
    // "Stop": cancels the running import; nothing of it is kept or shown.
    void stopImport();
    // Opens the file panel / the import help popover.
    void choosePDF();
    void showHelp();

    // Reads the saved list again and redraws when it changed.
    void reloadSaved();

    QPushButton* reviewButton() const { return m_reviewButton; }
    QPushButton* importButton() const { return m_importButton; }
    QMenu* importMenu() const { return m_importMenu; }
    QToolButton* helpButton() const { return m_helpButton; }
    ActivityIndicator* progressIndicator() const;
    // The import's progress and its "Stop" button, shown while importing.
    ReadingProgress* readingProgress() const { return m_reading; }
    QComboBox* regionPicker() const { return m_region; }
    DateTimeField* monthPicker() const { return m_month; }
    AcademicMonthView* monthView() const { return m_monthView; }
    QList<UpcomingEventRow*> upcomingRows() const { return m_rows; }
    bool isShowingEmptyState() const;
    AcademicCalendarReview* review() const;
    QFileDialog* filePanel() const;
    QFrame* helpPopover() const;
    // The "Calendar import" and "Calendar sync" alerts while shown.
    AlertBox* importAlert() const;
    AlertBox* syncAlert() const;

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void buildHeader(QVBoxLayout* layout);
    void buildFilterRow(QVBoxLayout* layout);
    void setImporting(bool importing);
    void finishImport(const AcademicCalendarImport::ImportResult& result);
    void follow(CalendarImportRun* run);
    void takeFinishedRun();
    void openReview(const CalendarReconciliation::Review& review);
    void showImportError(const QString& message);
    void showSyncMessage(const QString& message);
    AlertBox* showAlert(QPointer<AlertBox>& slot, QMessageBox::Icon icon, const QString& title,
                        const QString& message);
    void refresh();
    void refreshMonth();
    void refreshUpcoming();
    void updateActions();
    void applyColors();
    QDateTime now() const;

    Clock m_clock;
    QList<AcademicEvent> m_events;
    bool m_importing = false;
    std::optional<QUuid> m_syncingEventID;

    QPushButton* m_reviewButton = nullptr;
    QPushButton* m_importButton = nullptr;
    QMenu* m_importMenu = nullptr;
    QToolButton* m_helpButton = nullptr;
    ReadingProgress* m_reading = nullptr;
    QPointer<CalendarImportRun> m_run; // the import this screen follows
    QComboBox* m_region = nullptr;
    DateTimeField* m_month = nullptr;
    QStackedWidget* m_content = nullptr;
    QWidget* m_empty = nullptr;
    QWidget* m_page = nullptr;
    QVBoxLayout* m_pageLayout = nullptr;
    AcademicMonthView* m_monthView = nullptr;
    QFrame* m_list = nullptr;
    QVBoxLayout* m_listLayout = nullptr;
    QList<UpcomingEventRow*> m_rows;

    QPointer<AcademicCalendarReview> m_review;
    QPointer<QFileDialog> m_panel;
    QPointer<QFrame> m_help;
    QPointer<AlertBox> m_importAlert;
    QPointer<AlertBox> m_syncAlert;
};
