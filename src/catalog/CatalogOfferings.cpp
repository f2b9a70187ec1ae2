#include "catalog/CatalogOfferings.h"

#include "catalog/SyllabusStore.h"
#include "model/AcademicTerm.h"
#include "model/Catalog.h"
#include "model/ModelContext.h"

namespace CatalogOfferings {

Result<void, SaveError> saveChanges(ModelContext& context)
{
    if (auto saved = context.save(); !saved)
        return fail(SaveError::prefixed(QStringLiteral("Couldn't save your changes: "), saved.error()));
    return {};
}

Result<CourseOffering*, SaveError> addTerm(ModelContext& context, const QUuid& courseId, const QDateTime& now)
{
    CatalogCourse* course = context.find<CatalogCourse>(courseId);
    if (!course)
        return static_cast<CourseOffering*>(nullptr);
    auto* offering =
        context.create<CourseOffering>(AcademicTerm::containing(now.date()).title(), QString(), QString());
    offering->setLocalModified(now);
    offering->setCourse(course);
    if (auto saved = saveChanges(context); !saved)
        return fail(saved.error());
    return offering;
}

Result<void, SaveError> importSyllabus(ModelContext& context, const QUuid& offeringId, const QString& path,
                                       const QDateTime& now)
{
    CourseOffering* offering = context.find<CourseOffering>(offeringId);
    if (!offering)
        return {};
    auto loaded = SyllabusStore::load(path);
    if (!loaded)
        return fail(SaveError(loaded.error().text()));
    return writeAndSave(context, [&] { offering->attachSyllabus(loaded->data, loaded->fileName, now); });
}

Result<void, SaveError> removeSyllabus(ModelContext& context, const QUuid& offeringId, const QDateTime& now)
{
    CourseOffering* offering = context.find<CourseOffering>(offeringId);
    if (!offering)
        return {};
    const ContextSnapshot before = context.snapshot();
    offering->removeSyllabus(now);
    if (auto saved = context.saveOrRestore(before); !saved)
        return fail(SaveError::prefixed(QStringLiteral("Couldn't remove the syllabus: "), saved.error()));
    return {};
}

Result<void, SaveError> deleteTerm(ModelContext& context, const QUuid& offeringId)
{
    CourseOffering* offering = context.find<CourseOffering>(offeringId);
    if (!offering)
        return {};
    const ContextSnapshot before = context.snapshot();
    context.remove(offering);
    if (auto saved = context.saveOrRestore(before); !saved)
        return fail(SaveError::prefixed(QStringLiteral("Couldn't delete the term: "), saved.error()));
    return {};
}

Result<std::optional<QString>, QString> syllabusToOpen(ModelContext& context, const QUuid& offeringId,
                                                       const QString& tempRoot)
{
    const CourseOffering* offering = context.find<CourseOffering>(offeringId);
    if (!offering)
        return std::optional<QString>();
    auto copy = SyllabusStore::temporaryCopy(*offering, tempRoot);
    if (!copy)
        return fail(QStringLiteral("Couldn't open the syllabus: ") + copy.error());
    return *copy;
}

} // namespace CatalogOfferings
