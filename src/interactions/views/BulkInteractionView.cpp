/*
 * Builds the bulk-actions dialog and drives its two actions. The constructor keeps only the
 * students' ids and lays out the mail section, the logging section, and a bottom area with
 * feedback, error and buttons. It wires each logging field into m_draft and connects the model's
 * changed signal to refresh. students() resolves the ids anew on every call, so the heading, the
 * summary, the mail link and the record action all see only students still found. openMail passes
 * the link to the replaceable opener; recordBulkInteraction hands the draft, ids, advisor name and
 * clock time to BulkInteraction::record, and showResult displays the outcome.
 */
#include "interactions/views/BulkInteractionView.h"
#include "model/TextLimits.h"
#include "ui/TextCap.h"

#include "interactions/views/FormParts.h"
#include "model/ModelContext.h"
#include "model/Student.h"
#include "platform/DesktopOpening.h"
#include "ui/DateTimeField.h"
#include "ui/ErrorRow.h"
#include "ui/FormSection.h"
#include "ui/SheetFrame.h"
#include "ui/SheetPresenter.h"
#include "ui/Symbol.h"
#include "ui/TypeScale.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace InteractionForm;

namespace {

// A form section: a titled group, then its footer in the caption style below it.
QGroupBox* section(const QString& title, QVBoxLayout* form, QLabel* footer)
{
    // The box is added before the footer so the footer sits under it; the margins indent the
    // footer and leave a gap before the next section.
    auto* box = new QGroupBox(title);
    form->addWidget(box);
    footer->setContentsMargins(4, 0, 4, 8);
    form->addWidget(footer);
    return box;
}

} // namespace

// Members initialise in declaration order: m_draft is declared before the pickers, so enumPicker
// reads an already-made draft. The draft's date is the time the sheet opens, independent of
// m_clock, which is read only when recording.
BulkInteractionView::BulkInteractionView(const QList<Student*>& students, const QString& advisorName,
                                         ModelContext* context, QWidget* parent)
    : QDialog(parent)
    , m_context(context)
    , m_advisorName(advisorName)
    , m_draft(BulkInteraction::Draft::make(QDateTime::currentDateTime()))
    , m_openUrl([](const QUrl& url) { return DesktopOpening::open(url); })
    , m_clock(&QDateTime::currentDateTime)
    , m_mailSubject(new QLineEdit)
    , m_mailBody(new GrowingTextEdit(4, 10))
    , m_summary(caption(QString()))
    , m_openMail(new QPushButton(QStringLiteral("Open Mail")))
    , m_mailNotice(new QLabel)
    , m_date(new DateTimeField(DateTimeField::Components::dateAndTime))
    , m_kind(enumPicker(m_draft.kind))
    , m_direction(enumPicker(m_draft.direction))
    , m_outcome(enumPicker(m_draft.outcome))
    , m_subject(new QLineEdit)
    , m_notes(new GrowingTextEdit(3, 8))
    , m_explanation(caption(QString()))
    , m_feedbackRow(new QWidget)
    , m_feedbackText(new QLabel)
    , m_error(new ErrorRow)
    , m_cancel(new QPushButton(QStringLiteral("Cancel")))
    , m_record(new QPushButton)
{
    // Only ids are kept; the sheet holds no Student pointer between calls.
    m_studentIDs.reserve(students.size());
    for (const Student* student : students)
        m_studentIDs.append(student->id());

    setWindowTitle(QStringLiteral("Bulk Actions"));
    setMinimumSize(540, 680);
    resize(640, 760);
    // frame supplies the heading label, the form layout the sections go into and the column below
    // it that takes the bottom area.
    const SheetFrame frame = SheetFrame::make(this);
    m_heading = frame.heading;
    QVBoxLayout* form = frame.form;
    form->setSpacing(4);

    // E-mail.
    QGroupBox* mail =
        section(QStringLiteral("Email students"), form,
                caption(QStringLiteral(
                    "Opens your default mail app with every recipient in the BCC field, so student "
                    "addresses are not shared with one another.")));
    auto* mailFields = new QFormLayout(mail);
    mailFields->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    m_mailSubject->setAccessibleName(QStringLiteral("Subject"));
    mailFields->addRow(QStringLiteral("Subject"), m_mailSubject);
    m_mailBody->setAccessibleName(QStringLiteral("Message"));
    mailFields->addRow(QStringLiteral("Message"), m_mailBody);
    auto* sendRow = new QHBoxLayout;
    sendRow->addWidget(m_summary, 1);
    m_openMail->setIcon(Symbol::icon(u"envelope", palette().color(QPalette::ButtonText)));
    // Never becomes the dialog's default while focused, so Return still goes to the record button.
    m_openMail->setAutoDefault(false);
    sendRow->addWidget(m_openMail, 0, Qt::AlignVCenter);
    mailFields->addRow(sendRow);
    // Plain text so the message is shown literally; it stays hidden until an open fails.
    m_mailNotice->setTextFormat(Qt::PlainText);
    m_mailNotice->setWordWrap(true);
    m_mailNotice->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    tint(m_mailNotice, Theme::red);
    m_mailNotice->hide();
    mailFields->addRow(m_mailNotice);

    // Logging.
    QGroupBox* logging = section(QStringLiteral("Log a bulk interaction"), form, m_explanation);
    auto* logFields = new QFormLayout(logging);
    logFields->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    // The field starts at the draft's date so the two agree before any edit; later edits reach the
    // draft through dateTimeChanged.
    m_date->setDateTime(m_draft.date);
    m_date->setAccessibleName(QStringLiteral("Date and time"));
    logFields->addRow(QStringLiteral("Date and time"), m_date->withHint());
    logFields->addRow(QStringLiteral("Kind"), m_kind);
    logFields->addRow(QStringLiteral("Direction"), m_direction);
    logFields->addRow(QStringLiteral("Outcome"), m_outcome);
    // Subject and notes are capped at the stored limits for interaction records.
    capTextLength(m_subject, textLimit(RecordType::Interaction, "subject"));
    capTextLength(m_notes, textLimit(RecordType::Interaction, "notes"));
    m_subject->setAccessibleName(QStringLiteral("Subject (required)"));
    logFields->addRow(QStringLiteral("Subject (required)"), m_subject);
    m_notes->setAccessibleName(QStringLiteral("Notes"));
    logFields->addRow(QStringLiteral("Notes"), m_notes);
    // The fields of every section start at one line.
    FormSection::keepLabelColumnsAligned(this);
    // The stretch keeps the sections at the top when the window is taller than the form.
    form->addStretch(1);

    // The bottom area: the result of the last record action, then the buttons.
    frame.column->addWidget(TypeScale::divider());
    auto* bottom = new QVBoxLayout;
    bottom->setContentsMargins(16, 12, 16, 16);
    bottom->setSpacing(10);
    auto* feedbackLayout = new QHBoxLayout(m_feedbackRow);
    feedbackLayout->setContentsMargins(0, 0, 0, 0);
    feedbackLayout->setSpacing(6);
    m_feedbackText->setTextFormat(Qt::PlainText);
    tint(m_feedbackText, Theme::green);
    // The check mark is sized to the feedback text's line height.
    feedbackLayout->addWidget(symbolLabel(QStringLiteral("checkmark.circle"), Theme::green.resolve(this),
                                          m_feedbackText->fontMetrics().height()));
    feedbackLayout->addWidget(m_feedbackText, 1);
    m_feedbackRow->hide();
    bottom->addWidget(m_feedbackRow);
    m_error->hide();
    bottom->addWidget(m_error);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addStretch(1);
    m_cancel->setAutoDefault(false);
    // Record is the default button, so Return records, still subject to the date check below.
    m_record->setDefault(true);
    m_record->setAutoDefault(true);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_record);
    bottom->addLayout(buttons);
    frame.column->addLayout(bottom);

    // Editing the mail subject hides an earlier notice; editing the message does not.
    connect(m_mailSubject, &QLineEdit::textChanged, this, [this] { m_mailNotice->hide(); });
    connect(m_openMail, &QPushButton::clicked, this, &BulkInteractionView::openMail);
    connect(m_date, &DateTimeField::dateTimeChanged, this,
            [this](const QDateTime& date) { m_draft.date = date; });
    // activated fires only on a user's choice, not on index changes made in code, so setting a
    // picker programmatically leaves the draft untouched.
    connect(m_kind, &QComboBox::activated, this,
            [this] { m_draft.kind = pickedValue<InteractionKind>(m_kind); });
    connect(m_direction, &QComboBox::activated, this,
            [this] { m_draft.direction = pickedValue<InteractionDirection>(m_direction); });
    connect(m_outcome, &QComboBox::activated, this,
            [this] { m_draft.outcome = pickedValue<InteractionOutcome>(m_outcome); });
    connect(m_subject, &QLineEdit::textChanged, this,
            [this](const QString& text) { m_draft.subject = text; });
    connect(m_notes, &QPlainTextEdit::textChanged, this, [this] { m_draft.notes = m_notes->toPlainText(); });
    connect(m_cancel, &QPushButton::clicked, this, &BulkInteractionView::cancel);
    // As every sheet's Save: nothing is recorded while the date field still shows text it
    // refused.
    connect(m_record, &QPushButton::clicked, this, [this] {
        if (DateTimeField::typedDatesTaken(this))
            recordBulkInteraction();
    });
    // Without a context, students() is empty, so the first refresh disables recording.
    if (m_context)
        connect(m_context, &ModelContext::changed, this, &BulkInteractionView::refresh);
    // The first refresh fills the heading, summary, explanation and record text, which start
    // empty.
    refresh();
}

QList<Student*> BulkInteractionView::students() const
{
    QList<Student*> live;
    // A context that has been destroyed leaves the QPointer null and gives no students.
    if (!m_context)
        return live;
    live.reserve(m_studentIDs.size());
    for (const QUuid& id : m_studentIDs) {
        // Ids no longer found are skipped; the given order is kept.
        if (Student* student = m_context->find<Student>(id))
            live.append(student);
    }
    return live;
}

QStringList BulkInteractionView::usableAddresses() const
{
    return BulkInteraction::usableAddresses(students());
}

QString BulkInteractionView::recipientSummary() const
{
    // One lookup serves both the total and the usable-address count.
    const QList<Student*> all = students();
    return BulkInteraction::recipientSummary(all.size(), BulkInteraction::usableAddresses(all).size());
}

QString BulkInteractionView::loggingExplanation() const
{
    return BulkInteraction::loggingExplanation(m_advisorName);
}

QString BulkInteractionView::mailSubject() const
{
    return m_mailSubject->text();
}

QString BulkInteractionView::mailBody() const
{
    return m_mailBody->toPlainText();
}

std::optional<QUrl> BulkInteractionView::mailURL() const
{
    return BulkInteraction::mailURL(usableAddresses(), mailSubject(), mailBody());
}

void BulkInteractionView::refresh()
{
    const QList<Student*> all = students();
    // The heading and the record button share this text, so their counts always agree.
    const QString matching = BulkInteraction::matchingStudentsText(all.size());
    m_heading->setText(QStringLiteral("Bulk actions · ") + matching);
    m_summary->setText(recipientSummary());
    m_openMail->setEnabled(!BulkInteraction::usableAddresses(all).isEmpty());
    m_explanation->setText(loggingExplanation());
    m_record->setText(QStringLiteral("Record for ") + matching);
    m_record->setEnabled(!all.isEmpty());
}

void BulkInteractionView::openMail()
{
    const auto url = mailURL();
    // Without a usable address nothing happens, not even a notice.
    if (!url)
        return;
    const bool opened = m_openUrl(*url);
    // The notice text is set every time but shown only when the opener answers false, so a later
    // success hides an earlier notice.
    m_mailNotice->setText(DesktopOpening::noApplicationMessage(*url));
    m_mailNotice->setVisible(!opened);
}

void BulkInteractionView::recordBulkInteraction()
{
    // Both results are cleared first so only this attempt's outcome shows.
    m_feedback.reset();
    m_errorMessage.reset();
    // A context that has gone is reported as the no-recipients error.
    if (!m_context) {
        m_errorMessage =
            BulkInteraction::BulkInteractionError{BulkInteraction::BulkInteractionError::Kind::noRecipients}
                .text();
        showResult();
        return;
    }
    const auto recorded =
        BulkInteraction::record(*m_context, m_draft, m_studentIDs, m_advisorName, m_clock());
    if (recorded)
        m_feedback = BulkInteraction::recordedText(*recorded);
    else
        m_errorMessage = recorded.error().text();
    showResult();
}

void BulkInteractionView::showResult()
{
    // Text and visibility are set together so a hidden row never keeps stale text.
    m_feedbackText->setText(m_feedback.value_or(QString()));
    m_feedbackRow->setVisible(m_feedback.has_value());
    m_error->setText(m_errorMessage.value_or(QString()));
    m_error->setVisible(m_errorMessage.has_value());
}

void BulkInteractionView::cancel()
{
    // Only closes the sheet; anything already recorded stays.
    reject();
}

void BulkInteractionView::setUrlOpener(std::function<bool(const QUrl&)> opener)
{
    m_openUrl = std::move(opener);
}

void BulkInteractionView::setClock(std::function<QDateTime()> clock)
{
    m_clock = std::move(clock);
}

BulkInteractionView* openBulkInteractionSheet(QWidget* parent, ModelContext& context,
                                              const QList<Student*>& students, const QString& advisorName)
{
    // The sheet gets parent as its Qt parent and the context's address, which it watches through a
    // QPointer.
    auto* sheet = new BulkInteractionView(students, advisorName, &context, parent);
    SheetPresenter::present(sheet);
    return sheet;
}
