#include "catalog/CatalogOfferings.h"

#include "catalog/SyllabusStore.h"
#include "model/AcademicTerm.h"
#include "model/Catalog.h"
#include "model/ModelContext.h"

namespace CatalogOfferings {

namespace {

struct StoredSyllabus {
    std::optional<QByteArray> data;
    QString fileName;
    bool unreadable = false; // the stored bytes could not be read: left as they are on restore

    static StoredSyllabus of(const CourseOffering& offering)
    {
        std::optional<QByteArray> data = offering.syllabusData();
        const bool unreadable = !data && offering.blobReadError().has_value();
        return {std::move(data), offering.syllabusFileName(), unreadable};
    }
    void restore(CourseOffering& offering) const
    {
        if (!unreadable)
            offering.setSyllabusData(data);
        offering.setSyllabusFileName(fileName);
    }
};

} // namespace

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
    const StoredSyllabus previous = StoredSyllabus::of(*offering);
    auto loaded = SyllabusStore::load(path);
    if (!loaded)
        return loaded.error().text();
    offering->attachSyllabus(loaded->data, loaded->fileName);
    if (auto saved = context.save(); !saved) {
        previous.restore(*offering);
        return saved.error().text();
    }
    return std::nullopt;
}

std::optional<QString> removeSyllabus(ModelContext& context, const QUuid& offeringId)
{
    CourseOffering* offering = context.find<CourseOffering>(offeringId);
    if (!offering)
        return std::nullopt;
    const StoredSyllabus previous = StoredSyllabus::of(*offering);
    offering->removeSyllabus();
    if (auto saved = context.save(); !saved) {
        previous.restore(*offering);
        return QStringLiteral("Couldn't remove the syllabus: ") + saved.error().text();
    }
    return std::nullopt;
}

std::optional<QString> deleteTerm(ModelContext& context, const QUuid& offeringId)
{
    CourseOffering* offering = context.find<CourseOffering>(offeringId);
    if (!offering)
        return std::nullopt;
    context.remove(offering);
    if (auto saved = context.save(); !saved) {
        context.rollback();
        return QStringLiteral("Couldn't delete the term: ") + saved.error().text();
    }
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
