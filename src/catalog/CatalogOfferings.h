#pragma once

// The Catalog screen's actions on a course's instruction history: adding a term, taking in,
// opening and removing a term's syllabus, deleting a term, and saving the edits made on a card.
// Each save transaction has the one shape: the context first, a SaveError whose text() is the
// message the screen shows in its alert, and the moment it stamps with as given. Records are
// looked up by id; one deleted meanwhile is skipped, which counts as done.

#include "model/Result.h"
#include "model/SaveError.h"

#include <QDateTime>
#include <QDir>
#include <QString>
#include <QUuid>

#include <optional>

class CourseOffering;
class ModelContext;

namespace CatalogOfferings {

// Saves the context; "Couldn't save your changes: " and the reason on failure. Nothing is undone:
// what was pending stays pending for the next save.
Result<void, SaveError> saveChanges(ModelContext& context);

// Adds an offering of the term containing now's date (empty section and instructor, stamped
// now) to the course and saves as saveChanges does: on a failed save the new term stays in the
// context for the next save. Returns the new offering, or null when the course is gone.
Result<CourseOffering*, SaveError> addTerm(ModelContext& context, const QUuid& courseId,
                                           const QDateTime& now);

// Reads the file at path and stores it as the offering's syllabus, replacing any earlier one,
// stamped now, and saves. A refused file changes nothing (its refusal's message); a failed save
// puts back what this wrote and nothing else (the store's message, without prefix).
Result<void, SaveError> importSyllabus(ModelContext& context, const QUuid& offeringId, const QString& path,
                                       const QDateTime& now);

// Clears the offering's syllabus, stamped now, and saves; a failed save puts back what this
// wrote ("Couldn't remove the syllabus: " and the reason).
Result<void, SaveError> removeSyllabus(ModelContext& context, const QUuid& offeringId, const QDateTime& now);

// Deletes the offering (with its syllabus) and saves. A refused save puts back the offering and
// takes back no other pending change ("Couldn't delete the term: " and the reason).
Result<void, SaveError> deleteTerm(ModelContext& context, const QUuid& offeringId);

// The temporary copy to open for the offering's syllabus: its path, none when the offering has no
// syllabus, or "Couldn't open the syllabus: " and the reason.
Result<std::optional<QString>, QString> syllabusToOpen(ModelContext& context, const QUuid& offeringId,
                                                       const QString& tempRoot = QDir::tempPath());

} // namespace CatalogOfferings
