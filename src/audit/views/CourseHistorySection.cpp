/*
 * Builds the course history section once from the student. It starts with a header whose Import
 * and Add buttons can wrap under the title, then shows one row per attempt in
 * CourseHistory::attemptOrder, each with an Edit button that emits that attempt's id. After the
 * rows come the raw coursesTaken text inside a DisclosureGroup and a closing caption. Every button
 * only emits a signal, and the degree screen decides what opens. lookupExpanded sets the group's
 * starting state, and each later toggle is passed on through lookupExpandedChanged, so a screen
 * that rebuilds the section can pass the last state back in.
 */
#include "audit/views/CourseHistorySection.h"

#include "audit/CourseHistory.h"
#include "model/CourseRecords.h"
#include "model/Student.h"
#include "ui/ControlIdentity.h"
#include "ui/DisclosureGroup.h"
#include "ui/TitleActionsLayout.h"
#include "ui/TypeScale.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace TypeScale;

CourseHistorySection::CourseHistorySection(const Student& student, bool lookupExpanded, bool canImport,
                                           QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("courseHistorySection"));
    // Its last attempt gone, the focus stays in the section.
    markList(this, u"courseHistory");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(4, 4, 4, 4);
    column->setSpacing(12);
    // Read once so both header icons use the palette's button text colour.
    const QColor buttonInk = palette().color(QPalette::ButtonText);

    // The actions move under the title, and wrap, when the pane is too narrow for the row.
    auto* header = new TitleActionsLayout;
    header->setTitle(label(QStringLiteral("Course history and plans"), TextStyle::title2, this));
    m_import = new QPushButton(Symbol::icon(u"doc.badge.arrow.up", buttonInk),
                               QStringLiteral("Import transcript"), this);
    // When canImport is false the button is disabled but still shown, so the header always has
    // both actions.
    m_import->setEnabled(canImport);
    m_add = new QPushButton(Symbol::icon(u"plus", buttonInk), QStringLiteral("Add course attempt"), this);
    header->addAction(m_import);
    header->addAction(m_add);
    column->addLayout(header);
    connect(m_import, &QPushButton::clicked, this, &CourseHistorySection::importTranscriptRequested);
    connect(m_add, &QPushButton::clicked, this, &CourseHistorySection::addAttemptRequested);

    const QList<CourseAttempt*> attempts = CourseHistory::attemptOrder(student);
    // With no attempts this sentence stands alone. The divider before the lookup is still added
    // after it.
    if (attempts.isEmpty()) {
        column->addWidget(
            label(QStringLiteral("No structured attempts recorded. Add coursework with its actual "
                                 "term, credits, status, and grade evidence."),
                  TextStyle::body, this, true));
    }
    for (const CourseAttempt* attempt : attempts) {
        column->addWidget(divider(this));
        auto* row = new QHBoxLayout;
        row->setSpacing(12);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(5);
        texts->addWidget(label(CourseHistory::headingLine(*attempt), TextStyle::headline, this));
        texts->addWidget(label(CourseHistory::detailLine(*attempt), TextStyle::callout, this, true));
        // Notes get a line only when present, so most rows have a heading and a detail line only.
        if (!attempt->notes().isEmpty())
            texts->addWidget(label(attempt->notes(), TextStyle::callout, this));
        row->addLayout(texts, 1);
        auto* edit = new QPushButton(QStringLiteral("Edit"), this);
        // Every row's visible text is the same "Edit", so the accessible name built from the
        // attempt is what tells these buttons apart.
        edit->setAccessibleName(CourseHistory::editAccessibleName(*attempt));
        const QUuid id = attempt->id();
        // Only the Edit button carries the attempt's id here; the row's labels are not marked.
        markRecord(edit, id);
        connect(edit, &QPushButton::clicked, this, [this, id] { emit editAttemptRequested(id); });
        row->addWidget(edit, 0, Qt::AlignTop);
        m_edits.append(edit);
        column->addLayout(row);
    }
    // Separates the lookup from the last attempt row, or from the empty-list sentence.
    column->addWidget(divider(this));

    // The imported lookup, collapsed until opened.
    const QString raw = student.coursesTaken();
    auto* lookup =
        label(raw.isEmpty() ? QStringLiteral("No imported lookup value.") : raw, TextStyle::body, this);
    lookup->setObjectName(QStringLiteral("coursesTakenLookup"));
    // Indents the raw text 18 px from the left edge.
    lookup->setContentsMargins(18, 0, 0, 0);
    auto* group = new DisclosureGroup(QStringLiteral("Imported Courses Taken \u2014 preserved raw lookup"),
                                      lookup, lookupExpanded, 6, this);
    // The group's toggle button is kept so lookupDisclosure can return it.
    m_disclosure = group->toggleButton();
    m_disclosure->setObjectName(QStringLiteral("coursesTakenDisclosure"));
    m_disclosure->setMinimumWidth(1); // a narrow pane cuts the title short rather than scrolling sideways
    column->addWidget(group);
    // Forwards each open or close so the screen can pass the state back as lookupExpanded when it
    // builds the section again.
    connect(group, &DisclosureGroup::expandedChanged, this, &CourseHistorySection::lookupExpandedChanged);

    column->addWidget(
        label(QStringLiteral("Structured attempts are separate from the imported lookup. Term labels "
                             "are sorted as text, not inferred chronology."),
              TextStyle::caption, this, true));
}
