#pragma once

// PracticumDraft: the editable copy of one placement card that the card editor works on, with
// its validation (the first rule the draft would break) and its save transaction, which checks
// the rules again, writes the card and saves the context once, putting back what it wrote when
// the save fails. Main thread only.

#include "model/AcademicTerm.h"
#include "model/Enums.h"
#include "model/Result.h"
#include "placements/PracticumCards.h"

#include <QDateTime>
#include <QString>
#include <QTimeZone>
#include <QUuid>

#include <optional>

class ModelContext;
class Partner;
class PracticumPlacement;
class Student;

struct PracticumDraft {
    PracticumKind kind = PracticumKind::capstone;
    bool isConfirmed = false;
    // For a capstone: whether it may use another partner than the student's confirmed co-op.
    bool allowsDifferentPartner = false;
    AcademicTerm term{0, AcademicSeason::spring};
    Student* student = nullptr; // borrowed from the context, like partner
    Partner* partner = nullptr;
    QString projectTitle;       // as typed; trimmed when applied
    QString projectDescription; // as typed; trimmed when applied

    // A draft of the card as stored (texts untrimmed), with the term its text reads as, or
    // fallback when it reads as none.
    static PracticumDraft fromCard(const PracticumPlacement& card, AcademicTerm fallback);

    // The first refusal, or none. In order: a draft without student, partner or project title
    // (blank after trimming; the description does not count); timing against the student's final
    // term in zone; an ineligible student (judged in the student's context, or by judge when
    // given; skipped when neither can be had); pairing, with the card being edited (editedCardId)
    // set aside.
    std::optional<QString> validationMessage(const std::optional<QUuid>& editedCardId, const QTimeZone& zone,
                                             PracticumPlanner::EligibilityJudge* judge = nullptr) const;

    // Writes every field into card (the term as its title, the texts trimmed of whitespace and
    // newlines) and stamps localModified with now; a term or project text whose stored text could
    // not be read is left as stored unless the advisor set it (ModelContext::keepsUnreadable).
    // Saves nothing.
    void apply(PracticumPlacement& card, const QDateTime& now) const;
};

namespace PracticumPlanner {

// Validates (a refusal writes nothing), then writes the draft into card, or into a new card
// inserted into context when card is null, stamps localModified with now and saves. An existing
// card must belong to context and not be deleted, and so must the draft's student and partner
// (else unavailable). When the save fails, everything the call wrote is put back (a new card is
// gone again) and the store's error is returned. Returns the saved card, owned by context.
Result<PracticumPlacement*, SaveError> saveDraft(ModelContext& context, const PracticumDraft& draft,
                                                 PracticumPlacement* card, const QTimeZone& zone,
                                                 const QDateTime& now);

} // namespace PracticumPlanner
