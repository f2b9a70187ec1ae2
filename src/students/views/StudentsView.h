#pragma once

// The Students section: a two-pane directory. The left pane holds the filter bar, the filtered
// list (or one of three empty states) and a count footer; the right pane shows the selected
// student through StudentDetailLoader. The list selection is AppNavigation::selectedStudentID
// itself, bound both ways.

#include "interactions/views/BulkInteractionView.h"
#include "interactions/views/InteractionEditorView.h"
#include "matters/views/MatterEditorView.h"
#include "placements/views/CapstoneDetailsView.h"
#include "shell/ViewEnvironment.h"
#include "students/StudentDirectory.h"

#include "ui/AlertBox.h"

#include <QDateTime>
#include <QMessageBox>
#include <QPointer>
#include <QUuid>
#include <QWidget>

#include <optional>

class ContentUnavailableView;

class QComboBox;
class ElidedLabel;
class QLabel;
class QListView;
class QMenu;
class QPushButton;
class QStackedWidget;
class QTimer;
class QToolButton;
class SearchField;
class Student;
class StudentDetailLoader;
class StudentDirectoryModel;

// Not a SectionScreen: the directory and the detail pane share the width in a splitter, not a page.
class StudentsView : public QWidget {
    Q_OBJECT
public:
    explicit StudentsView(const ViewEnvironment& environment, QWidget* parent = nullptr);

    // The filters; setFilters() redraws and updates the pickers.
    const StudentDirectory& filters() const { return m_filters; }
    void setFilters(const StudentDirectory& filters);

    // The student of the unfiltered store whose id is the selected id; null when none.
    Student* selectedStudent() const;
    // The exact-status entries of the Status picker.
    QStringList statusOptions() const;
    // "Students", or the selected student's full name.
    QString navigationTitle() const;
    // The filtered list as last drawn.
    QList<Student*> shownStudents() const;

    // Shows the interaction editor for a new interaction of the student, dated now
    // (interactionEditor()); the row menu's "Log Interaction…".
    void logInteraction(const QUuid& id);
    // The row menu's "New Matter…": the matter editor for a new matter of the student (category
    // "Other").
    void newMatter(const QUuid& id);
    // The row menu's "Capstone Details…": the capstone sheet of the student (capstoneEditor()).
    void editCapstone(const QUuid& id);
    // "Bulk Actions": the bulk-actions sheet over the students that match the filters now, with
    // the advisor's name from the settings (bulkSheet()).
    void openBulkActions();
    // Asks to delete a student: shows the confirmation (deleteConfirmation()).
    void requestDeletion(const QUuid& id);
    // Deletes the student now (after confirmation): deletes, saves, and on a refused save rolls
    // the context back and shows "Unable to delete student" (deleteErrorAlert()).
    void deleteStudent(const QUuid& id);
    // The row menu of a student, built fresh (the caller owns it).
    QMenu* rowMenu(const QUuid& id, QWidget* parent);

    // Widgets, for tests and screenshots.
    SearchField* searchField() const { return m_search; }
    QComboBox* campusPicker() const { return m_campus; }
    QComboBox* statusPicker() const { return m_status; }
    QComboBox* attentionPicker() const { return m_attention; }
    QPushButton* resetButton() const { return m_reset; }
    QListView* list() const { return m_list; }
    // The empty state shown in place of the list, or null while the list shows.
    ContentUnavailableView* shownEmptyState() const;
    QLabel* footerCount() const { return m_footerCount; }
    QLabel* hiddenSelectionHint() const { return m_hiddenHint; }
    QWidget* detailPane() const;
    QToolButton* importExportButton() const { return m_importExport; }
    QToolButton* bulkActionsButton() const { return m_bulkActions; }
    QToolButton* addStudentButton() const { return m_addStudent; }
    AlertBox* deleteConfirmation() const { return m_confirmation; }
    AlertBox* deleteErrorAlert() const { return m_errorAlert; }
    InteractionEditorView* interactionEditor() const { return m_interactionEditor; }
    MatterEditorView* matterEditor() const { return m_matterEditor; }
    CapstoneDetailsView* capstoneEditor() const { return m_capstoneEditor; }
    BulkInteractionView* bulkSheet() const { return m_bulkSheet; }

    // Redraws with a new moment (the 60-second schedule calls it with the current time).
    void tick(const QDateTime& now);

signals:
    void titleChanged(const QString& title);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildFilterBar();
    QWidget* buildToolbar();
    void refresh();
    void rebuildStatusPicker();
    void fitFilterRow();
    void syncPickers();
    void syncListSelection();
    void updateDetailPane();
    void listSelectionChanged();
    void addStudent();
    void checkNewStudentRequest();
    QList<Student*> allStudents() const;

    ModelContext& m_context;
    AppNavigation& m_navigation;
    StudentDirectory m_filters;
    QDateTime m_now;
    QList<Student*> m_shown;
    bool m_syncing = false;

    ElidedLabel* m_title = nullptr;
    QToolButton* m_importExport = nullptr;
    QToolButton* m_bulkActions = nullptr;
    QToolButton* m_addStudent = nullptr;
    SearchField* m_search = nullptr;
    QComboBox* m_campus = nullptr;
    QComboBox* m_status = nullptr;
    QComboBox* m_attention = nullptr;
    QPushButton* m_reset = nullptr;
    QStackedWidget* m_leftContent = nullptr;
    QListView* m_list = nullptr;
    StudentDirectoryModel* m_model = nullptr;
    ContentUnavailableView* m_noStudents = nullptr;
    ContentUnavailableView* m_noEnrolled = nullptr;
    ContentUnavailableView* m_noMatch = nullptr;
    QLabel* m_footerCount = nullptr;
    QLabel* m_hiddenHint = nullptr;
    QStackedWidget* m_right = nullptr;
    ContentUnavailableView* m_selectPrompt = nullptr;
    QPushButton* m_selectPromptAdd = nullptr;
    QPointer<StudentDetailLoader> m_loader;
    QWidget* m_directoryPane = nullptr;
    QPointer<AlertBox> m_confirmation;
    QPointer<AlertBox> m_errorAlert;
    QPointer<InteractionEditorView> m_interactionEditor;
    QPointer<MatterEditorView> m_matterEditor;
    QPointer<CapstoneDetailsView> m_capstoneEditor;
    QPointer<BulkInteractionView> m_bulkSheet;
    QList<std::optional<StudentStatusFilter>> m_statusFilters; // per Status picker entry
    QTimer* m_schedule = nullptr;
};
