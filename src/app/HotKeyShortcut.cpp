#include "app/HotKeyShortcut.h"

#include "platform/KeyCodes.h"

QString HotKeyShortcut::displayString() const
{
    QString text;
    if (carbonModifiers & kControlMask)
        text += QStringLiteral("⌃");
    if (carbonModifiers & kOptionMask)
        text += QStringLiteral("⌥");
    if (carbonModifiers & kShiftMask)
        text += QStringLiteral("⇧");
    if (carbonModifiers & kCommandMask)
        text += QStringLiteral("⌘");
    return text + keyName(keyCode);
}

QString HotKeyShortcut::keyName(quint32 keyCode)
{
    if (const auto name = KeyCodes::name(keyCode))
        return *name;
    return QStringLiteral("Key ") + QString::number(keyCode);
}
