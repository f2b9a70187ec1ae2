#pragma once

// What the interactions timeline of a student derives from the records at each drawing: the
// interactions it lists and their order, the placement-related ones among them, the matters a
// card lists, and the texts it shows. Plain functions that read only; nothing is cached.

#include "interactions/ContactQualification.h"
#include "interactions/ContactStatus.h"
#include "model/Moments.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

class AdvisingMatter;
class Interaction;
class Student;

// Interaction a before b: the later date first; equal dates by the id's upper-case text in
// plain character order. Future-dated entries therefore stand above past ones.
bool interactionTimelineOrder(const Interaction* a, const Interaction* b);

// The interactions of student's relationship that are live and whose student is still the one
// with student's id, stably sorted by interactionTimelineOrder.
QList<Interaction*> timelineInteractions(const Student& student);

// The members of sorted that are placement-related (flag set or a placement matter linked,
// whatever that matter's student or deletion mark), in the same order.
QList<Interaction*> placementInteractions(const QList<Interaction*>& sorted);

// The live matters linked to interaction whose student has studentID, in matterTitleOrder.
QList<AdvisingMatter*> timelineLinkedMatters(const Interaction& interaction, const QUuid& studentID);

// A moment in the display locale's abbreviated date and short time, on the wall clock of zone
// (the local zone for the screens): "Jan 5, 2026 at 3:30 PM".
QString timelineDateText(const QDateTime& moment, const QTimeZone& zone = localTimeZone());

// The contact card's heading by state: "Contact current", "Needs contact",
// "Monitoring paused — approved leave".
QString timelineContactStateText(ContactStatus::State state);

// "<count> placement-related interaction(s) in this timeline".
QString placementSummaryText(qsizetype count);
// "Latest: <date> · <subject as stored>" for the first placement interaction; none when empty.
std::optional<QString> placementLatestText(const QList<Interaction*>& placement);

// The card's placement badge: "Placement conversation flag" when flagged, else
// "Placement-related via linked matter" when placement-related, else none.
std::optional<QString> placementBadgeText(const Interaction& interaction);

// The stored subject, or "Untitled interaction" when it is empty (a subject of spaces stays).
QString timelineSubjectText(const Interaction& interaction);
// The titles of kind, direction and outcome joined by " · ".
QString timelineKindLineText(const Interaction& interaction);
