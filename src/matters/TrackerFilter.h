#pragma once

// What the Tracker lists: every matter of the caseload, narrowed by a search text, a status, a
// category and whether resolved and cancelled matters are included, oldest opened first.

#include "model/Enums.h"

#include <QList>
#include <QString>

#include <optional>

class AdvisingMatter;

struct TrackerFilter {
    QString search; // as the search field delivers it; trimmed of whitespace and newlines when used
    std::optional<MatterStatus> status;
    std::optional<MatterCategory> category;
    bool includeClosed = false;

    // Back to the initial state: no search, all statuses and categories, closed matters hidden.
    void reset() { *this = TrackerFilter(); }

    // The text a matter is searched in: title, summary, category title, outcome and the student's
    // full name (empty without a student) joined by single spaces, then one space and the next
    // actions of its tasks joined by single spaces. Links, history and task notes are left out.
    static QString searchText(const AdvisingMatter& matter);

    // Closed matters only with includeClosed; then the status, the category, and the trimmed
    // search as a case-insensitive substring of searchText (accents count). An empty or blank
    // search lets every matter through.
    bool matches(const AdvisingMatter& matter) const;

    // The matters that match, in matterListOrder (stable).
    QList<AdvisingMatter*> visibleMatters(const QList<AdvisingMatter*>& matters) const;

    friend bool operator==(const TrackerFilter&, const TrackerFilter&) = default;
};

// "<n> matter(s) · Track issues, requests, actions, and outcomes." ("1 matter", "3 matters").
QString trackerCountText(qsizetype visible);
