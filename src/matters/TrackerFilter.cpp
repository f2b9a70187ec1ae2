/*
 * Filters and orders the Tracker's matters. The cheap checks on closed state, status and category
 * run first, and only a matter that passes them has its search text built and scanned. matches and
 * visibleMatters share the same two helpers. visibleMatters trims the search once for the whole
 * list, then stable-sorts the matters that pass with matterListOrder, so matters it ranks equal
 * keep the caller's order.
 */
#include "matters/TrackerFilter.h"

#include "matters/MatterOrder.h"
#include "model/Advising.h"
#include "model/OpenStatus.h"
#include "model/Student.h"

#include <algorithm>

namespace {

bool matchesBeforeSearch(const TrackerFilter& filter, const AdvisingMatter& matter)
{
    // An open matter always passes this check. A closed one passes only when includeClosed is set.
    if (!filter.includeClosed && !isOpen(matter.status()))
        return false;
    // An unset status or category accepts every value.
    if (filter.status && matter.status() != *filter.status)
        return false;
    if (filter.category && matter.category() != *filter.category)
        return false;
    return true;
}

bool matchesSearch(const AdvisingMatter& matter, const QString& trimmedSearch)
{
    // The short-circuit means a blank search never builds the search text.
    return trimmedSearch.isEmpty() ||
           TrackerFilter::searchText(matter).contains(trimmedSearch, Qt::CaseInsensitive);
}

} // namespace

QString TrackerFilter::searchText(const AdvisingMatter& matter)
{
    const QChar space(u' ');
    QString text = matter.title() + space + matter.summary() + space + title(matter.category()) + space +
                   matter.outcome() + space + (matter.student() ? matter.student()->fullName() : QString());
    // This separator is added even when the matter has no tasks, so the text then ends in a space.
    // Tasks "Call" and "Email" append " Call Email".
    text += space;
    bool first = true;
    for (const AdvisingTask* task : matter.tasks()) {
        if (!first)
            text += space;
        text += task->nextAction();
        first = false;
    }
    return text;
}

bool TrackerFilter::matches(const AdvisingMatter& matter) const
{
    return matchesBeforeSearch(*this, matter) && matchesSearch(matter, search.trimmed());
}

QList<AdvisingMatter*> TrackerFilter::visibleMatters(const QList<AdvisingMatter*>& matters) const
{
    const QString trimmed = search.trimmed();
    QList<AdvisingMatter*> out;
    for (AdvisingMatter* matter : matters) {
        if (matchesBeforeSearch(*this, *matter) && matchesSearch(*matter, trimmed))
            out.append(matter);
    }
    std::stable_sort(out.begin(), out.end(), matterListOrder);
    return out;
}

QString trackerCountText(qsizetype visible)
{
    // For example, 1 gives "1 matter · …", while 0 and 2 give "0 matters" and "2 matters".
    return QString::number(visible) +
           (visible == 1 ? QStringLiteral(" matter") : QStringLiteral(" matters")) +
           QStringLiteral(" · Track issues, requests, actions, and outcomes.");
}
