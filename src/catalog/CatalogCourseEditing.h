#pragma once

// The course editor's fields, kept as typed until Save, and the Save and Delete of one catalog
// course with their validation, duplicate rule and messages.

#include "model/Decimal.h"
#include "model/Enums.h"
#include "model/Result.h"
#include "model/SaveError.h"

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>
#include <QUuid>

#include <optional>

class CatalogCourse;
class ModelContext;

// What the editor shows and the advisor types. For a new course: year "2025-2026", credits "3",
// all campuses (unknown), no modality, empty texts.
struct CatalogCourseDraft {
    QString year = QStringLiteral("2025-2026");
    QString code;
    QString title;
    QString description;
    QString credits = QStringLiteral("3");
    Campus campus = Campus::unknown;
    std::optional<CourseModality> modality;
    QString notes;

    // The course's values (credits as plain decimal text); the new-course values for none.
    static CatalogCourseDraft of(const CatalogCourse* course);
    friend bool operator==(const CatalogCourseDraft&, const CatalogCourseDraft&) = default;
};

namespace CatalogCourseEditing {

inline const QString incompleteMessage =
    QStringLiteral("Enter a year, course code, title, and a positive credit value.");
inline const QString duplicateMessage =
    QStringLiteral("A course with this code, year, and campus already exists. Edit that entry instead.");
inline const QString unavailableMessage = QStringLiteral("This catalog course is no longer available.");

// Credits as typed: a plain number ("3", "1.5", "-2", ".5") with optional blanks around it; none
// for anything else, the empty text included.
std::optional<Decimal> parseCredits(const QString& text);

// Whether catalog holds a course other than excludedId with exactly this stored year, the same
// normalised code and the same campus.
bool hasDuplicate(const QList<CatalogCourse*>& catalog, const std::optional<QUuid>& excludedId,
                  const QString& year, const QString& normalizedCode, Campus campus);

// Save: validates the fields, refuses a duplicate, saves what is pending in the context, then
// writes the fields into the course with courseId (or a new course, inserted, when none) and
// saves. A failed final save rolls the context back, which takes back this save alone: nothing
// else can be pending after the first save. The final save also writes the fields named in set
// (as ModelContext::unreadableFields() names them) whatever their value: those the advisor set
// while their stored value could not be read (UnreadableValueNotes::fieldsSetByAdvisor()), which
// the first save would otherwise take the request to write for itself. A year, code, title,
// description or campus whose stored text could not be read that set does not name is left as
// stored. Returns the course, or the error to show.
Result<CatalogCourse*, SaveError> save(ModelContext& context, const std::optional<QUuid>& courseId,
                                       const CatalogCourseDraft& fields, const QSet<QByteArray>& set = {});

// Delete: saves what is pending, then deletes the course (its offerings and syllabi with it; the
// groups that listed it lose it) and saves; a failed save rolls the context back, as Save does. A
// course that is no longer in the context counts as deleted.
Result<void, SaveError> deleteCourse(ModelContext& context, const QUuid& courseId);

} // namespace CatalogCourseEditing
