/*
 * Fills the resolver's per-type id maps. The constructor loads each of the five types once from
 * the context, and the recordInserted overloads add each record an apply inserts afterwards.
 */
#include "exchange/RecordResolver.h"

#include "model/ModelContext.h"
#include "model/Records.h"

template<typename R> void RecordResolver::load()
{
    // A failed fetch counts as no records: links to them are then refused by the checks.
    for (R* record : m_context->fetchOrEmpty<R>())
        map<R>().insert(record->id(), record);
}

RecordResolver::RecordResolver(ModelContext* context)
    : m_context(context)
{
    if (!m_context)
        return;
    load<Student>();
    load<AdvisingMatter>();
    load<Partner>();
    load<CatalogCourse>();
    load<RequirementGroup>();
}

const RecordResolver& RecordResolver::empty()
{
    // Built on first use; being const, its maps stay empty.
    static const RecordResolver resolver(nullptr);
    return resolver;
}

void RecordResolver::recordInserted(AdvisingMatter* matter)
{
    // An id already in the map is replaced, so lookups then return the inserted record.
    map<AdvisingMatter>().insert(matter->id(), matter);
}

void RecordResolver::recordInserted(Partner* partner)
{
    map<Partner>().insert(partner->id(), partner);
}

void RecordResolver::recordInserted(CatalogCourse* course)
{
    map<CatalogCourse>().insert(course->id(), course);
}

void RecordResolver::recordInserted(RequirementGroup* group)
{
    map<RequirementGroup>().insert(group->id(), group);
}
