/*
 * Adds one calendar event or one to-do by building an item with a fresh uppercase UUID and the
 * current UTC time, then handing it with its Collection description to add. add checks that the
 * folder can be written, makes the folder and its displayname file when missing, and only then
 * builds the iCalendar text through the caller's lambda and writes it with
 * ICalendarFiles::writeItem. Each step that can stop the add maps to one SyncError kind: denied,
 * unavailable or failed. SyncError::text turns that kind and its detail into the message shown.
 */
#include "platform/EventKitSync.h"

#include "platform/ICalendarFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QUuid>

namespace EventKitSync {

namespace {

// Everything that differs between the calendar and the reminders collection, so add can serve both
// unchanged.
struct Collection {
    QString folder;
    QString area;        // the name used in the access message
    QString errorPrefix; // "Calendar: " or "Reminders: "
    QString displayName;
    QString noCollectionMessage;
};

Collection calendarCollection(const QString& folder)
{
    return {folder, QStringLiteral("Calendars"), QStringLiteral("Calendar: "), QStringLiteral("Orvane"),
            QStringLiteral("No calendar is available to add events.")};
}

Collection remindersCollection(const QString& folder)
{
    return {folder, QStringLiteral("Reminders"), QStringLiteral("Reminders: "),
            QStringLiteral("Orvane Reminders"), QStringLiteral("No reminders list is available.")};
}

// Access is refused when the folder, or the nearest folder above it that exists, may not be written
// (a file in the folder's place is left to the next step, which cannot make the collection).
bool accessGranted(const QString& folder)
{
    QFileInfo info(folder);
    while (!info.exists()) {
        const QString parent = info.absolutePath();
        // A root's parent path is the root itself, so reaching it without finding an existing
        // folder ends the walk with a refusal.
        if (parent == info.absoluteFilePath())
            return false;
        info = QFileInfo(parent);
    }
    // For a folder /a/b/c where only /a exists, the answer is whether /a may be written.
    return info.isWritable();
}

// Makes the collection folder and its display name when they are missing.
bool prepareCollection(const Collection& collection)
{
    // An empty folder counts as a collection that cannot be made; mkpath also succeeds when the
    // folder already exists.
    if (collection.folder.isEmpty() || !QDir().mkpath(collection.folder))
        return false;
    const QString nameFile = QDir(collection.folder).filePath(QStringLiteral("displayname"));
    // An existing display name is left untouched, so a name the user changed survives later adds.
    if (QFileInfo::exists(nameFile))
        return true;
    QSaveFile file(nameFile);
    const QByteArray name = collection.displayName.toUtf8();
    return file.open(QIODevice::WriteOnly) && file.write(name) == name.size() && file.commit();
}

ICalendarFiles::Item newItem(const QString& title, const std::optional<QString>& notes)
{
    // The uid also becomes the file name (uid plus ".ics"); absent notes become an empty string,
    // which gets no description.
    return {QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper(), title, notes.value_or(QString()),
            QDateTime::currentDateTimeUtc()};
}

// Build is called only after both folder checks pass, so no iCalendar text is made for an add that
// fails early.
template<typename Build>
Result<void, SyncError> add(const Collection& collection, const ICalendarFiles::Item& item, Build build)
{
    if (!accessGranted(collection.folder))
        return fail(SyncError::denied(collection.area));
    if (!prepareCollection(collection))
        return fail(SyncError::unavailable(collection.noCollectionMessage));
    const QString error = ICalendarFiles::writeItem(collection.folder, item.uid, build());
    // writeItem returns a null string on success, so any non-null string, even an empty one, is a
    // failure.
    if (!error.isNull())
        return fail(SyncError::failed(collection.errorPrefix + error));
    return {};
}

} // namespace

QString SyncError::text() const
{
    switch (kind) {
    case Kind::denied:
        // For example, denied with "Calendars" gives "Access to Calendars was denied. Allow it in
        // ... Calendars folder, then try again."
        return QStringLiteral("Access to ") + detail +
               QStringLiteral(" was denied. Allow it in the file permissions of Orvane's ") + detail +
               QStringLiteral(" folder, then try again.");
    case Kind::unavailable:
        return detail;
    case Kind::failed:
        return QStringLiteral("Couldn't save to ") + detail + QLatin1Char('.');
    }
    // Reached only when kind holds a value outside the enum.
    return detail;
}

Result<void, SyncError> addCalendarEvent(const QString& folder, const QString& title,
                                         const std::optional<QString>& notes, const QDateTime& date)
{
    const auto item = newItem(title, notes);
    // The day is taken after converting to local time, so 23:30 UTC can fall on the next local
    // day. The lambda captures item by reference, which holds because add calls it before
    // returning.
    return add(calendarCollection(folder), item,
               [&] { return ICalendarFiles::allDayEvent(item, date.toLocalTime().date()); });
}

Result<void, SyncError> addReminder(const QString& folder, const QString& title,
                                    const std::optional<QString>& notes,
                                    const std::optional<QDateTime>& dueDate)
{
    const auto item = newItem(title, notes);
    return add(remindersCollection(folder), item, [&] { return ICalendarFiles::todo(item, dueDate); });
}

} // namespace EventKitSync
