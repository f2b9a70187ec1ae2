#include "catalog/CatalogOfferings.h"

#include "catalog/SyllabusStore.h"
#include "model/AcademicTerm.h"
#include "model/Catalog.h"
#include "model/ModelContext.h"

namespace CatalogOfferings {

std::optional<QString> saveChanges(ModelContext& context)
{
    if (auto saved = context.save(); !saved)
        return QStringLiteral("Couldn't save your changes: ") + saved.error().text();
    return std::nullopt;
}

std::optional<QString> addTerm(ModelContext& context, const QUuid& courseId, QDate today,
                               CourseOffering** added)
{
    CatalogCourse* course = context.find<CatalogCourse>(courseId);
    if (!course)
        return std::nullopt;
    auto* offering =
        context.create<CourseOffering>(AcademicTerm::containing(today).title(), QString(), QString());
    offering->setCourse(course);
    if (added)
        *added = offering;
    return saveChanges(context);
}

std::optional<QString> importSyllabus(ModelContext& context, const QUuid& offeringId, const QString& path)
{
    CourseOffering* offering = context.find<CourseOffering>(offeringId);
    if (!offering)
        return std::nullopt;
    auto loaded = SyllabusStore::load(path);
    if (!loaded)
        return loaded.error().text();
    const ContextSnapshot before = context.snapshot();
    offering->attachSyllabus(loaded->data, loaded->fileName);
    if (auto saved = context.saveOrRestore(before); !saved)
        return saved.error().text();
    return std::nullopt;
}

std::optional<QString> removeSyllabus(ModelContext& context, const QUuid& offeringId)
{
    CourseOffering* offering = context.find<CourseOffering>(offeringId);
    if (!offering)
        return std::nullopt;
    const ContextSnapshot before = context.snapshot();
    offering->removeSyllabus();
    if (auto saved = context.saveOrRestore(before); !saved)
        return QStringLiteral("Couldn't remove the syllabus: ") + saved.error().text();
    return std::nullopt;
}

std::optional<QString> deleteTerm(ModelContext& context, const QUuid& offeringId)
{
    CourseOffering* offering = context.find<CourseOffering>(offeringId);
    if (!offering)
        return std::nullopt;
    const ContextSnapshot before = context.snapshot();
    context.remove(offering);
    if (auto saved = context.saveOrRestore(before); !saved)
        return QStringLiteral("Couldn't delete the term: ") + saved.error().text();
    return std::nullopt;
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
