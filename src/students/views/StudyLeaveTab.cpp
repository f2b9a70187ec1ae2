/*
 * Builds the Study & leave page for one student inside a scroll area. reload() throws the page
 * away and puts in a fresh one from buildPage(), both on construction and on every
 * ModelContext::changed signal. buildPage() looks the student up by id each time, so nothing here
 * keeps a pointer to model objects between rebuilds. The page's buttons open editor sheets through
 * editTerm() and editLeave(), and each of these replaces any earlier sheet of its kind.
 * markReviewed() is the one place here that calls into a save, and its failures go to
 * showReviewError(). Buttons get object names from fixed strings and record ids, so the same
 * button can be found again on the rebuilt page.
 */
#include "students/views/StudyLeaveTab.h"

#include "model/ModelContext.h"
#include "model/Student.h"
#include "model/StudyPlan.h"
#include "model/TextRules.h"
#include "model/TimelineReview.h"
#include "students/StudyPlanEditing.h"
#include "students/views/LeavePeriodEditorView.h"
#include "students/views/PlannedTermEditorView.h"
#include "students/views/StudyLeaveTabStyle.h"
#include "ui/AlertBox.h"
#include "ui/ControlIdentity.h"
#include "ui/PageColumn.h"
#include "ui/SheetPresenter.h"
#include "ui/StatusBadge.h"
#include "ui/TopColumnLayout.h"
#include "ui/TypeScale.h"

#include <QGroupBox>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

using namespace StudyLeaveStyle;

namespace {

// "Label          value": a labelled value, the value in the secondary style.
QWidget* labelledValue(const QString& name, const QString& value, QWidget* parent)
{
    // The name does not wrap and the stretch pushes the value to the right edge. Both are
    // top-aligned, so a value that wraps onto several lines starts level with its name.
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* title = label(name, TextStyle::body, row);
    title->setWordWrap(false);
    layout->addWidget(title, 0, Qt::AlignTop);
    layout->addStretch(1);
    auto* shown = label(value, TextStyle::body, row, true);
    shown->setAlignment(Qt::AlignRight | Qt::AlignTop);
    layout->addWidget(shown, 0, Qt::AlignTop);
    return row;
}

QPushButton* addButton(const QString& text, QWidget* parent)
{
    // The plus icon takes its tint from the parent's ButtonText colour, read once when the button
    // is made.
    auto* button =
        new QPushButton(Symbol::icon(u"plus", parent->palette().color(QPalette::ButtonText)), text, parent);
    return button;
}

QPushButton* editButton(QWidget* parent)
{
    // A flat "Edit" button; the caller gives it its object name and its click handler.
    auto* button = new QPushButton(QStringLiteral("Edit"), parent);
    button->setFlat(true);
    return button;
}

QHBoxLayout* headerRow(QWidget* title, QPushButton* action)
{
    // The layout is returned without a parent, so the caller must add it to a layout of its own,
    // which then takes ownership.
    auto* row = new QHBoxLayout();
    row->addWidget(title);
    row->addStretch(1);
    row->addWidget(action);
    return row;
}

// The names the sheets' buttons go by, to find them again on the rebuilt page.
const QString addTermName = QStringLiteral("addTermButton");
const QString addLeaveName = QStringLiteral("addLeaveButton");

QString editName(const QUuid& id)
{
    // For example, "edit " followed by the term's id text. Ids differ, so terms and leaves can
    // share the prefix and still get one name per record, the same on every rebuild.
    return QStringLiteral("edit ") + uuidText(id);
}

Theme::Color statusColor(LeaveStatus status, const QWidget* widget)
{
    // Withdrawn, and any value not listed, falls out of the switch to the palette's secondary
    // colour.
    switch (status) {
    case LeaveStatus::requested:
        return Theme::berry;
    case LeaveStatus::approved:
        return Theme::green;
    case LeaveStatus::denied:
        return Theme::red;
    case LeaveStatus::withdrawn:
        break;
    }
    return Theme::Color::fixed(Theme::secondary(widget->palette()));
}

} // namespace

StudyLeaveTab::StudyLeaveTab(ModelContext& context, const QUuid& studentId, QWidget* parent)
    : QScrollArea(parent)
    , m_context(context)
    , m_studentId(studentId)
{
    // The connection is made before the first reload(), so any change after construction rebuilds
    // the whole page.
    PageColumn::setUpScrollArea(this);
    connect(&m_context, &ModelContext::changed, this, &StudyLeaveTab::reload);
    reload();
}

void StudyLeaveTab::reload()
{
    PageColumn::replacePage(this, buildPage());
}

QWidget* StudyLeaveTab::buildPage()
{
    const PageColumn pageColumn = PageColumn::make();
    QWidget* page = pageColumn.page;
    QWidget* columnWidget = pageColumn.column;
    QVBoxLayout* column = pageColumn.layout;

    // If the student can no longer be found, for example after it was deleted, the tab shows an
    // empty page column and not stale content.
    const Student* student = m_context.find<Student>(m_studentId);
    if (!student)
        return page;

    column->addWidget(label(QStringLiteral("Study plan & leave"), TextStyle::title, columnWidget));
    column->addWidget(labelledValue(QStringLiteral("Expected graduation"),
                                    StudyPlan::dateText(student->expectedGraduationDate()), columnWidget));

    // The timing-review banner.
    if (student->needsTimelineReview()) {
        // The banner is added only while the student is flagged for timeline review; once the flag
        // is cleared, the next rebuild leaves it out.
        auto* banner = new QGroupBox(columnWidget);
        banner->setObjectName(QStringLiteral("timelineReviewBanner"));
        auto* row = new QHBoxLayout(banner);
        row->setContentsMargins(8, 8, 8, 8);
        row->setSpacing(12);
        auto* symbolAndText = new QHBoxLayout();
        symbolAndText->setSpacing(6);
        symbolAndText->addWidget(
            symbolLabel(u"calendar.badge.exclamationmark", Theme::berry.resolve(this), font(), banner), 0,
            Qt::AlignTop);
        auto* note = label(student->timelineReviewReason(), TextStyle::body, banner);
        note->setObjectName(QStringLiteral("timelineReviewNote"));
        symbolAndText->addWidget(note, 1);
        row->addLayout(symbolAndText, 1);
        auto* reviewed = new QPushButton(QStringLiteral("Mark reviewed"), banner);
        connect(reviewed, &QPushButton::clicked, this, &StudyLeaveTab::markReviewed);
        row->addWidget(reviewed, 0, Qt::AlignTop);
        // The note's lines run from the top, the symbol on the first of them, and that first
        // line sits level with the button's label.
        note->setAlignment(Qt::AlignLeading | Qt::AlignTop);
        // The top margin moves the first text line to the button's vertical centre. For example, a
        // button hint of 32 px and a line height of 18 px give (32 − 18) / 2 = 7 px. max(0, …)
        // keeps the margin from going negative when the text is taller than the button.
        symbolAndText->setContentsMargins(
            0, std::max(0, (reviewed->sizeHint().height() - note->fontMetrics().height()) / 2), 0, 0);
        column->addWidget(banner);
    }

    // Planned terms.
    auto* termsBox = new QGroupBox(columnWidget);
    termsBox->setObjectName(QStringLiteral("plannedTerms"));
    // Its last term gone, the focus stays with the terms ("Add term").
    markList(termsBox, u"plannedTerms");
    auto* terms = new QVBoxLayout(termsBox);
    terms->setContentsMargins(8, 8, 8, 8);
    terms->setSpacing(12);
    auto* addTerm = addButton(QStringLiteral("Add term"), termsBox);
    addTerm->setObjectName(addTermName);
    // nullopt asks editTerm() for an editor of a new term.
    connect(addTerm, &QPushButton::clicked, this, [this] { editTerm(std::nullopt); });
    terms->addLayout(
        headerRow(label(QStringLiteral("Planned terms"), TextStyle::headline, termsBox), addTerm));
    const QList<PlannedTerm*> sortedTerms = StudyPlan::sortedPlannedTerms(*student);
    // With no terms, a placeholder line stands under the header; otherwise each term row is
    // preceded by a divider, the first one included.
    if (sortedTerms.isEmpty())
        terms->addWidget(
            label(QStringLiteral("No planned terms recorded."), TextStyle::body, termsBox, true));
    for (const PlannedTerm* term : sortedTerms) {
        terms->addWidget(TypeScale::divider(termsBox));
        auto* row = new QHBoxLayout();
        row->setSpacing(12);
        auto* details = new QVBoxLayout();
        details->setSpacing(6);
        // A term with an empty name is shown as "Unnamed term" so that the row still has a
        // heading.
        details->addWidget(label(term->term().isEmpty() ? QStringLiteral("Unnamed term") : term->term(),
                                 TextStyle::headline, termsBox));
        details->addWidget(label(title(term->pace()) + QStringLiteral(" · Starts: ") +
                                     StudyPlan::dateText(term->startDate()),
                                 TextStyle::callout, termsBox, true));
        if (!term->notes().isEmpty())
            details->addWidget(label(term->notes(), TextStyle::body, termsBox));
        row->addLayout(details, 1);
        auto* edit = editButton(termsBox);
        // The lambda captures the id, not the term pointer, so a click looks the record up afresh
        // in the editor.
        const QUuid id = term->id();
        edit->setObjectName(editName(id));
        // For terms the record mark goes on the Edit button; for leaves it goes on the whole box.
        markRecord(edit, id);
        connect(edit, &QPushButton::clicked, this, [this, id] { editTerm(id); });
        row->addWidget(edit, 0, Qt::AlignTop);
        terms->addLayout(row);
    }
    column->addWidget(termsBox);

    // Leave periods: one list with its heading, so that its last leave gone, the focus stays with
    // it ("Add leave request").
    auto* leavesList = new QWidget(columnWidget);
    leavesList->setObjectName(QStringLiteral("leavePeriods"));
    markList(leavesList, u"leavePeriods");
    // Zero margins and the page column's own spacing keep the leave list flush with the other
    // sections of the column.
    auto* leaves = new TopColumnLayout(leavesList);
    leaves->setContentsMargins(0, 0, 0, 0);
    leaves->setSpacing(PageColumn::spacing);
    auto* addLeave = addButton(QStringLiteral("Add leave request"), leavesList);
    addLeave->setObjectName(addLeaveName);
    connect(addLeave, &QPushButton::clicked, this, [this] { editLeave(std::nullopt); });
    leaves->addLayout(
        headerRow(label(QStringLiteral("Leave periods"), TextStyle::title2, leavesList), addLeave));
    leaves->addWidget(
        label(QStringLiteral("Only approved leave with approved dates pauses contact monitoring; "
                             "pending requests have no effect."),
              TextStyle::callout, leavesList, true));
    // Same pattern as the terms: a placeholder when the list is empty, otherwise one box per leave
    // in the order sortedLeavePeriods() returns.
    const QList<LeavePeriod*> sortedLeaves = StudyPlan::sortedLeavePeriods(*student);
    if (sortedLeaves.isEmpty())
        leaves->addWidget(
            label(QStringLiteral("No leave requests recorded."), TextStyle::body, leavesList, true));
    for (const LeavePeriod* leave : sortedLeaves) {
        auto* box = new QGroupBox(leavesList);
        box->setObjectName(QStringLiteral("leavePeriod"));
        auto* rows = new QVBoxLayout(box);
        rows->setContentsMargins(8, 8, 8, 8);
        rows->setSpacing(8);
        auto* header = new QHBoxLayout();
        header->addWidget(
            new StatusBadge(title(leave->status()), statusColor(leave->status(), this), {}, box));
        // The pause badge appears only when approvedInterval() yields a value, which matches the
        // rule stated in the callout above it.
        if (leave->approvedInterval())
            header->addWidget(new StatusBadge(QStringLiteral("Pauses contact monitoring"), Theme::teal,
                                              QStringLiteral("pause.circle.fill"), box));
        header->addStretch(1);
        auto* edit = editButton(box);
        const QUuid id = leave->id();
        edit->setObjectName(editName(id));
        markRecord(box, id);
        connect(edit, &QPushButton::clicked, this, [this, id] { editLeave(id); });
        header->addWidget(edit);
        rows->addLayout(header);
        // Every date row is always shown, and the StudyPlan text helpers decide what an unset date
        // reads as. Reason and notes are added only when they are not empty.
        rows->addWidget(
            labelledValue(QStringLiteral("Requested"), StudyPlan::dateText(leave->requestedDate()), box));
        rows->addWidget(
            labelledValue(QStringLiteral("Requested dates"),
                          StudyPlan::dateRangeText(leave->requestedStart(), leave->requestedEnd()), box));
        rows->addWidget(
            labelledValue(QStringLiteral("Decision date"), StudyPlan::dateText(leave->decisionDate()), box));
        rows->addWidget(labelledValue(QStringLiteral("Approved dates"),
                                      StudyPlan::dateRangeText(leave->approvedStart(), leave->approvedEnd()),
                                      box));
        rows->addWidget(labelledValue(QStringLiteral("Expected return"),
                                      StudyPlan::dateText(leave->expectedReturn()), box));
        if (!leave->reason().isEmpty())
            rows->addWidget(labelledValue(QStringLiteral("Reason"), leave->reason(), box));
        if (!leave->notes().isEmpty())
            rows->addWidget(label(leave->notes(), TextStyle::body, box));
        leaves->addWidget(box);
    }
    column->addWidget(leavesList);
    return page;
}

PlannedTermEditorView* StudyLeaveTab::editTerm(std::optional<QUuid> termId)
{
    // m_termEditor is a QPointer, so it is null once an earlier editor has been destroyed. A sheet
    // that is still alive is scheduled for deletion, so at most one term sheet stays tracked.
    if (m_termEditor)
        m_termEditor->deleteLater();
    // The new sheet is parented to the tab and returned, so callers can reach it.
    m_termEditor = new PlannedTermEditorView(m_context, m_studentId, termId, this);
    SheetPresenter::present(m_termEditor);
    return m_termEditor;
}

LeavePeriodEditorView* StudyLeaveTab::editLeave(std::optional<QUuid> leaveId)
{
    // Same replacement rule as editTerm(), for the leave-period sheet.
    if (m_leaveEditor)
        m_leaveEditor->deleteLater();
    m_leaveEditor = new LeavePeriodEditorView(m_context, m_studentId, leaveId, this);
    SheetPresenter::present(m_leaveEditor);
    return m_leaveEditor;
}

void StudyLeaveTab::markReviewed()
{
    // The student is fetched again by id; if it has gone, nothing is done.
    Student* student = m_context.find<Student>(m_studentId);
    if (!student)
        return;
    // This runs before the save, so it happens whether or not the save succeeds.
    PageColumn::actedOn(this);
    // The returned value converts to false on failure and then carries an error whose text goes
    // into the alert.
    auto saved = markTimelineReviewed(m_context, *student, QDateTime::currentDateTime());
    if (!saved)
        showReviewError(saved.error().text());
}

void StudyLeaveTab::showReviewError(const QString& message)
{
    // reviewError() reports this message for as long as the alert is open; finished() clears it.
    m_reviewError = message;
    auto* alert = new AlertBox(QMessageBox::Warning, QStringLiteral("Couldn't clear review flag"),
                               QStringLiteral("Couldn't clear review flag"), message, this);
    // The only button is OK with RejectRole, set as both the default and the escape button, so
    // Enter and Esc both close the alert.
    alert->setDefaultButton(alert->addButton(QStringLiteral("OK"), QMessageBox::RejectRole));
    alert->setEscapeButton(alert->defaultButton());
    // On finish the message is cleared and the alert is deleted later. Because m_reviewAlert is a
    // QPointer, reviewAlert() then returns null.
    connect(alert, &AlertBox::finished, this, [this, alert] {
        m_reviewError.reset();
        alert->deleteLater();
    });
    m_reviewAlert = alert;
    alert->open();
}
