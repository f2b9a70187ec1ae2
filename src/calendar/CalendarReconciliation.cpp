#include "calendar/CalendarReconciliation.h"

#include "model/TextRules.h"

#include <QSet>

namespace CalendarReconciliation {

QString newEntryNote()
{
    return QStringLiteral("New or changed source entry. Review before saving.");
}

QString notFoundNote()
{
    return QStringLiteral("Not found in the latest import. Retained for review.");
}

QString dateChangedNote(const QDateTime& recorded, const QDateTime& fresh)
{
    return QStringLiteral("Source date changed from ") + abbreviatedDateText(std::optional(recorded)) +
           QStringLiteral(" to ") + abbreviatedDateText(std::optional(fresh)) +
           QStringLiteral(". Review before saving.");
}

namespace {

// The title and day the latest reconciled import read for a saved date; its own for one never
// reconciled.
QString recordedTitle(const AcademicEvent& event)
{
    return event.originalTitle.value_or(event.title);
}

QDateTime recordedDay(const AcademicEvent& event)
{
    return event.originalDate.value_or(event.date);
}

// The saved date that a fresh title and day match, as an index into working.
std::optional<qsizetype> matchIndex(const QList<AcademicEvent>& working, const QString& title,
                                    const QDateTime& day)
{
    std::optional<qsizetype> only;
    int candidates = 0;
    for (qsizetype i = 0; i < working.size(); ++i) {
        if (recordedTitle(working[i]) != title)
            continue;
        if (recordedDay(working[i]) == day)
            return i;
        ++candidates;
        only = i;
    }
    return candidates == 1 ? only : std::nullopt;
}

} // namespace

Review reconcile(const QList<AcademicEvent>& saved, QList<AcademicEvent> fresh)
{
    Review review;
    QList<AcademicEvent> working = saved;
    for (AcademicEvent& event : fresh) {
        const QString readTitle = event.title;
        const QDateTime readDay = event.date;
        const std::optional<qsizetype> index = matchIndex(working, readTitle, readDay);
        if (!index) {
            review.notes.insert(event.id, newEntryNote());
        } else {
            const AcademicEvent match = working.takeAt(*index);
            event.id = match.id;
            event.selected = match.selected;
            if (match.originalTitle && match.title != *match.originalTitle)
                event.title = match.title;
            if (match.originalDate && match.date != *match.originalDate)
                event.date = match.date;
            if (recordedDay(match) != readDay)
                review.notes.insert(match.id, dateChangedNote(recordedDay(match), readDay));
        }
        event.originalTitle = readTitle;
        event.originalDate = readDay;
    }
    for (const AcademicEvent& kept : working) {
        review.notes.insert(kept.id, notFoundNote());
        fresh.append(kept);
    }
    AcademicEvent::sortByDate(fresh);
    review.events = std::move(fresh);
    return review;
}

Review ofSaved(const QList<AcademicEvent>& saved)
{
    return Review{saved, {}};
}

QList<AcademicEvent> listToSave(const QList<AcademicEvent>& reviewed, const QList<AcademicEvent>& savedNow)
{
    QSet<QUuid> reviewedIds;
    reviewedIds.reserve(reviewed.size());
    for (const AcademicEvent& event : reviewed)
        reviewedIds.insert(event.id);
    QList<AcademicEvent> result = reviewed;
    for (const AcademicEvent& event : savedNow) {
        if (!reviewedIds.contains(event.id))
            result.append(event);
    }
    return result;
}

} // namespace CalendarReconciliation
