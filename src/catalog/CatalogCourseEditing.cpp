#include "catalog/CatalogCourseEditing.h"

#include "model/Catalog.h"
#include "model/CourseCode.h"
#include "model/ModelContext.h"

CatalogCourseDraft CatalogCourseDraft::of(const CatalogCourse* course)
{
    CatalogCourseDraft fields;
    if (!course)
        return fields;
    fields.year = course->catalogYear();
    fields.code = course->courseCode();
    fields.title = course->courseTitle();
    fields.description = course->courseDescription();
    fields.credits = decimalText(course->credits());
    fields.campus = course->campus();
    fields.modality = course->modality();
    fields.notes = course->notes();
    return fields;
}

namespace CatalogCourseEditing {

std::optional<Decimal> parseCredits(const QString& text)
{
    return Decimal::fromText(text.trimmed());
}

bool hasDuplicate(const QList<CatalogCourse*>& catalog, const std::optional<QUuid>& excludedId,
                  const QString& year, const QString& normalizedCode, Campus campus)
{
    for (const CatalogCourse* other : catalog) {
        if (excludedId && other->id() == *excludedId)
            continue;
        if (other->catalogYear() == year && normalizedCourseCode(other->courseCode()) == normalizedCode &&
            other->campus() == campus)
            return true;
    }
    return false;
}

Result<CatalogCourse*, SaveError> save(ModelContext& context, const std::optional<QUuid>& courseId,
                                       const CatalogCourseDraft& fields, const QSet<QByteArray>& set)
{
    const QString year = fields.year.trimmed();
    const QString code = normalizedCourseCode(fields.code);
    const QString title = fields.title.trimmed();
    const std::optional<Decimal> credits = parseCredits(fields.credits);
    if (year.isEmpty() || code.isEmpty() || title.isEmpty() || !credits || *credits <= Decimal(0))
        return fail(SaveError(incompleteMessage));
    if (courseId && !context.find<CatalogCourse>(*courseId))
        return fail(SaveError(unavailableMessage));
    if (hasDuplicate(context.fetchOrEmpty<CatalogCourse>(), courseId, year, code, fields.campus))
        return fail(SaveError(duplicateMessage));

    // Changes made elsewhere are stored first, so that a rollback below undoes only this save.
    if (auto saved = context.save(); !saved)
        return fail(SaveError::prefixed(QStringLiteral("Could not save existing changes: "), saved.error()));

    CatalogCourse* course = courseId ? context.find<CatalogCourse>(*courseId)
                                     : context.create<CatalogCourse>(year, code, fields.title);
    // A year, code, title, description or campus whose stored text could not be read stays as
    // stored unless the advisor set it: trimmed, normalised, or read as a campus, the text shown in
    // its place would be written as another.
    const QList<QByteArray> unreadable = context.unreadableFields(course);
    auto write = [&](const char* field) { return set.contains(field) || !unreadable.contains(field); };
    if (write("catalogYear"))
        course->setCatalogYear(year);
    if (write("courseCode"))
        course->setCourseCode(code);
    if (write("courseTitle"))
        course->setCourseTitle(title);
    if (write("courseDescription"))
        course->setCourseDescription(fields.description.trimmed());
    course->setCredits(*credits);
    if (write("campusRaw"))
        course->setCampus(fields.campus);
    course->setModality(fields.modality);
    course->setNotes(fields.notes);
    for (const QByteArray& field : set)
        context.writeAtNextSave(course, field);
    if (auto saved = context.save(); !saved) {
        context.rollback();
        return fail(
            SaveError::prefixed(QStringLiteral("Could not save the catalog course: "), saved.error()));
    }
    return course;
}

Result<void, SaveError> deleteCourse(ModelContext& context, const QUuid& courseId)
{
    if (auto saved = context.save(); !saved)
        return fail(SaveError::prefixed(QStringLiteral("Could not save existing changes: "), saved.error()));
    // A course deleted meanwhile elsewhere is already gone: nothing is left to do.
    CatalogCourse* course = context.find<CatalogCourse>(courseId);
    if (!course)
        return {};
    context.remove(course);
    if (auto saved = context.save(); !saved) {
        context.rollback();
        return fail(
            SaveError::prefixed(QStringLiteral("Could not delete the catalog course: "), saved.error()));
    }
    return {};
}

} // namespace CatalogCourseEditing
