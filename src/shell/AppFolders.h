#pragma once

#include <QString>

// Where Orvane keeps the files it writes for other applications, under the data folder
// (<AppDataLocation>): the calendar and reminders collections that calendar applications read.
namespace AppFolders {

// <AppDataLocation>/calendar: one .ics file per exported academic date.
QString calendarFolder();
// <AppDataLocation>/reminders: one .ics file per exported task.
QString remindersFolder();

} // namespace AppFolders
