#include "calendar/AcademicCalendarDisplay.h"

#include "model/TextRules.h"

#include <algorithm>

namespace AcademicCalendarDisplay {

namespace {

const QString kSeparator = QStringLiteral(" \u00b7 ");
const QString kAllRegions = QStringLiteral("All regions");

} // namespace

const QStringList& regionFilters()
{
    static const QStringList filters{QStringLiteral("All"), QStringLiteral("Canada"),
                                     QStringLiteral("United States")};
    return filters;
}

QList<AcademicEvent> displayedEvents(const QList<AcademicEvent>& events, const QString& filter)
{
    const bool all = filter == regionFilters().first();
    QList<AcademicEvent> shown;
    for (const AcademicEvent& event : events) {
        if (!event.selected)
            continue;
        const QString region = event.region();
        if (all || region == filter || region == kAllRegions)
            shown.append(event);
    }
    AcademicEvent::sortByDate(shown);
    return shown;
}

QList<AcademicEvent> upcomingEvents(const QList<AcademicEvent>& displayed, const QDateTime& startOfToday)
{
    QList<AcademicEvent> upcoming;
    std::copy_if(displayed.begin(), displayed.end(), std::back_inserter(upcoming),
                 [&](const AcademicEvent& event) { return event.date >= startOfToday; });
    return upcoming;
}

QString captionText(const AcademicEvent& event)
{
    return abbreviatedDateText(std::optional(event.date)) + kSeparator + event.category() + kSeparator +
           event.region();
}

std::optional<QUrl> officialSource(const AcademicEvent& event)
{
    if (event.sourceURL.isEmpty())
        return std::nullopt;
    const QUrl url(event.sourceURL, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("https") && scheme != QLatin1String("http")) ||
        url.host().isEmpty())
        return std::nullopt;
    return url;
}

bool matchesSearch(const QString& title, const QString& search)
{
    return search.isEmpty() || title.contains(search, Qt::CaseInsensitive);
}

QString selectedCountText(const QList<AcademicEvent>& events)
{
    const auto count = std::count_if(events.begin(), events.end(),
                                     [](const AcademicEvent& event) { return event.selected; });
    return QString::number(count) + QStringLiteral(" selected");
}

QString calendarNotes(const AcademicEvent& event)
{
    QStringList lines{event.category() + kSeparator + event.region()};
    if (!event.sourceURL.isEmpty())
        lines << event.sourceURL;
    return lines.join(QLatin1Char('\n'));
}

QString sentMessage(const QString& title)
{
    return QStringLiteral("Added \u201c") + title + QStringLiteral("\u201d to your Calendar.");
}

} // namespace AcademicCalendarDisplay
