#pragma once

// The Catalog screen's actions on a course's instruction history: adding a term, taking in,
// opening and removing a term's syllabus, deleting a term, and saving the edits made on a card.
// Each returns the message the screen shows in its alert, or none when all went well. Records are
// looked up by id; one deleted meanwhile is skipped.

#include "model/Result.h"

#include <QDate>
#include <QDir>
#include <QString>
#include <QUuid>

#include <optional>

class CourseOffering;
class ModelContext;

namespace CatalogOfferings {

// Saves the context; "Couldn't save your changes: " and the reason on failure. Nothing is undone.
std::optional<QString> saveChanges(ModelContext& context);

// Adds an offering of the term containing today (empty section and instructor) to the course and
// saves. On a failed save the new term stays in the context for the next save.
std::optional<QString> addTerm(ModelContext& context, const QUuid& courseId, QDate today,
                               CourseOffering** added = nullptr);

// Reads the file at path and stores it as the offering's syllabus, replacing any earlier one, and
// saves. A refused file changes nothing; a failed save puts the offering back as it was (its
// other pending edits included); the message is the refusal's or the store's own, without prefix.
std::optional<QString> importSyllabus(ModelContext& context, const QUuid& offeringId, const QString& path);

// Clears the offering's syllabus and saves; a failed save puts the offering back as it was.
std::optional<QString> removeSyllabus(ModelContext& context, const QUuid& offeringId);

// Stores what is pending, then deletes the offering (with its syllabus) and saves. A refused save
// deletes nothing: either it stored nothing and the pending changes stay, or only the delete is
// taken back. The message is "Couldn't delete the term: " and the reason.
std::optional<QString> deleteTerm(ModelContext& context, const QUuid& offeringId);

// The temporary copy to open for the offering's syllabus: its path, none when the offering has no
// syllabus, or "Couldn't open the syllabus: " and the reason.
Result<std::optional<QString>, QString> syllabusToOpen(ModelContext& context, const QUuid& offeringId,
                                                       const QString& tempRoot = QDir::tempPath());

} // namespace CatalogOfferings
