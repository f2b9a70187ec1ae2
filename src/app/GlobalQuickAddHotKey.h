#pragma once

#include "app/HotKeyShortcut.h"
#include "platform/HotKeyBackend.h"

#include <QObject>

#include <functional>
#include <memory>
#include <optional>

// The system-wide Quick Add shortcut: one shared instance for the whole run, used on the main thread.
// It registers the stored shortcut with the platform's hot-key service, reports what happened in
// status(), and runs its action when the shortcut is pressed.
class GlobalQuickAddHotKey : public QObject {
    Q_OBJECT
public:
    struct Status {
        enum class Kind { failed, disabled, active };
        Kind kind = Kind::disabled;
        QString message; // why, when failed

        static Status failed(QString text) { return {Kind::failed, std::move(text)}; }
        friend bool operator==(const Status&, const Status&) = default;
    };

    // The hot-key signature "ORVQ" as a four-character code.
    static constexpr quint32 kSignature =
        (quint32('O') << 24) | (quint32('R') << 16) | (quint32('V') << 8) | 'Q';

    // The shared instance over the system's hot-key service; created on first use, never released.
    static GlobalQuickAddHotKey& shared();

    // An instance over the given service (tests pass a fake).
    explicit GlobalQuickAddHotKey(std::unique_ptr<HotKeyBackend> backend, QObject* parent = nullptr);
    ~GlobalQuickAddHotKey() override;

    Status status() const { return m_status; }
    HotKeyShortcut shortcut() const { return m_shortcut; }
    bool isRegistered() const { return m_hotKeyRef != 0; }

    // What a press does after the application was brought forward (open the Quick Add window).
    void setAction(std::function<void()> action);

    // Reads the three stored hot-key settings and applies them.
    void loadAndApply();
    void applyStoredSettings() { loadAndApply(); }

    // Turns the hot key on with the shortcut, or off. Returns whether the request was carried out; sets
    // status() in every case. A refused change leaves the previous registration working.
    bool apply(bool enabled, const HotKeyShortcut& shortcut);

    // Applies a newly recorded shortcut with the stored enabled flag and, when that succeeds, stores it.
    bool updateShortcut(const HotKeyShortcut& shortcut);

    // Press handler: a press whose signature is not ours is left to others (kNotHandledError); ours is
    // handed to the event loop and answered kNoError at once.
    qint32 handleHotKeyEvent(std::optional<quint32> signature);

    // Brings the application forward, then runs the action if one is set.
    void trigger();

    static QString registrationFailureMessage(qint32 statusCode);

signals:
    void statusChanged();
    void shortcutChanged();
    void triggered();

private:
    void setStatus(const Status& status);
    void setShortcut(const HotKeyShortcut& shortcut);
    void unregister();
    bool installEventHandlerIfNeeded();

    std::unique_ptr<HotKeyBackend> m_backend;
    Status m_status;
    HotKeyShortcut m_shortcut;
    quint64 m_hotKeyRef = 0;
    bool m_handlerInstalled = false;
    QString m_handlerFailureReason;
    quint32 m_nextHotKeyID = 1;
    std::function<void()> m_action;
};
