/*
 * Tests how a fresh calendar import is reconciled with saved dates, and how the reviewed list is
 * saved. Fresh dates come from AcademicEvent::fresh with new ids. Saved dates get ids derived by
 * UUIDv5 from a short tag, so summary can turn ids back into tag names and show "new" for anything
 * it does not know. Each summary line shows the tag, local day, shown title, check box, the
 * originals as last read ("read title@day"), and any note. The tests check matching by exact title
 * and then by day, carrying over a user's edits, notes on new, moved and retained dates, result
 * ordering, and listToSave keeping dates added while a review was open.
 */
#include "calendar/CalendarReconciliation.h"

#include <QTest>

using namespace CalendarReconciliation;

namespace {

QDateTime day(int y, int m, int d)
{
    // Local midnight, the same form the parser gives to dates.
    return QDate(y, m, d).startOfDay();
}

// A date as a calendar import returns it: a fresh id, selected when its title is a key date.
AcademicEvent fresh(const QDateTime& date, const QString& title)
{
    // Fresh dates take the new calendar's address; the "Matched dates take" check below compares
    // against it.
    return AcademicEvent::fresh(date, title,
                                QStringLiteral("https://registrar.halvern.edu/academic-calendar.pdf"));
}

// A saved date with a readable id ("fall" gives an id whose text starts with the tag's bytes).
AcademicEvent saved(const char* tag, const QDateTime& date, const QString& title, bool selected,
                    std::optional<QString> originalTitle = std::nullopt,
                    std::optional<QDateTime> originalDate = std::nullopt)
{
    AcademicEvent event;
    // A version-5 UUID over the null namespace gives the same id for the same tag on every call,
    // which is how summary recognises it.
    event.id = QUuid::createUuidV5(QUuid(), QByteArray(tag));
    event.date = date;
    event.title = title;
    event.selected = selected;
    event.sourceURL = QStringLiteral("https://registrar.halvern.edu/old-academic-calendar.pdf");
    event.originalTitle = std::move(originalTitle);
    event.originalDate = std::move(originalDate);
    return event;
}

// Saved dates as the previous import left them: originals equal to what is shown.
AcademicEvent reconciled(const char* tag, const QDateTime& date, const QString& title, bool selected)
{
    // The previous import left originals equal to the shown title and day, so no hand edit is
    // recorded.
    return saved(tag, date, title, selected, title, date);
}

// One line per date: its saved tag (or "new"), local day, title, check box, originals and note.
QStringList summary(const Review& review)
{
    QStringList lines;
    for (const AcademicEvent& event : review.events) {
        QString tag = QStringLiteral("new");
        for (const char* name : {"fall", "spring", "kept", "edited", "moved", "plain", "added"}) {
            // Checks the id against each known tag's UUIDv5; an id that matches none keeps "new".
            if (event.id == QUuid::createUuidV5(QUuid(), QByteArray(name)))
                tag = QString::fromLatin1(name);
        }
        // toLocalTime makes a date stored in UTC, as after decodeList, show the same local day.
        QString line = tag + QLatin1Char('|') + event.date.toLocalTime().date().toString(Qt::ISODate) +
                       QLatin1Char('|') + event.title +
                       (event.selected ? QStringLiteral("|on") : QStringLiteral("|off"));
        // "-" stands in the line where an original is absent.
        line += QStringLiteral("|read ") + event.originalTitle.value_or(QStringLiteral("-")) +
                QLatin1Char('@') +
                (event.originalDate ? event.originalDate->date().toString(Qt::ISODate) : QStringLiteral("-"));
        // A note is added only when the review holds one for this id.
        if (review.notes.contains(event.id))
            line += QStringLiteral("|") + review.notes.value(event.id);
        lines << line;
    }
    return lines;
}

// The notes reconcile puts on a fresh date with no match and on a saved date the import did not
// find.
const QString kNew = QStringLiteral("New or changed source entry. Review before saving.");
const QString kRetained = QStringLiteral("Not found in the latest import. Retained for review.");

} // namespace

class TestCalendarReconciliation : public QObject {
    Q_OBJECT

private slots:
    void firstImportMarksEverythingNew();
    void unchangedCalendarCarriesDecisionsOver();
    void movedDateKeepsIdentityAndNotesBothDays();
    void matchingIsExactOnTitles();
    void ambiguousTitlesMatchInFreshOrder();
    void neverReconciledDateMatchesByTitleAndDay();
    void keptDatesFollowFreshOnesOnTheirDay();
    void savingKeepsDatesAddedMeanwhile();
};

void TestCalendarReconciliation::firstImportMarksEverythingNew()
{
    const QList<AcademicEvent> dates{fresh(day(2025, 9, 2), QStringLiteral("Classes begin")),
                                     fresh(day(2025, 9, 9), QStringLiteral("Last day to add/drop"))};
    // With nothing saved, every fresh date is new, keeps its own id and address, has its read
    // title and day as originals, and is ticked only when its title is a key date.
    const Review review = reconcile({}, dates);

    QCOMPARE(
        summary(review),
        (QStringList{"new|2025-09-02|Classes begin|off|read Classes begin@2025-09-02|" + kNew,
                     "new|2025-09-09|Last day to add/drop|on|read Last day to add/drop@2025-09-09|" + kNew}));
    QCOMPARE(review.events[0].id, dates[0].id);
    QCOMPARE(review.events[0].sourceURL, dates[0].sourceURL);
}

void TestCalendarReconciliation::unchangedCalendarCarriesDecisionsOver()
{
    // The advisor unticked a key date, ticked another, renamed one and moved one by hand.
    QList<AcademicEvent> savedList{
        reconciled("fall", day(2025, 9, 2), QStringLiteral("Classes begin"), true),
        reconciled("kept", day(2025, 9, 9), QStringLiteral("Last day to add/drop"), false),
        saved("edited", day(2025, 10, 1), QStringLiteral("Fall reading week"), true,
              QStringLiteral("Reading week"), day(2025, 10, 1)),
        saved("moved", day(2025, 12, 20), QStringLiteral("Grades due"), true, QStringLiteral("Grades due"),
              day(2025, 12, 19)),
        reconciled("plain", day(2026, 5, 1), QStringLiteral("Degree conferral"), true),
    };
    const QList<AcademicEvent> dates{fresh(day(2025, 9, 2), QStringLiteral("Classes begin")),
                                     fresh(day(2025, 9, 9), QStringLiteral("Last day to add/drop")),
                                     fresh(day(2025, 10, 1), QStringLiteral("Reading week")),
                                     fresh(day(2025, 12, 19), QStringLiteral("Grades due"))};

    // Matched dates keep the user's title, box and day, but their originals become what was just
    // read. No note appears because none of their read values changed. "plain" is absent from the
    // import, so it is kept unchanged with the retained note.
    const Review review = reconcile(savedList, dates);
    QCOMPARE(
        summary(review),
        (QStringList{"fall|2025-09-02|Classes begin|on|read Classes begin@2025-09-02",
                     "kept|2025-09-09|Last day to add/drop|off|read Last day to add/drop@2025-09-09",
                     "edited|2025-10-01|Fall reading week|on|read Reading week@2025-10-01",
                     "moved|2025-12-20|Grades due|on|read Grades due@2025-12-19",
                     "plain|2026-05-01|Degree conferral|on|read Degree conferral@2026-05-01|" + kRetained}));
    // Matched dates take the new calendar's address; the kept one is left exactly as it was.
    QCOMPARE(review.events[0].sourceURL, dates[0].sourceURL);
    QCOMPARE(review.events[4], savedList[4]);
}

void TestCalendarReconciliation::movedDateKeepsIdentityAndNotesBothDays()
{
    const QList<AcademicEvent> savedList{
        reconciled("fall", day(2025, 9, 2), QStringLiteral("Classes begin"), false),
        // Corrected by hand from Oct 13 to Oct 14 after the last import.
        saved("moved", day(2025, 10, 14), QStringLiteral("Thanksgiving (CAN: no classes)"), true,
              QStringLiteral("Thanksgiving (CAN: no classes)"), day(2025, 10, 13)),
    };
    const QList<AcademicEvent> dates{
        fresh(day(2025, 9, 3), QStringLiteral("Classes begin")),
        fresh(day(2025, 10, 12), QStringLiteral("Thanksgiving (CAN: no classes)"))};

    // "fall" still shows its original day, so it follows the source to Sep 3. "moved" was changed
    // by hand, so it keeps Oct 14 while its original becomes Oct 12.
    const Review review = reconcile(savedList, dates);
    QCOMPARE(summary(review),
             (QStringList{"fall|2025-09-03|Classes begin|off|read Classes begin@2025-09-03|"
                          "Source date changed from Sep 2, 2025 to Sep 3, 2025. Review before saving.",
                          // The advisor's day stays; the note still reports what the calendar did.
                          "moved|2025-10-14|Thanksgiving (CAN: no classes)|on|read Thanksgiving (CAN: no "
                          "classes)@2025-10-12|Source date changed from Oct 13, 2025 to Oct 12, 2025. Review "
                          "before saving."}));
}

void TestCalendarReconciliation::matchingIsExactOnTitles()
{
    // Case and spacing matter: neither fresh title is the saved one.
    const QList<AcademicEvent> savedList{
        reconciled("fall", day(2025, 9, 2), QStringLiteral("Classes begin"), true)};
    const QList<AcademicEvent> dates{fresh(day(2025, 9, 2), QStringLiteral("Classes Begin")),
                                     fresh(day(2025, 9, 2), QStringLiteral("Classes  begin"))};

    const Review review = reconcile(savedList, dates);
    // Neither fresh title matches, so both are new. The saved date is retained and sorted after
    // the fresh ones on its day.
    QCOMPARE(summary(review),
             (QStringList{"new|2025-09-02|Classes Begin|off|read Classes Begin@2025-09-02|" + kNew,
                          "new|2025-09-02|Classes  begin|off|read Classes  begin@2025-09-02|" + kNew,
                          "fall|2025-09-02|Classes begin|on|read Classes begin@2025-09-02|" + kRetained}));
}

void TestCalendarReconciliation::ambiguousTitlesMatchInFreshOrder()
{
    const QString title = QStringLiteral("Classes begin");
    // Two saved dates share one title, so the title alone cannot pick a match; the day decides, as
    // the cases below show.
    const QList<AcademicEvent> savedList{reconciled("fall", day(2025, 9, 2), title, true),
                                         reconciled("spring", day(2026, 1, 12), title, false)};

    // Same two days: one each, by day.
    QCOMPARE(summary(reconcile(savedList, {fresh(day(2026, 1, 12), title), fresh(day(2025, 9, 2), title)})),
             (QStringList{"fall|2025-09-02|Classes begin|on|read Classes begin@2025-09-02",
                          "spring|2026-01-12|Classes begin|off|read Classes begin@2026-01-12"}));

    // Both moved: two candidates and none on its day, so neither fresh date matches.
    QCOMPARE(summary(reconcile(savedList, {fresh(day(2025, 9, 3), title), fresh(day(2026, 1, 13), title)})),
             (QStringList{"fall|2025-09-02|Classes begin|on|read Classes begin@2025-09-02|" + kRetained,
                          "new|2025-09-03|Classes begin|off|read Classes begin@2025-09-03|" + kNew,
                          "spring|2026-01-12|Classes begin|off|read Classes begin@2026-01-12|" + kRetained,
                          "new|2026-01-13|Classes begin|off|read Classes begin@2026-01-13|" + kNew}));

    // September kept, January moved to February: September matches first and leaves one candidate.
    QCOMPARE(
        summary(reconcile(savedList, {fresh(day(2025, 9, 2), title), fresh(day(2026, 2, 2), title)})),
        (QStringList{"fall|2025-09-02|Classes begin|on|read Classes begin@2025-09-02",
                     "spring|2026-02-02|Classes begin|off|read Classes begin@2026-02-02|Source date changed "
                     "from Jan 12, 2026 to Feb 2, 2026. Review before saving."}));

    // The moved date first in the fresh list meets two candidates and becomes new.
    QCOMPARE(summary(reconcile(savedList, {fresh(day(2026, 2, 2), title), fresh(day(2025, 9, 2), title)})),
             (QStringList{"fall|2025-09-02|Classes begin|on|read Classes begin@2025-09-02",
                          "spring|2026-01-12|Classes begin|off|read Classes begin@2026-01-12|" + kRetained,
                          "new|2026-02-02|Classes begin|off|read Classes begin@2026-02-02|" + kNew}));
}

void TestCalendarReconciliation::neverReconciledDateMatchesByTitleAndDay()
{
    // Loaded from a stored list, so its day is held in UTC: days still compare as instants.
    const auto loaded = AcademicEvent::decodeList(AcademicEvent::encodeList(
        {saved("plain", day(2025, 12, 8), QStringLiteral("Last day of classes"), true)}));
    QVERIFY(loaded);
    const Review review =
        reconcile(*loaded, {fresh(day(2025, 12, 8), QStringLiteral("Last day of classes"))});
    QCOMPARE(summary(review),
             QStringList{"plain|2025-12-08|Last day of classes|on|read Last day of classes@2025-12-08"});
}

void TestCalendarReconciliation::keptDatesFollowFreshOnesOnTheirDay()
{
    const QList<AcademicEvent> savedList{
        reconciled("kept", day(2025, 11, 11), QStringLiteral("Remembrance Day"), true)};
    // No title matches, so all three appear, ordered by day. On Nov 11 the fresh date precedes the
    // retained one.
    const Review review = reconcile(savedList, {fresh(day(2025, 11, 11), QStringLiteral("CAN: Fall break")),
                                                fresh(day(2025, 11, 10), QStringLiteral("Veterans Day"))});
    QCOMPARE(
        summary(review),
        (QStringList{"new|2025-11-10|Veterans Day|off|read Veterans Day@2025-11-10|" + kNew,
                     "new|2025-11-11|CAN: Fall break|off|read CAN: Fall break@2025-11-11|" + kNew,
                     "kept|2025-11-11|Remembrance Day|on|read Remembrance Day@2025-11-11|" + kRetained}));
}

void TestCalendarReconciliation::savingKeepsDatesAddedMeanwhile()
{
    const QList<AcademicEvent> before{
        reconciled("fall", day(2025, 9, 2), QStringLiteral("Classes begin"), true)};
    Review review = reconcile(before, {fresh(day(2025, 9, 2), QStringLiteral("Classes begin")),
                                       fresh(day(2025, 9, 9), QStringLiteral("Last day to add/drop"))});
    // Changing the box in the review must survive listToSave.
    review.events[0].selected = false; // the advisor's choice in the sheet

    // A backup restored while the sheet was open added a date and still holds the old "fall".
    const AcademicEvent added = reconciled("added", day(2025, 8, 1), QStringLiteral("Orientation"), true);
    const QList<AcademicEvent> savedNow{before[0], added};

    // The review's events come first, in review order. Saved dates whose ids the review lacks are
    // appended after them. The old "fall" in savedNow shares an id with the review's version and
    // is not written twice.
    const QList<AcademicEvent> written = listToSave(review.events, savedNow);
    QCOMPARE(written.size(), 3);
    QCOMPARE(written.mid(0, 2), review.events);
    QCOMPARE(written[2], added);
    QVERIFY(!written[0].selected);

    // With nothing saved, the review's events are written exactly as they are.
    QCOMPARE(listToSave(review.events, {}), review.events);
}

QTEST_MAIN(TestCalendarReconciliation)
#include "tst_calendarreconciliation.moc"
