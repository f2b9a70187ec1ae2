/*
 * Qt Test suite for AcademicCalendarView and its review sheet, run against a saved event list on
 * disk and a fixed clock. Each test seeds the list with AcademicEvent::saveAll and then builds a
 * view, which reads the list when constructed. It then drives buttons, pickers and import entry
 * points, and checks widgets, alerts, written .ics files and what loadSaved returns. Imports
 * finish asynchronously, so their results are awaited with QTRY_* macros, and
 * CalendarImportRun::current lets a running import outlive the view that started it. The helpers
 * build saved events, list row titles in order and walk the Tab focus chain.
 */
#include "TestFiles.h"
#include "calendar/views/AcademicCalendarView.h"
#include "calendar/views/CalendarImportRun.h"

#include "CalendarPdf.h"
#include "calendar/views/AcademicCalendarHelp.h"
#include "calendar/views/AcademicCalendarReview.h"
#include "calendar/views/AcademicEventReviewRow.h"
#include "calendar/views/AcademicMonthView.h"
#include "calendar/views/UpcomingEventRow.h"
#include "shell/AppFolders.h"
#include "shell/AppSettings.h"
#include "shell/ViewEnvironment.h"
#include "ui/ActivityIndicator.h"
#include "ui/DateTimeField.h"
#include "ui/LinkButton.h"
#include "ui/ReadingProgress.h"
#include "ui/SearchField.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

namespace {

// Source address given to most saved events; tests compare row links and the .ics description
// against it, while events given an empty source show no link.
const QString kSource = QStringLiteral("https://registrar.halvern.edu/files/academic-calendar-2025.pdf");

// Local midnight of the given date, so built events and expected stored dates carry the same time
// of day and compare equal.
QDateTime day(int y, int m, int d)
{
    return QDate(y, m, d).startOfDay();
}

// Builds an event as if it were already saved: originalTitle and originalDate match the shown
// values, so the event reads as unedited; a test that needs an edited event overwrites
// originalTitle afterwards.
AcademicEvent saved(const QDateTime& date, const QString& title, bool selected,
                    const QString& source = kSource)
{
    AcademicEvent event = AcademicEvent::fresh(date, title, source);
    event.selected = selected;
    event.originalTitle = title;
    event.originalDate = date;
    return event;
}

// The screen's clock: the morning of Oct 1, 2025.
QDateTime fixedNow()
{
    // Ten in the morning on Oct 1, 2025, so events dated Oct 1 count as upcoming while Sep 30 is
    // already past; views receive this function as their clock.
    return day(2025, 10, 1).addSecs(10 * 3600);
}

// Collects each row's event title in row order, so one QCOMPARE checks both which rows are shown
// and their order.
QStringList titles(const QList<UpcomingEventRow*>& rows)
{
    QStringList out;
    for (const UpcomingEventRow* row : rows)
        out << row->event().title;
    return out;
}

// Same as the overload above, for review rows.
QStringList titles(const QList<AcademicEventReviewRow*>& rows)
{
    QStringList out;
    for (const AcademicEventReviewRow* row : rows)
        out << row->event().title;
    return out;
}

// The widgets that Tab reaches inside root, in focus-chain order.
QList<QWidget*> tabStops(QWidget* root)
{
    // Walks nextInFocusChain from root until the chain comes back to root. It keeps root and its
    // descendants that are visible within the window, enabled and accept Tab focus. The 500 cap
    // ends the loop if the chain never returns to root. The list order is the Tab order, so
    // comparing indexes checks reading order.
    QList<QWidget*> stops;
    QWidget* w = root;
    do {
        w = w->nextInFocusChain();
        if ((w == root || root->isAncestorOf(w)) && w->isVisibleTo(root->window()) && w->isEnabled() &&
            (w->focusPolicy() & Qt::TabFocus))
            stops << w;
    } while (w != root && stops.size() < 500);
    return stops;
}

} // namespace

// One private slot per behaviour; Qt Test runs init before each slot, in the order they are
// declared.
class TestAcademicCalendarView : public QObject {
    Q_OBJECT

private slots:
    void init();

    void emptySavedListShowsEmptyState();
    void gridWeeksStartOnSundayAndMarkDisplayedDays();
    void regionFilterNarrowsGridAndUpcomingList();
    void sendToCalendarWritesOneAllDayEventAndReports();

    void chosenPdfShowsProgressThenReviewWithNotes();
    void failedImportsReportAndKeepTheSavedList();
    void stoppedImportKeepsNothing();
    void importGoesOnWhileTheScreenIsLeft();
    void reviewFilterSelectionAndEditing();
    void cancelSavesNothing();
    void reviewReadsTheSavedListAgainAndSavingKeepsDatesAddedMeanwhile();

    void everyControlIsReachableByKeyboard();

private:
    // Holds the PDFs the import tests write; it lives as long as the test object and is removed
    // with it.
    QTemporaryDir m_dir;
};

// Runs before every test. It clears the application's settings, so a configured import address set
// by one test does not leak into the next. It also deletes the calendar folder, so the sync test
// counts only its own .ics file and each test starts with no saved dates.
void TestAcademicCalendarView::init()
{
    QSettings(QStringLiteral("Orvane"), QStringLiteral("Orvane")).clear();
    QDir(AppFolders::calendarFolder()).removeRecursively();
}

// With nothing saved, the view shows its empty state, review is disabled and import is available.
// Three region entries are offered; later tests choose "United States" and "Canada" by text.
void TestAcademicCalendarView::emptySavedListShowsEmptyState()
{
    AcademicCalendarView view(ViewEnvironment(), nullptr, fixedNow);
    QVERIFY(view.isShowingEmptyState());
    QVERIFY(!view.reviewButton()->isEnabled());
    QVERIFY(view.importButton()->isEnabled());
    QCOMPARE(view.regionPicker()->count(), 3);
    QCOMPARE(view.importMenu()->actions().size(), 2);
    QCOMPARE(view.importMenu()->actions()[0]->text(), QStringLiteral("Choose PDF\u2026"));
    QCOMPARE(view.importMenu()->actions()[1]->text(), QStringLiteral("Download from configured URL"));

    // Nothing selected: the grid shows with no marks and the list has no rows.
    QVERIFY(AcademicEvent::saveAll({saved(day(2025, 10, 14), QStringLiteral("Reading week"), false)}));
    // A second view is needed because a view reads the saved list only when it is built. A saved
    // but unselected event is enough to replace the empty state with the grid, yet it adds no mark
    // and no upcoming row.
    AcademicCalendarView unselected(ViewEnvironment(), nullptr, fixedNow);
    QVERIFY(!unselected.isShowingEmptyState());
    QVERIFY(unselected.reviewButton()->isEnabled());
    QVERIFY(unselected.monthView()->markedDays().isEmpty());
    QVERIFY(unselected.upcomingRows().isEmpty());
}

void TestAcademicCalendarView::gridWeeksStartOnSundayAndMarkDisplayedDays()
{
    // Sep 2 holds two selected events, Sep 9 holds an unselected one, and Oct 14 lies outside the
    // September grid.
    QVERIFY(AcademicEvent::saveAll({
        saved(day(2025, 9, 2), QStringLiteral("Classes begin"), true),
        saved(day(2025, 9, 2), QStringLiteral("Last day to add/drop"), true),
        saved(day(2025, 9, 9), QStringLiteral("Not chosen"), false),
        saved(day(2025, 10, 14), QStringLiteral("CAN: Reading week"), true),
    }));
    AcademicCalendarView view(ViewEnvironment(), nullptr, fixedNow);
    // The grid starts on the clock's month.
    QCOMPARE(view.monthView()->month().heading, QStringLiteral("October 2025"));

    // Any day in a month switches the grid to that month; Sep 20 gives September.
    view.monthPicker()->setDate(QDate(2025, 9, 20));
    const AcademicMonth& month = view.monthView()->month();
    QCOMPARE(month.heading, QStringLiteral("September 2025"));
    QCOMPARE(month.weekdaySymbols.first(), QStringLiteral("Sun"));
    QCOMPARE(month.weekdaySymbols.last(), QStringLiteral("Sat"));
    // In a Sunday-first week, a Monday start leaves one blank cell (Sunday) before day 1.
    QCOMPARE(month.leadingBlanks, 1); // Sep 1, 2025 is a Monday
    QCOMPARE(month.dayCount, 30);
    // Past dates still mark their days; an unselected one does not.
    QCOMPARE(view.monthView()->markedDays(), QSet<QDate>{QDate(2025, 9, 2)});
    // Day 1 sits in the Monday column, the dot under the numbers keeps every row the same height.
    QCOMPARE(view.monthView()->cellRect(1).left() > view.monthView()->cellRect(0).left(), true);
    // Compares the height of a cell in the first row with one in a later row.
    QCOMPARE(view.monthView()->cellRect(8).height(), view.monthView()->cellRect(1).height());
}

void TestAcademicCalendarView::regionFilterNarrowsGridAndUpcomingList()
{
    // Titles prefixed "CAN:" or "USA:" carry a region and the rest apply to all regions. The
    // withdrawal event has an empty source, and two events share Oct 1 in saved order.
    QVERIFY(AcademicEvent::saveAll({
        saved(day(2025, 10, 14), QStringLiteral("CAN: Reading week"), true),
        saved(day(2025, 9, 30), QStringLiteral("Yesterday's deadline"), true),
        saved(day(2025, 10, 1), QStringLiteral("Withdrawal period opens"), true, QString()),
        saved(day(2025, 11, 27), QStringLiteral("USA: Thanksgiving"), true),
        saved(day(2025, 10, 1), QStringLiteral("Also today, saved later"), true),
    }));
    AcademicCalendarView view(ViewEnvironment(), nullptr, fixedNow);
    // Today is included; yesterday is not; same day keeps saved order.
    QCOMPARE(titles(view.upcomingRows()), (QStringList{"Withdrawal period opens", "Also today, saved later",
                                                       "CAN: Reading week", "USA: Thanksgiving"}));
    // October shows marks for Oct 1 (two events, one mark) and Oct 14; Sep 30 and Nov 27 fall in
    // other months.
    QCOMPARE(view.monthView()->markedDays(), (QSet<QDate>{QDate(2025, 10, 1), QDate(2025, 10, 14)}));

    // Picking a region keeps the all-region events and that region's own events; the Canadian Oct
    // 14 row and its mark drop out.
    view.regionPicker()->setCurrentText(QStringLiteral("United States"));
    QCOMPARE(titles(view.upcomingRows()),
             (QStringList{"Withdrawal period opens", "Also today, saved later", "USA: Thanksgiving"}));
    QCOMPARE(view.monthView()->markedDays(), QSet<QDate>{QDate(2025, 10, 1)});

    view.regionPicker()->setCurrentText(QStringLiteral("Canada"));
    QCOMPARE(titles(view.upcomingRows()),
             (QStringList{"Withdrawal period opens", "Also today, saved later", "CAN: Reading week"}));

    // Rows: caption, and the source link only for a web address.
    const UpcomingEventRow* withdrawal = view.upcomingRows()[0];
    // The caption joins the date, a category and the region label with middle dots.
    QCOMPARE(withdrawal->captionLabel()->text(),
             QStringLiteral("Oct 1, 2025 \u00b7 Withdrawal \u00b7 All regions"));
    // The empty source gives no link widget at all, so the pointer is null.
    QVERIFY(!withdrawal->sourceLink());
    // With Canada picked, index 2 is the reading week row, whose source is a web address.
    QCOMPARE(view.upcomingRows()[2]->sourceLink()->url(), QUrl(kSource));
}

void TestAcademicCalendarView::sendToCalendarWritesOneAllDayEventAndReports()
{
    const AcademicEvent reading = saved(day(2025, 10, 14), QStringLiteral("Reading week"), true);
    QVERIFY(AcademicEvent::saveAll({reading}));
    AcademicCalendarView view(ViewEnvironment(), nullptr, fixedNow);
    // value(0) returns null when the list has no rows, so QVERIFY fails cleanly instead of
    // crashing.
    UpcomingEventRow* row = view.upcomingRows().value(0);
    QVERIFY(row);

    // The click starts an asynchronous write. While it runs, the view holds the event's id and the
    // row shows its syncing state.
    row->sendButton()->click();
    QCOMPARE(view.syncingEventID(), std::optional(reading.id));
    QVERIFY(row->isSyncing());

    // Once the alert appears, the sync has ended and both the id and the row's syncing state are
    // cleared.
    QTRY_VERIFY(view.syncAlert());
    QCOMPARE(view.syncAlert()->windowTitle(), QStringLiteral("Calendar sync"));
    QCOMPARE(view.syncAlert()->informativeText(),
             QStringLiteral("Added \u201cReading week\u201d to your Calendar."));
    QVERIFY(!view.syncingEventID());
    QVERIFY(!row->isSyncing());

    // Exactly one file is expected, because init emptied the folder.
    const QStringList files =
        QDir(AppFolders::calendarFolder()).entryList({QStringLiteral("*.ics")}, QDir::Files);
    QCOMPARE(files.size(), 1);
    QFile file(QDir(AppFolders::calendarFolder()).filePath(files.first()));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // iCalendar folds long lines with CRLF plus a space; removing that sequence rejoins them so
    // contains() can find whole values.
    const QString ics = QString::fromUtf8(file.readAll()).remove(QStringLiteral("\r\n ")); // unfold lines
    QVERIFY2(ics.contains(QStringLiteral("SUMMARY:Reading week")), qPrintable(ics));
    // A VALUE=DATE start marks an all-day event on Oct 14, 2025.
    QVERIFY2(ics.contains(QStringLiteral("DTSTART;VALUE=DATE:20251014")), qPrintable(ics));
    // The description holds the caption's category and region, then an escaped iCalendar newline,
    // then the source address.
    QVERIFY2(ics.contains(QStringLiteral("Other \u00b7 All regions\\n") + kSource), qPrintable(ics));

    // Dismissing the alert clears the view's pointer to it.
    view.syncAlert()->button(QMessageBox::Ok)->click();
    QTRY_VERIFY(!view.syncAlert());
}

void TestAcademicCalendarView::chosenPdfShowsProgressThenReviewWithNotes()
{
    // The calendar on file: one date moved by a day, one the new calendar drops.
    const calendarpdf::Calendar calendar = calendarpdf::threeColumnCalendar(1);
    // The test needs at least the first two entries, and more than four guards that.
    QVERIFY(calendar.entries.size() > 4);
    const calendarpdf::Entry first = calendar.entries[0];
    const calendarpdf::Entry second = calendar.entries[1];
    // Same title as the first PDF entry but one day earlier, so the import matches it with a
    // changed date and notes the move.
    AcademicEvent moved = saved(first.date.addDays(-1).startOfDay(), first.title, true);
    // This date is absent from the PDF, so it is kept for review with a note.
    AcademicEvent kept = saved(day(2025, 6, 1), QStringLiteral("Summer orientation"), true);
    // Its originalTitle matches the second PDF entry while its title is the user's own. The import
    // should match it and keep that title and its unselected state, with no note.
    AcademicEvent edited = saved(second.date.startOfDay(), QStringLiteral("My own title"), false);
    edited.originalTitle = second.title;
    QVERIFY(AcademicEvent::saveAll({kept, moved, edited}));

    // writeFile returns an empty path on failure, and the check below catches that.
    const QString path = writeFile(m_dir, QStringLiteral("calendar.pdf"), calendarpdf::write(calendar.pages));
    QVERIFY(!path.isEmpty());

    AcademicCalendarView view(ViewEnvironment(), nullptr, fixedNow);
    view.show();
    // The import starts asynchronously. While it runs, the progress indicator shows and both the
    // import and review buttons are disabled.
    view.importChosenPDF(path);
    QVERIFY(view.isImporting());
    QVERIFY(view.progressIndicator()->isVisible());
    QVERIFY(!view.importButton()->isEnabled());
    QVERIFY(!view.reviewButton()->isEnabled());

    // The review sheet appears only once reading has finished, and the controls come back.
    QTRY_VERIFY(view.review());
    QVERIFY(!view.isImporting());
    QVERIFY(!view.progressIndicator()->isVisible());
    QVERIFY(view.importButton()->isEnabled());

    AcademicCalendarReview* review = view.review();
    const QList<AcademicEvent> events = review->events();
    // The result holds every PDF entry plus the one retained saved date.
    QCOMPARE(events.size(), calendar.entries.size() + 1);
    const QHash<QUuid, QString>& notes = review->notes();
    QCOMPARE(notes.value(kept.id), QStringLiteral("Not found in the latest import. Retained for review."));
    // Both dates are formatted in US English as "MMM d, yyyy", the moved date first and the PDF's
    // date second.
    QCOMPARE(notes.value(moved.id),
             QStringLiteral("Source date changed from %1 to %2. Review before saving.")
                 .arg(QLocale(QLocale::English, QLocale::UnitedStates)
                          .toString(first.date.addDays(-1), "MMM d, yyyy"),
                      QLocale(QLocale::English, QLocale::UnitedStates).toString(first.date, "MMM d, yyyy")));
    QVERIFY(!notes.contains(edited.id));
    // The last event is one of the PDF entries with no saved match.
    QCOMPARE(notes.value(events.last().id),
             QStringLiteral("New or changed source entry. Review before saving."));

    // The rows show the notes and the carried-over choices; the chosen file leaves no source.
    const AcademicEventReviewRow* editedRow = review->rows()[2];
    QCOMPARE(editedRow->event().id, edited.id);
    QCOMPARE(editedRow->checkBox()->text(), QStringLiteral("My own title"));
    QVERIFY(!editedRow->checkBox()->isChecked());
    QVERIFY(!editedRow->noteLabel());
    // Importing from a chosen file replaces the saved source with an empty one, so the row has
    // nothing to link.
    QVERIFY(editedRow->event().sourceURL.isEmpty());
    QCOMPARE(review->rows()[1]->noteLabel()->text(), notes.value(moved.id));

    // Nothing is saved until "Save selection".
    QCOMPARE(AcademicEvent::loadSaved(), (QList<AcademicEvent>{kept, moved, edited}));
    review->saveButton()->click();
    QTRY_VERIFY(!view.review());
    // Saving writes the review's events and refreshes the view with them, and no alert is raised.
    QCOMPARE(AcademicEvent::loadSaved(), events);
    QCOMPARE(view.events(), events);
    QVERIFY(!view.importAlert());
}

void TestAcademicCalendarView::failedImportsReportAndKeepTheSavedList()
{
    const QList<AcademicEvent> before{saved(day(2025, 10, 14), QStringLiteral("Reading week"), true)};
    QVERIFY(AcademicEvent::saveAll(before));
    AcademicCalendarView view(ViewEnvironment(), nullptr, fixedNow);

    // A text file named .pdf fails to parse. The import ends with an alert, the saved list stays
    // reviewable and no review opens.
    view.importChosenPDF(writeFile(m_dir, QStringLiteral("notes.pdf"), "plain text, not a PDF"));
    QTRY_VERIFY(view.importAlert());
    QCOMPARE(view.importAlert()->windowTitle(), QStringLiteral("Calendar import"));
    QCOMPARE(view.importAlert()->informativeText(),
             QStringLiteral("The chosen calendar could not be read as a PDF."));
    QVERIFY(!view.isImporting());
    QVERIFY(view.importButton()->isEnabled());
    QVERIFY(view.reviewButton()->isEnabled());
    QVERIFY(!view.review());
    view.importAlert()->button(QMessageBox::Ok)->click();
    QTRY_VERIFY(!view.importAlert());

    // A configured address that is not https is refused before any request.
    AppSettings::setAcademicCalendarURL(
        QStringLiteral("http://registrar.halvern.edu/article/academic-calendar/"));
    view.importMenu()->actions()[1]->trigger();
    QTRY_VERIFY(view.importAlert());
    QCOMPARE(view.importAlert()->informativeText(), QStringLiteral("Enter a valid HTTPS calendar URL."));
    QVERIFY(!view.isImporting());

    // Neither failure touched the saved list or the view's copy of it.
    QCOMPARE(AcademicEvent::loadSaved(), before);
    QCOMPARE(view.events(), before);
}

// "Stop" ends the import at once: nothing it read arrives later, neither a review nor an alert.
void TestAcademicCalendarView::stoppedImportKeepsNothing()
{
    const calendarpdf::Calendar calendar = calendarpdf::threeColumnCalendar(3);
    const QString path = writeFile(m_dir, QStringLiteral("calendar.pdf"), calendarpdf::write(calendar.pages));
    AcademicCalendarView view(ViewEnvironment(), nullptr, fixedNow);
    view.show();
    view.importChosenPDF(path);
    // The reading progress shows as soon as the import starts.
    QVERIFY(view.readingProgress()->isVisible());
    // Stopping takes effect at once: importing ends, the progress hides and import is enabled
    // again, all without waiting.
    view.readingProgress()->stopButton()->click();
    QVERIFY(!view.isImporting());
    QVERIFY(!view.readingProgress()->isVisible());
    QVERIFY(view.importButton()->isEnabled());

    // The reader has ended with the stop, and nothing of it arrives.
    QCOMPARE(PdfExtraction::readersRunning(), 0);
    // Waits a while so that any late result would have had time to arrive.
    QTest::qWait(50);
    QVERIFY(!view.review());
    QVERIFY(!view.importAlert());

    // The next import runs as usual.
    view.importChosenPDF(path);
    QTRY_VERIFY(view.review());
}

// Leaving the section while a PDF is read does not drop the reading: the screen shown next follows
// it, and one shown after it ended opens its review.
void TestAcademicCalendarView::importGoesOnWhileTheScreenIsLeft()
{
    const calendarpdf::Calendar calendar = calendarpdf::threeColumnCalendar(3);
    const QString path = writeFile(m_dir, QStringLiteral("calendar.pdf"), calendarpdf::write(calendar.pages));
    // Held in a unique_ptr so the view can be destroyed while its import is still running.
    auto left = std::make_unique<AcademicCalendarView>(ViewEnvironment(), nullptr, fixedNow);
    left->show();
    left->importChosenPDF(path);
    left.reset();

    {
        // A new view finds the running import through CalendarImportRun::current and shows its
        // progress.
        AcademicCalendarView back(ViewEnvironment(), nullptr, fixedNow);
        back.show();
        QVERIFY(back.isImporting());
        QVERIFY(back.readingProgress()->isVisible());
        QVERIFY(!back.importButton()->isEnabled());
    }
    // The run finishes with no view open and stays current until a view takes its result.
    QTRY_VERIFY(CalendarImportRun::current() && CalendarImportRun::current()->isFinished());

    AcademicCalendarView later(ViewEnvironment(), nullptr, fixedNow);
    // The finished run's review opens only once a view is shown; taking it clears current.
    QVERIFY(!later.review());
    later.show();
    QTRY_VERIFY(later.review());
    QVERIFY(!later.isImporting());
    QVERIFY(!CalendarImportRun::current());
    // The saved list is empty here, so the review holds exactly the PDF's entries.
    QCOMPARE(later.review()->events().size(), calendar.entries.size());

    // Stop ends it for good: the next screen has nothing to follow.
    later.review()->close();
    later.importChosenPDF(path);
    later.readingProgress()->stopButton()->click();
    // A stopped run is no longer current, so a later view has nothing to follow.
    QVERIFY(!CalendarImportRun::current());
    AcademicCalendarView next(ViewEnvironment(), nullptr, fixedNow);
    QVERIFY(!next.isImporting());
}

void TestAcademicCalendarView::reviewFilterSelectionAndEditing()
{
    QVERIFY(AcademicEvent::saveAll({
        saved(day(2025, 9, 2), QStringLiteral("Classes begin"), true),
        saved(day(2025, 9, 9), QStringLiteral("Last day to add/drop"), false),
        saved(day(2026, 1, 16), QStringLiteral("Spring add/drop ends"), false),
    }));
    AcademicCalendarView view(ViewEnvironment(), nullptr, fixedNow);
    // The review button opens the saved list as it is, so there are no import notes.
    view.reviewButton()->click();
    AcademicCalendarReview* review = view.review();
    QVERIFY(review);
    QVERIFY(review->notes().isEmpty());
    QCOMPARE(review->countLabel()->text(), QStringLiteral("1 selected"));

    // Clears the filter, then types in capitals; both add/drop titles still match, so filtering
    // ignores case.
    review->filterField()->setText(QString());
    QTest::keyClicks(review->filterField()->lineEdit(), QStringLiteral("ADD/DROP"));
    QTRY_COMPARE(titles(review->visibleRows()),
                 (QStringList{"Last day to add/drop", "Spring add/drop ends"}));

    // Select all acts on every row, including those the filter hides, giving 3 rather than 2.
    review->selectAllButton()->click();
    QCOMPARE(review->countLabel()->text(), QStringLiteral("3 selected"));
    // Row 0, Classes begin, is hidden by the filter, but clicking its box still changes the count.
    review->rows()[0]->checkBox()->click(); // a hidden row's box still counts
    QCOMPARE(review->countLabel()->text(), QStringLiteral("2 selected"));
    review->clearAllButton()->click();
    QCOMPARE(review->countLabel()->text(), QStringLiteral("0 selected"));

    // Editing a date changes what is shown and saved, never what the import read.
    AcademicEventReviewRow* row = review->rows()[1];
    QVERIFY(!row->descriptionField());
    row->editToggle()->click();
    QVERIFY(row->isEditing());
    // Moves the cursor to the end so the typed text is appended to the title.
    QTest::keyClick(row->descriptionField(), Qt::Key_End);
    QTest::keyClicks(row->descriptionField(), QStringLiteral(" (fall)"));
    // The new date updates the caption, while originalTitle and originalDate keep what was first
    // read.
    row->dateField()->setDate(QDate(2025, 9, 10));
    QCOMPARE(row->checkBox()->text(), QStringLiteral("Last day to add/drop (fall)"));
    QCOMPARE(row->captionLabel()->text(), QStringLiteral("Sep 10, 2025 \u00b7 Add/drop \u00b7 All regions"));
    QCOMPARE(row->sourceLink()->url(), QUrl(kSource));
    QCOMPARE(row->event().originalTitle, std::optional(QStringLiteral("Last day to add/drop")));
    QCOMPARE(row->event().originalDate, std::optional(day(2025, 9, 9)));

    // Clear all ran earlier, so every event is saved unselected, with row 1's edits.
    review->saveButton()->click();
    QTRY_VERIFY(!view.review());
    const QList<AcademicEvent> after = AcademicEvent::loadSaved();
    QCOMPARE(after.size(), 3);
    QCOMPARE(after[1].title, QStringLiteral("Last day to add/drop (fall)"));
    QCOMPARE(after[1].date, day(2025, 9, 10));
    QVERIFY(std::none_of(after.begin(), after.end(), [](const AcademicEvent& e) { return e.selected; }));
    // With nothing selected the screen keeps its grid, with no marks.
    QVERIFY(!view.isShowingEmptyState());
    QVERIFY(view.upcomingRows().isEmpty());
}

void TestAcademicCalendarView::cancelSavesNothing()
{
    const QList<AcademicEvent> before{saved(day(2025, 10, 14), QStringLiteral("Reading week"), true)};
    QVERIFY(AcademicEvent::saveAll(before));
    AcademicCalendarView view(ViewEnvironment(), nullptr, fixedNow);
    // reconcile takes imported events and opens the review directly, as an import does.
    view.reconcile({AcademicEvent::fresh(day(2025, 10, 20), QStringLiteral("Degree conferral"), QString())});
    QVERIFY(view.review());
    view.review()->clearAllButton()->click();
    // Cancel discards the cleared choices and the new event; the saved list is unchanged.
    view.review()->cancelButton()->click();
    QTRY_VERIFY(!view.review());
    QCOMPARE(AcademicEvent::loadSaved(), before);

    // The next review starts again from the saved dates.
    view.reviewSelection();
    QCOMPARE(view.review()->events(), before);
    // Escape closes the sheet like Cancel and saves nothing.
    QTest::keyClick(view.review(), Qt::Key_Escape);
    QTRY_VERIFY(!view.review());
    QCOMPARE(AcademicEvent::loadSaved(), before);
}

void TestAcademicCalendarView::reviewReadsTheSavedListAgainAndSavingKeepsDatesAddedMeanwhile()
{
    const AcademicEvent classes = saved(day(2025, 9, 2), QStringLiteral("Classes begin"), true);
    QVERIFY(AcademicEvent::saveAll({classes}));
    AcademicCalendarView view(ViewEnvironment(), nullptr, fixedNow);

    // A backup restored elsewhere after the screen read the list: the import matches the restored date.
    const AcademicEvent restored = saved(day(2025, 12, 8), QStringLiteral("Last day of classes"), false);
    // Saved behind the view's back, after the view read its list.
    QVERIFY(AcademicEvent::saveAll({classes, restored}));
    // reconcile reads the saved list again before matching. The imported date pairs with the
    // restored event, keeping its id and unselected state.
    view.reconcile({AcademicEvent::fresh(day(2025, 12, 8), QStringLiteral("Last day of classes"), kSource)});
    AcademicCalendarReview* review = view.review();
    QVERIFY(review);
    QCOMPARE(view.events(), (QList<AcademicEvent>{classes, restored}));
    QCOMPARE(review->events().size(), 2);
    QCOMPARE(review->events()[1].id, restored.id);
    QVERIFY(!review->events()[1].selected);

    // Another restore while the sheet is open: saving keeps its date.
    const AcademicEvent added = saved(day(2026, 5, 1), QStringLiteral("Degree conferral"), true);
    QVERIFY(AcademicEvent::saveAll({classes, restored, added}));
    // Saving writes the reviewed events and keeps the date added meanwhile, unchanged and at the
    // end.
    review->selectAllButton()->click();
    review->saveButton()->click();
    QTRY_VERIFY(!view.review());
    const QList<AcademicEvent> after = AcademicEvent::loadSaved();
    QCOMPARE(after.size(), 3);
    QCOMPARE(after[0].id, classes.id);
    QVERIFY(after[1].selected);
    QCOMPARE(after[2], added);
    QCOMPARE(view.events(), after);
}

void TestAcademicCalendarView::everyControlIsReachableByKeyboard()
{
    QVERIFY(
        AcademicEvent::saveAll({saved(day(2025, 10, 14), QStringLiteral("Reading week"), true),
                                saved(day(2025, 11, 3), QStringLiteral("Registration period opens"), true)}));
    AcademicCalendarView view(ViewEnvironment(), nullptr, fixedNow);
    view.resize(1000, 800);
    view.show();
    // Waits until the window is exposed, so visibility and focus state are settled before the
    // chain is walked.
    QVERIFY(QTest::qWaitForWindowExposed(&view));

    const QList<QWidget*> screenStops = tabStops(&view);
    const QList<QWidget*> expected{view.helpButton(),
                                   view.reviewButton(),
                                   view.importButton(),
                                   view.regionPicker(),
                                   view.monthPicker(),
                                   view.upcomingRows()[0]->sourceLink(),
                                   view.upcomingRows()[0]->sendButton(),
                                   view.upcomingRows()[1]->sourceLink(),
                                   view.upcomingRows()[1]->sendButton()};
    for (QWidget* w : expected) {
        QVERIFY(w);
        // On failure, the message names the missing widget's class and accessible name.
        QVERIFY2(screenStops.contains(w),
                 qPrintable(w->metaObject()->className() + QStringLiteral(" ") + w->accessibleName()));
    }
    // In reading order.
    for (int i = 1; i < expected.size(); ++i)
        QVERIFY(screenStops.indexOf(expected[i - 1]) < screenStops.indexOf(expected[i]));
    QCOMPARE(view.helpButton()->accessibleName(), QStringLiteral("Calendar help"));
    QCOMPARE(view.helpButton()->toolTip(), QStringLiteral("How to import the academic calendar"));

    // The help opens with its link focused.
    view.helpButton()->click();
    QTRY_VERIFY(view.helpPopover() && view.helpPopover()->isVisible());
    auto* help = view.helpPopover()->findChild<AcademicCalendarHelp*>();
    QVERIFY(help && help->registrarLink());
    QCOMPARE(help->registrarLink()->url(), QUrl(AppSettings::defaultAcademicCalendarURL()));
    QTRY_VERIFY(help->registrarLink()->hasFocus());
    view.helpPopover()->close();

    // The review sheet: filter, both bulk buttons, each row's box and editor toggle, then the footer;
    // an opened editor joins the chain right after its toggle.
    view.reviewSelection();
    AcademicCalendarReview* review = view.review();
    QVERIFY(QTest::qWaitForWindowExposed(review));
    // An open editor adds its description, date and source fields to the chain after its toggle.
    review->rows()[0]->setEditing(true);
    const QList<QWidget*> sheetStops = tabStops(review);
    const QList<QWidget*> sheetExpected{review->filterField()->lineEdit(),
                                        review->selectAllButton(),
                                        review->clearAllButton(),
                                        review->rows()[0]->checkBox(),
                                        review->rows()[0]->editToggle(),
                                        review->rows()[0]->descriptionField(),
                                        review->rows()[0]->dateField(),
                                        review->rows()[0]->sourceLink(),
                                        review->rows()[1]->checkBox(),
                                        review->rows()[1]->editToggle(),
                                        review->cancelButton(),
                                        review->saveButton()};
    for (int i = 0; i < sheetExpected.size(); ++i) {
        QVERIFY(sheetStops.contains(sheetExpected[i]));
        if (i > 0)
            QVERIFY2(sheetStops.indexOf(sheetExpected[i - 1]) < sheetStops.indexOf(sheetExpected[i]),
                     qPrintable(QString::number(i)));
    }
    // Save is the default button, so Return in the sheet saves.
    QVERIFY(review->saveButton()->isDefault());
}

QTEST_MAIN(TestAcademicCalendarView)
#include "tst_academiccalendarview.moc"
