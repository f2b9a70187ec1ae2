#include "Caseload.h"
#include "TempStore.h"
#include "app/views/ContentView.h"
#include "app/views/DetailArea.h"
#include "model/ModelContext.h"
#include "model/Student.h"
#include "shell/AppNavigation.h"
#include "shell/AppSettings.h"
#include "students/StudentDetail.h"
#include "students/views/StudentDetailView.h"
#include "ui/ElidedLabel.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QTest>

// Every screen of the main window, and every tab of a student's detail, lays out inside the
// default window and at either end of its splitters: each shown button and text lies within the
// part of the window that shows it, and nothing scrolls sideways but the planning board.
class TestWindowFit : public QObject {
    Q_OBJECT

    enum class Splitters { asOpened, leftPanesNarrowest, rightPanesNarrowest };

    TempStore m_store;
    std::unique_ptr<ModelContext> m_ctx;
    AppNavigation m_navigation;
    QUuid m_student;

    // The rectangle, in global coordinates, within which widget is seen: the viewport of the
    // nearest scroll area around it, or its window.
    static QRect visibleArea(const QWidget* widget)
    {
        for (const QWidget* up = widget->parentWidget(); up; up = up->parentWidget()) {
            const auto* scroll = qobject_cast<const QAbstractScrollArea*>(up->parentWidget());
            if (scroll && scroll->viewport() == up)
                return QRect(up->mapToGlobal(QPoint(0, 0)), up->size());
            if (up->isWindow())
                return QRect(up->mapToGlobal(QPoint(0, 0)), up->size());
        }
        return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
    }

    // Whether the user can scroll sideways to reach what lies beyond the viewport around widget.
    static bool scrollsSideways(const QWidget* widget)
    {
        for (const QWidget* up = widget->parentWidget(); up; up = up->parentWidget()) {
            if (const auto* scroll = qobject_cast<const QAbstractScrollArea*>(up)) {
                if (scroll->horizontalScrollBar()->isVisible())
                    return true;
                // The planning board's columns scroll sideways through a bar below the page.
                if (scroll->objectName() == QStringLiteral("termColumns") &&
                    scroll->horizontalScrollBar()->maximum() > 0)
                    return true;
            }
        }
        return false;
    }

    static QString describe(const QWidget* widget)
    {
        QString text;
        if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
            text = button->text().isEmpty() ? button->toolTip() : button->text();
        else if (const auto* label = qobject_cast<const QLabel*>(widget))
            text = label->text().left(60);
        return QStringLiteral("%1 \"%2\" (%3)")
            .arg(QString::fromLatin1(widget->metaObject()->className()), text, widget->objectName());
    }

    // What does not fit in window: a button or text that reaches beyond the area it is seen in,
    // a one-line text or a button narrower than its content, and a list or page that scrolls
    // sideways.
    static QStringList misfits(const QWidget* window)
    {
        QStringList found;
        for (const QWidget* widget : window->findChildren<QWidget*>()) {
            if (!widget->isVisible() || widget->width() <= 0 || widget->height() <= 0)
                continue;
            if (const auto* scroll = qobject_cast<const QAbstractScrollArea*>(widget)) {
                // The planning board lays its term columns side by side and scrolls through them.
                if (scroll->horizontalScrollBar()->isVisible() &&
                    widget->objectName() != QStringLiteral("termColumns"))
                    found << QStringLiteral("scrolls sideways: %1").arg(describe(widget));
                // Rows drawn by a delegate are as wide as the list shows.
                const auto* list = qobject_cast<const QAbstractItemView*>(widget);
                if (list && list->model() && list->model()->rowCount() > 0) {
                    const QRect row = list->visualRect(list->model()->index(0, 0));
                    if (row.left() < 0 || row.right() >= list->viewport()->width())
                        found << QStringLiteral("rows of %1 at x %2..%3 outside 0..%4")
                                     .arg(describe(widget))
                                     .arg(row.left())
                                     .arg(row.right())
                                     .arg(list->viewport()->width() - 1);
                }
                continue;
            }
            const auto* button = qobject_cast<const QAbstractButton*>(widget);
            const auto* label = qobject_cast<const QLabel*>(widget);
            if (!button && !label)
                continue;
            if (scrollsSideways(widget))
                continue;
            const QRect area = visibleArea(widget);
            const QRect rect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
            if (rect.left() < area.left() || rect.right() > area.right())
                found << QStringLiteral("%1 at x %2..%3 outside %4..%5")
                             .arg(describe(widget))
                             .arg(rect.left() - area.left())
                             .arg(rect.right() - area.left())
                             .arg(0)
                             .arg(area.width() - 1);
            const bool elides = qobject_cast<const ElidedLabel*>(widget) != nullptr;
            const bool wraps = label && label->wordWrap();
            if (!elides && !wraps && !widget->inherits("StudentDetailTabChip") &&
                widget->width() < widget->minimumSizeHint().width())
                found << QStringLiteral("%1 cut: %2 wide, needs %3")
                             .arg(describe(widget))
                             .arg(widget->width())
                             .arg(widget->minimumSizeHint().width());
        }
        return found;
    }

    static void placeSplitters(QWidget* window, Splitters placing)
    {
        if (placing == Splitters::asOpened)
            return;
        // Outer splitters first, so the inner ones are placed within their final width.
        QList<QSplitter*> splitters = window->findChildren<QSplitter*>();
        std::sort(splitters.begin(), splitters.end(),
                  [](const QSplitter* a, const QSplitter* b) { return a->isAncestorOf(b); });
        for (QSplitter* splitter : splitters) {
            if (!splitter->isVisible() || splitter->orientation() != Qt::Horizontal || splitter->count() != 2)
                continue;
            splitter->setSizes(placing == Splitters::leftPanesNarrowest ? QList<int>{0, 100000}
                                                                        : QList<int>{100000, 0});
            QCoreApplication::processEvents();
        }
    }

    static void settle()
    {
        // Layouts, posted page swaps and fades run over a few turns.
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::processEvents();
            QTest::qWait(20);
        }
    }

private slots:
    void initTestCase()
    {
        QCoreApplication::setOrganizationName(QStringLiteral("OrvaneTest"));
        QCoreApplication::setApplicationName(QStringLiteral("WindowFit"));
        AppSettings::setHasSeenFeatureTour(true);
        m_ctx = m_store.open();
        QVERIFY(m_ctx);
        caseload::Options options;
        options.students = 12;
        options.now = QDateTime::currentDateTime();
        caseload::generate(*m_ctx, options);
        QVERIFY(m_ctx->save());
        // The student whose tabs show the most: a placement plan, open tasks, interactions.
        qsizetype most = -1;
        for (const Student* student : m_ctx->fetchOrEmpty<Student>()) {
            const qsizetype shows = (student->placementPlan() ? 1000 : 0) + student->openTasks().size() * 10 +
                                    student->interactions().size();
            if (shows > most) {
                most = shows;
                m_student = student->id();
            }
        }
        QVERIFY(!m_student.isNull());
    }

    void everyScreenFits_data()
    {
        QTest::addColumn<SidebarSection>("section");
        QTest::addColumn<int>("tab"); // a StudentDetailSection, or -1 for none
        QTest::addColumn<int>("placing");
        const QList<std::pair<const char*, Splitters>> placings = {
            {"as opened", Splitters::asOpened},
            {"left panes narrowest", Splitters::leftPanesNarrowest},
            {"right panes narrowest", Splitters::rightPanesNarrowest}};
        for (const auto& [placingName, placing] : placings) {
            for (SidebarSection section : allCases<SidebarSection>()) {
                if (section == SidebarSection::students) {
                    for (StudentDetailSection tab : allStudentDetailSections())
                        QTest::addRow("%s, %s, %s", qPrintable(title(section)),
                                      qPrintable(studentDetailSectionTitle(tab)), placingName)
                            << section << int(tab) << int(placing);
                } else {
                    QTest::addRow("%s, %s", qPrintable(title(section)), placingName)
                        << section << -1 << int(placing);
                }
            }
        }
    }
    void everyScreenFits()
    {
        QFETCH(SidebarSection, section);
        QFETCH(int, tab);
        QFETCH(int, placing);

        m_navigation.setSelectedStudentID(tab >= 0 ? std::optional(m_student) : std::nullopt);
        m_navigation.setSection(section);
        ViewEnvironment environment;
        environment.navigation = &m_navigation;
        environment.context = m_ctx.get();
        ContentView window(environment);
        window.resize(1042, 600);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_COMPARE(window.detail()->shownSection(), section);
        settle();
        if (tab >= 0) {
            StudentDetailView* detail = nullptr;
            QTRY_VERIFY((detail = window.findChild<StudentDetailView*>()));
            detail->setSection(StudentDetailSection(tab));
        }
        placeSplitters(&window, Splitters(placing));
        settle();
        const QStringList found = misfits(&window);
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QStringLiteral("\n  "))));
    }
};

QTEST_MAIN(TestWindowFit)
#include "tst_windowfit.moc"
