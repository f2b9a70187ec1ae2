#include "placements/PracticumDraft.h"

#include "model/ModelContext.h"
#include "model/Partner.h"
#include "model/Placement.h"
#include "model/Student.h"

using PracticumPlanner::CardChangeError;
using PracticumPlanner::PlanningError;

namespace {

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
    if (!student && !partner && projectTitle.trimmed().isEmpty())
        return QStringLiteral("Add a student, a partner, or a project title.");
    if (auto problem =
            PracticumPlanner::timingProblem(kind, term, PracticumPlanner::finalTerm(student, zone)))
        return problem;
    if (student) {
        const auto judged = PracticumPlanner::eligibilityInContext(*student, kind, term, judge);
        if (judged && judged->state == PracticumEligibility::State::ineligible)
            return judged->explanation;
    }
    return PracticumPlanner::pairingProblem(kind, isConfirmed, term, student, partner, allowsDifferentPartner,
                                            editedCardId, judge);
}

Result<PracticumPlacement*, CardChangeError> PracticumDraft::save(PracticumPlacement* card,
                                                                  ModelContext& context,
                                                                  const QTimeZone& zone,
                                                                  const QDateTime& now) const
{
    const std::optional<QUuid> editedId = card ? std::optional(card->id()) : std::nullopt;
    if (auto problem = validationMessage(editedId, zone))
        return fail(CardChangeError{PlanningError::notAllowed(*problem)});
    if ((card && !usable(card, context)) || (student && !usable(student, context)) ||
        (partner && !usable(partner, context)))
        return fail(CardChangeError{PlanningError::unavailable()});

    if (card) {
        const RecordSnapshot before = context.snapshot(*card);
        apply(*card, now);
        if (auto saved = context.save(); !saved) {
            context.restore(before);
            return fail(CardChangeError{saved.error()});
        }
        return card;
    }

    PracticumPlacement* created = context.create<PracticumPlacement>(kind, term.title());
    apply(*created, now);
    if (auto saved = context.save(); !saved) {
        context.remove(created);
        return fail(CardChangeError{saved.error()});
    }
    return created;
}

void PracticumDraft::apply(PracticumPlacement& card, const QDateTime& now) const
{
    card.setKind(kind);
    card.setIsConfirmed(isConfirmed);
    card.setAllowsDifferentPartner(allowsDifferentPartner);
    card.setTerm(term.title());
    card.setStudent(student);
    card.setPartner(partner);
    card.setProjectTitle(projectTitle.trimmed());
    card.setProjectDescription(projectDescription.trimmed());
    card.setLocalModified(now);
}
