#include "interactions/views/NeedsContactView.h"

#include "interactions/views/FormParts.h"
#include "interactions/views/InteractionEditorView.h"
#include "interactions/views/NeedsContactRow.h"
#include "model/ModelContext.h"
#include "model/Student.h"
#include "model/TextRules.h"
#include "ui/SearchField.h"
#include "ui/SurfaceCard.h"
#include "ui/ToggleSwitch.h"
#include "ui/TypeScale.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace InteractionForm;
using namespace std::chrono_literals;

namespace {

// Whether w, or a widget between it and root, was hidden on purpose (new rows count as shown:
// their layout shows them once the event loop runs).
bool hiddenUnder(const QWidget* w, const QWidget* root)
{
    for (; w && w != root; w = w->parentWidget()) {
        if (w->isHidden() && w->testAttribute(Qt::WA_WState_ExplicitShowHide))
            return true;
    }
    return false;
}

// The widget that Tab reaches after from inside root: the next one in the focus chain that takes
// focus by Tab, is enabled and is not hidden under root.
QWidget* nextTabStop(QWidget* from, QWidget* root)
{
    for (QWidget* w = from->nextInFocusChain(); w && w != from; w = w->nextInFocusChain()) {
        if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && root->isAncestorOf(w) &&
            !hiddenUnder(w, root))
            return w;
    }
    return nullptr;
}

constexpr int listMaximumWidth = 960;

QLabel* sectionHeader()
{
    auto* label = new QLabel;
    label->setTextFormat(Qt::PlainText);
    scaleFont(label, 0.92, true);
    dim(label);
    label->setContentsMargins(12, 0, 0, 0);
    return label;
}

QFrame* rowDivider()
{
    QFrame* line = TypeScale::divider(nullptr, 0.1);
    line->setFixedHeight(1);
    line->setContentsMargins(12, 0, 0, 0);
    return line;
}

SurfaceCard* listCard()
{
    auto* card = new SurfaceCard(std::nullopt, std::nullopt, 4);
    card->contentLayout()->setSpacing(0);
    return card;
}

// The rows' content, to tell whether a drawing changed anything shown.
QString rowSignature(const Student& student, const ContactStatus& status, bool overdue)
{
    QStringList parts{uuidText(student.id()), student.fullName(), needsContactSubtitle(student)};
    if (overdue)
        parts << lastQualifyingContactText(status) << dueText(status);
    return parts.join(QChar(0x1F));
}

} // namespace

NeedsContactView::NeedsContactView(ModelContext& context, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
    , m_clock(&QDateTime::currentDateTime)
    , m_searchField(new SearchField(QStringLiteral("Search students"), 150ms))
    , m_includeSwitch(new ToggleSwitch(QStringLiteral("Include students not currently enrolled")))
    , m_overdueHeader(sectionHeader())
    , m_overdueCard(listCard())
    , m_overdueLayout(nullptr)
    , m_noOverdueLine(new QWidget)
    , m_noOverdue(new QLabel)
    , m_clearSearch(linkButton(QStringLiteral("Clear search")))
    , m_footerLine(new QWidget)
    , m_footer(new QLabel)
    , m_showThem(linkButton(QStringLiteral("Show them")))
    , m_pausedSection(new QWidget)
    , m_pausedHeader(sectionHeader())
    , m_pausedLayout(nullptr)
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    // Title and the switch.
    auto* toolbar = new QWidget;
    auto* toolbarRow = new QHBoxLayout(toolbar);
    toolbarRow->setContentsMargins(14, 8, 14, 8);
    auto* title = new QLabel(QStringLiteral("Needs Contact"));
    title->setTextFormat(Qt::PlainText);
    scaleFont(title, 1.25, true);
    toolbarRow->addWidget(title);
    toolbarRow->addStretch(1);
    toolbarRow->addWidget(m_includeSwitch);
    outer->addWidget(toolbar);

    auto* searchBar = new QWidget;
    auto* searchRow = new QHBoxLayout(searchBar);
    searchRow->setContentsMargins(14, 0, 14, 10);
    m_searchField->setMaximumWidth(320);
    m_searchField->setMinimumWidth(220);
    searchRow->addWidget(m_searchField, 1);
    searchRow->addStretch(1);
    outer->addWidget(searchBar);
    outer->addWidget(TypeScale::divider());

    // The list: the overdue section, always, then the paused one when it has students.
    auto* page = new QWidget;
    auto* centring = new QHBoxLayout(page);
    centring->setContentsMargins(0, 0, 0, 0);
    auto* column = new QWidget;
    column->setMaximumWidth(listMaximumWidth);
    centring->addWidget(column, 1);
    auto* list = new QVBoxLayout(column);
    list->setContentsMargins(20, 16, 20, 20);
    list->setSpacing(6);

    list->addWidget(m_overdueHeader);
    auto* noOverdueRow = new QHBoxLayout(m_noOverdueLine);
    noOverdueRow->setContentsMargins(12, 10, 12, 10);
    noOverdueRow->setSpacing(6);
    m_noOverdue->setTextFormat(Qt::PlainText);
    dim(m_noOverdue);
    noOverdueRow->addWidget(m_noOverdue);
    noOverdueRow->addWidget(m_clearSearch);
    noOverdueRow->addStretch(1);
    m_overdueCard->addContent(m_noOverdueLine);
    auto* overdueRows = new QWidget;
    m_overdueLayout = new QVBoxLayout(overdueRows);
    m_overdueLayout->setContentsMargins(0, 0, 0, 0);
    m_overdueLayout->setSpacing(0);
    m_overdueCard->addContent(overdueRows);
    list->addWidget(m_overdueCard);

    auto* footerRow = new QHBoxLayout(m_footerLine);
    footerRow->setContentsMargins(12, 0, 12, 0);
    footerRow->setSpacing(6);
    m_footer->setTextFormat(Qt::PlainText);
    scaleFont(m_footer, 0.9);
    dim(m_footer);
    scaleFont(m_showThem, 0.9);
    footerRow->addWidget(m_footer);
    footerRow->addWidget(m_showThem);
    footerRow->addStretch(1);
    list->addWidget(m_footerLine);

    auto* pausedColumn = new QVBoxLayout(m_pausedSection);
    pausedColumn->setContentsMargins(0, 18, 0, 0);
    pausedColumn->setSpacing(6);
    pausedColumn->addWidget(m_pausedHeader);
    SurfaceCard* pausedCard = listCard();
    auto* pausedRows = new QWidget;
    m_pausedLayout = new QVBoxLayout(pausedRows);
    m_pausedLayout->setContentsMargins(0, 0, 0, 0);
    m_pausedLayout->setSpacing(0);
    pausedCard->addContent(pausedRows);
    pausedColumn->addWidget(pausedCard);
    list->addWidget(m_pausedSection);
    list->addStretch(1);

    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setWidget(page);
    outer->addWidget(scroll, 1);

    connect(m_searchField, &SearchField::textChanged, this, &NeedsContactView::searchChanged);
    connect(m_includeSwitch, &QCheckBox::toggled, this, &NeedsContactView::setIncludeNotEnrolled);
    connect(m_clearSearch, &QPushButton::clicked, this, &NeedsContactView::clearSearch);
    connect(m_showThem, &QPushButton::clicked, this, [this] { setIncludeNotEnrolled(true); });

    m_timer.setInterval(60s);
    connect(&m_timer, &QTimer::timeout, this, &NeedsContactView::refresh);
    m_timer.start();
    connect(&m_context, &ModelContext::changed, this, &NeedsContactView::refresh);
    refresh();
}

void NeedsContactView::setClock(std::function<QDateTime()> clock)
{
    m_clock = std::move(clock);
    refresh();
}

void NeedsContactView::searchChanged(const QString& text)
{
    if (text == m_search)
        return;
    m_search = text;
    refresh();
}

void NeedsContactView::clearSearch()
{
    m_searchField->setText(QString());
    searchChanged(QString());
}

void NeedsContactView::setIncludeNotEnrolled(bool include)
{
    if (m_includeSwitch->isChecked() != include)
        m_includeSwitch->setChecked(include); // comes back here through toggled()
    if (include == m_includeNotEnrolled)
        return;
    m_includeNotEnrolled = include;
    refresh();
}

void NeedsContactView::refresh()
{
    m_now = m_clock();
    m_lists = needsContactLists(m_context.fetchOrEmpty<Student>(), m_now,
                                ContactStatus::thresholdMonthsSetting(), m_search, m_includeNotEnrolled);

    m_overdueHeader->setText(overdueSectionTitle(m_lists.overdue.size()));
    m_noOverdueLine->setVisible(m_lists.overdue.isEmpty());
    m_noOverdue->setText(noOverdueText(m_search));
    m_clearSearch->setVisible(!m_search.trimmed().isEmpty());

    const QString hidden = hiddenOverdueText(m_lists.hiddenOverdueCount);
    m_footer->setText(hidden.isEmpty() ? includingNotEnrolledText(m_includeNotEnrolled) : hidden);
    m_showThem->setVisible(!hidden.isEmpty());
    m_footerLine->setVisible(!m_footer->text().isEmpty());

    m_pausedHeader->setText(pausedSectionTitle(m_lists.paused.size()));
    m_pausedSection->setVisible(!m_lists.paused.isEmpty());

    QStringList shown;
    shown.reserve(m_lists.overdue.size() + m_lists.paused.size() + 1);
    for (const Student* student : std::as_const(m_lists.overdue))
        shown.append(rowSignature(*student, m_lists.status(*student), true));
    shown.append(QString()); // between the lists
    for (const Student* student : std::as_const(m_lists.paused))
        shown.append(rowSignature(*student, m_lists.status(*student), false));
    if (shown != m_shownRows) {
        m_shownRows = shown;
        rebuildRows();
    }
}

void NeedsContactView::rebuildRows()
{
    // The focused row (or its "Log contact") gets the focus back in the new rows.
    std::optional<QUuid> focusedStudent;
    bool focusedLog = false;
    if (QWidget* focus = QApplication::focusWidget()) {
        for (QWidget* w = focus; w && w != this; w = w->parentWidget()) {
            if (auto* row = qobject_cast<NeedsContactRow*>(w)) {
                focusedStudent = row->studentID();
                focusedLog = focus == row->logButton();
                break;
            }
        }
    }

    clearRows(m_overdueRows);
    clearRows(m_pausedRows);
    // New rows join the end of the focus chain in the order they are made: with the footer's link
    // moved there between the two lists, the chain already reads as the screen does, and
    // updateTabOrder() has little to move.
    for (Student* student : std::as_const(m_lists.overdue))
        m_overdueRows.append(addRow(*student, true, m_overdueLayout));
    QWidget::setTabOrder(m_overdueRows.isEmpty() ? m_clearSearch : m_overdueRows.last()->logButton(),
                         m_showThem);
    for (Student* student : std::as_const(m_lists.paused))
        m_pausedRows.append(addRow(*student, false, m_pausedLayout));
    // The scroll area takes focus too: it goes after the rows, not between the filters and them.
    if (auto* scroll = findChild<QScrollArea*>(QString(), Qt::FindDirectChildrenOnly))
        QWidget::setTabOrder(m_pausedRows.isEmpty() ? static_cast<QWidget*>(m_showThem) : m_pausedRows.last(),
                             scroll);
    updateTabOrder();

    if (!focusedStudent)
        return;
    for (const QList<NeedsContactRow*>* rows : {&m_overdueRows, &m_pausedRows}) {
        for (NeedsContactRow* row : *rows) {
            if (row->studentID() != *focusedStudent)
                continue;
            if (focusedLog && row->logButton())
                row->logButton()->setFocus(Qt::OtherFocusReason);
            else
                row->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
}

void NeedsContactView::updateTabOrder()
{
    // Top to bottom as the screen reads: the search, the switch, then each row followed by its
    // "Log contact", the footer's link and the paused rows.
    QList<QWidget*> chain{m_searchField->lineEdit(), m_includeSwitch, m_clearSearch};
    for (NeedsContactRow* row : std::as_const(m_overdueRows)) {
        chain.append(row);
        chain.append(row->logButton());
    }
    chain.append(m_showThem);
    for (NeedsContactRow* row : std::as_const(m_pausedRows))
        chain.append(row);
    // Each setTabOrder walks the focus chain past the widgets it moved before: only the pairs not
    // yet in order are set, so that a long list costs one walk of the chain.
    for (qsizetype i = 1; i < chain.size(); ++i) {
        if (nextTabStop(chain.at(i - 1), this) != chain.at(i))
            QWidget::setTabOrder(chain.at(i - 1), chain.at(i));
    }
}

void NeedsContactView::clearRows(QList<NeedsContactRow*>& rows)
{
    QVBoxLayout* layout = &rows == &m_overdueRows ? m_overdueLayout : m_pausedLayout;
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    rows.clear();
}

NeedsContactRow* NeedsContactView::addRow(Student& student, bool overdue, QVBoxLayout* layout)
{
    if (layout->count() > 0) {
        QFrame* line = rowDivider();
        layout->addWidget(line);
        line->show();
    }
    auto* row = new NeedsContactRow(student, m_lists.status(student),
                                    overdue ? NeedsContactRow::Kind::overdue : NeedsContactRow::Kind::paused);
    connect(row, &NeedsContactRow::activated, this,
            [this](const QUuid& id) { emit openStudentRequested(StudentRoute{id}); });
    connect(row, &NeedsContactRow::logRequested, this, &NeedsContactView::logContact);
    layout->addWidget(row);
    row->show(); // at once, not on the next turn, so that it can take the focus
    return row;
}

void NeedsContactView::logContact(const QUuid& studentID)
{
    if (m_sheet) {
        m_sheet->raise();
        m_sheet->activateWindow();
        return;
    }
    if (!m_context.find<Student>(studentID))
        return;
    m_loggingTarget = studentID;
    m_sheet = openNewInteractionEditor(this, m_context, studentID, m_clock());
    connect(m_sheet, &QDialog::finished, this, [this] { m_loggingTarget.reset(); });
}

std::optional<QUuid> NeedsContactView::loggingTarget() const
{
    return m_sheet ? m_loggingTarget : std::nullopt;
}
