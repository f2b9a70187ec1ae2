#include "ui/OpenExternally.h"

#include "platform/DesktopOpening.h"
#include "ui/AlertBox.h"

#include <QUrl>

bool openExternally(const QUrl& url, QWidget* parent)
{
    if (DesktopOpening::open(url))
        return true;
    const QString title = QStringLiteral("Couldn't open that");
    // The title is the alert's own text too: a window manager may not show the title bar.
    auto* alert = new AlertBox(QMessageBox::Warning, title, title, DesktopOpening::noApplicationMessage(url),
                               parent, QMessageBox::Ok);
    alert->setAttribute(Qt::WA_DeleteOnClose);
    alert->setWindowModality(Qt::WindowModal);
    alert->setObjectName(QStringLiteral("cannotOpenAlert"));
    alert->open();
    return false;
}
