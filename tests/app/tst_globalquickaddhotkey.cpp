/*
 * Tests the global quick-add shortcut against a backend that records every install, register and
 * unregister call and returns the results the test sets. The tests cover the display text of key
 * codes and modifier masks, loading from and saving to the settings, refusing shortcuts that lack
 * a primary modifier, and keeping the old registration when a new one fails. They also check that
 * the new registration happens before the old one is released, that the handler is installed
 * lazily, and that key presses reach the action through the event loop.
 */
#include "FakeHotKeyBackend.h"
#include "app/GlobalQuickAddHotKey.h"
#include "shell/AppSettings.h"

#include <QSettings>
#include <QSignalSpy>
#include <QTest>

namespace {

const HotKeyShortcut kDefault{34, 6400};
const HotKeyShortcut kCommandShiftK{40, 0x0300};
// Appended to a failure message only when an earlier registration is still in place.
const QString kPrevious = QStringLiteral(" Your previous shortcut is still active.");

QSettings store()
{
    return QSettings(QStringLiteral("Orvane"), QStringLiteral("Orvane"));
}

} // namespace

class TestGlobalQuickAddHotKey : public QObject {
    Q_OBJECT

    FakeHotKeyBackend* fake = nullptr;
    // hotKey owns the backend. fake is a non-owning pointer that stays valid only until hotKey is
    // reset or replaced.
    std::unique_ptr<GlobalQuickAddHotKey> hotKey;

    static QString statusText(const GlobalQuickAddHotKey& key) { return key.status().message; }

private slots:
    void init()
    {
        store().clear();
        auto backend = std::make_unique<FakeHotKeyBackend>();
        fake = backend.get();
        hotKey = std::make_unique<GlobalQuickAddHotKey>(std::move(backend));
    }
    void cleanup() { hotKey.reset(); }

    void displayString_data()
    {
        QTest::addColumn<quint32>("keyCode");
        QTest::addColumn<quint32>("modifiers");
        QTest::addColumn<QString>("text");
        // The default row and kDefault share the code and mask expected to read Ctrl+Alt+Super+I.
        QTest::newRow("default") << 34u << 6400u << QStringLiteral("Ctrl+Alt+Super+I");
        QTest::newRow("shift command K") << 40u << 0x0300u << QStringLiteral("Shift+Super+K");
        // A key without a name is shown as "Key" followed by its code, as the keypad row also
        // expects.
        QTest::newRow("control shift F13") << 105u << 0x1200u << QStringLiteral("Ctrl+Shift+Key 105");
        QTest::newRow("all four in order") << 49u << 0x1B00u << QStringLiteral("Ctrl+Alt+Shift+Super+Space");
        // Mask bits other than the four modifiers add nothing to the text: with 0x1000 among them,
        // only Ctrl is shown.
        QTest::newRow("other bits show nothing")
            << 0u << 0x1000u + 0x0001u + 0x0400u << QStringLiteral("Ctrl+A");
        QTest::newRow("digit") << 29u << 0x0100u << QStringLiteral("Super+0");
        QTest::newRow("punctuation") << 42u << 0x0800u << QStringLiteral("Alt+\\");
        QTest::newRow("F12") << 111u << 0x0100u << QStringLiteral("Super+F12");
        QTest::newRow("forward delete") << 117u << 0x1000u << QStringLiteral("Ctrl+⌦");
        QTest::newRow("keypad has no name") << 82u << 0x0100u << QStringLiteral("Super+Key 82");
    }

    void displayString()
    {
        QFETCH(quint32, keyCode);
        QFETCH(quint32, modifiers);
        QTEST((HotKeyShortcut{keyCode, modifiers}.displayString()), "text");
    }

    void storedDefaultsRegisterControlOptionCommandI()
    {
        // With an empty store, loadAndApply falls back to the default shortcut and registers it
        // once.
        hotKey->loadAndApply();
        QCOMPARE(hotKey->status().kind, GlobalQuickAddHotKey::Status::Kind::active);
        QCOMPARE(fake->registered.size(), 1);
        QCOMPARE(fake->attempts.first().keyCode, 34u);
        QCOMPARE(fake->attempts.first().modifiers, 6400u);
    }

    void malformedStoredCodeFallsBackToI()
    {
        // A non-numeric stored code and a negative stored mask both lead to the default shortcut.
        store().setValue(QStringLiteral("globalQuickAddHotKeyCode"), QStringLiteral("eye"));
        store().setValue(QStringLiteral("globalQuickAddHotKeyModifiers"), qint64(-5));
        hotKey->loadAndApply();
        QCOMPARE(hotKey->shortcut(), kDefault);
        QCOMPARE(fake->attempts.first().keyCode, 34u);
    }

    // A Shift-only shortcut is refused before the handler is installed or any registration is
    // tried. Once a shortcut is active, the same refusal keeps it, adds kPrevious and stores
    // nothing.
    void refusesShortcutWithoutControlOptionOrCommand()
    {
        const HotKeyShortcut shiftOnly{40, 0x0200};
        QVERIFY(!hotKey->apply(true, shiftOnly));
        QCOMPARE(statusText(*hotKey), QStringLiteral("Include Control, Alt, or Super in the shortcut."));
        QVERIFY(fake->attempts.isEmpty());
        QCOMPARE(fake->installCalls, 0);

        QVERIFY(hotKey->apply(true, kDefault));
        QVERIFY(!hotKey->updateShortcut(shiftOnly));
        QCOMPARE(statusText(*hotKey), "Include Control, Alt, or Super in the shortcut." + kPrevious);
        QCOMPARE(hotKey->shortcut(), kDefault);
        QCOMPARE(fake->registered.size(), 1);
        QVERIFY(!store().contains(QStringLiteral("globalQuickAddHotKeyCode")));
    }

    void refusedRegistrationKeepsOldGrabAndSettings_data()
    {
        QTest::addColumn<qint32>("code");
        QTest::addColumn<bool>("withoutReference");
        QTest::addColumn<QString>("message");
        QTest::newRow("held by another client")
            << HotKeyBackend::kHotKeyExistsError << false
            << QStringLiteral("That shortcut is already in use by another app or the desktop. Record a "
                              "different shortcut.");
        QTest::newRow("other error code")
            << qint32(-50) << false
            << QStringLiteral(
                   "Could not register the global shortcut (error -50). Record a different shortcut.");
        // A success code with no registration reference still counts as a failure and is reported
        // as error 0.
        QTest::newRow("no error but no reference")
            << qint32(0) << true
            << QStringLiteral(
                   "Could not register the global shortcut (error 0). Record a different shortcut.");
    }

    void refusedRegistrationKeepsOldGrabAndSettings()
    {
        QFETCH(qint32, code);
        QFETCH(bool, withoutReference);
        QFETCH(QString, message);

        QVERIFY(hotKey->updateShortcut(kDefault));
        fake->nextResult = code;
        fake->answerWithoutReference = withoutReference;
        QVERIFY(!hotKey->updateShortcut(kCommandShiftK));

        QCOMPARE(statusText(*hotKey), message + kPrevious);
        QCOMPARE(hotKey->shortcut(), kDefault);
        QCOMPARE(fake->registered.size(), 1);
        QCOMPARE(fake->registered.begin()->keyCode, 34u);
        QCOMPARE(AppSettings::globalQuickAddHotKeyCode(), 34u);
        QCOMPARE(AppSettings::globalQuickAddHotKeyModifiers(), 6400u);

        // Without an earlier registration the sentence about the previous shortcut is left out.
        init();
        fake->nextResult = code;
        fake->answerWithoutReference = withoutReference;
        QVERIFY(!hotKey->apply(true, kCommandShiftK));
        QCOMPARE(statusText(*hotKey), message);
    }

    void changeRegistersNewBeforeReleasingOld()
    {
        QVERIFY(hotKey->updateShortcut(kDefault));
        QVERIFY(hotKey->updateShortcut(kCommandShiftK));
        // The new shortcut is registered before the old one is released, so a refused new one
        // leaves the old one working.
        QCOMPARE(fake->calls, QStringList({"install", "register 34", "register 40", "unregister 34"}));
        QCOMPARE(AppSettings::globalQuickAddHotKeyCode(), 40u);
        QCOMPARE(AppSettings::globalQuickAddHotKeyModifiers(), 0x0300u);
    }

    void everyAttemptTakesANewId()
    {
        QVERIFY(hotKey->apply(true, kDefault));
        fake->nextResult = HotKeyBackend::kHotKeyExistsError;
        QVERIFY(!hotKey->apply(true, kCommandShiftK));
        fake->nextResult = HotKeyBackend::kNoError;
        QVERIFY(hotKey->apply(true, kCommandShiftK));
        QList<quint32> ids;
        for (const auto& attempt : fake->attempts)
            ids << attempt.id;
        // Every attempt takes the next id, including the refused one in between.
        QCOMPARE(ids, QList<quint32>({1, 2, 3}));
    }

    void sameShortcutAgainMakesNoServiceCall()
    {
        QVERIFY(hotKey->apply(true, kDefault));
        fake->nextResult = HotKeyBackend::kHotKeyExistsError;
        QVERIFY(!hotKey->apply(true, kCommandShiftK));
        fake->calls.clear();
        // Applying the shortcut that is already registered, after a failed change, makes no
        // backend call and restores the active status.
        QVERIFY(hotKey->apply(true, kDefault));
        QCOMPARE(hotKey->status().kind, GlobalQuickAddHotKey::Status::Kind::active);
        QVERIFY(fake->calls.isEmpty());
    }

    void switchedOffUnregistersAndRecordingStoresWithoutRegistering()
    {
        QVERIFY(hotKey->apply(true, kDefault));
        AppSettings::setGlobalQuickAddHotKeyEnabled(false);
        // apply(false) releases the registration. updateShortcut then only stores the shortcut
        // until the feature is turned on again.
        QVERIFY(hotKey->apply(false, kDefault));
        QCOMPARE(hotKey->status().kind, GlobalQuickAddHotKey::Status::Kind::disabled);
        QVERIFY(fake->registered.isEmpty());

        fake->calls.clear();
        QVERIFY(hotKey->updateShortcut(kCommandShiftK));
        QVERIFY(fake->calls.isEmpty());
        QCOMPARE(hotKey->shortcut(), kCommandShiftK);
        QCOMPARE(AppSettings::globalQuickAddHotKeyCode(), 40u);

        // Turning it on again applies the object's shortcut.
        QVERIFY(hotKey->apply(true, hotKey->shortcut()));
        QCOMPARE(fake->registered.begin()->keyCode, 40u);
    }

    // A handler that fails to install stops the process before any registration. The backend's
    // reason is appended to the message, and installation is tried again on the next apply, but
    // not once it has succeeded.
    void handlerFailureIsReportedAndRetried()
    {
        fake->installResult = false;
        fake->installReason = QStringLiteral("System-wide shortcuts need an X11 session.");
        QVERIFY(!hotKey->apply(true, kDefault));
        QCOMPARE(statusText(*hotKey),
                 QStringLiteral(
                     "Could not listen for the global shortcut. System-wide shortcuts need an X11 session."));
        QVERIFY(fake->attempts.isEmpty());

        fake->installResult = true;
        QVERIFY(hotKey->apply(true, kDefault));
        QCOMPARE(fake->installCalls, 2);
        QVERIFY(hotKey->apply(true, kCommandShiftK));
        QCOMPARE(fake->installCalls, 2);
    }

    void pressRunsActionOnTheEventLoop()
    {
        int runs = 0;
        hotKey->setAction([&runs] { ++runs; });
        QVERIFY(hotKey->apply(true, kDefault));

        // A signature other than kSignature is not handled. With kSignature, the event is handled
        // whatever the id (99 here).
        QCOMPARE(fake->handler(0x41424344, 1), HotKeyBackend::kNotHandledError);
        QCOMPARE(fake->handler(GlobalQuickAddHotKey::kSignature, 99), HotKeyBackend::kNoError);
        QCOMPARE(runs, 0); // handed to the event loop, not run inside the handler
        QTRY_COMPARE(runs, 1);
        // A missing event is reported as not handled.
        QCOMPARE(hotKey->handleHotKeyEvent(std::nullopt), HotKeyBackend::kNotHandledError);
    }

    // Applying the same shortcut twice changes the status only once, so statusChanged is emitted
    // once.
    void statusNotifiesOnlyOnChange()
    {
        QSignalSpy spy(hotKey.get(), &GlobalQuickAddHotKey::statusChanged);
        QVERIFY(hotKey->apply(true, kDefault));
        QVERIFY(hotKey->apply(true, kDefault));
        QCOMPARE(spy.count(), 1);
    }
};

QTEST_GUILESS_MAIN(TestGlobalQuickAddHotKey)
#include "tst_globalquickaddhotkey.moc"
