#pragma once

#include "platform/HotKeyBackend.h"

#include <QAbstractNativeEventFilter>

#include <memory>
#include <optional>
#include <vector>

struct xcb_connection_t;

// The system's hot-key service: passive key grabs on the X11 root windows through the application's
// own X connection, with every Caps Lock and Num Lock variant, and key presses picked out of the
// application's event stream. Without an X11 session (Wayland, offscreen) no handler can be installed.
class X11HotKeyBackend final : public HotKeyBackend, public QAbstractNativeEventFilter {
public:
    X11HotKeyBackend();
    ~X11HotKeyBackend() override;

    bool installHandler(PressHandler handler, QString* reason) override;
    qint32 registerHotKey(quint32 keyCode, quint32 modifiers, quint32 signature, quint32 id,
                          quint64* ref) override;
    void unregisterHotKey(quint64 ref) override;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

    // The X modifier mask (Shift, Control, Mod1 = Alt, Mod4 = Super) of a stored modifier mask.
    static quint16 xModifiers(quint32 modifiers);

private:
    struct Grab {
        quint64 ref;
        quint8 keycode;
        quint16 modifiers;
        quint32 signature;
        quint32 id;
    };

    std::optional<quint8> keycodeForKeysym(quint32 keysym) const;
    void ungrab(quint8 keycode, quint16 modifiers);

    xcb_connection_t* m_connection = nullptr;
    PressHandler m_handler;
    std::vector<Grab> m_grabs;
    quint64 m_nextRef = 1;
};

// The hot-key service of this session (the X11 one; it reports itself unavailable where X11 is not).
std::unique_ptr<HotKeyBackend> createSystemHotKeyBackend();
