#pragma once

// The Dashboard section: the advisor's daily briefing. A greeting with the date, the current term
// and the student count; Quick Add, New Matter and New Student; a filter bar shared in meaning
// with the student directory (search, campus, scope); then, once the store holds a student, four
// metric tiles and the briefing boxes (Needs contact, Tasks due today & overdue, Timing needs
// review when anyone is flagged, Unresolved matters, Academic dates of the next 14 days) — or,
// with an empty store, an invitation to add or import students.
//
// Everything shown comes from one DashboardSummary built at each drawing: on every change of the
// store, of the filters, and every 60 seconds, so day counts and the term roll over on their own.
// A box's rows are rebuilt only when what they show changed, and keyboard focus stays on the same
// control (or the one that took its place). The two row actions that write ("Mark task done",
// "Mark reviewed") save at once and report a failed save in the alert "Couldn't save that
// change". Student names open the student in the section's navigation stack
// (openStudentRequested). Filters, the sheets and the alert live only as long as the screen.

#include "calendar/AcademicEvent.h"
#include "shell/SidebarSection.h"
#include "shell/StudentRoute.h"
#include "shell/ViewEnvironment.h"
#include "students/StudentDirectory.h"
#include "ui/AlertBox.h"

#include <QDateTime>
#include <QHash>
#include <QPointer>
#include <QTimer>
#include <QUuid>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class BriefingBox;
class ContentUnavailableView;
class InteractionEditorView;
class MatterEditorView;
class MetricTileButton;
class QComboBox;
class QLabel;
class QPushButton;
class SearchField;
struct DashboardSummary;

// Not a SectionScreen: it has no toolbar, only its own page with the briefing header.
class DashboardView : public QWidget {
    Q_OBJECT
public:
    // environment's navigation and context must outlive the screen.
    explicit DashboardView(const ViewEnvironment& environment, QWidget* parent = nullptr);
    ~DashboardView() override;

    // Replaces the clock (tests); redraws at once.
    void setClock(std::function<QDateTime()> clock);
    QTimer* redrawTimer() { return &m_timer; }
    // Builds the summary at the clock's time and redraws what changed.
    void refresh();
    // How many times the summary has been built (tests).
    int summaryBuilds() const { return m_summaryBuilds; }
    QDateTime now() const { return m_now; }

    const StudentDirectory& filters() const { return m_filters; }
    void setFilters(const StudentDirectory& filters);
    // The saved academic dates as last read (at creation and whenever the screen is shown).
    const QList<AcademicEvent>& calendarEvents() const { return m_calendarEvents; }
    void reloadCalendarEvents();

    // Actions of the header, the tiles and the rows.
    void openQuickAdd();
    void newMatter();
    void newStudent();
    void showSection(SidebarSection section);
    void logContact(const QUuid& studentID);
    void markTaskDone(const QUuid& taskID);
    void markReviewed(const QUuid& studentID);

    // The interaction sheet's student while it is open; the open sheets and the alert.
    std::optional<QUuid> loggingStudent() const;
    InteractionEditorView* loggingSheet() const { return m_loggingSheet; }
    MatterEditorView* matterSheet() const { return m_matterSheet; }
    std::optional<QString> errorMessage() const { return m_errorMessage; }
    AlertBox* errorAlert() const { return m_alert; }

    QLabel* titleLabel() const { return m_title; }
    QLabel* subtitleLabel() const { return m_subtitle; }
    QPushButton* quickAddButton() const { return m_quickAdd; }
    QPushButton* newMatterButton() const { return m_newMatter; }
    QPushButton* newStudentButton() const { return m_newStudent; }
    SearchField* searchField() const { return m_search; }
    QComboBox* campusPicker() const { return m_campus; }
    QComboBox* scopePicker() const { return m_scope; }
    QPushButton* resetButton() const { return m_reset; }
    QWidget* tileGrid() const { return m_tileGrid; }
    QList<MetricTileButton*> tiles() const { return m_tiles; }
    QWidget* briefingGrid() const { return m_briefingGrid; }
    // The boxes in briefing order; the timing box is hidden while nobody is flagged.
    QList<BriefingBox*> boxes() const;
    BriefingBox* contactsBox() const { return m_contactsBox; }
    BriefingBox* tasksBox() const { return m_tasksBox; }
    BriefingBox* timingBox() const { return m_timingBox; }
    BriefingBox* mattersBox() const { return m_mattersBox; }
    BriefingBox* datesBox() const { return m_datesBox; }
    QWidget* emptyState() const { return m_emptyState; }
    QPushButton* emptyImportButton() const { return m_emptyImport; }
    QPushButton* emptyAddButton() const { return m_emptyAdd; }

signals:
    void openStudentRequested(const StudentRoute& route);

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QWidget* buildHeader();
    QWidget* buildFilterBar();
    void buildBriefing(QWidget* column);
    void syncFilterControls();
    void stylePrimaryButtons();
    // Shows the last summary built.
    void draw();

    // Each fills its box from the summary when what it shows changed.
    void fillContacts(const DashboardSummary& summary);
    void fillTasks(const DashboardSummary& summary);
    void fillTiming(const DashboardSummary& summary);
    void fillMatters(const DashboardSummary& summary);
    void fillDates(const DashboardSummary& summary);
    // Replaces a box's rows through build() when signature differs from the last one, keeping
    // the keyboard focus on the same control or the one now in its place.
    void refill(BriefingBox* box, const QString& signature, const std::function<void()>& build);
    void showError(const QString& message);

    ModelContext& m_context;
    AppNavigation& m_navigation;
    std::function<void(const QString& id)> m_openWindow;
    std::function<QDateTime()> m_clock;
    QDateTime m_now;
    QTimer m_timer;
    StudentDirectory m_filters;
    QList<AcademicEvent> m_calendarEvents;
    std::optional<QUuid> m_loggingStudent;
    QPointer<InteractionEditorView> m_loggingSheet;
    QPointer<MatterEditorView> m_matterSheet;
    std::optional<QString> m_errorMessage;
    QPointer<AlertBox> m_alert;
    QHash<BriefingBox*, QString> m_signatures;
    std::unique_ptr<DashboardSummary> m_summary;
    int m_summaryBuilds = 0;
    bool m_tabOrderStale = true;

    QLabel* m_title = nullptr;
    QLabel* m_subtitle = nullptr;
    QPushButton* m_quickAdd = nullptr;
    QPushButton* m_newMatter = nullptr;
    QPushButton* m_newStudent = nullptr;
    SearchField* m_search = nullptr;
    QComboBox* m_campus = nullptr;
    QComboBox* m_scope = nullptr;
    QPushButton* m_reset = nullptr;
    QWidget* m_tileGrid = nullptr;
    QList<MetricTileButton*> m_tiles;
    QWidget* m_briefingGrid = nullptr;
    BriefingBox* m_contactsBox = nullptr;
    BriefingBox* m_tasksBox = nullptr;
    BriefingBox* m_timingBox = nullptr;
    BriefingBox* m_mattersBox = nullptr;
    BriefingBox* m_datesBox = nullptr;
    QWidget* m_emptyState = nullptr;
    ContentUnavailableView* m_unavailable = nullptr;
    QPushButton* m_emptyImport = nullptr;
    QPushButton* m_emptyAdd = nullptr;
};
