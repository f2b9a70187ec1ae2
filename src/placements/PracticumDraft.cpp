/*
 * Turns a stored placement card into an editable draft, checks the draft against the placement
 * rules, and writes it back into a card. saveDraft ties these together in a fixed order: validate,
 * refuse records that are deleted or belong to another context, take a context snapshot, create
 * the card when none is given, apply the draft, then save through saveOrRestore with that
 * snapshot. Because the snapshot is taken before any write, a refusal writes nothing and a failed
 * save hands back the store's error.
 */
#include "placements/PracticumDraft.h"

#include "model/ModelContext.h"
#include "model/Partner.h"
#include "model/Placement.h"
#include "model/Student.h"

namespace {

// A record is usable only when it belongs to this very context, compared by address, and is not
// deleted.
bool usable(const Record* record, const ModelContext& context)
{
    return record->context() == &context && !record->isDeleted();
}

} // namespace

PracticumDraft PracticumDraft::fromCard(const PracticumPlacement& card, AcademicTerm fallback)
{
    PracticumDraft draft;
    draft.kind = card.kind();
    draft.isConfirmed = card.isConfirmed();
    draft.allowsDifferentPartner = card.allowsDifferentPartner();
    // An unreadable term text falls back to the caller's term, so the draft always holds a term.
    // apply may still leave the stored text untouched when keepsUnreadable says so.
    draft.term = AcademicTerm::parse(card.term()).value_or(fallback);
    draft.student = card.student();
    draft.partner = card.partner();
    draft.projectTitle = card.projectTitle();
    draft.projectDescription = card.projectDescription();
    return draft;
}

std::optional<QString> PracticumDraft::validationMessage(const std::optional<QUuid>& editedCardId,
                                                         const QTimeZone& zone,
                                                         PracticumPlanner::EligibilityJudge* judge) const
{
    // This blank check runs before every rule. A draft holding only a description is refused, and
    // so is a title made only of spaces.
    if (!student && !partner && projectTitle.trimmed().isEmpty())
        return QStringLiteral("Add a student, a partner, or a project title.");
    // With no student, finalTerm is none and timingProblem refuses nothing, so timing only matters
    // once a student is set.
    if (auto problem =
            PracticumPlanner::timingProblem(kind, term, PracticumPlanner::finalTerm(student, zone)))
        return problem;
    if (student) {
        const auto judged = PracticumPlanner::eligibilityInContext(*student, kind, term, judge);
        // Only an ineligible judgement refuses. Unknown and projected pass, and so does a missing
        // judgement (a student without a context, or a failed fetch).
        if (judged && judged->state == PracticumEligibility::State::ineligible)
            return judged->explanation;
    }
    return PracticumPlanner::pairingProblem(kind, isConfirmed, term, student, partner, allowsDifferentPartner,
                                            editedCardId, judge);
}

void PracticumDraft::apply(PracticumPlacement& card, const QDateTime& now) const
{
    card.setKind(kind);
    card.setIsConfirmed(isConfirmed);
    card.setAllowsDifferentPartner(allowsDifferentPartner);
    // A term or project text whose stored text could not be read stays as stored unless the
    // advisor set it: the term the sheet falls back to stands in its place, and trimmed, the text
    // shown would be written as another.
    const ModelContext* context = card.context();
    // write is true when the card has no context, so such a card gets every field written.
    auto write = [&](const char* field) { return !context || !context->keepsUnreadable(&card, field); };
    if (write("term"))
        card.setTerm(term.title());
    card.setStudent(student);
    card.setPartner(partner);
    if (write("projectTitle"))
        card.setProjectTitle(projectTitle.trimmed());
    if (write("projectDescription"))
        card.setProjectDescription(projectDescription.trimmed());
    card.setLocalModified(now);
}

namespace PracticumPlanner {

Result<PracticumPlacement*, SaveError> saveDraft(ModelContext& context, const PracticumDraft& draft,
                                                 PracticumPlacement* card, const QTimeZone& zone,
                                                 const QDateTime& now)
{
    const std::optional<QUuid> editedId = card ? std::optional(card->id()) : std::nullopt;
    // Validation comes before the usability checks, so a rule refusal wins over unavailability. No
    // judge is passed, so eligibility is fetched from the student's context.
    if (auto problem = draft.validationMessage(editedId, zone))
        return fail(SaveError(*problem));
    if ((card && !usable(card, context)) || (draft.student && !usable(draft.student, context)) ||
        (draft.partner && !usable(draft.partner, context)))
        return fail(SaveError(unavailableCardMessage));

    // The snapshot is taken before create, so the snapshot handed to saveOrRestore predates the
    // new card as well as every field apply writes.
    const ContextSnapshot before = context.snapshot();
    PracticumPlacement* target =
        card ? card : context.create<PracticumPlacement>(draft.kind, draft.term.title());
    draft.apply(*target, now);
    if (auto saved = context.saveOrRestore(before); !saved)
        return fail(saved.error());
    return target;
}

} // namespace PracticumPlanner
