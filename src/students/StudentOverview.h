#pragma once

// What the student overview page derives from a student, the texts it shows for values, and
// its one write, "Mark reviewed".

#include "model/Result.h"
#include "model/StoreError.h"

#include <QDateTime>
#include <QString>

#include <optional>

class Decimal;
class ModelContext;
class Student;

// studentStatus trimmed of whitespace and newlines; "Status not recorded" when that is empty.
QString studentStatusText(const Student& student);
// False for a graduated or withdrawn status; true for enrolled, other and blank.
bool studentIsInProgram(const Student& student);
// Whether the capstone card is shown: a capstone title, a preceptor, a partner or a document.
bool studentHasCapstoneDetails(const Student& student);
// The capstone card's document text: the document's name, or "Attached" when it has none.
QString capstoneDocumentText(const Student& student);

// The page's value texts. Every empty or missing value shows "—".
QString valueText(const QString& text);
// "MMM d, yyyy" in US English, no time.
QString shortDateText(const std::optional<QDateTime>& date);
// The short date, " at " and the time with seconds, e.g. "Jan 5, 2025 at 3:04:05 PM".
QString dateTimeText(const std::optional<QDateTime>& date);
QString decimalValueText(const std::optional<Decimal>& value);
// "Yes", "No", or "Not recorded" when unset.
QString coopInterestedText(const std::optional<bool>& value);
// The titles of the student's recognised interests in stored order, joined by ", ".
QString interestsText(const Student& student);
