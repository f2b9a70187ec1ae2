/*
 * Settings row for the global Quick Add hot key: an on/off toggle, a button that records a new key
 * combination, an error line and a status line. Clicking the button starts recording, which
 * installs an application-wide event filter; key presses then go to handleRecordedKey until a
 * combination registers, Escape is pressed, or the section is hidden or destroyed, each of which
 * calls stopRecording. The stored shortcut and flag live in AppSettings, registration goes through
 * the shared hot key, and its statusChanged signal, like each toggle and recording change, ends in
 * refresh redrawing the button and status.
 */
#include "app/views/QuickAddShortcutSection.h"

#include "app/GlobalQuickAddHotKey.h"
#include "app/views/SettingsSection.h"
#include "app/views/ShortcutRecorderButton.h"
#include "platform/KeyCodes.h"
#include "shell/AppSettings.h"
#include "ui/Symbol.h"
#include "ui/Theme.h"
#include "ui/ToggleSwitch.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>

namespace {

// True for keys that only modify or lock, and for Key_unknown; handleRecordedKey ignores these
// presses and keeps waiting.
bool isModifierKey(int key)
{
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_ScrollLock:
    case Qt::Key_unknown:
        return true;
    default:
        return false;
    }
}

// Control, Alt, Shift and Super become Control, Option, Shift and Command; other flags are dropped.
quint32 storedModifiers(Qt::KeyboardModifiers modifiers)
{
    quint32 mask = 0;
    if (modifiers & Qt::ControlModifier)
        mask |= HotKeyShortcut::kControlMask;
    if (modifiers & Qt::AltModifier)
        mask |= HotKeyShortcut::kOptionMask;
    if (modifiers & Qt::ShiftModifier)
        mask |= HotKeyShortcut::kShiftMask;
    if (modifiers & Qt::MetaModifier)
        mask |= HotKeyShortcut::kCommandMask;
    // For example, Control and Shift held give kControlMask | kShiftMask; no modifiers give 0.
    return mask;
}

} // namespace

QuickAddShortcutSection::QuickAddShortcutSection(GlobalQuickAddHotKey& hotKey, QWidget* parent)
    : QWidget(parent)
    , m_hotKey(hotKey)
    , m_enabled(new ToggleSwitch(QStringLiteral("Global shortcut")))
    , m_shortcutButton(new ShortcutRecorderButton)
    , m_errorLabel(SettingsSection::makeCaption({}))
    , m_statusIcon(new QLabel)
    , m_statusLabel(new QLabel)
    , m_rowLabel(SettingsSection::makeRowLabel(QStringLiteral("Shortcut")))
    , m_grid(new QGridLayout(this))
{
    // The error is drawn in the theme's red; the status line's colour follows the hot key's state.
    QPalette errorPalette = m_errorLabel->palette();
    errorPalette.setColor(QPalette::WindowText, Theme::red.resolve(this));
    m_errorLabel->setPalette(errorPalette);
    m_errorLabel->setVisible(false);
    m_statusLabel->setWordWrap(true);
    m_statusLabel->setTextFormat(Qt::PlainText);
    m_statusIcon->setFixedSize(16, 16);
    m_rowLabel->setBuddy(m_shortcutButton);

    auto* status = new QHBoxLayout;
    status->setContentsMargins(0, 0, 0, 0);
    status->setSpacing(6);
    status->addWidget(m_statusIcon, 0, Qt::AlignTop);
    status->addWidget(m_statusLabel, 1);

    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setHorizontalSpacing(SettingsSection::columnSpacing);
    m_grid->setVerticalSpacing(SettingsSection::rowSpacing);
    // Column 1 takes all spare width; column 0 holds only the row label, whose minimum width
    // setLabelWidth sets.
    m_grid->setColumnStretch(1, 1);
    m_grid->addWidget(m_enabled, 0, 1, Qt::AlignLeft);
    m_grid->addWidget(m_rowLabel, 1, 0);
    m_grid->addWidget(m_shortcutButton, 1, 1, Qt::AlignLeft);
    m_grid->addWidget(m_errorLabel, 2, 1);
    m_grid->addLayout(status, 3, 1);
    m_grid->addWidget(SettingsSection::makeCaption(
                          QStringLiteral("Works while another app is frontmost. Click the shortcut, then "
                                         "press the new key combination. Escape cancels.")),
                      4, 1);

    // The toggle starts from the stored flag; turning it stores the flag, re-applies the current
    // shortcut with it, discards apply's result and redraws from the hot key's status.
    m_enabled->setChecked(AppSettings::globalQuickAddHotKeyEnabled());
    connect(m_enabled, &QCheckBox::toggled, this, [this](bool on) {
        AppSettings::setGlobalQuickAddHotKeyEnabled(on);
        (void)m_hotKey.apply(on, m_hotKey.shortcut());
        refresh();
    });
    connect(m_shortcutButton, &ShortcutRecorderButton::clicked, this,
            &QuickAddShortcutSection::startRecording);
    connect(&m_hotKey, &GlobalQuickAddHotKey::statusChanged, this, &QuickAddShortcutSection::refresh);
    // Drawn once here so the stored shortcut and status show before any signal arrives.
    refresh();
}

QuickAddShortcutSection::~QuickAddShortcutSection()
{
    // Ends a recording in progress so the application-wide filter is removed before this object
    // goes.
    stopRecording();
}

// With setLabelWidth, lets a caller line this section's label column up with other sections.
int QuickAddShortcutSection::labelWidthHint() const
{
    return m_rowLabel->sizeHint().width();
}

void QuickAddShortcutSection::setLabelWidth(int width)
{
    m_grid->setColumnMinimumWidth(0, width);
}

QString QuickAddShortcutSection::shortcutButtonTitle() const
{
    // While recording the button shows a prompt; otherwise the shortcut read from AppSettings, not
    // from the hot key.
    if (m_recording)
        return QStringLiteral("Press a shortcut…");
    return HotKeyShortcut{AppSettings::globalQuickAddHotKeyCode(),
                          AppSettings::globalQuickAddHotKeyModifiers()}
        .displayString();
}

QString QuickAddShortcutSection::hotKeyStatusText() const
{
    const auto status = m_hotKey.status();
    switch (status.kind) {
    case GlobalQuickAddHotKey::Status::Kind::active:
        return QStringLiteral("Active system-wide");
    case GlobalQuickAddHotKey::Status::Kind::failed:
        return status.message;
    // Disabled falls out of the switch to the off text below; a failure shows the hot key's own
    // message.
    case GlobalQuickAddHotKey::Status::Kind::disabled:
        break;
    }
    return QStringLiteral("The global shortcut is off.");
}

void QuickAddShortcutSection::startRecording()
{
    // A second click while recording does nothing, so the filter is never installed twice.
    if (m_recording)
        return;
    m_recording = true;
    setRecordingError({});
    // Filtering on qApp sees key events for every widget, so the combination is caught wherever
    // focus is.
    qApp->installEventFilter(this);
    refresh();
}

void QuickAddShortcutSection::stopRecording()
{
    // The filter is removed only if it was installed, so calling this while idle, as hideEvent and
    // the destructor may, just clears the error and redraws.
    if (m_recording)
        qApp->removeEventFilter(this);
    m_recording = false;
    setRecordingError({});
    refresh();
}

bool QuickAddShortcutSection::eventFilter(QObject* watched, QEvent* event)
{
    if (!m_recording)
        return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::ShortcutOverride) {
        event->accept(); // no menu command fires while a shortcut is being recorded
        return true;
    }
    if (event->type() == QEvent::KeyPress) {
        handleRecordedKey(static_cast<QKeyEvent*>(event));
        return true;
    }
    // Releases are swallowed too, so no widget sees either half of a recorded key; other events
    // pass on.
    if (event->type() == QEvent::KeyRelease)
        return true;
    return QWidget::eventFilter(watched, event);
}

void QuickAddShortcutSection::hideEvent(QHideEvent* event)
{
    // Whenever the section is hidden, a recording in progress ends and the filter goes.
    stopRecording();
    QWidget::hideEvent(event);
}

void QuickAddShortcutSection::handleRecordedKey(const QKeyEvent* event)
{
    // Escape cancels, leaving the stored shortcut as it was.
    if (event->key() == Qt::Key_Escape) {
        stopRecording();
        return;
    }
    if (isModifierKey(event->key()))
        return; // wait for the key that completes the combination
    const quint32 modifiers = storedModifiers(event->modifiers());
    // A combination with no modifier in kRequiredMask is refused; a bare letter gives 0 here, the
    // error shows and recording goes on.
    if ((modifiers & HotKeyShortcut::kRequiredMask) == 0) {
        setRecordingError(QStringLiteral("Include Control, Alt, or Super."));
        return;
    }
    // The keypad flag is passed so the key maps to the right code; a key with no code is refused
    // below.
    const auto keyCode = KeyCodes::fromQtKey(event->key(), event->modifiers() & Qt::KeypadModifier);
    // The setting is written only after the hot key accepts the shortcut, so a refused combination
    // is not stored.
    if (keyCode && m_hotKey.updateShortcut({*keyCode, modifiers})) {
        AppSettings::setGlobalQuickAddHotKey(*keyCode, modifiers);
        stopRecording();
        return;
    }
    // With a key code and a failed status the hot key's message is shown, else a generic one;
    // recording stays on for another try.
    const auto status = m_hotKey.status();
    setRecordingError(keyCode && status.kind == GlobalQuickAddHotKey::Status::Kind::failed
                          ? status.message
                          : QStringLiteral("That shortcut could not be registered. Try another."));
}

void QuickAddShortcutSection::setRecordingError(const QString& text)
{
    m_recordingError = text;
    m_errorLabel->setText(text);
    m_errorLabel->setVisible(!text.isEmpty());
    // Button state: idle when not recording, refused when an error shows, recording otherwise;
    // refresh uses the same rule so both agree.
    m_shortcutButton->setState(!m_recording     ? ShortcutRecorderButton::State::idle
                               : text.isEmpty() ? ShortcutRecorderButton::State::recording
                                                : ShortcutRecorderButton::State::refused);
}

void QuickAddShortcutSection::refresh()
{
    m_shortcutButton->setText(shortcutButtonTitle());
    m_shortcutButton->setDimmed(!m_enabled->isChecked());
    m_shortcutButton->setState(!m_recording                 ? ShortcutRecorderButton::State::idle
                               : m_recordingError.isEmpty() ? ShortcutRecorderButton::State::recording
                                                            : ShortcutRecorderButton::State::refused);
    const auto kind = m_hotKey.status().kind;
    // Disabled keeps the secondary colour and no icon; active is green with a check, failed red
    // with a warning triangle.
    QColor ink = Theme::secondary(palette());
    QString symbol;
    if (kind == GlobalQuickAddHotKey::Status::Kind::active) {
        ink = Theme::green.resolve(this);
        symbol = QStringLiteral("checkmark.circle");
    } else if (kind == GlobalQuickAddHotKey::Status::Kind::failed) {
        ink = Theme::red.resolve(this);
        symbol = QStringLiteral("exclamationmark.triangle.fill");
    }
    m_statusLabel->setText(hotKeyStatusText());
    QPalette pal = m_statusLabel->palette();
    pal.setColor(QPalette::WindowText, ink);
    m_statusLabel->setPalette(pal);
    m_statusIcon->setVisible(!symbol.isEmpty());
    if (!symbol.isEmpty())
        m_statusIcon->setPixmap(Symbol::icon(symbol, ink).pixmap(QSize(16, 16), devicePixelRatioF()));
}
