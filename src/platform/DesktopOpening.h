#pragma once

#include <QString>
#include <QUrl>

// Handing links, mail messages and files to the desktop's applications.
namespace DesktopOpening {

// Whether this session has a program that hands url on to an application, looked for as the
// desktop services do: xdg-open or a known browser on the PATH (for a web link also the program
// named by DEFAULT_BROWSER or BROWSER), or the desktop portal inside a Flatpak or Snap sandbox.
bool launcherAvailable(const QUrl& url);

// Hands url to the desktop when a launcher is available. False when none is (then nothing is
// handed over, so no message with its addresses is printed anywhere) or the desktop refused it.
bool open(const QUrl& url);

// The sentence that says nothing could open url: "No mail application could open the
// message. …" for a mail link, "No web browser could open the link. …" for a web link, "No
// application could open “name”. …" for a file, and likewise for a link of another kind.
QString noApplicationMessage(const QUrl& url);

} // namespace DesktopOpening
