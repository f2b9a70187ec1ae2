#include "app/SidebarCounting.h"

#include "model/Advising.h"
#include "model/ModelContext.h"

SidebarCounts countSidebarBadges(const ModelContext& context, const QDateTime& now)
{
    Q_UNUSED(now);
    SidebarCounts counts;
    const auto open = context.fetchCount<AdvisingMatter>([](const AdvisingMatter* matter) {
        return matter->status() != MatterStatus::resolved && matter->status() != MatterStatus::cancelled;
    });
    counts.tracker = open ? int(*open) : 0;
    // Needs Contact stays 0 until the contact-status rule is available.
    counts.needsContact = 0;
    return counts;
}
