#include "app/views/SectionScreens.h"
#include "audit/views/AcademicAttemptEditor.h"
#include "audit/views/AuditAdjustmentEditorView.h"
#include "catalog/views/CatalogCourseEditor.h"
#include "matters/views/MatterEditorView.h"
#include "matters/views/TaskEditorView.h"
#include "model/Advising.h"
#include "model/Catalog.h"
#include "model/Partner.h"
#include "model/Student.h"
#include "partners/views/PartnerContactEditorView.h"
#include "partners/views/PartnerEditorView.h"
#include "placements/views/PlacementPlanEditorView.h"
#include "shell/AppNavigation.h"
#include "sops/views/ProgramSOPEditorView.h"
#include "students/views/LeavePeriodEditorView.h"
#include "students/views/PlannedTermEditorView.h"
#include "students/views/StudentDetailView.h"
#include "students/views/StudentEditorView.h"
#include "ui/AppStyle.h"
#include "ui/FocusRing.h"
#include "ui/Theme.h"

#include "Caseload.h"
#include "TabWalk.h"
#include "TempStore.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QStringListModel>
#include <QTest>
#include <QVBoxLayout>

namespace {

enum class Sheet {
    studentDetail, // not a sheet: the screen of one student, with its tab chips
    student,
    partner,
    partnerContact,
    matter,
    task,
    courseAttempt,
    auditDecision,
    leave,
    plannedTerm,
    catalogCourse,
    programSOP,
    placementPlan,
};

QString describe(const QWidget* widget)
{
    QString text = QString::fromLatin1(widget->metaObject()->className());
    if (!widget->objectName().isEmpty())
        text += u" #" + widget->objectName();
    if (!widget->accessibleName().isEmpty())
        text += u" \"" + widget->accessibleName() + u'"';
    else if (const QVariant shown = widget->property("text"); shown.isValid() && !shown.toString().isEmpty())
        text += u" \"" + shown.toString() + u'"';
    return text;
}

// How many pixels of the focus colour the focus added around widget: what changes when the focus
// leaves it. A text field's caret goes too, but it is drawn in the text colour and does not count.
int focusPixels(QWidget* widget)
{
    const QImage focused = TabWalk::shownAround(widget, 10).convertToFormat(QImage::Format_RGB32);
    const QPointer<QWidget> guard = widget;
    widget->clearFocus();
    QCoreApplication::processEvents();
    if (!guard)
        return 0;
    const QImage plain = TabWalk::shownAround(widget, 10).convertToFormat(QImage::Format_RGB32);
    widget->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    if (focused.size() != plain.size())
        return 0;
    const QColor ring = FocusRing::color(widget->palette());
    int count = 0;
    for (int y = 0; y < focused.height(); ++y) {
        for (int x = 0; x < focused.width(); ++x) {
            const QRgb now = focused.pixel(x, y);
            if (now == plain.pixel(x, y))
                continue;
            const int distance = std::abs(qRed(now) - ring.red()) + std::abs(qGreen(now) - ring.green()) +
                                 std::abs(qBlue(now) - ring.blue());
            if (distance < 90)
                ++count;
        }
    }
    return count;
}

} // namespace

class TestFocusVisible : public QObject {
    Q_OBJECT

    TempStore m_store;
    std::unique_ptr<ModelContext> m_ctx;
    AppNavigation m_navigation;

    void usePalette(bool dark)
    {
        QApplication::setPalette(dark ? Theme::darkPalette() : QApplication::style()->standardPalette());
    }

    // Tabs through every stop of window, from its first, checking that each shows its focus.
    void tourShowsFocusAtEveryStop(QWidget* window)
    {
        window->resize(1042, 619);
        window->show();
        QApplication::setActiveWindow(window);
        QVERIFY(QTest::qWaitForWindowActive(window));
        QTest::qWait(50);
        if (!QApplication::focusWidget() || QApplication::focusWidget()->window() != window)
            QTest::keyClick(window, Qt::Key_Tab);
        // A screen or sheet the keyboard cannot enter, or cannot move within, fails with what it needs.
        const QString needed =
            describe(window) +
            u": a screen or sheet needs at least two Tab stops, each drawing its focus (controls with "
            u"Qt::TabFocus or Qt::StrongFocus: a search field, a list, a button); Tab reached ";
        QVERIFY2(QApplication::focusWidget() && QApplication::focusWidget()->window() == window,
                 qPrintable(needed + u"none."));

        QStringList unseen;
        const QList<QWidget*> stops = TabWalk::tour(
            400,
            [&](QWidget* stop) {
                if (focusPixels(stop) < 12)
                    unseen << describe(stop);
                return true;
            },
            window);
        QStringList reached;
        for (const QWidget* stop : stops)
            reached << describe(stop);
        QVERIFY2(stops.size() > 1, qPrintable(needed + u"only " + reached.join(u"; ") + u'.'));
        QVERIFY2(unseen.isEmpty(), qPrintable(unseen.join(u"; ")));
    }

    QWidget* makeSheet(Sheet sheet)
    {
        ModelContext& ctx = *m_ctx;
        Student* student = ctx.fetchOrEmpty<Student>().constFirst();
        const QList<AdvisingMatter*> matters =
            ctx.fetchOrEmpty<AdvisingMatter>([](const AdvisingMatter* m) { return !m->tasks().isEmpty(); });
        const QList<Partner*> partners = ctx.fetchOrEmpty<Partner>();
        switch (sheet) {
        case Sheet::studentDetail:
            return new StudentDetailView(ctx, student->id());
        case Sheet::student:
            return new StudentEditorView(ctx, student->id(), {});
        case Sheet::partner:
            return new PartnerEditorView(ctx, partners.constFirst()->id());
        case Sheet::partnerContact:
            return new PartnerContactEditorView(ctx, partners.constFirst()->id(), std::nullopt,
                                                PartnerContactType::finance);
        case Sheet::matter:
            return new MatterEditorView(&ctx, student, matters.constFirst(), MatterCategory::other);
        case Sheet::task:
            return new TaskEditorView(&ctx, *matters.constFirst(),
                                      matters.constFirst()->tasks().constFirst());
        case Sheet::courseAttempt:
            return new AcademicAttemptEditor(ctx, student->id(), std::nullopt);
        case Sheet::auditDecision:
            return new AuditAdjustmentEditorView(ctx, student->id(), std::nullopt, QStringLiteral("Advisor"));
        case Sheet::leave:
            return new LeavePeriodEditorView(ctx, student->id(), std::nullopt);
        case Sheet::plannedTerm:
            return new PlannedTermEditorView(ctx, student->id(), std::nullopt);
        case Sheet::catalogCourse:
            return new CatalogCourseEditor(ctx, ctx.fetchOrEmpty<CatalogCourse>().constFirst()->id());
        case Sheet::programSOP:
            return new ProgramSOPEditorView(ctx, std::nullopt);
        case Sheet::placementPlan:
            return new PlacementPlanEditorView(ctx, student->id());
        }
        return nullptr;
    }

private slots:
    void initTestCase()
    {
        QApplication::setStyle(new AppStyle);
        m_ctx = m_store.open();
        QVERIFY(m_ctx);
        caseload::generate(*m_ctx, {.students = 24});
        QVERIFY(m_ctx->save());
    }

    void cleanup() { QApplication::setPalette(QApplication::style()->standardPalette()); }

    void everySectionShowsItsFocus_data()
    {
        QTest::addColumn<SidebarSection>("section");
        QTest::addColumn<bool>("dark");
        for (const SidebarSection section : allCases<SidebarSection>()) {
            for (const bool dark : {false, true}) {
                const QString name = title(section) + (dark ? u", dark" : u", light");
                QTest::newRow(qPrintable(name)) << section << dark;
            }
        }
    }

    void everySectionShowsItsFocus()
    {
        QFETCH(SidebarSection, section);
        QFETCH(bool, dark);
        usePalette(dark);
        const ViewEnvironment environment{&m_navigation, m_ctx.get(), {}, {}, {}};
        std::unique_ptr<QWidget> screen(makeSectionScreen(section, environment));
        tourShowsFocusAtEveryStop(screen.get());
    }

    // A long list scrolled to its end and reached by Tab shows the focus on a row in view, not on
    // its first row off screen; the selection stays as it was.
    void aListReachedByTabShowsItsFocusInView()
    {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* before = new QLineEdit(&window);
        auto* list = new QListView(&window);
        list->setFrameShape(QFrame::NoFrame);
        QStringList rows;
        for (int i = 0; i < 2000; ++i)
            rows << QStringLiteral("Row %1").arg(i);
        list->setModel(new QStringListModel(rows, list));
        layout->addWidget(before);
        layout->addWidget(list);
        window.resize(400, 300);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        list->scrollToBottom();
        before->setFocus(Qt::TabFocusReason);
        QTest::keyClick(before, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), list);
        QVERIFY(list->currentIndex().isValid());
        QVERIFY2(list->viewport()->rect().contains(list->visualRect(list->currentIndex())),
                 qPrintable(list->currentIndex().data().toString()));
        QVERIFY(list->selectionModel()->selectedIndexes().isEmpty());
    }

    void everySheetShowsItsFocus_data()
    {
        QTest::addColumn<Sheet>("sheet");
        QTest::addColumn<bool>("dark");
        const QList<std::pair<Sheet, const char*>> sheets{
            {Sheet::studentDetail, "student detail"},
            {Sheet::student, "student"},
            {Sheet::partner, "partner"},
            {Sheet::partnerContact, "partner contact"},
            {Sheet::matter, "matter"},
            {Sheet::task, "task"},
            {Sheet::courseAttempt, "course attempt"},
            {Sheet::auditDecision, "audit decision"},
            {Sheet::leave, "leave"},
            {Sheet::plannedTerm, "planned term"},
            {Sheet::catalogCourse, "catalog course"},
            {Sheet::programSOP, "program SOP"},
            {Sheet::placementPlan, "placement plan"},
        };
        for (const auto& [sheet, name] : sheets) {
            for (const bool dark : {false, true})
                QTest::newRow(qPrintable(QString::fromLatin1(name) + (dark ? u", dark" : u", light")))
                    << sheet << dark;
        }
    }

    void everySheetShowsItsFocus()
    {
        QFETCH(Sheet, sheet);
        QFETCH(bool, dark);
        usePalette(dark);
        std::unique_ptr<QWidget> dialog(makeSheet(sheet));
        QVERIFY(dialog);
        tourShowsFocusAtEveryStop(dialog.get());
    }
};

QTEST_MAIN(TestFocusVisible)
#include "tst_focusvisible.moc"
