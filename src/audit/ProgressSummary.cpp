/*
 * Turns degree audit results into the texts, fractions and counts of the overview's progress card.
 * slotCounts walks each requirement's first items and feeds both segments and summaryText, while
 * totalSlots gives the total they share. aggregateStatus picks the tile's status by a fixed
 * priority. Nothing is cached, so every call recomputes from the results it is given.
 */
#include "audit/ProgressSummary.h"

#include "audit/ProgramRules.h"
#include "model/CampusInference.h"
#include "model/Student.h"

#include <QStringBuilder>
#include <QStringList>

#include <algorithm>

namespace ProgressSummary {

namespace {

// This separator, a middle dot with a space on each side, joins the parts of every line built
// here.
const QString dot = QStringLiteral(" \u00B7 ");

} // namespace

QString catalogApplicabilityMessage(const Student& student)
{
    // The year is trimmed, so a year of only spaces reads as unset. The trimmed year is also the
    // one quoted in the last message.
    const QString year = student.catalogYear().trimmed();
    if (year.isEmpty())
        return QStringLiteral(
            "No catalog year is set for this student, so requirement progress can\u2019t be "
            "verified.");
    const Campus campus = inferCampus(student.location());
    if (campus == Campus::unknown)
        return QStringLiteral("Location doesn\u2019t match a campus, so no catalog could be applied.");
    return u"No catalog entries exist for " % year % u" at " % title(campus) %
           u", so no catalog was applied.";
}

QString catalogLine(const Student& student, const DegreeAuditResult& result)
{
    return u"Selected student" % dot % u"Catalog " % result.catalogYear % dot % result.concentration % dot %
           title(inferCampus(student.location())) % u" campus";
}

double creditFraction(const DegreeAuditResult& result)
{
    const double minimum = DegreeAudit::minimumTotalCredits.toDouble();
    // The negated comparisons also catch NaN. For example, completed 16.5 gives 0.5, 40 is clamped
    // to 1, and a negative value gives 0.
    if (!(minimum > 0))
        return 0.0;
    const double quotient = result.completedCredits.toDouble() / minimum;
    if (!(quotient > 0))
        return 0.0;
    return std::min(quotient, 1.0);
}

QString creditCountText(const DegreeAuditResult& result)
{
    return decimalText(result.completedCredits) % u" of " % decimalText(DegreeAudit::minimumTotalCredits);
}

QString breakdownText(const DegreeAuditResult& result)
{
    QStringList parts;
    const Decimal zero;
    if (result.unverifiedCredits > zero)
        parts.append(decimalText(result.unverifiedCredits) % u" credits need evidence review");
    if (result.inProgressCredits > zero)
        parts.append(decimalText(result.inProgressCredits) % u" underway");
    if (result.plannedCredits > zero)
        parts.append(decimalText(result.plannedCredits) % u" planned");
    // When no part was added, joining the empty list gives an empty string.
    return parts.join(dot);
}

SlotCounts slotCounts(const QList<RequirementResult>& results, bool catalogAssumed)
{
    SlotCounts counts;
    for (const RequirementResult& result : results) {
        // The clamp keeps n within the item list. neededCount 4 with two items takes 2, and a
        // negative neededCount takes none, so first + n stays in range.
        const qsizetype n = qsizetype(std::clamp<qint64>(result.neededCount, 0, qint64(result.items.size())));
        const auto first = result.items.cbegin();
        // withheld is decided once per result. For example, with neededCount 2 and two completed
        // items, one of them ambiguous, the counts are 0 verified and 2 needing verification.
        const bool withheld = catalogAssumed || result.status == RequirementStatus::unverified ||
                              std::any_of(first, first + n, [](const AuditItem& i) { return i.isAmbiguous; });
        for (auto it = first; it != first + n; ++it) {
            switch (it->progress) {
            case AuditProgress::completed:
            case AuditProgress::exempt:
                ++(withheld ? counts.needingVerification : counts.verified);
                break;
            case AuditProgress::unverified:
                ++counts.needingVerification;
                break;
            case AuditProgress::inProgress:
                ++counts.underway;
                break;
            case AuditProgress::planned:
                ++counts.planned;
                break;
            }
        }
    }
    return counts;
}

qint64 totalSlots(const QList<RequirementResult>& results)
{
    qint64 total = 0;
    for (const RequirementResult& result : results)
        total += std::max<qint64>(result.neededCount, 0);
    return total;
}

QList<PieSegment> segments(const SlotCounts& counts, const QList<RequirementResult>& results)
{
    const qint64 counted = counts.verified + counts.needingVerification + counts.underway + counts.planned;
    // Remaining is the needed slots the four counts leave uncovered. For example, a total of 10
    // with 7 counted gives 3.
    const qint64 remaining = std::max<qint64>(totalSlots(results) - counted, 0);
    const QList<PieSegment> candidates{
        {QStringLiteral("Verified"), counts.verified, ProgressTone::green, 1.0, true},
        {QStringLiteral("Needs verification"), counts.needingVerification, ProgressTone::berry, 1.0, false},
        {QStringLiteral("Underway"), counts.underway, ProgressTone::blue, 1.0, false},
        {QStringLiteral("Planned"), counts.planned, ProgressTone::secondary, 0.45, false},
        {QStringLiteral("Remaining"), remaining, ProgressTone::secondary, 0.2, false},
    };
    QList<PieSegment> out;
    for (const PieSegment& candidate : candidates) {
        // Segments with a zero count are dropped, so the pie never draws an empty sector. When
        // nothing is needed or counted, the list is empty.
        if (candidate.count > 0)
            out.append(candidate);
    }
    return out;
}

RequirementStatus aggregateStatus(const QList<RequirementResult>& results)
{
    if (results.isEmpty())
        return RequirementStatus::remaining;
    // The list order is the priority. One unverified requirement makes the tile unverified even
    // when another is not met. Complete is returned only when no result has any listed status.
    for (RequirementStatus status :
         {RequirementStatus::unverified, RequirementStatus::notMet, RequirementStatus::underway,
          RequirementStatus::planned, RequirementStatus::remaining}) {
        if (std::any_of(results.cbegin(), results.cend(),
                        [status](const RequirementResult& r) { return r.status == status; }))
            return status;
    }
    return RequirementStatus::complete;
}

QString summaryText(const QList<RequirementResult>& results, bool catalogAssumed)
{
    // The same counts drive the pie, so the verified figure here matches the green segment. For
    // example, the text may read "2 of 5 verified · 1 awaiting verification".
    const SlotCounts counts = slotCounts(results, catalogAssumed);
    QString text =
        QString::number(counts.verified) % u" of " % QString::number(totalSlots(results)) % u" verified";
    if (counts.needingVerification > 0)
        text += dot % QString::number(counts.needingVerification) % u" awaiting verification";
    if (counts.underway > 0)
        text += dot % QString::number(counts.underway) % u" underway";
    if (counts.planned > 0)
        text += dot % QString::number(counts.planned) % u" planned";
    return text;
}

} // namespace ProgressSummary
