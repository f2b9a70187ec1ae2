/*
 * Installs on a button an event filter, owned by the button, that turns an unmodified Return or
 * Enter into a click. The filter claims the key at ShortcutOverride so that the window's shortcuts
 * do not take it. It then clicks on the KeyPress that follows.
 */
#include "ui/ReturnPress.h"

#include <QAbstractButton>
#include <QKeyEvent>

namespace {

class ReturnPress : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::ShortcutOverride && type != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool isReturn = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // Keypad and Shift are masked out, so keypad Enter and Shift+Return still count as
        // unmodified.
        const auto modifiers = key->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
        auto* button = static_cast<QAbstractButton*>(watched);
        if (!isReturn || modifiers != Qt::NoModifier || !button->isEnabled())
            return false;
        // Claimed before the window's shortcuts see it (ShortcutOverride), then pressed.
        event->accept();
        // Both events are consumed, but only a first KeyPress clicks, so holding the key down
        // gives a single click.
        if (type == QEvent::KeyPress && !key->isAutoRepeat())
            button->click();
        return true;
    }
};

} // namespace

void pressOnReturn(QAbstractButton* button)
{
    button->installEventFilter(new ReturnPress(button));
}
