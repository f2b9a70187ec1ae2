#pragma once

// InteractionDraft, the editable copy of one interaction, and saveInteraction(), the one
// transaction that writes a draft into the store. Screens edit only the draft; nothing reaches
// an Interaction record until the save succeeds, and a failed save leaves the context as it
// was before the call.

#include "interactions/ContactQualification.h"
#include "model/Enums.h"
#include "model/Result.h"
#include "model/SaveError.h"

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>
#include <QUuid>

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
// records of ctx belonging to that student, then writes the interaction (subject trimmed; one
// whose stored text could not be read is left as stored unless the advisor set it:
// ModelContext::keepsUnreadable), stamps the student's localModified with now and saves once.
// When the save fails, exactly what this call wrote is put back (a new interaction is gone again,
// an edited one has its fields and links back, the student its stamp) and the store's error is
// returned. The caller's draft is never changed.
Result<void, SaveError> saveInteraction(ModelContext& ctx, const InteractionDraft& draft,
                                        const QUuid& studentID, const QDateTime& now);
