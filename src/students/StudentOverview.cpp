/*
 * Formats a student's fields for the overview tab. Each formatter has fixed text for missing data,
 * and several fall back to an em dash.
 */
#include "students/StudentOverview.h"
#include "model/TextRules.h"

#include "model/Decimal.h"
#include "model/Enums.h"
#include "model/ModelContext.h"
#include "model/Student.h"
#include "model/StudentStatus.h"
#include "model/TimelineReview.h"

#include <QLocale>
#include <QStringList>

namespace {

const QString emDash = QStringLiteral("\u2014");

} // namespace

QString studentStatusText(const Student& student)
{
    // The status is trimmed only for display; a status made of spaces shows "Status not recorded".
    const QString text = student.studentStatus().trimmed();
    return text.isEmpty() ? QStringLiteral("Status not recorded") : text;
}

bool studentIsInProgram(const Student& student)
{
    // Any category other than graduated or withdrawn counts as in the program.
    const auto category = studentStatusCategory(student.studentStatus());
    return category != StudentStatusCategory::graduated && category != StudentStatusCategory::withdrawn;
}

bool studentHasCapstoneDetails(const Student& student)
{
    // Any one of the four capstone fields is enough.
    return !student.capstoneTitle().isEmpty() || !student.preceptor().isEmpty() ||
           student.capstonePartner() != nullptr || student.capstoneDocumentData().has_value();
}

QString capstoneDocumentText(const Student& student)
{
    return student.capstoneDocumentName().isEmpty() ? QStringLiteral("Attached")
                                                    : student.capstoneDocumentName();
}

QString valueText(const QString& text)
{
    return text.isEmpty() ? emDash : text;
}

QString shortDateText(const std::optional<QDateTime>& date)
{
    return abbreviatedDateText(date);
}

QString dateTimeText(const std::optional<QDateTime>& date)
{
    if (!date || !date->isValid())
        return emDash;
    // Converted to local time before formatting; the pattern gives the abbreviated month, an
    // unpadded day and hour, seconds, and AM or PM.
    const QDateTime local = date->toLocalTime();
    return displayLocale().toString(local, QStringLiteral("MMM d, yyyy 'at' h:mm:ss AP"));
}

QString decimalValueText(const std::optional<Decimal>& value)
{
    return value ? decimalText(*value) : emDash;
}

QString coopInterestedText(const std::optional<bool>& value)
{
    if (!value)
        return QStringLiteral("Not recorded");
    return *value ? QStringLiteral("Yes") : QStringLiteral("No");
}

QString interestsText(const Student& student)
{
    QStringList titles;
    for (HealthInformaticsInterest interest : student.interests())
        titles.append(title(interest));
    // A student with no interests gives an empty join, and so the em dash.
    return valueText(titles.join(QStringLiteral(", ")));
}
