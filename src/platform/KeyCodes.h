#pragma once

#include <QString>

#include <optional>

// Translation between the stored hot-key codes (the virtual key codes of the original keyboard layout:
// a physical key position, 34 = I) and the keys of this platform: X keysyms for grabbing and Qt keys for
// recording. Names follow the US layout whatever layout is active.
namespace KeyCodes {

// The display name of a key code ("I", "Space", "↩", "F5"); nothing for a key without a name.
std::optional<QString> name(quint32 keyCode);

// The unshifted X keysym of a key code; nothing for a key this platform cannot grab.
std::optional<quint32> keysym(quint32 keyCode);

// The key code of a Qt key event's key (shifted punctuation maps to its key; keypad keys need keypad).
std::optional<quint32> fromQtKey(int qtKey, bool keypad);

inline constexpr quint32 kEscape = 53;

} // namespace KeyCodes
