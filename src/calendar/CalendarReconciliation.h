#pragma once

// Carrying the advisor's decisions over to a fresh calendar import. A fresh import never replaces the
// saved dates: it is merged with them into a list under review, where every new, moved or vanished
// entry carries a note, and only a saved review writes the saved list.

#include "calendar/AcademicEvent.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QUuid>

namespace CalendarReconciliation {

// The review notes.
QString newEntryNote();
QString notFoundNote();
// "Source date changed from Sep 2, 2025 to Sep 3, 2025. Review before saving." (local days).
QString dateChangedNote(const QDateTime& recorded, const QDateTime& fresh);

// A list under review and its notes by date id.
struct Review {
    QList<AcademicEvent> events;
    QHash<QUuid, QString> notes;
};

// Merges fresh dates (as the calendar import returns them) with the saved list. A fresh date matches a
// saved date that the import read with the same title (its originalTitle, or its title when it was
// never reconciled) on the same day, or the only such date when none is on that day; each saved date
// matches at most one fresh date, in fresh order. A match keeps the saved id, check box and the
// advisor's corrected title and day; every result records what this import read as its originalTitle
// and originalDate. Saved dates that nothing matches are kept unchanged. The result is sorted by date
// (same day: fresh dates in their order, then the kept ones).
Review reconcile(const QList<AcademicEvent>& saved, QList<AcademicEvent> fresh);

// The saved list to review again as it stands: every date, no notes.
Review ofSaved(const QList<AcademicEvent>& saved);

// What saving a review writes: the reviewed list, then every date of savedNow whose id the review does
// not hold, in saved order. Those were added to the saved list while the review was open (a restored
// backup adds dates), so saving never drops them.
QList<AcademicEvent> listToSave(const QList<AcademicEvent>& reviewed, const QList<AcademicEvent>& savedNow);

} // namespace CalendarReconciliation
