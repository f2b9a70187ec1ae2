#include "app/views/QuickAddShortcutSection.h"

#include "app/AppSettings.h"
#include "app/GlobalQuickAddHotKey.h"
#include "platform/KeyCodes.h"
#include "ui/Theme.h"

#include <QApplication>
#include <QCheckBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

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
    return mask;
}

QLabel* hintLabel(const QString& text)
{
    auto* label = new QLabel(text);
    label->setWordWrap(true);
    label->setForegroundRole(QPalette::PlaceholderText);
    return label;
}

} // namespace

QuickAddShortcutSection::QuickAddShortcutSection(GlobalQuickAddHotKey& hotKey, QWidget* parent)
    : QWidget(parent)
    , m_hotKey(hotKey)
    , m_enabled(new QCheckBox(QStringLiteral("Global shortcut")))
    , m_shortcutButton(new QPushButton)
    , m_errorLabel(new QLabel)
    , m_statusLabel(new QLabel)
{
    auto* form = new QFormLayout;
    form->setContentsMargins(0, 0, 0, 0);
    form->addRow(m_enabled);
    form->addRow(QStringLiteral("Shortcut"), m_shortcutButton);

    m_errorLabel->setWordWrap(true);
    QPalette errorPalette = m_errorLabel->palette();
    errorPalette.setColor(QPalette::WindowText, Theme::red.resolve(this));
    m_errorLabel->setPalette(errorPalette);
    m_statusLabel->setWordWrap(true);
    // "The global shortcut is off." is secondary; the active and failed lines carry their own colour.
    QPalette statusPalette = m_statusLabel->palette();
    statusPalette.setColor(QPalette::WindowText, Theme::secondary(palette()));
    m_statusLabel->setPalette(statusPalette);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(form);
    layout->addWidget(m_errorLabel);
    layout->addWidget(m_statusLabel);
    layout->addWidget(
        hintLabel(QStringLiteral("Works while another app is frontmost. Click the shortcut, then press "
                                 "the new key combination. Escape cancels.")));

    m_enabled->setChecked(AppSettings::globalQuickAddHotKeyEnabled());
    connect(m_enabled, &QCheckBox::toggled, this, [this](bool on) {
        AppSettings::setGlobalQuickAddHotKeyEnabled(on);
        (void)m_hotKey.apply(on, m_hotKey.shortcut());
    });
    connect(m_shortcutButton, &QPushButton::clicked, this, &QuickAddShortcutSection::startRecording);
    connect(&m_hotKey, &GlobalQuickAddHotKey::statusChanged, this, &QuickAddShortcutSection::refresh);
    refresh();
}

QuickAddShortcutSection::~QuickAddShortcutSection()
{
    stopRecording();
}

QString QuickAddShortcutSection::shortcutButtonTitle() const
{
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
    case GlobalQuickAddHotKey::Status::Kind::disabled:
        break;
    }
    return QStringLiteral("The global shortcut is off.");
}

void QuickAddShortcutSection::startRecording()
{
    if (m_recording)
        return;
    m_recording = true;
    setRecordingError({});
    qApp->installEventFilter(this);
    refresh();
}

void QuickAddShortcutSection::stopRecording()
{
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
    if (event->type() == QEvent::KeyRelease)
        return true;
    return QWidget::eventFilter(watched, event);
}

void QuickAddShortcutSection::hideEvent(QHideEvent* event)
{
    stopRecording();
    QWidget::hideEvent(event);
}

void QuickAddShortcutSection::handleRecordedKey(const QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        stopRecording();
        return;
    }
    if (isModifierKey(event->key()))
        return; // wait for the key that completes the combination
    const quint32 modifiers = storedModifiers(event->modifiers());
    if ((modifiers & HotKeyShortcut::kRequiredMask) == 0) {
        setRecordingError(QStringLiteral("Include Control, Alt, or Super."));
        return;
    }
    const auto keyCode = KeyCodes::fromQtKey(event->key(), event->modifiers() & Qt::KeypadModifier);
    if (keyCode && m_hotKey.updateShortcut({*keyCode, modifiers})) {
        AppSettings::setGlobalQuickAddHotKey(*keyCode, modifiers);
        stopRecording();
        return;
    }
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
}

void QuickAddShortcutSection::refresh()
{
    m_shortcutButton->setText(shortcutButtonTitle());
    const auto kind = m_hotKey.status().kind;
    const QString text = hotKeyStatusText();
    if (kind == GlobalQuickAddHotKey::Status::Kind::active)
        m_statusLabel->setText(QStringLiteral("<span style='color:%1'>✓ %2</span>")
                                   .arg(Theme::green.resolve(this).name(), text.toHtmlEscaped()));
    else if (kind == GlobalQuickAddHotKey::Status::Kind::failed)
        m_statusLabel->setText(QStringLiteral("<span style='color:%1'>⚠ %2</span>")
                                   .arg(Theme::red.resolve(this).name(), text.toHtmlEscaped()));
    else
        m_statusLabel->setText(text.toHtmlEscaped());
    m_statusLabel->setTextFormat(Qt::RichText);
}
