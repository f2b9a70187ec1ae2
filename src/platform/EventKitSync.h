#pragma once

#include "model/Result.h"

#include <QDateTime>
#include <QString>

#include <optional>

// The bridge to the advisor's calendar and reminders: each call writes one all-day event or one to-do
// as an iCalendar file into a calendar or reminders collection folder given by the caller (vdir
// collections that khal and vdirsyncer read). Nothing is read back, changed or deleted later.
namespace EventKitSync {

struct SyncError {
    enum class Kind { denied, unavailable, failed };
    Kind kind = Kind::failed;
    // denied: the area ("Calendars" or "Reminders"); unavailable: the whole message;
    // failed: "Calendar: " or "Reminders: " and the underlying error.
    QString detail;

    static SyncError denied(QString area) { return {Kind::denied, std::move(area)}; }
    static SyncError unavailable(QString message) { return {Kind::unavailable, std::move(message)}; }
    static SyncError failed(QString detail) { return {Kind::failed, std::move(detail)}; }

    // The text shown to the advisor.
    QString text() const;
    friend bool operator==(const SyncError&, const SyncError&) = default;
};

// Adds one all-day event spanning the calendar day of date in local time to the calendar collection in
// folder (made, with its display name, when missing). Fails with denied when the folder may not be
// written, unavailable when it cannot be made, failed when saving fails.
Result<void, SyncError> addCalendarEvent(const QString& folder, const QString& title,
                                         const std::optional<QString>& notes, const QDateTime& date);

// Adds one to-do to the reminders collection in folder, due at the local year, month, day, hour and
// minute of dueDate when one is given.
Result<void, SyncError> addReminder(const QString& folder, const QString& title,
                                    const std::optional<QString>& notes,
                                    const std::optional<QDateTime>& dueDate);

} // namespace EventKitSync
