#include "placements/views/PracticaPlanningView.h"
#include "placements/views/PracticumCardView.h"
#include "placements/views/PracticumEditorView.h"
#include "placements/views/TermColumn.h"
#include "placements/views/UnassignedPanel.h"

#include "PlacementWorld.h"

#include <QtTest>

#include <xcb/xcb.h>

namespace {

bool xServerReachable()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        return false;
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    const bool ok = connection && !xcb_connection_has_error(connection);
    if (connection)
        xcb_disconnect(connection);
    return ok;
}

AcademicTerm term(const char* text)
{
    return *AcademicTerm::parse(QString::fromLatin1(text));
}

// Presses on from (a point of source), moves over to (a point of target) in a few steps and
// releases there. The drag runs its own event loop from the first move on, so the later moves and
// the release are sent from timers.
void dragWithMouse(QWidget* source, QPoint from, QWidget* target, QPoint to)
{
    const QPoint start = source->mapToGlobal(from);
    const QPoint end = target->mapToGlobal(to);
    QWidget* window = source->window();
    const auto at = [window](QPoint global) { return window->mapFromGlobal(global); };
    for (int step = 1; step <= 4; ++step) {
        const QPoint p = start + (end - start) * step / 4;
        QTimer::singleShot(150 * step, window, [window, at, p] { QTest::mouseMove(window, at(p)); });
    }
    QTimer::singleShot(800, window,
                       [window, at, end] { QTest::mouseRelease(window, Qt::LeftButton, {}, at(end)); });
    QTest::mousePress(source, Qt::LeftButton, {}, from);
    QTest::mouseMove(source, from + QPoint(QApplication::startDragDistance() + 4, 0));
    QTest::mouseMove(source, from + QPoint(2 * QApplication::startDragDistance() + 8, 0));
}

bool g_onX11 = false;

} // namespace

// A real drag: mouse events through the window system, Qt's own drag loop, the column's drop.
class TestBoardDrag : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        if (!g_onX11)
            QSKIP("needs an X server (ctest runs it on a virtual display)");
    }

    void cardDraggedToAnotherColumn()
    {
        PlacementWorld world;
        QVERIFY(world.isOpen());
        Student* ana = world.cleanStudent();
        PracticumPlacement* card = world.card(PracticumKind::capstone, QStringLiteral("Fall 2026"), ana);
        card->setProjectTitle(QStringLiteral("Dashboards"));
        world.save();
        ViewEnvironment env;
        env.context = &world.context();
        PracticaPlanningView view(env);
        view.setClock([] { return QDateTime(QDate(2026, 3, 2), QTime(10, 0)); });
        view.resize(1300, 900);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QTest::qWait(100);

        PracticumCardView* cell = view.cardView(card->id());
        QVERIFY(cell);
        TermColumn* summer = view.column(term("Summer 2026"));
        // A blank point of the card (in its top padding) and the middle of the Summer column.
        dragWithMouse(cell, QPoint(cell->width() / 2, 5), summer, summer->rect().center());
        QTRY_COMPARE(card->term(), QStringLiteral("Summer 2026"));
        QTRY_VERIFY(view.cardView(card->id()) && summer->isAncestorOf(view.cardView(card->id())));
        QCOMPARE(view.draggingID(), std::nullopt);
        QCOMPARE(view.targetedTerm(), std::nullopt);

        // The store says so too.
        auto reopened = ModelContext::open(world.storePath(), ModelContext::LockMode::unlockedForTesting);
        QVERIFY(reopened);
        QCOMPARE((*reopened)->find<PracticumPlacement>(card->id())->term(), QStringLiteral("Summer 2026"));
    }

    void studentDraggedOntoAColumnOpensTheEditor()
    {
        PlacementWorld world;
        Student* ana = world.cleanStudent();
        ViewEnvironment env;
        env.context = &world.context();
        PracticaPlanningView view(env);
        view.setClock([] { return QDateTime(QDate(2026, 3, 2), QTime(10, 0)); });
        view.resize(1300, 900);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QTest::qWait(100);

        UnassignedRow* row = view.panel()->row(ana->id());
        QVERIFY(row);
        TermColumn* fall = view.column(term("Fall 2026"));
        dragWithMouse(row, QPoint(12, row->height() / 2), fall, fall->rect().center());
        QTRY_VERIFY(view.editor());
        QCOMPARE(view.editor()->draft().student, ana);
        QCOMPARE(view.editor()->draft().term, term("Fall 2026"));
        QCOMPARE(view.editor()->draft().kind, PracticumKind::capstone);
        view.editor()->reject();
    }
};

int main(int argc, char* argv[])
{
    // ctest runs offscreen; with a reachable X server (Xvfb or a desktop) the real drag is tested.
    g_onX11 = xServerReachable();
    if (g_onX11)
        qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    TestBoardDrag test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_boarddrag.moc"
