/*
 * Drives the dashboard view through its widgets against a model context opened on a temporary
 * store. The clock is fixed with setClock, so day counts, badges and the subtitle are predictable.
 * Each test builds a Fixture, adds records through it, saves, and calls settle. That delivers the
 * store's change notice to the view and deletes the replaced rows before anything is counted. The
 * helpers shown, badgeTexts and showsText read only widgets visible relative to a given box, so
 * checks work even on a view that was never put on screen. Navigation requests and window openings
 * are seen through the AppNavigation and the callback held in the ViewEnvironment.
 */
#include "app/views/SectionScreens.h"
#include "app/views/StackedSection.h"
#include "app/views/StudentDestination.h"
#include "calendar/AcademicEvent.h"
#include "dashboard/views/BriefingParts.h"
#include "dashboard/views/DashboardView.h"
#include "interactions/views/InteractionEditorView.h"
#include "matters/views/MatterEditorView.h"
#include "model/ModelContext.h"
#include "model/Records.h"
#include "shell/AppNavigation.h"
#include "shell/AppSettings.h"
#include "ui/AlertBox.h"
#include "ui/ElidedLabel.h"
#include "ui/LinkButton.h"
#include "ui/SearchField.h"
#include "ui/StatusBadge.h"
#include "ui/Theme.h"

#include "TempStore.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The moment every test's clock returns unless the test installs its own. Ages such as "7 days
// overdue" or "In 2d" are counted from it.
const QDateTime now(QDate(2026, 3, 6), QTime(17, 0));

// Members are built in declaration order, so ctx exists before env captures ctx.get() and the
// navigation's address. They are destroyed in reverse, so the environment and context go before
// the store they were opened from.
struct Fixture {
    TempStore store;
    std::unique_ptr<ModelContext> ctx = store.open();
    AppNavigation navigation;
    QStringList openedWindows;
    // The lambda appends each window id the view asks to open, so tests can compare openedWindows.
    // The two trailing entries are left value-initialised.
    ViewEnvironment env{&navigation, ctx.get(), [this](const QString& id) { openedWindows << id; }, {}, {}};

    // Enrolled in Marrisford; created a week ago unless given (so not overdue for contact).
    Student* student(const QString& first, const QDateTime& created = now.addDays(-7))
    {
        auto* s = ctx->create<Student>();
        s->setFirstName(first);
        s->setLastName(QStringLiteral("Lee"));
        s->setStudentStatus(QStringLiteral("Enrolled"));
        s->setLocation(QStringLiteral("Marrisford"));
        // The created stamp is what the contact check ages. The default of a week before now stays
        // inside the three-month threshold the tests rely on, while a stamp three months or more
        // back makes the student overdue.
        s->setMsCreated(created);
        return s;
    }
    AdvisingTask* task(Student* s, const QString& action, const QDateTime& due)
    {
        // Every task of a student goes into that student's first matter, and a course-selection
        // "Plan" matter is created only for the first task. So all of one student's tasks share a
        // single matter.
        AdvisingMatter* m = s->matters().isEmpty() ? nullptr : s->matters().first();
        if (!m) {
            m = ctx->create<AdvisingMatter>(QStringLiteral("Plan"), MatterCategory::courseSelection);
            m->setStudent(s);
        }
        // The due date is wrapped in std::optional to match the constructor's parameter.
        auto* t = ctx->create<AdvisingTask>(action, std::optional(due), QStringLiteral("Advisor"));
        t->setMatter(m);
        return t;
    }
    // The save result is reduced to a bool for QVERIFY, dropping any error detail.
    bool save() { return bool(ctx->save()); }
};

// Rows and controls that are shown (rows being replaced are hidden until deleted).
template<typename W = QWidget> QList<W*> shown(const QWidget* box, const QString& name)
{
    QList<W*> out;
    // An empty name matches children of any object name, which is how callers collect every widget
    // of a type.
    for (W* w : box->findChildren<W*>(name)) {
        // isVisibleTo judges visibility only relative to box, so rows count as shown even when the
        // view itself was never shown. Rows hidden while they wait for deletion are skipped.
        if (w->isVisibleTo(box))
            out.append(w);
    }
    return out;
}

QStringList badgeTexts(const QWidget* box)
{
    QStringList out;
    // Texts come out in findChildren order. Tests that check the first or last text rely on that
    // order following the rows.
    for (StatusBadge* badge : box->findChildren<StatusBadge*>()) {
        if (badge->isVisibleTo(box))
            out << badge->text();
    }
    return out;
}

bool showsText(const QWidget* box, const QString& text)
{
    for (QLabel* label : box->findChildren<QLabel*>()) {
        if (!label->isVisibleTo(box))
            continue;
        // An ElidedLabel may display shortened text, so its full text is compared instead. That
        // lets a long two-line reason still match whole.
        const auto* elided = qobject_cast<ElidedLabel*>(label);
        if ((elided ? elided->fullText() : label->text()) == text)
            return true;
    }
    return false;
}

void settle()
{
    // processEvents delivers queued notices such as the store's change signal, letting the view
    // rebuild its rows.
    QCoreApplication::processEvents();
    // processEvents does not run deferred deletions outside an event loop. This pass destroys rows
    // scheduled with deleteLater, so counts and "first shown button" lookups see only the new
    // rows.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

AcademicEvent academicDate(const QString& title, const QDate& day)
{
    AcademicEvent e;
    // A fresh random id per call keeps events distinct. selected is set so the dashboard lists the
    // date, and the date is the start of that day in local time.
    e.id = QUuid::createUuid();
    e.title = title;
    e.date = day.startOfDay();
    e.selected = true;
    return e;
}

} // namespace

class TestDashboardView : public QObject {
    Q_OBJECT

private slots:
    // QTest calls init before every test function, so each test starts with this settings scope
    // emptied.
    void init() { QSettings(QStringLiteral("Orvane"), QStringLiteral("Orvane")).clear(); }

    // With an empty store the view shows its invitation instead of the grids, and its buttons act
    // through navigation. After a student is saved, the same view switches to the grids without
    // being rebuilt.
    void emptyStoreInvitesToAddOrImport()
    {
        Fixture f;
        QVERIFY(f.ctx);
        DashboardView view(f.env);
        // The subtitle is drawn from this clock. The fixed moment gives Friday and the spring
        // term, and the empty store gives 0 of 0 students.
        view.setClock([] { return now; });
        QVERIFY(!view.emptyState()->isHidden());
        QVERIFY(view.tileGrid()->isHidden() && view.briefingGrid()->isHidden());
        QVERIFY(!view.newMatterButton()->isEnabled());
        QCOMPARE(view.titleLabel()->text(), QStringLiteral("Daily advising briefing"));
        QCOMPARE(view.subtitleLabel()->text(),
                 QStringLiteral("Friday, Mar 6 \u00B7 Spring 2026 \u00B7 0 of 0 students"));

        view.emptyImportButton()->click();
        QCOMPARE(f.navigation.section(), std::optional(SidebarSection::importExport));
        // New Student asks again even when a request is still pending.
        f.navigation.setNewStudentRequested(true);
        view.emptyAddButton()->click();
        QCOMPARE(f.navigation.section(), std::optional(SidebarSection::students));
        QVERIFY(f.navigation.newStudentRequested());
        // Both navigation values are put back, so the check after the New Student click shows that
        // the button set them itself.
        f.navigation.setSection(SidebarSection::dashboard);
        f.navigation.setNewStudentRequested(false);
        view.newStudentButton()->click();
        QCOMPARE(f.navigation.section(), std::optional(SidebarSection::students));
        QVERIFY(f.navigation.newStudentRequested());

        view.quickAddButton()->click();
        // Quick add goes through the environment's window callback, recording its id exactly once.
        QCOMPARE(f.openedWindows, QStringList{"quick-add"});

        // A student arrives: the grids replace the invitation and New Matter opens its sheet.
        AppSettings::setAdvisorName(QStringLiteral("Okafor, Ngozi"));
        f.student(QStringLiteral("Ana"));
        // The view learns of the new student only through the store's change notice after save,
        // which settle delivers.
        QVERIFY(f.save());
        settle();
        QVERIFY(view.emptyState()->isHidden() && !view.tileGrid()->isHidden() &&
                !view.briefingGrid()->isHidden());
        // The advisor name is stored surname first with a comma, and the greeting uses only the
        // surname.
        QCOMPARE(view.titleLabel()->text(), QStringLiteral("Hello Professor Okafor"));
        QVERIFY(view.newMatterButton()->isEnabled());
        view.newMatterButton()->click();
        QVERIFY(view.matterSheet());
        QVERIFY(view.matterSheet()->studentPicker()); // no fixed student
        // A sheet opened without a student starts its draft in the "other" category.
        QCOMPARE(view.matterSheet()->draft().category, MatterCategory::other);
        view.matterSheet()->reject();
        // Rejecting closes the sheet, but the view drops its pointer later, so the check polls
        // with QTRY_VERIFY.
        QTRY_VERIFY(!view.matterSheet());
    }

    void filtersNarrowTheBriefingAndReset()
    {
        Fixture f;
        QVERIFY(f.ctx);
        // Ana is enrolled at the default campus, Ben is enrolled at Quellby, and Cal has
        // graduated. The default scope counts enrolled students only, giving 2 of 3.
        f.student(QStringLiteral("Ana"));
        f.student(QStringLiteral("Ben"))->setLocation(QStringLiteral("Quellby"));
        f.student(QStringLiteral("Cal"))->setStudentStatus(QStringLiteral("Graduated"));
        DashboardView view(f.env);
        view.setClock([] { return now; });
        QVERIFY(view.resetButton()->isHidden());
        QVERIFY(view.subtitleLabel()->text().endsWith(QStringLiteral("2 of 3 students")));

        StudentDirectory blank;
        blank.search = QStringLiteral("   ");
        view.setFilters(blank);
        // A whitespace-only search does not count as an active filter, so reset stays hidden.
        QVERIFY(view.resetButton()->isHidden());

        const int quellby = view.campusPicker()->findText(QStringLiteral("Quellby"));
        QCOMPARE(view.campusPicker()->findText(QStringLiteral("Unknown")), -1);
        // The campus picker has six entries and none for "Unknown". Quellby is looked up by text,
        // not by a fixed index.
        QCOMPARE(view.campusPicker()->count(), 6);
        // Emitting activated imitates a user's choice, which setCurrentIndex would not do. Quellby
        // leaves only Ben, hence 1 of 3.
        emit view.campusPicker()->activated(quellby);
        QCOMPARE(view.filters().campus, std::optional(Campus::quellby));
        QVERIFY(!view.resetButton()->isHidden());
        QVERIFY(view.subtitleLabel()->text().endsWith(QStringLiteral("1 of 3 students")));

        // Scope entry 1 widens the status filter to every status.
        emit view.scopePicker()->activated(1);
        QCOMPARE(view.filters().status, StudentStatusFilter::all());

        // Filters that leave nobody still show both grids, with zero counts.
        StudentDirectory nobody;
        nobody.search = QStringLiteral("zzz");
        // setFilters replaces the whole filter set and writes its search back into the field's
        // draft.
        view.setFilters(nobody);
        QCOMPARE(view.searchField()->draft(), QStringLiteral("zzz"));
        QVERIFY(view.subtitleLabel()->text().endsWith(QStringLiteral("0 of 3 students")));
        // The empty state depends on the store being empty, not the result, so it stays hidden
        // while zero students match.
        QVERIFY(view.emptyState()->isHidden() && !view.briefingGrid()->isHidden());

        view.resetButton()->click();
        // Reset restores a default-constructed StudentDirectory, and every control shows its
        // default text again.
        QCOMPARE(view.filters(), StudentDirectory{});
        QCOMPARE(view.searchField()->draft(), QString());
        QCOMPARE(view.campusPicker()->currentText(), QStringLiteral("All campuses"));
        QCOMPARE(view.scopePicker()->currentText(), QStringLiteral("Currently enrolled"));
        QVERIFY(view.resetButton()->isHidden());
    }

    void needsContactRowsAndTheirCap()
    {
        Fixture f;
        QVERIFY(f.ctx);
        AppSettings::setContactThresholdMonths(0); // counts as 3
        f.student(QStringLiteral("Current"));
        QList<Student*> overdue;
        // Late1 to Late7 are created 3 months plus 1 to 7 days before now, so they are 1 to 7 days
        // overdue. "Current", a week old, is within the window.
        for (int i = 1; i <= 7; ++i)
            overdue << f.student(QStringLiteral("Late%1").arg(i), now.addDays(-i).addMonths(-3));
        DashboardView view(f.env);
        view.setClock([] { return now; });

        BriefingBox* box = view.contactsBox();
        // All seven overdue students are counted, yet six rows are shown. The seventh is reached
        // through the overflow link.
        QCOMPARE(box->count(), 7);
        QCOMPARE(box->tint(), BriefingTint::red);
        QVERIFY(box->headerLink()->isVisibleTo(box));
        QCOMPARE(box->headerLink()->text(), QStringLiteral("View all"));
        QCOMPARE(shown(box, "contactRow").size(), 6);
        QCOMPARE(shown<LinkButton>(box, "moreContacts").first()->text(),
                 QStringLiteral("See 1 more in Needs Contact\u2026"));
        // The earliest due first.
        QCOMPARE(badgeTexts(box).first(), QStringLiteral("7 days overdue"));
        // Rows run from Late7 down to Late2, so the badges read 7 down to 2 days overdue, and
        // Late1 is the one behind the link.
        QCOMPARE(badgeTexts(box).last(), QStringLiteral("2 days overdue"));
        // The first tile's caption names the threshold in effect: the 3 months that a setting of 0
        // becomes.
        QCOMPARE(view.tiles().first()->tile().caption, QStringLiteral("Over 3 mo threshold"));

        // Log contact opens the interaction sheet for that row's student.
        auto logs = shown<QPushButton>(box, "logContact");
        logs.at(0)->click();
        // The first row is Late7, which is overdue.at(6), so logging starts for that student's id.
        QCOMPARE(view.loggingStudent(), std::optional(overdue.at(6)->id()));
        QVERIFY(view.loggingSheet());
        view.loggingSheet()->reject();
        // loggingStudent is cleared only once the sheet has gone, hence the polling check.
        QTRY_VERIFY(!view.loggingStudent());

        // Exactly six: no link to the rest. None: the green label and no link.
        f.ctx->remove(overdue.at(6));
        QVERIFY(f.save());
        // settle lets the view rebuild the box from the saved removal before rows are counted.
        settle();
        QCOMPARE(shown(box, "contactRow").size(), 6);
        QVERIFY(shown(box, "moreContacts").isEmpty());
        for (int i = 0; i < 6; ++i)
            f.ctx->remove(overdue.at(i));
        QVERIFY(f.save());
        settle();
        QCOMPARE(box->tint(), BriefingTint::green);
        QVERIFY(!box->headerLink()->isVisibleTo(box));
        QVERIFY(showsText(box, QStringLiteral("All monitored students are within the contact window.")));
        QCOMPARE(view.tiles().first()->tile().caption, QStringLiteral("All monitored current"));
    }

    void dueTasksComingUpAndMarkDone()
    {
        Fixture f;
        QVERIFY(f.ctx);
        Student* ana = f.student(QStringLiteral("Ana"));
        QList<AdvisingTask*> late;
        for (int i = 0; i < 5; ++i)
            late << f.task(ana, QStringLiteral("Late %1").arg(i), now.addDays(-1 - i));
        for (int i = 0; i < 4; ++i)
            f.task(ana, QStringLiteral("Today %1").arg(i), now.addSecs(-3600 * (i + 1)));
        for (int i = 0; i < 5; ++i)
            f.task(ana, QStringLiteral("Soon %1").arg(i), now.addDays(2 + i));
        // An untitled task 20 days overdue becomes the oldest, so it leads the list.
        AdvisingTask* untitled = f.task(ana, QString(), now.addDays(-20));
        QVERIFY(f.save());
        DashboardView view(f.env);
        view.setClock([] { return now; });

        BriefingBox* box = view.tasksBox();
        // Ten are counted: the six overdue tasks and the four due today. The five ahead appear
        // only under the coming-up heading.
        QCOMPARE(box->count(), 10);
        QCOMPARE(box->tint(), BriefingTint::red);
        // Eleven task rows are shown out of the fifteen tasks listed in the box.
        QCOMPARE(shown(box, "taskRow").size(), 7 + 4);
        QVERIFY(showsText(box, QStringLiteral("Coming up in the next 14 days (5)")));
        // A task with an empty action shows the fallback title.
        QVERIFY(showsText(box, QStringLiteral("Untitled task")));
        // The buttons are collected once and reused below. A refused save rebuilds nothing, and a
        // successful click only hides the replaced rows until settle, so these pointers stay valid
        // through the second click.
        const auto doneButtons = shown<QToolButton>(box, "markTaskDone");
        QCOMPARE(doneButtons.first()->accessibleName(), QStringLiteral("Mark task done"));
        QCOMPARE(doneButtons.first()->toolTip(), QStringLiteral("Mark task done"));
        // Oldest first: the untitled task leads, so doneButtons.first() belongs to it.
        QCOMPARE(badgeTexts(box).first(), QStringLiteral("20 days overdue"));

        // A refused save keeps the task open and says why.
        f.ctx->setSaveFailureForTesting(true);
        doneButtons.first()->click();
        QCOMPARE(untitled->status(), TaskStatus::toDo);
        // On a refused save, neither the status nor the completion date changes.
        QVERIFY(!untitled->completedDate());
        QVERIFY(view.errorMessage());
        QVERIFY(view.errorAlert());
        QCOMPARE(view.errorAlert()->text(), QStringLiteral("Couldn't save that change"));
        // The alert's detail text is the view's stored error message.
        QCOMPARE(view.errorAlert()->informativeText(), *view.errorMessage());
        view.errorAlert()->buttons().first()->click();
        // The alert's first button dismisses it; the alert pointer clears later, and the message
        // clears with it.
        QTRY_VERIFY(!view.errorAlert());
        QVERIFY(!view.errorMessage());
        f.ctx->setSaveFailureForTesting(false);

        doneButtons.first()->click();
        QCOMPARE(untitled->status(), TaskStatus::done);
        settle();
        // The same button now succeeds, and after settle the box counts 9.
        QCOMPARE(box->count(), 9);

        // Only due today left: berry tile, teal header.
        for (AdvisingTask* t : late)
            t->updateStatus(TaskStatus::done, QDateTime::currentDateTime());
        QVERIFY(f.save());
        settle();
        QCOMPARE(box->tint(), BriefingTint::teal);
        // With nothing overdue, the tasks header turns teal while the second tile shows berry.
        QCOMPARE(view.tiles().at(1)->tile().tint, BriefingTint::berry);
    }

    void timingReviewsAndMarkReviewed()
    {
        Fixture f;
        QVERIFY(f.ctx);
        f.student(QStringLiteral("Ana"));
        DashboardView view(f.env);
        view.setClock([] { return now; });
        // With only an unflagged student, the timing box is hidden entirely rather than shown
        // empty.
        QVERIFY(view.timingBox()->isHidden());

        QList<Student*> flagged;
        for (int i = 0; i < 6; ++i) {
            flagged << f.student(QStringLiteral("Flag%1").arg(i));
            // Six students are flagged with the same two-line reason.
            flagged.last()->setTimelineReviewReason(
                QStringLiteral("Mar 1, 2026: Planned terms changed.\nMar 2, 2026: Leave approved."));
        }
        QVERIFY(f.save());
        settle();
        BriefingBox* box = view.timingBox();
        QVERIFY(!box->isHidden());
        // Once shown, the timing box is third in the view's list of boxes.
        QCOMPARE(view.boxes().indexOf(box), 2);
        QCOMPARE(box->count(), 6);
        // Five rows are shown for six students, and unlike the contacts box there is no header
        // link.
        QCOMPARE(shown(box, "timingRow").size(), 5);
        QVERIFY(!box->headerLink()->isVisibleTo(box));
        QVERIFY(showsText(
            box, QStringLiteral("Mar 1, 2026: Planned terms changed.\nMar 2, 2026: Leave approved.")));
        // No expected graduation date is set, so a dash takes its place.
        QVERIFY(showsText(box, QStringLiteral("Expected graduation: \u2014")));
        QCOMPARE(view.tiles().at(3)->tile().caption, QStringLiteral("6 timing reviews"));

        f.ctx->setSaveFailureForTesting(true);
        shown<QPushButton>(box, "markReviewed").first()->click();
        // With saves refused, marking a student reviewed leaves the flag set and raises the same
        // alert as for tasks.
        QVERIFY(flagged.first()->needsTimelineReview());
        QCOMPARE(view.errorAlert()->text(), QStringLiteral("Couldn't save that change"));
        view.errorAlert()->buttons().first()->click();
        QTRY_VERIFY(!view.errorMessage());
        f.ctx->setSaveFailureForTesting(false);

        for (int i = 0; i < 6; ++i) {
            shown<QPushButton>(box, "markReviewed").first()->click();
            // Each pass clicks the first shown button. settle then deletes the replaced rows, so
            // the next pass finds a student who is still flagged.
            settle();
        }
        for (Student* s : flagged)
            QCOMPARE(s->timelineReviewReason(), QString());
        // With every reason cleared, the box hides again.
        QVERIFY(box->isHidden());
        QCOMPARE(view.tiles().at(3)->tile().caption, QStringLiteral("No timing flags"));
    }

    void mattersAndAcademicDates()
    {
        Fixture f;
        QVERIFY(f.ctx);
        Student* ana = f.student(QStringLiteral("Ana"));
        DashboardView view(f.env);
        view.setClock([] { return now; });
        QVERIFY(showsText(view.mattersBox(), QStringLiteral("No unresolved advising matters in this view.")));
        QVERIFY(showsText(view.datesBox(), QStringLiteral("No academic calendar imported yet.")));
        // With no calendar saved, the dates box offers an import link that sends navigation to the
        // calendar section.
        shown<QPushButton>(view.datesBox(), "importCalendar").first()->click();
        QCOMPARE(f.navigation.section(), std::optional(SidebarSection::academicCalendar));

        // The task creates Ana's "Plan" matter, which is open and has one task 3 days overdue.
        f.task(ana, QStringLiteral("Late"), now.addDays(-3));
        auto* untitled = f.ctx->create<AdvisingMatter>(QString(), MatterCategory::leaveOfAbsence);
        untitled->setStatus(MatterStatus::waiting);
        // The untitled matter is waiting and has no tasks.
        untitled->setStudent(ana);
        QVERIFY(f.save());
        settle();
        QVERIFY(showsText(view.mattersBox(), QStringLiteral("Untitled matter")));
        // The untitled matter shows the fallback title and its category label.
        QVERIFY(showsText(view.mattersBox(), QStringLiteral("\u00B7 Leave of absence")));
        QCOMPARE(badgeTexts(view.mattersBox()), (QStringList{"Open", "Waiting"}));
        const auto counts = shown<QLabel>(view.mattersBox(), "openTasks");
        QCOMPARE(counts.size(), 1);
        QCOMPARE(counts.first()->text(), QStringLiteral("1 open task"));
        // Only the Plan matter shows an open-task count. The colour is the theme's red resolved
        // against that same label.
        QCOMPARE(counts.first()->palette().color(QPalette::WindowText), Theme::red.resolve(counts.first()));

        // Dates saved elsewhere show once the screen is shown again.
        QList<AcademicEvent> dates;
        for (int i = 0; i < 7; ++i)
            dates << academicDate(QStringLiteral("Date %1").arg(i), now.date().addDays(2 + i));
        QVERIFY(AcademicEvent::saveAll(dates));
        view.refresh();
        // refresh alone does not reload the saved academic dates; the empty text stays until the
        // view is shown.
        QVERIFY(showsText(view.datesBox(), QStringLiteral("No academic calendar imported yet.")));
        view.show();
        // Seven dates 2 to 8 days ahead are counted, and six rows are shown.
        QCOMPARE(view.datesBox()->count(), 7);
        QCOMPARE(shown(view.datesBox(), "dateRow").size(), 6);
        QCOMPARE(badgeTexts(view.datesBox()).mid(0, 2), (QStringList{"In 2d", "In 3d"}));
        // An empty name selects every badge in the box. The nearest date's badge is berry and the
        // next is teal.
        const auto badges = shown<StatusBadge>(view.datesBox(), QString());
        QCOMPARE(badges.at(0)->color(), Theme::berry);
        QCOMPARE(badges.at(1)->color(), Theme::teal);

        QVERIFY(AcademicEvent::saveAll({academicDate(QStringLiteral("Far"), now.date().addDays(30))}));
        view.hide();
        view.show();
        // The only saved date is now 30 days out, past the 14-day window, so the no-dates text
        // appears after hide and show.
        QVERIFY(
            showsText(view.datesBox(), QStringLiteral("No selected academic dates in the next 14 days.")));
    }

    // The day counts follow the clock at the minute's redraw.
    void redrawsEveryMinute()
    {
        Fixture f;
        QVERIFY(f.ctx);
        // The task falls due at 9:00 the next morning.
        f.task(f.student(QStringLiteral("Ana")), QStringLiteral("Call"),
               QDateTime(QDate(2026, 3, 7), QTime(9, 0)));
        QVERIFY(f.save());
        QDateTime clock(QDate(2026, 3, 6), QTime(23, 59, 30));
        DashboardView view(f.env);
        // The lambda captures clock by reference, so moving the local variable moves the view's
        // time.
        view.setClock([&clock] { return clock; });
        QCOMPARE(view.redrawTimer()->interval(), 60000);
        QVERIFY(view.redrawTimer()->isActive());
        // At 23:59:30 the task is due tomorrow. Sixty seconds later the clock has passed midnight,
        // so the same task is due today.
        QCOMPARE(badgeTexts(view.tasksBox()), QStringList{"Due tomorrow"});
        clock = clock.addSecs(60);
        // Invoking timeout runs the minute's redraw at once instead of waiting 60 s.
        QMetaObject::invokeMethod(view.redrawTimer(), "timeout");
        QCOMPARE(badgeTexts(view.tasksBox()), QStringList{"Due today"});
        QVERIFY(view.subtitleLabel()->text().startsWith(QStringLiteral("Saturday, Mar 7")));
    }

    // Switching to the Dashboard builds its summary once: taking the window's palette only draws
    // the rows again, and showing it again rebuilds only once the day has changed.
    void summaryBuiltOncePerSwitch()
    {
        Fixture f;
        QVERIFY(f.ctx);
        f.task(f.student(QStringLiteral("Ana")), QStringLiteral("Call"), now.addDays(-1));
        QVERIFY(f.save());
        settle(); // the store's change signal
        QWidget window;
        QPalette tinted = window.palette();
        tinted.setColor(QPalette::Highlight, Theme::teal.resolve(tinted));
        // The window carries a teal highlight, so the screen inherits a non-default palette before
        // its first show.
        window.setPalette(tinted);
        auto* layout = new QVBoxLayout(&window);
        QWidget* screen = makeSectionScreen(SidebarSection::dashboard, f.env);
        // makeSectionScreen builds the dashboard screen from the environment, and the view is
        // found among its children.
        auto* view = screen->findChild<DashboardView*>();
        QVERIFY(view);
        layout->addWidget(screen);
        window.show();
        settle();
        // Showing the window for the first time builds the summary exactly once.
        QCOMPARE(view->summaryBuilds(), 1);

        window.setPalette(Theme::darkPalette());
        settle();
        // A palette change redraws the rows without rebuilding the summary, and the open-task
        // label is still there.
        QCOMPARE(view->summaryBuilds(), 1);
        QCOMPARE(shown<QLabel>(view->mattersBox(), "openTasks").size(), 1);

        QDateTime clock = now;
        view->setClock([&clock] { return clock; });
        const int builds = view->summaryBuilds();
        view->hide();
        view->show();
        QCOMPARE(view->summaryBuilds(), builds);
        clock = clock.addDays(1);
        view->hide();
        view->show();
        // A hide and show on the same day keeps the count. Moving the clock one day ahead makes
        // the next show add exactly one build.
        QCOMPARE(view->summaryBuilds(), builds + 1);
    }

    // Tab reaches every control of the screen in reading order, every row action included, and
    // keeps the focus in the box when a row it was on goes away.
    void keyboardReachesEveryRowAction()
    {
        Fixture f;
        QVERIFY(f.ctx);
        // Late is created 4 months before now and flagged for a timing review. Late has two
        // overdue tasks and one due in 3 days, and a calendar date tomorrow fills the dates box,
        // so every box has row actions.
        Student* late = f.student(QStringLiteral("Late"), now.addMonths(-4));
        late->setTimelineReviewReason(QStringLiteral("Mar 1, 2026: Planned terms changed."));
        f.task(late, QStringLiteral("First"), now.addDays(-2));
        f.task(late, QStringLiteral("Second"), now.addDays(-1));
        f.task(late, QStringLiteral("Later"), now.addDays(3));
        QVERIFY(f.save());
        QVERIFY(AcademicEvent::saveAll(
            {academicDate(QStringLiteral("Add/drop deadline"), now.date().addDays(1))}));

        std::unique_ptr<QWidget> screen(makeSectionScreen(SidebarSection::dashboard, f.env));
        auto* stack = qobject_cast<StackedSection*>(screen.get());
        QVERIFY(stack);
        // The dashboard screen is a StackedSection whose content is the view. The stack is checked
        // later for the student pushed onto it.
        auto* view = qobject_cast<DashboardView*>(stack->content());
        QVERIFY(view);
        view->setClock([] { return now; });
        screen->resize(1200, 1400);
        screen->show();
        // Focus changes and key clicks only reach the widgets once the window is active.
        QVERIFY(QTest::qWaitForWindowActive(screen.get()));

        view->quickAddButton()->setFocus(Qt::TabFocusReason);
        QList<QWidget*> chain{view->quickAddButton()};
        // Tab is pressed at most 80 times, recording each focus widget until focus wraps back to
        // quick add or leaves the view. The cap ends the loop if focus never comes back.
        for (int i = 0; i < 80; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget* w = QApplication::focusWidget();
            if (w == view->quickAddButton() || !view->isAncestorOf(w))
                break;
            chain << w;
        }
        const auto reached = [&](const QWidget* w) { return chain.contains(const_cast<QWidget*>(w)); };
        QVERIFY(reached(view->newMatterButton()) && reached(view->newStudentButton()));
        QVERIFY(reached(view->searchField()->lineEdit()) && reached(view->campusPicker()) &&
                reached(view->scopePicker()));
        for (MetricTileButton* tile : view->tiles())
            QVERIFY(reached(tile));
        QList<QWidget*> actions;
        actions << shown<QPushButton>(view->contactsBox(), "logContact").first()
                << shown<QPushButton>(view->timingBox(), "markReviewed").first();
        for (QToolButton* done : shown<QToolButton>(view->tasksBox(), "markTaskDone"))
            actions << done;
        for (BriefingBox* box : view->boxes()) {
            for (LinkButton* link : box->findChildren<LinkButton*>()) {
                if (link->isVisibleTo(box))
                    actions << link;
            }
        }
        // All three task rows have a done button, the upcoming task included.
        QCOMPARE(shown<QToolButton>(view->tasksBox(), "markTaskDone").size(), 3);
        for (QWidget* w : actions)
            QVERIFY2(reached(w), qPrintable(w->objectName() + " " + w->accessibleName()));
        // Reading order: the header, the filters, the tiles, then the boxes in order.
        QVERIFY(chain.indexOf(view->searchField()->lineEdit()) < chain.indexOf(view->tiles().first()));
        QVERIFY(chain.indexOf(view->tiles().last()) < chain.indexOf(view->contactsBox()->headerLink()));
        QVERIFY(chain.indexOf(view->contactsBox()->headerLink()) <
                chain.indexOf(view->tasksBox()->headerLink()));
        QVERIFY(chain.indexOf(view->tasksBox()->headerLink()) <
                chain.indexOf(view->mattersBox()->headerLink()));

        // Space on the first task's done button: that task goes, the next one's button has the focus.
        QToolButton* first = shown<QToolButton>(view->tasksBox(), "markTaskDone").first();
        first->setFocus(Qt::TabFocusReason);
        // The key goes to the focused button, as a keyboard user's would. settle then removes the
        // finished row.
        QTest::keyClick(first, Qt::Key_Space);
        settle();
        QWidget* focus = QApplication::focusWidget();
        QVERIFY(focus && view->tasksBox()->isAncestorOf(focus));
        QCOMPARE(focus->accessibleName(), QStringLiteral("Mark Second done"));

        // Return on a student's name opens the student in the section's stack.
        LinkButton* name = shown<LinkButton>(view->timingBox(), QString()).first();
        name->setFocus(Qt::TabFocusReason);
        QTest::keyClick(name, Qt::Key_Space);
        QCOMPARE(stack->depth(), 2);
        auto* destination = qobject_cast<StudentDestination*>(stack->currentWidget());
        QVERIFY(destination);
        // Activating the name pushes a StudentDestination for Late onto the stack, making its
        // depth 2.
        QCOMPARE(destination->route(), StudentRoute{late->id()});
    }
};

// QTEST_MAIN provides the QApplication that the widget tests need.
QTEST_MAIN(TestDashboardView)
#include "tst_dashboardview.moc"
