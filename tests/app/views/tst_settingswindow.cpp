/*
 * Tests the settings window and its General and Updates tabs, driving real widgets against a fake
 * hot-key backend and the application's QSettings store. init() gives each test an empty store and
 * a fresh GlobalQuickAddHotKey that owns the backend, while the raw `fake` pointer lets a test set
 * the backend's next result and inspect its registrations and attempts. The helpers build a shown
 * General view over that hot key and find the shortcut recorder's button. The tests cover the
 * placeholder-to-tabs switch, the default values, values written as they are typed, the shortcut
 * recorder's refusals and errors, and the window's closing keys.
 */
#include "FakeHotKeyBackend.h"
#include "app/AppUpdater.h"
#include "app/views/GeneralSettingsView.h"
#include "app/views/QuickAddShortcutSection.h"
#include "app/views/SettingsWindow.h"
#include "app/views/UpdatesSettingsView.h"
#include "shell/AppSettings.h"
#include "ui/Theme.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>

class TestSettingsWindow : public QObject {
    Q_OBJECT

    FakeHotKeyBackend* fake = nullptr;
    // Owns the backend that `fake` points into, so `fake` stays valid only until the next init()
    // replaces this.
    std::unique_ptr<GlobalQuickAddHotKey> hotKey;

    // Opens the same organization and application store that AppSettings reads, so values written
    // here are the ones the views see.
    static QSettings store() { return QSettings(QStringLiteral("Orvane"), QStringLiteral("Orvane")); }

    // The view is shown because several checks below rely on the widgets being visible.
    std::unique_ptr<GeneralSettingsView> general()
    {
        auto view = std::make_unique<GeneralSettingsView>(hotKey.get());
        view->show();
        return view;
    }

    // Returns the first push button under the quick-add section, taken as the recorder, or null
    // when the section has none.
    static QPushButton* shortcutButton(GeneralSettingsView& view)
    {
        for (auto* button : view.quickAddSection()->findChildren<QPushButton*>())
            return button;
        return nullptr;
    }

private slots:
    // Runs before every test: the cleared store makes each test start from the defaults.
    void init()
    {
        store().clear();
        auto backend = std::make_unique<FakeHotKeyBackend>();
        fake = backend.get();
        hotKey = std::make_unique<GlobalQuickAddHotKey>(std::move(backend));
    }

    // Until the store is ready the window is a small placeholder with no General tab;
    // setStoreReady(true) grows it to 660x540 and builds the four tabs.
    void placeholderUntilTheStoreIsOpen()
    {
        SettingsWindow window(nullptr, hotKey.get());
        QVERIFY(!window.isStoreReady());
        QVERIFY(!window.generalTab());
        QCOMPARE(window.minimumSize(), QSize(420, 240));
        window.setStoreReady(true);
        QVERIFY(window.isStoreReady());
        QCOMPARE(window.minimumSize(), QSize(660, 540));
        QStringList titles;
        for (int i = 0; i < window.tabs()->count(); ++i)
            titles << window.tabs()->tabText(i);
        // "&&" is how a tab shows a literal "&" rather than a mnemonic.
        QCOMPARE(titles, QStringList({"General", "Requirements", "Import && Export", "Updates"}));

        // The replacement widget goes into slot 1 and keeps the tab's title.
        auto* requirements = new QWidget;
        window.setRequirementsTab(requirements);
        QCOMPARE(window.tabs()->widget(1), requirements);
        QCOMPARE(window.tabs()->tabText(1), QStringLiteral("Requirements"));
    }

    void generalTabShowsDefaults()
    {
        auto view = general();
        // The views are told apart by their order of creation: the first line edit starts empty,
        // the second holds the default calendar URL.
        QCOMPARE(view->findChildren<QLineEdit*>().at(0)->text(), QString());
        QCOMPARE(view->findChildren<QLineEdit*>().at(1)->text(), AppSettings::defaultAcademicCalendarURL());
        auto* threshold = view->findChild<QComboBox*>();
        QCOMPARE(threshold->currentText(), QStringLiteral("3 months"));
        QCOMPARE(threshold->count(), 6);
        QCOMPARE(shortcutButton(*view)->text(), QStringLiteral("Ctrl+Alt+Super+I"));
    }

    // No commit step is needed: after the key clicks the store already holds the exact text, with
    // nothing normalized.
    void typedValuesAreStoredAsTyped()
    {
        auto view = general();
        auto* url = view->findChildren<QLineEdit*>().at(1);
        url->clear();
        QTest::keyClicks(url, QStringLiteral("http://example.edu/cal"));
        QCOMPARE(store().value(QStringLiteral("academicCalendarURL")).toString(),
                 QStringLiteral("http://example.edu/cal"));
    }

    // A stored 9 matches none of the six choices, so the combo shows no selection, and opening the
    // view leaves the stored value alone.
    void outOfRangeThresholdIsNotRewritten()
    {
        store().setValue(QStringLiteral("contactThresholdMonths"), 9);
        auto view = general();
        QCOMPARE(view->findChild<QComboBox*>()->currentIndex(), -1);
        QCOMPARE(store().value(QStringLiteral("contactThresholdMonths")).toInt(), 9);
    }

    void recorderRefusesAndAccepts()
    {
        // The shortcut is registered before the view opens, so the later errors can report that
        // the previous shortcut is still active.
        QVERIFY(hotKey->apply(true, {}));
        auto view = general();
        auto* section = view->quickAddSection();
        QPushButton* button = shortcutButton(*view);
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(button->text(), QStringLiteral("Press a shortcut…"));

        // A modifier alone neither errors nor ends recording; Shift+K errors because Shift is not
        // one of the modifiers the message lists.
        QTest::keyClick(button, Qt::Key_Shift, Qt::ShiftModifier); // a modifier alone waits
        QCOMPARE(section->recordingError(), QString());
        QTest::keyClick(button, Qt::Key_K, Qt::ShiftModifier);
        QCOMPARE(section->recordingError(), QStringLiteral("Include Control, Alt, or Super."));
        QVERIFY(section->isRecording());
        const auto labels = section->findChildren<QLabel*>(); // the error is drawn in the theme's red
        const auto error = std::find_if(labels.begin(), labels.end(), [&](QLabel* label) {
            return label->text() == section->recordingError();
        });
        QVERIFY(error != labels.end());
        QCOMPARE((*error)->palette().color(QPalette::WindowText), Theme::red.resolve(*error));

        // The fake's next registration fails as already taken: the error shows in both texts,
        // recording goes on, and nothing is stored.
        fake->nextResult = HotKeyBackend::kHotKeyExistsError;
        QTest::keyClick(button, Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier);
        const QString inUse =
            QStringLiteral("That shortcut is already in use by another app or the desktop. Record a "
                           "different shortcut. Your previous shortcut is still active.");
        QCOMPARE(section->recordingError(), inUse);
        QCOMPARE(section->hotKeyStatusText(), inUse);
        QVERIFY(section->isRecording());
        QVERIFY(!store().contains(QStringLiteral("globalQuickAddHotKeyCode")));

        // On success recording ends, the label shows the new combination, and the stored code is
        // compared with 40.
        fake->nextResult = HotKeyBackend::kNoError;
        QTest::keyClick(button, Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(!section->isRecording());
        QCOMPARE(button->text(), QStringLiteral("Ctrl+Shift+K"));
        QCOMPARE(AppSettings::globalQuickAddHotKeyCode(), 40u);
        QCOMPARE(section->hotKeyStatusText(), QStringLiteral("Active system-wide"));
    }

    // Escape cancels even with Ctrl held; it clears the error and restores the previous label
    // without ever calling the backend.
    void escapeCancelsAndLeavingTheTabStopsRecording()
    {
        SettingsWindow window(nullptr, hotKey.get());
        window.setStoreReady(true);
        window.show();
        auto* section = window.generalTab()->quickAddSection();
        QPushButton* button = shortcutButton(*window.generalTab());

        section->startRecording();
        QTest::keyClick(button, Qt::Key_K);
        QVERIFY(!section->recordingError().isEmpty());
        QTest::keyClick(button, Qt::Key_Escape, Qt::ControlModifier);
        QVERIFY(!section->isRecording());
        QCOMPARE(section->recordingError(), QString());
        QCOMPARE(button->text(), QStringLiteral("Ctrl+Alt+Super+I"));
        QVERIFY(fake->attempts.isEmpty());

        section->startRecording();
        // Moving to the Updates tab at index 3 ends a recording that is still running.
        window.tabs()->setCurrentIndex(3);
        QVERIFY(!section->isRecording());
    }

    void escapeAndCtrlWCloseTheWindow_data()
    {
        QTest::addColumn<QKeyCombination>("keys");
        QTest::newRow("Escape") << QKeyCombination(Qt::Key_Escape);
        QTest::newRow("Ctrl+W") << QKeyCombination(Qt::ControlModifier, Qt::Key_W);
    }

    // The window is made active first so that the key clicks reach it; the same keys are sent once
    // while recording and once after it stops.
    void escapeAndCtrlWCloseTheWindow()
    {
        QFETCH(QKeyCombination, keys);
        SettingsWindow window(nullptr, hotKey.get());
        window.setStoreReady(true);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));

        // While a shortcut is being recorded the keys go to the recorder.
        auto* section = window.generalTab()->quickAddSection();
        section->startRecording();
        QTest::keyClick(shortcutButton(*window.generalTab()), keys.key(), keys.keyboardModifiers());
        QVERIFY(window.isVisible());
        section->stopRecording();

        QTest::keyClick(QApplication::focusWidget(), keys.key(), keys.keyboardModifiers());
        QVERIFY(!window.isVisible());
    }

    // Unchecking the toggle unregisters the shortcut and stores it as off; a combination recorded
    // while off still updates the label but registers nothing.
    void toggleOffShowsOffAndRecordingStores()
    {
        QVERIFY(hotKey->apply(true, {}));
        auto view = general();
        view->findChild<QCheckBox*>()->setChecked(false);
        QCOMPARE(view->quickAddSection()->hotKeyStatusText(), QStringLiteral("The global shortcut is off."));
        QVERIFY(fake->registered.isEmpty());
        QCOMPARE(AppSettings::globalQuickAddHotKeyEnabled(), false);

        QPushButton* button = shortcutButton(*view);
        QTest::mouseClick(button, Qt::LeftButton);
        QTest::keyClick(button, Qt::Key_J, Qt::MetaModifier | Qt::AltModifier);
        QCOMPARE(button->text(), QStringLiteral("Alt+Super+J"));
        QVERIFY(fake->registered.isEmpty());
    }

    void updatesTabFollowsTheUpdater()
    {
        // Starts with automatic checking off, so the auto-download box is disabled until automatic
        // checking is turned on.
        AppUpdater updater(AppUpdater::storedChecker(QStringLiteral("1.0.0")));
        UpdatesSettingsView view(updater);
        auto boxes = view.findChildren<QCheckBox*>();
        QCheckBox* autoCheck = boxes.at(0);
        QCheckBox* autoDownload = boxes.at(1);
        QVERIFY(!autoCheck->isChecked());
        QVERIFY(!autoDownload->isEnabled());
        QCOMPARE(view.checkNote(),
                 QStringLiteral("Choose Check for Updates to look for a new version. Orvane will not "
                                "check in the background."));
        autoCheck->setChecked(true);
        QVERIFY(updater.automaticallyChecksForUpdates());
        QVERIFY(autoDownload->isEnabled());
        QVERIFY(view.checkNote().startsWith(
            QStringLiteral("Orvane checks for updates in the background when this computer is online.")));
        QVERIFY(view.checkNote().contains(QStringLiteral("updates.orvane.app")));

        autoDownload->setChecked(true);
        // A change made on the controller outside the tab unchecks the auto-check box and disables
        // auto-download, but the auto-download box keeps its checked state.
        updater.controller()->setAutomaticallyChecksForUpdates(false); // changed outside the tab
        QVERIFY(!autoCheck->isChecked());
        QVERIFY(!autoDownload->isEnabled());
        QVERIFY(autoDownload->isChecked());
    }
};

QTEST_MAIN(TestSettingsWindow)
#include "tst_settingswindow.moc"
