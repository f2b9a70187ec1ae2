#include "app/HotKeyShortcut.h"

#include "platform/KeyCodes.h"

QString HotKeyShortcut::displayString() const
{
    // Written the way Linux desktops write shortcuts; the Command bit is held with the Super key.
    QString text;
    if (carbonModifiers & kControlMask)
        text += QStringLiteral("Ctrl+");
    if (carbonModifiers & kOptionMask)
        text += QStringLiteral("Alt+");
    if (carbonModifiers & kShiftMask)
        text += QStringLiteral("Shift+");
    if (carbonModifiers & kCommandMask)
        text += QStringLiteral("Super+");
    return text + keyName(keyCode);
}

QString HotKeyShortcut::keyName(quint32 keyCode)
{
    if (const auto name = KeyCodes::name(keyCode))
        return *name;
    return QStringLiteral("Key ") + QString::number(keyCode);
}
