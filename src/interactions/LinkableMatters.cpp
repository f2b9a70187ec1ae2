/*
 * Picks the advising matters a student's interactions may link to and orders them. A fetch keeps
 * matters whose student is present, not marked deleted and has the given id, and a stable sort
 * orders them by collated title with the id text breaking ties. unavailableMatterIDs then names
 * the linked ids that the picked list lacks.
 */
#include "interactions/LinkableMatters.h"
#include "model/TextRules.h"

#include "model/Advising.h"
#include "model/ModelContext.h"
#include "model/Student.h"

#include <QCollator>
#include <QLocale>

bool matterTitleOrder(const AdvisingMatter* a, const AdvisingMatter* b)
{
    const int byTitle = localizedStandardCollator().compare(a->title(), b->title());
    if (byTitle != 0)
        return byTitle < 0;
    return uuidTextLess(a->id(), b->id());
}

void sortMattersByTitle(QList<AdvisingMatter*>& matters)
{
    std::stable_sort(matters.begin(), matters.end(), matterTitleOrder);
}

QList<AdvisingMatter*> linkableMatters(const ModelContext& context, const QUuid& studentID)
{
    QList<AdvisingMatter*> matters =
        context.fetchOrEmpty<AdvisingMatter>([&studentID](const AdvisingMatter* m) {
            // A matter without a student, or whose student is marked deleted, is dropped even when
            // the id matches.
            return m->student() && !m->student()->isDeleted() && m->student()->id() == studentID;
        });
    sortMattersByTitle(matters);
    return matters;
}

QSet<QUuid> unavailableMatterIDs(const QSet<QUuid>& linked, const QList<AdvisingMatter*>& available)
{
    // Starts from a copy of linked, so with available empty every linked id comes back.
    QSet<QUuid> missing = linked;
    for (const AdvisingMatter* matter : available)
        missing.remove(matter->id());
    return missing;
}
