/*
 * Decides whether the session can launch a url before QDesktopServices is asked to, and words the
 * message shown when it cannot. launcherAvailable checks for sandbox markers, then for a fixed
 * list of programs on the PATH, then, for http and https links, for the browser named in the
 * environment. open uses that check as a gate, and noApplicationMessage chooses its sentence by
 * the url's kind.
 */
#include "platform/DesktopOpening.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QStandardPaths>

namespace DesktopOpening {

namespace {

bool isWebLink(const QUrl& url)
{
    return url.scheme() == u"http" || url.scheme() == u"https";
}

bool onPath(const QString& program)
{
    return !QStandardPaths::findExecutable(program).isEmpty();
}

} // namespace

bool launcherAvailable(const QUrl& url)
{
    // Inside a sandbox the desktop portal opens everything.
    if (QFileInfo::exists(QStringLiteral("/.flatpak-info")) || qEnvironmentVariableIsSet("SNAP"))
        return true;
    for (const char* program : {"xdg-open", "google-chrome", "firefox", "mozilla", "opera"}) {
        if (onPath(QString::fromLatin1(program)))
            return true;
    }
    if (isWebLink(url)) {
        // DEFAULT_BROWSER wins; BROWSER is read only when DEFAULT_BROWSER is unset or empty.
        QString named = qEnvironmentVariable("DEFAULT_BROWSER");
        if (named.isEmpty())
            named = qEnvironmentVariable("BROWSER");
        if (!named.isEmpty() && onPath(named))
            return true;
    }
    return false;
}

bool open(const QUrl& url)
{
    // Because the && short-circuits, openUrl is never called when no launcher is found.
    return launcherAvailable(url) && QDesktopServices::openUrl(url);
}

QString noApplicationMessage(const QUrl& url)
{
    if (url.scheme() == u"mailto")
        return QStringLiteral("No mail application could open the message. Set up a default mail "
                              "application, then try again.");
    if (isWebLink(url))
        return QStringLiteral("No web browser could open the link. Set up a default web browser, then "
                              "try again.");
    if (url.isLocalFile())
        return QStringLiteral("No application could open \u201C%1\u201D. Set up a default application "
                              "for this kind of file, then try again.")
            .arg(QFileInfo(url.toLocalFile()).fileName());
    // Any other scheme is named in the sentence; a tel url, for example, gives “tel:” links.
    return QStringLiteral("No application could open the link. Set up a default application for "
                          "\u201C%1:\u201D links, then try again.")
        .arg(url.scheme());
}

} // namespace DesktopOpening
