#pragma once

// The rules that bind placement cards to each other and the three changes the planning board
// makes to a card: move it to a term, give it a student, give it a partner. Every change runs the
// timing and eligibility rules of placements/PracticumPlanner.h and the pairing rule of a
// confirmed co-op with the student's capstone in the next term, then writes the card and saves
// the context once. A refused change writes nothing and fails with the rule's sentence; a failed
// save puts back what the change wrote and hands back the store's error. Main thread only.
//
// The card editor's draft and its save are in placements/PracticumDraft.h.

#include "model/AcademicTerm.h"
#include "model/Enums.h"
#include "model/Result.h"
#include "model/SaveError.h"
#include "placements/PracticumPlanner.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QTimeZone>
#include <QUuid>

#include <optional>

class ModelContext;
class Partner;
class PracticumPlacement;
class Student;

namespace PracticumPlanner {

// What a card change fails with when the card, or a record it was to be linked to, is deleted or
// belongs to another context.
inline const QString unavailableCardMessage = QStringLiteral("This card is no longer available.");

// The student's cards other than the card with id leaveOut (none leaves nothing out), without
// deleted cards, in the order of the student's list.
QList<PracticumPlacement*> otherCards(const Student& student, const std::optional<QUuid>& leaveOut);

// The first pairing refusal for a card of kind (confirmed or not) in term with this student,
// partner and different-partner override, the card with id leaveOut set aside; none when the
// pairing holds. A confirmed co-op needs a student, at most one confirmed co-op per student, and
// every capstone of the student in the next term with the co-op's partner unless it allows a
// different one; it also needs that capstone to be possible at all (eligibility for a capstone in
// the next term, checked against the student's context or judge, skipped when it cannot be had).
// A capstone must follow each confirmed co-op of the student immediately and use its partner
// unless allowsDifferentPartner. Partners are the same when their ids are.
std::optional<QString> pairingProblem(PracticumKind kind, bool isConfirmed, AcademicTerm term,
                                      const Student* student, const Partner* partner,
                                      bool allowsDifferentPartner, const std::optional<QUuid>& leaveOut,
                                      EligibilityJudge* judge = nullptr);

// The first rule the stored card breaks, or none: an unreadable term ("This card has no valid
// term."), then timing against its student's final term in zone, an ineligible student (judged in
// the student's context, or by judge when given), then pairing with the card itself set aside.
std::optional<QString> cardProblem(const PracticumPlacement& card, const QTimeZone& zone,
                                   EligibilityJudge* judge = nullptr);

// Moves card to term: timing, eligibility and pairing are checked for the new term, then term
// (written as the term's title) and localModified (now) are saved. The card must belong to context
// and not be deleted (else unavailable).
Result<void, SaveError> move(ModelContext& context, PracticumPlacement* card, AcademicTerm term,
                             const QTimeZone& zone, const QDateTime& now);

// Gives card the student (none takes the student off). With a readable card term: the timing and
// eligibility refusals for the new student carry "<full name>: " in front; the pairing refusal
// (checked with or without a student) comes alone. A card with an unreadable term takes any
// student. The card, and the student when given, must belong to context and not be deleted (else
// unavailable).
Result<void, SaveError> assignStudent(ModelContext& context, Student* student, PracticumPlacement* card,
                                      const QTimeZone& zone, const QDateTime& now);

// Gives card the partner (none unlinks it). Only the pairing rule is checked (with a readable
// card term). The card, and the partner when given, must belong to context and not be deleted
// (else unavailable).
Result<void, SaveError> assignPartner(ModelContext& context, Partner* partner, PracticumPlacement* card,
                                      const QDateTime& now);

// Deletes the card with cardId and saves; its student and partner are not touched. A card that is
// no longer in the context counts as deleted.
Result<void, SaveError> deleteCard(ModelContext& context, const QUuid& cardId);

} // namespace PracticumPlanner
