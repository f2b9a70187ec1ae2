/*
 * Calls EventKitSync to add an all-day event or a reminder as an .ics file in a collection folder
 * under a temporary directory, then reads that file back with libical. The checks cover dates, DUE
 * times, escaping and folding of text, and the collection's display name. init removes both
 * collection folders before each test, so readOnlyItem can demand exactly one file. The file also
 * checks the wording of SyncError texts and two failure paths: a plain file standing where the
 * collection folder should be, and a folder without write permission.
 */
#include "platform/EventKitSync.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

#include <libical/ical.h>

#include <unistd.h>

namespace {

// The struct owns the parsed calendar. item points inside it and is released together with
// calendar. raw keeps the file bytes for the line-length check.
struct Parsed {
    icalcomponent* calendar = nullptr;
    icalcomponent* item = nullptr;
    QByteArray raw;
    ~Parsed() { icalcomponent_free(calendar); }
};

// Reads the one .ics file of a collection back with libical.
std::unique_ptr<Parsed> readOnlyItem(const QString& folder, icalcomponent_kind kind)
{
    // The folder must hold exactly one .ics file. With none, or with several, the function returns
    // nullptr and the caller's QVERIFY(parsed) fails.
    const QStringList files = QDir(folder).entryList({QStringLiteral("*.ics")}, QDir::Files);
    if (files.size() != 1)
        return nullptr;
    QFile file(QDir(folder).filePath(files.first()));
    if (!file.open(QIODevice::ReadOnly))
        return nullptr;
    auto parsed = std::make_unique<Parsed>();
    parsed->raw = file.readAll();
    // QByteArray::constData is NUL-terminated, so the whole file is parsed as one string.
    parsed->calendar = icalparser_parse_string(parsed->raw.constData());
    if (!parsed->calendar)
        return nullptr;
    // Only the first component of the requested kind is returned; other components are checked
    // separately through the count in textsSurviveEscapingAndFolding.
    parsed->item = icalcomponent_get_first_component(parsed->calendar, kind);
    if (!parsed->item)
        return nullptr;
    return parsed;
}

// Only the date fields are kept, so all-day DTSTART and DTEND values compare as plain QDate
// values.
QDate dateOf(icaltimetype t)
{
    return QDate(t.year, t.month, t.day);
}

// No time zone is passed, so Qt treats the result as local time; seconds default to zero.
QDateTime local(int y, int mo, int d, int h, int mi, int s = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s));
}

} // namespace

class TestEventKitSync : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        // Removing both folders gives every test the "folder does not exist yet" state before its
        // first write.
        QDir(calendarFolder()).removeRecursively();
        QDir(remindersFolder()).removeRecursively();
    }

    void allDayEventSpansTheLocalDay_data()
    {
        QTest::addColumn<QDateTime>("moment");
        QTest::addColumn<QDate>("day");
        QTest::newRow("afternoon") << local(2025, 3, 4, 15, 30) << QDate(2025, 3, 4);
        QTest::newRow("day clocks go forward") << local(2025, 3, 9, 15, 30) << QDate(2025, 3, 9);
        QTest::newRow("day clocks go back") << local(2025, 11, 2, 0, 30) << QDate(2025, 11, 2);
        QTest::newRow("last minute of the year") << local(2025, 12, 31, 23, 59) << QDate(2025, 12, 31);
        // A UTC moment of 02:00 on 10 March is expected on 9 March. The event falls on the local
        // calendar day, and this row assumes the local zone is more than two hours behind UTC at
        // that instant.
        QTest::newRow("UTC moment on the next day")
            << QDateTime(QDate(2025, 3, 10), QTime(2, 0), QTimeZone::utc()) << QDate(2025, 3, 9);
    }

    void allDayEventSpansTheLocalDay()
    {
        QFETCH(QDateTime, moment);
        QFETCH(QDate, day);
        // No notes are passed (nullopt), so no DESCRIPTION property may appear; the check for that
        // follows below.
        QVERIFY(EventKitSync::addCalendarEvent(calendarFolder(), QStringLiteral("Add/drop deadline"),
                                               std::nullopt, moment)
                    .ok());

        const auto parsed = readOnlyItem(calendarFolder(), ICAL_VEVENT_COMPONENT);
        QVERIFY(parsed);
        const icaltimetype start = icalcomponent_get_dtstart(parsed->item);
        const icaltimetype end = icalcomponent_get_dtend(parsed->item);
        // is_date marks an all-day DATE value. DTEND is the following day, so a moment on 4 March
        // expects a start of 4 March and an end of 5 March.
        QVERIFY(start.is_date);
        QVERIFY(end.is_date);
        QCOMPARE(dateOf(start), day);
        QCOMPARE(dateOf(end), day.addDays(1));
        QCOMPARE(QString::fromUtf8(icalcomponent_get_summary(parsed->item)),
                 QStringLiteral("Add/drop deadline"));
        QVERIFY(!icalcomponent_get_first_property(parsed->item, ICAL_DESCRIPTION_PROPERTY));

        // Besides the item, the writer leaves a displayname file in the collection, and its bytes
        // are compared exactly.
        QFile name(QDir(calendarFolder()).filePath(QStringLiteral("displayname")));
        QVERIFY(name.open(QIODevice::ReadOnly));
        QCOMPARE(name.readAll(), QByteArray("Orvane"));
    }

    void reminderDueTime_data()
    {
        QTest::addColumn<std::optional<QDateTime>>("due");
        QTest::addColumn<QString>("dueText"); // empty: no DUE at all
        QTest::newRow("no due date") << std::optional<QDateTime>() << QString();
        // Given a due time of 09:05 local, the DUE property must read 20250304T090500.
        QTest::newRow("nine oh five")
            << std::optional(local(2025, 3, 4, 9, 5)) << QStringLiteral("20250304T090500");
        // The 42 seconds are dropped, so 09:05:42 still gives 20250304T090500: the DUE keeps
        // minute precision.
        QTest::newRow("seconds dropped")
            << std::optional(local(2025, 3, 4, 9, 5, 42)) << QStringLiteral("20250304T090500");
        // 03:15 UTC on 1 July is expected as 23:15 on 30 June. DUE is written as local wall time,
        // and this row assumes a zone four hours behind UTC at that instant.
        QTest::newRow("UTC moment in local time")
            << std::optional(QDateTime(QDate(2025, 7, 1), QTime(3, 15), QTimeZone::utc()))
            << QStringLiteral("20250630T231500");
    }

    void reminderDueTime()
    {
        QFETCH(std::optional<QDateTime>, due);
        QFETCH(QString, dueText);
        QVERIFY(EventKitSync::addReminder(remindersFolder(), QStringLiteral("Call back"),
                                          QStringLiteral("Re: leave"), due)
                    .ok());

        const auto parsed = readOnlyItem(remindersFolder(), ICAL_VTODO_COMPONENT);
        QVERIFY(parsed);
        icalproperty* dueProperty = icalcomponent_get_first_property(parsed->item, ICAL_DUE_PROPERTY);
        if (dueText.isEmpty()) {
            QVERIFY(!dueProperty);
        } else {
            QVERIFY(dueProperty);
            const icaltimetype value = icalproperty_get_due(dueProperty);
            // A date-time value with no zone and no TZID parameter is a floating time, read as
            // local wall-clock time.
            QVERIFY(!value.is_date);
            QVERIFY(!value.zone); // no time zone in the components
            QVERIFY(!icalproperty_get_first_parameter(dueProperty, ICAL_TZID_PARAMETER));
            // For a floating time, icaltime_as_ical_string yields the basic YYYYMMDDTHHMMSS form
            // with no trailing Z, which makes a plain text comparison possible.
            QCOMPARE(QString::fromLatin1(icaltime_as_ical_string(value)), dueText);
        }
        QCOMPARE(QString::fromUtf8(icalcomponent_get_description(parsed->item)), QStringLiteral("Re: leave"));
    }

    void textsSurviveEscapingAndFolding_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<std::optional<QString>>("notes");
        // The title and notes contain a newline, a semicolon, a comma and a backslash, plus text
        // shaped like property lines. These must be escaped, or they would split or end the
        // component.
        QTest::newRow("newline and semicolon")
            << QStringLiteral("Meet Ana;\nDTSTART:19700101")
            << std::optional<QString>(QStringLiteral("a,b\\c;\nEND:VTODO"));
        // Repeating the accented phrase eight times makes a multi-byte title long enough to need
        // folding; after unfolding it must read back unchanged.
        QTest::newRow("long accented title folded")
            << QStringLiteral("Révision du dossier — ").repeated(8) + QStringLiteral("fin")
            << std::optional<QString>();
        // An empty notes string is treated like absent notes, so no DESCRIPTION property is
        // expected.
        QTest::newRow("empty notes are no notes") << QStringLiteral("Plain") << std::optional(QString());
    }

    void textsSurviveEscapingAndFolding()
    {
        QFETCH(QString, title);
        QFETCH(std::optional<QString>, notes);
        QVERIFY(EventKitSync::addReminder(remindersFolder(), title, notes, std::nullopt).ok());

        const auto parsed = readOnlyItem(remindersFolder(), ICAL_VTODO_COMPONENT);
        QVERIFY(parsed);
        // Exactly one component in the calendar shows that the injected END:VTODO text did not
        // close the item early or start another one.
        QCOMPARE(icalcomponent_count_components(parsed->calendar, ICAL_ANY_COMPONENT), 1);
        QCOMPARE(QString::fromUtf8(icalcomponent_get_summary(parsed->item)), title);
        if (notes && !notes->isEmpty())
            QCOMPARE(QString::fromUtf8(icalcomponent_get_description(parsed->item)), *notes);
        else
            QVERIFY(!icalcomponent_get_first_property(parsed->item, ICAL_DESCRIPTION_PROPERTY));
        // Splitting on LF leaves the CR at the end of each line, so 76 bytes is the 75-octet fold
        // limit plus that CR.
        for (const QByteArray& line : parsed->raw.split('\n'))
            QVERIFY2(line.size() <= 76, line.constData()); // 75 octets plus the CR
    }

    void errorTexts_data()
    {
        QTest::addColumn<EventKitSync::SyncError>("error");
        QTest::addColumn<QString>("text");
        // denied builds its sentence around the collection name it is given.
        QTest::newRow("denied calendars")
            << EventKitSync::SyncError::denied(QStringLiteral("Calendars"))
            << QStringLiteral(
                   "Access to Calendars was denied. Allow it in the file permissions of Orvane's Calendars "
                   "folder, then try again.");
        QTest::newRow("unavailable") << EventKitSync::SyncError::unavailable(
                                            QStringLiteral("No reminders list is available."))
                                     << QStringLiteral("No reminders list is available.");
        // failed prepends "Couldn't save to " to the given text and adds a closing period.
        QTest::newRow("failed") << EventKitSync::SyncError::failed(QStringLiteral("Reminders: Disk full"))
                                << QStringLiteral("Couldn't save to Reminders: Disk full.");
    }

    void errorTexts()
    {
        QFETCH(EventKitSync::SyncError, error);
        // QTEST compares the value with the "text" data column without a separate QFETCH.
        QTEST(error.text(), "text");
    }

    void fileInPlaceOfTheCollectionIsUnavailable()
    {
        // The parent directory is created and then a regular file is placed at the collection
        // path. The writer cannot make a folder there, and the result is expected as
        // "unavailable", not "denied".
        QDir().mkpath(QFileInfo(calendarFolder()).absolutePath());
        QFile blocker(calendarFolder());
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        const auto result = EventKitSync::addCalendarEvent(calendarFolder(), QStringLiteral("x"),
                                                           std::nullopt, local(2025, 1, 2, 3, 4));
        QVERIFY(!result);
        QCOMPARE(result.error().text(), QStringLiteral("No calendar is available to add events."));
        // Deleting the blocker frees the collection path for later tests; init only calls the
        // directory-removal routine.
        QFile::remove(calendarFolder());
    }

    void readOnlyCollectionIsDeniedAndNothingWritten()
    {
        // The superuser is not held back by permission bits, so no denial would occur and the test
        // is skipped.
        if (::geteuid() == 0)
            QSKIP("file permissions do not bind the superuser");
        QVERIFY(QDir().mkpath(remindersFolder()));
        // The owner keeps read and search rights but loses write, so creating an item in the
        // folder fails.
        QFile::setPermissions(remindersFolder(), QFile::ReadOwner | QFile::ExeOwner);
        const auto result =
            EventKitSync::addReminder(remindersFolder(), QStringLiteral("x"), std::nullopt, std::nullopt);
        // Write permission is restored before any check runs, so the temporary directory can still
        // be deleted if a check below fails and returns early.
        QFile::setPermissions(remindersFolder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QVERIFY(!result);
        QCOMPARE(result.error(), EventKitSync::SyncError::denied(QStringLiteral("Reminders")));
        // After the denial the folder must stay empty, with no partial or temporary file left
        // behind.
        QVERIFY(QDir(remindersFolder()).isEmpty());
    }

private:
    // The collections live in a folder of their own that does not exist until the first write.
    QString calendarFolder() const { return m_data.filePath(QStringLiteral("calendar")); }
    // This path sits beside the calendar folder in the same temporary directory.
    QString remindersFolder() const { return m_data.filePath(QStringLiteral("reminders")); }

    // The temporary directory and everything in it are deleted when the test object is destroyed.
    QTemporaryDir m_data;
};

QTEST_GUILESS_MAIN(TestEventKitSync)
#include "tst_eventkitsync.moc"
