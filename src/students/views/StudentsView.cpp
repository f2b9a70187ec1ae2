/*
 * Builds the Students screen: a toolbar, then a splitter whose left pane holds the search field
 * and pickers, the student list or one of three empty states, and a count footer, and whose right
 * pane holds a prompt or the selected student's detail loader. The filters live in m_filters. The
 * search field, the pickers, Reset and the empty states' filter buttons change them only through
 * setFilters(), which writes them back into the widgets and refreshes. refresh() works out the
 * shown students from the store and m_now; it runs on each store change, each selection change and
 * each minute's tick. AppNavigation owns the selection: the list writes to it in
 * listSelectionChanged() and reads it back in syncListSelection(), and m_syncing keeps the two
 * from echoing each other.
 */
#include "students/views/StudentsView.h"

#include "interactions/views/BulkInteractionView.h"
#include "interactions/views/InteractionEditorView.h"
#include "matters/views/MatterEditorView.h"
#include "model/ModelContext.h"
#include "model/Student.h"
#include "shell/AppNavigation.h"
#include "shell/AppSettings.h"
#include "students/StudentDraft.h"
#include "students/views/StudentDetailLoader.h"
#include "students/views/StudentDirectoryRow.h"
#include "students/views/StudentEditorView.h"
#include "ui/AlertBox.h"
#include "ui/ConfirmationBox.h"
#include "ui/ContentUnavailableView.h"
#include "ui/DisplayText.h"
#include "ui/ElidedLabel.h"
#include "ui/FlowLayout.h"
#include "ui/SearchField.h"
#include "ui/SheetPresenter.h"
#include "ui/Symbol.h"
#include "ui/Theme.h"
#include "ui/TypeScale.h"

#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSplitter>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The directory pane's minimum width. fitFilterRow() also uses it when the pane does not exist
// yet.
constexpr int kDirectoryPaneMinimumWidth = 260;
// The filter bar's margin on every side. fitFilterRow() subtracts it twice from the pane's width.
constexpr int kFilterBarMargin = 10;

// Caps a picker's width at what its current text needs, and at most at limit.
void fitToCurrentText(QComboBox* picker, int limit)
{
    // The style sizes a combo box from its text size plus frame, arrow and padding. The option
    // carries only the current text, so the chosen entry is measured, not the widest one.
    QStyleOptionComboBox option;
    option.initFrom(picker);
    option.currentText = picker->currentText();
    option.frame = true;
    const QFontMetrics metrics(picker->font());
    const QSize text(metrics.horizontalAdvance(option.currentText), metrics.height());
    const int width = picker->style()->sizeFromContents(QStyle::CT_ComboBox, &option, text, picker).width();
    // The result is a maximum width, not a fixed one, so the layout can still make the picker
    // narrower.
    picker->setMaximumWidth(std::min(width, limit));
}

QToolButton* toolbarButton(const QString& text, const QString& symbol, const QString& help, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    // Ampersands are doubled so that "Import & Export" shows its "&" instead of turning the next
    // letter into a mnemonic.
    button->setText(QString(text).replace(u'&', QStringLiteral("&&")));
    button->setIcon(Symbol::icon(symbol, parent->palette().color(QPalette::ButtonText)));
    // When the symbol does not exist, the button shows text only and leaves no empty icon space.
    button->setToolButtonStyle(Symbol::exists(symbol) ? Qt::ToolButtonTextBesideIcon
                                                      : Qt::ToolButtonTextOnly);
    button->setAutoRaise(true);
    // As on every screen's toolbar, a click takes the focus, so that a sheet the button opens
    // gives it back here rather than to the list, where an arrow key chooses another student.
    button->setFocusPolicy(Qt::StrongFocus);
    if (!help.isEmpty())
        button->setToolTip(help);
    return button;
}

QLabel* secondaryLabel(const QString& text, qreal scale, QWidget* parent)
{
    // The label is scaled by the given factor (0.85 for the footer count) and drawn in the
    // secondary text colour.
    auto* label = new QLabel(text, parent);
    QFont f = label->font();
    f.setPointSizeF(f.pointSizeF() * scale);
    label->setFont(f);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, Theme::secondary(pal));
    label->setPalette(pal);
    return label;
}

// One entry of an optional-campus picker: the campus's title, tagged with the campus.
void addCampusPickerRow(QComboBox* picker, Campus campus)
{
    // The campus's int value is the item data that the campus handler and syncPickers() look up;
    // "All campuses" is tagged -1 instead.
    picker->addItem(title(campus), int(campus));
}

} // namespace

StudentsView::StudentsView(const ViewEnvironment& environment, QWidget* parent)
    : QWidget(parent)
    , m_context(*environment.context)
    , m_navigation(*environment.navigation)
    , m_now(QDateTime::currentDateTime())
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(buildToolbar());
    outer->addWidget(TypeScale::divider(this));

    auto* split = new QSplitter(Qt::Horizontal, this);
    split->setChildrenCollapsible(false);
    outer->addWidget(split, 1);

    // Left pane: filter bar, list or empty state, footer.
    auto* left = new QWidget(split);
    // The pane's width is held between 260 and 420; the splitter gives any extra room to the
    // detail pane.
    left->setMinimumWidth(kDirectoryPaneMinimumWidth);
    left->setMaximumWidth(420);
    // The filter watches the pane's resizes so the pickers can be refitted to its width.
    left->installEventFilter(this);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->setSpacing(0);
    QWidget* filterBar = buildFilterBar();
    leftLayout->addWidget(filterBar);
    // The pane must be stored before fitFilterRow() runs, or the pickers would be fitted to the
    // 260 fallback instead of the pane.
    m_directoryPane = left;
    fitFilterRow();
    leftLayout->addWidget(TypeScale::divider(left));

    m_leftContent = new QStackedWidget(left);
    m_list = new QListView(m_leftContent);
    m_list->setObjectName(QStringLiteral("studentDirectory"));
    m_list->setFrameShape(QFrame::NoFrame);
    // All rows have the same size, so the view can measure one row instead of every row.
    m_list->setUniformItemSizes(true);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    m_list->setSpacing(2);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_model = new StudentDirectoryModel(this);
    m_list->setModel(m_model);
    m_list->setItemDelegate(new StudentDirectoryRowDelegate(m_list));
    // A selection change in the list becomes a navigation change through listSelectionChanged().
    connect(m_list->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &StudentsView::listSelectionChanged);
    // Return (or Enter) on the focused row opens it, as Space and a click do.
    connect(m_list, &QListView::activated, this, [this](const QModelIndex& index) {
        m_list->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect);
    });
    connect(m_list, &QListView::customContextMenuRequested, this, [this](const QPoint& pos) {
        // A right click off any row shows no menu.
        const QModelIndex index = m_list->indexAt(pos);
        if (!index.isValid())
            return;
        QMenu* menu = rowMenu(index.data(StudentDirectoryModel::IdRole).toUuid(), this);
        // The menu deletes itself when it closes, so each right click builds a new menu for that
        // row's id.
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(m_list->viewport()->mapToGlobal(pos));
    });
    m_leftContent->addWidget(m_list);

    // Three empty states share the stack with the list; refresh() decides which one is shown.
    m_noStudents = new ContentUnavailableView(
        QStringLiteral("No students yet"), QStringLiteral("person.2"),
        QStringLiteral("Add a student to start building your local advising caseload."), m_leftContent);
    QPushButton* emptyAdd = m_noStudents->addAction(QStringLiteral("Add Student"), QStringLiteral("plus"));
    connect(emptyAdd, &QPushButton::clicked, this, &StudentsView::addStudent);
    connect(m_noStudents->addAction(QStringLiteral("Import & Export"), {}, false), &QPushButton::clicked,
            this, [this] { m_navigation.setSection(SidebarSection::importExport); });
    m_leftContent->addWidget(m_noStudents);

    m_noEnrolled = new ContentUnavailableView(
        QStringLiteral("No currently enrolled students"), QStringLiteral("person.2"),
        QStringLiteral("Everyone in this caseload has a different or unrecorded status."), m_leftContent);
    connect(m_noEnrolled->addAction(QStringLiteral("Show all students"), {}, false), &QPushButton::clicked,
            this, [this] {
                // Only the status filter is widened to all statuses; search, campus and attention
                // stay as they are.
                StudentDirectory f = m_filters;
                f.status = StudentStatusFilter::all();
                setFilters(f);
            });
    m_leftContent->addWidget(m_noEnrolled);

    m_noMatch = new ContentUnavailableView(
        QStringLiteral("No matching students"), QStringLiteral("magnifyingglass"),
        QStringLiteral("Try a different name, campus, status, or advising attention filter."), m_leftContent);
    connect(m_noMatch->addAction(QStringLiteral("Reset filters"), {}, false), &QPushButton::clicked, this,
            [this] { setFilters(StudentDirectory{}); });
    m_leftContent->addWidget(m_noMatch);
    leftLayout->addWidget(m_leftContent, 1);
    leftLayout->addWidget(TypeScale::divider(left));

    auto* footer = new QWidget(left);
    auto* footerLayout = new QHBoxLayout(footer);
    footerLayout->setContentsMargins(12, 8, 12, 8);
    m_footerCount = secondaryLabel(QString(), 0.85, footer);
    m_footerCount->setObjectName(QStringLiteral("directoryFooterCount"));
    footerLayout->addWidget(m_footerCount);
    footerLayout->addStretch(1);
    // Shown by refresh() while a student is selected whose row the current filters hide.
    m_hiddenHint = new QLabel(QStringLiteral("Selected hidden by filter"), footer);
    QFont hintFont = m_hiddenHint->font();
    hintFont.setPointSizeF(hintFont.pointSizeF() * 0.78);
    m_hiddenHint->setFont(hintFont);
    QPalette hintPalette = m_hiddenHint->palette();
    // The hint is drawn in the berry colour so it stands out from the secondary count beside it.
    hintPalette.setColor(QPalette::WindowText, Theme::berry.resolve(hintPalette));
    m_hiddenHint->setPalette(hintPalette);
    footerLayout->addWidget(m_hiddenHint);
    leftLayout->addWidget(footer);

    // Right pane: the prompt or the selected student's detail loader.
    m_right = new QStackedWidget(split);
    m_right->setMinimumWidth(420);
    m_selectPrompt = new ContentUnavailableView(
        QStringLiteral("Select a student"), QStringLiteral("person.crop.rectangle.stack"),
        QStringLiteral("Choose a student from the directory to view their profile, advising matters, "
                       "interactions, and degree progress."),
        m_right);
    m_selectPromptAdd = m_selectPrompt->addAction(QStringLiteral("Add Student"), QStringLiteral("plus"));
    connect(m_selectPromptAdd, &QPushButton::clicked, this, &StudentsView::addStudent);
    m_right->addWidget(m_selectPrompt);

    split->addWidget(left);
    split->addWidget(m_right);
    split->setStretchFactor(0, 0);
    split->setStretchFactor(1, 1);
    // The left pane starts at 320 wide, or at its minimum if that were larger, and the detail pane
    // at 800.
    split->setSizes({std::max(320, left->minimumWidth()), 800});

    // Any change in the store redraws the list, the counts and the title.
    connect(&m_context, &ModelContext::changed, this, &StudentsView::refresh);
    connect(&m_navigation, &AppNavigation::selectedStudentIDChanged, this, [this] {
        // The detail pane is swapped before refresh(), so the new loader is in place when the
        // title and list selection update.
        updateDetailPane();
        refresh();
    });
    connect(&m_navigation, &AppNavigation::newStudentRequestedChanged, this,
            &StudentsView::checkNewStudentRequest);

    m_schedule = new QTimer(this);
    // Filtering takes the time into account, so the list is refiltered every minute even when the
    // store has not changed.
    m_schedule->setInterval(60 * 1000);
    connect(m_schedule, &QTimer::timeout, this, [this] { tick(QDateTime::currentDateTime()); });
    m_schedule->start();

    // The status picker is built before the first refresh(), which reads its entries from index 4
    // onward.
    rebuildStatusPicker();
    updateDetailPane();
    refresh();
    // A new-student request made before this screen existed is handled once the event loop runs,
    // after construction has finished.
    QTimer::singleShot(0, this, &StudentsView::checkNewStudentRequest);
}

QWidget* StudentsView::buildToolbar()
{
    auto* bar = new QWidget(this);
    auto* layout = new QHBoxLayout(bar);
    layout->setContentsMargins(14, 8, 10, 8);
    // The selected student's name, shortened with an ellipsis when the actions leave it too
    // little room.
    m_title = new ElidedLabel(bar);
    m_title->setTextFormat(Qt::PlainText);
    // This is the title until refresh() replaces it with the selected student's name.
    m_title->setFullText(QStringLiteral("Students"));
    QFont f = m_title->font();
    f.setPointSizeF(f.pointSizeF() * 1.25);
    f.setBold(true);
    m_title->setFont(f);
    layout->addWidget(m_title, 1);
    m_importExport = toolbarButton(QStringLiteral("Import & Export"), QStringLiteral("arrow.up.arrow.down"),
                                   QStringLiteral("Open CSV Import & Export"), bar);
    connect(m_importExport, &QToolButton::clicked, this,
            [this] { m_navigation.setSection(SidebarSection::importExport); });
    m_bulkActions = toolbarButton(QStringLiteral("Bulk Actions"), QStringLiteral("envelope.badge"),
                                  QStringLiteral("Act on the students matching the current filters"), bar);
    connect(m_bulkActions, &QToolButton::clicked, this, &StudentsView::openBulkActions);
    m_addStudent = toolbarButton(QStringLiteral("Add Student"), QStringLiteral("plus"), {}, bar);
    connect(m_addStudent, &QToolButton::clicked, this, &StudentsView::addStudent);
    layout->addWidget(m_importExport);
    layout->addWidget(m_bulkActions);
    layout->addWidget(m_addStudent);
    return bar;
}

QWidget* StudentsView::buildFilterBar()
{
    auto* bar = new QWidget(this);
    auto* layout = new QVBoxLayout(bar);
    layout->setContentsMargins(kFilterBarMargin, kFilterBarMargin, kFilterBarMargin, kFilterBarMargin);
    layout->setSpacing(8);
    // Each text the field emits replaces only the search part of a copy of the filters.
    m_search =
        new SearchField(QStringLiteral("Name, email, or student ID"), std::chrono::milliseconds(150), bar);
    connect(m_search, &SearchField::textChanged, this, [this](const QString& text) {
        StudentDirectory f = m_filters;
        f.search = text;
        setFilters(f);
    });
    layout->addWidget(m_search);

    // The pickers sit on one line while the pane is wide enough and wrap onto a second one
    // otherwise, so no picker is ever cut short.
    auto* pickers = new QWidget(bar);
    auto* row = new FlowLayout(6, 6, pickers);
    row->setContentsMargins(0, 0, 0, 0);
    // Each picker uses its name as both accessible name and tooltip, at 90% of the default font
    // size.
    const auto smallPicker = [bar](const QString& name) {
        auto* picker = new QComboBox(bar);
        picker->setAccessibleName(name);
        picker->setToolTip(name);
        QFont f = picker->font();
        f.setPointSizeF(f.pointSizeF() * 0.9);
        picker->setFont(f);
        return picker;
    };
    m_campus = smallPicker(QStringLiteral("Campus"));
    m_campus->addItem(QStringLiteral("All campuses"), -1);
    for (Campus campus : allCases<Campus>())
        addCampusPickerRow(m_campus, campus);
    // activated fires only for the user's choice, so syncPickers() setting the index does not come
    // back here. Data -1 means no campus filter.
    connect(m_campus, &QComboBox::activated, this, [this](int index) {
        StudentDirectory f = m_filters;
        const int value = m_campus->itemData(index).toInt();
        f.campus = value < 0 ? std::nullopt : std::optional<Campus>(Campus(value));
        setFilters(f);
    });
    m_status = smallPicker(QStringLiteral("Status"));
    connect(m_status, &QComboBox::activated, this, [this](int index) {
        // The separator's entry in m_statusFilters is empty, so choosing it, or an index outside
        // the list, leaves the filters alone.
        if (index < 0 || index >= m_statusFilters.size() || !m_statusFilters.at(index))
            return;
        StudentDirectory f = m_filters;
        f.status = *m_statusFilters.at(index);
        setFilters(f);
    });
    m_attention = smallPicker(QStringLiteral("Attention"));
    for (StudentAttention attention : allCases<StudentAttention>())
        m_attention->addItem(title(attention), int(attention));
    connect(m_attention, &QComboBox::activated, this, [this](int index) {
        StudentDirectory f = m_filters;
        f.attention = StudentAttention(m_attention->itemData(index).toInt());
        setFilters(f);
    });
    m_reset = new QPushButton(QStringLiteral("Reset"), bar);
    m_reset->setToolTip(QStringLiteral("Back to currently enrolled students"));
    m_reset->setFlat(true);
    // As wide as its text: the style's minimum button width would crowd the pickers.
    m_reset->setFixedWidth(m_reset->fontMetrics().horizontalAdvance(m_reset->text()) + 16);
    connect(m_reset, &QPushButton::clicked, this, [this] { setFilters(StudentDirectory{}); });
    row->addWidget(m_campus);
    row->addWidget(m_status);
    row->addWidget(m_attention);
    row->addWidget(m_reset);
    layout->addWidget(pickers);
    return bar;
}

QList<Student*> StudentsView::allStudents() const
{
    // Every student in the store; an empty list when there are none.
    return m_context.fetchOrEmpty<Student>();
}

void StudentsView::setFilters(const StudentDirectory& filters)
{
    m_filters = filters;
    // The text is written only when it differs, so typing in the field does not write its own text
    // back.
    if (m_search->text() != filters.search)
        m_search->setText(filters.search);
    syncPickers();
    refresh();
    // A new list starts at its top, or at the selected student while it is still listed.
    const auto selected = m_navigation.selectedStudentID();
    const int row = selected ? m_model->rowOf(*selected) : -1;
    if (row >= 0)
        m_list->scrollTo(m_model->index(row), QAbstractItemView::PositionAtCenter);
    else
        m_list->scrollToTop();
}

// Signals are blocked while the picker is rebuilt, so clearing and refilling it does not change
// the filters.
void StudentsView::rebuildStatusPicker()
{
    const QSignalBlocker block(m_status);
    m_status->clear();
    m_statusFilters.clear();
    // m_statusFilters runs in step with the picker's rows: 0 Enrolled, 1 All statuses, 2 the
    // separator (empty), 3 Not recorded (empty status text), then one row per recorded status from
    // 4 on. refresh() relies on that 4.
    m_status->addItem(QStringLiteral("Enrolled"));
    m_statusFilters.append(StudentStatusFilter::currentlyEnrolled());
    m_status->addItem(QStringLiteral("All statuses"));
    m_statusFilters.append(StudentStatusFilter::all());
    m_status->insertSeparator(m_status->count());
    m_statusFilters.append(std::nullopt);
    m_status->addItem(QStringLiteral("Not recorded"));
    m_statusFilters.append(StudentStatusFilter::status(QString()));
    for (const QString& text : statusOptions()) {
        m_status->addItem(text);
        m_statusFilters.append(StudentStatusFilter::status(text));
    }
    // Afterwards the row of the current filter is chosen again in the new list.
    syncPickers();
}

void StudentsView::syncPickers()
{
    {
        const QSignalBlocker block(m_campus);
        // Each picker is set under a signal blocker, so showing the filters does not feed back
        // into them. No campus filter finds the -1 "All campuses" row.
        m_campus->setCurrentIndex(m_campus->findData(m_filters.campus ? int(*m_filters.campus) : -1));
    }
    {
        const QSignalBlocker block(m_status);
        // A chosen exact status that no student has any more shows no entry.
        m_status->setCurrentIndex(int(m_statusFilters.indexOf(std::optional(m_filters.status))));
    }
    {
        const QSignalBlocker block(m_attention);
        m_attention->setCurrentIndex(m_attention->findData(int(m_filters.attention)));
    }
    // Reset is shown only while the filters differ from the default directory.
    m_reset->setVisible(m_filters.isFiltering());
    // A different chosen entry needs a different width, so the row is refitted.
    fitFilterRow();
}

void StudentsView::fitFilterRow()
{
    // Menu-style pickers are as wide as their chosen entry (the popup still fits the widest), but
    // never wider than the pane gives them: longer choices wrap the row onto another line, and
    // the pane (and with it the sidebar and the detail pane) keeps its width whatever is chosen.
    const int paneWidth = m_directoryPane
                              ? std::max(m_directoryPane->width(), m_directoryPane->minimumWidth())
                              : kDirectoryPaneMinimumWidth;
    for (QComboBox* picker : {m_campus, m_status, m_attention})
        fitToCurrentText(picker, paneWidth - 2 * kFilterBarMargin);
}

bool StudentsView::eventFilter(QObject* watched, QEvent* event)
{
    // The watch installed on the directory pane refits the pickers whenever it is resized. The
    // event always goes on to the base class.
    if (watched == m_directoryPane && event->type() == QEvent::Resize)
        fitFilterRow();
    return QWidget::eventFilter(watched, event);
}

QStringList StudentsView::statusOptions() const
{
    // The status texts the current students have, as the picker offers them.
    return studentStatusOptions(allStudents());
}

Student* StudentsView::selectedStudent() const
{
    const auto id = m_navigation.selectedStudentID();
    // Null with no selection, or when the selected id is no longer in the store.
    return id ? m_context.find<Student>(*id) : nullptr;
}

QString StudentsView::navigationTitle() const
{
    const Student* s = selectedStudent();
    // The selected student's name for display, or "Students" when no student is found.
    return s ? displayText(s->fullName()) : QStringLiteral("Students");
}

QList<Student*> StudentsView::shownStudents() const
{
    // The students filtered at the last refresh(), in list order.
    return m_shown;
}

void StudentsView::tick(const QDateTime& now)
{
    // The time comes from the caller, so the moment the filters are judged at is whatever the
    // timer or the caller passes.
    m_now = now;
    refresh();
}

void StudentsView::refresh()
{
    const QList<Student*> all = allStudents();
    QStringList current;
    // The status texts behind rows 4 onward are compared with the store's. The picker is rebuilt
    // only when they differ, not on every refresh.
    for (qsizetype i = 4; i < m_statusFilters.size(); ++i)
        current.append(m_statusFilters.at(i)->statusText());
    if (studentStatusOptions(all) != current)
        rebuildStatusPicker();

    // Filtering uses m_now rather than the clock, so the list stays as of the last tick.
    m_shown = m_filters.filter(all, m_now);
    {
        // m_syncing is set while the model is reset, so the selection changes this causes are not
        // written to navigation as the user's choice.
        const QScopedValueRollback guard(m_syncing, true);
        m_model->setStudents(m_shown, m_now);
    }
    syncListSelection();

    // The checks run in this order: an empty store, then any shown students, then default filters,
    // then a plain mismatch. Ten students with none enrolled and default filters give "No
    // currently enrolled students".
    if (all.isEmpty())
        m_leftContent->setCurrentWidget(m_noStudents);
    else if (!m_shown.isEmpty())
        m_leftContent->setCurrentWidget(m_list);
    else if (!m_filters.isFiltering())
        m_leftContent->setCurrentWidget(m_noEnrolled);
    else
        m_leftContent->setCurrentWidget(m_noMatch);

    // For example, "3 of 12 students".
    m_footerCount->setText(QStringLiteral("%1 of %2 students").arg(m_shown.size()).arg(all.size()));
    const auto selected = m_navigation.selectedStudentID();
    m_hiddenHint->setVisible(selected && m_model->rowOf(*selected) < 0);
    // The prompt's Add button appears only while the store has no students.
    m_selectPromptAdd->setVisible(all.isEmpty());
    m_bulkActions->setEnabled(!m_shown.isEmpty());

    const QString title = navigationTitle();
    // The title and window title change, and titleChanged is emitted, only when the text really
    // changes.
    if (m_title->fullText() != title) {
        m_title->setFullText(title);
        setWindowTitle(title);
        emit titleChanged(title);
    }
}

void StudentsView::openBulkActions()
{
    // Only one bulk sheet can be open; a second click brings it to the front.
    if (m_bulkSheet) {
        m_bulkSheet->raise();
        m_bulkSheet->activateWindow();
        return;
    }
    // The students that match the filters at this very moment, not at the last redraw.
    const QList<Student*> students = m_filters.filter(allStudents(), QDateTime::currentDateTime());
    // When nothing matches, no sheet is opened.
    if (students.isEmpty())
        return;
    m_bulkSheet = openBulkInteractionSheet(this, m_context, students, AppSettings::advisorName());
}

void StudentsView::syncListSelection()
{
    // The selected row is set or cleared here; m_syncing keeps listSelectionChanged() from writing
    // it back to navigation.
    const QScopedValueRollback guard(m_syncing, true);
    const auto selected = m_navigation.selectedStudentID();
    const int row = selected ? m_model->rowOf(*selected) : -1;
    // When the selected student is not listed, the list shows no selection, but navigation keeps
    // the id.
    if (row < 0) {
        m_list->selectionModel()->clearSelection();
        return;
    }
    const QModelIndex index = m_model->index(row);
    m_list->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect);
    // The current index moves without changing the selection, so arrow keys continue from the
    // selected row.
    m_list->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
}

void StudentsView::listSelectionChanged()
{
    // Changes made by refresh() or syncListSelection() are ignored here.
    if (m_syncing)
        return;
    const QModelIndexList rows = m_list->selectionModel()->selectedIndexes();
    // The list allows a single selection. No selection clears the navigation's student; otherwise
    // the first selected row's id becomes it.
    if (rows.isEmpty())
        m_navigation.setSelectedStudentID(std::nullopt);
    else
        m_navigation.setSelectedStudentID(rows.first().data(StudentDirectoryModel::IdRole).toUuid());
}

QWidget* StudentsView::detailPane() const
{
    return m_right->currentWidget();
}

ContentUnavailableView* StudentsView::shownEmptyState() const
{
    // Null while the list itself is shown, because the list is not an empty-state view.
    return qobject_cast<ContentUnavailableView*>(m_leftContent->currentWidget());
}

void StudentsView::updateDetailPane()
{
    const auto selected = m_navigation.selectedStudentID();
    // The current loader is kept only when it shows the selected id; otherwise it leaves the stack
    // and is deleted later.
    if (m_loader && (!selected || m_loader->id() != *selected)) {
        m_right->removeWidget(m_loader);
        m_loader->deleteLater();
        m_loader = nullptr;
    }
    // With no selection, the prompt is shown.
    if (!selected) {
        m_right->setCurrentWidget(m_selectPrompt);
        return;
    }
    if (!m_loader) {
        // A fresh detail screen for every selection, so it starts on its first tab.
        m_loader = new StudentDetailLoader(&m_context, *selected, m_right);
        m_right->addWidget(m_loader);
    }
    m_right->setCurrentWidget(m_loader);
}

QMenu* StudentsView::rowMenu(const QUuid& id, QWidget* parent)
{
    auto* menu = new QMenu(parent);
    const QColor ink = menu->palette().color(QPalette::Text);
    QAction* log =
        menu->addAction(Symbol::icon(u"square.and.pencil", ink), QStringLiteral("Log Interaction…"));
    // Each action captures the student's id, not the row, so it still acts on that student if the
    // list changes while the menu is open.
    connect(log, &QAction::triggered, this, [this, id] { logInteraction(id); });
    QAction* matter = menu->addAction(Symbol::icon(u"checklist", ink), QStringLiteral("New Matter…"));
    connect(matter, &QAction::triggered, this, [this, id] { newMatter(id); });
    QAction* capstone =
        menu->addAction(Symbol::icon(u"graduationcap", ink), QStringLiteral("Capstone Details…"));
    connect(capstone, &QAction::triggered, this, [this, id] { editCapstone(id); });
    menu->addSeparator();
    // Deletion sits after a separator, with its icon in red.
    QAction* remove = menu->addAction(Symbol::icon(u"trash", Theme::red.resolve(menu->palette())),
                                      QStringLiteral("Delete Student"));
    connect(remove, &QAction::triggered, this, [this, id] { requestDeletion(id); });
    return menu;
}

void StudentsView::logInteraction(const QUuid& id)
{
    // The student may have been deleted since the menu opened. An editor that is already open is
    // closed, so only one remains.
    if (!m_context.find<Student>(id))
        return;
    if (m_interactionEditor)
        m_interactionEditor->close();
    m_interactionEditor = openNewInteractionEditor(this, m_context, id, QDateTime::currentDateTime());
}

void StudentsView::newMatter(const QUuid& id)
{
    const Student* student = m_context.find<Student>(id);
    if (!student)
        return;
    if (m_matterEditor)
        m_matterEditor->close();
    // The new matter starts in the "other" category, with no existing matter passed.
    m_matterEditor = openMatterEditor(this, m_context, student, nullptr, MatterCategory::other);
}

void StudentsView::editCapstone(const QUuid& id)
{
    if (!m_context.find<Student>(id))
        return;
    if (m_capstoneEditor)
        m_capstoneEditor->close();
    // Like the other editors, any capstone sheet already open is closed before a new one is
    // opened.
    m_capstoneEditor = openCapstoneDetails(this, m_context, id);
}

void StudentsView::requestDeletion(const QUuid& id)
{
    const Student* s = m_context.find<Student>(id);
    if (!s)
        return;
    // A confirmation already open is replaced by the new one.
    if (m_confirmation)
        m_confirmation->deleteLater();
    // The confirm button reads "Delete " followed by the student's full name; clicking it calls
    // deleteStudent() with the captured id.
    AlertBox* box = makeConfirmationBox(QStringLiteral("Delete student?"),
                                        QStringLiteral("This permanently deletes the student and their "
                                                       "linked advising, interaction, and academic records."),
                                        QStringLiteral("Delete ") + s->fullName(), this);
    connect(confirmationAction(box), &QPushButton::clicked, this, [this, id] { deleteStudent(id); });
    m_confirmation = box;
    // Shown as a sheet is, so the focus it gives back stays on the page.
    SheetPresenter::present(box);
}

void StudentsView::deleteStudent(const QUuid& id)
{
    // On failure a window-modal warning shows the error's text and deletes itself on close,
    // replacing any earlier error alert.
    if (auto saved = StudentEditing::remove(m_context, id); !saved) {
        if (m_errorAlert)
            m_errorAlert->deleteLater();
        auto* alert = new AlertBox(QMessageBox::Warning, QStringLiteral("Unable to delete student"),
                                   QStringLiteral("Unable to delete student"), saved.error().text(), this,
                                   QMessageBox::Ok);
        alert->setAttribute(Qt::WA_DeleteOnClose);
        alert->setWindowModality(Qt::WindowModal);
        m_errorAlert = alert;
        alert->open();
    } else if (m_navigation.selectedStudentID() == id) {
        m_navigation.setSelectedStudentID(std::nullopt);
    }
    // refresh() runs after either outcome, so the counts and the list match the store.
    refresh();
}

void StudentsView::addStudent()
{
    // The navigation is held through a QPointer, so a save reported after it is gone selects
    // nothing. Otherwise the new student becomes the selection.
    openStudentEditor(this, m_context, std::nullopt,
                      [nav = QPointer<AppNavigation>(&m_navigation)](const QUuid& id) {
                          if (nav)
                              nav->setSelectedStudentID(id);
                      });
}

void StudentsView::checkNewStudentRequest()
{
    // Called on the navigation's signal and once after construction. The flag is cleared after the
    // editor opens, so each request opens one editor.
    if (!m_navigation.newStudentRequested())
        return;
    addStudent();
    m_navigation.setNewStudentRequested(false);
}
