/*
 * Lays out one audit item as a vertical stack: its label in medium weight, a row pairing an
 * evidence badge with a wrapping detail caption, a berry-coloured warning when the item is
 * ambiguous, and its explanation. Every text comes from the item or from DegreeProgress helpers,
 * and the item is read only in the constructor.
 */
#include "audit/views/AcademicAuditItemRow.h"

#include "audit/views/ProgressColors.h"
#include "ui/StatusBadge.h"
#include "ui/TypeScale.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

using namespace TypeScale;

AcademicAuditItemRow::AcademicAuditItemRow(const AuditItem& item, QWidget* parent)
    : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 4, 0, 4);
    column->setSpacing(5);

    auto* name = label(item.label, TextStyle::callout, this);
    QFont medium = name->font();
    medium.setWeight(QFont::Medium);
    name->setFont(medium);
    column->addWidget(name);

    auto* evidence = new QHBoxLayout;
    evidence->setSpacing(6);
    evidence->addWidget(
        new StatusBadge(DegreeProgress::evidenceTitle(item.progress),
                        toneThemeColor(DegreeProgress::evidenceTone(item.progress), palette()), {}, this),
        0, Qt::AlignVCenter);
    // Stretch 1 lets the detail take the rest of the row and wrap, while the badge keeps its
    // natural width.
    evidence->addWidget(label(DegreeProgress::itemDetailText(item), TextStyle::caption, this, true), 1,
                        Qt::AlignVCenter);
    column->addLayout(evidence);

    // Present only for ambiguous items; other rows go straight from evidence to explanation.
    if (item.isAmbiguous) {
        auto* warning = new QHBoxLayout;
        warning->setSpacing(4);
        const QColor berry = Theme::berry.resolve(this);
        auto* text = label(QStringLiteral("Ambiguous allocation \u2014 explicit decision required"),
                           TextStyle::caption, this);
        setTextColor(text, berry);
        warning->addWidget(symbolLabel(u"questionmark.diamond", berry, text->font(), this), 0, Qt::AlignTop);
        warning->addWidget(text, 1);
        column->addLayout(warning);
    }

    column->addWidget(label(item.explanation, TextStyle::caption, this, true));
}
