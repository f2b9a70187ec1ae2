#include "ui/DateTimeField.h"

DateTimeField::DateTimeField(QWidget* parent)
    : QDateTimeEdit(parent)
{}

DateTimeField::DateTimeField(const QDateTime& value, QWidget* parent)
    : QDateTimeEdit(value, parent)
{}

bool DateTimeField::focusNextPrevChild(bool next)
{
    return QWidget::focusNextPrevChild(next);
}
