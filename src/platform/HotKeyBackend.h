#pragma once

#include <QString>

#include <functional>

// The system service behind the global hot key: one press handler and any number of registered
// key combinations, each under a signature and an id. The X11 implementation grabs keys on the root
// window; tests use a fake.
class HotKeyBackend {
public:
    static constexpr qint32 kNoError = 0;
    static constexpr qint32 kHotKeyExistsError = -9878; // the combination is held by another client
    static constexpr qint32 kNotHandledError = -9874;   // a press that belongs to another handler
    static constexpr qint32 kUnknownKeyError = -50;     // a key this platform cannot grab

    // Receives the signature and id of a pressed hot key; returns kNoError or kNotHandledError.
    using PressHandler = std::function<qint32(quint32 signature, quint32 id)>;

    virtual ~HotKeyBackend() = default;

    // Installs the press handler. Returns false when no handler can be installed, with a plain
    // explanation in *reason when the session offers no system-wide shortcuts (may stay empty).
    virtual bool installHandler(PressHandler handler, QString* reason) = 0;
    // Registers one combination (key code and modifier mask as stored). Returns kNoError and a
    // non-zero reference in *ref on success, otherwise the status code of the refusal.
    virtual qint32 registerHotKey(quint32 keyCode, quint32 modifiers, quint32 signature, quint32 id,
                                  quint64* ref) = 0;
    virtual void unregisterHotKey(quint64 ref) = 0;
};
