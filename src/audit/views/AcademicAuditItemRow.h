#pragma once

#include "audit/DegreeAuditResult.h"

#include <QWidget>

// One line of audit evidence: its label, its evidence badge with credits and term, the
// ambiguous-allocation warning when the placement is provisional, and its explanation. Built anew
// at each drawing of the degree screen; keeps no state.
class AcademicAuditItemRow : public QWidget {
    Q_OBJECT
public:
    explicit AcademicAuditItemRow(const AuditItem& item, QWidget* parent = nullptr);
};
