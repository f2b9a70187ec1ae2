#include "ui/ConfirmationBox.h"

#include "ui/Theme.h"

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

#include <algorithm>

namespace {
// The narrowest the box's text column may be, in average character widths of its font.
constexpr int readableColumns = 60;
// Room a title bar takes beside its title: the window icon and the window buttons.
constexpr int titleBarControls = 160;
} // namespace

QMessageBox* makeConfirmationBox(const QString& title, const QString& message, const QString& actionText,
                                 QWidget* parent)
{
    auto* box = new QMessageBox(QMessageBox::Warning, title, title, QMessageBox::NoButton, parent);
    box->setTextFormat(Qt::PlainText);
    box->setInformativeText(message);
    QPushButton* action =
        box->addButton(QString(actionText).replace(u'&', QStringLiteral("&&")), QMessageBox::DestructiveRole);
    QPalette palette = action->palette();
    palette.setColor(QPalette::ButtonText, Theme::red.resolve(box));
    action->setPalette(palette);
    box->setDefaultButton(box->addButton(QMessageBox::Cancel));
    if (auto* heading = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
        QFont font = heading->font();
        font.setBold(true);
        heading->setFont(font);
    }
    fitMessageBox(box);
    return box;
}

void fitMessageBox(QMessageBox* box)
{
    // A minimum width on the message label survives the box rebuilding its grid when shown.
    auto* informative = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"));
    QLabel* message = informative && !informative->text().isEmpty()
                          ? informative
                          : box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    if (!message)
        return;
    QFont titleFont = box->font();
    titleFont.setBold(true);
    const int titleWidth = QFontMetrics(titleFont).horizontalAdvance(box->windowTitle()) + titleBarControls;
    message->setMinimumWidth(
        std::max(message->fontMetrics().averageCharWidth() * readableColumns, titleWidth));
}

QPushButton* confirmationAction(const QMessageBox* box)
{
    for (QAbstractButton* button : box->buttons()) {
        if (box->buttonRole(button) == QMessageBox::DestructiveRole)
            return qobject_cast<QPushButton*>(button);
    }
    return nullptr;
}
