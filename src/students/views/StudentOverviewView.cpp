/*
 * Builds the read-only overview page of one student: a scrolling column of cards with an identity
 * header (status and contact badges), academic progress, contact monitoring, capstone, timing
 * review, a details grid, the advisor's notes and collapsible source metadata. Widgets are never
 * patched in place: refresh looks the student up by id, builds a whole new page from the record
 * and the view's clock, and swaps it into the scroll area. A redraw happens on every change of the
 * model context, on a new clock, and on a toggle of the metadata disclosure. A one-minute timer
 * redraws only when the contact verdict at that moment differs from the one last drawn. Mark
 * reviewed saves through markTimelineReviewed, then either redraws or shows a warning alert with
 * the error text.
 */
#include "students/views/StudentOverviewView.h"

#include "audit/views/StudentProgressSummary.h"
#include "interactions/ContactStatus.h"
#include "model/ModelContext.h"
#include "model/Partner.h"
#include "model/Student.h"
#include "model/StudentStatus.h"
#include "model/TimelineReview.h"
#include "students/StudentOverview.h"
#include "students/views/StudentAvatar.h"
#include "ui/AlertBox.h"
#include "ui/DisplayText.h"
#include "ui/ElidedLabel.h"
#include "ui/PageColumn.h"
#include "ui/StatusBadge.h"
#include "ui/SurfaceCard.h"
#include "ui/Symbol.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// One minute. Due dates move with time rather than with the store, so the timer checks the verdict
// this often but redraws only when it has changed.
constexpr int redrawIntervalMs = 60 * 1000;

// The contact verdict of the student at now, from the shared contact-status rule.
std::optional<OverviewContactStatus> contactStatusFor(const Student& student, const QDateTime& now)
{
    // Maps the shared verdict onto the overview's own state, one case per state. The last
    // qualifying contact and the due date are copied through unchanged.
    const ContactStatus status = ContactStatus::compute(student, now);
    OverviewContactStatus shown;
    switch (status.state) {
    case ContactStatus::State::ok:
        shown.state = OverviewContactStatus::State::ok;
        break;
    case ContactStatus::State::overdue:
        shown.state = OverviewContactStatus::State::overdue;
        break;
    case ContactStatus::State::paused:
        shown.state = OverviewContactStatus::State::paused;
        break;
    }
    shown.lastQualifyingContact = status.lastQualifyingContact;
    shown.dueDate = status.dueDate;
    return shown;
}

// Every value shown on the page goes through this label, so that the user can select and copy it
// with the mouse or the keyboard.
QLabel* selectable(const QString& text, QWidget* parent = nullptr)
{
    auto* label = new QLabel(displayText(text), parent);
    // Plain text, so a value containing angle brackets shows exactly as typed instead of being
    // rendered as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    label->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    // The policy keeps height-for-width (which setWordWrap turns on), so that a card is as tall
    // as its wrapped text at its actual width, not at the label's preferred narrow width.
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    label->setSizePolicy(policy);
    label->setWordWrap(true);
    // A word longer than the card (a name of thousands of letters) is cut at the card's edge
    // rather than widening the page beyond its pane; the whole text can still be selected.
    label->setMinimumWidth(1);
    return label;
}

// The secondary tone is taken from the label's own palette. scale multiplies the point size; for
// example, a 13-point font at 0.85 becomes 11.05 points.
QLabel* secondaryLabel(const QString& text, qreal scale = 1.0)
{
    auto* label = selectable(text);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Theme::secondary(palette));
    label->setPalette(palette);
    // At the default scale no font is set, so the label keeps the font it inherits.
    if (scale != 1.0) {
        QFont font = label->font();
        font.setPointSizeF(font.pointSizeF() * scale);
        label->setFont(font);
    }
    return label;
}

// A label in the secondary colour, then the value beside it.
QWidget* labelledRow(const QString& label, const QString& value)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    // The label column overrides selectable's Expanding policy and its wrapping. It keeps its
    // one-line width, while the value (stretch 1) takes the rest of the row and wraps.
    auto* name = secondaryLabel(label);
    name->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    name->setWordWrap(false);
    layout->addWidget(name, 0, Qt::AlignTop);
    layout->addWidget(selectable(value), 1, Qt::AlignTop);
    return row;
}

// Every titled card on the page comes from here, with the same inner spacing of 8 between its
// contents.
SurfaceCard* card(const QString& title, std::optional<Theme::Color> tint = std::nullopt)
{
    auto* c = new SurfaceCard(title, tint, 16);
    c->contentLayout()->setSpacing(8);
    return c;
}

} // namespace

// Returns the badge text, colour and symbol for a contact state. Only paused sets *secondary to
// true, and callers then draw the badge in the palette's secondary tone instead of the returned
// colour.
OverviewContactBadge overviewContactBadge(OverviewContactStatus::State state, bool* secondary)
{
    // secondary may be null when the caller wants only the badge.
    if (secondary)
        *secondary = state == OverviewContactStatus::State::paused;
    switch (state) {
    case OverviewContactStatus::State::ok:
        return {QStringLiteral("Contact current"), Theme::green, QStringLiteral("checkmark.circle.fill")};
    case OverviewContactStatus::State::overdue:
        return {QStringLiteral("Needs contact"), Theme::red, QStringLiteral("exclamationmark.circle.fill")};
    case OverviewContactStatus::State::paused:
        break;
    }
    // The paused case breaks out of the switch to reach this return. So does any value that none
    // of the three cases names.
    return {QStringLiteral("Paused (approved leave)"), Theme::Color{0x6B7280, 0x9CA3AF},
            QStringLiteral("pause.circle.fill")};
}

// Green for the enrolled category, teal for graduated, and none for every other category. The
// header then falls back to the palette's secondary tone.
std::optional<Theme::Color> studentStatusColor(const Student& student)
{
    switch (studentStatusCategory(student.studentStatus())) {
    case StudentStatusCategory::enrolled:
        return Theme::green;
    case StudentStatusCategory::graduated:
        return Theme::teal;
    default:
        return std::nullopt;
    }
}

// The default clock reads the wall time; setClock replaces it. The scroll area must exist before
// the first refresh, which places the page into it.
StudentOverviewView::StudentOverviewView(ModelContext& context, QUuid studentId, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
    , m_studentId(studentId)
    , m_clock([] { return QDateTime::currentDateTime(); })
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_scroll = new QScrollArea(this);
    PageColumn::setUpScrollArea(m_scroll);
    outer->addWidget(m_scroll);

    // The timer is parented to the view, so it stops when the view is destroyed.
    auto* timer = new QTimer(this);
    timer->setInterval(redrawIntervalMs);
    connect(timer, &QTimer::timeout, this, &StudentOverviewView::redrawIfContactMoved);
    timer->start();
    // Any change in the store redraws the page. The refresh that follows draws the first page.
    connect(&m_context, &ModelContext::changed, this, &StudentOverviewView::refresh);
    refresh();
}

// Redraws at once, so dates and the contact verdict reflect the new clock's now.
void StudentOverviewView::setClock(std::function<QDateTime()> clock)
{
    m_clock = std::move(clock);
    refresh();
}

Student* StudentOverviewView::student() const
{
    return m_context.find<Student>(m_studentId);
}

// Empty when find returns no student for the id; otherwise the verdict at the clock's current
// time.
std::optional<OverviewContactStatus> StudentOverviewView::contactStatus() const
{
    const Student* s = student();
    return s ? contactStatusFor(*s, m_clock()) : std::nullopt;
}

// The guard skips a redundant rebuild. build sets the button's checked state before connecting
// toggled, so drawing never calls back here.
void StudentOverviewView::setMetadataExpanded(bool expanded)
{
    if (expanded == m_metadataExpanded)
        return;
    m_metadataExpanded = expanded;
    refresh();
}

// m_drawnContact is set by build, so this compares the verdict on screen with the one at now. For
// example, a due date that passes between two ticks turns ok into overdue, and the next tick
// redraws. An unchanged verdict leaves the page and its selection alone.
void StudentOverviewView::redrawIfContactMoved()
{
    if (contactStatus() != m_drawnContact)
        refresh();
}

void StudentOverviewView::refresh()
{
    // With no student for the id, the last page drawn stays up.
    Student* s = student();
    if (!s)
        return;
    // Everything is derived from the record at each drawing, on a new page shown at the same
    // scroll position (the focus stays on it); the metadata section's state is the view's.
    const PageColumn page = PageColumn::make();
    // m_cards must point at the new page's layout before build, because build adds every card to
    // it.
    m_cards = page.layout;
    build(*s, m_clock());
    PageColumn::replacePage(m_scroll, page.page);
}

void StudentOverviewView::build(Student& s, const QDateTime& now)
{
    // Computed once per drawing and recorded, so the header, the monitoring card and the timer's
    // comparison all use the same verdict.
    const auto contact = contactStatusFor(s, now);
    m_drawnContact = contact;

    // 1. Identity header.
    auto* header = new QWidget;
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(0, 0, 0, 0);
    headerRow->setSpacing(16);
    const auto photo = s.photoData();
    // The cache key combines the id, the photo and the size, so a changed photo gets a new key.
    headerRow->addWidget(new StudentAvatar(64, photo, StudentAvatar::cacheKey(s.id(), photo, 64)));
    auto* identity = new QVBoxLayout;
    identity->setSpacing(6);
    // One line, shortened with an ellipsis (the whole name in its tooltip): however long the
    // name, the page never grows wider than its pane.
    auto* name = new ElidedLabel;
    name->setTextFormat(Qt::PlainText);
    name->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    name->setFullText(s.fullName());
    name->setObjectName(QStringLiteral("overviewName"));
    QFont nameFont = name->font();
    nameFont.setPointSizeF(nameFont.pointSizeF() * 1.9);
    nameFont.setBold(true);
    name->setFont(nameFont);
    identity->addWidget(name);
    auto* badges = new QHBoxLayout;
    badges->setSpacing(8);
    // Categories without a colour fall back to the palette's secondary tone.
    const auto statusColor = studentStatusColor(s);
    badges->addWidget(new StatusBadge(
        studentStatusText(s), statusColor ? *statusColor : Theme::Color::fixed(Theme::secondary(palette()))));
    // The contact badge appears only for a student in the program, and only when a verdict exists.
    if (studentIsInProgram(s) && contact) {
        bool secondary = false;
        const auto badge = overviewContactBadge(contact->state, &secondary);
        badges->addWidget(new StatusBadge(
            badge.text, secondary ? Theme::Color::fixed(Theme::secondary(palette())) : badge.color,
            badge.systemImage));
    }
    badges->addStretch(1);
    identity->addLayout(badges);
    headerRow->addLayout(identity, 1);
    m_cards->addWidget(header);

    // 2. Academic progress.
    auto* progress = new StudentProgressSummary(m_context, s, true);
    // The progress widget is new at each build, so its signals are forwarded again every time. Its
    // requests leave the view as the view's own signals.
    connect(progress, &StudentProgressSummary::editRequested, this, &StudentOverviewView::editRequested);
    connect(progress, &StudentProgressSummary::openDegreeProgressRequested, this,
            &StudentOverviewView::openDegreeProgressRequested);
    m_cards->addWidget(progress);

    // 3. Contact monitoring.
    auto* monitoring = card(QStringLiteral("Contact monitoring"));
    // When paused, the due-date row is replaced by a note about leave. When there is no qualifying
    // contact, a smaller footnote at 0.85 of the size explains where monitoring starts.
    if (contact) {
        monitoring->addContent(labelledRow(QStringLiteral("Last qualifying contact"),
                                           shortDateText(contact->lastQualifyingContact)));
        if (contact->state == OverviewContactStatus::State::paused) {
            monitoring->addContent(secondaryLabel(QStringLiteral(
                "Monitoring is paused during approved leave. Elapsed time before leave is preserved.")));
        } else {
            monitoring->addContent(
                labelledRow(QStringLiteral("Contact due"), shortDateText(contact->dueDate)));
        }
        if (!contact->lastQualifyingContact) {
            monitoring->addContent(
                secondaryLabel(QStringLiteral("No qualifying contact recorded. Monitoring starts "
                                              "from Microsoft Created, or local creation if "
                                              "unavailable."),
                               0.85));
        }
    } else {
        monitoring->addContent(secondaryLabel(QStringLiteral("Contact monitoring is not available yet.")));
    }
    m_cards->addWidget(monitoring);

    // 4. Capstone.
    if (studentHasCapstoneDetails(s)) {
        auto* capstone = card(QStringLiteral("Capstone"));
        capstone->addContent(labelledRow(QStringLiteral("Title"), valueText(s.capstoneTitle())));
        capstone->addContent(labelledRow(QStringLiteral("Preceptor"), valueText(s.preceptor())));
        capstone->addContent(
            labelledRow(QStringLiteral("Partner"),
                        valueText(s.capstonePartner() ? s.capstonePartner()->name() : QString())));
        if (s.capstoneDocumentData())
            capstone->addContent(labelledRow(QStringLiteral("Document"), capstoneDocumentText(s)));
        m_cards->addWidget(capstone);
    }

    // 5. Timing review.
    if (s.needsTimelineReview()) {
        auto* review = card(QStringLiteral("Graduation & placement timing needs review"), Theme::berry);
        auto* row = new QWidget;
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(12);
        layout->addWidget(selectable(s.timelineReviewReason()), 1, Qt::AlignTop);
        auto* reviewed = new QPushButton(QStringLiteral("Mark reviewed"));
        reviewed->setObjectName(QStringLiteral("markReviewed"));
        connect(reviewed, &QPushButton::clicked, this, &StudentOverviewView::markReviewed);
        layout->addWidget(reviewed, 0, Qt::AlignTop);
        review->addContent(row);
        m_cards->addWidget(review);
    }

    // 6. Student details.
    auto* details = card(QStringLiteral("Student details"));
    auto* gridHost = new QWidget;
    auto* grid = new QGridLayout(gridHost);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(24);
    grid->setVerticalSpacing(10);
    // The rows are ordered pairs of label and formatted value. Pair i fills grid row i: the label
    // in column 0 and the value in column 1, which takes all extra width.
    const QList<std::pair<QString, QString>> rows{
        {QStringLiteral("HVID"), valueText(s.title())},
        {QStringLiteral("First Name"), valueText(s.firstName())},
        {QStringLiteral("Last Name"), valueText(s.lastName())},
        {QStringLiteral("Preferred Name"), valueText(s.preferredName())},
        {QStringLiteral("Display Name"), valueText(s.displayName())},
        {QStringLiteral("HV Email Address (raw)"), valueText(s.hvEmailAddress())},
        {QStringLiteral("Location"), valueText(s.location())},
        {QStringLiteral("Start Term"), valueText(s.startTerm())},
        {QStringLiteral("First Semester"), valueText(s.firstSemester())},
        {QStringLiteral("Expected Graduation Date"), shortDateText(s.expectedGraduationDate())},
        {QStringLiteral("Graduation Date"), shortDateText(s.graduationDate())},
        {QStringLiteral("Total Credits Earned (source)"), decimalValueText(s.totalCreditsEarned())},
        {QStringLiteral("GPA"), decimalValueText(s.gpa())},
        {QStringLiteral("Co-op Interested"), coopInterestedText(s.coopInterested())},
        {QStringLiteral("Catalog Year (local)"), valueText(s.catalogYear())},
        {QStringLiteral("Concentration (local)"), valueText(s.concentration())},
        {QStringLiteral("Interests"), interestsText(s)},
    };
    for (int i = 0; i < rows.size(); ++i) {
        auto* label = secondaryLabel(rows[i].first);
        label->setWordWrap(false);
        label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        grid->addWidget(label, i, 0, Qt::AlignTop | Qt::AlignLeft);
        grid->addWidget(selectable(rows[i].second), i, 1, Qt::AlignTop);
    }
    grid->setColumnStretch(1, 1);
    details->addContent(gridHost);
    m_cards->addWidget(details);

    // 7, 8. The advisor's notes, verbatim.
    if (!s.supportRequested().isEmpty()) {
        auto* support = card(QStringLiteral("Support requested"));
        support->addContent(selectable(s.supportRequested()));
        m_cards->addWidget(support);
    }
    if (!s.reasonForWithdrawal().isEmpty()) {
        auto* reason = card(QStringLiteral("Reason for withdrawal"));
        reason->addContent(selectable(s.reasonForWithdrawal()));
        m_cards->addWidget(reason);
    }

    // 9. Source identity and metadata, collapsed until opened.
    auto* metadata = new QWidget;
    auto* metadataLayout = new QVBoxLayout(metadata);
    metadataLayout->setContentsMargins(0, 0, 0, 0);
    metadataLayout->setSpacing(8);
    auto* disclosure = new QToolButton;
    disclosure->setObjectName(QStringLiteral("metadataDisclosure"));
    // Qt reads a single & as a mnemonic marker, so && is what displays one ampersand.
    disclosure->setText(QStringLiteral("Source identity && metadata"));
    disclosure->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // The page is rebuilt at every refresh, so the open or closed state lives in
    // m_metadataExpanded and is restored here. Toggling calls setMetadataExpanded, which redraws
    // with the content added or removed.
    disclosure->setArrowType(m_metadataExpanded ? Qt::DownArrow : Qt::RightArrow);
    disclosure->setAutoRaise(true);
    disclosure->setCheckable(true);
    disclosure->setChecked(m_metadataExpanded);
    QFont disclosureFont = disclosure->font();
    disclosureFont.setBold(true);
    disclosure->setFont(disclosureFont);
    connect(disclosure, &QToolButton::toggled, this, &StudentOverviewView::setMetadataExpanded);
    metadataLayout->addWidget(disclosure, 0, Qt::AlignLeft);
    if (m_metadataExpanded) {
        auto* content = new QWidget;
        auto* contentLayout = new QVBoxLayout(content);
        // The left margin of 18 indents the content under the disclosure button.
        contentLayout->setContentsMargins(18, 0, 0, 0);
        contentLayout->setSpacing(10);
        contentLayout->addWidget(
            labelledRow(QStringLiteral("Local UUID"), s.id().toString(QUuid::WithoutBraces).toUpper()));
        contentLayout->addWidget(
            labelledRow(QStringLiteral("Microsoft Created"), dateTimeText(s.msCreated())));
        contentLayout->addWidget(
            labelledRow(QStringLiteral("Microsoft Modified"), dateTimeText(s.msModified())));
        contentLayout->addWidget(labelledRow(QStringLiteral("Created By (raw)"), valueText(s.msCreatedBy())));
        contentLayout->addWidget(
            labelledRow(QStringLiteral("Modified By (raw)"), valueText(s.msModifiedBy())));
        contentLayout->addWidget(
            labelledRow(QStringLiteral("Local Created"), dateTimeText(s.localCreated())));
        contentLayout->addWidget(
            labelledRow(QStringLiteral("Local Modified"), dateTimeText(s.localModified())));
        contentLayout->addWidget(
            labelledRow(QStringLiteral("Courses Taken (raw lookup)"), valueText(s.coursesTaken())));
        metadataLayout->addWidget(content);
    }
    m_cards->addWidget(metadata);
    // The final stretch keeps the cards at the top when the page is shorter than the pane.
    m_cards->addStretch(1);
}

void StudentOverviewView::markReviewed()
{
    // Does nothing when the student can no longer be found.
    Student* s = student();
    if (!s)
        return;
    PageColumn::actedOn(m_scroll);
    // The result tests true on success. On failure, error() carries the message.
    auto saved = markTimelineReviewed(m_context, *s, m_clock());
    if (saved) {
        refresh();
        return;
    }
    // m_reviewError holds the message while the alert is open and is cleared when the alert
    // finishes. The alert deletes itself on close.
    m_reviewError = saved.error().text();
    // The title is the alert's own text too: a window manager may not show the title bar.
    auto* alert = new AlertBox(QMessageBox::Warning, QStringLiteral("Couldn't clear review flag"),
                               QStringLiteral("Couldn't clear review flag"), m_reviewError, this);
    alert->addButton(QStringLiteral("OK"), QMessageBox::RejectRole);
    alert->setAttribute(Qt::WA_DeleteOnClose);
    connect(alert, &AlertBox::finished, this, [this] { m_reviewError.clear(); });
    m_alert = alert;
    // open returns at once, so the page is redrawn even after a failed save, while the alert stays
    // up.
    alert->open();
    refresh();
}
