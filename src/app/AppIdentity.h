#pragma once

// How the desktop knows Orvane: one desktop entry, edu.halvern.Orvane.desktop, and an icon of the
// same name in the hicolor icon theme (both installed by `cmake --install`). The windows, the
// notifications and the launcher badge all name this entry.

#include "platform/FreedesktopNotificationCenter.h"

namespace AppIdentity {

inline const QString desktopEntryId = QStringLiteral("edu.halvern.Orvane");

inline DesktopApplication desktopApplication()
{
    return {QStringLiteral("Orvane"), desktopEntryId, desktopEntryId};
}

} // namespace AppIdentity
