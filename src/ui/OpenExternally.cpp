#include "ui/OpenExternally.h"

#include "platform/DesktopOpening.h"
#include "ui/ConfirmationBox.h"

#include <QMessageBox>
#include <QUrl>

bool openExternally(const QUrl& url, QWidget* parent)
{
    if (DesktopOpening::open(url))
        return true;
    const QString title = QStringLiteral("Couldn't open that");
    // The title is the alert's own text too: a window manager may not show the title bar.
    auto* alert = new QMessageBox(QMessageBox::Warning, title, title, QMessageBox::Ok, parent);
    alert->setTextFormat(Qt::PlainText);
    alert->setInformativeText(DesktopOpening::noApplicationMessage(url));
    alert->setAttribute(Qt::WA_DeleteOnClose);
    alert->setWindowModality(Qt::WindowModal);
    alert->setObjectName(QStringLiteral("cannotOpenAlert"));
    fitMessageBox(alert);
    alert->open();
    return false;
}
