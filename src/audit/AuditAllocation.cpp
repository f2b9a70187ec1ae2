/*
 * Places a student's counted course attempts and approved audit decisions into requirement groups,
 * then turns each group's placements into a result. allocate builds a one-use Allocation whose
 * run() works in a fixed order. Approved decisions go first, and the attempts they claim are
 * marked used. Next it works out each candidate's eligible groups and makes two passes over the
 * groups, placing single-group candidates before multi-group ones. Leftover candidates are listed
 * as unallocated, and then the results are built. Issues, unallocated items and completed credits
 * are written through the output's references, and every step shares the set of used attempts.
 */
#include "audit/AuditAllocation.h"

#include "model/Catalog.h"
#include "model/CourseCode.h"
#include "model/CourseRecords.h"
#include "model/Student.h"
#include "model/TextRules.h"

#include <QSet>

#include <algorithm>
#include <vector>

namespace DegreeAudit {

void ResolvedCatalog::append(const CatalogCourse* course)
{
    // Every course is listed, but find returns only the first course with a given stored code; a
    // later course with the same code appears only in courses().
    m_courses.append(course);
    if (!m_byStoredCode.contains(course->courseCode()))
        m_byStoredCode.insert(course->courseCode(), course);
}

QString attemptDetail(const Candidate& candidate)
{
    const CourseAttempt* attempt = candidate.attempt;
    // For example, term "Fall 2025", grade "A-" and unverified progress give "Fall 2025, <status
    // title>, grade A-, grade requires verification".
    QStringList parts;
    if (!attempt->term().isEmpty())
        parts.append(attempt->term());
    parts.append(title(attempt->status()));
    if (!attempt->grade().isEmpty())
        parts.append(u"grade " % attempt->grade());
    if (candidate.progress == AuditProgress::unverified)
        parts.append(QStringLiteral("grade requires verification"));
    return parts.join(u", ");
}

QString decisionDateSuffix(const QDateTime& moment)
{
    // The moment is converted to local time before its date is taken, so a moment near midnight
    // UTC can show a different day than its UTC date.
    return u" on " % abbreviatedDateText(moment.toLocalTime().date());
}

namespace {

// Appended to a group's notes when holdBack turns a complete result into an unverified one.
const QString hold = QStringLiteral("Marked unverified pending the issues above.");

// Course code and title, the empty ones left out, joined by " — ".
QString attemptLabel(const CourseAttempt* attempt)
{
    // When both texts are empty, the result is the empty code.
    if (attempt->courseTitle().isEmpty())
        return attempt->courseCode();
    if (attempt->courseCode().isEmpty())
        return attempt->courseTitle();
    return attempt->courseCode() % u" \u2014 " % attempt->courseTitle();
}

// A group's required count; a negative count (a restored backup can carry one) needs nothing.
qint64 requiredOf(const RequirementGroup* group)
{
    return std::max<qint64>(group->requiredCount(), 0);
}

class Allocation {
public:
    // m_placed and m_notes get one slot per group, in the same order as in.groups.
    Allocation(const AllocationInput& in, const AllocationOutput& out)
        : m_in(in)
        , m_out(out)
        , m_placed(in.groups.size())
        , m_notes(in.groups.size())
    {
        for (qsizetype i = 0; i < in.groups.size(); ++i) {
            if (!m_groupIndex.contains(in.groups.at(i)->id())) // the first of equal ids, as a search finds
                m_groupIndex.insert(in.groups.at(i)->id(), i);
        }
    }

    QList<RequirementResult> run()
    {
        // Decisions run first so that the attempts they place are in m_used, and the passes below
        // skip them.
        applyDecisions();
        computeEligibility();
        // Every group gets pass 1 before any group gets pass 2, so candidates with a single
        // eligible group take room before ambiguous ones are spread.
        for (int pass = 1; pass <= 2; ++pass) {
            for (qsizetype g = 0; g < m_in.groups.size(); ++g)
                fill(g, pass);
        }
        listUnallocated();
        return results();
    }

private:
    // A. The student's decisions, in store order.
    void applyDecisions()
    {
        for (const AuditAdjustment* decision : m_in.student->auditAdjustments()) {
            switch (decision->decision()) {
            case DecisionStatus::approved:
                applyApproved(decision);
                break;
            case DecisionStatus::pending:
                // A pending decision only produces an issue; it places nothing.
                m_out.issues.append(u"Pending " % title(decision->kind()).toLower() % u" for " %
                                    pendingSubject(decision) % u" is not applied until decided.");
                break;
            case DecisionStatus::denied:
                break;
            }
        }
    }

    static QString pendingSubject(const AuditAdjustment* decision)
    {
        if (!decision->sourceCourse().isEmpty())
            return decision->sourceCourse();
        if (decision->group())
            return decision->group()->name();
        return QStringLiteral("a requirement");
    }

    void applyApproved(const AuditAdjustment* decision)
    {
        const RequirementGroup* group = decision->group();
        // A decision with no group and one whose group is not among the applicable groups both
        // yield -1 and raise the same issue.
        const qsizetype g = group ? m_groupIndex.value(group->id(), -1) : -1;
        if (g < 0) {
            m_out.issues.append(QStringLiteral("An approved adjustment has no matching requirement group for "
                                               "this catalog and concentration."));
            return;
        }
        // The suffix is empty when the decision has no date.
        const QString suffix =
            decision->decisionDate() ? decisionDateSuffix(*decision->decisionDate()) : QString();
        switch (decision->kind()) {
        case AdjustmentKind::transferCredit:
            // Only transfer credit adds to the completed credits. Placements made here do not
            // check the group's required count; fill later skips a group that is already full.
            m_out.completedCredits += decision->credits();
            m_placed[g].append(AuditItem{QUuid::createUuid(), u"Transfer: " % decision->sourceCourse(),
                                         QString(), decision->credits(), AuditProgress::completed,
                                         u"Approved transfer credit" % suffix % u".", false});
            break;
        case AdjustmentKind::exemption:
            m_placed[g].append(AuditItem{
                QUuid::createUuid(),
                decision->sourceCourse().isEmpty() ? QStringLiteral("Exemption")
                                                   : QString(u"Exemption: " % decision->sourceCourse()),
                QString(), Decimal(0), AuditProgress::exempt,
                u"Approved exemption" % suffix % u". No credit awarded; credits must be earned elsewhere.",
                false});
            break;
        case AdjustmentKind::substitution:
        case AdjustmentKind::allocation: {
            const QString code = normalizedCourseCode(decision->sourceCourse());
            // Takes the first counted candidate, in ranked order, with this normalised code whose
            // attempt is not yet used; a second decision for the same code takes the next attempt
            // of that code.
            const auto match =
                std::find_if(m_in.counted.cbegin(), m_in.counted.cend(), [&](const Candidate& c) {
                    return c.code == code && !m_used.contains(c.attempt->id());
                });
            if (match == m_in.counted.cend()) {
                m_out.issues.append(title(decision->kind()) % u" for " % decision->sourceCourse() %
                                    u" has no matching course attempt.");
                break;
            }
            const QString reason = decision->kind() == AdjustmentKind::substitution
                                       ? QString(u"Approved substitution" % suffix % u".")
                                       : QString(u"Allocated by recorded decision" % suffix % u".");
            // Passed as not ambiguous, so the placed item is flagged only when the attempt is
            // repeated.
            place(*match, g, reason, false);
            break;
        }
        }
    }

    // B. One placed attempt.
    void place(const Candidate& candidate, qsizetype g, const QString& reason, bool ambiguous)
    {
        QString explanation = attemptDetail(candidate) % u". " % reason;
        // A repeated attempt is always flagged ambiguous, whatever the caller passes, so it can
        // hold back a complete group.
        if (candidate.isRepeated)
            explanation += QStringLiteral(" Multiple attempts require review.");
        m_placed[g].append(AuditItem{QUuid::createUuid(), attemptLabel(candidate.attempt),
                                     candidate.attempt->term(), candidate.credits, candidate.progress,
                                     explanation, candidate.isRepeated || ambiguous});
        // Used is tracked by attempt id, so one attempt fills at most one group.
        m_used.insert(candidate.attempt->id());
    }

    // C. The applicable groups each counted candidate's course may fill, in the groups' order.
    void computeEligibility()
    {
        std::vector<QSet<QString>> codes;
        codes.reserve(size_t(m_in.groups.size()));
        for (const RequirementGroup* group : m_in.groups)
            codes.push_back(group->courseCodes());
        m_eligible.resize(size_t(m_in.counted.size()));
        for (qsizetype i = 0; i < m_in.counted.size(); ++i) {
            const QString& code = m_in.counted.at(i).code;
            // A code missing from the resolved catalog leaves the candidate with no eligible
            // group, so the passes never place it and it is listed as not in the catalog.
            if (!m_in.catalog->find(code))
                continue;
            for (qsizetype g = 0; g < m_in.groups.size(); ++g) {
                // Group indices are appended in ascending order, the same order in which fill
                // visits the groups.
                if (codes[size_t(g)].contains(code))
                    m_eligible[size_t(i)].append(g);
            }
        }
    }

    // D. One pass over one group.
    void fill(qsizetype g, int pass)
    {
        const RequirementGroup* group = m_in.groups.at(g);
        const qint64 required = requiredOf(group);
        // This also skips a group whose count is zero or was clamped from negative; for example,
        // required 2 with 2 already placed skips the group.
        if (required - m_placed[g].size() < 1 || m_in.counted.isEmpty())
            return;
        for (qsizetype i = 0; i < m_in.counted.size(); ++i) {
            const Candidate& candidate = m_in.counted.at(i);
            const QList<qsizetype>& eligible = m_eligible[size_t(i)];
            if (m_used.contains(candidate.attempt->id()) || !eligible.contains(g))
                continue;
            // In pass 1, the candidate's only eligible group is g.
            if (pass == 1 && eligible.size() == 1) {
                place(candidate, g,
                      u"Satisfies " % group->name() % u" in the " % m_in.catalogYear % u" catalog.", false);
            } else if (pass == 2 && eligible.size() >= 2) {
                QStringList names;
                for (qsizetype e : eligible)
                    names.append(m_in.groups.at(e)->name());
                place(candidate, g,
                      u"Eligible for " % names.join(u", ") % u"; provisionally placed in " % group->name() %
                          u". Record an allocation decision.",
                      true);
                // The note uses the attempt's stored course code, not the normalised one.
                m_notes[g].append(candidate.attempt->courseCode() % u" needs an allocation decision.");
            }
            // Stops as soon as the group is full, leaving later candidates free for later groups.
            if (m_placed[g].size() >= required)
                return;
        }
    }

    // E. Counted attempts that filled no group.
    void listUnallocated()
    {
        for (const Candidate& candidate : m_in.counted) {
            if (m_used.contains(candidate.attempt->id()))
                continue;
            // The text depends only on whether the code is in the resolved catalog, not on whether
            // any group lists it.
            const QString explanation =
                m_in.catalog->find(candidate.code)
                    ? QStringLiteral("Requirement already satisfied; counts toward total credits only.")
                    : QString(u"Not in the " % m_in.catalogYear %
                              u" catalog. Record a substitution or allocation decision if it should count.");
            m_out.unallocated.append(AuditItem{QUuid::createUuid(), attemptLabel(candidate.attempt),
                                               candidate.attempt->term(), candidate.credits,
                                               candidate.progress, explanation, false});
        }
    }

    // F. One result per group.
    QList<RequirementResult> results()
    {
        QList<RequirementResult> out;
        out.reserve(m_in.groups.size());
        for (qsizetype g = 0; g < m_in.groups.size(); ++g) {
            const RequirementGroup* group = m_in.groups.at(g);
            RequirementResult r;
            r.id = group->id();
            r.name = group->name();
            r.neededCount = requiredOf(group);
            // The placements and notes are moved out, so results() gives full results only once
            // per Allocation.
            r.items = std::move(m_placed[g]);
            // Items are ordered by the progress enum's order. The sort is stable, so items of
            // equal progress keep their placement order: decisions, then pass 1, then pass 2.
            std::stable_sort(r.items.begin(), r.items.end(),
                             [](const AuditItem& a, const AuditItem& b) { return a.progress < b.progress; });
            r.status = requirementStatus(r.items, r.neededCount);
            r.notes = std::move(m_notes[g]);
            // Only a complete result can be held back.
            if (r.status == RequirementStatus::complete && holdBack(r)) {
                r.notes.append(hold);
                r.status = RequirementStatus::unverified;
            }
            out.append(std::move(r));
        }
        return out;
    }

    bool holdBack(const RequirementResult& r) const
    {
        // An assumed catalog year or duplicate entries hold back every complete group.
        if (m_in.catalogYearAssumed || m_in.hasDuplicateEntries)
            return true;
        // Only the items that would count are checked. With needed 2, items [A, B ambiguous, C]
        // are held back, but [A, C, B ambiguous] are not.
        const qsizetype considered = qsizetype(std::min<qint64>(r.neededCount, r.items.size()));
        return std::any_of(r.items.cbegin(), r.items.cbegin() + considered,
                           [](const AuditItem& item) { return item.isAmbiguous; });
    }

    const AllocationInput& m_in;
    // m_out is held const, but its members are references, so the phase still writes the caller's
    // issues, unallocated list and credits through it.
    const AllocationOutput& m_out;
    // Maps a group id to the index of the first group with that id.
    QHash<QUuid, qsizetype> m_groupIndex;
    std::vector<QList<AuditItem>> m_placed;
    std::vector<QStringList> m_notes;
    // Holds each counted candidate's eligible group indices; the list is empty for codes outside
    // the resolved catalog.
    std::vector<QList<qsizetype>> m_eligible;
    // Ids of attempts already placed, whether by a decision or by a pass.
    QSet<QUuid> m_used;
};

} // namespace

QList<RequirementResult> allocate(const AllocationInput& input, const AllocationOutput& output)
{
    // Each call starts with fresh placements, notes and used set.
    return Allocation(input, output).run();
}

} // namespace DegreeAudit
