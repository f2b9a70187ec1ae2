#include "placements/PracticumCards.h"

#include "model/ModelContext.h"
#include "model/Partner.h"
#include "model/Placement.h"
#include "model/Student.h"

#include <QStringBuilder>

namespace PracticumPlanner {

namespace {

bool samePartner(const Partner* a, const Partner* b)
{
    return a && b && a->id() == b->id();
}

// Whether record may be written or linked to in context.
bool usable(const Record* record, const ModelContext& context)
{
    return record && record->context() == &context && !record->isDeleted();
}

std::optional<QString> ineligibility(const Student& student, PracticumKind kind, AcademicTerm term,
                                     EligibilityJudge* judge)
{
    const auto result = eligibilityInContext(student, kind, term, judge);
    if (result && result->state == PracticumEligibility::State::ineligible)
        return result->explanation;
    return std::nullopt;
}

Failure<SaveError> refused(const QString& message)
{
    return fail(SaveError(message));
}

Failure<SaveError> unavailable()
{
    return fail(SaveError(unavailableCardMessage));
}

} // namespace

QList<PracticumPlacement*> otherCards(const Student& student, const std::optional<QUuid>& leaveOut)
{
    QList<PracticumPlacement*> out;
    for (PracticumPlacement* card : student.practicumPlacements()) {
        if (!card->isDeleted() && (!leaveOut || card->id() != *leaveOut))
            out.append(card);
    }
    return out;
}

std::optional<QString> pairingProblem(PracticumKind kind, bool isConfirmed, AcademicTerm term,
                                      const Student* student, const Partner* partner,
                                      bool allowsDifferentPartner, const std::optional<QUuid>& leaveOut,
                                      EligibilityJudge* judge)
{
    const bool confirmedCoop = kind == PracticumKind::coop && isConfirmed;
    if (!student) {
        if (confirmedCoop)
            return QStringLiteral("Assign a student before confirming a co-op.");
        return std::nullopt;
    }
    const QList<PracticumPlacement*> others = otherCards(*student, leaveOut);

    if (confirmedCoop) {
        const AcademicTerm next = term.advanced(1);
        if (auto problem = ineligibility(*student, PracticumKind::capstone, next, judge))
            return u"The required following capstone cannot be planned: " % *problem;
        for (const PracticumPlacement* other : others) {
            if (other->kind() == PracticumKind::coop && other->isConfirmed())
                return QStringLiteral("This student already has a confirmed co-op.");
        }
        for (const PracticumPlacement* other : others) {
            if (other->kind() != PracticumKind::capstone)
                continue;
            const auto capstoneTerm = AcademicTerm::parse(other->term());
            if (!capstoneTerm || *capstoneTerm != next) {
                return u"The student's capstone must be in " % next.title() %
                       u", immediately after the confirmed co-op.";
            }
            if (partner && !samePartner(other->partner(), partner) && !other->allowsDifferentPartner()) {
                return QStringLiteral("The capstone must use the co-op partner. Edit the capstone to allow a "
                                      "different partner.");
            }
        }
        return std::nullopt;
    }
    if (kind == PracticumKind::coop)
        return std::nullopt;

    for (const PracticumPlacement* other : others) {
        if (other->kind() != PracticumKind::coop || !other->isConfirmed())
            continue;
        const auto coopTerm = AcademicTerm::parse(other->term());
        if (!coopTerm || term != coopTerm->advanced(1))
            return QStringLiteral("The capstone must be in the term immediately after the confirmed co-op.");
        if (other->partner() && !samePartner(partner, other->partner()) && !allowsDifferentPartner)
            return QStringLiteral(
                "Use the confirmed co-op partner or enable the different-partner override.");
    }
    return std::nullopt;
}

std::optional<QString> cardProblem(const PracticumPlacement& card, const QTimeZone& zone,
                                   EligibilityJudge* judge)
{
    const auto term = AcademicTerm::parse(card.term());
    if (!term)
        return QStringLiteral("This card has no valid term.");
    const Student* student = card.student();
    if (auto problem = timingProblem(card.kind(), *term, finalTerm(student, zone)))
        return problem;
    if (student) {
        if (auto problem = ineligibility(*student, card.kind(), *term, judge))
            return problem;
    }
    return pairingProblem(card.kind(), card.isConfirmed(), *term, student, card.partner(),
                          card.allowsDifferentPartner(), card.id(), judge);
}

Result<void, SaveError> move(ModelContext& context, PracticumPlacement* card, AcademicTerm term,
                             const QTimeZone& zone, const QDateTime& now)
{
    if (!usable(card, context))
        return unavailable();
    Student* student = card->student();
    if (auto problem = timingProblem(card->kind(), term, finalTerm(student, zone)))
        return refused(*problem);
    if (student) {
        if (auto problem = ineligibility(*student, card->kind(), term, nullptr))
            return refused(*problem);
    }
    if (auto problem = pairingProblem(card->kind(), card->isConfirmed(), term, student, card->partner(),
                                      card->allowsDifferentPartner(), card->id()))
        return refused(*problem);

    return writeAndSave(context, [&] {
        card->setTerm(term.title());
        card->setLocalModified(now);
    });
}

Result<void, SaveError> assignStudent(ModelContext& context, Student* student, PracticumPlacement* card,
                                      const QTimeZone& zone, const QDateTime& now)
{
    if (!usable(card, context) || (student && !usable(student, context)))
        return unavailable();
    if (const auto term = AcademicTerm::parse(card->term())) {
        if (student) {
            const QString name = student->fullName();
            if (auto problem = timingProblem(card->kind(), *term, finalTerm(student, zone)))
                return refused(name % u": " % *problem);
            if (auto problem = ineligibility(*student, card->kind(), *term, nullptr))
                return refused(name % u": " % *problem);
        }
        if (auto problem = pairingProblem(card->kind(), card->isConfirmed(), *term, student, card->partner(),
                                          card->allowsDifferentPartner(), card->id()))
            return refused(*problem);
    }

    return writeAndSave(context, [&] {
        card->setStudent(student);
        card->setLocalModified(now);
    });
}

Result<void, SaveError> assignPartner(ModelContext& context, Partner* partner, PracticumPlacement* card,
                                      const QDateTime& now)
{
    if (!usable(card, context) || (partner && !usable(partner, context)))
        return unavailable();
    if (const auto term = AcademicTerm::parse(card->term())) {
        if (auto problem = pairingProblem(card->kind(), card->isConfirmed(), *term, card->student(), partner,
                                          card->allowsDifferentPartner(), card->id()))
            return refused(*problem);
    }

    return writeAndSave(context, [&] {
        card->setPartner(partner);
        card->setLocalModified(now);
    });
}

Result<void, SaveError> deleteCard(ModelContext& context, const QUuid& cardId)
{
    PracticumPlacement* card = context.find<PracticumPlacement>(cardId);
    if (!card)
        return {};
    return writeAndSave(context, [&] { context.remove(card); });
}

} // namespace PracticumPlanner
