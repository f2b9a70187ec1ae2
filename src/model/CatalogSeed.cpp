#include "model/CatalogSeed.h"

#include "model/Catalog.h"
#include "model/ModelContext.h"

#include <QUuid>

#include <algorithm>

namespace {

// The seed's records have the same ids on every machine, derived from what names them, so that a
// backup restored into a freshly seeded store (a new installation) matches its seed courses and
// groups by id and updates them instead of adding a second catalog beside them. The namespace is
// ours, made once at random; changing it would make every store's seed records strangers to the
// backups made before. 8D412F86-B3F9-4AC3-A379-7DA5E19354FB.
constexpr QUuid seedNamespace(0x8D412F86, 0xB3F9, 0x4AC3, 0xA3, 0x79, 0x7D, 0xA5, 0xE1, 0x93, 0x54, 0xFB);

// A name-based id of the kind of record and its naming texts. Each text is written after its
// length, so that no two different lists of texts give the same name.
QUuid seedID(QStringView kind, std::initializer_list<QStringView> texts)
{
    QString name = kind.toString();
    for (const QStringView text : texts) {
        name += QStringLiteral(" %1:").arg(text.size());
        name += text;
    }
    return QUuid::createUuidV5(seedNamespace, name);
}

struct SeedCourse {
    const char16_t* code;
    const char16_t* title;
    Campus campus;
};
const SeedCourse seedCourses[] = {
    {u"VORN 5101", u"Foundations of Health Informatics", Campus::unknown},
    {u"VORN 5105", u"The Health Care System (Marrisford)", Campus::marrisford},
    {u"VORN 5106", u"The Health Care System (Quellby)", Campus::quellby},
    {u"VORN 7701", u"Capstone in Health Informatics", Campus::unknown},
    {u"VORN 6201", u"Health Care Management", Campus::unknown},
    {u"VORN 6202", u"Health Care Finance", Campus::unknown},
    {u"VORN 6335", u"Project Management in Health Care", Campus::unknown},
    {u"VORN 6205", u"Clinical Information Systems", Campus::unknown},
    {u"VORN 6240", u"Health Data Analytics", Campus::unknown},
    {u"VORN 6350", u"Information Governance and Privacy", Campus::unknown},
    {u"VORN 6220", u"Database Design for Health Data", Campus::unknown},
    {u"VORN 6355", u"Interoperability and Health Information Exchange", Campus::unknown},
    {u"VORN 6400", u"Applied Machine Learning in Health Care", Campus::unknown},
};

struct SeedGroup {
    const char16_t* name;
    qint64 requiredCount;
    std::vector<const char16_t*> codes;
};
const std::vector<SeedGroup>& seedGroups()
{
    static const std::vector<SeedGroup> groups = {
        {u"VORN 5101", 1, {u"VORN 5101"}},
        {u"Health care system", 1, {u"VORN 5105", u"VORN 5106"}},
        {u"Capstone", 1, {u"VORN 7701"}},
        {u"Business Management", 2, {u"VORN 6201", u"VORN 6202", u"VORN 6335"}},
        {u"Health Informatics", 2, {u"VORN 6205", u"VORN 6240", u"VORN 6350"}},
        {u"Technical", 2, {u"VORN 6220", u"VORN 6355", u"VORN 6400"}},
        {u"Electives",
         2,
         {u"VORN 6201", u"VORN 6202", u"VORN 6335", u"VORN 6205", u"VORN 6240", u"VORN 6350", u"VORN 6220",
          u"VORN 6355", u"VORN 6400"}},
    };
    return groups;
}
} // namespace

std::vector<std::unique_ptr<CatalogCourse>> makeSeedCatalogCourses(const QString& catalogYear)
{
    std::vector<std::unique_ptr<CatalogCourse>> out;
    for (const SeedCourse& c : seedCourses) {
        auto course = std::make_unique<CatalogCourse>(
            catalogYear, QString::fromUtf16(c.code), QString::fromUtf16(c.title), Decimal(3), c.campus,
            std::nullopt, QString::fromUtf16(CatalogSeed::seedNote), QString());
        course->setId(seedCourseID(catalogYear, course->courseCode()));
        out.push_back(std::move(course));
    }
    return out;
}

QUuid seedCourseID(const QString& catalogYear, const QString& courseCode)
{
    return seedID(u"CatalogCourse", {catalogYear, courseCode});
}

QUuid seedGroupID(const QString& catalogYear, const QString& concentration, const QString& name)
{
    return seedID(u"RequirementGroup", {catalogYear, concentration, name});
}

namespace {

// Inserts a seed record under its derived id, or under a fresh one when a live record of the
// context already holds that id (two records must never share one).
template<typename T> T* insertSeedRecord(ModelContext& ctx, std::unique_ptr<T> record)
{
    if (ctx.find<T>(record->id()))
        record->setId(QUuid::createUuid());
    return ctx.insert(std::move(record));
}

} // namespace

void seedRequirementGroupsForYear(ModelContext& ctx, const QString& catalogYear)
{
    const auto fetched = ctx.fetch<CatalogCourse>(
        [&catalogYear](const CatalogCourse* c) { return c->catalogYear() == catalogYear; });
    const QList<CatalogCourse*> courses = fetched ? *fetched : QList<CatalogCourse*>();
    qint64 sortIndex = 0;
    for (const SeedGroup& g : seedGroups()) {
        const QString concentration = QStringLiteral("No concentration");
        const QString name = QString::fromUtf16(g.name);
        auto made = std::make_unique<RequirementGroup>(catalogYear, concentration, name, g.requiredCount,
                                                       sortIndex++);
        made->setId(seedGroupID(catalogYear, concentration, name));
        RequirementGroup* group = insertSeedRecord(ctx, std::move(made));
        for (const char16_t* code : g.codes) {
            if (CatalogCourse* course = firstCourseWithCode(QString::fromUtf16(code), courses)) {
                QList<CatalogCourse*> list = group->courses();
                list.append(course);
                group->setCourses(list);
            }
        }
    }
}

void seedRequirementGroups(ModelContext& ctx)
{
    const auto fetched = ctx.fetch<CatalogCourse>();
    if (!fetched)
        return;
    QStringList years;
    for (const CatalogCourse* c : *fetched) {
        if (!years.contains(c->catalogYear()))
            years.append(c->catalogYear());
    }
    std::sort(years.begin(), years.end());
    for (const QString& year : std::as_const(years))
        seedRequirementGroupsForYear(ctx, year);
}

void seedCatalogIfNeeded(ModelContext& ctx)
{
    // A failed count skips the step: adding the seed beside courses or groups that could not
    // be counted would duplicate them.
    const auto courses = ctx.fetchCount<CatalogCourse>();
    if (courses && *courses == 0) {
        for (auto& course : makeSeedCatalogCourses(QString::fromUtf16(CatalogSeed::seedYear)))
            insertSeedRecord(ctx, std::move(course));
    }
    const auto groups = ctx.fetchCount<RequirementGroup>();
    if (groups && *groups == 0)
        seedRequirementGroups(ctx);
}
