/*
 * Builds the student's degree-progress page as a scroll area that discards and rebuilds the whole
 * page on every store change. It also hosts the editors and alerts opened from that page.
 * buildPage runs one audit and lays out the header, an optional timeline-review card, the credits
 * box, charts, requirement grid, audit review, decisions and course history. Signals from those
 * sections come back to editAttempt, editDecision, confirmDecisionRemoval and importTranscript.
 * Open sheets and alerts are tracked through guarded pointers that go null when their widgets are
 * destroyed. The replaceable clock stamps the writes made by deleteAdjustment and
 * markTimelineReviewed.
 */
#include "audit/views/StudentDegreeView.h"

#include "audit/AuditDecisionDraft.h"
#include "audit/DegreeAudit.h"
#include "audit/DegreeProgress.h"
#include "audit/views/AcademicAttemptEditor.h"
#include "audit/views/AcademicAuditItemRow.h"
#include "audit/views/AcademicRequirementCard.h"
#include "audit/views/AuditAdjustmentEditorView.h"
#include "audit/views/AuditDecisionsSection.h"
#include "audit/views/CourseHistorySection.h"
#include "audit/views/DegreeProgressCharts.h"
#include "audit/views/ProgressColors.h"
#include "model/Catalog.h"
#include "model/CourseRecords.h"
#include "model/ModelContext.h"
#include "model/Student.h"
#include "model/TimelineReview.h"
#include "shell/AppSettings.h"
#include "ui/AdaptiveGridLayout.h"
#include "ui/AlertBox.h"
#include "ui/ConfirmationBox.h"
#include "ui/PageColumn.h"
#include "ui/SheetPresenter.h"
#include "ui/StatusBadge.h"
#include "ui/SurfaceCard.h"
#include "ui/TypeScale.h"

#include <QHBoxLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

using namespace TypeScale;

namespace {

// A symbol at the height of the text's first line, then the text, both in color.
QWidget* symbolText(QStringView symbol, const QString& text, const QColor& color, TextStyle style,
                    QWidget* parent)
{
    // The text label is built before the symbol so the symbol can take its font. AlignTop keeps
    // the symbol beside the first line when the text wraps.
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    auto* shown = label(text, style, row);
    setTextColor(shown, color);
    layout->addWidget(symbolLabel(symbol, color, shown->font(), row), 0, Qt::AlignTop);
    layout->addWidget(shown, 1);
    return row;
}

// "Label            value": the label leading, the value trailing in the secondary colour.
QWidget* labelledValue(const QString& name, const QString& value, QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* title = label(name, TextStyle::body, row);
    layout->addWidget(title, 1, Qt::AlignTop);
    auto* shown = label(value, TextStyle::body, row, true);
    // With wrapping off, the value stays on one line at the trailing edge, and the name, with
    // stretch 1, absorbs any narrowing.
    shown->setWordWrap(false);
    shown->setAlignment(Qt::AlignRight | Qt::AlignTop);
    layout->addWidget(shown, 0, Qt::AlignTop);
    return row;
}

// A line with a text taking the spare width and a status badge at its end.
QHBoxLayout* badgeRow(QWidget* text, RequirementStatus status, QWidget* parent)
{
    // The row is returned without a parent; adding it to the caller's layout installs it, while
    // the badge already has parent as its owner.
    auto* row = new QHBoxLayout;
    row->addWidget(text, 1, Qt::AlignVCenter);
    row->addWidget(requirementStatusBadge(status, parent), 0, Qt::AlignVCenter);
    return row;
}

SurfaceCard* box(std::optional<QString> title, QWidget* parent)
{
    auto* card = new SurfaceCard(std::move(title), std::nullopt, 16, parent);
    card->contentLayout()->setSpacing(8);
    // Wrapped texts take the box's whole width.
    card->contentLayout()->setFillsWidth(true);
    return card;
}

} // namespace

StudentDegreeView::StudentDegreeView(ModelContext& context, const QUuid& studentId, QWidget* parent)
    : QScrollArea(parent)
    , m_context(context)
    , m_studentId(studentId)
    , m_clock([] { return QDateTime::currentDateTime(); })
{
    setWindowTitle(QStringLiteral("Degree progress"));
    PageColumn::setUpScrollArea(this);
    // Every store change triggers a full rebuild, and the constructor's reload draws the first
    // page straight away.
    connect(&m_context, &ModelContext::changed, this, &StudentDegreeView::reload);
    reload();
}

void StudentDegreeView::setClock(std::function<QDateTime()> clock)
{
    // Only stamps made after this call use the new clock; the page is not rebuilt.
    m_clock = std::move(clock);
}

void StudentDegreeView::setTranscriptImportOpener(TranscriptImportOpener opener)
{
    m_transcriptImport = std::move(opener);
    // The page is rebuilt at once because the course history reads whether an opener exists when
    // it is built, and enables its import control accordingly.
    reload();
}

Student* StudentDegreeView::student() const
{
    // The student is looked up by id on every call, so a student removed from the store yields
    // null instead of a held pointer.
    return m_context.find<Student>(m_studentId);
}

void StudentDegreeView::reload()
{
    // The whole page is built anew each time, never patched in place.
    PageColumn::replacePage(this, buildPage());
}

QWidget* StudentDegreeView::buildPage()
{
    const PageColumn pageColumn = PageColumn::make();
    QWidget* column = pageColumn.column;
    QVBoxLayout* layout = pageColumn.layout;
    const Student* s = student();
    // A missing student leaves the empty page column, so the tab shows nothing instead of failing.
    if (!s)
        return pageColumn.page;

    // One audit per drawing feeds every part of the page.
    const DegreeAuditResult audit = DegreeAudit::audit(*s, m_context.fetchOrEmpty<CatalogCourse>(),
                                                       m_context.fetchOrEmpty<RequirementGroup>());
    // Resolved once against this view so every warning symbol and its text share one colour.
    const QColor berry = Theme::berry.resolve(this);

    // Header.
    auto* header = new QVBoxLayout;
    header->setSpacing(6);
    auto* name = label(s->fullName(), TextStyle::title, column);
    name->setObjectName(QStringLiteral("degreeStudentName"));
    header->addWidget(name);
    header->addWidget(label(DegreeProgress::programLine(audit), TextStyle::body, column));
    header->addWidget(label(DegreeProgress::auditCatalogLine(*s, audit), TextStyle::body, column, true));
    header->addWidget(
        symbolText(u"exclamationmark.triangle",
                   QStringLiteral("Provisional audit \u2014 verify eligibility, credits, grade rules, "
                                  "and GPA requirements against the published campus catalog before "
                                  "relying on these results."),
                   berry, TextStyle::body, column));
    header->addWidget(
        label(QStringLiteral("Missing grades, catalog evidence, or allocation decisions are not "
                             "verified completion. Planned and underway courses do not fill "
                             "completion thermometers. Exemptions satisfy slots but award no "
                             "credits."),
              TextStyle::callout, column, true));
    layout->addLayout(header);

    // The review card appears only while the student is flagged. Its button runs
    // markTimelineReviewed, which reloads the page afterwards.
    if (s->needsTimelineReview()) {
        auto* review = new SurfaceCard(QStringLiteral("Graduation and placement timing needs review"),
                                       Theme::berry, 16, column);
        review->setObjectName(QStringLiteral("timelineReviewBox"));
        review->contentLayout()->setFillsWidth(true);
        auto* row = new QHBoxLayout;
        row->setSpacing(12);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(6);
        auto* note = label(s->timelineReviewReason(), TextStyle::body, review);
        note->setObjectName(QStringLiteral("timelineReviewNote"));
        texts->addWidget(note);
        texts->addWidget(label(DegreeProgress::expectedGraduationLine(*s), TextStyle::body, review, true));
        row->addLayout(texts, 1);
        auto* reviewed = new QPushButton(QStringLiteral("Mark reviewed"), review);
        reviewed->setObjectName(QStringLiteral("markReviewed"));
        connect(reviewed, &QPushButton::clicked, this, &StudentDegreeView::markTimelineReviewed);
        row->addWidget(reviewed, 0, Qt::AlignTop);
        review->contentLayout()->addLayout(row);
        layout->addWidget(review);
    }

    // Credits and GPA.
    auto* credits = box(QStringLiteral("Credits and GPA"), column);
    credits->setObjectName(QStringLiteral("creditsAndGpa"));
    QVBoxLayout* creditLines = credits->contentLayout();
    // The headline and the audit's credit-status badge share one row, with the badge at the
    // trailing edge.
    creditLines->addLayout(badgeRow(label(DegreeProgress::minimumCreditsLine(), TextStyle::headline, credits),
                                    audit.creditStatus, credits));
    creditLines->addWidget(label(DegreeProgress::completedCreditsLine(audit), TextStyle::body, credits));
    creditLines->addWidget(label(DegreeProgress::creditBreakdownLine(audit), TextStyle::body, credits, true));
    creditLines->addWidget(
        label(QStringLiteral("Audit credits use catalog values when available; recorded attempt "
                             "credits remain visible in course history. Credit evidence alone "
                             "does not establish requirement allocation."),
              TextStyle::caption, credits, true));
    creditLines->addWidget(divider(credits));
    creditLines->addLayout(
        badgeRow(label(DegreeProgress::gpaLine(*s), TextStyle::body, credits), audit.gpaStatus, credits));
    creditLines->addWidget(
        label(QStringLiteral("GPA status uses the recorded student GPA; it is not calculated from "
                             "course attempts."),
              TextStyle::caption, credits, true));
    creditLines->addWidget(divider(credits));
    creditLines->addWidget(labelledValue(QStringLiteral("Imported Total Credits Earned"),
                                         DegreeProgress::importedCreditsText(audit), credits));
    creditLines->addWidget(labelledValue(QStringLiteral("Calculated earned (completed + unverified)"),
                                         DegreeProgress::calculatedEarnedText(audit), credits));
    // Only a discrepancy gets the berry warning; any other kind shows its text as a plain
    // secondary caption.
    const DegreeProgress::CreditComparison comparison = DegreeProgress::creditComparison(audit);
    if (comparison.kind == DegreeProgress::CreditComparison::Kind::discrepancy)
        creditLines->addWidget(
            symbolText(u"exclamationmark.triangle", comparison.text, berry, TextStyle::body, credits));
    else
        creditLines->addWidget(label(comparison.text, TextStyle::caption, credits, true));
    layout->addWidget(credits);

    // Charts.
    layout->addWidget(new DegreeProgressCharts(audit, column));

    // Requirements.
    layout->addWidget(label(QStringLiteral("Requirements"), TextStyle::title2, column));
    auto* grid = new QWidget(column);
    grid->setObjectName(QStringLiteral("requirementGrid"));
    auto* cards = new AdaptiveGridLayout(280, 16, 16, grid);
    cards->setContentsMargins(0, 0, 0, 0);
    // Cards in one row are made equally tall so their edges line up.
    cards->setRowItemsShareHeight(true);
    // One card per requirement in the audit's order, each passed the catalog-assumed flag.
    for (const RequirementResult& requirement : audit.requirements)
        cards->addWidget(new AcademicRequirementCard(requirement, audit.catalogYearAssumed, grid));
    // Hidden when the audit has no requirements, so an empty grid adds no spacing to the column.
    grid->setVisible(!audit.requirements.isEmpty());
    layout->addWidget(grid);

    // Audit review.
    auto* review = box(QStringLiteral("Audit review"), column);
    review->setObjectName(QStringLiteral("auditReview"));
    QVBoxLayout* reviewLines = review->contentLayout();
    reviewLines->addWidget(label(QStringLiteral("Issues"), TextStyle::headline, review));
    // With no issues, a placeholder still says verification is required; otherwise each issue gets
    // its own warning row below.
    if (audit.issues.isEmpty())
        reviewLines->addWidget(
            label(QStringLiteral("No additional issues reported by the audit. Catalog and degree "
                                 "rule verification is still required."),
                  TextStyle::body, review, true));
    for (const QString& issue : audit.issues)
        reviewLines->addWidget(
            symbolText(u"exclamationmark.triangle", issue, berry, TextStyle::body, review));
    reviewLines->addWidget(divider(review));
    reviewLines->addWidget(
        label(QStringLiteral("Unallocated / not counted toward a requirement"), TextStyle::headline, review));
    // Same pattern: a placeholder when nothing is unallocated, otherwise one item row per item.
    if (audit.unallocated.isEmpty())
        reviewLines->addWidget(
            label(QStringLiteral("No unallocated audit items."), TextStyle::body, review, true));
    for (const AuditItem& item : audit.unallocated)
        reviewLines->addWidget(new AcademicAuditItemRow(item, review));
    reviewLines->addWidget(
        label(QStringLiteral("Use each item's explanation to distinguish total-credit-only "
                             "coursework from excluded or unrecognized coursework. Record "
                             "substitutions, exemptions, transfer credit, and allocation "
                             "decisions below."),
              TextStyle::caption, review, true));
    layout->addWidget(review);

    // Audit decisions.
    auto* decisionsBox = box(std::nullopt, column);
    auto* decisions = new AuditDecisionsSection(*s, decisionsBox);
    decisionsBox->addContent(decisions);
    // Add passes no id, so the editor opens for a new decision; edit passes the chosen decision's
    // id.
    connect(decisions, &AuditDecisionsSection::addRequested, this, [this] { editDecision(std::nullopt); });
    connect(decisions, &AuditDecisionsSection::editRequested, this,
            [this](const QUuid& id) { editDecision(id); });
    connect(decisions, &AuditDecisionsSection::deleteRequested, this,
            &StudentDegreeView::confirmDecisionRemoval);
    layout->addWidget(decisionsBox);

    // Course history.
    auto* historyBox = box(std::nullopt, column);
    // The lookup's expanded state lives in the view, not the section, so it survives the rebuilds
    // that recreate the section. The section reports each change back through
    // lookupExpandedChanged.
    auto* history = new CourseHistorySection(*s, m_lookupExpanded, bool(m_transcriptImport), historyBox);
    historyBox->addContent(history);
    connect(history, &CourseHistorySection::lookupExpandedChanged, this,
            [this](bool expanded) { m_lookupExpanded = expanded; });
    connect(history, &CourseHistorySection::importTranscriptRequested, this,
            &StudentDegreeView::importTranscript);
    connect(history, &CourseHistorySection::addAttemptRequested, this, [this] { editAttempt(std::nullopt); });
    connect(history, &CourseHistorySection::editAttemptRequested, this,
            [this](const QUuid& id) { editAttempt(id); });
    layout->addWidget(historyBox);

    // The page, not the inner column, is returned for replacePage to install.
    return pageColumn.page;
}

AcademicAttemptEditor* StudentDegreeView::attemptEditor() const
{
    // The guarded pointer is null once the sheet object has been destroyed.
    return m_attemptEditor;
}

AuditAdjustmentEditorView* StudentDegreeView::decisionEditor() const
{
    return m_decisionEditor;
}

AcademicAttemptEditor* StudentDegreeView::editAttempt(std::optional<QUuid> attemptId)
{
    if (!student())
        return nullptr;
    // A new sheet is made on every call, and m_attemptEditor then tracks only this newest one.
    auto* sheet = new AcademicAttemptEditor(m_context, m_studentId, std::move(attemptId), this);
    m_attemptEditor = sheet;
    SheetPresenter::present(sheet);
    return sheet;
}

AuditAdjustmentEditorView* StudentDegreeView::editDecision(std::optional<QUuid> decisionId)
{
    if (!student())
        return nullptr;
    auto* sheet = new AuditAdjustmentEditorView(m_context, m_studentId, std::move(decisionId),
                                                AppSettings::advisorName(), this);
    m_decisionEditor = sheet;
    SheetPresenter::present(sheet);
    return sheet;
}

void StudentDegreeView::confirmDecisionRemoval(const QUuid& decisionId)
{
    // Only one confirmation exists at a time: a pending one is closed before the new one is made.
    if (m_removal)
        m_removal->close();
    auto* box =
        makeConfirmationBox(QStringLiteral("Delete this audit decision?"),
                            QStringLiteral("The degree audit will recalculate without this decision."),
                            QStringLiteral("Delete"), this);
    connect(box, &AlertBox::finished, this, [this, box, decisionId] {
        // Confirmation is read from the role of the clicked button. Only a destructive role
        // deletes, so cancelling or dismissing leaves the decision in place.
        const bool confirmed = box->buttonRole(box->clickedButton()) == QMessageBox::DestructiveRole;
        if (confirmed)
            deleteAdjustment(decisionId);
    });
    // Stored before presenting, so removalConfirmation reports the box while it is shown.
    m_removal = box;
    // Shown as a sheet is, so the focus it gives back stays on the page.
    SheetPresenter::present(box);
}

void StudentDegreeView::deleteAdjustment(const QUuid& decisionId)
{
    Student* s = student();
    AuditAdjustment* decision = m_context.find<AuditAdjustment>(decisionId);
    if (!s || !decision)
        return; // removed meanwhile: nothing left to remove
    PageColumn::actedOn(this);
    // The clock's current moment is passed to the removal; on failure, the returned error's text
    // goes into the alert.
    auto removed = AuditDecisionEditing::remove(m_context, *s, *decision, m_clock());
    if (!removed)
        showActionError(removed.error().text());
    // Reloads after success or failure alike, so the page shows the store as it stands now.
    reload();
}

void StudentDegreeView::importTranscript()
{
    // Does nothing without an opener. An import sheet that is already open is brought forward
    // instead of a second one being opened.
    if (!m_transcriptImport)
        return;
    if (m_importSheet) {
        m_importSheet->raise();
        m_importSheet->activateWindow();
        return;
    }
    // A null return leaves m_importSheet null, so the next request calls the opener again.
    m_importSheet = m_transcriptImport(this, m_context, m_studentId);
}

void StudentDegreeView::markTimelineReviewed()
{
    Student* s = student();
    if (!s)
        return;
    PageColumn::actedOn(this);
    // The qualifier calls the global markTimelineReviewed; without it, this member of the same
    // name would call itself.
    auto saved = ::markTimelineReviewed(m_context, *s, m_clock());
    if (!saved)
        showActionError(saved.error().text());
    // Reloads in either case, so the page reflects whatever the store now holds.
    reload();
}

void StudentDegreeView::showActionError(const QString& message)
{
    // Only one error alert exists at a time: any alert already shown is closed first.
    if (m_alert)
        m_alert->close();
    m_actionError = message;
    // The title is the alert's own text too: a window manager may not show the title bar.
    auto* alert = new AlertBox(QMessageBox::Warning, QStringLiteral("Couldn't save that change"),
                               QStringLiteral("Couldn't save that change"), message, this);
    alert->addButton(QStringLiteral("OK"), QMessageBox::RejectRole);
    // The alert is deleted on close, which nulls m_alert. Its finished signal clears
    // m_actionError, so actionError reports a message only while the alert is up.
    alert->setAttribute(Qt::WA_DeleteOnClose);
    alert->setWindowModality(Qt::WindowModal);
    connect(alert, &AlertBox::finished, this, [this] { m_actionError.reset(); });
    m_alert = alert;
    // open() shows the alert window-modal without blocking, so this method returns at once.
    alert->open();
}
