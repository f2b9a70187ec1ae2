/*
 * Chooses the Needs Contact or Tracker count for a section's badge and shows it as digits, or as
 * empty text when it is below 1.
 */
#include "shell/SidebarBadges.h"

QString badgeText(SidebarSection section, const SidebarCounts& counts)
{
    int count = 0;
    if (section == SidebarSection::needsContact)
        count = counts.needsContact;
    else if (section == SidebarSection::tracker)
        count = counts.tracker;
    return count < 1 ? QString() : QString::number(count);
}
