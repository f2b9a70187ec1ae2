#pragma once

#include "audit/DegreeAuditResult.h"
#include "ui/SurfaceCard.h"

class ThemedProgressMeter;

// The card of one requirement on the degree screen: its name and status badge, the courses it
// needs, a verified-completion meter with its caption (empty and explained while completion is
// withheld), its evidence rows and its notes. Read-only; built anew at each drawing.
class AcademicRequirementCard : public SurfaceCard {
    Q_OBJECT
public:
    AcademicRequirementCard(const RequirementResult& result, bool catalogAssumed, QWidget* parent = nullptr);

    ThemedProgressMeter* meter() const { return m_meter; }

private:
    ThemedProgressMeter* m_meter;
};
