/*
 * Holds at most one registration with the hot-key backend, held in m_hotKeyRef, where 0 means
 * none. apply checks the shortcut, installs the backend's press handler once, registers the new
 * combination under a fresh id, and only then releases the old one. Status and shortcut emit their
 * signals only when they change. Presses arrive from the backend through handleHotKeyEvent, which
 * queues trigger on the event loop; trigger raises a window and runs the action. updateShortcut
 * writes the settings only after apply returns true.
 */
#include "app/GlobalQuickAddHotKey.h"

#include "platform/X11HotKeyBackend.h"
#include "shell/AppSettings.h"

#include <QGuiApplication>
#include <QWindow>

namespace {

// The leading space is there because this sentence is appended to a failure message.
const QString kPreviousStillActive = QStringLiteral(" Your previous shortcut is still active.");

} // namespace

GlobalQuickAddHotKey& GlobalQuickAddHotKey::shared()
{
    static auto* instance = new GlobalQuickAddHotKey(createSystemHotKeyBackend());
    return *instance;
}

GlobalQuickAddHotKey::GlobalQuickAddHotKey(std::unique_ptr<HotKeyBackend> backend, QObject* parent)
    : QObject(parent)
    , m_backend(std::move(backend))
{}

GlobalQuickAddHotKey::~GlobalQuickAddHotKey()
{
    // unregister returns at once when nothing is held.
    unregister();
}

void GlobalQuickAddHotKey::setAction(std::function<void()> action)
{
    m_action = std::move(action);
}

void GlobalQuickAddHotKey::loadAndApply()
{
    const HotKeyShortcut stored{AppSettings::globalQuickAddHotKeyCode(),
                                AppSettings::globalQuickAddHotKeyModifiers()};
    (void)apply(AppSettings::globalQuickAddHotKeyEnabled(), stored);
}

bool GlobalQuickAddHotKey::apply(bool enabled, const HotKeyShortcut& shortcut)
{
    // The shortcut is still recorded, so shortcut() shows it while nothing is registered; this
    // branch always returns true.
    if (!enabled) {
        unregister();
        setShortcut(shortcut);
        setStatus({Status::Kind::disabled, {}});
        return true;
    }

    // Taken before anything changes; each failure below returns before unregister, so when a
    // registration exists the old shortcut really is still working.
    const QString previous = isRegistered() ? kPreviousStillActive : QString();
    if (!shortcut.hasRequiredModifier()) {
        setStatus(
            Status::failed(QStringLiteral("Include Control, Alt, or Super in the shortcut.") + previous));
        return false;
    }

    // The handler is installed only once; when the backend gives a failure reason it is appended
    // to the message.
    if (!installEventHandlerIfNeeded()) {
        QString text = QStringLiteral("Could not listen for the global shortcut.");
        if (!m_handlerFailureReason.isEmpty())
            text += QLatin1Char(' ') + m_handlerFailureReason;
        setStatus(Status::failed(text + previous));
        return false;
    }

    // The same combination is already held: nothing is registered again, and the status returns to
    // active, which clears any earlier failure.
    if (isRegistered() && m_shortcut == shortcut) {
        setStatus({Status::Kind::active, {}});
        return true;
    }

    // Every attempt uses up an id, even one that fails: a first attempt uses 1 and a retry after
    // it uses 2.
    const quint32 id = m_nextHotKeyID++;
    quint64 ref = 0;
    qint32 code = m_backend->registerHotKey(shortcut.keyCode, shortcut.carbonModifiers, kSignature, id, &ref);
    // A ref of 0 counts as a failure even with kNoError, because 0 is what m_hotKeyRef uses to
    // mean that nothing is held.
    if (code != HotKeyBackend::kNoError || ref == 0) {
        setStatus(Status::failed(registrationFailureMessage(code) + previous));
        return false;
    }

    // The new combination is held before the old one is let go, so a failed change never leaves the
    // advisor without a working shortcut.
    unregister();
    m_hotKeyRef = ref;
    setShortcut(shortcut);
    setStatus({Status::Kind::active, {}});
    return true;
}

bool GlobalQuickAddHotKey::updateShortcut(const HotKeyShortcut& shortcut)
{
    // While the hot key is disabled, apply succeeds without registering anything, so the shortcut
    // is still stored.
    const bool applied = apply(AppSettings::globalQuickAddHotKeyEnabled(), shortcut);
    if (applied)
        AppSettings::setGlobalQuickAddHotKey(shortcut.keyCode, shortcut.carbonModifiers);
    return applied;
}

qint32 GlobalQuickAddHotKey::handleHotKeyEvent(std::optional<quint32> signature)
{
    // A missing signature is treated like a foreign one.
    if (!signature || *signature != kSignature)
        return HotKeyBackend::kNotHandledError;
    // Queued, so the backend gets its answer at once and trigger runs later, outside the backend's
    // callback.
    QMetaObject::invokeMethod(this, &GlobalQuickAddHotKey::trigger, Qt::QueuedConnection);
    return HotKeyBackend::kNoError;
}

void GlobalQuickAddHotKey::trigger()
{
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        QWindow* window = app->focusWindow();
        // Without a focused window, the first visible top-level window that is not a popup or
        // tooltip is used; if there is none, nothing is raised but the action still runs.
        if (!window) {
            for (QWindow* candidate : app->topLevelWindows()) {
                if (candidate->isVisible() && candidate->type() != Qt::Popup &&
                    candidate->type() != Qt::ToolTip) {
                    window = candidate;
                    break;
                }
            }
        }
        if (window) {
            window->raise();
            window->requestActivate();
        }
    }
    if (m_action)
        m_action();
    emit triggered();
}

QString GlobalQuickAddHotKey::registrationFailureMessage(qint32 statusCode)
{
    if (statusCode == HotKeyBackend::kHotKeyExistsError)
        return QStringLiteral(
            "That shortcut is already in use by another app or the desktop. Record a different shortcut.");
    // Any other backend code is shown by its number in the message.
    return QStringLiteral("Could not register the global shortcut (error ") + QString::number(statusCode) +
           QStringLiteral("). Record a different shortcut.");
}

void GlobalQuickAddHotKey::setStatus(const Status& status)
{
    if (m_status == status)
        return;
    m_status = status;
    emit statusChanged();
}

void GlobalQuickAddHotKey::setShortcut(const HotKeyShortcut& shortcut)
{
    if (m_shortcut == shortcut)
        return;
    m_shortcut = shortcut;
    emit shortcutChanged();
}

void GlobalQuickAddHotKey::unregister()
{
    if (m_hotKeyRef == 0)
        return;
    m_backend->unregisterHotKey(m_hotKeyRef);
    m_hotKeyRef = 0;
}

bool GlobalQuickAddHotKey::installEventHandlerIfNeeded()
{
    if (m_handlerInstalled)
        return true;
    m_handlerFailureReason.clear();
    // The handler captures this; the backend's second argument is ignored and only the signature
    // is checked.
    m_handlerInstalled = m_backend->installHandler(
        [this](quint32 signature, quint32) { return handleHotKeyEvent(signature); }, &m_handlerFailureReason);
    return m_handlerInstalled;
}
