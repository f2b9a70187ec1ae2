// views.controls: the controls that change what a whole screen shows, used as a user would on the
// synthetic caseloads of bench::caseloadSizes() (ORVANE_BENCH_STUDENTS=10000 for one), drawn
// offscreen in a window of the application's opening size. The planning board's arrows and
// "Next 3 terms", its unassigned panel's kind switch and search, the Tracker's switch and
// filters, the Students search, the Needs Contact switch and search, the Dashboard's "View all"
// and scope, and the student search of the Quick Add window.
//
// Each control runs in a child process of its own (--click-control), with the screen built and
// drawn first; a click is timed from the click (or the first key typed) until the screen has
// redrawn and every animation the click started has finished and been drawn:
// - ms (the median), best_ms, worst_ms and first_ms over the runs; a control that alternates
//   between two states (a switch on and off, a search typed and cleared) also reports each
//   state's median as "<state>_ms";
// - redraw_ms: until the first frame after the click was drawn (a search's includes its 0.15 s
//   debounce);
// - cpu_ms: the main thread's processor time over the whole click, the animation's frames
//   included: what the click costs whatever the animation's length;
// - rss_before_mb (the screen drawn), rss_first_mb (after the first click), rss_after_mb (after
//   the last) and peak_rss_mb.
// The parent stops a child whose screen or one click takes over the limit (limitMs(), 60 s by
// default) or whose resident memory passes ORVANE_BENCH_RSS_LIMIT_MB (4,096 MB by default), and
// reports the control as skipped with the figure it was stopped at. ORVANE_BENCH_SECTIONS (section
// or window titles) and ORVANE_BENCH_CONTROLS (control names, comma-separated) pick some of the
// controls.

#include "GeneratedCaseload.h"
#include "ScreenWindow.h"
#include "bench.h"

#include "app/views/DetailArea.h"
#include "app/views/QuickAddWindow.h"
#include "app/views/SectionScreens.h"
#include "app/views/StackedSection.h"
#include "dashboard/views/BriefingParts.h"
#include "dashboard/views/DashboardView.h"
#include "interactions/views/NeedsContactView.h"
#include "interactions/views/QuickAddView.h"
#include "matters/views/TrackerView.h"
#include "model/Student.h"
#include "placements/views/PracticaPlanningView.h"
#include "placements/views/SegmentedPicker.h"
#include "placements/views/UnassignedPanel.h"
#include "students/views/StudentsView.h"
#include "ui/LinkButton.h"
#include "ui/SearchField.h"
#include "ui/Theme.h"
#include "ui/ToggleSwitch.h"

#include <QAbstractAnimation>
#include <QAbstractButton>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <map>

namespace {

using bench::Environment;
using bench::settle;
using bench::Window;

constexpr int runs = 5;

// One action of the user on a shown screen. A step with a key is timed and reported under that
// key; one without only brings the screen back so that the next timed step changes something.
struct Step {
    QString key;
    std::function<void()> act;
};

// What a control's child has at hand: the store, the environment and the window.
struct Bench {
    ModelContext& ctx;
    Environment environment;
    Window window;
    // The window the steps redraw: the main window's stand-in, or a window of the control's own.
    QWidget* drawn = &window.window;

    explicit Bench(ModelContext& context)
        : ctx(context)
        , environment(context)
    {}
};

struct Control {
    // The sidebar section whose screen holds the control; none for a control of another window.
    std::optional<SidebarSection> section;
    QString name;
    // Builds the screen, draws it in the window and returns the steps of one run, in order.
    std::function<std::vector<Step>(Bench&)> setUp;
    // The title of the control's own window, when it is not in a section.
    QString window = {};
};

// The section's or the window's title, as ORVANE_BENCH_SECTIONS and the result line name it.
QString placeOf(const Control& c)
{
    return c.section ? title(*c.section) : c.window;
}

// The screen's own view inside its section's wrapper.
template<typename View> View* viewOf(QWidget* screen)
{
    if (auto* stacked = qobject_cast<StackedSection*>(screen))
        return qobject_cast<View*>(stacked->content());
    return qobject_cast<View*>(screen);
}

// Builds the section's screen as the main window does and draws it.
template<typename View> View* show(Bench& b, SidebarSection section)
{
    QWidget* screen = makeSectionScreen(section, b.environment.env);
    b.window.draw(screen);
    return viewOf<View>(screen);
}

// Types text into the field, as a user who clicked into it, and returns once its debounce has
// delivered it.
void type(SearchField* field, const QString& text)
{
    field->lineEdit()->setFocus(Qt::MouseFocusReason);
    QSignalSpy delivered(field, &SearchField::textChanged);
    QTest::keyClicks(field->lineEdit(), text);
    if (delivered.isEmpty())
        delivered.wait(5'000);
}

// The field's clear button, which delivers at once.
void clear(SearchField* field)
{
    field->clearButton()->click();
}

std::vector<Step> searchSteps(SearchField* field, const QString& fragment)
{
    return {{QStringLiteral("type"), [field, fragment] { type(field, fragment); }},
            {QStringLiteral("clear"), [field] { clear(field); }}};
}

// Picks the entry of a picker as its pop-up list does.
void pick(QComboBox* picker, int index)
{
    picker->setCurrentIndex(index);
    emit picker->activated(index);
}

std::vector<Step> pickerSteps(QComboBox* picker, const QString& key, int index)
{
    return {{key, [picker, index] { pick(picker, index); }},
            {QStringLiteral("all"), [picker] { pick(picker, 0); }}};
}

std::vector<Step> switchSteps(QAbstractButton* toggle)
{
    return {{QStringLiteral("on"), [toggle] { toggle->click(); }},
            {QStringLiteral("off"), [toggle] { toggle->click(); }}};
}

// A fragment of a student's name, as an advisor would type it.
QString nameFragment(ModelContext& ctx, int length = 4)
{
    const QList<Student*> students = ctx.fetchOrEmpty<Student>();
    return students.isEmpty() ? QStringLiteral("an") : students.first()->lastName().left(length);
}

// The Quick Add window, opened over the main window as its menu command does, and drawn.
QuickAddView* showQuickAdd(Bench& b)
{
    auto* window = new QuickAddWindow(&b.window.window);
    window->showForm(b.environment.env);
    window->show();
    settle();
    window->grab();
    b.drawn = window;
    return qobject_cast<QuickAddView*>(window->content());
}

const std::vector<Control>& controls()
{
    using S = SidebarSection;
    static const std::vector<Control> all{
        // The arrows alternate with the opposite move, so that every click moves the window.
        {S::practicaPlanning, QStringLiteral("Earlier terms"),
         [](Bench& b) -> std::vector<Step> {
             auto* view = show<PracticaPlanningView>(b, S::practicaPlanning);
             return {{QStringLiteral("earlier"), [view] { view->earlierButton()->click(); }},
                     {QString(), [view] { view->laterButton()->click(); }}};
         }},
        {S::practicaPlanning, QStringLiteral("Later terms"),
         [](Bench& b) -> std::vector<Step> {
             auto* view = show<PracticaPlanningView>(b, S::practicaPlanning);
             return {{QStringLiteral("later"), [view] { view->laterButton()->click(); }},
                     {QString(), [view] { view->earlierButton()->click(); }}};
         }},
        {S::practicaPlanning, QStringLiteral("Next 3 terms"),
         [](Bench& b) -> std::vector<Step> {
             auto* view = show<PracticaPlanningView>(b, S::practicaPlanning);
             return {{QString(), [view] { view->laterButton()->click(); }},
                     {QStringLiteral("next"), [view] { view->nextTermsButton()->click(); }}};
         }},
        {S::practicaPlanning, QStringLiteral("Unassigned kind"),
         [](Bench& b) -> std::vector<Step> {
             auto* view = show<PracticaPlanningView>(b, S::practicaPlanning);
             SegmentedPicker* kind = view->panel()->kindPicker();
             return {{QStringLiteral("coop"), [kind] { kind->segment(1)->click(); }},
                     {QStringLiteral("capstone"), [kind] { kind->segment(0)->click(); }}};
         }},
        {S::practicaPlanning, QStringLiteral("Unassigned search"),
         [](Bench& b) {
             auto* view = show<PracticaPlanningView>(b, S::practicaPlanning);
             return searchSteps(view->panel()->searchField(), nameFragment(b.ctx));
         }},
        {S::tracker, QStringLiteral("Include resolved and cancelled"),
         [](Bench& b) { return switchSteps(show<TrackerView>(b, S::tracker)->includeClosedToggle()); }},
        {S::tracker, QStringLiteral("Category"),
         [](Bench& b) {
             return pickerSteps(show<TrackerView>(b, S::tracker)->categoryPicker(), QStringLiteral("pick"),
                                1);
         }},
        {S::tracker, QStringLiteral("Status"),
         [](Bench& b) {
             return pickerSteps(show<TrackerView>(b, S::tracker)->statusPicker(), QStringLiteral("pick"), 1);
         }},
        {S::tracker, QStringLiteral("Search"),
         [](Bench& b) {
             return searchSteps(show<TrackerView>(b, S::tracker)->searchField(), nameFragment(b.ctx));
         }},
        {S::students, QStringLiteral("Search"),
         [](Bench& b) {
             return searchSteps(show<StudentsView>(b, S::students)->searchField(), nameFragment(b.ctx));
         }},
        {S::needsContact, QStringLiteral("Include not enrolled"),
         [](Bench& b) { return switchSteps(show<NeedsContactView>(b, S::needsContact)->includeSwitch()); }},
        {S::needsContact, QStringLiteral("Search"),
         [](Bench& b) {
             return searchSteps(show<NeedsContactView>(b, S::needsContact)->searchField(),
                                nameFragment(b.ctx));
         }},
        // "View all" changes the section: the main window's detail area replaces the Dashboard by
        // Needs Contact, which fades in. The Dashboard is then selected again, untimed.
        {S::dashboard, QStringLiteral("View all"),
         [](Bench& b) -> std::vector<Step> {
             b.environment.navigation.setSection(S::dashboard);
             auto* area = new DetailArea(b.environment.env);
             b.window.draw(area);
             AppNavigation* navigation = &b.environment.navigation;
             return {{QStringLiteral("view_all"),
                      [area] {
                          if (auto* dashboard = viewOf<DashboardView>(area->screen()))
                              dashboard->contactsBox()->headerLink()->click();
                      }},
                     {QString(), [navigation] { navigation->setSection(S::dashboard); }}};
         }},
        {S::dashboard, QStringLiteral("Scope"),
         [](Bench& b) -> std::vector<Step> {
             QComboBox* scope = show<DashboardView>(b, S::dashboard)->scopePicker();
             return {{QStringLiteral("all"), [scope] { pick(scope, 1); }},
                     {QStringLiteral("enrolled"), [scope] { pick(scope, 0); }}};
         }},
        // Results follow every key typed (no debounce): one letter, then a fragment of five.
        {std::nullopt, QStringLiteral("Search"),
         [](Bench& b) -> std::vector<Step> {
             QLineEdit* search = showQuickAdd(b)->searchEdit();
             const QString fragment = nameFragment(b.ctx, 5);
             const auto typed = [search](const QString& text) {
                 return [search, text] {
                     search->setFocus(Qt::MouseFocusReason);
                     QTest::keyClicks(search, text);
                 };
             };
             const auto clear = [search] { search->clear(); };
             return {{QStringLiteral("letter"), typed(fragment.left(1))},
                     {QStringLiteral("clear"), clear},
                     {QStringLiteral("five_letters"), typed(fragment)},
                     {QStringLiteral("clear"), clear}};
         },
         QStringLiteral("Quick Add")},
    };
    return all;
}

// The controls to measure: those of the sections (or windows) chosen, and of ORVANE_BENCH_CONTROLS
// when set.
std::vector<const Control*> chosenControls()
{
    const QStringList named = qEnvironmentVariable("ORVANE_BENCH_CONTROLS").split(u',', Qt::SkipEmptyParts);
    const QStringList places = qEnvironmentVariable("ORVANE_BENCH_SECTIONS").split(u',', Qt::SkipEmptyParts);
    std::vector<const Control*> out;
    for (const Control& c : controls()) {
        const bool placeChosen = c.section ? bench::sections().contains(*c.section)
                                           : places.isEmpty() || places.contains(c.window);
        if (placeChosen && (named.isEmpty() || named.contains(c.name)))
            out.push_back(&c);
    }
    return out;
}

double threadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

double rssMb(const char* field = "VmRSS:")
{
    return bench::statusKb(field) / 1024.0;
}

// Whether an animation under widget is running (endless ones, such as a spinner's, aside).
bool animating(const QWidget& widget)
{
    for (const QAbstractAnimation* a : widget.findChildren<QAbstractAnimation*>()) {
        if (a->state() == QAbstractAnimation::Running && a->loopCount() >= 0)
            return true;
    }
    return false;
}

struct Sample {
    double ms = 0;
    double redrawMs = 0;
    double cpuMs = 0;
};

// Does step and waits until the window has redrawn and every animation has finished and been
// drawn.
Sample perform(QWidget& window, const Step& step)
{
    QElapsedTimer clock;
    clock.start();
    const double cpu = threadCpuMs();
    step.act();
    settle();
    window.grab();
    Sample s;
    s.redrawMs = clock.nsecsElapsed() / 1e6;
    // The animation's frames come from its timer; an animation that outlasts the limit is cut off.
    while (animating(window) && clock.elapsed() < bench::limitMs()) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    settle();
    window.grab();
    s.ms = clock.nsecsElapsed() / 1e6;
    s.cpuMs = threadCpuMs() - cpu;
    return s;
}

// Tells the parent that a stage is done (so that its limit starts again).
void progress(const char* stage)
{
    std::printf("%s\n", stage);
    std::fflush(stdout);
}

QString mbJson(const char* key, double mb)
{
    return QStringLiteral("\"%1\":%2").arg(QLatin1String(key)).arg(mb, 0, 'f', 1);
}

QString controlJson(const Control& c)
{
    return QStringLiteral("\"%1\":\"%2\",\"control\":\"%3\"")
        .arg(c.section ? QStringLiteral("section") : QStringLiteral("window"), placeOf(c), c.name);
}

// The parent side for one control at one size: runs the child, stops it at the limit or the memory
// ceiling, and passes its line on (or reports it skipped).
void runControl(const Control& c, int students, const QString& store, const QProcessEnvironment& environment)
{
    const int ceilingSetting = qEnvironmentVariableIntValue("ORVANE_BENCH_RSS_LIMIT_MB");
    const double ceilingMb = ceilingSetting > 0 ? ceilingSetting : 4096;
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--click-control"), store, QString::number(students), placeOf(c), c.name});
    if (!child.waitForStarted())
        return;
    QFile status(QStringLiteral("/proc/%1/status").arg(child.processId()));
    QElapsedTimer stage;
    stage.start();
    int stagesDone = 0;
    QByteArray output;
    QString why;
    double rss = 0; // the child's, when last seen
    while (child.state() != QProcess::NotRunning) {
        child.waitForReadyRead(100);
        const QByteArray more = child.readAllStandardOutput();
        if (const qsizetype lines = more.count('\n'); lines > 0) {
            stagesDone += int(lines);
            stage.restart();
        }
        output += more;
        if (status.open(QIODevice::ReadOnly)) {
            for (const QByteArray& line : status.readAll().split('\n')) {
                if (line.startsWith("VmRSS:"))
                    rss = line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
            }
            status.close();
        }
        if (rss > ceilingMb)
            why = QStringLiteral("over %1 MB").arg(ceilingMb, 0, 'f', 0);
        else if (stage.elapsed() > bench::limitMs())
            why = QStringLiteral("over %1 s").arg(bench::limitMs() / 1000, 0, 'f', 0);
        if (!why.isEmpty()) {
            child.kill();
            child.waitForFinished(-1);
            break;
        }
    }
    output += child.readAllStandardOutput();
    if (why.isEmpty()) {
        const QByteArray last = output.trimmed().split('\n').constLast();
        if (child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0 && last.startsWith('{')) {
            std::printf("%s\n", last.constData());
            std::fflush(stdout);
            return;
        }
        why = child.exitStatus() == QProcess::CrashExit ? QStringLiteral("crashed")
                                                        : QStringLiteral("failed (%1)").arg(child.exitCode());
    }
    // The first stage is the screen's building and first drawing, each one after it a click.
    const QString at =
        stagesDone == 0 ? QStringLiteral("showing the screen") : QStringLiteral("click %1").arg(stagesDone);
    bench::report(
        QStringLiteral("views.controls"), students, 0,
        controlJson(c) + u',' + bench::skippedJson(why) +
            QStringLiteral(",\"stopped_at\":\"%1\",\"stopped_after_ms\":%2,").arg(at).arg(stage.elapsed()) +
            mbJson("rss_at_stop_mb", rss));
}

void controlsAt(int students)
{
    const std::vector<const Control*> chosen = chosenControls();
    if (chosen.empty())
        return;
    QTemporaryDir dir;
    const QString store = dir.filePath(QStringLiteral("default.store"));
    if (!bench::writeCaseloadStore(store, students))
        return;
    // The children keep their settings (the feature tour seen) in the temporary folder.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"})
        environment.insert(QString::fromLatin1(variable), dir.path());
    for (const Control* c : chosen)
        runControl(*c, students, store, environment);
}

} // namespace

namespace bench {

// --click-control PATH N PLACE CONTROL: opens the store, draws the section's screen (or the
// window) PLACE names, uses the control for the runs and prints its result line (N is the caseload's size,
// for the line). Prints a line as each stage ends, for the parent's limit.
int clickControlOnce(const QString& path, int students, const QString& section, const QString& name)
{
    const auto found = std::find_if(controls().begin(), controls().end(), [&](const Control& c) {
        return placeOf(c) == section && c.name == name;
    });
    if (found == controls().end()) {
        std::fprintf(stderr, "no control %s of %s\n", qPrintable(name), qPrintable(section));
        return 1;
    }
    auto opened = ModelContext::open(path);
    if (!opened) {
        std::fprintf(stderr, "%s\n", qPrintable(opened.error().text()));
        return 1;
    }
    std::unique_ptr<ModelContext> ctx = std::move(*opened);
    Theme::setReduceMotion(false); // the animations are part of what is measured
    Bench b(*ctx);
    const std::vector<Step> steps = found->setUp(b);
    settle();
    progress("shown");

    const double rssBefore = rssMb();
    double rssFirst = 0;
    std::vector<double> all, redraw, cpu;
    std::map<QString, std::vector<double>> byKey;
    double spent = 0;
    for (int run = 0; run < runs && spent <= limitMs(); ++run) {
        for (const Step& step : steps) {
            const Sample s = perform(*b.drawn, step);
            progress("clicked");
            spent += s.ms;
            if (step.key.isEmpty())
                continue;
            if (all.empty())
                rssFirst = rssMb();
            all.push_back(s.ms);
            redraw.push_back(s.redrawMs);
            cpu.push_back(s.cpuMs);
            byKey[step.key].push_back(s.ms);
        }
    }
    const double rssAfter = rssMb();
    const double first = all.front();
    QString extra = controlJson(*found) + QStringLiteral(",\"first_ms\":%1,\"worst_ms\":%2,\"redraw_ms\":%3,"
                                                         "\"cpu_ms\":%4")
                                              .arg(first, 0, 'f', 3)
                                              .arg(*std::max_element(all.begin(), all.end()), 0, 'f', 3)
                                              .arg(stats(redraw).median, 0, 'f', 3)
                                              .arg(stats(cpu).median, 0, 'f', 3);
    if (byKey.size() > 1) {
        // Once each, in the order of the steps (a step may come back in one run, as a clear does).
        QStringList written;
        for (const Step& step : steps) {
            if (step.key.isEmpty() || written.contains(step.key))
                continue;
            written.append(step.key);
            extra +=
                QStringLiteral(",\"%1_ms\":%2").arg(step.key).arg(stats(byKey[step.key]).median, 0, 'f', 3);
        }
    }
    extra += u',' + mbJson("rss_before_mb", rssBefore) + u',' + mbJson("rss_first_mb", rssFirst) + u',' +
             mbJson("rss_after_mb", rssAfter) + u',' + mbJson("peak_rss_mb", rssMb("VmHWM:"));
    report(QStringLiteral("views.controls"), students, int(all.size()), stats(all), extra);
    return 0;
}

} // namespace bench

BENCH_SCENARIO("views.controls")
{
    for (const int students : bench::caseloadSizes())
        controlsAt(students);
}
