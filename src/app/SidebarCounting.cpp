/*
 * Counts the two sidebar badges over the model context: open advising matters and enrolled
 * students whose contact is overdue. Each count is a filtered fetch, and a fetch that yields no
 * value counts as zero.
 */
#include "app/SidebarCounting.h"

#include "interactions/ContactStatus.h"
#include "model/Advising.h"
#include "model/ModelContext.h"
#include "model/Student.h"
#include "model/StudentStatus.h"

SidebarCounts countSidebarBadges(const ModelContext& context, const QDateTime& now)
{
    SidebarCounts counts;
    const auto open = context.fetchCount<AdvisingMatter>([](const AdvisingMatter* matter) {
        return matter->status() != MatterStatus::resolved && matter->status() != MatterStatus::cancelled;
    });
    counts.tracker = open ? int(*open) : 0;
    // The months setting is read once, before the fetch, so every student is judged against the
    // same threshold.
    const int threshold = ContactStatus::thresholdMonthsSetting();
    // The category test comes first, so the contact status is computed only for enrolled students.
    const auto overdue = context.fetchCount<Student>([&](const Student* student) {
        return studentStatusCategory(student->studentStatus()) == StudentStatusCategory::enrolled &&
               ContactStatus::compute(*student, now, threshold).state == ContactStatus::State::overdue;
    });
    counts.needsContact = overdue ? int(*overdue) : 0;
    return counts;
}
