#pragma once

// The Needs Contact section: who has gone too long without qualifying contact. Every student of
// the store is measured at each drawing; the overdue students (earliest due first) and those
// paused by approved leave are listed, by default only the currently enrolled, with a footer on
// how many overdue students that leaves out. A search narrows both lists. A row opens the
// student (openStudentRequested, which the section's navigation stack follows); "Log contact"
// opens the interaction sheet for that student. The screen redraws on every change of the store
// and every 60 seconds, and keeps its search and switch in memory only.

#include "interactions/NeedsContact.h"
#include "shell/StudentRoute.h"

#include <QDateTime>
#include <QPointer>
#include <QTimer>
#include <QUuid>
#include <QWidget>

#include <functional>
#include <optional>

class InteractionEditorView;
class ModelContext;
class NeedsContactRow;
class QLabel;
class QPushButton;
class QVBoxLayout;
class SearchField;
class Student;
class SurfaceCard;
class ToggleSwitch;

class NeedsContactView : public QWidget {
    Q_OBJECT
public:
    // context must outlive the screen.
    explicit NeedsContactView(ModelContext& context, QWidget* parent = nullptr);

    // The search as delivered by the search field.
    QString search() const { return m_search; }
    bool includeNotEnrolled() const { return m_includeNotEnrolled; }
    void setIncludeNotEnrolled(bool include);
    // "Clear search": empties the search and the field.
    void clearSearch();
    // "Log contact": the interaction sheet on a new interaction of the student, dated now. A sheet
    // already open is brought forward instead.
    void logContact(const QUuid& studentID);
    // The student the open sheet is for, none while no sheet is open.
    std::optional<QUuid> loggingTarget() const;
    InteractionEditorView* loggingSheet() const { return m_sheet; }

    // Replaces the clock (tests); redraws at once.
    void setClock(std::function<QDateTime()> clock);
    QTimer* redrawTimer() { return &m_timer; }
    QDateTime now() const { return m_now; }
    // Redraws at the clock's time.
    void refresh();
    // The lists of the last drawing.
    const NeedsContactLists& lists() const { return m_lists; }

    SearchField* searchField() const { return m_searchField; }
    ToggleSwitch* includeSwitch() const { return m_includeSwitch; }
    QLabel* overdueHeader() const { return m_overdueHeader; }
    QLabel* pausedHeader() const { return m_pausedHeader; }
    // The paused section (header and rows), hidden while nobody is paused.
    QWidget* pausedSection() const { return m_pausedSection; }
    QList<NeedsContactRow*> overdueRows() const { return m_overdueRows; }
    QList<NeedsContactRow*> pausedRows() const { return m_pausedRows; }
    // The line shown when the overdue list is empty, and its "Clear search".
    QLabel* noOverdueLabel() const { return m_noOverdue; }
    QPushButton* clearSearchButton() const { return m_clearSearch; }
    // The overdue section's footer (hidden when there is none) and its "Show them".
    QLabel* footerLabel() const { return m_footer; }
    QPushButton* showThemButton() const { return m_showThem; }

signals:
    void openStudentRequested(const StudentRoute& route);

private:
    void searchChanged(const QString& text);
    void rebuildRows();
    void updateTabOrder();
    void clearRows(QList<NeedsContactRow*>& rows);
    NeedsContactRow* addRow(Student& student, bool overdue, QVBoxLayout* layout);

    ModelContext& m_context;
    std::function<QDateTime()> m_clock;
    QDateTime m_now;
    QTimer m_timer;
    QString m_search;
    bool m_includeNotEnrolled = false;
    NeedsContactLists m_lists;
    // What the rows showed at the last rebuild; an unchanged drawing keeps the rows (and focus).
    QStringList m_shownRows;
    QPointer<InteractionEditorView> m_sheet;
    std::optional<QUuid> m_loggingTarget;

    SearchField* m_searchField;
    ToggleSwitch* m_includeSwitch;
    QLabel* m_overdueHeader;
    SurfaceCard* m_overdueCard;
    QVBoxLayout* m_overdueLayout;
    QWidget* m_noOverdueLine;
    QLabel* m_noOverdue;
    QPushButton* m_clearSearch;
    QWidget* m_footerLine;
    QLabel* m_footer;
    QPushButton* m_showThem;
    QWidget* m_pausedSection;
    QLabel* m_pausedHeader;
    QVBoxLayout* m_pausedLayout;
    QList<NeedsContactRow*> m_overdueRows;
    QList<NeedsContactRow*> m_pausedRows;
};
