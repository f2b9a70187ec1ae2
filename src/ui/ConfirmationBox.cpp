#include "ui/ConfirmationBox.h"

#include "ui/Theme.h"

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

namespace {
// The narrowest the box's text column may be, in average character widths of its font.
constexpr int readableColumns = 60;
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
    // The box sizes itself to its widest unwrapped line, which leaves the message a narrow
    // strip; a minimum width on the message label (which survives the box rebuilding its
    // grid) gives it a readable measure.
    if (auto* heading = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
        QFont font = heading->font();
        font.setBold(true);
        heading->setFont(font);
    }
    if (auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel")))
        label->setMinimumWidth(label->fontMetrics().averageCharWidth() * readableColumns);
    return box;
}

QPushButton* confirmationAction(const QMessageBox* box)
{
    for (QAbstractButton* button : box->buttons()) {
        if (box->buttonRole(button) == QMessageBox::DestructiveRole)
            return qobject_cast<QPushButton*>(button);
    }
    return nullptr;
}
