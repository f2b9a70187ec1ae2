#include "app/views/AppIcon.h"

// A static library's resources are registered by hand, by their file's name (outside any namespace).
static void registerAppIconResource()
{
    Q_INIT_RESOURCE(AppIcon);
}

namespace AppIcon {

QIcon icon()
{
    static const bool registered = (registerAppIconResource(), true);
    Q_UNUSED(registered);
    QIcon result;
    for (const int size : {16, 24, 32, 48, 64, 128, 256, 512})
        result.addFile(QStringLiteral(":/icons/orvane-%1.png").arg(size), QSize(size, size));
    return result;
}

} // namespace AppIcon
