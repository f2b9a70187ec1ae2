/*
 * Turns an audit result into the degree screen's texts, tones and meter values. Switches map
 * statuses and evidence levels to titles and tones. The requirement meter functions share
 * isCompletionWithheld, so a withheld requirement shows 0% and a text note instead of a fill. The
 * remaining line builders each read a few fields of the result or the student and format numbers
 * with decimalText.
 */
#include "audit/DegreeProgress.h"

#include "audit/ProgramRules.h"
#include "model/CampusInference.h"
#include "model/Student.h"
#include "model/TextRules.h"

#include <QStringBuilder>

#include <algorithm>
#include <cmath>

namespace DegreeProgress {

namespace {

const QString dot = QStringLiteral(" \u00B7 ");
const QString notRecorded = QStringLiteral("Not recorded");

// The items in progress order, equal levels keeping the result's order.
QList<AuditItem> byProgress(QList<AuditItem> items)
{
    // A stable sort, so items at the same level keep their placement order.
    std::stable_sort(items.begin(), items.end(),
                     [](const AuditItem& a, const AuditItem& b) { return a.progress < b.progress; });
    return items;
}

} // namespace

ProgressTone statusTone(RequirementStatus status)
{
    switch (status) {
    case RequirementStatus::complete:
        return ProgressTone::green;
    case RequirementStatus::unverified:
        return ProgressTone::berry;
    case RequirementStatus::underway:
        return ProgressTone::blue;
    case RequirementStatus::planned:
    case RequirementStatus::remaining:
        // Planned and remaining share the neutral tone.
        return ProgressTone::secondary;
    case RequirementStatus::notMet:
        return ProgressTone::red;
    }
    // Reached only for a value outside the enumerators.
    return ProgressTone::secondary;
}

QString evidenceTitle(AuditProgress progress)
{
    switch (progress) {
    case AuditProgress::completed:
        return QStringLiteral("Completed");
    case AuditProgress::exempt:
        return QStringLiteral("Exempt");
    case AuditProgress::unverified:
        return QStringLiteral("Unverified");
    case AuditProgress::inProgress:
        return QStringLiteral("In progress");
    case AuditProgress::planned:
        return QStringLiteral("Planned");
    }
    return {};
}

ProgressTone evidenceTone(AuditProgress progress)
{
    switch (progress) {
    case AuditProgress::completed:
    // Exempt shares green with completed, since verifiedFraction counts both as full evidence.
    case AuditProgress::exempt:
        return ProgressTone::green;
    case AuditProgress::unverified:
        return ProgressTone::berry;
    case AuditProgress::inProgress:
        return ProgressTone::blue;
    case AuditProgress::planned:
        return ProgressTone::secondary;
    }
    return ProgressTone::secondary;
}

QList<CreditBar> creditBars(const DegreeAuditResult& result)
{
    return {
        {QStringLiteral("Completed"), result.completedCredits, ProgressTone::green},
        {QStringLiteral("Unverified"), result.unverifiedCredits, ProgressTone::berry},
        {QStringLiteral("In progress"), result.inProgressCredits, ProgressTone::blue},
        {QStringLiteral("Planned"), result.plannedCredits, ProgressTone::secondary},
    };
}

QList<StatusBar> statusBars(const DegreeAuditResult& result)
{
    QList<StatusBar> bars;
    // notMet is not in this list, so no bar counts it.
    for (RequirementStatus status :
         {RequirementStatus::complete, RequirementStatus::unverified, RequirementStatus::underway,
          RequirementStatus::planned, RequirementStatus::remaining}) {
        const auto count = std::count_if(result.requirements.cbegin(), result.requirements.cend(),
                                         [status](const RequirementResult& r) { return r.status == status; });
        bars.append({status, qsizetype(count)});
    }
    return bars;
}

bool isCompletionWithheld(const RequirementResult& result, bool catalogAssumed)
{
    // Any one of the three withholds the fill: a catalog not applied in full, an unverified
    // status, or any ambiguous item.
    return catalogAssumed || result.status == RequirementStatus::unverified ||
           std::any_of(result.items.cbegin(), result.items.cend(),
                       [](const AuditItem& item) { return item.isAmbiguous; });
}

double verifiedFraction(const RequirementResult& result, bool catalogAssumed)
{
    if (isCompletionWithheld(result, catalogAssumed))
        return 0.0;
    // Sorting by progress brings completed and exempt items to the front, so the first neededCount
    // items are the strongest.
    const QList<AuditItem> sorted = byProgress(result.items);
    const qint64 needed = std::max<qint64>(result.neededCount, 0);
    // Only the first neededCount items count, so extra items placed by decisions cannot push the
    // fraction above their share.
    const qsizetype considered = qsizetype(std::min<qint64>(needed, sorted.size()));
    qint64 strong = 0;
    for (qsizetype i = 0; i < considered; ++i) {
        const AuditProgress p = sorted.at(i).progress;
        if (p == AuditProgress::completed || p == AuditProgress::exempt)
            ++strong;
    }
    // For example, 3 needed with items completed, exempt, planned and planned gives 2 strong, so
    // 2/3, shown as 67%. When 0 are needed, considered is 0 and the divisor is 1, so the fraction
    // is 0.0.
    return std::min(1.0, double(strong) / double(std::max<qint64>(needed, 1)));
}

int roundedPercent(double fraction)
{
    // std::round rounds halves away from zero: 0.125 becomes 12.5, then 13.
    return int(std::round(fraction * 100.0));
}

QString coursesRequiredText(qint64 neededCount)
{
    // Only exactly 1 takes the singular, so 0 reads "0 courses required".
    return QString::number(neededCount) % (neededCount == 1 ? u" course" : u" courses") % u" required";
}

QString completionCaption(const RequirementResult& result, bool catalogAssumed)
{
    // The percent counts only the first neededCount items, while the credits come from every
    // completed item, so the two can differ when a group holds extra items.
    return QString::number(roundedPercent(verifiedFraction(result, catalogAssumed))) %
           u"% verified completion \u00B7 " % decimalText(result.completedCredits()) %
           u" completed evidence credits";
}

QString meterAccessibleValue(const RequirementResult& result, bool catalogAssumed)
{
    if (isCompletionWithheld(result, catalogAssumed))
        return QStringLiteral("Unverified; completion fill withheld");
    return QString::number(roundedPercent(verifiedFraction(result, catalogAssumed))) % u" percent";
}

QString itemDetailText(const AuditItem& item)
{
    QString text = decimalText(item.credits) % u" credits";
    // Transfer credit and exemption items have an empty term, so their text ends after the
    // credits.
    if (!item.term.isEmpty())
        text += dot % item.term;
    return text;
}

QString programLine(const DegreeAuditResult& result)
{
    return QStringLiteral("MS Health Informatics") % dot % result.concentration;
}

QString auditCatalogLine(const Student& student, const DegreeAuditResult& result)
{
    // The campus is inferred again from the student's location rather than taken from the result.
    QString line = u"Campus: " % title(inferCampus(student.location())) % dot % u"Audit catalog: " %
                   (result.catalogYear.isEmpty() ? QStringLiteral("Unavailable") : result.catalogYear);
    if (result.catalogYearAssumed)
        line += QStringLiteral(" (not applied)");
    return line;
}

QString expectedGraduationLine(const Student& student)
{
    return u"Expected graduation: " % abbreviatedDateText(student.expectedGraduationDate()) %
           u". Dates are not changed automatically.";
}

QString minimumCreditsLine()
{
    return u"Minimum " % decimalText(DegreeAudit::minimumTotalCredits) % u" credit hours";
}

QString completedCreditsLine(const DegreeAuditResult& result)
{
    return decimalText(result.completedCredits) % u" completed credits with grade/approval evidence";
}

QString creditBreakdownLine(const DegreeAuditResult& result)
{
    return u"Unverified: " % decimalText(result.unverifiedCredits) % dot % u"Underway: " %
           decimalText(result.inProgressCredits) % dot % u"Planned: " % decimalText(result.plannedCredits);
}

QString gpaLine(const Student& student)
{
    const auto gpa = student.gpa();
    return u"GPA: " % (gpa ? decimalText(*gpa) : notRecorded) % dot % u"Minimum " %
           decimalText(DegreeAudit::minimumGPA);
}

QString importedCreditsText(const DegreeAuditResult& result)
{
    return result.importedCredits ? decimalText(*result.importedCredits) : notRecorded;
}

QString calculatedEarnedText(const DegreeAuditResult& result)
{
    // Calculated earned is completed plus unverified; in-progress and planned credits are left
    // out, so 24 completed and 3 unverified give 27.
    return decimalText(result.completedCredits + result.unverifiedCredits);
}

CreditComparison creditComparison(const DegreeAuditResult& result)
{
    // Without an imported total there is nothing to compare, so no arithmetic is done.
    if (!result.importedCredits)
        return {CreditComparison::Kind::noImportedTotal,
                QStringLiteral("No imported total is available for comparison.")};
    const Decimal calculated = result.completedCredits + result.unverifiedCredits;
    if (*result.importedCredits == calculated)
        return {CreditComparison::Kind::agree,
                QStringLiteral("Imported and calculated earned totals agree. This does not verify missing "
                               "course evidence.")};
    // The figure is imported minus calculated, so a positive value means the imported total is
    // higher: 30 imported and 27 calculated give 3.
    return {CreditComparison::Kind::discrepancy,
            u"Credit discrepancy: imported \u2212 calculated = " %
                decimalText(*result.importedCredits - calculated) %
                u". Review the source and course evidence; neither value has been overwritten."};
}

} // namespace DegreeProgress
