#pragma once

#include "ui/AlertBox.h"
#include "ui/Theme.h"

#include <QDateTime>
#include <QPointer>
#include <QUuid>
#include <QWidget>

#include <functional>
#include <optional>

class ModelContext;
#include <QMessageBox>
class QScrollArea;
class QToolButton;
class QVBoxLayout;
class Student;

// The verdict of the contact rule as the overview shows it.
struct OverviewContactStatus {
    enum class State { ok, overdue, paused };
    State state = State::ok;
    std::optional<QDateTime> lastQualifyingContact;
    QDateTime dueDate;

    bool operator==(const OverviewContactStatus&) const = default;
};

// The badge the overview's header shows for a contact state.
struct OverviewContactBadge {
    QString text;
    Theme::Color color;
    QString systemImage;
};
// "Contact current" (green, checkmark), "Needs contact" (red, exclamation mark) or
// "Paused (approved leave)" (secondary, pause). The paused badge's colour is the secondary text
// colour, which its `secondary` flag asks the caller to resolve.
OverviewContactBadge overviewContactBadge(OverviewContactStatus::State state, bool* secondary = nullptr);

// The status badge's colour: green for an enrolled status, teal for graduated, none (the
// secondary text colour) for withdrawn, other and blank.
std::optional<Theme::Color> studentStatusColor(const Student& student);

// The Overview tab of the student detail screen: one scrolling column of cards summing up the
// student (identity with status and contact badges, academic progress, contact monitoring,
// capstone, timing review, stored fields, support and withdrawal notes, and a collapsed section
// of source identity and stamps). Read-only except "Mark reviewed". Redrawn at every change of
// the store, and when the contact verdict has moved with the clock (looked at every 60 seconds).
class StudentOverviewView : public QWidget {
    Q_OBJECT
public:
    StudentOverviewView(ModelContext& context, QUuid studentId, QWidget* parent = nullptr);

    // The moment the page computes the contact verdict at; the clock unless set (tests).
    void setClock(std::function<QDateTime()> clock);
    // The contact verdict the page shows; none while no rule is available.
    std::optional<OverviewContactStatus> contactStatus() const;

    // "Mark reviewed": clears the timing review and saves; a failure restores the notes and shows
    // the "Couldn't clear review flag" alert.
    void markReviewed();
    // The message of the failed "Mark reviewed" while its alert is shown; empty otherwise.
    QString reviewError() const { return m_reviewError; }
    AlertBox* reviewAlert() const { return m_alert; }

    bool isMetadataExpanded() const { return m_metadataExpanded; }
    void setMetadataExpanded(bool expanded);

    // Rebuilds the page from the record (the store's changes and the timer call it).
    void refresh();

signals:
    // "Set catalog year…": the host opens the student editor.
    void editRequested();
    // "Open Degree progress →": the host selects the Degree progress tab.
    void openDegreeProgressRequested();

private:
    Student* student() const;
    // The minute's redraw: only when the contact verdict has moved with the clock, the one part of
    // the page that does (the store's changes redraw the rest).
    void redrawIfContactMoved();
    void build(Student& student, const QDateTime& now);

    ModelContext& m_context;
    QUuid m_studentId;
    std::function<QDateTime()> m_clock;
    QScrollArea* m_scroll;
    // The column of the page being built.
    QVBoxLayout* m_cards = nullptr;
    bool m_metadataExpanded = false;
    // The contact verdict the page shows.
    std::optional<OverviewContactStatus> m_drawnContact;
    QString m_reviewError;
    QPointer<AlertBox> m_alert;
};
