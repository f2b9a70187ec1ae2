#pragma once

// What the Needs Contact screen lists at one moment: every student measured once with the
// contact-status rule, the overdue students (earliest due first) and the students paused by
// approved leave, narrowed by scope (currently enrolled or all) and search, and how many
// overdue students the scope leaves out. Reads only; the screen recomputes it at each drawing.

#include "interactions/ContactStatus.h"

#include <QCalendar>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QUuid>

class Student;

struct NeedsContactLists {
    // The status of every student given, whatever the scope and the search.
    QHash<QUuid, ContactStatus> statuses;
    // Searched students in scope whose state is overdue, in needsContactOverdueOrder.
    QList<Student*> overdue;
    // Searched students in scope whose state is paused, by full name (stable).
    QList<Student*> paused;
    // With includeNotEnrolled off: every overdue student, search or not, whose status is not
    // currently enrolled. 0 with it on.
    int hiddenOverdueCount = 0;

    // The status of a listed student (every student given has one).
    const ContactStatus& status(const Student& student) const;
};

// Builds the lists over students (in query order) at now. thresholdMonths is the stored
// setting, normalised by the rule. A search made only of white space counts as no search;
// any other search is matched as typed (Student::matchesSearch).
NeedsContactLists needsContactLists(const QList<Student*>& students, const QDateTime& now,
                                    qint64 thresholdMonths, const QString& search, bool includeNotEnrolled,
                                    const QCalendar& calendar = QCalendar());

// "Overdue for contact (<n>)" and "On approved leave (<n>)".
QString overdueSectionTitle(qsizetype count);
QString pausedSectionTitle(qsizetype count);
// The line shown when no student is overdue: for a search (trimmed, not empty) "No overdue
// students match your search.", else "No students are overdue for contact in this caseload.".
QString noOverdueText(const QString& search);
// "1 student is overdue but not currently enrolled, so they are not listed here.", "<n> students
// are …"; empty for a count below 1.
QString hiddenOverdueText(int count);
// The overdue section's footer besides the hidden count: "Including students who are not
// currently enrolled." while the switch is on; else empty.
QString includingNotEnrolledText(bool includeNotEnrolled);
// location and studentStatus, each when not empty as stored, joined by " · ".
QString needsContactSubtitle(const Student& student);
// "No qualifying contact recorded; measured from record creation." or "Last qualifying
// contact: <Mmm d, yyyy>".
QString lastQualifyingContactText(const ContactStatus& status);
// "Due <Mmm d, yyyy>".
QString dueText(const ContactStatus& status);
