/*
 * Moves interactions into editable drafts and back, checks drafts, and saves them. forNew and
 * forExisting build a draft; screens edit only the draft; validate and contactQualification judge
 * it without touching any record. saveInteraction looks up the student, the interaction and the
 * matters again by id and checks that each is live in the context. It then applies the draft and
 * saves once. Because a snapshot is taken before the first write, a failed save is rolled back.
 */
#include "interactions/InteractionEditing.h"
#include "model/TextRules.h"

#include "model/Advising.h"
#include "model/Interaction.h"
#include "model/ModelContext.h"
#include "model/Student.h"

#include <algorithm>

// Every kind returns from the switch; the empty text after it is reached only for a value outside
// the enum.
QString InteractionEditingError::text() const
{
    switch (kind) {
    case Kind::blankSubject:
        return QStringLiteral("Enter a nonblank subject.");
    case Kind::futureRequiresScheduled:
        return QStringLiteral(
            "A future date is allowed only for a Scheduled outcome. Change the date or outcome.");
    case Kind::unavailableStudent:
        return QStringLiteral(
            "This student is no longer available in this context. Close the editor and reopen the student.");
    case Kind::unavailableInteraction:
        return QStringLiteral(
            "This interaction is no longer available for this student, or its identity conflicts "
            "with another record. Close the editor and reopen the timeline.");
    case Kind::unavailableMatters:
        return QStringLiteral("One or more selected matters are no longer available for this student. Review "
                              "the links before saving.");
    }
    return {};
}

InteractionDraft InteractionDraft::forNew(const QDateTime& date)
{
    InteractionDraft draft;
    draft.id = QUuid::createUuid();
    draft.date = date;
    return draft;
}

InteractionDraft InteractionDraft::forExisting(const Interaction& interaction)
{
    InteractionDraft draft;
    draft.id = interaction.id();
    draft.isNew = false;
    draft.date = interaction.date();
    draft.kind = interaction.kind();
    draft.direction = interaction.direction();
    draft.outcome = interaction.outcome();
    draft.subject = interaction.subject();
    draft.notes = interaction.notes();
    draft.meetingSummary = interaction.meetingSummary();
    draft.isPlacementConversation = interaction.isPlacementConversation();
    for (const AdvisingMatter* matter : interaction.matters())
        draft.matterIDs.insert(matter->id());
    return draft;
}

// Checked in this order, so a blank subject is reported even when the date is also wrong; a draft
// dated exactly now passes with any outcome.
Result<void, InteractionEditingError> InteractionDraft::validate(const QDateTime& now) const
{
    using Kind = InteractionEditingError::Kind;
    if (subject.trimmed().isEmpty())
        return fail(InteractionEditingError{Kind::blankSubject});
    if (date > now && outcome != InteractionOutcome::scheduled)
        return fail(InteractionEditingError{Kind::futureRequiresScheduled});
    return {};
}

// A throwaway Interaction that joins no context, so the draft is judged by the same classification
// that stored interactions get; subject, notes and matters are not copied.
ContactQualification InteractionDraft::contactQualification(const QDateTime& now) const
{
    Interaction transient(date, kind);
    transient.setDirection(direction);
    transient.setOutcome(outcome);
    return ::contactQualification(transient, now);
}

void InteractionDraft::apply(Interaction& interaction, const QList<AdvisingMatter*>& matters) const
{
    interaction.setDate(date);
    interaction.setKind(kind);
    interaction.setDirection(direction);
    interaction.setOutcome(outcome);
    interaction.setSubject(subject);
    interaction.setNotes(notes);
    interaction.setMeetingSummary(meetingSummary);
    interaction.setIsPlacementConversation(isPlacementConversation);
    interaction.setMatters(matters);
}

namespace {

// A record counts only when it is not deleted and belongs to this very context, so a record with
// the same id held by another context is ignored.
template<typename T> bool isLiveIn(const T* record, const ModelContext& ctx)
{
    return !record->isDeleted() && record->context() == &ctx;
}

} // namespace

Result<void, SaveError> saveInteraction(ModelContext& ctx, const InteractionDraft& draft,
                                        const QUuid& studentID, const QDateTime& now)
{
    using Kind = InteractionEditingError::Kind;
    // Editing errors reach the caller as a SaveError carrying the editing error's text.
    const auto refused = [](Kind kind) { return fail(SaveError(InteractionEditingError{kind}.text())); };
    if (auto valid = draft.validate(now); !valid)
        return fail(SaveError(valid.error().text()));

    // Everything the screen held is looked up again by id.
    auto students =
        ctx.fetch<Student>([&](const Student* s) { return s->id() == studentID && isLiveIn(s, ctx); });
    if (!students)
        return fail(students.error());
    // None found means the student is gone; more than one means the id is duplicated. Both cases
    // are refused.
    if (students->size() != 1)
        return refused(Kind::unavailableStudent);
    Student* student = students->first();

    auto existing =
        ctx.fetch<Interaction>([&](const Interaction* i) { return i->id() == draft.id && isLiveIn(i, ctx); });
    if (!existing)
        return fail(existing.error());
    // For a new draft, any live record with the draft's id is a conflict. For an edit, exactly one
    // record must exist and belong to this student.
    if (draft.isNew ? !existing->isEmpty()
                    : (existing->size() != 1 || existing->first()->student() != student))
        return refused(Kind::unavailableInteraction);

    // Sorting by id text gives the links a fixed order for the same set of matters.
    auto found = ctx.fetch<AdvisingMatter>(
        [&](const AdvisingMatter* m) {
            return m->student() && m->student()->id() == studentID && isLiveIn(m, ctx) &&
                   draft.matterIDs.contains(m->id());
        },
        [](const AdvisingMatter* a, const AdvisingMatter* b) {
            return uuidText(a->id()) < uuidText(b->id());
        });
    if (!found)
        return fail(found.error());
    const QList<AdvisingMatter*> matters = *found;
    QSet<QUuid> foundIDs;
    for (const AdvisingMatter* matter : matters)
        foundIDs.insert(matter->id());
    // Both tests are needed: if the draft holds 2 ids and two live records share one of them while
    // the other id is missing, 2 matters are found but the id sets differ.
    if (matters.size() != draft.matterIDs.size() || foundIDs != draft.matterIDs)
        return refused(Kind::unavailableMatters);

    InteractionDraft working = draft;
    // A subject whose stored text could not be read stays as stored unless the advisor set it:
    // trimmed, the text shown in its place would be written as another.
    if (draft.isNew || !ctx.keepsUnreadable(existing->first(), "subject"))
        working.subject = draft.subject.trimmed();

    // Taken before any write, so saveOrRestore can put back exactly what this call changed.
    const ContextSnapshot before = ctx.snapshot();
    if (!draft.isNew) {
        working.apply(*existing->first(), matters);
    } else {
        // Only the draft's fields go in before insertion; matters and student are linked once the
        // record belongs to ctx.
        auto record = std::make_unique<Interaction>(working.date, working.kind);
        record->setId(working.id);
        // Links to the context's matters are made once the record has joined the context.
        working.apply(*record, {});
        Interaction* interaction = ctx.insert(std::move(record));
        interaction->setMatters(matters);
        interaction->setStudent(student);
    }
    // Stamped for edits as well as new interactions.
    student->setLocalModified(now);
    if (auto saved = ctx.saveOrRestore(before); !saved)
        return fail(saved.error());
    return {};
}
