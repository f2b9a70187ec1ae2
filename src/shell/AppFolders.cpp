/*
 * Builds the calendar and reminders export folders by appending a fixed subfolder to the
 * application's writable data location.
 */
#include "shell/AppFolders.h"

#include <QStandardPaths>

namespace AppFolders {

namespace {

QString dataFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

} // namespace

QString calendarFolder()
{
    return dataFolder() + QStringLiteral("/calendar");
}

QString remindersFolder()
{
    return dataFolder() + QStringLiteral("/reminders");
}

} // namespace AppFolders
