#include "ui/DateTimeField.h"

#include <QKeyEvent>

DateTimeField::DateTimeField(QWidget* parent)
    : QDateTimeEdit(parent)
{}

DateTimeField::DateTimeField(const QDateTime& value, QWidget* parent)
    : QDateTimeEdit(value, parent)
{}

bool DateTimeField::event(QEvent* event)
{
    // The date edit steps through its parts with Tab and with a typed separator alike, both
    // through focusNextPrevChild(). Only Tab leaves the field: taken here, before the key
    // reaches that path, so that a separator still moves to the next part while typing.
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool plain = !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
        if (plain && (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)) {
            const bool forward = key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier);
            if (QWidget::focusNextPrevChild(forward))
                return true;
        }
    }
    return QDateTimeEdit::event(event);
}

void DateTimeField::keyPressEvent(QKeyEvent* event)
{
    const QString text = event->text();
    const bool typed = !text.isEmpty() && text.at(0).isPrint() &&
                       !(event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier));
    const bool separator = typed && !text.at(0).isLetterOrNumber();
    // A full part moves on by itself: the separator typed after it is not a second step.
    if (separator && m_partJustEntered) {
        event->accept();
        return;
    }
    const int before = currentSectionIndex();
    QDateTimeEdit::keyPressEvent(event);
    m_partJustEntered = typed && currentSectionIndex() != before;
}

void DateTimeField::focusInEvent(QFocusEvent* event)
{
    m_partJustEntered = false;
    QDateTimeEdit::focusInEvent(event);
}
