/*
 * Tests the global Quick Add hot key against a real X server when one is reachable, and against
 * the offscreen platform otherwise. main probes the display with xServerReachable and stores the
 * answer in g_onX11. It then picks the xcb platform before QGuiApplication is built, and each test
 * skips unless that answer suits it. OtherClientGrab holds the combination from a second X
 * connection to provoke a clash, and keycodeOfI finds the keycode to grab. The press test drives
 * the real keyboard path with xdotool.
 */
#include "app/GlobalQuickAddHotKey.h"
#include "platform/X11HotKeyBackend.h"

#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <xcb/xcb.h>

#include <cstdlib>

namespace {

bool xServerReachable()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        return false;
    // A null display name makes xcb use DISPLAY; this connection is only a probe and is closed at
    // once.
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    // The connection's error flag, not only a null pointer, decides whether the server is usable.
    const bool ok = connection && !xcb_connection_has_error(connection);
    if (connection)
        xcb_disconnect(connection);
    return ok;
}

bool g_onX11 = false;

// Another X client holding Control+Alt+Super+I on the root window.
struct OtherClientGrab {
    // A separate connection, so the server sees this grab as belonging to a client other than the
    // application under test.
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    bool grabbed = false;

    xcb_window_t root = 0;
    quint8 keycode = 0;

    explicit OtherClientGrab(quint8 key)
        : keycode(key)
    {
        root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
        // A checked request; xcb_request_check waits for the server's answer and returns its
        // error, if any, which must be freed.
        const auto cookie = xcb_grab_key_checked(connection, 1, root, X11HotKeyBackend::xModifiers(6400),
                                                 keycode, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
        xcb_generic_error_t* error = xcb_request_check(connection, cookie);
        // The tests check grabbed before they rely on the clash being in place.
        grabbed = !error;
        std::free(error);
    }
    ~OtherClientGrab()
    {
        // Released and confirmed before the connection goes: the server handles a disconnect in
        // its own time, and the next test's grab must not meet this one.
        if (grabbed)
            std::free(
                xcb_request_check(connection, xcb_ungrab_key_checked(connection, keycode, root,
                                                                     X11HotKeyBackend::xModifiers(6400))));
        xcb_disconnect(connection);
    }
};

quint8 keycodeOfI()
{
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    const xcb_setup_t* setup = xcb_get_setup(connection);
    // One entry per keycode from min to max inclusive; e.g. 8 to 255 gives 248, which still fits
    // the quint8 count.
    const int count = setup->max_keycode - setup->min_keycode + 1;
    auto* reply = xcb_get_keyboard_mapping_reply(
        connection, xcb_get_keyboard_mapping(connection, setup->min_keycode, quint8(count)), nullptr);
    quint8 found = 0;
    const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(reply);
    // The keysyms array holds keysyms_per_keycode entries per keycode, and only the first of each
    // is compared; the loop stops at the first hit, and found stays 0 when nothing matches.
    for (int i = 0; i < count && !found; ++i) {
        if (syms[i * reply->keysyms_per_keycode] == 0x69)
            found = quint8(setup->min_keycode + i);
    }
    std::free(reply);
    xcb_disconnect(connection);
    return found;
}

} // namespace

class TestX11HotKey : public QObject {
    Q_OBJECT

private slots:
    void withoutX11TheStatusSaysSo()
    {
        if (g_onX11)
            QSKIP("runs on the offscreen platform");
        GlobalQuickAddHotKey hotKey(createSystemHotKeyBackend());
        QVERIFY(!hotKey.apply(true, {}));
        QCOMPARE(
            hotKey.status().message,
            QStringLiteral(
                "Could not listen for the global shortcut. System-wide shortcuts need an X11 session, "
                "which this desktop does not offer. Quick Add Interaction… in the File menu still works."));
    }

    void grabHeldByAnotherClientIsInUse()
    {
        if (!g_onX11)
            QSKIP("needs an X display");
        // The other client grabs first, so the application's own grab meets it and is refused.
        OtherClientGrab other(keycodeOfI());
        QVERIFY(other.grabbed);
        GlobalQuickAddHotKey hotKey(createSystemHotKeyBackend());
        QVERIFY(!hotKey.apply(true, {}));
        QCOMPARE(hotKey.status().message, QStringLiteral("That shortcut is already in use by another app or "
                                                         "the desktop. Record a different shortcut."));
        // A refused grab must leave the hot key unregistered.
        QVERIFY(!hotKey.isRegistered());
    }

    void pressOfTheCombinationRunsTheAction()
    {
        if (!g_onX11)
            QSKIP("needs an X display");
        const QString xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
        if (xdotool.isEmpty())
            QSKIP("xdotool is not installed");
        GlobalQuickAddHotKey hotKey(createSystemHotKeyBackend());
        int opened = 0;
        hotKey.setAction([&opened] { ++opened; });
        QVERIFY(hotKey.apply(true, {}));
        QCOMPARE(hotKey.status().kind, GlobalQuickAddHotKey::Status::Kind::active);

        // With Num Lock on, the grab still matches.
        for (const QString& keys :
             {QStringLiteral("ctrl+alt+super+i"), QStringLiteral("Num_Lock ctrl+alt+super+i Num_Lock")}) {
            // The count is taken before each press, so each combination must add exactly one call.
            const int before = opened;
            QCOMPARE(
                QProcess::execute(xdotool, QStringList{QStringLiteral("key")} + keys.split(QLatin1Char(' '))),
                0);
            // The press arrives as an X event through the event loop, so the count is polled for
            // up to 5 seconds.
            QTRY_COMPARE_WITH_TIMEOUT(opened, before + 1, 5000);
        }

        // Another combination does nothing; once switched off the press is not ours any more.
        QCOMPARE(QProcess::execute(xdotool, {QStringLiteral("key"), QStringLiteral("ctrl+alt+i")}), 0);
        // The short wait gives a wrong match time to arrive; 2 is one call for each of the two
        // presses above.
        QTest::qWait(300);
        QCOMPARE(opened, 2);
        // Switching off keeps the current shortcut; only after the release can the second client
        // grab the same combination.
        QVERIFY(hotKey.apply(false, hotKey.shortcut()));
        OtherClientGrab other(keycodeOfI());
        QVERIFY(other.grabbed); // the grab was released
    }
};

int main(int argc, char* argv[])
{
    // ctest runs offscreen; with a reachable X server (Xvfb or a desktop) the real grab is tested.
    g_onX11 = xServerReachable();
    // The platform has to be chosen before QGuiApplication is constructed, because it is read at
    // construction.
    if (g_onX11)
        qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication app(argc, argv);
    TestX11HotKey test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_x11hotkey.moc"
