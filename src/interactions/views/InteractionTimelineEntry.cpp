/*
 * Builds one read-only timeline card for an interaction. It shows a date row with an Edit button,
 * the subject, a kind line and a contact-qualification line. Placement and bulk badges, a
 * collapsible meeting summary, linked matters and a note about missing links appear as each
 * applies. Text sits in selectable labels so it can be copied. The Edit button and the disclosure
 * groups report through editRequested and groupToggled, keyed by the interaction id, and the
 * caller passes expanded groups back in when it builds a card. setNow redraws only the
 * qualification line, reading the Interaction the card points to.
 */
#include "interactions/views/InteractionTimelineEntry.h"

#include "interactions/InteractionTimeline.h"
#include "interactions/views/FormParts.h"
#include "model/Advising.h"
#include "model/Interaction.h"
#include "ui/ControlIdentity.h"
#include "ui/DisclosureGroup.h"
#include "ui/Symbol.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace InteractionForm;

namespace {

// A badge line: a small symbol and a caption, both in color.
QWidget* badgeLine(const QString& symbol, const QString& text, const QColor& color)
{
    // The colour is a concrete QColor, so it goes straight into the palette rather than through
    // tint.
    auto* line = new QWidget;
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(5);
    auto* label = selectable(text);
    scaleFont(label, 0.85);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, color);
    label->setPalette(pal);
    // Sizing the symbol to the scaled font's line height makes it match one line of text; AlignTop
    // keeps it beside the first line when the caption wraps.
    const int side = label->fontMetrics().height();
    row->addWidget(symbolLabel(symbol, color, side), 0, Qt::AlignTop);
    row->addWidget(label, 1);
    return line;
}

QWidget* matterBlock(const AdvisingMatter& matter)
{
    auto* block = new QWidget;
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(6);
    auto* name = selectable(matter.title().isEmpty() ? QStringLiteral("Untitled matter") : matter.title());
    // The link symbol takes the name label's own text colour and line height.
    titleRow->addWidget(symbolLabel(QStringLiteral("link"), name->palette().color(QPalette::WindowText),
                                    name->fontMetrics().height()),
                        0, Qt::AlignTop);
    titleRow->addWidget(name, 1);
    column->addLayout(titleRow);
    auto* detail = selectable(title(matter.category()) + QStringLiteral(" · ") + title(matter.status()));
    scaleFont(detail, 0.85);
    dim(detail);
    column->addWidget(detail);
    // A matter's summary line appears only when the summary is non-empty.
    if (!matter.summary().isEmpty()) {
        auto* summary = selectable(matter.summary());
        scaleFont(summary, 0.95);
        column->addWidget(summary);
    }
    return block;
}

} // namespace

InteractionTimelineEntry::InteractionTimelineEntry(const Interaction& interaction, const QUuid& studentID,
                                                   const QDateTime& now, QList<Group> expanded,
                                                   QWidget* parent)
    : SurfaceCard(std::nullopt, std::nullopt, 16, parent)
    , m_interaction(&interaction)
    , m_interactionID(interaction.id())
    , m_now(now)
{
    markRecord(this, m_interactionID);
    QVBoxLayout* column = contentLayout();
    column->setSpacing(10);

    // Date and Edit, on the first text baseline.
    auto* top = new QWidget;
    auto* topRow = new QHBoxLayout(top);
    topRow->setContentsMargins(0, 0, 0, 0);
    // The date stays on one line rather than wrapping beside the Edit button.
    auto* date = selectable(timelineDateText(interaction.date()));
    date->setWordWrap(false);
    scaleFont(date, 0.92);
    dim(date);
    topRow->addWidget(date, 1, Qt::AlignVCenter);
    m_edit = new QPushButton(QStringLiteral("Edit"));
    m_edit->setAutoDefault(false);
    scaleFont(m_edit, 0.9);
    m_edit->setAccessibleName(QStringLiteral("Edit interaction: ") + interaction.subject());
    m_edit->setObjectName(QStringLiteral("timelineEdit"));
    // The card emits its interaction id, not the pointer, to whoever handles editing.
    connect(m_edit, &QPushButton::clicked, this, [this] { emit editRequested(m_interactionID); });
    topRow->addWidget(m_edit, 0, Qt::AlignVCenter);
    column->addWidget(top);

    m_subject = selectable(timelineSubjectText(interaction));
    scaleFont(m_subject, 1.0, true);
    column->addWidget(m_subject);

    auto* kinds = selectable(timelineKindLineText(interaction));
    scaleFont(kinds, 0.92);
    dim(kinds);
    column->addWidget(kinds);

    // Created empty so that setNow, called next, has a label to fill.
    m_qualification = selectable(QString());
    scaleFont(m_qualification, 0.95);
    column->addWidget(m_qualification);
    setNow(now);

    const QColor secondaryColor = Theme::secondary(palette());
    // A placement badge appears only when placementBadgeText returns a value.
    if (const auto placement = placementBadgeText(interaction))
        column->addWidget(
            badgeLine(QStringLiteral("briefcase"), *placement, palette().color(QPalette::WindowText)));
    if (interaction.isBulk())
        column->addWidget(badgeLine(QStringLiteral("envelope.badge"),
                                    QStringLiteral("Bulk message — does not count as direct contact"),
                                    secondaryColor));

    if (!interaction.meetingSummary().isEmpty()) {
        // The open or closed state comes from the expanded list the caller passed in, so a rebuilt
        // card can keep it.
        m_summary =
            new DisclosureGroup(QStringLiteral("Meeting summary"), selectable(interaction.meetingSummary()),
                                expanded.contains(Group::meetingSummary));
        connect(m_summary, &DisclosureGroup::expandedChanged, this,
                [this](bool open) { emit groupToggled(m_interactionID, Group::meetingSummary, open); });
        column->addWidget(m_summary);
    }
    if (!interaction.notes().isEmpty())
        column->addWidget(selectable(interaction.notes()));

    // Only the matters timelineLinkedMatters returns for this student are listed.
    const QList<AdvisingMatter*> matters = timelineLinkedMatters(interaction, studentID);
    if (!matters.isEmpty()) {
        auto* list = new QWidget;
        auto* listColumn = new QVBoxLayout(list);
        listColumn->setContentsMargins(0, 0, 0, 0);
        listColumn->setSpacing(10);
        for (const AdvisingMatter* matter : matters)
            listColumn->addWidget(matterBlock(*matter));
        // With three listed matters the group title reads "Linked matters (3)".
        m_matters = new DisclosureGroup(QStringLiteral("Linked matters (") + QString::number(matters.size()) +
                                            QLatin1Char(')'),
                                        list, expanded.contains(Group::linkedMatters), 8);
        connect(m_matters, &DisclosureGroup::expandedChanged, this,
                [this](bool open) { emit groupToggled(m_interactionID, Group::linkedMatters, open); });
        column->addWidget(m_matters);
    }
    // If the interaction stores 3 links but only 2 are listed here, this note points the user to
    // Edit.
    if (matters.size() != interaction.matters().size()) {
        auto* note = selectable(QStringLiteral(
            "Some stored matter links are unavailable for this student. Review them in Edit."));
        scaleFont(note, 0.85);
        dim(note);
        column->addWidget(note);
    }
}

void InteractionTimelineEntry::setNow(const QDateTime& now)
{
    m_now = now;
    // The verdict is recomputed from the stored Interaction at the given time, so the interaction
    // must outlive the card.
    m_qualification->setText(contactQualificationText(contactQualification(*m_interaction, now)));
}

DisclosureGroup* InteractionTimelineEntry::group(Group group) const
{
    // Any group other than meetingSummary returns the linked-matters group.
    return group == Group::meetingSummary ? m_summary : m_matters;
}

QWidget* InteractionTimelineEntry::lastTabStop() const
{
    // The last disclosure toggle, in layout order, ends the card's tab chain; with neither group,
    // Edit does.
    if (m_matters)
        return m_matters->toggleButton();
    if (m_summary)
        return m_summary->toggleButton();
    return m_edit;
}

QStringList InteractionTimelineEntry::shownTexts() const
{
    QStringList texts;
    // The search covers all descendants. isVisibleTo(this) ignores whether the card itself is
    // shown, and empty labels such as symbol-only ones are skipped.
    for (const QLabel* label : findChildren<QLabel*>()) {
        if (!label->text().isEmpty() && label->isVisibleTo(this))
            texts.append(label->text());
    }
    return texts;
}
