/*
 * Builds and keeps current the degree requirements tab. A stacked page shows an empty state until
 * the catalog has a course; otherwise it shows a scrolling column with year and concentration
 * pickers, one RequirementGroupCard per visible group, a placeholder box when there are none, and
 * a read-only thresholds card. All editing state lives in the RequirementsEditor member, and
 * refresh() reads it back into the widgets. refresh() runs at construction, on every
 * ModelContext::changed, after the actions here, and (queued) after a card commits. Cards are
 * reused by group id, so a field being typed into keeps its text and focus; only cards whose
 * groups left the view are deleted.
 */
#include "catalog/views/DegreeRequirementsSettingsView.h"

#include "audit/ProgramRules.h"
#include "catalog/views/NewConcentrationDialog.h"
#include "catalog/views/RequirementGroupCard.h"
#include "model/Catalog.h"
#include "model/ModelContext.h"
#include "ui/ContentUnavailableView.h"
#include "ui/ErrorRow.h"
#include "ui/LiteralText.h"
#include "ui/SheetPresenter.h"
#include "ui/SurfaceCard.h"
#include "ui/Symbol.h"
#include "ui/TabOrder.h"
#include "ui/Theme.h"
#include "ui/TypeScale.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// Used for the header's margins, the page's margins around the column, and the error row's left
// and right margins, so their edges line up.
constexpr int inset = 20;
// Caps the column at 760 pixels however wide the window is, so the cards do not stretch across a
// wide window.
constexpr int maximumColumnWidth = 760;

// Plain text, so characters such as < in a name show as typed. The label word-wraps and its font
// is scaled from the default. For example, a scale of 0.95 turns 13 pt into 12.35 pt. The text
// takes the theme's secondary colour from the label's own palette.
QLabel* secondaryLabel(const QString& text, qreal scale, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    QFont f = l->font();
    f.setPointSizeF(f.pointSizeF() * scale);
    l->setFont(f);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, Theme::secondary(pal));
    l->setPalette(pal);
    return l;
}

// autoDefault off keeps the button from becoming the one Enter presses inside a dialog. The icon
// takes the parent's button-text colour as it is when the button is made.
QPushButton* plusButton(const QString& text, QWidget* parent)
{
    auto* b = new QPushButton(literalAmpersands(text), parent);
    b->setAutoDefault(false);
    b->setIcon(Symbol::icon(u"plus", parent->palette().color(QPalette::ButtonText)));
    return b;
}

// Rewrites a picker's items only when they differ from those shown, then selects current. For
// example, items {"2023-2024", "2024-2025"} with current "2024-2025" select index 1. If current is
// not among the items, indexOf gives -1 and the picker shows no selection.
void setItems(QComboBox* combo, const QStringList& items, const QString& current)
{
    QStringList shown;
    for (int i = 0; i < combo->count(); ++i)
        shown << combo->itemText(i);
    // Blocks signals so the programmatic clear, add and select emit nothing to listeners.
    const QSignalBlocker block(combo);
    if (shown != items) {
        combo->clear();
        combo->addItems(items);
    }
    combo->setCurrentIndex(int(items.indexOf(current)));
}

} // namespace

// The year callback reads the clock by default; setCurrentYear replaces it.
DegreeRequirementsSettingsView::DegreeRequirementsSettingsView(ModelContext& context, QWidget* parent)
    : QWidget(parent)
    , m_editor(context)
    , m_currentYear([] { return QDate::currentDate().year(); })
{
    setMinimumSize(660, 560);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    auto* header = new QWidget(this);
    auto* headerLayout = new QVBoxLayout(header);
    headerLayout->setContentsMargins(inset, inset, inset, inset);
    headerLayout->setSpacing(4);
    auto* title = new QLabel(QStringLiteral("Degree requirements"), header);
    QFont title2 = title->font();
    title2.setPointSizeF(title2.pointSizeF() * 1.35);
    title2.setBold(true);
    title->setFont(title2);
    headerLayout->addWidget(title);
    headerLayout->addWidget(secondaryLabel(
        QStringLiteral(
            "Step 2 of 2 · Define the requirement groups for each catalog year and concentration. Each "
            "year × concentration is independent; add a year to start a new cohort, or add a "
            "concentration for a different program option."),
        0.95, header));
    outer->addWidget(header);
    outer->addWidget(TypeScale::divider(this));

    // Page 0 is the empty state and page 1 the content. refresh() and shownEmptyState() both
    // depend on this order.
    m_pages = new QStackedWidget(this);
    m_empty = new ContentUnavailableView(
        QStringLiteral("No courses registered"), QStringLiteral("books.vertical"),
        QStringLiteral(
            "Register the full course list in the Catalog section before mapping degree requirements."));
    m_pages->addWidget(m_empty);
    m_pages->addWidget(buildContent());
    outer->addWidget(m_pages, 1);

    // Any model change rebuilds pickers, error row and cards from the editor.
    connect(&context, &ModelContext::changed, this, &DegreeRequirementsSettingsView::refresh);
    // A save made elsewhere (the automatic save, another window) may store what this tab's
    // refused save left pending; it changes no record, so only the error row follows it.
    connect(&context, &ModelContext::saved, this, &DegreeRequirementsSettingsView::showSaveError);
    // Fills pickers and cards before the tab is first shown.
    refresh();
}

// Returns a widget holding the scroller with the error row stacked under it. The scroller takes
// all spare height (stretch 1).
QWidget* DegreeRequirementsSettingsView::buildContent()
{
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* page = new QWidget;
    auto* centre = new QHBoxLayout(page);
    centre->setContentsMargins(inset, inset, inset, inset);
    auto* columnWidget = new QWidget(page);
    columnWidget->setMaximumWidth(maximumColumnWidth);
    centre->addWidget(columnWidget);
    auto* column = new QVBoxLayout(columnWidget);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);

    auto* selection = new QHBoxLayout;
    selection->setSpacing(12);
    m_year = new QComboBox(columnWidget);
    m_year->setAccessibleName(QStringLiteral("Catalog year"));
    m_year->setToolTip(QStringLiteral("Catalog year"));
    m_year->setFixedWidth(150);
    // activated is emitted only for a user's pick, never for setItems' programmatic selection. A
    // refresh therefore cannot feed back into the editor's selection.
    connect(m_year, &QComboBox::activated, this, [this](int index) {
        m_editor.selectYear(m_year->itemText(index));
        refresh();
    });
    m_concentration = new QComboBox(columnWidget);
    m_concentration->setAccessibleName(QStringLiteral("Concentration"));
    m_concentration->setToolTip(QStringLiteral("Concentration"));
    m_concentration->setFixedWidth(200);
    connect(m_concentration, &QComboBox::activated, this, [this](int index) {
        m_editor.selectConcentration(m_concentration->itemText(index));
        refresh();
    });
    m_addConcentration = plusButton(QStringLiteral("Add concentration"), columnWidget);
    m_addConcentration->setToolTip(QStringLiteral("Add a new concentration starting from the selected one."));
    connect(m_addConcentration, &QPushButton::clicked, this,
            &DegreeRequirementsSettingsView::requestNewConcentration);
    // Left blank here; refreshPickers gives it "Add <next year>" and its tooltip on every refresh.
    m_newCohort = plusButton(QString(), columnWidget);
    connect(m_newCohort, &QPushButton::clicked, this, &DegreeRequirementsSettingsView::startNewCohort);
    selection->addWidget(m_year);
    selection->addWidget(m_concentration);
    selection->addStretch(1);
    selection->addWidget(m_addConcentration);
    selection->addWidget(m_newCohort);
    column->addLayout(selection);

    m_groupList = new QWidget(columnWidget);
    m_groupLayout = new QVBoxLayout(m_groupList);
    m_groupLayout->setContentsMargins(0, 0, 0, 0);
    m_groupLayout->setSpacing(12);
    column->addWidget(m_groupList);

    // Shown instead of the group list whenever the selected year and concentration have no group.
    m_noGroups = new SurfaceCard(std::nullopt, std::nullopt, 14, columnWidget);
    QVBoxLayout* noGroups = m_noGroups->contentLayout();
    // Wrapped lines take the card's whole width.
    noGroups->setAlignment(Qt::Alignment());
    noGroups->setSpacing(8);
    m_noGroupsText = secondaryLabel(QString(), 0.95, m_noGroups);
    noGroups->addWidget(m_noGroupsText);
    noGroups->addWidget(secondaryLabel(
        QStringLiteral("Add a requirement group below, or add the concentration from another program."), 0.85,
        m_noGroups));
    column->addWidget(m_noGroups);

    auto* addRow = new QHBoxLayout;
    m_addGroup = plusButton(QStringLiteral("Add requirement group"), columnWidget);
    connect(m_addGroup, &QPushButton::clicked, this, &DegreeRequirementsSettingsView::addRequirementGroup);
    addRow->addWidget(m_addGroup);
    addRow->addStretch(1);
    column->addLayout(addRow);

    // The threshold values are read once, when the card is built, and are never refreshed.
    m_thresholds = new SurfaceCard(QStringLiteral("Program thresholds"), std::nullopt, 14, columnWidget);
    QVBoxLayout* thresholds = m_thresholds->contentLayout();
    thresholds->setAlignment(Qt::Alignment());
    thresholds->setSpacing(8);
    auto* values = new QFormLayout;
    values->setHorizontalSpacing(16);
    values->setLabelAlignment(Qt::AlignLeft);
    // Selectable, so the figures can be copied.
    const auto value = [this](const Decimal& d) {
        auto* l = new QLabel(decimalText(d), m_thresholds);
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);
        return l;
    };
    values->addRow(QStringLiteral("Minimum total credits"), value(DegreeAudit::minimumTotalCredits));
    values->addRow(QStringLiteral("Minimum GPA"), value(DegreeAudit::minimumGPA));
    thresholds->addLayout(values);
    thresholds->addWidget(secondaryLabel(
        QStringLiteral("These thresholds are shared by every concentration and are shown for reference."),
        0.85, m_thresholds));
    column->addWidget(m_thresholds);
    column->addStretch(1);

    scroll->setWidget(page);

    // A refused save is told under the scroller, which gives up height at its foot only: the page
    // stays where it is (its scroll bar is always there, so nothing rewraps), and no group field
    // the advisor has just left or is typing into moves.
    auto* content = new QWidget;
    auto* stack = new QVBoxLayout(content);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    stack->addWidget(scroll, 1);
    // Stays hidden until showSaveError finds an error in the editor.
    m_error = new ErrorRow(content);
    m_error->setContentsMargins(inset, 10, inset, 10);
    m_error->hide();
    stack->addWidget(m_error);
    return content;
}

// Runs even while the empty page is shown, so the hidden content is already current when the first
// course arrives.
void DegreeRequirementsSettingsView::refresh()
{
    const bool hasCourses = !m_editor.catalog().isEmpty();
    m_pages->setCurrentIndex(hasCourses ? 1 : 0);
    refreshPickers();
    showSaveError();
    refreshGroups();
    // Group cards and course rows made since the first showing are reached by Tab where they stand.
    setTabOrderFromLayouts(this);
}

// Shows the editor's save error, or hides the row and clears its text when there is none. It runs
// from refresh and on every ModelContext::saved.
void DegreeRequirementsSettingsView::showSaveError()
{
    const std::optional<QString> error = m_editor.saveError();
    m_error->setText(error.value_or(QString()));
    m_error->setVisible(error.has_value());
}

void DegreeRequirementsSettingsView::refreshPickers()
{
    setItems(m_year, m_editor.catalogYears(), m_editor.activeYear());
    // A concentration added with no group yet is not among the concentrations: it is listed last,
    // so that the picker shows what the tab shows.
    QStringList concentrations = m_editor.concentrations();
    if (!concentrations.contains(m_editor.selectedConcentration()))
        concentrations.append(m_editor.selectedConcentration());
    setItems(m_concentration, concentrations, m_editor.selectedConcentration());

    // The next year comes from the latest catalog year and the injected current year. The tooltip
    // doubles as the button's accessible name.
    const QString latest = m_editor.latestCatalogYear();
    const QString next = DegreeRequirements::nextCatalogYear(latest, m_currentYear());
    m_newCohort->setText(literalAmpersands(QStringLiteral("Add ") + next));
    m_newCohort->setToolTip(
        QStringLiteral("Start a new %1 cohort by copying every concentration from %2.").arg(next, latest));
    m_newCohort->setAccessibleName(m_newCohort->toolTip());
}

// Reconciles the cards with the visible groups. Each group takes its card out of m_cards, or gets
// a new one; whatever is left in m_cards afterwards belongs to groups no longer shown. For
// example, with cards A, B, C and groups now C, A: A and C are kept, B is removed, and C is then
// moved to index 0.
void DegreeRequirementsSettingsView::refreshGroups()
{
    const QList<RequirementGroup*> groups = m_editor.visibleGroups();
    QHash<QUuid, RequirementGroupCard*> kept;
    for (RequirementGroup* group : groups) {
        RequirementGroupCard* card = m_cards.take(group->id());
        if (!card) {
            const QUuid id = group->id();
            // The course callback returns the editor's year courses at call time. The delete
            // callback looks the group up again by id when clicked, then refreshes.
            card = new RequirementGroupCard(
                m_editor, *group, [this] { return m_editor.yearCourses(); },
                [this, id] {
                    m_editor.deleteGroup(m_editor.context().find<RequirementGroup>(id));
                    refresh();
                },
                m_groupList);
            // Queued: a card can commit while this very refresh moves the focus away from it.
            connect(card, &RequirementGroupCard::committed, this, &DegreeRequirementsSettingsView::refresh,
                    Qt::QueuedConnection);
        }
        kept.insert(group->id(), card);
    }
    // Focus moves to "Add requirement group" before a focused card is hidden, so it does not fall
    // to nothing. Hiding takes the card off screen at once; deleteLater frees it after the current
    // event.
    for (RequirementGroupCard* gone : std::as_const(m_cards)) {
        if (gone->isAncestorOf(QApplication::focusWidget()))
            m_addGroup->setFocus();
        m_groupLayout->removeWidget(gone);
        gone->hide();
        gone->deleteLater();
    }
    m_cards = kept;
    // Moves a card only when its layout index differs from its group's position, then has it
    // re-read its group and shows it. A new card is hidden until this show().
    for (int i = 0; i < groups.size(); ++i) {
        RequirementGroupCard* card = m_cards.value(groups.at(i)->id());
        if (m_groupLayout->indexOf(card) != i) {
            m_groupLayout->removeWidget(card);
            m_groupLayout->insertWidget(i, card);
        }
        card->refresh();
        card->show();
    }
    // Exactly one of the group list and the "No requirement groups" box is visible.
    m_groupList->setVisible(!groups.isEmpty());
    m_noGroups->setVisible(groups.isEmpty());
    m_noGroupsText->setText(QStringLiteral("No requirement groups for %1 in %2.")
                                .arg(m_editor.selectedConcentration(), m_editor.activeYear()));
}

// Schedules any earlier dialog for deletion and opens a new one seeded with the selected
// concentration and year. Only acceptance passes the typed name to the editor; cancelling changes
// nothing. m_dialog is a QPointer, so it reads null once the dialog is destroyed.
void DegreeRequirementsSettingsView::requestNewConcentration()
{
    if (m_dialog)
        m_dialog->deleteLater();
    auto* dialog = new NewConcentrationDialog(m_editor.selectedConcentration(), m_editor.activeYear(), this);
    connect(dialog, &QDialog::accepted, this, [this, dialog] {
        m_editor.confirmNewConcentration(dialog->name());
        refresh();
    });
    m_dialog = dialog;
    SheetPresenter::present(dialog);
}

// Passes the injected current year, the same one refreshPickers used for the button's label.
void DegreeRequirementsSettingsView::startNewCohort()
{
    m_editor.startNewCohort(m_currentYear());
    refresh();
}

// Refreshes first so the new group's card exists. If the group is not among the visible ones, the
// lookup gives null and nothing takes focus.
void DegreeRequirementsSettingsView::addRequirementGroup()
{
    RequirementGroup* added = m_editor.addRequirementGroup();
    refresh();
    // The new group's name is ready to be typed.
    if (RequirementGroupCard* card = m_cards.value(added->id())) {
        card->nameField()->setFocus();
        card->nameField()->selectAll();
    }
}

// Null while the content page is shown.
ContentUnavailableView* DegreeRequirementsSettingsView::shownEmptyState() const
{
    return m_pages->currentIndex() == 0 ? m_empty : nullptr;
}

// Empty while the error row is hidden, even if it still holds text.
QString DegreeRequirementsSettingsView::errorText() const
{
    return m_error->isHidden() ? QString() : m_error->text();
}

// Lists cards in layout order. Removed cards are already out of the layout, so they are never
// listed.
QList<RequirementGroupCard*> DegreeRequirementsSettingsView::groupCards() const
{
    QList<RequirementGroupCard*> out;
    for (int i = 0; i < m_groupLayout->count(); ++i) {
        if (auto* c = qobject_cast<RequirementGroupCard*>(m_groupLayout->itemAt(i)->widget()))
            out.append(c);
    }
    return out;
}

// Null while groups are listed.
SurfaceCard* DegreeRequirementsSettingsView::noGroupsBox() const
{
    return m_noGroups->isHidden() ? nullptr : m_noGroups;
}
