#pragma once

#include <QString>
#include <QStringView>

// The one canonical form of a course code; every code entered, imported, seeded or compared
// passes through it. The text is trimmed of whitespace and newlines and upper-cased; its leading
// letters and the rest (trimmed of spaces and tabs only) are joined by exactly one space when both
// are non-empty ("vorn5101" → "VORN 5101"). Otherwise the trimmed, upper-cased text is the result
// ("5101", "VORN"). Spaces inside the rest are kept ("VORN 5101  A").
QString normalizedCourseCode(QStringView code);
