/*
 * Builds lookup tables, once, from three constant lists of stored key codes: named keys, the
 * unnamed function keys F13 to F20, and keypad keys. Names come only from the named list, while X
 * keysyms come from all three. Qt keys map back to codes through two tables, one for keypad events
 * and one for the rest, so the same Qt key (Key_5) can mean keypad code 87 or main-row code 23.
 * fromQtKey falls back from the keypad table to the ordinary one.
 */
#include "platform/KeyCodes.h"

#include <QHash>

#include <array>

namespace KeyCodes {

namespace {

// One physical key: its stored code, display name, X keysym and the Qt keys that record it.
struct Key {
    quint32 code;
    const char* name; // nullptr: shown as "Key <code>"
    quint32 keysym;
    int qtKey;
    int shiftedQtKey; // the key Qt reports with Shift held on a US layout, 0 when the same
};

// clang-format off
constexpr Key kNamedKeys[] = {
    {0, "A", 0x61, Qt::Key_A, 0}, {11, "B", 0x62, Qt::Key_B, 0}, {8, "C", 0x63, Qt::Key_C, 0},
    {2, "D", 0x64, Qt::Key_D, 0}, {14, "E", 0x65, Qt::Key_E, 0}, {3, "F", 0x66, Qt::Key_F, 0},
    {5, "G", 0x67, Qt::Key_G, 0}, {4, "H", 0x68, Qt::Key_H, 0}, {34, "I", 0x69, Qt::Key_I, 0},
    {38, "J", 0x6a, Qt::Key_J, 0}, {40, "K", 0x6b, Qt::Key_K, 0}, {37, "L", 0x6c, Qt::Key_L, 0},
    {46, "M", 0x6d, Qt::Key_M, 0}, {45, "N", 0x6e, Qt::Key_N, 0}, {31, "O", 0x6f, Qt::Key_O, 0},
    {35, "P", 0x70, Qt::Key_P, 0}, {12, "Q", 0x71, Qt::Key_Q, 0}, {15, "R", 0x72, Qt::Key_R, 0},
    {1, "S", 0x73, Qt::Key_S, 0}, {17, "T", 0x74, Qt::Key_T, 0}, {32, "U", 0x75, Qt::Key_U, 0},
    {9, "V", 0x76, Qt::Key_V, 0}, {13, "W", 0x77, Qt::Key_W, 0}, {7, "X", 0x78, Qt::Key_X, 0},
    {16, "Y", 0x79, Qt::Key_Y, 0}, {6, "Z", 0x7a, Qt::Key_Z, 0},
    {29, "0", 0x30, Qt::Key_0, Qt::Key_ParenRight}, {18, "1", 0x31, Qt::Key_1, Qt::Key_Exclam},
    {19, "2", 0x32, Qt::Key_2, Qt::Key_At}, {20, "3", 0x33, Qt::Key_3, Qt::Key_NumberSign},
    {21, "4", 0x34, Qt::Key_4, Qt::Key_Dollar}, {23, "5", 0x35, Qt::Key_5, Qt::Key_Percent},
    {22, "6", 0x36, Qt::Key_6, Qt::Key_AsciiCircum}, {26, "7", 0x37, Qt::Key_7, Qt::Key_Ampersand},
    {28, "8", 0x38, Qt::Key_8, Qt::Key_Asterisk}, {25, "9", 0x39, Qt::Key_9, Qt::Key_ParenLeft},
    {49, "Space", 0x20, Qt::Key_Space, 0}, {36, "↩", 0xff0d, Qt::Key_Return, Qt::Key_Enter},
    {48, "⇥", 0xff09, Qt::Key_Tab, Qt::Key_Backtab}, {53, "⎋", 0xff1b, Qt::Key_Escape, 0},
    {51, "⌫", 0xff08, Qt::Key_Backspace, 0}, {117, "⌦", 0xffff, Qt::Key_Delete, 0},
    {123, "←", 0xff51, Qt::Key_Left, 0}, {124, "→", 0xff53, Qt::Key_Right, 0},
    {126, "↑", 0xff52, Qt::Key_Up, 0}, {125, "↓", 0xff54, Qt::Key_Down, 0},
    {115, "↖", 0xff50, Qt::Key_Home, 0}, {119, "↘", 0xff57, Qt::Key_End, 0},
    {116, "⇞", 0xff55, Qt::Key_PageUp, 0}, {121, "⇟", 0xff56, Qt::Key_PageDown, 0},
    {27, "-", 0x2d, Qt::Key_Minus, Qt::Key_Underscore}, {24, "=", 0x3d, Qt::Key_Equal, Qt::Key_Plus},
    {33, "[", 0x5b, Qt::Key_BracketLeft, Qt::Key_BraceLeft}, {30, "]", 0x5d, Qt::Key_BracketRight, Qt::Key_BraceRight},
    {42, "\\", 0x5c, Qt::Key_Backslash, Qt::Key_Bar}, {41, ";", 0x3b, Qt::Key_Semicolon, Qt::Key_Colon},
    {39, "'", 0x27, Qt::Key_Apostrophe, Qt::Key_QuoteDbl}, {50, "`", 0x60, Qt::Key_QuoteLeft, Qt::Key_AsciiTilde},
    {43, ",", 0x2c, Qt::Key_Comma, Qt::Key_Less}, {47, ".", 0x2e, Qt::Key_Period, Qt::Key_Greater},
    {44, "/", 0x2f, Qt::Key_Slash, Qt::Key_Question},
    {122, "F1", 0xffbe, Qt::Key_F1, 0}, {120, "F2", 0xffbf, Qt::Key_F2, 0}, {99, "F3", 0xffc0, Qt::Key_F3, 0},
    {118, "F4", 0xffc1, Qt::Key_F4, 0}, {96, "F5", 0xffc2, Qt::Key_F5, 0}, {97, "F6", 0xffc3, Qt::Key_F6, 0},
    {98, "F7", 0xffc4, Qt::Key_F7, 0}, {100, "F8", 0xffc5, Qt::Key_F8, 0}, {101, "F9", 0xffc6, Qt::Key_F9, 0},
    {109, "F10", 0xffc7, Qt::Key_F10, 0}, {103, "F11", 0xffc8, Qt::Key_F11, 0}, {111, "F12", 0xffc9, Qt::Key_F12, 0},
};
// Guards the count of named keys, so adding or removing an entry without updating this number
// fails the build.
static_assert(std::size(kNamedKeys) == 73);

// Keys that can be recorded and grabbed but have no name.
constexpr Key kUnnamedKeys[] = {
    {105, nullptr, 0xffca, Qt::Key_F13, 0}, {107, nullptr, 0xffcb, Qt::Key_F14, 0},
    {113, nullptr, 0xffcc, Qt::Key_F15, 0}, {106, nullptr, 0xffcd, Qt::Key_F16, 0},
    {64, nullptr, 0xffce, Qt::Key_F17, 0}, {79, nullptr, 0xffcf, Qt::Key_F18, 0},
    {80, nullptr, 0xffd0, Qt::Key_F19, 0}, {90, nullptr, 0xffd1, Qt::Key_F20, 0},
};

// Keypad keys have no names and only one Qt key each. Their Qt keys collide with main-row keys, so
// they live in a table of their own.
struct KeypadKey {
    quint32 code;
    quint32 keysym;
    int qtKey;
};

constexpr KeypadKey kKeypadKeys[] = {
    {82, 0xffb0, Qt::Key_0}, {83, 0xffb1, Qt::Key_1}, {84, 0xffb2, Qt::Key_2}, {85, 0xffb3, Qt::Key_3},
    {86, 0xffb4, Qt::Key_4}, {87, 0xffb5, Qt::Key_5}, {88, 0xffb6, Qt::Key_6}, {89, 0xffb7, Qt::Key_7},
    {91, 0xffb8, Qt::Key_8}, {92, 0xffb9, Qt::Key_9}, {65, 0xffae, Qt::Key_Period},
    {67, 0xffaa, Qt::Key_Asterisk}, {69, 0xffab, Qt::Key_Plus}, {71, 0xff0b, Qt::Key_Clear},
    {75, 0xffaf, Qt::Key_Slash}, {76, 0xff8d, Qt::Key_Enter}, {78, 0xffad, Qt::Key_Minus},
    {81, 0xffbd, Qt::Key_Equal},
};
// clang-format on

struct Tables {
    // Filled only from kNamedKeys, so unnamed and keypad codes have no name.
    QHash<quint32, QString> names;
    QHash<quint32, quint32> keysyms;
    // Maps a Qt key to a code for non-keypad events. Shifted punctuation such as Key_Exclam maps
    // to the same code as its key, 18 for "1".
    QHash<int, quint32> qtKeys;
    // Maps a Qt key to a code for keypad events only.
    QHash<int, quint32> keypadQtKeys;

    Tables()
    {
        for (const Key& key : kNamedKeys)
            names.insert(key.code, QString::fromUtf8(key.name));
        // Shared by the named and unnamed lists. QHash::insert replaces an earlier value, so a Qt
        // key listed twice would map to the later code.
        const auto addKeys = [this](const auto& keys) {
            for (const Key& key : keys) {
                keysyms.insert(key.code, key.keysym);
                qtKeys.insert(key.qtKey, key.code);
                // Zero marks a key whose shifted Qt key is the same, so nothing extra is added.
                if (key.shiftedQtKey)
                    qtKeys.insert(key.shiftedQtKey, key.code);
            }
        };
        addKeys(kNamedKeys);
        addKeys(kUnnamedKeys);
        for (const KeypadKey& key : kKeypadKeys) {
            keysyms.insert(key.code, key.keysym);
            keypadQtKeys.insert(key.qtKey, key.code);
        }
    }
};

// The tables are built on the first call. C++ runs a function-local static's constructor once,
// even with concurrent callers.
const Tables& tables()
{
    static const Tables instance;
    return instance;
}

} // namespace

// Returns nothing for unnamed codes (105 for F13) and for unknown codes.
std::optional<QString> name(quint32 keyCode)
{
    const auto it = tables().names.constFind(keyCode);
    if (it == tables().names.constEnd())
        return std::nullopt;
    return *it;
}

// Covers named, unnamed and keypad codes; for example, 82 gives the keysym of keypad 0.
std::optional<quint32> keysym(quint32 keyCode)
{
    const auto it = tables().keysyms.constFind(keyCode);
    if (it == tables().keysyms.constEnd())
        return std::nullopt;
    return *it;
}

// When keypad is set, the keypad table is searched first, so Key_5 gives 87. A miss there retries
// the ordinary table, so a keypad Key_Home gives 115. Without keypad, Key_5 gives 23.
std::optional<quint32> fromQtKey(int qtKey, bool keypad)
{
    const auto& table = keypad ? tables().keypadQtKeys : tables().qtKeys;
    const auto it = table.constFind(qtKey);
    if (it != table.constEnd())
        return *it;
    if (keypad) // keys such as Home on a keypad without Num Lock are the ordinary keys
        return fromQtKey(qtKey, false);
    return std::nullopt;
}

} // namespace KeyCodes
