#pragma once

#include <QIcon>

// The application's own icon in every size it is drawn in (16 to 512 pixels), for the windows and
// the About box; the desktop shows the same icon, installed into the icon theme, for the entry.
namespace AppIcon {

QIcon icon();

} // namespace AppIcon
