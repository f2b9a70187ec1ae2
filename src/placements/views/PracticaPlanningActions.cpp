// The Practica Planning screen's actions on cards (each keeps ids and looks the records up again)
// and its drag and drop.

#include "placements/views/PracticaPlanningView.h"

#include "model/ModelContext.h"
#include "model/Moments.h"
#include "model/Records.h"
#include "placements/PlanningBoard.h"
#include "placements/PracticumCards.h"
#include "placements/PracticumDraft.h"
#include "placements/views/BoardMotion.h"
#include "placements/views/PracticaPlanningParts.h"
#include "placements/views/PracticumEditorView.h"
#include "ui/AlertBox.h"
#include "ui/ConfirmationBox.h"
#include "ui/SheetPresenter.h"

#include <QDrag>
#include <QMimeData>
#include <QPushButton>
#include <QTimer>

namespace {

// One title for every board alert, used as both the window title and the main text.
const QString alertTitle = QStringLiteral("Can't make that change");

} // namespace

// --- Actions --------------------------------------------------------------------------------------

void PracticaPlanningView::newCard(PracticumKind kind)
{
    EditorTarget target;
    target.kind = kind;
    // Precondition: visibleTerms() is not empty, since first() is taken without a check.
    target.term = visibleTerms().first();
    openEditor(target);
}

void PracticaPlanningView::addCard(PracticumKind kind, AcademicTerm term)
{
    EditorTarget target;
    target.kind = kind;
    target.term = term;
    openEditor(target);
}

void PracticaPlanningView::planSuggestion(const QUuid& coopId, AcademicTerm term)
{
    // Reads the co-op again by id; if it is gone meanwhile, nothing opens.
    const PracticumPlacement* coop = m_context.find<PracticumPlacement>(coopId);
    if (!coop)
        return;
    EditorTarget target;
    // A suggestion always plans a capstone for the co-op's student and partner, in the given term;
    // either may be missing and is then left unset.
    target.kind = PracticumKind::capstone;
    target.term = term;
    if (coop->student())
        target.studentId = coop->student()->id();
    if (coop->partner())
        target.partnerId = coop->partner()->id();
    openEditor(target);
}

void PracticaPlanningView::editCard(const QUuid& cardId)
{
    const PracticumPlacement* card = m_context.find<PracticumPlacement>(cardId);
    if (!card)
        return;
    EditorTarget target;
    target.cardId = cardId;
    target.kind = card->kind();
    // A card whose stored term does not parse opens in the first visible term.
    target.term = AcademicTerm::parse(card->term()).value_or(visibleTerms().first());
    openEditor(target);
}

void PracticaPlanningView::openEditor(const EditorTarget& target)
{
    // Only one editor at a time: the open one is closed before the next is built.
    if (m_editor)
        m_editor->close();
    PracticumPlacement* card = nullptr;
    PracticumDraft draft;
    if (target.cardId) {
        card = m_context.find<PracticumPlacement>(*target.cardId);
        // A card removed meanwhile opens nothing.
        if (!card)
            return;
        draft = PracticumDraft::fromCard(*card, target.term);
    } else {
        draft.kind = target.kind;
        draft.term = target.term;
        // Ids that no longer resolve leave the draft's student or partner null.
        draft.student = target.studentId ? m_context.find<Student>(*target.studentId) : nullptr;
        draft.partner = target.partnerId ? m_context.find<Partner>(*target.partnerId) : nullptr;
    }
    m_editorTarget = target;
    auto* sheet = new PracticumEditorView(
        m_context, card, visibleTerms(), BoardMemo::of(m_context).studentsByName,
        PlanningBoard::partnersByName(m_context.fetchOrEmpty<Partner>()), draft, this);
    // The finished handler clears the target only if it still belongs to this sheet, so a sheet
    // that closes after another has opened does not clear the newer sheet's target.
    const QUuid openingId = target.id;
    connect(sheet, &QDialog::finished, this, [this, openingId] {
        if (m_editorTarget && m_editorTarget->id == openingId)
            m_editorTarget.reset();
    });
    m_editor = sheet;
    SheetPresenter::present(sheet);
}

void PracticaPlanningView::requestDelete(const QUuid& cardId)
{
    if (!m_context.find<PracticumPlacement>(cardId))
        return;
    // At most one confirmation: an older one is deleted once control returns to the event loop.
    if (m_confirmation)
        m_confirmation->deleteLater();
    AlertBox* box = makeConfirmationBox(
        QStringLiteral("Delete this card?"),
        QStringLiteral("This removes the placement card. The student and partner are not affected."),
        QStringLiteral("Delete"), this);
    // Captures only the id; the planner gets that id when Delete is clicked.
    connect(confirmationAction(box), &QPushButton::clicked, this, [this, cardId] { deleteCard(cardId); });
    m_confirmation = box;
    // Shown as a sheet is, so the focus it gives back stays on the page.
    SheetPresenter::present(box);
}

void PracticaPlanningView::deleteCard(const QUuid& cardId)
{
    // A failure comes back as an error whose text is shown in the board alert.
    if (auto deleted = PracticumPlanner::deleteCard(m_context, cardId); !deleted)
        showMessage(deleted.error().text());
}

void PracticaPlanningView::moveCard(const QUuid& cardId, AcademicTerm term)
{
    PracticumPlacement* card = m_context.find<PracticumPlacement>(cardId);
    // The card may be null if it was removed; the lookup result is passed as is, with the local
    // time zone and the time from m_clock().
    const auto moved = PracticumPlanner::move(m_context, card, term, localTimeZone(), m_clock());
    if (!moved)
        showMessage(moved.error().text());
}

void PracticaPlanningView::assignStudent(const QUuid& cardId, std::optional<QUuid> studentId)
{
    // No id, or one no longer in the store, passes a null student.
    Student* student = studentId ? m_context.find<Student>(*studentId) : nullptr;
    const auto assigned = PracticumPlanner::assignStudent(
        m_context, student, m_context.find<PracticumPlacement>(cardId), localTimeZone(), m_clock());
    if (!assigned)
        showMessage(assigned.error().text());
}

void PracticaPlanningView::assignPartner(const QUuid& cardId, std::optional<QUuid> partnerId)
{
    Partner* partner = partnerId ? m_context.find<Partner>(*partnerId) : nullptr;
    const auto assigned = PracticumPlanner::assignPartner(
        m_context, partner, m_context.find<PracticumPlacement>(cardId), m_clock());
    if (!assigned)
        showMessage(assigned.error().text());
}

void PracticaPlanningView::assignToTerm(const QUuid& studentId, AcademicTerm term)
{
    const Student* student = m_context.find<Student>(studentId);
    if (!student)
        return;
    // The refusal is checked before any editor opens, for the panel's kind m_kind.
    if (const auto refusal = PlanningBoard::startRefusal(*student, m_kind, term)) {
        showMessage(*refusal);
        return;
    }
    EditorTarget target;
    target.kind = m_kind;
    target.term = term;
    target.studentId = studentId;
    openEditor(target);
}

void PracticaPlanningView::showMessage(const QString& text)
{
    // Only one alert at a time; the older one is deleted later rather than at once.
    if (m_alert)
        m_alert->deleteLater();
    auto* alert = new AlertBox(QMessageBox::Warning, alertTitle, alertTitle, text, this, QMessageBox::Ok);
    alert->setObjectName(QStringLiteral("boardAlert"));
    // The alert deletes itself on close and opens window-modal without blocking, and Escape acts
    // as OK.
    alert->setAttribute(Qt::WA_DeleteOnClose);
    alert->setWindowModality(Qt::WindowModal);
    alert->setEscapeButton(QMessageBox::Ok);
    m_alert = alert;
    alert->open();
}

// --- Drag and drop -------------------------------------------------------------------------------

QMimeData* PracticaPlanningView::studentDragItem(const QUuid& studentId)
{
    // Only one of the two dragging ids is set at a time, so refusalHint judges either the dragged
    // student or the dragged card, never both.
    m_draggingStudentID = studentId;
    m_draggingID.reset();
    auto* mime = new QMimeData;
    mime->setText(PlanningBoard::payloadText(PlanningBoard::PayloadKind::student, studentId));
    return mime;
}

QMimeData* PracticaPlanningView::cardDragItem(const QUuid& cardId)
{
    m_draggingID = cardId;
    m_draggingStudentID.reset();
    auto* mime = new QMimeData;
    mime->setText(PlanningBoard::payloadText(PlanningBoard::PayloadKind::card, cardId));
    return mime;
}

void PracticaPlanningView::startDrag(QMimeData* mime, QWidget* source)
{
    // The drag belongs to the screen, which outlives the card or row it started from.
    auto* drag = new QDrag(this);
    drag->setMimeData(mime);
    // The picture under the pointer is of the part of the card or row that shows.
    const QPixmap image = source ? BoardMotion::grabShown(source).picture : QPixmap();
    if (!image.isNull()) {
        // Scaled down to at most 240 px wide and never enlarged: a 300 px picture becomes 240 px,
        // and a 200 px one stays 200 px.
        drag->setPixmap(image.scaledToWidth(std::min(image.width(), 240), Qt::SmoothTransformation));
        drag->setHotSpot(QPoint(16, 16));
    }
    // m_dragging is true only while exec runs its own event loop; a refresh asked for meanwhile
    // waits until after the drag.
    m_dragging = true;
    drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::MoveAction);
    m_dragging = false;
    drag->deleteLater();
    // The refresh is scheduled for the next loop turn rather than run inside this call.
    if (m_refreshPending)
        QTimer::singleShot(0, this, &PracticaPlanningView::scheduleRefresh);
}

void PracticaPlanningView::setTargeted(AcademicTerm term, bool targeted)
{
    // A late leave for another term does not clear the current target: entering B and then leaving
    // A keeps B.
    if (targeted)
        m_targeted = term;
    else if (m_targeted == term)
        m_targeted.reset();
    updateTargets();
}

bool PracticaPlanningView::acceptDrop(const QMimeData* mime, AcademicTerm term)
{
    // Refuses only mime data without text; any text is accepted here and judged later.
    if (!mime || !mime->hasText())
        return false;
    const QString text = mime->text();
    // The panel kind is captured at drop time, so a later kind switch does not change how this
    // drop is handled.
    const PracticumKind kind = m_kind;
    // Queued so the drop finishes before any editor, alert or store change happens.
    QMetaObject::invokeMethod(
        this, [this, text, term, kind] { handleDrop(text, term, kind); }, Qt::QueuedConnection);
    return true;
}

void PracticaPlanningView::handleDrop(const QString& text, AcademicTerm term, PracticumKind kind)
{
    const PlanningBoard::DropOutcome outcome = PlanningBoard::dropOutcome(
        text, term, kind, m_context.fetchOrEmpty<PracticumPlacement>(), m_context.fetchOrEmpty<Student>());
    // These cases dereference outcome.card and outcome.student, so dropOutcome must set them for
    // these actions.
    switch (outcome.action) {
    case PlanningBoard::DropOutcome::Action::moveCard:
        moveCard(outcome.card->id(), term);
        break;
    case PlanningBoard::DropOutcome::Action::openEditor: {
        EditorTarget target;
        target.kind = kind;
        target.term = term;
        target.studentId = outcome.student->id();
        openEditor(target);
        break;
    }
    case PlanningBoard::DropOutcome::Action::refuse:
        showMessage(outcome.message);
        break;
    case PlanningBoard::DropOutcome::Action::none:
        break;
    }
    // Runs for every outcome, including none, so the highlights and the dragging ids end with the
    // drop.
    clearDragState();
}

void PracticaPlanningView::clearDragState()
{
    m_draggingID.reset();
    m_draggingStudentID.reset();
    m_targeted.reset();
    updateTargets();
}

std::optional<QString> PracticaPlanningView::refusalHint(AcademicTerm term) const
{
    // Reads both dragging ids and the current cards and students each time it is asked.
    return PlanningBoard::refusalHint(m_draggingStudentID, m_draggingID, term, m_kind,
                                      m_context.fetchOrEmpty<PracticumPlacement>(),
                                      m_context.fetchOrEmpty<Student>());
}
