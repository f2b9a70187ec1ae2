/*
 * Builds the Needs Contact lists in one pass over the students. Each student's ContactStatus is
 * computed and kept by id, and students in state ok stop there. Out-of-scope students only add to
 * the hidden overdue count, and the rest that pass the search go to the overdue or paused list.
 * Both lists are then stably sorted with the shared collator and reduced to their students. The
 * text functions turn counts and statuses into the screen's lines.
 */
#include "interactions/NeedsContact.h"

#include "model/Student.h"
#include "model/StudentStatus.h"
#include "model/TextRules.h"

#include <algorithm>

const ContactStatus& NeedsContactLists::status(const Student& student) const
{
    // A student with no entry gets one default-constructed status shared by every such call, so
    // the returned reference stays valid after return.
    static const ContactStatus none;
    const auto it = statuses.constFind(student.id());
    return it == statuses.cend() ? none : *it;
}

namespace {

// Holds the due date and full name beside the student, so the sort comparators read stored values
// without calling the student again.
struct Listed {
    Student* student;
    QDateTime due;
    QString name;
};

bool isEnrolled(const Student& student)
{
    return studentStatusCategory(student.studentStatus()) == StudentStatusCategory::enrolled;
}

QList<Student*> studentsOf(const QList<Listed>& listed)
{
    QList<Student*> out;
    out.reserve(listed.size());
    for (const Listed& l : listed)
        out.append(l.student);
    return out;
}

} // namespace

NeedsContactLists needsContactLists(const QList<Student*>& students, const QDateTime& now,
                                    qint64 thresholdMonths, const QString& search, bool includeNotEnrolled,
                                    const QCalendar& calendar)
{
    NeedsContactLists lists;
    lists.statuses.reserve(students.size());
    // Decided once, so a search of only spaces never reaches matchesSearch.
    const bool searching = !search.trimmed().isEmpty();
    QList<Listed> overdue;
    QList<Listed> paused;
    for (Student* student : students) {
        const ContactStatus status = ContactStatus::compute(*student, now, thresholdMonths, calendar);
        // Inserted before any filter, so statuses also covers students that scope or search leave
        // out.
        lists.statuses.insert(student->id(), status);
        if (status.state == ContactStatus::State::ok)
            continue;
        const bool inScope = includeNotEnrolled || isEnrolled(*student);
        // Scope is checked before the search, so the hidden count ignores the search; a paused
        // student out of scope counts nowhere.
        if (!inScope) {
            if (status.state == ContactStatus::State::overdue)
                ++lists.hiddenOverdueCount;
            continue;
        }
        // Students reaching the next line are in scope and match: overdue ones go to overdue, and
        // every other non-ok state goes to paused.
        if (searching && !student->matchesSearch(search))
            continue;
        (status.state == ContactStatus::State::overdue ? overdue : paused)
            .append({student, status.dueDate, student->fullName()});
    }

    const QCollator& collator = localizedStandardCollator();
    // Earliest due first, equal dues by collated name, equal names in input order since the sort
    // is stable. For example, Lee due Mar 1 and Ng due Feb 3 give Ng, then Lee.
    std::stable_sort(overdue.begin(), overdue.end(), [&collator](const Listed& a, const Listed& b) {
        if (a.due != b.due)
            return a.due < b.due;
        return collator.compare(a.name, b.name) < 0;
    });
    // Paused students are ordered by name only; their due dates play no part.
    std::stable_sort(paused.begin(), paused.end(), [&collator](const Listed& a, const Listed& b) {
        return collator.compare(a.name, b.name) < 0;
    });
    lists.overdue = studentsOf(overdue);
    lists.paused = studentsOf(paused);
    return lists;
}

QString overdueSectionTitle(qsizetype count)
{
    return QStringLiteral("Overdue for contact (") + QString::number(count) + QLatin1Char(')');
}

QString pausedSectionTitle(qsizetype count)
{
    return QStringLiteral("On approved leave (") + QString::number(count) + QLatin1Char(')');
}

QString noOverdueText(const QString& search)
{
    return search.trimmed().isEmpty()
               ? QStringLiteral("No students are overdue for contact in this caseload.")
               : QStringLiteral("No overdue students match your search.");
}

QString hiddenOverdueText(int count)
{
    // Zero or a negative count gives an empty string rather than "0 students are …".
    if (count < 1)
        return {};
    // 1 gives "1 student is overdue …"; 3 gives "3 students are overdue …".
    return QString::number(count) + QStringLiteral(" student") +
           (count == 1 ? QStringLiteral(" is") : QStringLiteral("s are")) +
           QStringLiteral(" overdue but not currently enrolled, so they are not listed here.");
}

QString includingNotEnrolledText(bool includeNotEnrolled)
{
    return includeNotEnrolled ? QStringLiteral("Including students who are not currently enrolled.")
                              : QString();
}

QString needsContactSubtitle(const Student& student)
{
    QStringList parts;
    // Each part is tested as stored, so a location of only spaces is still shown; with both parts
    // empty the result is empty.
    if (!student.location().isEmpty())
        parts.append(student.location());
    if (!student.studentStatus().isEmpty())
        parts.append(student.studentStatus());
    return parts.join(QStringLiteral(" · "));
}

QString lastQualifyingContactText(const ContactStatus& status)
{
    if (!status.lastQualifyingContact)
        return QStringLiteral("No qualifying contact recorded; measured from record creation.");
    return QStringLiteral("Last qualifying contact: ") + abbreviatedDateText(status.lastQualifyingContact);
}

QString dueText(const ContactStatus& status)
{
    // dueDate is wrapped in an optional so the same date formatter as the last-contact line can be
    // used.
    return QStringLiteral("Due ") + abbreviatedDateText(std::optional<QDateTime>(status.dueDate));
}
