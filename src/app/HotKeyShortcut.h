#pragma once

#include <QString>

// A global shortcut as stored: the virtual key code of the original keyboard layout (a physical key
// position; 34 is I) and the modifier mask below. The default is Control+Option+Command+I.
struct HotKeyShortcut {
    static constexpr quint32 kCommandMask = 0x0100;
    static constexpr quint32 kShiftMask = 0x0200;
    static constexpr quint32 kOptionMask = 0x0800;
    static constexpr quint32 kControlMask = 0x1000;
    // A shortcut must hold at least one of Control, Option (Alt) and Command (Super).
    static constexpr quint32 kRequiredMask = kControlMask | kOptionMask | kCommandMask;

    quint32 keyCode = 34;
    quint32 carbonModifiers = 6400;

    bool hasRequiredModifier() const { return (carbonModifiers & kRequiredMask) != 0; }

    // "Ctrl+", "Alt+", "Shift+" and "Super+" for the modifiers present (Control, Option, Shift and
    // Command, in that order), then the key name: "Ctrl+Alt+Super+I" for the default.
    QString displayString() const;
    // The US-layout name of a key code, or "Key " and the code for a key without a name.
    static QString keyName(quint32 keyCode);

    friend bool operator==(const HotKeyShortcut&, const HotKeyShortcut&) = default;
};
