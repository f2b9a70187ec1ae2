/*
 * Builds what the interactions timeline shows: which of a student's interactions appear, their
 * order, the placement subset, each one's linked matters, and the display texts.
 * timelineInteractions sorts newest first. placementInteractions keeps that order, so
 * placementLatestText can take the first entry as the latest.
 */
#include "interactions/InteractionTimeline.h"

#include "interactions/LinkableMatters.h"
#include "model/Advising.h"
#include "model/Interaction.h"
#include "model/Student.h"
#include "model/TextRules.h"

#include <algorithm>

// Newer dates come first. Equal dates are ordered by id text, so interactions recorded at the same
// moment always appear in the same order.
bool interactionTimelineOrder(const Interaction* a, const Interaction* b)
{
    if (a->date() == b->date())
        return uuidTextLess(a->id(), b->id());
    return a->date() > b->date();
}

QList<Interaction*> timelineInteractions(const Student& student)
{
    QList<Interaction*> shown;
    shown.reserve(student.interactions().size());
    for (Interaction* interaction : student.interactions()) {
        if (interaction->isDeleted())
            continue;
        // Interactions whose own student link is missing or points to another student are left
        // out, even when the student's list holds them.
        const Student* owner = interaction->student();
        if (!owner || owner->id() != student.id())
            continue;
        shown.append(interaction);
    }
    std::stable_sort(shown.begin(), shown.end(), interactionTimelineOrder);
    return shown;
}

QList<Interaction*> placementInteractions(const QList<Interaction*>& sorted)
{
    QList<Interaction*> placement;
    for (Interaction* interaction : sorted) {
        if (interaction->isPlacementRelated())
            placement.append(interaction);
    }
    return placement;
}

// Deleted matters and matters belonging to another student are dropped; the rest are sorted by
// title.
QList<AdvisingMatter*> timelineLinkedMatters(const Interaction& interaction, const QUuid& studentID)
{
    QList<AdvisingMatter*> matters;
    for (AdvisingMatter* matter : interaction.matters()) {
        if (matter->isDeleted() || !matter->student() || matter->student()->id() != studentID)
            continue;
        matters.append(matter);
    }
    sortMattersByTitle(matters);
    return matters;
}

QString timelineDateText(const QDateTime& moment, const QTimeZone& zone)
{
    // The wall time in zone, giving a date text, then " at ", then a time such as "3:05 PM".
    const QDateTime wall = inZone(moment, zone);
    return abbreviatedDateText(wall.date()) + QStringLiteral(" at ") +
           displayLocale().toString(wall.time(), QStringLiteral("h:mm AP"));
}

QString timelineContactStateText(ContactStatus::State state)
{
    switch (state) {
    case ContactStatus::State::ok:
        return QStringLiteral("Contact current");
    case ContactStatus::State::overdue:
        return QStringLiteral("Needs contact");
    case ContactStatus::State::paused:
        // Paused falls through to the text after the switch, which also serves any value outside
        // the enum.
        break;
    }
    return QStringLiteral("Monitoring paused — approved leave");
}

QString placementSummaryText(qsizetype count)
{
    return QString::number(count) + QStringLiteral(" placement-related interaction(s) in this timeline");
}

std::optional<QString> placementLatestText(const QList<Interaction*>& placement)
{
    // Expects the list sorted newest first; an empty list gives no line.
    if (placement.isEmpty())
        return std::nullopt;
    const Interaction* latest = placement.first();
    return QStringLiteral("Latest: ") + timelineDateText(latest->date()) + QStringLiteral(" · ") +
           latest->subject();
}

std::optional<QString> placementBadgeText(const Interaction& interaction)
{
    // The flag is checked first, so an interaction that is flagged and also linked to a placement
    // matter shows the flag text.
    if (interaction.isPlacementConversation())
        return QStringLiteral("Placement conversation flag");
    if (interaction.isPlacementRelated())
        return QStringLiteral("Placement-related via linked matter");
    return std::nullopt;
}

QString timelineSubjectText(const Interaction& interaction)
{
    // Only an empty subject gets the placeholder; a subject of spaces is shown as stored.
    return interaction.subject().isEmpty() ? QStringLiteral("Untitled interaction") : interaction.subject();
}

QString timelineKindLineText(const Interaction& interaction)
{
    return title(interaction.kind()) + QStringLiteral(" · ") + title(interaction.direction()) +
           QStringLiteral(" · ") + title(interaction.outcome());
}
