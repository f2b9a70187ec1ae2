/*
 * Lists the enrolled students Quick Add offers, sorted by collated full name with the id text
 * breaking ties. It narrows that list by a typed search and decides when Save is offered.
 */
#include "interactions/QuickAddStudents.h"
#include "model/TextRules.h"

#include "model/ModelContext.h"
#include "model/Student.h"
#include "model/StudentStatus.h"

#include <QCollator>
#include <QLocale>

namespace {

const QCollator& nameCollator()
{
    return localizedStandardCollator();
}

QString idText(const Student* student)
{
    return uuidText(student->id());
}

} // namespace

bool activeStudentOrder(const Student* a, const Student* b)
{
    const int byName = nameCollator().compare(a->fullName(), b->fullName());
    if (byName != 0)
        return byName < 0;
    // Ties on name fall to the id text, so equal names still sort the same way each time and
    // std::sort needs no stability.
    return idText(a) < idText(b);
}

QList<Student*> quickAddActiveStudents(const ModelContext& context)
{
    QList<Student*> students = context.fetchOrEmpty<Student>([](const Student* s) {
        return studentStatusCategory(s->studentStatus()) == StudentStatusCategory::enrolled;
    });
    std::sort(students.begin(), students.end(), activeStudentOrder);
    return students;
}

QList<Student*> quickAddMatches(const QList<Student*>& active, const QString& search)
{
    QList<Student*> matches;
    // A blank search lists nobody rather than everybody.
    if (search.trimmed().isEmpty())
        return matches;
    for (Student* student : active) {
        if (student->matchesSearch(search))
            matches.append(student);
    }
    return matches;
}

bool quickAddCanSave(const std::optional<QUuid>& selectedStudentID, const QString& title)
{
    // A title of only spaces keeps Save off.
    return selectedStudentID.has_value() && !title.trimmed().isEmpty();
}
