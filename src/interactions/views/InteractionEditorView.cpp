/*
 * Builds the interaction sheet and keeps its controls, its draft copy and its preview in step. The
 * constructor lays out the sections and connects each control to a lambda that writes into
 * m_draft. It then calls showMeetingSection, refreshMatters and refreshPreview so the first frame
 * matches the draft. The badge is recomputed from m_draft and m_clock after each date, kind,
 * direction or outcome edit, and on every timer tick. The matter checkboxes are rebuilt each time
 * the model context reports a change. save hands m_draft to saveInteraction through m_unreadable
 * and either accepts the dialog or shows the error and stays open.
 */
#include "interactions/views/InteractionEditorView.h"
#include "model/TextLimits.h"
#include "ui/TextCap.h"

#include "interactions/LinkableMatters.h"
#include "interactions/views/FormParts.h"
#include "model/Advising.h"
#include "model/Interaction.h"
#include "model/ModelContext.h"
#include "ui/DateTimeField.h"
#include "ui/ErrorRow.h"
#include "ui/FormSection.h"
#include "ui/InfoHintButton.h"
#include "ui/LiteralText.h"
#include "ui/SheetFooter.h"
#include "ui/SheetFrame.h"
#include "ui/SheetPresenter.h"
#include "ui/StatusBadge.h"
#include "ui/UnreadableValueNotes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

using namespace InteractionForm;
using namespace std::chrono_literals;

namespace {

// The colour and symbol name the preview badge uses for one qualification.
struct PreviewLook {
    Theme::Color color;
    QString symbol;
};

// Qualifying is shown green with a check, scheduled teal with a clock, and future-dated berry with
// an exclamation mark. notQualifying, and any value not listed, falls through to a minus circle in
// the secondary colour of the given palette.
PreviewLook previewLook(ContactQualification qualification, const QPalette& palette)
{
    switch (qualification) {
    case ContactQualification::qualifying:
        return {Theme::green, QStringLiteral("checkmark.circle.fill")};
    case ContactQualification::scheduled:
        return {Theme::teal, QStringLiteral("clock")};
    case ContactQualification::futureDated:
        return {Theme::berry, QStringLiteral("exclamationmark.circle")};
    case ContactQualification::notQualifying:
        break;
    }
    return {Theme::Color::fixed(Theme::secondary(palette)), QStringLiteral("minus.circle")};
}

} // namespace

// Members are initialised in declaration order. m_matterLayout can be built on m_matterList
// because m_matterList is declared first. m_unreadable receives the stored Interaction only when
// the draft is not new and a context exists; otherwise it receives nullptr. m_meetingSection is
// filled later in the body, before anything reads it.
InteractionEditorView::InteractionEditorView(const QUuid& studentID, const InteractionDraft& draft,
                                             ModelContext* context, QWidget* parent)
    : QDialog(parent)
    , m_context(context)
    , m_studentID(studentID)
    , m_draft(draft)
    , m_clock(&QDateTime::currentDateTime)
    , m_subject(new QLineEdit(draft.subject))
    , m_date(new DateTimeField(DateTimeField::Components::dateAndTime))
    , m_kind(enumPicker(draft.kind))
    , m_direction(enumPicker(draft.direction))
    , m_outcome(enumPicker(draft.outcome))
    , m_badge(new StatusBadge(QString(), Theme::teal))
    , m_meetingSummary(new GrowingTextEdit(8, 20))
    , m_notes(new GrowingTextEdit(5, 12))
    , m_placement(new QCheckBox(QStringLiteral("Placement conversation")))
    , m_noMatters(secondary(QStringLiteral("No matters available for this student.")))
    , m_matterList(new QWidget)
    , m_matterLayout(new QVBoxLayout(m_matterList))
    , m_unavailableWarning(new QLabel)
    , m_removeUnavailable(new QPushButton(QStringLiteral("Remove unavailable links")))
    , m_footer(new SheetFooter(this))
    , m_unreadable(new UnreadableValueNotes(
          context, context && !draft.isNew ? context->find<Interaction>(draft.id) : nullptr, this))
{
    // isNew on the draft alone decides the window title.
    setWindowTitle(draft.isNew ? QStringLiteral("Add Interaction") : QStringLiteral("Edit Interaction"));
    setMinimumSize(520, 580);
    resize(640, 760);

    // Sections go into form and the footer goes into stack after it, so the footer stays below
    // every section.
    const SheetFrame frame = SheetFrame::make(this);
    QVBoxLayout* stack = frame.column;
    QVBoxLayout* form = frame.form;

    form->setSpacing(6);
    // Interaction
    QFormLayout* fields = FormSection::add(form, QStringLiteral("Interaction")).rows;
    // Each text field is capped at the per-field limit that textLimit gives for the Interaction
    // record type.
    capTextLength(m_subject, textLimit(RecordType::Interaction, "subject"));
    m_subject->setPlaceholderText(QStringLiteral("Subject (required)"));
    m_subject->setAccessibleName(QStringLiteral("Subject (required)"));
    // watch registers the field under its key and the signal that marks it edited. Its return
    // value, not the bare field, is what the row shows.
    fields->addRow(QStringLiteral("Subject (required)"),
                   m_unreadable->watch(m_subject, "subject", &QLineEdit::textEdited));
    m_date->setDateTime(draft.date);
    m_date->setAccessibleName(QStringLiteral("Date and time"));
    fields->addRow(QStringLiteral("Date and time"),
                   m_unreadable->watch(m_date, "date", &DateTimeField::dateSet, m_date->withHint()));
    fields->addRow(QStringLiteral("Kind"), m_unreadable->watch(m_kind, "kind", &QComboBox::activated));
    fields->addRow(QStringLiteral("Direction"),
                   m_unreadable->watch(m_direction, "direction", &QComboBox::activated));
    fields->addRow(QStringLiteral("Outcome"),
                   m_unreadable->watch(m_outcome, "outcome", &QComboBox::activated));
    // Badge on the left, a stretch, then the info button pushed to the right edge.
    auto* preview = new QHBoxLayout;
    preview->setSpacing(8);
    preview->addWidget(m_badge, 0, Qt::AlignVCenter);
    preview->addStretch(1);
    preview->addWidget(
        new InfoHintButton(
            QStringLiteral("Contact timer rules"),
            QStringLiteral("New entries start as Scheduled; future dates require Scheduled. The "
                           "timer uses the latest qualifying contact date (student response or "
                           "completed conversation), not the date you save. Unanswered advisor "
                           "outreach, scheduled interactions, and bulk messages never reset it; "
                           "approved leave pauses monitoring.")),
        0, Qt::AlignVCenter);
    fields->addRow(preview);

    // Meeting summary, only for meetings; switching away keeps the text in the draft.
    m_meetingSummary->setPlaceholderText(QStringLiteral("Paste meeting summary"));
    m_meetingSummary->setAccessibleName(QStringLiteral("Paste meeting summary"));
    m_meetingSummary->setPlainText(draft.meetingSummary);
    capTextLength(m_meetingSummary, textLimit(RecordType::Interaction, "meetingSummary"));
    // This must be set before showMeetingSection reads its header and group.
    m_meetingSection = FormSection::add(form, QStringLiteral("Meeting summary"));
    m_meetingSection.rows->addRow(
        m_unreadable->watch(m_meetingSummary, "meetingSummary", &QPlainTextEdit::textChanged));

    const FormSection notes = FormSection::add(form, QStringLiteral("Notes"));
    m_notes->setPlaceholderText(QStringLiteral("Notes"));
    m_notes->setAccessibleName(QStringLiteral("Notes"));
    m_notes->setPlainText(draft.notes);
    capTextLength(m_notes, textLimit(RecordType::Interaction, "notes"));
    notes.rows->addRow(m_unreadable->watch(m_notes, "notes", &QPlainTextEdit::textChanged));

    const FormSection placement = FormSection::add(form, QStringLiteral("Placement"));
    m_placement->setChecked(draft.isPlacementConversation);
    placement.rows->addRow(
        m_unreadable->watch(m_placement, "isPlacementConversation", &QAbstractButton::clicked));
    // Explanatory caption only; the checkbox above is the control that writes the flag.
    placement.rows->addRow(caption(
        QStringLiteral("This marks this same interaction for placement planning; it does not create a "
                       "second record. Linking a placement matter also makes the interaction "
                       "placement-related.")));

    const FormSection matters = FormSection::add(
        form, QStringLiteral("Linked matters"),
        QStringLiteral(
            "Only this student's matters can be linked. Existing links remain unchanged until you save."));
    // Holds, in order, the no-matters label, the rebuilt matter rows, the berry warning and the
    // remove button. Visibility decides which of them appear.
    auto* mattersColumn = new QWidget;
    auto* mattersLayout = new QVBoxLayout(mattersColumn);
    mattersLayout->setContentsMargins(0, 0, 0, 0);
    mattersLayout->addWidget(m_noMatters);
    m_matterLayout->setContentsMargins(0, 0, 0, 0);
    mattersLayout->addWidget(m_matterList);
    m_unavailableWarning->setTextFormat(Qt::PlainText);
    m_unavailableWarning->setWordWrap(true);
    tint(m_unavailableWarning, Theme::berry);
    mattersLayout->addWidget(m_unavailableWarning);
    mattersLayout->addWidget(m_removeUnavailable, 0, Qt::AlignLeading);
    matters.rows->addRow(mattersColumn);
    // The stretch keeps the sections packed at the top when the dialog is taller than its content.
    form->addStretch(1);

    stack->addWidget(m_footer);

    // Return saves (Save is never disabled), Escape cancels.
    // The sheet opens with the cursor in its first field.
    m_subject->setFocus(Qt::OtherFocusReason);

    connect(m_footer, &SheetFooter::saveRequested, this, &InteractionEditorView::save);
    // Cancel only rejects: every edit lived in m_draft, so nothing reaches the context.
    connect(cancelButton(), &QPushButton::clicked, this, &QDialog::reject);
    connect(m_removeUnavailable, &QPushButton::clicked, this, &InteractionEditorView::removeUnavailableLinks);

    // textEdited fires only for user edits, not for programmatic text changes.
    connect(m_subject, &QLineEdit::textEdited, this, [this](const QString& text) { m_draft.subject = text; });
    // The draft follows dateTimeChanged, while m_unreadable listens for dateSet.
    connect(m_date, &DateTimeField::dateTimeChanged, this, [this](const QDateTime& date) {
        m_draft.date = date;
        refreshPreview();
    });
    // activated fires only when the user picks an item, never for the setCurrentIndex done by
    // enumPicker. The meeting section is updated before the preview is redrawn.
    connect(m_kind, &QComboBox::activated, this, [this] {
        m_draft.kind = pickedValue<InteractionKind>(m_kind);
        showMeetingSection();
        refreshPreview();
    });
    connect(m_direction, &QComboBox::activated, this, [this] {
        m_draft.direction = pickedValue<InteractionDirection>(m_direction);
        refreshPreview();
    });
    connect(m_outcome, &QComboBox::activated, this, [this] {
        m_draft.outcome = pickedValue<InteractionOutcome>(m_outcome);
        refreshPreview();
    });
    // setPlainText ran before this connection, so loading the draft's text does not write back
    // into it.
    connect(m_meetingSummary, &QPlainTextEdit::textChanged, this,
            [this] { m_draft.meetingSummary = m_meetingSummary->toPlainText(); });
    connect(m_notes, &QPlainTextEdit::textChanged, this, [this] { m_draft.notes = m_notes->toPlainText(); });
    // toggled also fires for programmatic setChecked, but the initial setChecked happened before
    // this connection.
    connect(m_placement, &QCheckBox::toggled, this,
            [this](bool on) { m_draft.isPlacementConversation = on; });

    showMeetingSection();
    // With no context the matter list stays empty, and save fails with the unavailable-student
    // error. m_context is a QPointer, so it reads as null once the context is destroyed.
    if (m_context)
        connect(m_context, &ModelContext::changed, this, &InteractionEditorView::refreshMatters);
    refreshMatters();

    // The preview follows the clock so that a date just ahead becomes past without any edit.
    m_previewTimer.setInterval(60s);
    connect(&m_previewTimer, &QTimer::timeout, this, &InteractionEditorView::refreshPreview);
    m_previewTimer.start();
    // m_shownQualification starts as scheduled, but the badge text is empty until this first call.
    refreshPreview();
}

void InteractionEditorView::setClock(std::function<QDateTime()> clock)
{
    // Redraws at once so the badge reflects the new clock. Later saves also read this clock.
    m_clock = std::move(clock);
    refreshPreview();
}

void InteractionEditorView::refreshPreview()
{
    // The verdict depends on both the draft and the time read now, so the same draft can show
    // different badges a minute apart.
    m_shownQualification = m_draft.contactQualification(m_clock());
    const PreviewLook look = previewLook(m_shownQualification, palette());
    m_badge->setText(contactQualificationText(m_shownQualification));
    m_badge->setColor(look.color);
    m_badge->setSystemImage(look.symbol);
}

// Without a context, no matter counts as available.
QList<AdvisingMatter*> InteractionEditorView::availableMatters() const
{
    return m_context ? linkableMatters(*m_context, m_studentID) : QList<AdvisingMatter*>();
}

QSet<QUuid> InteractionEditorView::unavailableMatterIDs() const
{
    // The leading :: calls the free function rather than this member of the same name.
    return ::unavailableMatterIDs(m_draft.matterIDs, availableMatters());
}

void InteractionEditorView::refreshMatters()
{
    // Only rows live in m_matterList; the no-matters label sits in the outer column and survives.
    // Each checkbox belongs to its row, so m_matterToggles must be cleared or it would keep
    // deleted pointers.
    qDeleteAll(m_matterList->findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
    m_matterToggles.clear();
    const QList<AdvisingMatter*> matters = availableMatters();
    m_noMatters->setVisible(matters.isEmpty());
    for (const AdvisingMatter* matter : matters) {
        auto* row = new QWidget(m_matterList);
        auto* rowLayout = new QVBoxLayout(row);
        rowLayout->setContentsMargins(0, 2, 0, 2);
        rowLayout->setSpacing(0);
        // A matter with an empty title is listed as "Untitled matter".
        const QString name = matter->title().isEmpty() ? QStringLiteral("Untitled matter") : matter->title();
        auto* toggle = new QCheckBox(literalAmpersands(name));
        // The box is checked before its toggled connection, so restoring the draft's state does
        // not re-add the id.
        toggle->setChecked(m_draft.matterIDs.contains(matter->id()));
        const QUuid id = matter->id();
        // The lambda captures the id by value, not the matter pointer, so it does not depend on
        // the AdvisingMatter object after this rebuild.
        connect(toggle, &QCheckBox::toggled, this, [this, id](bool on) {
            if (on)
                m_draft.matterIDs.insert(id);
            else
                m_draft.matterIDs.remove(id);
            refreshUnavailable();
        });
        rowLayout->addWidget(toggle);
        // The detail line reads as "category · status", in the smaller secondary caption style.
        QLabel* detail = caption(title(matter->category()) + QStringLiteral(" · ") + title(matter->status()));
        // Lined up with the toggle's text.
        detail->setContentsMargins(
            toggle->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, toggle) +
                toggle->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, toggle),
            0, 0, 0);
        rowLayout->addWidget(detail);
        m_matterLayout->addWidget(row);
        // Kept in the same order as the rows on screen.
        m_matterToggles.append(toggle);
    }
    // Runs after each rebuild, because a context change can take away a matter the draft still
    // links.
    refreshUnavailable();
}

void InteractionEditorView::refreshUnavailable()
{
    // If the draft links A, B and C and only A is available, count is 2 and the warning starts
    // with "2 selected link(s)".
    const qsizetype count = unavailableMatterIDs().size();
    m_unavailableWarning->setVisible(count > 0);
    m_removeUnavailable->setVisible(count > 0);
    // The text is updated even while hidden, so it is already right when count becomes non-zero.
    m_unavailableWarning->setText(
        QString::number(count) +
        QStringLiteral(" selected link(s) are no longer available for this student. Remove them explicitly "
                       "before saving."));
}

void InteractionEditorView::removeUnavailableLinks()
{
    // The loop walks the set returned by unavailableMatterIDs, not m_draft.matterIDs, so removing
    // ids does not disturb it. Unavailable matters have no checkbox, so no toggle needs updating.
    for (const QUuid& id : unavailableMatterIDs())
        m_draft.matterIDs.remove(id);
    refreshUnavailable();
}

ErrorRow* InteractionEditorView::errorRow() const
{
    return m_footer->errorRow();
}

QPushButton* InteractionEditorView::saveButton() const
{
    return m_footer->saveButton();
}

QPushButton* InteractionEditorView::cancelButton() const
{
    return m_footer->cancelButton();
}

void InteractionEditorView::showSaveError()
{
    // An empty string clears the footer's error row.
    m_footer->setError(m_saveError ? QStringLiteral("Unable to save interaction. ") + *m_saveError
                                   : QString());
}

void InteractionEditorView::save()
{
    // Each attempt starts with no error shown, so a message never outlives the attempt that caused
    // it.
    m_saveError.reset();
    showSaveError();
    // With a context, saveInteraction runs inside m_unreadable->saveWith and is stamped with
    // m_clock. Without one, the result is a failure carrying the unavailable-student text, and no
    // store is touched.
    const auto saved =
        m_context ? m_unreadable->saveWith(
                        [&] { return saveInteraction(*m_context, m_draft, m_studentID, m_clock()); })
                  : Result<void, SaveError>(fail(SaveError(
                        InteractionEditingError{InteractionEditingError::Kind::unavailableStudent}.text())));
    // On failure the dialog stays open with m_draft intact, so the user can correct it and try
    // again.
    if (!saved) {
        m_saveError = saved.error().text();
        showSaveError();
        return;
    }
    accept();
}

InteractionEditorView* openNewInteractionEditor(QWidget* parent, ModelContext& context,
                                                const QUuid& studentID, const QDateTime& now)
{
    // The draft comes from InteractionDraft::forNew, dated at the caller's now rather than at this
    // sheet's clock.
    auto* sheet = new InteractionEditorView(studentID, InteractionDraft::forNew(now), &context, parent);
    SheetPresenter::present(sheet);
    return sheet;
}

QWidget* InteractionEditorView::meetingSummarySection() const
{
    return m_meetingSection.group;
}

void InteractionEditorView::showMeetingSection()
{
    // Only for meetings; switching away keeps the text in the draft.
    const bool meeting = m_draft.kind == InteractionKind::meeting;
    // Header and group hide together. The summary text stays in m_draft and in the edit, so
    // switching back restores it.
    m_meetingSection.header->setVisible(meeting);
    m_meetingSection.group->setVisible(meeting);
}

void InteractionEditorView::setVisible(bool visible)
{
    // The base call runs first; only then is the Subject selection undone and the cursor moved to
    // the end without selecting.
    QDialog::setVisible(visible);
    if (visible) {
        m_subject->deselect();
        m_subject->end(false);
    }
}
