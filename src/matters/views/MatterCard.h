#pragma once

// One advising matter as a card: title, category and opening day, the student (as a link on the
// Tracker), a status menu that records history, "Edit" and an actions menu; the summary, the
// outcome, the task list, the documents and links and the history. The card keeps only the
// matter's id, reads the live record at every change of the store (rebuilding only when the
// matter, its student, tasks or history changed) and saves at once after each of its actions.
// Failed saves are shown in the "Couldn't save that change" alert, reminder exports in the
// "Reminders sync" alert.

#include "model/Enums.h"
#include "shell/StudentRoute.h"
#include "ui/AlertBox.h"
#include "ui/ElidedLabel.h"
#include "ui/SurfaceCard.h"
#include "ui/WrappingLabel.h"

#include <QMessageBox>
#include <QPointer>
#include <QUuid>

#include <functional>
#include <optional>

class AdvisingMatter;
class DisclosureGroup;
class MatterTaskRow;
class ModelContext;
class QDialog;
class QLabel;
class QMenu;
class QPushButton;
class QToolButton;
class QVBoxLayout;

class MatterCard : public SurfaceCard {
    Q_OBJECT
public:
    // context must outlive the card. With showsStudentLink the student's name is a link that
    // emits openStudentRequested; otherwise it is plain text.
    MatterCard(ModelContext& context, const QUuid& matterID, bool showsStudentLink,
               QWidget* parent = nullptr);

    QUuid matterID() const { return m_matterID; }

    // The status menu, the deletion dialog and the task actions, as their controls run them.
    void applyStatus(MatterStatus status);
    void requestMatterDeletion();
    void deleteMatter();
    void toggleCompletion(const QUuid& taskID);
    void requestTaskDeletion(const QUuid& taskID);
    void deleteTask(const QUuid& taskID);
    void sendTaskToReminders(const QUuid& taskID);
    void editMatter();
    void addTask();
    void editTask(const QUuid& taskID);

    // The reminders collection written to (the application's reminders folder by default).
    void setRemindersFolder(const QString& folder) { m_remindersFolder = folder; }

    // State, for tests: the sheet shown ("editMatter", "addTask", "editTask-<ID>"; empty when
    // none), the task awaiting the deletion dialog, the last failed save and export message.
    QString sheetIdentity() const;
    QDialog* sheet() const { return m_sheet; }
    std::optional<QUuid> taskToDelete() const { return m_taskToDelete; }
    std::optional<QString> saveError() const { return m_saveError; }
    std::optional<QString> syncMessage() const { return m_syncMessage; }
    AlertBox* confirmation() const { return m_confirmation; }
    AlertBox* errorAlert() const { return m_errorAlert; }
    AlertBox* syncAlert() const { return m_syncAlert; }

    QLabel* titleLabel() const { return m_title; }
    QLabel* openedLabel() const { return m_opened; }
    QPushButton* studentLink() const { return m_studentLink; }
    ElidedLabel* studentLabel() const { return m_studentName; }
    // The status menu: a button showing the current status whose menu offers the five statuses.
    QPushButton* statusButton() const { return m_status; }
    QMenu* statusMenu() const { return m_statusMenu; }
    QPushButton* editButton() const { return m_edit; }
    QToolButton* actionsButton() const { return m_actions; }
    QMenu* actionsMenu() const { return m_menu; }
    QLabel* summaryLabel() const { return m_summary; }
    QLabel* outcomeLabel() const { return m_outcome; }
    QLabel* tasksHeader() const { return m_tasksHeader; }
    QLabel* noTasksLabel() const { return m_noTasks; }
    QPushButton* addTaskButton() const { return m_addTask; }
    QList<MatterTaskRow*> taskRows() const { return m_rows; }
    DisclosureGroup* linksGroup() const { return m_links; }
    DisclosureGroup* historyGroup() const { return m_history; }
    // The history entries' texts as shown, "<date>\n<note>" each, in order.
    QStringList historyTexts() const;

    // Which of the card's groups are open; a screen that drops cards out of view keeps it and
    // gives it back to the card built again for the same matter.
    struct Disclosure {
        bool links = false;
        bool history = false;
        friend bool operator==(const Disclosure&, const Disclosure&) = default;
    };
    Disclosure disclosure() const { return {m_linksExpanded, m_historyExpanded}; }
    void setDisclosure(Disclosure disclosure);

    // Reads the matter again; rebuilds what changed.
    void refresh();

signals:
    void openStudentRequested(const StudentRoute& route);
    // The card's controls were built anew (after a change of its matter, tasks or history).
    void rebuilt();
    // A group of the card was opened or closed.
    void disclosureChanged();

protected:
    void changeEvent(QEvent* event) override;

private:
    AdvisingMatter* matter() const;
    QList<quint64> signature(const AdvisingMatter& matter) const;
    void rebuildBody(const AdvisingMatter& matter);
    void showSheet(const QString& identity, QDialog* sheet);
    void showSaveError(const QString& message);
    void showSyncMessage(const QString& message);
    void showAlert(QPointer<AlertBox>& slot, QMessageBox::Icon icon, const QString& title,
                   const QString& message, std::function<void()> closed);

    ModelContext& m_context;
    QUuid m_matterID;
    bool m_showsStudentLink;
    QString m_remindersFolder;
    QList<quint64> m_signature;

    QPointer<QDialog> m_sheet;
    QString m_sheetIdentity;
    QPointer<AlertBox> m_confirmation;
    QPointer<AlertBox> m_errorAlert;
    QPointer<AlertBox> m_syncAlert;
    std::optional<QUuid> m_taskToDelete;
    std::optional<QString> m_saveError;
    std::optional<QString> m_syncMessage;
    bool m_linksExpanded = false;
    bool m_historyExpanded = false;

    WrappingLabel* m_title;
    WrappingLabel* m_opened;
    QPushButton* m_studentLink;
    ElidedLabel* m_studentName;
    QPushButton* m_status;
    QMenu* m_statusMenu;
    QPushButton* m_edit;
    QToolButton* m_actions;
    QMenu* m_menu;
    QWidget* m_body = nullptr;
    QVBoxLayout* m_bodyLayout = nullptr;
    QLabel* m_summary = nullptr;
    QLabel* m_outcome = nullptr;
    QLabel* m_tasksHeader = nullptr;
    QLabel* m_noTasks = nullptr;
    QPushButton* m_addTask = nullptr;
    QList<MatterTaskRow*> m_rows;
    DisclosureGroup* m_links = nullptr;
    DisclosureGroup* m_history = nullptr;
};
