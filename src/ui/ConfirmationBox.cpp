/*
 * Builds a warning box for confirming a destructive action, and lets callers find that action's
 * button again later by the destructive role it was added with.
 */
#include "ui/ConfirmationBox.h"

#include "ui/AlertBox.h"
#include "ui/Theme.h"

#include <QPushButton>

AlertBox* makeConfirmationBox(const QString& title, const QString& message, const QString& actionText,
                              QWidget* parent)
{
    auto* box = new AlertBox(QMessageBox::Warning, title, title, message, parent);
    // Doubling each ampersand keeps actionText literal, so "Save & Quit" shows its ampersand
    // rather than a mnemonic.
    QPushButton* action =
        box->addButton(QString(actionText).replace(u'&', QStringLiteral("&&")), QMessageBox::DestructiveRole);
    QPalette palette = action->palette();
    palette.setColor(QPalette::ButtonText, Theme::red.resolve(box));
    action->setPalette(palette);
    box->setDefaultButton(box->addButton(QMessageBox::Cancel));
    return box;
}

QPushButton* confirmationAction(const AlertBox* box)
{
    for (QAbstractButton* button : box->buttons()) {
        // The first destructive-role button is returned; null when none has that role.
        if (box->buttonRole(button) == QMessageBox::DestructiveRole)
            return qobject_cast<QPushButton*>(button);
    }
    return nullptr;
}
