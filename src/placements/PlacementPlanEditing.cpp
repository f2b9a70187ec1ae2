#include "placements/PlacementPlanEditing.h"

#include "model/ModelContext.h"
#include "model/Partner.h"
#include "model/Placement.h"
#include "model/Student.h"
#include "model/TextRules.h"

#include <algorithm>
#include <memory>

PlacementPlanDraft PlacementPlanDraft::of(const PlacementPlan* plan)
{
    PlacementPlanDraft fields;
    if (!plan)
        return fields;
    fields.kind = plan->kind();
    fields.status = plan->status();
    fields.targetTerm = plan->targetTerm();
    fields.interests = plan->interests();
    fields.preferences = plan->preferences();
    if (const Partner* confirmed = plan->confirmedPartner())
        fields.confirmedPartnerID = confirmed->id();
    for (const Partner* partner : plan->potentialPartners())
        fields.potentialPartnerIDs.insert(partner->id());
    fields.confirmationDate = plan->confirmationDate();
    fields.confirmationDetails = plan->confirmationDetails();
    fields.notes = plan->notes();
    return fields;
}

namespace PlacementPlanEditing {

QList<Partner*> sortedPartners(const ModelContext& context)
{
    QList<Partner*> partners = context.fetchOrEmpty<Partner>();
    const QCollator& collator = localizedStandardCollator();
    std::stable_sort(partners.begin(), partners.end(), [&collator](const Partner* a, const Partner* b) {
        return collator.compare(a->name(), b->name()) < 0;
    });
    return partners;
}

QString partnerTitle(const Partner& partner)
{
    return partner.name().isEmpty() ? QStringLiteral("Untitled partner") : partner.name();
}

Result<PlacementPlan*, SaveError> save(ModelContext& context, const QUuid& studentID,
                                       const PlacementPlanDraft& fields, const QDateTime& now)
{
    Student* student = context.find<Student>(studentID);
    if (!student)
        return fail(SaveError(QStringLiteral("This student is no longer available.")));

    const QList<Partner*> listed = sortedPartners(context);
    Partner* confirmed = nullptr;
    if (fields.confirmedPartnerID) {
        const auto found = std::find_if(listed.begin(), listed.end(), [&fields](const Partner* p) {
            return p->id() == *fields.confirmedPartnerID;
        });
        confirmed = found == listed.end() ? nullptr : *found;
    }
    QList<Partner*> potential;
    for (Partner* partner : listed) {
        if (fields.potentialPartnerIDs.contains(partner->id()))
            potential.append(partner);
    }

    const ContextSnapshot before = context.snapshot();
    PlacementPlan* plan = student->placementPlan();
    if (!plan) {
        plan = context.insert(std::make_unique<PlacementPlan>());
        plan->setStudent(student);
    }

    plan->setKind(fields.kind);
    plan->setStatus(fields.status);
    // A target term whose stored text could not be read stays as stored unless the advisor set
    // it: trimmed, the text shown in its place would be written as another.
    if (!context.keepsUnreadable(plan, "targetTerm"))
        plan->setTargetTerm(fields.targetTerm.trimmed());
    plan->setInterests(fields.interests);
    plan->setPreferences(fields.preferences);
    plan->setConfirmedPartner(confirmed);
    plan->setPotentialPartners(potential);
    plan->setConfirmationDate(fields.confirmationDate);
    plan->setConfirmationDetails(fields.confirmationDetails);
    plan->setNotes(fields.notes);
    student->setLocalModified(now);

    if (auto saved = context.saveOrRestore(before); !saved)
        return fail(saved.error());
    return plan;
}

} // namespace PlacementPlanEditing
