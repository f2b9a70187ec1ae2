/*
 * Builds the card for one requirement result: a header with its name and status badge, the
 * needed-courses line, a progress meter and its caption, a withheld note when completion is
 * withheld, then one AcademicAuditItemRow per item and one caption per note. catalogAssumed is
 * passed to each DegreeProgress call, so the meter's fraction, its accessible value, the caption
 * and whether the note appears all depend on it.
 */
#include "audit/views/AcademicRequirementCard.h"

#include "audit/DegreeProgress.h"
#include "audit/views/AcademicAuditItemRow.h"
#include "audit/views/ProgressColors.h"
#include "ui/StatusBadge.h"
#include "ui/ThemedProgressMeter.h"
#include "ui/TypeScale.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

using namespace TypeScale;

AcademicRequirementCard::AcademicRequirementCard(const RequirementResult& result, bool catalogAssumed,
                                                 QWidget* parent)
    : SurfaceCard(std::nullopt, std::nullopt, 16, parent)
{
    setObjectName(QStringLiteral("requirementCard"));
    TopColumnLayout* column = contentLayout();
    // Wrapped texts take the card's whole width.
    column->setFillsWidth(true);
    column->setSpacing(10);

    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    // Stretch 1 gives the name the spare width, so the badge sits at the trailing edge.
    header->addWidget(label(result.name, TextStyle::headline, this), 1, Qt::AlignTop);
    header->addWidget(requirementStatusBadge(result.status, this), 0, Qt::AlignTop);
    column->addLayout(header);

    column->addWidget(label(DegreeProgress::coursesRequiredText(result.neededCount), TextStyle::body, this));

    const bool withheld = DegreeProgress::isCompletionWithheld(result, catalogAssumed);
    // Kept in m_meter so meter() can reach it after construction.
    m_meter =
        new ThemedProgressMeter(DegreeProgress::verifiedFraction(result, catalogAssumed), Theme::green, this);
    m_meter->setAccessibleName(result.name + QStringLiteral(" verified completion"));
    m_meter->setAccessibleDescription(DegreeProgress::meterAccessibleValue(result, catalogAssumed));
    column->addWidget(m_meter);
    column->addWidget(
        label(DegreeProgress::completionCaption(result, catalogAssumed), TextStyle::caption, this, true));
    // Shown only when DegreeProgress reports completion withheld for this result and
    // catalogAssumed.
    if (withheld) {
        auto* note =
            label(QStringLiteral("Completion fill withheld pending catalog or evidence/allocation review. "
                                 "Evidence credits above are not an affirmative requirement result."),
                  TextStyle::caption, this);
        setTextColor(note, Theme::berry.resolve(this));
        column->addWidget(note);
    }

    // A placeholder line stands in for an empty item list, so the card never ends right after the
    // meter without explanation.
    if (result.items.isEmpty())
        column->addWidget(label(QStringLiteral("No allocated evidence."), TextStyle::body, this, true));
    for (const AuditItem& item : result.items)
        column->addWidget(new AcademicAuditItemRow(item, this));
    for (const QString& text : result.notes)
        column->addWidget(label(text, TextStyle::caption, this, true));
}
