#pragma once

// StudentDirectory: the four filters of the student directory and the rule that applies them.
// This is the one definition of "the students that match the current filters": the Students
// screen, its bulk actions and the dashboard all go through filter().

#include "model/Enums.h"
#include "model/Moments.h"
#include "model/StudentStatus.h"

#include <QCalendar>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class Student;

// The attention facet, in the order the Students screen offers it. Its title is its identity.
enum class StudentAttention {
    all,
    needsContact,
    overdueTasks,
    unresolvedMatters,
    timelineReview,
    approvedLeave
};

template<> struct EnumTitles<StudentAttention> {
    static constexpr auto titles =
        std::to_array<QStringView>({u"All students", u"Needs contact", u"Overdue tasks",
                                    u"Unresolved matters", u"Timing needs review", u"On approved leave"});
};

inline size_t qHash(StudentAttention attention, size_t seed = 0) noexcept
{
    return qHash(title(attention), seed);
}

struct StudentDirectory {
    QString search;               // only its trimmed form is used
    std::optional<Campus> campus; // none: every campus
    StudentStatusFilter status = StudentStatusFilter::currentlyEnrolled();
    StudentAttention attention = StudentAttention::all;

    // True when any facet narrows the list: a non-blank search, a campus, a status facet other
    // than currentlyEnrolled, or an attention facet other than all.
    bool isFiltering() const;

    // The students that pass every filter at now, in directory order. Reads only. The cheap
    // text tests run first; the contact status is computed only for students that passed them
    // and only for the "Needs contact" and "On approved leave" facets. thresholdMonths is the
    // stored "contactThresholdMonths" value (normalised by the contact rule). Days (today, for
    // overdue tasks) and the contact rule's months are those of zone.
    QList<Student*> filter(const QList<Student*>& students, const QDateTime& now, qint64 thresholdMonths,
                           const QCalendar& calendar = QCalendar(),
                           const QTimeZone& zone = localTimeZone()) const;
    // The same, reading the contact threshold setting once.
    QList<Student*> filter(const QList<Student*>& students, const QDateTime& now,
                           const QCalendar& calendar = QCalendar(),
                           const QTimeZone& zone = localTimeZone()) const;

    friend bool operator==(const StudentDirectory&, const StudentDirectory&) = default;
};

// Directory order: fullName by the English collator (case-insensitive, numeric: "Student 2"
// before "Student 10"); names that compare the same by the upper-case id text.
bool studentDirectoryOrder(const Student* a, const Student* b);

// Sorts students in directory order (sort keys computed once per student).
void sortInDirectoryOrder(QList<Student*>& students);

// The exact-status entries of a status picker: the non-empty stored statuses of all students,
// untrimmed, without exact duplicates (letter case makes two entries), in plain text order.
QStringList studentStatusOptions(const QList<Student*>& students);

// The second line under a student's name in the directory: location and start term, each when
// not empty as stored, joined by " · "; else the e-mail address; else the empty text.
QString studentDirectorySubtitle(const Student& student);

// "1 task", "2 tasks"; the empty text for no task.
QString openTaskCountText(qsizetype count);
