/*
 * Filters a student's advising matters and interactions down to the placement ones and returns
 * sorted copies of the pointer lists, so the records themselves never move. Partner and contact
 * lists are reordered through the same collator-based name sort. The text helpers put a fixed
 * placeholder in place of an empty field and join a row's pieces with one shared middle-dot
 * separator.
 */
#include "placements/StudentPlacement.h"

#include "model/Advising.h"
#include "model/Interaction.h"
#include "model/Partner.h"
#include "model/Placement.h"
#include "model/Student.h"
#include "model/TextRules.h"

#include <algorithm>

namespace StudentPlacement {

namespace {

// Shared by contactLine, taskCaption and conversationCaption so every row of the tab splits its
// pieces the same way.
const QString separator = QStringLiteral(" \u00B7 ");

// Takes the list by value and sorts that copy; a stable sort keeps equal names in the order the
// caller's list gave them.
template<typename T> QList<T*> byName(QList<T*> records)
{
    const QCollator& collator = localizedStandardCollator();
    std::stable_sort(records.begin(), records.end(), [&collator](const T* a, const T* b) {
        return collator.compare(a->name(), b->name()) < 0;
    });
    return records;
}

} // namespace

QList<AdvisingTask*> placementTasks(const Student& student)
{
    QList<AdvisingTask*> tasks;
    for (const AdvisingMatter* matter : student.matters()) {
        if (matter->category() == MatterCategory::placement)
            tasks.append(matter->tasks());
    }
    // A dated task sorts before an undated one; two dated tasks compare by date; equal dates, or
    // two undated tasks, fall through to the id text so the order never depends on input order.
    std::sort(tasks.begin(), tasks.end(), [](const AdvisingTask* a, const AdvisingTask* b) {
        const auto& da = a->dueDate();
        const auto& db = b->dueDate();
        if (da.has_value() != db.has_value())
            return da.has_value(); // undated tasks count as the distant future
        // Reached with both dated or both undated; the null check keeps two undated tasks from
        // being dereferenced.
        if (da && *da != *db)
            return *da < *db;
        return uuidTextLess(a->id(), b->id());
    });
    return tasks;
}

QList<Interaction*> placementConversations(const Student& student)
{
    QList<Interaction*> conversations;
    for (Interaction* interaction : student.interactions()) {
        if (interaction->isPlacementRelated())
            conversations.append(interaction);
    }
    std::sort(conversations.begin(), conversations.end(), [](const Interaction* a, const Interaction* b) {
        // Uses greater-than so newer dates come first; equal timestamps fall back to the id so
        // repeated draws keep the same order.
        if (a->date() != b->date())
            return a->date() > b->date();
        return uuidTextLess(a->id(), b->id());
    });
    return conversations;
}

QList<Partner*> potentialPartners(const PlacementPlan& plan)
{
    return byName(plan.potentialPartners());
}

QList<PartnerContact*> contacts(const Partner& partner)
{
    return byName(partner.contacts());
}

QString targetTermText(const PlacementPlan& plan)
{
    return plan.targetTerm().isEmpty() ? QStringLiteral("Not recorded") : plan.targetTerm();
}

QString contactLine(const PartnerContact& contact)
{
    QStringList parts;
    // Example: name "A", empty role, e-mail "x@y", empty phone gives "A · x@y"; all four empty
    // gives an empty string.
    for (const QString& part : {contact.name(), contact.role(), contact.email(), contact.phone()}) {
        if (!part.isEmpty())
            parts.append(part);
    }
    return parts.join(separator);
}

QString taskTitle(const AdvisingTask& task)
{
    return task.nextAction().isEmpty() ? QStringLiteral("Untitled task") : task.nextAction();
}

QString taskCaption(const AdvisingTask& task)
{
    // The responsible person is not checked for emptiness, so an empty one still keeps its slot
    // between two separators.
    return title(task.status()) + separator + task.responsiblePerson() + separator + QStringLiteral("Due: ") +
           abbreviatedDateText(task.dueDate());
}

QString conversationTitle(const Interaction& interaction)
{
    return interaction.subject().isEmpty() ? QStringLiteral("Untitled interaction") : interaction.subject();
}

QString conversationCaption(const Interaction& interaction)
{
    // Converts the stored date to local time before formatting, so the caption shows the viewer's
    // clock rather than the stored zone.
    const QString when =
        displayLocale().toString(interaction.date().toLocalTime(), abbreviatedDateTimeFormat);
    return when + separator + title(interaction.kind()) + separator + title(interaction.outcome());
}

} // namespace StudentPlacement
