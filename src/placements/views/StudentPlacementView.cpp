/*
 * Shows one student's placement page in a scroll area: the placement plan or an invitation to
 * create one, then the placement tasks and the placement conversations. buildPage builds a fresh
 * page on every ModelContext::changed, and PageColumn::replacePage swaps it in. The student is
 * looked up by id on each build, and a missing student yields an empty page. Action buttons open
 * the plan, conversation or matter editors. While a remembered sheet pointer is non-null, another
 * click raises that sheet instead of opening a second. Link buttons only emit requests to open the
 * Advising or Interactions tabs.
 */
#include "placements/views/StudentPlacementView.h"

#include "interactions/InteractionEditing.h"
#include "interactions/views/InteractionEditorView.h"
#include "matters/views/MatterEditorView.h"
#include "model/Advising.h"
#include "model/Interaction.h"
#include "model/ModelContext.h"
#include "model/Partner.h"
#include "model/Placement.h"
#include "model/Student.h"
#include "model/TextRules.h"
#include "placements/StudentPlacement.h"
#include "placements/views/PlacementPlanEditorView.h"
#include "ui/ContentUnavailableView.h"
#include "ui/LinkButton.h"
#include "ui/PageColumn.h"
#include "ui/SheetPresenter.h"
#include "ui/Symbol.h"
#include "ui/TabOrder.h"
#include "ui/TitleActionsLayout.h"
#include "ui/TypeScale.h"

#include <QDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

using namespace TypeScale;

namespace {

// "Label          value": a labelled value on one line, the value in the secondary style.
QWidget* labelledValue(const QString& name, const QString& value, QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    // The title keeps its natural width, and the value takes the remaining width (stretch 1),
    // right-aligned so values line up at the right edge.
    layout->setSpacing(16);
    auto* title = label(name, TextStyle::body, row);
    title->setWordWrap(false);
    layout->addWidget(title, 0, Qt::AlignTop);
    auto* shown = label(value, TextStyle::body, row, true);
    shown->setAlignment(Qt::AlignRight | Qt::AlignTop);
    layout->addWidget(shown, 1, Qt::AlignTop);
    return row;
}

QPushButton* symbolButton(const QString& text, QStringView symbol, QWidget* parent)
{
    // The symbol is tinted with the parent's button-text colour at the moment the button is made.
    return new QPushButton(Symbol::icon(symbol, parent->palette().color(QPalette::ButtonText)), text, parent);
}

// A borderless button with a symbol before its title. A tool button, because the style draws the
// keyboard focus on it (a flat push button shows none).
QToolButton* borderlessButton(const QString& text, QStringView symbol, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setText(text);
    button->setIcon(Symbol::icon(symbol, parent->palette().color(QPalette::ButtonText)));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // Auto-raise leaves the tool button without a frame until it is hovered.
    button->setAutoRaise(true);
    // Strong focus lets Tab reach the button as well as clicks.
    button->setFocusPolicy(Qt::StrongFocus);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

// A grouped box whose column holds the block's rows, spacing points apart.
QGroupBox* groupBox(const QString& title, const QString& name, int spacing, QWidget* parent,
                    QVBoxLayout** rows)
{
    auto* box = new QGroupBox(title, parent);
    // The object name lets tests and styling find each box.
    box->setObjectName(name);
    *rows = new QVBoxLayout(box);
    (*rows)->setContentsMargins(12, 12, 12, 12);
    (*rows)->setSpacing(spacing);
    return box;
}

// A divider, then "<role>: <name>", the website and one line per contact.
void addPartnerBlock(const QString& role, const Partner& partner, QWidget* parent, QVBoxLayout* rows)
{
    auto* block = new QWidget(parent);
    block->setObjectName(QStringLiteral("partnerBlock"));
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    // Each block starts with a divider, so consecutive partner blocks and the rows above them stay
    // visually separated.
    column->addWidget(divider(block));
    column->addWidget(label(role + QStringLiteral(": ") + partner.name(), TextStyle::headline, block));
    // The website line appears only when a website is recorded.
    if (!partner.website().isEmpty())
        column->addWidget(label(partner.website(), TextStyle::body, block));
    // Each contact line is built by StudentPlacement::contactLine, in the order
    // StudentPlacement::contacts returns them.
    for (const PartnerContact* contact : StudentPlacement::contacts(partner))
        column->addWidget(label(StudentPlacement::contactLine(*contact), TextStyle::callout, block));
    rows->addWidget(block);
}

// A header row: its title on one line beside its actions while they fit, the actions under the
// title (and the title wrapped) where the pane is too narrow for both.
TitleActionsLayout* headerRow(const QString& text, TextStyle style, QWidget* parent)
{
    // The layout is made without a parent; the caller adds it to its own column.
    auto* row = new TitleActionsLayout();
    row->setTitle(label(text, style, parent));
    return row;
}

QLabel* rowTitle(const QString& text, const QString& name, QWidget* parent)
{
    auto* title = label(text, TextStyle::body, parent);
    title->setObjectName(name);
    // Medium weight sets an entry's title apart from its caption and notes without a heading
    // style.
    QFont medium = title->font();
    medium.setWeight(QFont::Medium);
    title->setFont(medium);
    return title;
}

} // namespace

StudentPlacementView::StudentPlacementView(ModelContext& context, const QUuid& studentID, QWidget* parent)
    : QScrollArea(parent)
    , m_context(context)
    , m_studentID(studentID)
{
    setObjectName(QStringLiteral("studentPlacement"));
    PageColumn::setUpScrollArea(this);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The connection is made before the first load, so any later store change rebuilds the page.
    connect(&m_context, &ModelContext::changed, this, &StudentPlacementView::reload);
    reload();
}

void StudentPlacementView::reload()
{
    // The whole page is rebuilt, so scroll-independent widget state such as focus does not survive
    // a reload.
    PageColumn::replacePage(this, buildPage());
    // The new page's controls follow the page's order, not the order they were made in.
    setTabOrderFromLayouts(this);
}

QWidget* StudentPlacementView::buildPage()
{
    const PageColumn pageColumn = PageColumn::make();
    QWidget* page = pageColumn.page;
    QWidget* columnWidget = pageColumn.column;
    QVBoxLayout* column = pageColumn.layout;

    // The student is looked up by id on each build. If it is gone, the page is returned empty,
    // without even the header.
    const Student* student = m_context.find<Student>(m_studentID);
    if (!student)
        return page;
    const PlacementPlan* plan = student->placementPlan();

    // Header.
    TitleActionsLayout* header =
        headerRow(QStringLiteral("Capstone & placement"), TextStyle::title, columnWidget);
    // The label and symbol depend on whether a plan exists, but both variants open the same
    // editor.
    auto* planButton = plan ? symbolButton(QStringLiteral("Edit plan"), u"pencil", columnWidget)
                            : symbolButton(QStringLiteral("Create placement plan"), u"plus", columnWidget);
    planButton->setObjectName(QStringLiteral("planButton"));
    connect(planButton, &QPushButton::clicked, this, &StudentPlacementView::editPlan);
    header->addAction(planButton);
    column->addLayout(header);

    // The plan, or the invitation to create one.
    if (plan) {
        QVBoxLayout* rows = nullptr;
        // Rows are 10 points apart, tighter than the 12 of the task and conversation boxes.
        auto* box = groupBox(QStringLiteral("Placement plan"), QStringLiteral("placementPlan"), 10,
                             columnWidget, &rows);
        rows->addWidget(labelledValue(QStringLiteral("Type"), title(plan->kind()), box));
        rows->addWidget(labelledValue(QStringLiteral("Status"), title(plan->status()), box));
        rows->addWidget(
            labelledValue(QStringLiteral("Target term"), StudentPlacement::targetTermText(*plan), box));
        // Interests, preferences, notes and confirmation details show only when non-empty. Type,
        // status, target term and confirmation date always show.
        if (!plan->interests().isEmpty())
            rows->addWidget(labelledValue(QStringLiteral("Interests"), plan->interests(), box));
        if (!plan->preferences().isEmpty())
            rows->addWidget(labelledValue(QStringLiteral("Preferences"), plan->preferences(), box));
        if (!plan->notes().isEmpty())
            rows->addWidget(labelledValue(QStringLiteral("Notes"), plan->notes(), box));
        rows->addWidget(labelledValue(QStringLiteral("Confirmation date"),
                                      abbreviatedDateText(plan->confirmationDate()), box));
        if (!plan->confirmationDetails().isEmpty())
            rows->addWidget(label(plan->confirmationDetails(), TextStyle::body, box));
        // The confirmed partner, when there is one, comes before the potential partners.
        if (const Partner* confirmed = plan->confirmedPartner())
            addPartnerBlock(QStringLiteral("Confirmed partner"), *confirmed, box, rows);
        for (const Partner* potential : StudentPlacement::potentialPartners(*plan))
            addPartnerBlock(QStringLiteral("Potential partner"), *potential, box, rows);
        column->addWidget(box);
    } else {
        auto* empty = new ContentUnavailableView(
            QStringLiteral("No placement plan yet"), QStringLiteral("briefcase"),
            QStringLiteral("Track target term, student interests, prospective community partners, and "
                           "confirmation status."),
            columnWidget);
        empty->setObjectName(QStringLiteral("noPlacementPlan"));
        QPushButton* create =
            empty->addAction(QStringLiteral("Create placement plan"), QStringLiteral("plus"));
        connect(create, &QPushButton::clicked, this, &StudentPlacementView::editPlan);
        column->addWidget(empty);
    }

    // Tasks of the placement matters.
    {
        QVBoxLayout* rows = nullptr;
        // The box gets no group-box title; the header row inside carries the title instead, so the
        // actions can sit beside it.
        auto* box = groupBox(QString(), QStringLiteral("placementTasks"), 12, columnWidget, &rows);
        TitleActionsLayout* top =
            headerRow(QStringLiteral("Placement tasks & next actions"), TextStyle::headline, box);
        auto* openAdvising = new LinkButton(QStringLiteral("Open Advising"), box);
        connect(openAdvising, &QPushButton::clicked, this, &StudentPlacementView::openAdvisingRequested);
        top->addAction(openAdvising);
        auto* newMatter = borderlessButton(QStringLiteral("New placement matter"), u"plus", box);
        newMatter->setObjectName(QStringLiteral("newMatterButton"));
        connect(newMatter, &QToolButton::clicked, this, &StudentPlacementView::newPlacementMatter);
        top->addAction(newMatter);
        rows->addLayout(top);
        const QList<AdvisingTask*> tasks = StudentPlacement::placementTasks(*student);
        // A placeholder line stands in for an empty task list, so the box never shows only its
        // header.
        if (tasks.isEmpty())
            rows->addWidget(
                label(QStringLiteral("No placement tasks recorded."), TextStyle::body, box, true));
        for (const AdvisingTask* task : tasks) {
            // A divider precedes every entry, including the first, which separates it from the
            // header row.
            rows->addWidget(divider(box));
            auto* entry = new QVBoxLayout();
            entry->setSpacing(4);
            entry->addWidget(rowTitle(StudentPlacement::taskTitle(*task), QStringLiteral("taskTitle"), box));
            entry->addWidget(label(StudentPlacement::taskCaption(*task), TextStyle::caption, box, true));
            if (!task->notes().isEmpty())
                entry->addWidget(label(task->notes(), TextStyle::body, box));
            rows->addLayout(entry);
        }
        column->addWidget(box);
    }

    // Placement conversations.
    {
        QVBoxLayout* rows = nullptr;
        auto* box = groupBox(QString(), QStringLiteral("placementConversations"), 12, columnWidget, &rows);
        TitleActionsLayout* top =
            headerRow(QStringLiteral("Placement conversations"), TextStyle::headline, box);
        auto* openInteractions = new LinkButton(QStringLiteral("Open Interactions"), box);
        connect(openInteractions, &QPushButton::clicked, this,
                &StudentPlacementView::openInteractionsRequested);
        top->addAction(openInteractions);
        auto* log = borderlessButton(QStringLiteral("Log conversation"), u"plus", box);
        log->setObjectName(QStringLiteral("logConversationButton"));
        connect(log, &QToolButton::clicked, this, &StudentPlacementView::logConversation);
        top->addAction(log);
        rows->addLayout(top);
        rows->addWidget(label(QStringLiteral("These are the same records as the Interactions tab."),
                              TextStyle::caption, box, true));
        // The list comes from StudentPlacement::placementConversations, which reads the same
        // interaction records the Interactions tab shows.
        const QList<Interaction*> conversations = StudentPlacement::placementConversations(*student);
        if (conversations.isEmpty())
            rows->addWidget(
                label(QStringLiteral("No placement conversations recorded."), TextStyle::body, box, true));
        for (const Interaction* interaction : conversations) {
            rows->addWidget(divider(box));
            auto* entry = new QVBoxLayout();
            entry->setSpacing(4);
            entry->addWidget(rowTitle(StudentPlacement::conversationTitle(*interaction),
                                      QStringLiteral("conversationTitle"), box));
            entry->addWidget(
                label(StudentPlacement::conversationCaption(*interaction), TextStyle::caption, box, true));
            if (!interaction->notes().isEmpty())
                entry->addWidget(label(interaction->notes(), TextStyle::body, box));
            rows->addLayout(entry);
        }
        column->addWidget(box);
    }
    return page;
}

void StudentPlacementView::editPlan()
{
    // An open plan sheet is brought forward and focused instead of opening a second one.
    if (m_planEditor) {
        m_planEditor->raise();
        m_planEditor->activateWindow();
        return;
    }
    // If the student has been removed from the store, nothing opens.
    if (!m_context.find<Student>(m_studentID))
        return;
    auto* sheet = openPlacementPlanEditor(this, m_context, m_studentID);
    // The sheet is remembered so that the check at the top can find it on the next click.
    m_planEditor = sheet;
}

void StudentPlacementView::logConversation()
{
    if (m_conversationEditor) {
        m_conversationEditor->raise();
        m_conversationEditor->activateWindow();
        return;
    }
    if (!m_context.find<Student>(m_studentID))
        return;
    InteractionDraft draft = InteractionDraft::forNew(QDateTime::currentDateTime());
    // The new interaction starts marked as a placement conversation, dated now.
    draft.isPlacementConversation = true;
    // The sheet is parented to this view and shown through SheetPresenter::present.
    auto* sheet = new InteractionEditorView(m_studentID, draft, &m_context, this);
    SheetPresenter::present(sheet);
    m_conversationEditor = sheet;
}

void StudentPlacementView::newPlacementMatter()
{
    if (m_matterEditor) {
        m_matterEditor->raise();
        m_matterEditor->activateWindow();
        return;
    }
    const Student* student = m_context.find<Student>(m_studentID);
    if (!student)
        return;
    // The matter editor opens for this student with the placement category preset.
    auto* sheet = openMatterEditor(this, m_context, student, nullptr, MatterCategory::placement);
    m_matterEditor = sheet;
}
