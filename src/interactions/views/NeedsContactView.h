#pragma once

// The Needs Contact section: who has gone too long without qualifying contact. Every student of
// the store is measured at each drawing; the overdue students (earliest due first) and those
// paused by approved leave are listed, by default only the currently enrolled, with a footer on
// how many overdue students that leaves out. A search narrows both lists. A row opens the
// student (openStudentRequested, which the section's navigation stack follows); "Log contact"
// opens the interaction sheet for that student. The screen redraws on every change of the store
// and every 60 seconds, and keeps its search and switch in memory only. Rows are built only for
// the students in or near the window (a lazy list per section, keyed by student id); a redraw
// rebuilds only the built rows whose texts changed.

#include "interactions/NeedsContact.h"
#include "shell/StudentRoute.h"

#include <QDateTime>
#include <QHash>
#include <QPointer>
#include <QTimer>
#include <QUuid>
#include <QWidget>

#include <functional>
#include <optional>

class InteractionEditorView;
class LazyCardList;
class ModelContext;
class NeedsContactRow;
class QLabel;
class QPushButton;
class SearchField;
class Student;
class SurfaceCard;
class ToggleSwitch;
struct ViewEnvironment;

// Not a SectionScreen: its bar holds a switch and the search field, and its list has no page header.
class NeedsContactView : public QWidget {
    Q_OBJECT
public:
    // environment's context must outlive the screen.
    explicit NeedsContactView(const ViewEnvironment& environment, QWidget* parent = nullptr);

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
    // The rows of every listed student, in order, each built now if it was not (for tests; a
    // long list otherwise builds only the rows in view).
    QList<NeedsContactRow*> overdueRows() const { return allRows(m_overdue); }
    QList<NeedsContactRow*> pausedRows() const { return allRows(m_paused); }
    // The lists of rows, as drawn.
    LazyCardList* overdueList() const { return m_overdue.list; }
    LazyCardList* pausedList() const { return m_paused.list; }
    // The line shown when the overdue list is empty, and its "Clear search".
    QLabel* noOverdueLabel() const { return m_noOverdue; }
    QPushButton* clearSearchButton() const { return m_clearSearch; }
    // The overdue section's footer (hidden when there is none) and its "Show them".
    QLabel* footerLabel() const { return m_footer; }
    QPushButton* showThemButton() const { return m_showThem; }

signals:
    void openStudentRequested(const StudentRoute& route);

private:
    // One of the two lists: its rows and what each built row shows.
    struct Section {
        LazyCardList* list = nullptr;
        bool overdue = true;
        QHash<QUuid, QString> shown;
    };

    void searchChanged(const QString& text);
    // Gives a section its students and rebuilds the built rows whose texts changed.
    void showStudents(Section& section, const QList<Student*>& students);
    QString rowTexts(const Student& student, bool overdue) const;
    NeedsContactRow* makeRow(Section& section, const QUuid& studentID);
    static QList<NeedsContactRow*> allRows(const Section& section);
    void scheduleTabOrder();
    void updateTabOrder();

    ModelContext& m_context;
    std::function<QDateTime()> m_clock;
    QDateTime m_now;
    QTimer m_timer;
    QString m_search;
    bool m_includeNotEnrolled = false;
    bool m_tabOrderPending = false;
    NeedsContactLists m_lists;
    QPointer<InteractionEditorView> m_sheet;
    std::optional<QUuid> m_loggingTarget;

    SearchField* m_searchField;
    ToggleSwitch* m_includeSwitch;
    QLabel* m_overdueHeader;
    SurfaceCard* m_overdueCard;
    Section m_overdue;
    QWidget* m_noOverdueLine;
    QLabel* m_noOverdue;
    QPushButton* m_clearSearch;
    QWidget* m_footerLine;
    QLabel* m_footer;
    QPushButton* m_showThem;
    QWidget* m_pausedSection;
    QLabel* m_pausedHeader;
    Section m_paused;
};
