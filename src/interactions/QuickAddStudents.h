#pragma once

// Which students the Quick Add form offers and how it narrows them down. Plain functions over
// the records that keep nothing: a caller that keeps a result compares
// ModelContext::changeCount(RecordType::Student) to know it still holds.

#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

class ModelContext;
class Student;

// Student a before b: fullName under the localized standard comparison (en_US collation,
// case-insensitive, digit runs by value), then the id's upper-case text in plain character
// order. A total order.
bool activeStudentOrder(const Student* a, const Student* b);

// The live students of context whose status classifies as enrolled, in activeStudentOrder.
// A failed fetch gives none.
QList<Student*> quickAddActiveStudents(const ModelContext& context);

// The members of active that match search exactly as typed (Student::matchesSearch), in the
// same order; none when search is blank after trimming.
QList<Student*> quickAddMatches(const QList<Student*>& active, const QString& search);

// Save is offered once a student is chosen and the title is not blank after trimming. Whether
// the chosen id still names an active student is left to the save.
bool quickAddCanSave(const std::optional<QUuid>& selectedStudentID, const QString& title);
