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

namespace {

// Everything save() writes into an existing plan, to put back when the save fails.
struct PlanValues {
    PlacementKind kind;
    PlacementStatus status;
    QString targetTerm;
    QString interests;
    QString preferences;
    Partner* confirmedPartner;
    QList<Partner*> potentialPartners;
    std::optional<QDateTime> confirmationDate;
    QString confirmationDetails;
    QString notes;

    static PlanValues of(const PlacementPlan& plan)
    {
        return {plan.kind(),
                plan.status(),
                plan.targetTerm(),
                plan.interests(),
                plan.preferences(),
                plan.confirmedPartner(),
                plan.potentialPartners(),
                plan.confirmationDate(),
                plan.confirmationDetails(),
                plan.notes()};
    }

    void writeTo(PlacementPlan& plan) const
    {
        plan.setKind(kind);
        plan.setStatus(status);
        plan.setTargetTerm(targetTerm);
        plan.setInterests(interests);
        plan.setPreferences(preferences);
        plan.setConfirmedPartner(confirmedPartner);
        plan.setPotentialPartners(potentialPartners);
        plan.setConfirmationDate(confirmationDate);
        plan.setConfirmationDetails(confirmationDetails);
        plan.setNotes(notes);
    }
};

} // namespace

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

Result<PlacementPlan*, QString> save(ModelContext& context, const QUuid& studentID,
                                     const PlacementPlanDraft& fields, const QDateTime& now)
{
    Student* student = context.find<Student>(studentID);
    if (!student)
        return fail(QStringLiteral("This student is no longer available."));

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

    const QDateTime previousStamp = student->localModified();
    PlacementPlan* plan = student->placementPlan();
    std::optional<PlanValues> before;
    if (plan) {
        before = PlanValues::of(*plan);
    } else {
        plan = context.insert(std::make_unique<PlacementPlan>());
        plan->setStudent(student);
    }

    plan->setKind(fields.kind);
    plan->setStatus(fields.status);
    plan->setTargetTerm(fields.targetTerm.trimmed());
    plan->setInterests(fields.interests);
    plan->setPreferences(fields.preferences);
    plan->setConfirmedPartner(confirmed);
    plan->setPotentialPartners(potential);
    plan->setConfirmationDate(fields.confirmationDate);
    plan->setConfirmationDetails(fields.confirmationDetails);
    plan->setNotes(fields.notes);
    student->setLocalModified(now);

    if (auto saved = context.save(); !saved) {
        if (before)
            before->writeTo(*plan);
        else
            context.remove(plan); // unlinks it from the student and the partners
        student->setLocalModified(previousStamp);
        return fail(saved.error().text());
    }
    return plan;
}

} // namespace PlacementPlanEditing
