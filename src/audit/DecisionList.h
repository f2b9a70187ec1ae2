#pragma once

// The list of a student's audit decisions on the degree screen: its order and the texts of each
// row.

#include "audit/DegreeProgress.h"

#include <QList>
#include <QString>

class AuditAdjustment;
class Student;

namespace DecisionList {

// The student's decisions, the latest decisionDate first; undated decisions after every dated
// one; equal dates (two undated ones included) by the id's upper-case text, ascending.
QList<AuditAdjustment*> sortedAdjustments(const Student& student);

// "<kind> → <group name or Unassigned requirement>".
QString headline(const AuditAdjustment& decision);
// Up to four parts joined by " · ": the source course; for transfer credit "<credits> credits";
// "Decided <Mmm d, yyyy>"; "by <decided by>". Empty when none applies.
QString detailsLine(const AuditAdjustment& decision);
// Pending berry, Approved green, Denied red.
ProgressTone decisionTone(DecisionStatus status);

} // namespace DecisionList
