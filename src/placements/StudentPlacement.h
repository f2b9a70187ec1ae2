#pragma once

// What a student's Placement tab shows, computed from the student each time it draws: the tasks of
// the placement matters, the placement conversations, the plan's partners and their contacts in
// their orders, and the texts of the tab's rows. Reads only. Main thread only (the name order uses
// the shared collator).

#include <QList>
#include <QString>

class AdvisingTask;
class Interaction;
class Partner;
class PartnerContact;
class PlacementPlan;
class Student;

namespace StudentPlacement {

// Every task of the student's matters of category "Co-op or practicum placement", whatever the
// status of the matter or the task: by due date, undated tasks last; equal due dates (or both
// undated) by the id's upper-case text.
QList<AdvisingTask*> placementTasks(const Student& student);

// The student's interactions that are placement related (marked as a placement conversation, or
// linked to a placement matter): newest first; equal dates by the id's upper-case text.
QList<Interaction*> placementConversations(const Student& student);

// The plan's potential partners by name in the localized standard order; equal names keep the
// relationship's order.
QList<Partner*> potentialPartners(const PlacementPlan& plan);
// The partner's contacts by name in the localized standard order; equal names keep their order.
QList<PartnerContact*> contacts(const Partner& partner);

// The plan's target term as typed, or "Not recorded" when it has no characters.
QString targetTermText(const PlacementPlan& plan);
// A contact's name, role, e-mail and phone, the empty ones left out, joined with " · ".
QString contactLine(const PartnerContact& contact);
// The task's next action, or "Untitled task" when it has no characters.
QString taskTitle(const AdvisingTask& task);
// "<status> · <responsible person> · Due: <abbreviated date or —>".
QString taskCaption(const AdvisingTask& task);
// The interaction's subject, or "Untitled interaction" when it has no characters.
QString conversationTitle(const Interaction& interaction);
// "<abbreviated date and short time> · <kind> · <outcome>".
QString conversationCaption(const Interaction& interaction);

} // namespace StudentPlacement
