/*
 * Builds the texts of the transcript import preview: a check that two names hold the same words,
 * the count of selected new items, the import button title for such a count, and each course's
 * heading and detail line. The functions are independent and keep no state beyond one compiled
 * regular expression.
 */
#include "audit/TranscriptPreview.h"

#include <QRegularExpression>

#include <algorithm>

namespace {

QStringList sortedLowerCaseWords(const QString& text)
{
    // Compiled once and reused by every call; the Unicode option makes \s also match non-ASCII
    // white space.
    static const QRegularExpression space(QStringLiteral("\\s+"),
                                          QRegularExpression::UseUnicodePropertiesOption);
    // SkipEmptyParts drops the empty pieces around leading and trailing space, so "  Jane  Example
    // " gives ["jane", "example"].
    QStringList words = text.toLower().split(space, Qt::SkipEmptyParts);
    // Duplicates are kept, so "Jane Jane Example" does not match "Jane Example".
    std::sort(words.begin(), words.end());
    return words;
}

} // namespace

bool transcriptNameMatches(const QString& transcriptName, const QString& studentFullName)
{
    return sortedLowerCaseWords(transcriptName) == sortedLowerCaseWords(studentFullName);
}

int selectedNewCount(const QList<TranscriptImportItem>& items)
{
    return int(std::count_if(items.cbegin(), items.cend(), [](const TranscriptImportItem& item) {
        return item.isSelected && item.disposition.isNew();
    }));
}

QString transcriptImportButtonTitle(int selectedNewCount)
{
    // For example, 0 gives "Import", 1 gives "Import 1 course" and 2 gives "Import 2 courses".
    if (selectedNewCount == 0)
        return QStringLiteral("Import");
    return QStringLiteral("Import ") + QString::number(selectedNewCount) +
           (selectedNewCount == 1 ? QStringLiteral(" course") : QStringLiteral(" courses"));
}

QString transcriptItemHeading(const ParsedTranscriptCourse& course)
{
    QStringList parts{transcriptCourseCode(course), course.title};
    // Drops an empty code or title so no dangling separator remains; with both empty the heading
    // is "".
    parts.removeAll(QString());
    return parts.join(QStringLiteral(" \u2014 "));
}

QString transcriptItemDetail(const ParsedTranscriptCourse& course)
{
    const QString credits = decimalText(course.credits) + QStringLiteral(" credits");
    // The transfer branch leaves out term, status and grade.
    if (isTransferCredit(course))
        return QStringLiteral("Approved transfer credit \u00b7 ") + credits +
               QStringLiteral(" \u00b7 from ") + course.sourceInstitution;
    return (course.term.isEmpty() ? QStringLiteral("Term not recorded") : course.term) +
           QStringLiteral(" \u00b7 ") + credits + QStringLiteral(" \u00b7 ") + title(course.status) +
           QStringLiteral(" \u00b7 Grade: ") +
           (course.grade.isEmpty() ? QStringLiteral("Not recorded") : course.grade);
}
