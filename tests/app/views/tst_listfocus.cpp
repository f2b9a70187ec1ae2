// Every list that keeps the keyboard focus while the advisor works it down, in one table: each list
// shortened and emptied by the advisor's own path (a sheet saved, a deletion confirmed, a row's
// action pressed), with the page scrolled so that the list's heading is out of view, with the list
// shown whole, and scrolled away from the focused control. The page stays where it was; the focus
// goes to the row that took the removed row's place (the row before when the last one went), else
// to the list's own control, else to the list itself; the keys pressed next act on that row alone,
// and Tab and Shift+Tab stay on the screen.

#include "app/views/ContentView.h"
#include "app/views/DetailArea.h"
#include "audit/views/AuditDecisionsSection.h"
#include "audit/views/CourseHistorySection.h"
#include "calendar/AcademicEvent.h"
#include "dashboard/views/BriefingParts.h"
#include "dashboard/views/DashboardView.h"
#include "interactions/views/InteractionEditorView.h"
#include "interactions/views/NeedsContactView.h"
#include "matters/views/MatterCard.h"
#include "matters/views/TrackerView.h"
#include "model/Advising.h"
#include "model/Catalog.h"
#include "model/CourseRecords.h"
#include "model/Interaction.h"
#include "model/Partner.h"
#include "model/Placement.h"
#include "model/ProgramSOP.h"
#include "model/Student.h"
#include "model/StudyPlan.h"
#include "partners/views/PartnerCard.h"
#include "partners/views/PartnersView.h"
#include "placements/PlanningBoard.h"
#include "placements/views/PracticaPlanningView.h"
#include "placements/views/UnassignedPanel.h"
#include "students/views/AdvisingTab.h"
#include "students/views/StudentDetailView.h"
#include "ui/AlertBox.h"
#include "ui/AppStyle.h"
#include "ui/ControlIdentity.h"
#include "ui/LazyCardList.h"
#include "ui/LinkButton.h"
#include "ui/SearchField.h"
#include "ui/SurfaceCard.h"

#include "Caseload.h"
#include "SheetDriving.h"
#include "TempStore.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <functional>
#include <optional>

using namespace SheetDriving;

namespace {

// Where the page stands when the advisor starts the row's removal.
enum class Scroll {
    headingOut,    // the list's heading scrolled out of view, the row in view
    whole,         // the list in view, its heading too
    awayFromFocus, // the row's control took the focus by keyboard, then the page was scrolled off it
};

// What holds the focus once the row has gone.
enum class Expected { nextRow, rowBefore, ownControl, listItself };

// How a row leaves its list once its control is pressed.
enum class Path {
    atOnce,       // the press saves (Mark done, Mark reviewed)
    confirmation, // a confirmation, answered with its destructive action
    sheetDelete,  // a sheet, its Delete, then the confirmation
    sheetSave,    // a sheet, filled in and saved
};

// The records a list was built with.
struct Fixture {
    QList<QUuid> rows; // the records the list shows, in any order
    QUuid student;     // whose tab shows the list
    QUuid owner;       // the matter or partner whose card holds the list
};

QDateTime now()
{
    return QDateTime::currentDateTime();
}

// Every record's revision by id: what a key pressed changed.
using Fingerprint = QHash<QUuid, quint32>;

template<typename... Types> Fingerprint fingerprintOf(const ModelContext& context)
{
    Fingerprint revisions;
    (..., [&] {
        for (const Types* record : context.fetchOrEmpty<Types>())
            revisions.insert(record->id(), record->revision());
    }());
    return revisions;
}

Fingerprint fingerprint(const ModelContext& context)
{
    return fingerprintOf<Student, CourseAttempt, AdvisingMatter, MatterEvent, AdvisingTask, Interaction,
                         AuditAdjustment, PlannedTerm, LeavePeriod, PlacementPlan, Partner, PartnerContact,
                         PracticumPlacement, CatalogCourse, CourseOffering, RequirementGroup, ProgramSOP>(
        context);
}

// The records added, changed or removed between two fingerprints.
QSet<QUuid> changedBetween(const Fingerprint& before, const Fingerprint& after)
{
    QSet<QUuid> changed;
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        if (const auto now = after.constFind(it.key()); now == after.cend() || *now != it.value())
            changed.insert(it.key());
    }
    for (auto it = after.cbegin(); it != after.cend(); ++it) {
        if (!before.contains(it.key()))
            changed.insert(it.key());
    }
    return changed;
}

template<typename... Types> void removeAll(ModelContext& context)
{
    (..., [&] {
        for (Types* record : context.fetchOrEmpty<Types>())
            context.remove(record);
    }());
}

// The shown widgets under root that the row of record holds (record the innermost of theirs).
QList<QWidget*> heldBy(const QWidget* root, const QUuid& record)
{
    QList<QWidget*> held;
    if (!root)
        return held;
    const auto widgets = root->findChildren<QWidget*>();
    for (QWidget* w : widgets) {
        if (!w->isVisible())
            continue;
        if (const QList<QUuid> records = recordsOf(w); !records.isEmpty() && records.last() == record)
            held << w;
    }
    return held;
}

// The records of records that list shows a row of, top to bottom.
QList<QUuid> shownOrder(const QWidget* list, const QList<QUuid>& records)
{
    QList<std::pair<int, QUuid>> tops;
    for (const QUuid& record : records) {
        const QList<QWidget*> held = heldBy(list, record);
        if (held.isEmpty())
            continue;
        int top = std::numeric_limits<int>::max();
        for (const QWidget* w : held)
            top = std::min(top, w->mapTo(list, QPoint()).y());
        tops.append({top, record});
    }
    std::sort(tops.begin(), tops.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QList<QUuid> order;
    for (const auto& [top, record] : std::as_const(tops))
        order << record;
    return order;
}

// The control of record's row under list that is is.
QWidget* controlOf(const QWidget* list, const QUuid& record, const std::function<bool(const QWidget*)>& is)
{
    const QList<QWidget*> held = heldBy(list, record);
    const auto found = std::find_if(held.cbegin(), held.cend(), is);
    return found != held.cend() ? *found : nullptr;
}

// The first shown child of root of type T named name (any name when empty).
template<typename T = QWidget> T* shownChild(const QWidget* root, const QString& name = {})
{
    if (!root)
        return nullptr;
    const auto children = root->findChildren<T*>(name);
    const auto found = std::find_if(children.cbegin(), children.cend(), [](T* w) { return w->isVisible(); });
    return found != children.cend() ? *found : nullptr;
}

// The shown label under root that reads text.
QLabel* labelIn(const QWidget* root, const QString& text)
{
    if (!root)
        return nullptr;
    const auto labels = root->findChildren<QLabel*>();
    const auto found = std::find_if(labels.cbegin(), labels.cend(),
                                    [&text](const QLabel* l) { return l->isVisible() && l->text() == text; });
    return found != labels.cend() ? *found : nullptr;
}

bool isNamed(const QWidget* w, const QString& name)
{
    return w->objectName() == name;
}

bool isNamedFrom(const QWidget* w, const QString& prefix)
{
    return w->objectName().startsWith(prefix);
}

bool reads(const QWidget* w, const QString& text)
{
    const auto* b = qobject_cast<const QAbstractButton*>(w);
    return b && b->text() == text;
}

// Where widget stands on the page scroll shows.
QRect onPage(const QScrollArea* scroll, const QWidget* widget)
{
    return {widget->mapTo(scroll->widget(), QPoint()), widget->size()};
}

QRect inWindow(const QWidget* widget)
{
    return {widget->mapTo(widget->window(), QPoint()), widget->size()};
}

// Whether the part of the page scroll shows holds rect whole, or none of it.
bool showsWhole(const QScrollArea* scroll, const QRect& rect)
{
    const int top = scroll->verticalScrollBar()->value();
    return rect.top() >= top && rect.top() + rect.height() <= top + scroll->viewport()->height();
}

bool showsNone(const QScrollArea* scroll, const QRect& rect)
{
    const int top = scroll->verticalScrollBar()->value();
    return rect.top() + rect.height() <= top || rect.top() >= top + scroll->viewport()->height();
}

// Whether a stands after b as the screen reads: below it, or to its right and not above it.
bool follows(const QRect& a, const QRect& b)
{
    return a.top() >= b.top() + b.height() ||
           (a.left() >= b.left() + b.width() && a.top() + a.height() > b.top());
}

// Whether a stands after list b as its screen's parts read: as above, or wholly to its right (the
// next of the screen's side-by-side parts, such as the board's first column beside the unassigned
// students, whose heading stands higher than the list's rows).
bool followsList(const QRect& a, const QRect& b)
{
    return follows(a, b) || a.left() >= b.left() + b.width();
}

// Whether screen holds a control Tab reaches after from (before it, backward); a control with
// none after it hands the focus on to the sidebar, as the window's order goes.
bool hasStopBeyond(const QWidget* screen, const QWidget* from, bool forward)
{
    if (!screen)
        return false;
    const QRect at = inWindow(from);
    const auto widgets = screen->findChildren<QWidget*>();
    return std::any_of(widgets.cbegin(), widgets.cend(), [&](const QWidget* w) {
        if (w == from || from->isAncestorOf(w) || !w->isVisible() || !w->isEnabled() ||
            !(w->focusPolicy() & Qt::TabFocus) || w->focusProxy() ||
            qobject_cast<const QAbstractScrollArea*>(w))
            return false;
        return forward ? follows(inWindow(w), at) : follows(at, inWindow(w));
    });
}

// Presses key on widget, closing any menu the press pops up (a menu runs its own loop).
void pressClosingMenus(QWidget* widget, Qt::Key key)
{
    QTimer closer;
    closer.setInterval(20);
    QObject::connect(&closer, &QTimer::timeout, [] {
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
    });
    closer.start();
    QTest::keyClick(widget, key);
}

// Closes by Escape whatever sheet or message the last key opened, and gives window its
// activation back.
void dismissAnything(QWidget* window)
{
    QTest::qWait(20);
    for (int i = 0; i < 3 && QApplication::activeModalWidget(); ++i) {
        QWidget* modal = QApplication::activeModalWidget();
        (void)QTest::qWaitFor([modal] { return QApplication::activeWindow() == modal; });
        QTest::keyClick(modal, Qt::Key_Escape);
        (void)QTest::qWaitFor([modal] { return QApplication::activeModalWidget() != modal; });
    }
    if (window)
        giveActivationBack(window);
}

Student* addStudent(ModelContext& context, const QString& first, const QString& last,
                    const QDateTime& created = now())
{
    auto* student = context.create<Student>();
    student->setFirstName(first);
    student->setLastName(last);
    student->setStudentStatus(QStringLiteral("Enrolled"));
    student->setLocation(QStringLiteral("Marrisford"));
    student->setMsCreated(created);
    return student;
}

AdvisingMatter* addMatter(ModelContext& context, Student* student, const QString& title,
                          const QDateTime& opened)
{
    auto* matter = context.create<AdvisingMatter>(title, MatterCategory::other);
    matter->setStudent(student);
    matter->setOpenedDate(opened);
    return matter;
}

AdvisingTask* addTask(ModelContext& context, AdvisingMatter* matter, const QString& action,
                      const QDateTime& due)
{
    auto* task = context.create<AdvisingTask>(action, due, QString());
    task->setMatter(matter);
    return task;
}

// Rows of the dashboard's other boxes, so that the page is taller than the window above and below
// the list worked: students to contact (the first box), students whose timing needs review (below
// the tasks) and unresolved matters (below those).
enum class Filler { contacts = 1, timing = 2 };

void addDashboardFiller(ModelContext& context, int boxes)
{
    Student* filler = addStudent(context, QStringLiteral("Filler"), QStringLiteral("Lind"));
    for (int i = 0; i < 5; ++i)
        addMatter(context, filler, QStringLiteral("Enrolment question %1").arg(i), now().addDays(-i));
    if (boxes & int(Filler::contacts)) {
        for (int i = 0; i < 6; ++i)
            addStudent(context, QStringLiteral("Late%1").arg(i), QStringLiteral("Lind"), now().addYears(-10));
    }
    if (boxes & int(Filler::timing)) {
        for (int i = 0; i < 5; ++i)
            addStudent(context, QStringLiteral("Flagged%1").arg(i), QStringLiteral("Lind"))
                ->setTimelineReviewReason(QStringLiteral("Nov 2, 2026: Course attempt removed."));
    }
}

// The dashboard's tasks of one student's matter: the due ones and those coming up.
struct DashboardTasks {
    QList<QUuid> due;
    QList<QUuid> comingUp;
};

DashboardTasks addDashboardTasks(ModelContext& context, int due, int comingUp)
{
    Student* student = addStudent(context, QStringLiteral("Amir"), QStringLiteral("Haddad"));
    AdvisingMatter* matter = addMatter(context, student, QStringLiteral("Petition"), now().addDays(-40));
    DashboardTasks tasks;
    for (int i = 0; i < due; ++i)
        tasks.due << addTask(context, matter, QStringLiteral("Send the petition form %1").arg(i),
                             now().addDays(-30 + i))
                         ->id();
    for (int i = 0; i < comingUp; ++i)
        tasks.comingUp << addTask(context, matter, QStringLiteral("Book the review meeting %1").arg(i),
                                  now().addDays(3 + i))
                              ->id();
    addDashboardFiller(context, int(Filler::contacts) | int(Filler::timing));
    return tasks;
}

// Students overdue for contact, longest overdue first.
QList<QUuid> addOverdueStudents(ModelContext& context, int count)
{
    QList<QUuid> ids;
    for (int i = 0; i < count; ++i)
        ids << addStudent(context, QStringLiteral("Overdue%1").arg(i), QStringLiteral("Quist"),
                          now().addYears(-20).addDays(i))
                   ->id();
    return ids;
}

// Students overdue for contact, above students on approved leave.
Fixture needsContactRows(ModelContext& context, int rows)
{
    const QList<QUuid> students = addOverdueStudents(context, rows);
    for (int i = 0; i < 16; ++i) {
        Student* s = addStudent(context, QStringLiteral("Paused%1").arg(i), QStringLiteral("Quist"),
                                now().addYears(-20));
        auto* leave = context.create<LeavePeriod>();
        leave->setStatus(LeaveStatus::approved);
        leave->setApprovedStart(now().addDays(-30));
        leave->setApprovedEnd(now().addDays(300));
        leave->setStudent(s);
    }
    return Fixture{students, {}, {}};
}

// A student with a matter of tasks, between matters of the same student opened before and after
// it, so that the Tracker (oldest first) and the Advising tab (newest first) show cards above and
// below its card.
Fixture addMatterTasks(ModelContext& context, int count)
{
    Student* student = addStudent(context, QStringLiteral("Amir"), QStringLiteral("Haddad"));
    for (const int years : {-30, -29, -11, -10}) {
        AdvisingMatter* filler = addMatter(
            context, student, QStringLiteral("Earlier question %1").arg(-years), now().addYears(years));
        for (int i = 0; i < 3; ++i)
            addTask(context, filler, QStringLiteral("Follow up %1").arg(i), now().addDays(20 + i));
    }
    AdvisingMatter* matter = addMatter(context, student, QStringLiteral("Petition"), now().addYears(-20));
    Fixture fixture{{}, student->id(), matter->id()};
    for (int i = 0; i < count; ++i)
        fixture.rows << addTask(context, matter, QStringLiteral("Task %1").arg(i, 2, 10, QLatin1Char('0')),
                                now().addDays(i + 1))
                            ->id();
    return fixture;
}

CourseAttempt* addAttempt(ModelContext& context, Student* student, int number)
{
    auto* attempt = context.create<CourseAttempt>(
        QStringLiteral("VORN 51%1").arg(number, 2, 10, QLatin1Char('0')), QString(),
        QStringLiteral("Fall 2025"), Decimal(3), CourseAttemptStatus::completed);
    attempt->setStudent(student);
    return attempt;
}

PlannedTerm* addPlannedTerm(ModelContext& context, Student* student, int number)
{
    auto* term = context.create<PlannedTerm>(QStringLiteral("Term %1").arg(number),
                                             now().addMonths(4 * number), StudyPace::fullTime);
    term->setStudent(student);
    return term;
}

LeavePeriod* addLeave(ModelContext& context, Student* student, int number)
{
    auto* leave = context.create<LeavePeriod>();
    leave->setRequestedDate(now().addDays(-number - 1));
    leave->setRequestedStart(now().addDays(30 + number));
    leave->setRequestedEnd(now().addDays(60 + number));
    leave->setReason(QStringLiteral("Family matter %1").arg(number));
    leave->setStudent(student);
    return leave;
}

} // namespace

class TestListFocus : public QObject {
    Q_OBJECT

public:
    // One list that keeps the focus: how to build it, show it, find it and work it down.
    struct ListUnderTest {
        QString name;
        // Adds records for rows rows of the list, and what the screen needs to be taller than the
        // window.
        std::function<Fixture(ModelContext&, int rows)> build;
        // Shows the list's screen as the advisor reaches it.
        std::function<void(TestListFocus&, const Fixture&)> show;
        // The list on the screen shown now (found again after each rebuild); null once it shows
        // no more.
        std::function<QWidget*(TestListFocus&, const Fixture&)> list;
        // The list's heading: the label in the list that reads headingText, unless heading finds it.
        QString headingText = {};
        std::function<QWidget*(TestListFocus&, const Fixture&)> heading = {};
        // Whether a control of a row is the one that starts the row's removal.
        std::function<bool(const QWidget*)> opens;
        Path path;
        // What keeps the focus once the last row has gone, when not the list itself.
        std::function<QWidget*(TestListFocus&, const Fixture&)> ownControl = {};
        QString ownControlName = {};
        // Presses the opener where Space cannot (a menu's item); none: Space.
        std::function<void(QWidget* opener)> press = {};
        // Fills in the sheet before it is saved.
        std::function<bool(QDialog*)> fill = {};
        // Typed into the screen's search before the list is worked; none: nothing typed.
        QString typed = {};
        // The rows of the shortened list; with the heading scrolled out of view (a list at the
        // foot of its page needs more rows below its heading than the window is high).
        int several = 3;
        int severalBelowHeading = 3;
        QList<Scroll> shortenedScrolls{Scroll::headingOut, Scroll::whole, Scroll::awayFromFocus};
        // How the page stands when the last of several rows is removed.
        Scroll lastRowScroll = Scroll::whole;
        QList<Scroll> emptiedScrolls{Scroll::headingOut, Scroll::whole, Scroll::awayFromFocus};
    };

private:
    TempStore m_store;
    std::unique_ptr<ModelContext> m_ctx;
    AppNavigation m_navigation;
    ShownContent m_shown{m_navigation};

    static const QList<ListUnderTest>& lists();

    // The screen shown in the detail area.
    QWidget* shownScreen() { return m_shown.content().detail()->screen(); }

    // The shown view of type T on the screen shown.
    template<typename T> T* shown()
    {
        QWidget* screen = shownScreen();
        if (auto* view = qobject_cast<T*>(screen))
            return view;
        return shownChild<T>(screen);
    }

    // The content of the student's tab shown.
    QWidget* shownTab()
    {
        auto* detail = shown<StudentDetailView>();
        return detail ? detail->currentContent() : nullptr;
    }

    // The shown view of type T in the student's tab shown (or the tab itself).
    template<typename T> T* inShownTab()
    {
        QWidget* tab = shownTab();
        if (auto* view = qobject_cast<T*>(tab))
            return view;
        return shownChild<T>(tab);
    }

    // The matter's card on the Tracker, or on the student's Advising tab.
    MatterCard* trackerCard(const Fixture& f)
    {
        auto* tracker = shown<TrackerView>();
        return tracker ? tracker->card(f.owner) : nullptr;
    }

    MatterCard* advisingCard(const Fixture& f)
    {
        auto* advising = inShownTab<StudentAdvisingView>();
        if (!advising)
            return nullptr;
        const auto cards = advising->cards();
        const auto found = std::find_if(cards.cbegin(), cards.cend(),
                                        [&f](const MatterCard* card) { return card->matterID() == f.owner; });
        return found != cards.cend() ? *found : nullptr;
    }

    // A card's tasks: the widget that holds its "Add task" and its task rows.
    static QWidget* tasksOf(const MatterCard* card)
    {
        return card && card->addTaskButton() ? card->addTaskButton()->parentWidget() : nullptr;
    }

    PartnerCard* partnerCard(const Fixture& f)
    {
        auto* partners = shown<PartnersView>();
        return partners ? partners->card(f.owner) : nullptr;
    }

    // A partner's Junior contacts: a contact's row, or the slot that stands for them, sits in it.
    QWidget* juniorContacts(const Fixture& f)
    {
        const PartnerCard* card = partnerCard(f);
        if (!card)
            return nullptr;
        for (const QUuid& contact : f.rows) {
            if (QWidget* edit = card->editButtonFor(contact))
                return edit->parentWidget()->parentWidget();
        }
        QWidget* slot = card->addButtonFor(PartnerContactType::junior);
        return slot ? slot->parentWidget()->parentWidget() : nullptr;
    }

    QWidget* headingOf(const ListUnderTest& l, const Fixture& f)
    {
        return l.heading ? l.heading(*this, f) : labelIn(l.list(*this, f), l.headingText);
    }

    // A matter card's tasks, on the Tracker or on the student's Advising tab.
    static ListUnderTest matterTasks(const QString& name,
                                     std::function<void(TestListFocus&, const Fixture&)> show,
                                     MatterCard* (TestListFocus::*card)(const Fixture&));

    QString where(const QWidget* widget, const QList<QUuid>& order) const;
    // Scrolls the page as scroll says and gives the opener of row the focus by keyboard; null (and
    // why) when the page has no room for it.
    QWidget* reachOpener(const ListUnderTest& l, const Fixture& f, const QUuid& row, Scroll scroll,
                         QScrollArea* page, QString* why);
    // Runs the list's path from opener up to the closing of its last sheet; false (and why) when a
    // sheet or confirmation did not come or could not be answered.
    bool removeRow(const ListUnderTest& l, QWidget* opener, QString* why);
    // Presses Tab (or Shift+Tab) on from; empty when the focus lands on a control of the same
    // screen that shows it, after list (or before it) when list holds the focus, else why not.
    QString tabFault(QWidget* from, bool forward, const QWidget* holdingList);

private slots:
    void initTestCase();
    void cleanup();

    void aListWorkedDownKeepsTheFocus_data();
    void aListWorkedDownKeepsTheFocus();
};

Q_DECLARE_METATYPE(Scroll)
Q_DECLARE_METATYPE(Expected)

const QList<TestListFocus::ListUnderTest>& TestListFocus::lists()
{
    using T = TestListFocus;
    using Tab = StudentDetailSection;
    const auto dashboard = [](T& t, const Fixture&) { t.m_shown.screen(SidebarSection::dashboard); };
    const auto box = [](BriefingBox* (DashboardView::*which)() const) {
        return [which](T& t, const Fixture&) -> QWidget* {
            DashboardView* view = t.shown<DashboardView>();
            return view ? (view->*which)() : nullptr;
        };
    };
    const auto tasksLink = [](T& t, const Fixture&) -> QWidget* {
        DashboardView* view = t.shown<DashboardView>();
        return view ? view->tasksBox()->headerLink() : nullptr;
    };
    const auto comingUp = [](T& t, const Fixture&) -> QWidget* {
        DashboardView* view = t.shown<DashboardView>();
        return view ? shownChild(view->tasksBox(), QStringLiteral("comingUp")) : nullptr;
    };
    const auto needsContact = [](T& t, const Fixture&) { t.m_shown.screen(SidebarSection::needsContact); };
    const auto overdueCard = [](T& t, const Fixture&) -> QWidget* {
        auto* view = t.shown<NeedsContactView>();
        for (QWidget* w = view ? view->overdueList() : nullptr; w; w = w->parentWidget()) {
            if (qobject_cast<SurfaceCard*>(w))
                return w;
        }
        return nullptr;
    };
    const auto overdueHeader = [](T& t, const Fixture&) -> QWidget* {
        auto* view = t.shown<NeedsContactView>();
        return view ? view->overdueHeader() : nullptr;
    };
    const auto tab = [](Tab which) {
        return [which](T& t, const Fixture& f) { t.m_shown.studentTab(f.student, which); };
    };
    const auto inTab = [](const QString& name) {
        return [name](T& t, const Fixture&) -> QWidget* { return shownChild(t.shownTab(), name); };
    };
    const auto logContact = [](const QWidget* w) { return isNamed(w, QStringLiteral("logContact")); };
    const auto markDone = [](const QWidget* w) { return isNamed(w, QStringLiteral("markTaskDone")); };
    const auto edit = [](const QWidget* w) { return isNamedFrom(w, QStringLiteral("edit ")); };

    // Not rows: the dashboard's unresolved matters and academic dates, whose rows nothing removes
    // in place, and Needs Contact's students on approved leave, who leave that card only when their
    // leave is changed on their own page.
    static const QList<ListUnderTest> all{
        {.name = QStringLiteral("Dashboard, Needs contact"),
         .build =
             [](ModelContext& c, int rows) {
                 const QList<QUuid> students = addOverdueStudents(c, rows);
                 addDashboardFiller(c, int(Filler::timing));
                 return Fixture{students, {}, {}};
             },
         .show = dashboard,
         .list = box(&DashboardView::contactsBox),
         .headingText = QStringLiteral("Needs contact"),
         .opens = logContact,
         .path = Path::sheetSave,
         .fill = fillInContact},
        {.name = QStringLiteral("Dashboard, Timing needs review"),
         .build =
             [](ModelContext& c, int rows) {
                 Fixture f;
                 for (int i = 0; i < rows; ++i) {
                     Student* s = addStudent(c, QStringLiteral("Review%1").arg(i), QStringLiteral("Quist"));
                     s->setTimelineReviewReason(QStringLiteral("Dec 1, 2026: Planned terms changed."));
                     f.rows << s->id();
                 }
                 addDashboardFiller(c, int(Filler::contacts));
                 return f;
             },
         .show = dashboard,
         .list = box(&DashboardView::timingBox),
         .headingText = QStringLiteral("Timing needs review"),
         .opens = [](const QWidget* w) { return isNamed(w, QStringLiteral("markReviewed")); },
         .path = Path::atOnce,
         // Nobody left to review, the box goes: its neighbour below takes the focus.
         .ownControl = [](T& t, const Fixture&) -> QWidget* {
             DashboardView* view = t.shown<DashboardView>();
             return view ? view->mattersBox()->headerLink() : nullptr;
         },
         .ownControlName = QStringLiteral("Unresolved matters' Open Tracker"),
         // Below it only the matters and the dates: five rows for room to scroll its heading away.
         .several = 5,
         .severalBelowHeading = 5,
         .emptiedScrolls = {Scroll::whole, Scroll::awayFromFocus}},
        {.name = QStringLiteral("Dashboard, tasks due today & overdue"),
         .build =
             [](ModelContext& c, int rows) {
                 return Fixture{addDashboardTasks(c, rows, 2).due, {}, {}};
             },
         .show = dashboard,
         .list = box(&DashboardView::tasksBox),
         .headingText = QStringLiteral("Tasks due today & overdue"),
         .opens = markDone,
         .path = Path::atOnce,
         .ownControl = tasksLink,
         .ownControlName = QStringLiteral("its Open Tracker")},
        {.name = QStringLiteral("Dashboard, tasks coming up"),
         .build =
             [](ModelContext& c, int rows) {
                 return Fixture{addDashboardTasks(c, 2, rows).comingUp, {}, {}};
             },
         .show = dashboard,
         .list = comingUp,
         .heading = [comingUp](T& t, const Fixture& f) { return shownChild<QLabel>(comingUp(t, f)); },
         .opens = markDone,
         .path = Path::atOnce,
         // Its last task done, the coming-up part goes: the box's own link, never a due task.
         .ownControl = tasksLink,
         .ownControlName = QStringLiteral("the box's Open Tracker")},
        {.name = QStringLiteral("Needs Contact, overdue"),
         .build = needsContactRows,
         .show = needsContact,
         .list = overdueCard,
         .heading = overdueHeader,
         .opens = logContact,
         .path = Path::sheetSave,
         .fill = fillInContact},
        {.name = QStringLiteral("Needs Contact, overdue, searched"),
         .build = needsContactRows,
         .show = needsContact,
         .list = overdueCard,
         .heading = overdueHeader,
         .opens = logContact,
         .path = Path::sheetSave,
         .ownControl = [](T& t, const Fixture&) -> QWidget* {
             auto* view = t.shown<NeedsContactView>();
             return view ? view->clearSearchButton() : nullptr;
         },
         .ownControlName = QStringLiteral("Clear search"),
         .fill = fillInContact,
         .typed = QStringLiteral("Quist")},
        {.name = QStringLiteral("Practica Planning, unassigned students"),
         .build =
             [](ModelContext& c, int rows) {
                 Fixture f;
                 for (int i = 0; i < rows; ++i)
                     f.rows << addStudent(c, QStringLiteral("Unassigned%1").arg(i), QStringLiteral("Quist"))
                                   ->id();
                 // Cards without a student in the first term's column, taller than the window.
                 const AcademicTerm term = PlanningBoard::visibleTerms(QDate::currentDate(), 0).constFirst();
                 for (int i = 0; i < 10; ++i)
                     c.create<PracticumPlacement>(PracticumKind::capstone, term.title());
                 return f;
             },
         .show = [](T& t, const Fixture&) { t.m_shown.screen(SidebarSection::practicaPlanning); },
         .list = [](T& t, const Fixture&) -> QWidget* {
             auto* board = t.shown<PracticaPlanningView>();
             return board ? shownChild(board->panel(), QStringLiteral("unassignedRows")) : nullptr;
         },
         .heading = [](T& t, const Fixture&) -> QWidget* {
             auto* board = t.shown<PracticaPlanningView>();
             return board ? labelIn(board->panel(), QStringLiteral("Unassigned students")) : nullptr;
         },
         .opens = [](const QWidget* w) { return isNamed(w, QStringLiteral("assignToTerm")); },
         .path = Path::sheetSave,
         // "Assign to term", its first term chosen from the menu the press opens.
         .press =
             [](QWidget* opener) {
                 auto* assign = qobject_cast<QToolButton*>(opener);
                 QMenu* menu = assign ? assign->menu() : nullptr;
                 if (!menu)
                     return;
                 emit menu->aboutToShow();
                 if (!menu->actions().isEmpty())
                     menu->actions().constFirst()->trigger();
             }},
        matterTasks(
            QStringLiteral("Tracker, a matter's tasks"),
            [](T& t, const Fixture&) { t.m_shown.screen(SidebarSection::tracker); }, &T::trackerCard),
        matterTasks(QStringLiteral("Advising tab, a matter's tasks"), tab(Tab::advising), &T::advisingCard),
        {.name = QStringLiteral("Degree progress, course history"),
         .build =
             [](ModelContext& c, int rows) {
                 Student* student = addStudent(c, QStringLiteral("Ines"), QStringLiteral("Varga"));
                 Fixture f{{}, student->id(), {}};
                 for (int i = 0; i < rows; ++i)
                     f.rows << addAttempt(c, student, i)->id();
                 return f;
             },
         .show = tab(Tab::degree),
         .list = inTab(QStringLiteral("courseHistorySection")),
         .headingText = QStringLiteral("Course history and plans"),
         .opens = [](const QWidget* w) { return reads(w, QStringLiteral("Edit")); },
         .path = Path::sheetDelete,
         .ownControl = [inTab](T& t, const Fixture& f) -> QWidget* {
             auto* section =
                 qobject_cast<CourseHistorySection*>(inTab(QStringLiteral("courseHistorySection"))(t, f));
             return section ? section->addButton() : nullptr;
         },
         .ownControlName = QStringLiteral("Add course attempt"),
         // The last section of its page: only a long history scrolls its heading away.
         .severalBelowHeading = 10,
         .emptiedScrolls = {Scroll::whole, Scroll::awayFromFocus}},
        {.name = QStringLiteral("Degree progress, audit decisions"),
         .build =
             [](ModelContext& c, int rows) {
                 Student* student = addStudent(c, QStringLiteral("Ines"), QStringLiteral("Varga"));
                 Fixture f{{}, student->id(), {}};
                 for (int i = 0; i < rows; ++i) {
                     auto* decision = c.create<AuditAdjustment>(AdjustmentKind::transferCredit);
                     decision->setSourceCourse(QStringLiteral("HLTH %1").arg(400 + i));
                     decision->setCredits(Decimal(3));
                     decision->setDecisionDate(now().addDays(-i - 1));
                     decision->setStudent(student);
                     f.rows << decision->id();
                 }
                 // The course history below them.
                 for (int i = 0; i < 8; ++i)
                     addAttempt(c, student, i);
                 return f;
             },
         .show = tab(Tab::degree),
         .list = inTab(QStringLiteral("auditDecisionsSection")),
         .headingText = QStringLiteral("Audit decisions & adjustments"),
         .opens = [](const QWidget* w) { return reads(w, QStringLiteral("Delete")); },
         .path = Path::confirmation,
         .ownControl = [inTab](T& t, const Fixture& f) -> QWidget* {
             auto* section =
                 qobject_cast<AuditDecisionsSection*>(inTab(QStringLiteral("auditDecisionsSection"))(t, f));
             return section ? section->addButton() : nullptr;
         },
         .ownControlName = QStringLiteral("Add decision")},
        {.name = QStringLiteral("Study & leave, planned terms"),
         .build =
             [](ModelContext& c, int rows) {
                 Student* student = addStudent(c, QStringLiteral("Ines"), QStringLiteral("Varga"));
                 Fixture f{{}, student->id(), {}};
                 for (int i = 0; i < rows; ++i)
                     f.rows << addPlannedTerm(c, student, i)->id();
                 // The leaves below them.
                 for (int i = 0; i < 3; ++i)
                     addLeave(c, student, i);
                 return f;
             },
         .show = tab(Tab::study),
         .list = inTab(QStringLiteral("plannedTerms")),
         .headingText = QStringLiteral("Planned terms"),
         .opens = edit,
         .path = Path::sheetDelete,
         .ownControl = inTab(QStringLiteral("addTermButton")),
         .ownControlName = QStringLiteral("Add term")},
        {.name = QStringLiteral("Study & leave, leaves"),
         .build =
             [](ModelContext& c, int rows) {
                 Student* student = addStudent(c, QStringLiteral("Ines"), QStringLiteral("Varga"));
                 Fixture f{{}, student->id(), {}};
                 // The planned terms above them.
                 for (int i = 0; i < 3; ++i)
                     addPlannedTerm(c, student, i);
                 for (int i = 0; i < rows; ++i)
                     f.rows << addLeave(c, student, i)->id();
                 return f;
             },
         .show = tab(Tab::study),
         // The leaves stand in the page's column, under their heading and "Add leave request".
         .list = [inTab](T& t, const Fixture& f) -> QWidget* {
             QWidget* add = inTab(QStringLiteral("addLeaveButton"))(t, f);
             return add ? add->parentWidget() : nullptr;
         },
         .headingText = QStringLiteral("Leave periods"),
         .opens = edit,
         .path = Path::sheetDelete,
         .ownControl = inTab(QStringLiteral("addLeaveButton")),
         .ownControlName = QStringLiteral("Add leave request"),
         // The last of its page, each leave a box taller than a third of the window.
         .severalBelowHeading = 4,
         .shortenedScrolls = {Scroll::headingOut, Scroll::awayFromFocus},
         .lastRowScroll = Scroll::headingOut,
         .emptiedScrolls = {Scroll::whole, Scroll::awayFromFocus}},
        {.name = QStringLiteral("Partners, a partner's Junior contacts"),
         .build =
             [](ModelContext& c, int rows) {
                 auto* partner = c.create<Partner>(QStringLiteral("Aalto Research"));
                 Fixture f{{}, {}, partner->id()};
                 for (int i = 0; i < rows; ++i) {
                     auto* contact = c.create<PartnerContact>(QStringLiteral("Junior%1 Aalto").arg(i),
                                                              PartnerContactType::junior);
                     contact->setPartner(partner);
                     f.rows << contact->id();
                 }
                 // Partners listed below it.
                 for (int i = 0; i < 4; ++i) {
                     auto* other = c.create<Partner>(QStringLiteral("Bergen Lab %1").arg(i));
                     c.create<PartnerContact>(QStringLiteral("Kofi Boateng"), PartnerContactType::other)
                         ->setPartner(other);
                 }
                 return f;
             },
         .show = [](T& t, const Fixture&) { t.m_shown.screen(SidebarSection::partners); },
         .list = [](T& t, const Fixture& f) { return t.juniorContacts(f); },
         .heading = [](T& t, const Fixture& f) -> QWidget* {
             PartnerCard* card = t.partnerCard(f);
             return card ? card->contactsHeader() : nullptr;
         },
         .opens = [](const QWidget* w) { return isNamed(w, QStringLiteral("contactDelete")); },
         .path = Path::confirmation,
         .ownControl = [](T& t, const Fixture& f) -> QWidget* {
             PartnerCard* card = t.partnerCard(f);
             return card ? card->addButtonFor(PartnerContactType::junior) : nullptr;
         },
         .ownControlName = QStringLiteral("the slot's Add")},
    };
    return all;
}

TestListFocus::ListUnderTest
TestListFocus::matterTasks(const QString& name, std::function<void(TestListFocus&, const Fixture&)> show,
                           MatterCard* (TestListFocus::*card)(const Fixture&))
{
    const auto part = [card](QWidget* (*of)(const MatterCard*)) {
        return [card, of](TestListFocus& t, const Fixture& f) -> QWidget* {
            const MatterCard* shown = (t.*card)(f);
            return shown ? of(shown) : nullptr;
        };
    };
    return {.name = name,
            .build = addMatterTasks,
            .show = std::move(show),
            .list = part(&tasksOf),
            .heading = part([](const MatterCard* c) -> QWidget* { return c->tasksHeader(); }),
            .opens = [](const QWidget* w) { return isNamedFrom(w, QStringLiteral("delete-")); },
            .path = Path::confirmation,
            .ownControl = part([](const MatterCard* c) -> QWidget* { return c->addTaskButton(); }),
            .ownControlName = QStringLiteral("Add task")};
}

void TestListFocus::initTestCase()
{
    QApplication::setStyle(new AppStyle);
    m_ctx = m_store.open();
    QVERIFY(m_ctx);
    m_shown.setContext(m_ctx.get());
    // The dashboard's last box: academic dates of the next days.
    QVERIFY(AcademicEvent::saveAll(caseload::academicDates()));
}

void TestListFocus::cleanup()
{
    m_shown.reset();
    removeAll<PracticumPlacement, PlacementPlan, Interaction, AdvisingTask, MatterEvent, AdvisingMatter,
              CourseAttempt, AuditAdjustment, PlannedTerm, LeavePeriod, PartnerContact, Partner, Student>(
        *m_ctx);
    QVERIFY(m_ctx->save());
}

QString TestListFocus::where(const QWidget* widget, const QList<QUuid>& order) const
{
    QString text = describe(widget);
    if (!widget)
        return text;
    const QList<QUuid> records = recordsOf(widget);
    if (const qsizetype row = records.isEmpty() ? -1 : order.indexOf(records.last()); row >= 0)
        text += QStringLiteral(" of row %1").arg(row + 1);
    return text;
}

QWidget* TestListFocus::reachOpener(const ListUnderTest& l, const Fixture& f, const QUuid& row, Scroll scroll,
                                    QScrollArea* page, QString* why)
{
    QScrollBar* bar = page->verticalScrollBar();
    const int height = page->viewport()->height();
    const auto opener = [&] { return controlOf(l.list(*this, f), row, l.opens); };
    // The heading and the rows of the list, on the page.
    const auto span = [&](const QWidget* list, const QWidget* heading) {
        QRect all = onPage(page, heading);
        for (const QUuid& record : f.rows) {
            for (const QWidget* w : heldBy(list, record))
                all |= onPage(page, w);
        }
        return all;
    };
    const QString tooShort = QStringLiteral("the page is too short: ");
    if (scroll == Scroll::awayFromFocus) {
        QWidget* control = opener();
        if (!control) {
            *why = QStringLiteral("the row has no control to start with");
            return nullptr;
        }
        control->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        // The whole row out of view: above it when it stands below the window's first height,
        // else just below it.
        const auto rowPlace = [&] {
            QRect place;
            for (const QWidget* w : heldBy(l.list(*this, f), row))
                place |= onPage(page, w);
            return place;
        };
        const QRect place = rowPlace();
        bar->setValue(place.top() >= height ? 0 : place.top() + place.height());
        QCoreApplication::processEvents();
        if (!control->hasFocus() || !showsNone(page, rowPlace())) {
            *why = tooShort + QStringLiteral("the row cannot go out of view");
            return nullptr;
        }
        return control;
    }

    // Placed again while a lazy list measures the rows it builds on the way.
    for (int pass = 0; pass < 3; ++pass) {
        QWidget* control = opener();
        QWidget* list = l.list(*this, f);
        QWidget* heading = headingOf(l, f);
        if (!control || !heading) {
            *why = control ? QStringLiteral("the list has no heading")
                           : QStringLiteral("the row has no control");
            return nullptr;
        }
        const QRect c = onPage(page, control);
        const QRect h = onPage(page, heading);
        const QRect whole = span(list, heading);
        int value = bar->value();
        if (scroll == Scroll::headingOut)
            value = std::max(h.top() + h.height(), c.center().y() - height / 2);
        else if (!showsWhole(page, whole))
            value = whole.top() - 8;
        bar->setValue(std::clamp(value, 0, bar->maximum()));
        QCoreApplication::processEvents();
    }
    QWidget* control = opener();
    if (!control) {
        *why = QStringLiteral("the row is no longer shown");
        return nullptr;
    }
    const QRect h = onPage(page, headingOf(l, f));
    if (scroll == Scroll::headingOut && !showsNone(page, h)) {
        *why = tooShort + QStringLiteral("the heading cannot scroll out of view (%1 px of scrolling, the "
                                         "heading ends at %2)")
                              .arg(bar->maximum())
                              .arg(h.top() + h.height());
        return nullptr;
    }
    if (scroll == Scroll::whole && !showsWhole(page, span(l.list(*this, f), headingOf(l, f)))) {
        *why = QStringLiteral("the list is taller than the window");
        return nullptr;
    }
    if (!showsWhole(page, onPage(page, control))) {
        *why = QStringLiteral("the row's control is not in view");
        return nullptr;
    }
    control->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    return control;
}

bool TestListFocus::removeRow(const ListUnderTest& l, QWidget* opener, QString* why)
{
    QWidget* window = opener->window();
    if (l.press)
        l.press(opener);
    else
        QTest::keyClick(opener, Qt::Key_Space);
    enum class Step { confirm, sheetDelete, sheetSave };
    QList<Step> steps;
    switch (l.path) {
    case Path::atOnce:
        break;
    case Path::confirmation:
        steps = {Step::confirm};
        break;
    case Path::sheetDelete:
        steps = {Step::sheetDelete, Step::confirm};
        break;
    case Path::sheetSave:
        steps = {Step::sheetSave};
        break;
    }
    for (const Step step : std::as_const(steps)) {
        const auto shownDialog = [] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            return dialog && QApplication::activeWindow() == dialog ? dialog : nullptr;
        };
        if (!QTest::qWaitFor([&] {
                return shownDialog() && (step != Step::confirm || qobject_cast<AlertBox*>(shownDialog()));
            })) {
            *why = step == Step::confirm ? QStringLiteral("no confirmation came")
                                         : QStringLiteral("no sheet came");
            return false;
        }
        QDialog* dialog = shownDialog();
        auto* box = qobject_cast<AlertBox*>(dialog);
        if (box && step != Step::confirm) {
            *why = QStringLiteral("a message came instead of the sheet: ") + box->text() + u' ' +
                   box->informativeText();
            return false;
        }
        QAbstractButton* pressed = nullptr;
        switch (step) {
        case Step::confirm:
            for (QAbstractButton* b : box->buttons()) {
                if (box->buttonRole(b) == QMessageBox::DestructiveRole)
                    pressed = b;
            }
            break;
        case Step::sheetDelete:
            pressed = button(dialog, QStringLiteral("Delete"));
            break;
        case Step::sheetSave:
            if (l.fill && !l.fill(dialog)) {
                *why = QStringLiteral("the sheet could not be filled in");
                return false;
            }
            pressed = defaultButton(dialog);
            break;
        }
        if (!pressed || !pressed->isEnabled()) {
            *why = QStringLiteral("the button to go on is missing or disabled");
            return false;
        }
        QTest::mouseClick(pressed, Qt::LeftButton);
        if (step == Step::sheetDelete)
            continue; // its confirmation comes over it
        (void)QTest::qWaitFor(
            [dialog = QPointer<QDialog>(dialog)] { return !dialog || !dialog->isVisible(); });
    }
    if (!QTest::qWaitFor([] { return !QApplication::activeModalWidget(); })) {
        *why = QStringLiteral("a sheet stayed open");
        return false;
    }
    giveActivationBack(window);
    return true;
}

QString TestListFocus::tabFault(QWidget* from, bool forward, const QWidget* holdingList)
{
    QTest::keyClick(from, Qt::Key_Tab, forward ? Qt::NoModifier : Qt::ShiftModifier);
    QCoreApplication::processEvents();
    QWidget* to = QApplication::focusWidget();
    const QString moved = (forward ? QStringLiteral("Tab") : QStringLiteral("Shift+Tab")) +
                          QStringLiteral(" from ") + describe(from) + QStringLiteral(" goes to ") +
                          describe(to);
    QWidget* screen = shownScreen();
    if (!to || to == from)
        return moved + QStringLiteral(", nowhere else");
    const bool lastStop = !hasStopBeyond(screen, from, forward);
    if (m_shown.inSidebar(to) && !lastStop)
        return moved + QStringLiteral(", in the sidebar");
    if ((!screen || !screen->isAncestorOf(to)) && !lastStop)
        return moved + QStringLiteral(", off the screen");
    if (lastStop)
        return {};
    if (!to->isVisible())
        return moved + QStringLiteral(", which is hidden");
    if (qobject_cast<QAbstractScrollArea*>(to) || !(to->focusPolicy() & Qt::TabFocus))
        return moved + QStringLiteral(", which shows no focus");
    if (holdingList && !(forward ? followsList(inWindow(to), inWindow(holdingList))
                                 : followsList(inWindow(holdingList), inWindow(to)))) {
        return moved + (forward ? QStringLiteral(", which does not follow the list")
                                : QStringLiteral(", which does not precede the list"));
    }
    return {};
}

void TestListFocus::aListWorkedDownKeepsTheFocus_data()
{
    QTest::addColumn<int>("which");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("removed"); // the index of the row removed, in the order shown
    QTest::addColumn<Scroll>("scroll");
    QTest::addColumn<Expected>("expected");
    QTest::addColumn<QSize>("size");

    const QSize window(1042, 619);
    const auto add = [](int which, int rows, int removed, Scroll scroll, QSize size) {
        const ListUnderTest& l = lists().at(which);
        const Expected expected = rows == 1 ? (l.ownControl ? Expected::ownControl : Expected::listItself)
                                  : removed + 1 < rows ? Expected::nextRow
                                                       : Expected::rowBefore;
        const QString what = rows == 1 ? QStringLiteral("its only row removed")
                                       : QStringLiteral("row %1 of %2 removed").arg(removed + 1).arg(rows);
        const QString how = scroll == Scroll::headingOut ? QStringLiteral("heading out of view")
                            : scroll == Scroll::whole    ? QStringLiteral("shown whole")
                                                         : QStringLiteral("scrolled away from the focus");
        const QString focus = expected == Expected::nextRow      ? QStringLiteral("the next row")
                              : expected == Expected::rowBefore  ? QStringLiteral("the row before")
                              : expected == Expected::ownControl ? l.ownControlName
                                                                 : QStringLiteral("the list itself");
        QString name = l.name + QStringLiteral(": ") + what + QStringLiteral(", ") + how;
        if (size != QSize(1042, 619))
            name += QStringLiteral(", %1x%2").arg(size.width()).arg(size.height());
        name += QStringLiteral(" \u2192 ") + focus;
        QTest::newRow(qPrintable(name)) << which << rows << removed << scroll << expected << size;
    };
    for (int i = 0; i < lists().size(); ++i) {
        const ListUnderTest& l = lists().at(i);
        for (const Scroll scroll : l.shortenedScrolls)
            add(i, scroll == Scroll::headingOut ? l.severalBelowHeading : l.several, 1, scroll, window);
        const int last = l.lastRowScroll == Scroll::headingOut ? l.severalBelowHeading : l.several;
        if (last > 2 || !l.shortenedScrolls.contains(l.lastRowScroll))
            add(i, last, last - 1, l.lastRowScroll, window);
        for (const Scroll scroll : l.emptiedScrolls)
            add(i, 1, 0, scroll, window);
    }
    const auto named = [](const QString& name) {
        for (int i = 0; i < lists().size(); ++i) {
            if (lists().at(i).name == name)
                return i;
        }
        qFatal("No list is named %s", qPrintable(name));
    };
    // A long card: the 9th of 12 tasks, the card's heading far above the window.
    for (const QString& name :
         {QStringLiteral("Tracker, a matter's tasks"), QStringLiteral("Advising tab, a matter's tasks")})
        add(named(name), 12, 8, Scroll::headingOut, window);
    const QSize large(1600, 900);
    add(named(QStringLiteral("Dashboard, tasks due today & overdue")), 1, 0, Scroll::whole, large);
    add(named(QStringLiteral("Needs Contact, overdue")), 1, 0, Scroll::whole, large);
    add(named(QStringLiteral("Study & leave, planned terms")), 1, 0, Scroll::whole, large);
}

void TestListFocus::aListWorkedDownKeepsTheFocus()
{
    QFETCH(int, which);
    QFETCH(int, rows);
    QFETCH(int, removed);
    QFETCH(Scroll, scroll);
    QFETCH(Expected, expected);
    QFETCH(QSize, size);
    const ListUnderTest& l = lists().at(which);
    const Fixture f = l.build(*m_ctx, rows);
    QVERIFY(m_ctx->save());

    m_shown.content(size);
    l.show(*this, f);
    QWidget* list = l.list(*this, f);
    QVERIFY2(list, "the list is not on the screen");
    QTRY_COMPARE(QApplication::activeWindow(), list->window());
    QWidget* window = list->window();
    if (!l.typed.isEmpty()) {
        auto* search = shownChild<SearchField>(shownScreen());
        QVERIFY(search);
        search->lineEdit()->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(search->lineEdit(), l.typed);
        QTRY_COMPARE(search->text(), l.typed);
        list = l.list(*this, f);
    }
    QScrollArea* page = scrollerOf(list);
    QVERIFY(page);
    QTRY_COMPARE(int(shownOrder(l.list(*this, f), f.rows).size()), rows);
    const QList<QUuid> order = shownOrder(l.list(*this, f), f.rows);
    const QUuid gone = order.at(removed);
    const QUuid successor = expected == Expected::nextRow     ? order.at(removed + 1)
                            : expected == Expected::rowBefore ? order.at(removed - 1)
                                                              : QUuid();

    QString why;
    QWidget* opener = reachOpener(l, f, gone, scroll, page, &why);
    QVERIFY2(opener, qPrintable(why));
    QVERIFY2(opener->hasFocus(), qPrintable(describe(QApplication::focusWidget())));
    QScrollBar* bar = page->verticalScrollBar();
    const int scrolled = bar->value();
    const int range = bar->maximum();
    // Where the list's top stands in the window: a change above it (a note grown) may scroll the
    // page by as much, so that what the advisor sees stays put. Null once the list shows no more.
    const auto listTop = [&]() -> std::optional<int> {
        QWidget* now = l.list(*this, f);
        return now ? std::optional(now->mapTo(page->viewport(), QPoint()).y()) : std::nullopt;
    };
    const std::optional<int> stood = listTop();

    QVERIFY2(removeRow(l, opener, &why), qPrintable(why));
    QTRY_VERIFY2(heldBy(l.list(*this, f), gone).isEmpty(), "the row is still listed");

    const auto focusFault = [&]() -> QString {
        QWidget* focus = QApplication::focusWidget();
        QWidget* now = l.list(*this, f);
        const QString on = QStringLiteral("the focus is on ") + where(focus, order);
        switch (expected) {
        case Expected::nextRow:
        case Expected::rowBefore: {
            if (!focus || !now || !now->isAncestorOf(focus))
                return on + QStringLiteral(", outside the list");
            const QList<QUuid> records = recordsOf(focus);
            if (records.isEmpty() || records.last() != successor)
                return on + QStringLiteral(", not on row %1").arg(order.indexOf(successor) + 1);
            if (deletesRecord(focus))
                return on + QStringLiteral(", which deletes its row");
            if (!(focus->focusPolicy() & Qt::TabFocus))
                return on + QStringLiteral(", which Tab does not reach");
            return {};
        }
        case Expected::ownControl:
            return focus && focus == l.ownControl(*this, f) ? QString()
                                                            : on + u", not on " + l.ownControlName;
        case Expected::listItself:
            return focus && focus == now ? QString() : on + QStringLiteral(", not on the list itself");
        }
        return {};
    };
    (void)QTest::qWaitFor([&] { return focusFault().isEmpty(); }, 2000);
    QTest::qWait(20); // the sheet's presenter has done its part
    QStringList faults;
    // Where the page lost more below than it had left to show, it ends where it can, as close as it can.
    // Scrolled away from the focus, the page stays where the advisor left it: its scroll bar where it
    // was, whatever grew above the list (what shows there is not the list).
    const bool atEnd = bar->value() == bar->maximum();
    const std::optional<int> top = scroll == Scroll::awayFromFocus ? std::nullopt : listTop();
    if (top ? *top != *stood && !(atEnd && *top > *stood)
            : bar->value() != scrolled && !(atEnd && scrolled > bar->value())) {
        faults << QStringLiteral("the page moved: the list's top from %1 to %2 in the window, the scroll bar "
                                 "from %3 of %4 to %5 of %6")
                      .arg(*stood)
                      .arg(listTop() ? QString::number(*listTop()) : QStringLiteral("nowhere"))
                      .arg(scrolled)
                      .arg(range)
                      .arg(bar->value())
                      .arg(bar->maximum());
    }
    if (const QString fault = focusFault(); !fault.isEmpty())
        faults << fault;
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));

    // Tab and Shift+Tab stay on the screen; from a list that holds the focus, they go to what
    // follows it and what precedes it.
    const QPointer<QWidget> focused = QApplication::focusWidget();
    const QWidget* holding = expected == Expected::listItself ? focused.data() : nullptr;
    for (const bool forward : {true, false}) {
        QVERIFY2(focused, "the focused control went when Tab was pressed");
        focused->setFocus(Qt::OtherFocusReason);
        if (const QString fault = tabFault(focused, forward, holding); !fault.isEmpty())
            faults << fault;
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));

    // Space and Return act on the focused row alone: on nothing once the list is empty.
    QList<QUuid> left = order;
    left.removeOne(gone);
    for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Return}) {
        if (!focused || !focused->isVisible())
            break; // the press before took it away: its row left, or the screen changed
        focused->setFocus(Qt::OtherFocusReason);
        QSet<QUuid> mayChange;
        if (const QList<QUuid> records = recordsOf(focused);
            !records.isEmpty() && left.contains(records.last()))
            mayChange.insert(records.last());
        const QString pressed = where(focused, order);
        const Fingerprint before = fingerprint(*m_ctx);
        pressClosingMenus(focused, key);
        dismissAnything(window);
        const QSet<QUuid> changed = changedBetween(before, fingerprint(*m_ctx));
        QStringList others;
        for (const QUuid& record : changed - mayChange) {
            others << (order.contains(record) ? QStringLiteral("row %1").arg(order.indexOf(record) + 1)
                                              : QStringLiteral("a record outside the list"));
        }
        QVERIFY2(others.isEmpty(),
                 qPrintable((key == Qt::Key_Space ? QStringLiteral("Space") : QStringLiteral("Return")) +
                            QStringLiteral(" on ") + pressed + QStringLiteral(" changed ") +
                            others.join(QStringLiteral(", "))));
    }
}

QTEST_MAIN(TestListFocus)
#include "tst_listfocus.moc"
