/*
 * Builds the degree screen's decisions section once, in its constructor, from the student's
 * decisions in the order DecisionList gives them. There is a header with "Add decision", then for
 * each decision a divider and a row holding a headline, a status badge, optional details and
 * rationale, and flat Edit and Delete buttons. Each row's buttons capture the decision's id and
 * emit it through editRequested or deleteRequested, so the section never changes the store itself.
 * The buttons are kept in m_edits and m_deletes in row order, and no method here updates the rows
 * after construction.
 */
#include "audit/views/AuditDecisionsSection.h"

#include "audit/DecisionList.h"
#include "audit/views/ProgressColors.h"
#include "model/CourseRecords.h"
#include "model/Student.h"
#include "ui/ControlIdentity.h"
#include "ui/ElidedLabel.h"
#include "ui/StatusBadge.h"
#include "ui/TypeScale.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

using namespace TypeScale;

AuditDecisionsSection::AuditDecisionsSection(const Student& student, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("auditDecisionsSection"));
    // Its last decision gone, the focus stays with the decisions ("Add decision").
    markList(this, u"auditDecisions");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(4, 4, 4, 4);
    column->setSpacing(12);

    auto* header = new QHBoxLayout;
    header->addWidget(label(QStringLiteral("Audit decisions & adjustments"), TextStyle::title2, this), 1,
                      Qt::AlignVCenter);
    m_add = new QPushButton(Symbol::icon(u"plus", palette().color(QPalette::ButtonText)),
                            QStringLiteral("Add decision"), this);
    header->addWidget(m_add, 0, Qt::AlignVCenter);
    column->addLayout(header);
    connect(m_add, &QPushButton::clicked, this, &AuditDecisionsSection::addRequested);

    // The rows follow this order one to one, and so do m_edits and m_deletes.
    const QList<AuditAdjustment*> decisions = DecisionList::sortedAdjustments(student);
    // An empty list shows only this sentence. The loop below then adds nothing, so no divider
    // appears under the header.
    if (decisions.isEmpty()) {
        column->addWidget(
            label(QStringLiteral("No transfer credit, substitution, exemption, or allocation decisions "
                                 "recorded."),
                  TextStyle::body, this, true));
    }
    // Resolved once before the loop and reused for every row's Delete text.
    const QColor red = Theme::red.resolve(this);
    for (const AuditAdjustment* decision : decisions) {
        column->addWidget(divider(this));
        auto* row = new QHBoxLayout;
        row->setSpacing(12);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(4);
        auto* headline = new QHBoxLayout;
        headline->setSpacing(8);
        // One line: a long requirement name is shortened rather than wrapped away from its badge.
        auto* kindAndGroup = new ElidedLabel(this);
        kindAndGroup->setFont(TypeScale::font(this, TextStyle::headline));
        kindAndGroup->setTextInteractionFlags(Qt::TextSelectableByMouse);
        kindAndGroup->setFullText(DecisionList::headline(*decision));
        // A Preferred policy lets the label be squeezed below its full text width. The stretch
        // after the badge takes any spare width, so the badge stays next to the text.
        kindAndGroup->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        headline->addWidget(kindAndGroup, 0, Qt::AlignVCenter);
        // The badge colour comes from DecisionList's tone for the decision, mapped through this
        // widget's palette.
        headline->addWidget(
            new StatusBadge(title(decision->decision()),
                            toneThemeColor(DecisionList::decisionTone(decision->decision()), palette()), {},
                            this),
            0, Qt::AlignVCenter);
        headline->addStretch(1);
        texts->addLayout(headline);
        const QString details = DecisionList::detailsLine(*decision);
        // A decision without details or rationale gets no empty label lines, so its row is the
        // headline alone.
        if (!details.isEmpty())
            texts->addWidget(label(details, TextStyle::callout, this, true));
        if (!decision->rationale().isEmpty())
            texts->addWidget(label(decision->rationale(), TextStyle::callout, this));
        row->addLayout(texts, 1);

        // The id is copied into each lambda, so a click reports the decision without the row
        // keeping a pointer to it.
        const QUuid id = decision->id();
        auto* edit = new QPushButton(QStringLiteral("Edit"), this);
        edit->setFlat(true);
        connect(edit, &QPushButton::clicked, this, [this, id] { emit editRequested(id); });
        auto* remove = new QPushButton(QStringLiteral("Delete"), this);
        remove->setFlat(true);
        markDeletes(remove);
        // Only ButtonText is changed to red; the rest of the button's palette stays as it was.
        QPalette destructive = remove->palette();
        destructive.setColor(QPalette::ButtonText, red);
        remove->setPalette(destructive);
        connect(remove, &QPushButton::clicked, this, [this, id] { emit deleteRequested(id); });
        // Borderless buttons as wide as their words, not a framed button's minimum: the width
        // goes to the text column.
        for (QPushButton* button : {edit, remove}) {
            // Not autoDefault, so neither button becomes the default button that Return would
            // press.
            button->setAutoDefault(false);
            // The cap is the text width plus 24 px: for example, a word 30 px wide gives a maximum
            // of 54 px.
            button->setMaximumWidth(button->fontMetrics().horizontalAdvance(button->text()) + 24);
        }
        // Gives the headline and both buttons the decision's id through markRecord, not only the
        // buttons.
        for (QWidget* control : {static_cast<QWidget*>(kindAndGroup), static_cast<QWidget*>(edit),
                                 static_cast<QWidget*>(remove)})
            markRecord(control, id);
        row->addWidget(edit, 0, Qt::AlignTop);
        row->addWidget(remove, 0, Qt::AlignTop);
        m_edits.append(edit);
        m_deletes.append(remove);
        column->addLayout(row);
    }
}
