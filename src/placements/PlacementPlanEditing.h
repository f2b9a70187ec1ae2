#pragma once

// A student's placement plan as its editor sheet keeps it: the fields copied from the plan when
// the sheet opens (partners held by id), the partners it offers, and the save that writes the
// fields into the plan. Main thread only.

#include "model/Enums.h"
#include "model/Result.h"
#include "model/SaveError.h"

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>
#include <QUuid>

#include <optional>

class ModelContext;
class Partner;
class PlacementPlan;

// The editor's own copy of a plan: every field as typed, partners by id.
struct PlacementPlanDraft {
    PlacementKind kind = PlacementKind::capstone;
    PlacementStatus status = PlacementStatus::notStarted;
    QString targetTerm;
    QString interests;
    QString preferences;
    std::optional<QUuid> confirmedPartnerID;
    QSet<QUuid> potentialPartnerIDs;
    std::optional<QDateTime> confirmationDate;
    QString confirmationDetails;
    QString notes;

    // The plan's values; the defaults (capstone, not started, empty, no partners) for none.
    static PlacementPlanDraft of(const PlacementPlan* plan);

    friend bool operator==(const PlacementPlanDraft&, const PlacementPlanDraft&) = default;
};

namespace PlacementPlanEditing {

// The partners the editor offers: every live partner of the context by name in the localized
// standard order (numbers by value); equal names keep the store's order.
QList<Partner*> sortedPartners(const ModelContext& context);

// A partner's name as the editor lists it: as stored, or "Untitled partner" when empty.
QString partnerTitle(const Partner& partner);

// Writes the fields into the student's plan (a new plan, inserted and linked both ways, when the
// student has none) and saves once: kind, status, the target term trimmed of whitespace and
// newlines (left as stored while its stored text could not be read, unless the advisor set it:
// ModelContext::keepsUnreadable), the other texts and the date as given, the confirmed partner
// and the potential partners resolved among sortedPartners() (ids of no listed partner are
// dropped; potential partners in that list's order), and the student's localModified set to
// now. When the save fails, exactly what this call wrote is put back (a new plan is gone again,
// an existing one has its values and partners back, the student its stamp) and the store's error
// is returned. A student that is no longer in the context is reported, not written.
Result<PlacementPlan*, SaveError> save(ModelContext& context, const QUuid& studentID,
                                       const PlacementPlanDraft& fields, const QDateTime& now);

} // namespace PlacementPlanEditing
