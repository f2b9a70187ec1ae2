#pragma once

// One card of a student's interactions timeline: the date and an "Edit" button, the subject, the
// kind, direction and outcome, how the interaction counts for contact at the card's moment, the
// placement and bulk badges, the meeting summary and the linked matters (both collapsed at first),
// the notes, and a note when some stored matter links are not the student's. It reads the record
// once, when built; the timeline builds a fresh card whenever the record may have changed and
// only moves the moment forward in place.

#include "interactions/ContactQualification.h"
#include "ui/SurfaceCard.h"

#include <QDateTime>
#include <QUuid>

class DisclosureGroup;
class Interaction;
class QLabel;
class QPushButton;

class InteractionTimelineEntry : public SurfaceCard {
    Q_OBJECT
public:
    enum class Group { meetingSummary, linkedMatters };

    // expanded: which of the card's groups start open (the timeline remembers them across
    // redraws; a new card starts with both closed).
    InteractionTimelineEntry(const Interaction& interaction, const QUuid& studentID, const QDateTime& now,
                             QList<Group> expanded = {}, QWidget* parent = nullptr);

    QUuid interactionID() const { return m_interactionID; }
    QDateTime now() const { return m_now; }
    // Judges the interaction at another moment (the timeline's 60-second schedule).
    void setNow(const QDateTime& now);

    QPushButton* editButton() const { return m_edit; }
    QLabel* subjectLabel() const { return m_subject; }
    QLabel* qualificationLabel() const { return m_qualification; }
    // The texts the card shows, top to bottom, for tests and screen readers.
    QStringList shownTexts() const;
    // The group, or null when the card has none of that kind.
    DisclosureGroup* group(Group group) const;
    // The card's last control in Tab order.
    QWidget* lastTabStop() const;

signals:
    void editRequested(const QUuid& interactionID);
    void groupToggled(const QUuid& interactionID, InteractionTimelineEntry::Group group, bool expanded);

private:
    // Records outlive every screen (a deleted one stays a tombstone), so the card may keep it.
    const Interaction* m_interaction;
    QUuid m_interactionID;
    QDateTime m_now;
    QPushButton* m_edit = nullptr;
    QLabel* m_subject = nullptr;
    QLabel* m_qualification = nullptr;
    DisclosureGroup* m_summary = nullptr;
    DisclosureGroup* m_matters = nullptr;
};
