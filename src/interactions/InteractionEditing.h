#pragma once

// InteractionDraft, the editable copy of one interaction, and saveInteraction(), the one
// transaction that writes a draft into the store. Screens edit only the draft; nothing reaches
// an Interaction record until the save succeeds, and a failed save leaves the context as it
// was before the call.

#include "interactions/ContactQualification.h"
#include "model/Enums.h"
#include "model/Result.h"
#include "model/StoreError.h"

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>
#include <QUuid>

#include <variant>

class AdvisingMatter;
class Interaction;
class ModelContext;

struct InteractionEditingError {
    enum class Kind {
        blankSubject,
        futureRequiresScheduled,
        unavailableStudent,
        unavailableInteraction,
        unavailableMatters,
    };
    Kind kind = Kind::blankSubject;

    // The exact text shown after the screen's own prefix.
    QString text() const;
    friend bool operator==(const InteractionEditingError&, const InteractionEditingError&) = default;
};

// The failure of saveInteraction(): an editing error, or the context's own fetch or save error.
struct InteractionSaveError {
    std::variant<InteractionEditingError, StoreError> cause;

    InteractionSaveError() = default;
    InteractionSaveError(InteractionEditingError error)
        : cause(error)
    {}
    InteractionSaveError(StoreError error)
        : cause(std::move(error))
    {}

    QString text() const;
    // The editing error, or nullptr when the context failed.
    const InteractionEditingError* editingError() const
    {
        return std::get_if<InteractionEditingError>(&cause);
    }
    const StoreError* storeError() const { return std::get_if<StoreError>(&cause); }
};

struct InteractionDraft {
    QUuid id;
    bool isNew = true;
    QDateTime date;
    InteractionKind kind = InteractionKind::meeting;
    InteractionDirection direction = InteractionDirection::advisorOutreach;
    InteractionOutcome outcome = InteractionOutcome::scheduled;
    QString subject;
    QString notes;
    QString meetingSummary;
    bool isPlacementConversation = false;
    QSet<QUuid> matterIDs;

    // A draft for a new interaction: fresh id, the given date (callers pass the current time),
    // kind meeting, advisor outreach, outcome scheduled, empty texts, no matters.
    static InteractionDraft forNew(const QDateTime& date);
    // A copy of an existing interaction (isNew false).
    static InteractionDraft forExisting(const Interaction& interaction);

    // blankSubject when the subject is empty after trimming whitespace and newlines; else
    // futureRequiresScheduled when dated after now with an outcome other than scheduled.
    Result<void, InteractionEditingError> validate(const QDateTime& now) const;
    // The verdict the draft would get once saved (as a non-bulk interaction).
    ContactQualification contactQualification(const QDateTime& now) const;
    // Writes date, kind, direction, outcome, subject, notes, meeting summary, placement flag and
    // finally the matters into the interaction; id, student and isBulk are left alone.
    void apply(Interaction& interaction, const QList<AdvisingMatter*>& matters) const;

    friend bool operator==(const InteractionDraft&, const InteractionDraft&) = default;
};

// Saves the draft for the student with studentID in ctx: validates it, fetches the student, the
// interaction (by the draft's id) and the linked matters again and checks that they are live
// records of ctx belonging to that student, then writes the interaction (subject trimmed),
// stamps the student's localModified with the clock's time and saves once. When the save fails,
// exactly what this call changed is undone (a new interaction is unlinked and deleted, an edited
// one gets its fields and links back, the student its interactions and localModified) and the
// store's error is returned. The caller's draft is never changed.
Result<void, InteractionSaveError> saveInteraction(const InteractionDraft& draft, const QUuid& studentID,
                                                   ModelContext& ctx, const QDateTime& now);
