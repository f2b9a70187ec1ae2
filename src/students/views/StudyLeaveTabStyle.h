#pragma once

// Building blocks shared by the Study & leave tab and its two editor sheets: the shared type
// scale (ui/TypeScale.h), the delete confirmation and the date picker rule.

#include "ui/ConfirmationBox.h"
#include "ui/TypeScale.h"

#include <QMessageBox>

namespace StudyLeaveStyle {

using namespace TypeScale;

// A delete confirmation with one destructive "Delete" action and "Cancel". The caller connects
// finished(), deletes the box from there (deleteLater) and opens it.
inline AlertBox* confirmation(const QString& title, const QString& message, QWidget* parent)
{
    return makeConfirmationBox(title, message, QStringLiteral("Delete"), parent);
}

// A date chosen in a date-only picker keeps the time of day of the value it replaces, so a
// value whose day is not changed stays exactly as stored. A newly set date is taken as it comes.
inline std::optional<QDateTime> keepTimeOfDay(const std::optional<QDateTime>& old,
                                              const std::optional<QDateTime>& chosen)
{
    if (!old || !chosen)
        return chosen;
    QDateTime local = old->toLocalTime();
    const QDate day = chosen->toLocalTime().date();
    if (local.date() == day)
        return old;
    local.setDate(day);
    return local;
}

} // namespace StudyLeaveStyle
