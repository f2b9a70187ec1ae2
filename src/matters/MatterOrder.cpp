#include "matters/MatterOrder.h"

#include "model/Advising.h"
#include "model/TextRules.h"

#include <algorithm>

bool matterListOrder(const AdvisingMatter* a, const AdvisingMatter* b)
{
    if (a->openedDate() != b->openedDate())
        return a->openedDate() < b->openedDate();
    return uuidTextLess(a->id(), b->id());
}

bool matterHistoryOrder(const MatterEvent* a, const MatterEvent* b)
{
    return a->date() > b->date();
}

bool taskListOrder(const AdvisingTask* a, const AdvisingTask* b)
{
    const auto& da = a->dueDate();
    const auto& db = b->dueDate();
    if (da == db)
        return uuidTextLess(a->id(), b->id());
    if (!da || !db)
        return da.has_value(); // a dated task comes before an undated one
    return *da < *db;
}

QList<MatterEvent*> sortedEvents(const AdvisingMatter& matter)
{
    QList<MatterEvent*> events = matter.events();
    std::stable_sort(events.begin(), events.end(), matterHistoryOrder);
    return events;
}

QList<AdvisingTask*> sortedTasks(const AdvisingMatter& matter)
{
    QList<AdvisingTask*> tasks = matter.tasks();
    std::stable_sort(tasks.begin(), tasks.end(), taskListOrder);
    return tasks;
}
