/*
 * Builds one advising matter's card and keeps it in step with the store. The constructor lays out
 * the fixed header and connects ModelContext::changed to refresh. refresh looks the matter up
 * again by id, resets the status menu every time, and rebuilds the body only when signature
 * differs from the last one. rebuildBody builds a new body off-screen, swaps it in, and gives
 * keyboard focus back to the same or a neighbouring control. Each action finds its matter or task
 * again by id, checks that the task belongs to this matter, saves at once, and shows any failure
 * in a window-modal alert.
 */
#include "matters/views/MatterCard.h"

#include "matters/MatterActions.h"
#include "matters/MatterOrder.h"
#include "matters/MatterTexts.h"
#include "matters/TaskReminders.h"
#include "matters/views/MatterEditorView.h"
#include "matters/views/MatterTaskRow.h"
#include "matters/views/MatterViewParts.h"
#include "matters/views/TaskEditorView.h"
#include "model/Advising.h"
#include "model/ModelContext.h"
#include "model/Student.h"
#include "model/TextRules.h"
#include "shell/AppFolders.h"
#include "ui/AlertBox.h"
#include "ui/ConfirmationBox.h"
#include "ui/ControlIdentity.h"
#include "ui/DisclosureGroup.h"
#include "ui/DisplayText.h"
#include "ui/FocusRing.h"
#include "ui/LiteralText.h"
#include "ui/SheetPresenter.h"
#include "ui/Symbol.h"
#include "ui/TypeScale.h"
#include "ui/WrappingLabel.h"

#include <QActionGroup>
#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace MatterViewParts;

namespace {

// Makes a borderless flat button that takes only its text's width and aligns that text left, so
// the student's name reads as a link. The pointing-hand cursor marks it as clickable.
QPushButton* linkButton(QWidget* parent)
{
    auto* button = new QPushButton(parent);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    button->setStyleSheet(QStringLiteral("QPushButton { border: none; padding: 0px; text-align: left; }"));
    return button;
}

// Resolves the theme's teal against the button's current palette. changeEvent calls this again on
// palette changes, so the colour is recomputed rather than fixed at construction.
void paintLink(QPushButton* button)
{
    QPalette pal = button->palette();
    pal.setColor(QPalette::ButtonText, Theme::teal.resolve(pal));
    button->setPalette(pal);
}

} // namespace

// The reminders folder starts as the application's folder, and setRemindersFolder can replace it
// before an export.
MatterCard::MatterCard(ModelContext& context, const QUuid& matterID, bool showsStudentLink, QWidget* parent)
    : SurfaceCard(std::nullopt, std::nullopt, 16, parent)
    , m_context(context)
    , m_matterID(matterID)
    , m_showsStudentLink(showsStudentLink)
    , m_remindersFolder(AppFolders::remindersFolder())
{
    setObjectName(QStringLiteral("matterCard-") + uuidText(matterID));
    markRecord(this, matterID);

    // Header: texts, then the status menu, "Edit" and the actions menu.
    auto* header = new QWidget;
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(0, 0, 0, 0);
    headerRow->setSpacing(10);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    // The header texts start empty; the refresh at the end of the constructor fills them.
    m_title = wrappingLabel(QString(), 1.1, QFont::DemiBold);
    m_title->setTextInteractionFlags(Qt::TextSelectableByMouse);
    texts->addWidget(m_title);
    m_opened = wrappingLabel(QString(), 0.85);
    makeSecondary(m_opened);
    texts->addWidget(m_opened);
    m_studentLink = linkButton(header);
    paintLink(m_studentLink);
    texts->addWidget(m_studentLink, 0, Qt::AlignLeading);
    // One line, shortened to the card's width: a name longer than the pane never pushes the
    // status menu, Edit and the actions out of view.
    m_studentName = new ElidedLabel(header);
    QFont nameFont = m_studentName->font();
    nameFont.setPointSizeF(nameFont.pointSizeF() * 0.95);
    m_studentName->setFont(nameFont);
    makeSecondary(m_studentName);
    texts->addWidget(m_studentName);
    // Stretch 1 gives the texts column all the spare width, so the buttons keep their size hints.
    headerRow->addLayout(texts, 1);

    // A menu rather than a stepping picker: each choice is saved with a history entry at once.
    m_status = new QPushButton(header);
    m_status->setAccessibleName(QStringLiteral("Status"));
    m_status->setToolTip(QStringLiteral("Status"));
    m_statusMenu = new QMenu(m_status);
    // The action group makes the checked status exclusive. Each action stores its status as int
    // data, so refresh can tick the stored one by comparing numbers.
    auto* statuses = new QActionGroup(m_statusMenu);
    for (const MatterStatus status : allCases<MatterStatus>()) {
        QAction* action = m_statusMenu->addAction(::title(status));
        action->setCheckable(true);
        action->setData(int(status));
        statuses->addAction(action);
        // The status is captured by value, so each action applies its own case.
        connect(action, &QAction::triggered, this, [this, status] { applyStatus(status); });
    }
    m_status->setMenu(m_statusMenu);
    // As wide as the longest status, so that the header does not move when the status changes.
    int widest = 0;
    // Measures the button's size hint with each status title in turn. The text is left at the last
    // title until refresh sets the stored status.
    for (const MatterStatus status : allCases<MatterStatus>()) {
        m_status->setText(::title(status));
        widest = std::max(widest, m_status->sizeHint().width());
    }
    m_status->setMinimumWidth(widest);
    headerRow->addWidget(m_status, 0, Qt::AlignTop);
    m_edit = new QPushButton(QStringLiteral("Edit"), header);
    m_edit->setAccessibleName(QStringLiteral("Edit matter"));
    headerRow->addWidget(m_edit, 0, Qt::AlignTop);
    m_actions = symbolButton(QStringLiteral("ellipsis.circle"), QStringLiteral("Matter actions"), header);
    m_actions->setPopupMode(QToolButton::InstantPopup);
    // Hides the tool button's menu arrow, so only the ellipsis symbol shows.
    m_actions->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; width: 0px; }"));
    m_menu = new QMenu(m_actions);
    const QColor ink = m_menu->palette().color(QPalette::Text);
    connect(m_menu->addAction(Symbol::icon(u"pencil", ink), QStringLiteral("Edit matter…")),
            &QAction::triggered, this, &MatterCard::editMatter);
    connect(m_menu->addAction(Symbol::icon(u"plus", ink), QStringLiteral("Add task…")), &QAction::triggered,
            this, &MatterCard::addTask);
    m_menu->addSeparator();
    connect(m_menu->addAction(Symbol::icon(u"trash", Theme::red.resolve(m_menu->palette())),
                              QStringLiteral("Delete matter…")),
            &QAction::triggered, this, &MatterCard::requestMatterDeletion);
    m_actions->setMenu(m_menu);
    headerRow->addWidget(m_actions, 0, Qt::AlignTop);
    addContent(header);

    connect(m_edit, &QPushButton::clicked, this, &MatterCard::editMatter);
    // The matter is read at click time. Nothing is emitted when the matter is gone or has no
    // student.
    connect(m_studentLink, &QPushButton::clicked, this, [this] {
        if (const AdvisingMatter* m = matter(); m && m->student())
            emit openStudentRequested(StudentRoute{m->student()->id()});
    });
    // Every store change calls refresh, and the signature check keeps changes to other records
    // from rebuilding the body.
    connect(&m_context, &ModelContext::changed, this, &MatterCard::refresh);
    refresh();
}

// Returns null once the matter is deleted, and every caller checks for that before acting.
AdvisingMatter* MatterCard::matter() const
{
    return m_context.find<AdvisingMatter>(m_matterID);
}

// Each record goes in as its address and revision, and each list goes in after its count. Adding,
// removing, replacing or editing the student, an event or a task therefore changes the list. For
// example, a matter with no student, no events and one task gives [revision, today's Julian day,
// 0, 1, task address, task revision].
QList<quint64> MatterCard::signature(const AdvisingMatter& matter) const
{
    // Everything the card draws, and the day (overdue marks change at midnight).
    QList<quint64> sig{matter.revision(), quint64(QDate::currentDate().toJulianDay())};
    if (const Student* s = matter.student())
        sig << quint64(quintptr(s)) << s->revision();
    sig << quint64(matter.events().size());
    for (const MatterEvent* e : matter.events())
        sig << quint64(quintptr(e)) << e->revision();
    sig << quint64(matter.tasks().size());
    for (const AdvisingTask* t : matter.tasks())
        sig << quint64(quintptr(t)) << t->revision();
    return sig;
}

void MatterCard::refresh()
{
    const AdvisingMatter* m = matter();
    if (!m)
        return; // deleted: the screen drops the card
    // The menu always shows the stored status, also after a refused change.
    m_status->setText(::title(m->status()));
    for (QAction* action : m_statusMenu->actions())
        action->setChecked(action->data().toInt() == int(m->status()));
    const QList<quint64> sig = signature(*m);
    // With an equal signature, the header texts and body are left alone, so focus and the widgets
    // inside stay untouched.
    if (sig == m_signature)
        return;
    m_signature = sig;

    m_title->setText(matterDisplayTitle(m->title()));
    m_opened->setText(matterOpenedLine(*m));
    const Student* student = m->student();
    const QString name = student ? student->fullName() : QString();
    m_studentLink->setText(literalAmpersands(name));
    m_studentLink->setAccessibleName(name);
    m_studentLink->setToolTip(student ? displayText(QStringLiteral("Open ") + name) : QString());
    // With a student, exactly one of the link and the plain label shows; without one, neither
    // shows.
    m_studentLink->setVisible(student && m_showsStudentLink);
    m_studentName->setFullText(name);
    m_studentName->setVisible(student && !m_showsStudentLink);
    rebuildBody(*m);
}

// Rebuilds everything below the header from the matter, while refresh updates the header itself.
// The previous body's widgets are replaced as a whole, so the member pointers to them are reset
// and refilled on each call.
void MatterCard::rebuildBody(const AdvisingMatter& matter)
{
    // Keyboard focus inside the body moves to the same control of the new rows, else to the
    // neighbour that took its place (ControlTrace's rule, within the card).
    QString focusedName;
    std::optional<ControlTrace> focusedTrace;
    bool focusShowed = false;
    // A control counts as a tab stop when it is visible within the card, enabled, accepts Tab
    // focus and has no focus proxy.
    const ControlTrace::Accept takesTab = [this](const QWidget* w) {
        return w->isVisibleTo(this) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) &&
               !w->focusProxy();
    };
    // Only focus inside the old body is tracked; focus in the header is not touched by the
    // rebuild.
    if (QWidget* focused = focusWidget(); focused && m_body && m_body->isAncestorOf(focused)) {
        focusedName = focused->objectName();
        focusedTrace = ControlTrace::of(focused, this, takesTab);
        // Records whether the focused control was at least partly on screen. Only then is its
        // replacement brought into view.
        focusShowed = !focused->visibleRegion().isEmpty();
    }

    // The new body is built apart and put in place in one step: widgets added one by one to a
    // shown card would each lay out the whole list around it.
    QWidget* oldBody = m_body;
    m_body = new QWidget;
    m_bodyLayout = new QVBoxLayout(m_body);
    m_bodyLayout->setContentsMargins(0, 0, 0, 0);
    m_bodyLayout->setSpacing(12);
    // These are cleared before building, so groups absent this time (no summary, outcome, links or
    // history) read as null through the accessors.
    m_summary = m_outcome = m_tasksHeader = m_noTasks = nullptr;
    m_addTask = nullptr;
    m_rows.clear();
    m_links = m_history = nullptr;

    if (!matter.summary().isEmpty()) {
        m_summary = wrappingLabel(matter.summary());
        m_summary->setTextInteractionFlags(Qt::TextSelectableByMouse);
        m_bodyLayout->addWidget(m_summary);
    }
    if (!matter.outcome().isEmpty()) {
        auto* row = new QWidget;
        auto* rowLayout = new QHBoxLayout(row);
        rowLayout->setContentsMargins(0, 0, 0, 0);
        rowLayout->setSpacing(12);
        QLabel* name = label(QStringLiteral("Outcome"), 1.0, QFont::Medium);
        makeSecondary(name);
        rowLayout->addWidget(name, 0, Qt::AlignTop);
        m_outcome = wrappingLabel(matter.outcome());
        m_outcome->setTextInteractionFlags(Qt::TextSelectableByMouse);
        rowLayout->addWidget(m_outcome, 1);
        m_bodyLayout->addWidget(row);
    }

    // Tasks.
    auto* tasks = new QWidget;
    // Its last task gone, the focus stays with the tasks ("Add task").
    markList(tasks, u"matterTasks");
    auto* tasksLayout = new QVBoxLayout(tasks);
    tasksLayout->setContentsMargins(0, 0, 0, 0);
    tasksLayout->setSpacing(8);
    auto* tasksHeaderRow = new QHBoxLayout;
    m_tasksHeader = label(tasksHeaderText(matter.tasks().size()), 0.95, QFont::DemiBold);
    tasksHeaderRow->addWidget(m_tasksHeader);
    tasksHeaderRow->addStretch(1);
    m_addTask = new QPushButton(Symbol::icon(u"plus", palette().color(QPalette::ButtonText)),
                                QStringLiteral("Add task"));
    m_addTask->setFlat(true);
    m_addTask->setObjectName(QStringLiteral("addTask"));
    connect(m_addTask, &QPushButton::clicked, this, &MatterCard::addTask);
    tasksHeaderRow->addWidget(m_addTask);
    tasksLayout->addLayout(tasksHeaderRow);
    // The "No tasks recorded." label appears only for an empty list, while "Add task" is always
    // there.
    if (matter.tasks().isEmpty()) {
        m_noTasks = label(QStringLiteral("No tasks recorded."));
        makeSecondary(m_noTasks);
        tasksLayout->addWidget(m_noTasks);
    }
    // One timestamp is shared by all rows, so every row is judged against the same moment.
    const QDateTime now = QDateTime::currentDateTime();
    for (const AdvisingTask* task : sortedTasks(matter)) {
        // A divider comes before every row, including the first, which separates it from the
        // header row.
        tasksLayout->addWidget(TypeScale::divider());
        auto* row = new MatterTaskRow(*task, now);
        connect(row, &MatterTaskRow::completionToggled, this, &MatterCard::toggleCompletion);
        connect(row, &MatterTaskRow::remindersRequested, this, &MatterCard::sendTaskToReminders);
        connect(row, &MatterTaskRow::editRequested, this, &MatterCard::editTask);
        connect(row, &MatterTaskRow::deleteRequested, this, &MatterCard::requestTaskDeletion);
        tasksLayout->addWidget(row);
        m_rows.append(row);
    }
    m_bodyLayout->addWidget(tasks);

    // Documents and links: the text exactly as stored, counted by its non-blank lines.
    const qsizetype linkCount = matter.linkList().size();
    // The group appears only when linkList is not empty. Its title carries that count, while the
    // label shows matter.links() unchanged.
    if (linkCount > 0) {
        QLabel* text = wrappingLabel(matter.links());
        text->setTextInteractionFlags(Qt::TextSelectableByMouse);
        text->setContentsMargins(0, 4, 0, 0);
        // The group opens or closes as m_linksExpanded says, so a rebuild keeps its state. The
        // lambda records the user's toggles there and tells the screen.
        m_links = new DisclosureGroup(linksGroupTitle(linkCount), text, m_linksExpanded, 0);
        m_links->toggleButton()->setObjectName(QStringLiteral("linksGroup"));
        connect(m_links, &DisclosureGroup::expandedChanged, this, [this](bool on) {
            m_linksExpanded = on;
            emit disclosureChanged();
        });
        m_bodyLayout->addWidget(m_links);
    }

    // History, newest first.
    if (!matter.events().isEmpty()) {
        auto* entries = new QWidget;
        auto* entriesLayout = new QVBoxLayout(entries);
        entriesLayout->setContentsMargins(0, 0, 0, 0);
        entriesLayout->setSpacing(0);
        for (const MatterEvent* event : sortedEvents(matter)) {
            auto* entry = new QWidget;
            auto* entryLayout = new QVBoxLayout(entry);
            entryLayout->setContentsMargins(0, 4, 0, 4);
            entryLayout->setSpacing(4);
            QLabel* date = label(historyDateText(event->date()), 0.85);
            makeSecondary(date);
            date->setObjectName(QStringLiteral("historyDate"));
            QLabel* note = wrappingLabel(event->note());
            note->setTextInteractionFlags(Qt::TextSelectableByMouse);
            note->setObjectName(QStringLiteral("historyNote"));
            entryLayout->addWidget(date);
            entryLayout->addWidget(note);
            entriesLayout->addWidget(entry);
        }
        // Like the links group, it starts from m_historyExpanded and writes every toggle back to
        // it.
        m_history =
            new DisclosureGroup(historyGroupTitle(matter.events().size()), entries, m_historyExpanded, 0);
        m_history->toggleButton()->setObjectName(QStringLiteral("historyGroup"));
        connect(m_history, &DisclosureGroup::expandedChanged, this, [this](bool on) {
            m_historyExpanded = on;
            emit disclosureChanged();
        });
        m_bodyLayout->addWidget(m_history);
    }

    // The focus parked and given back below scrolls the list nowhere; only a control that showed
    // and that the new rows moved out of view is brought back into it.
    const FocusRing::Unfollowed unfollowed;
    if (oldBody) {
        // Focus in the old body is parked on the card first: hiding a focused widget would pass
        // the focus on and scroll the list to wherever it lands.
        if (focusedTrace)
            setFocus(Qt::OtherFocusReason);
        // replaceWidget returns the layout item that held the old body, and deleting it frees that
        // item only. The old body is hidden and left to deleteLater, because this may run inside a
        // slot called by one of its own task rows.
        delete contentLayout()->replaceWidget(oldBody, m_body);
        oldBody->hide();
        oldBody->deleteLater();
    } else {
        // On the first build there is no old body, so the new one is simply added to the card.
        addContent(m_body);
    }
    m_body->show();
    // rebuilt is emitted before focus is given back.
    emit rebuilt();
    if (!focusedTrace)
        return;
    // Laid out before places are compared and the control is measured.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    // A control in the new body with the same object name counts as the same control, such as
    // "addTask". Unnamed controls fall through to the trace.
    QWidget* target = focusedName.isEmpty() ? nullptr : m_body->findChild<QWidget*>(focusedName);
    if (target && target->isVisibleTo(this)) {
        target->setFocus(Qt::OtherFocusReason);
        if (focusShowed)
            FocusRing::bringIntoView(target);
        return;
    }
    // Its row has gone (a task deleted): the row that took its place, else "Add task"; the page
    // stays where it is.
    target = focusedTrace->nearestIn(m_body, this, takesTab);
    if (QWidget* list = focusedTrace->listStandingIn(m_body, target))
        target = list;
    (target ? target : m_status)->setFocus(Qt::OtherFocusReason);
}

// The state is stored even when a group does not exist yet, so a group built by a later rebuild
// opens as asked.
void MatterCard::setDisclosure(Disclosure disclosure)
{
    m_linksExpanded = disclosure.links;
    m_historyExpanded = disclosure.history;
    if (m_links)
        m_links->setExpanded(disclosure.links);
    if (m_history)
        m_history->setExpanded(disclosure.history);
}

// Pairs date and note labels by their position in the two lookups, and the shorter list bounds the
// count. Returns an empty list when the matter has no history.
QStringList MatterCard::historyTexts() const
{
    QStringList out;
    if (!m_history)
        return out;
    const auto dates = m_history->content()->findChildren<QLabel*>(QStringLiteral("historyDate"));
    const auto notes = m_history->content()->findChildren<QLabel*>(QStringLiteral("historyNote"));
    for (qsizetype i = 0; i < std::min(dates.size(), notes.size()); ++i)
        out << dates[i]->text() + QLatin1Char('\n') + notes[i]->text();
    return out;
}

// The link colour and the ellipsis icon come from colours resolved against the palette, so they
// are recomputed when it changes.
void MatterCard::changeEvent(QEvent* event)
{
    SurfaceCard::changeEvent(event);
    if (event->type() == QEvent::PaletteChange && m_studentLink) {
        paintLink(m_studentLink);
        m_actions->setIcon(Symbol::icon(u"ellipsis.circle", Theme::secondary(palette())));
    }
}

// ---- Actions ------------------------------------------------------------------------------------

void MatterCard::applyStatus(MatterStatus status)
{
    // A failed save still reaches refresh, which sets the menu back to the stored status and its
    // check mark.
    AdvisingMatter* m = matter();
    if (!m)
        return;
    if (auto saved = applyMatterStatus(m_context, *m, status, QDateTime::currentDateTime()); !saved)
        showSaveError(saved.error().text());
    refresh();
}

void MatterCard::requestMatterDeletion()
{
    const AdvisingMatter* m = matter();
    if (!m)
        return;
    // Only one confirmation is shown at a time. An open one is closed before the new one takes its
    // place in m_confirmation.
    if (m_confirmation)
        m_confirmation->close();
    AlertBox* box =
        makeConfirmationBox(QStringLiteral("Delete this advising matter?"),
                            matterDeletionMessage(m->tasks().size()), matterDeletionAction(*m), this);
    // deleteMatter looks the matter up again when the user confirms, so a matter deleted in the
    // meantime is ignored.
    connect(confirmationAction(box), &QPushButton::clicked, this, &MatterCard::deleteMatter);
    m_confirmation = box;
    // Shown as a sheet is, so the focus it gives back stays on the page.
    SheetPresenter::present(box);
}

void MatterCard::deleteMatter()
{
    AdvisingMatter* m = matter();
    if (!m)
        return;
    // On success nothing more is done here: the card shows nothing for a matter it can no longer
    // find.
    if (auto saved = ::deleteMatter(m_context, *m); !saved)
        showSaveError(saved.error().text());
}

void MatterCard::toggleCompletion(const QUuid& taskID)
{
    AdvisingTask* task = m_context.find<AdvisingTask>(taskID);
    // The task must still exist and belong to this card's matter; any other id does nothing.
    if (!task || task->matter() != matter())
        return;
    if (auto saved = toggleTaskCompletion(m_context, *task, QDateTime::currentDateTime()); !saved)
        showSaveError(saved.error().text());
    // refresh runs after a failure too, so the row shows the stored completion.
    refresh();
}

void MatterCard::requestTaskDeletion(const QUuid& taskID)
{
    const AdvisingTask* task = m_context.find<AdvisingTask>(taskID);
    if (!task || task->matter() != matter())
        return;
    if (m_confirmation)
        m_confirmation->close();
    // Set before the dialog opens, so taskToDelete reports the pending task while the dialog is
    // shown.
    m_taskToDelete = taskID;
    AlertBox* box =
        makeConfirmationBox(QStringLiteral("Delete this task?"),
                            QStringLiteral("This action cannot be undone."), taskDeletionAction(*task), this);
    // deleteTask checks the task and its matter again when the user confirms.
    connect(confirmationAction(box), &QPushButton::clicked, this, [this, taskID] { deleteTask(taskID); });
    // Closing the dialog in any way forgets the task (a later dialog sets its own).
    connect(box, &AlertBox::finished, this, [this, taskID] {
        // The id check keeps an older dialog that closes late from clearing the task of a newer
        // one.
        if (m_taskToDelete == taskID)
            m_taskToDelete.reset();
    });
    m_confirmation = box;
    // Shown as a sheet is, so the focus it gives back stays on the page.
    SheetPresenter::present(box);
}

void MatterCard::deleteTask(const QUuid& taskID)
{
    AdvisingTask* task = m_context.find<AdvisingTask>(taskID);
    if (!task || task->matter() != matter())
        return;
    if (auto saved = ::deleteTask(m_context, *task); !saved)
        showSaveError(saved.error().text());
}

void MatterCard::sendTaskToReminders(const QUuid& taskID)
{
    const AdvisingTask* task = m_context.find<AdvisingTask>(taskID);
    if (!task || task->matter() != matter())
        return;
    ::sendTaskToReminders(m_context, *task, m_remindersFolder, this,
                          [this](const QString& message) { showSyncMessage(message); });
}

void MatterCard::editMatter()
{
    const AdvisingMatter* m = matter();
    if (!m)
        return;
    showSheet(QStringLiteral("editMatter"),
              openMatterEditor(this, m_context, m->student(), m, MatterCategory::other));
}

void MatterCard::addTask()
{
    const AdvisingMatter* m = matter();
    if (!m)
        return;
    // A null task opens the editor for a new task of this matter.
    showSheet(QStringLiteral("addTask"), openTaskEditor(this, m_context, *m, nullptr));
}

void MatterCard::editTask(const QUuid& taskID)
{
    const AdvisingMatter* m = matter();
    const AdvisingTask* task = m_context.find<AdvisingTask>(taskID);
    if (!m || !task || task->matter() != m)
        return;
    // The identity includes the task id, so editing another task counts as a different sheet.
    showSheet(QStringLiteral("editTask-") + uuidText(taskID), openTaskEditor(this, m_context, *m, task));
}

QString MatterCard::sheetIdentity() const
{
    // Returns empty once the sheet is destroyed, since m_sheet is a QPointer; the finished handler
    // also clears it.
    return m_sheet ? m_sheetIdentity : QString();
}

void MatterCard::showSheet(const QString& identity, QDialog* sheet)
{
    // A sheet of another identity replaces the one shown.
    if (m_sheet && m_sheet != sheet)
        m_sheet->close();
    m_sheet = sheet;
    m_sheetIdentity = identity;
    // Only the identity of the sheet still current is cleared, so a replaced sheet that finishes
    // late leaves the new identity alone.
    connect(sheet, &QDialog::finished, this, [this, sheet] {
        if (m_sheet == sheet)
            m_sheetIdentity.clear();
    });
}

// ---- Alerts -------------------------------------------------------------------------------------

void MatterCard::showSaveError(const QString& message)
{
    // The text stays in m_saveError until the alert closes.
    m_saveError = message;
    showAlert(m_errorAlert, QMessageBox::Warning, QStringLiteral("Couldn't save that change"), message,
              [this] { m_saveError.reset(); });
}

void MatterCard::showSyncMessage(const QString& message)
{
    m_syncMessage = message;
    showAlert(m_syncAlert, QMessageBox::Information, QStringLiteral("Reminders sync"), message,
              [this] { m_syncMessage.reset(); });
}

void MatterCard::showAlert(QPointer<AlertBox>& slot, QMessageBox::Icon icon, const QString& title,
                           const QString& message, std::function<void()> closed)
{
    // A new message while the alert is shown replaces its text.
    if (slot) {
        // The title and icon stay those of the first message; only the informative text changes.
        slot->setInformativeText(message);
        return;
    }
    // The message may quote the advisor's own text: shown as it stands, whole.
    auto* alert = new AlertBox(icon, title, title, message, this, QMessageBox::Ok);
    // Deleting on close nulls the QPointer slot, so the next message opens a new alert. Window
    // modality blocks only the card's window.
    alert->setAttribute(Qt::WA_DeleteOnClose);
    alert->setWindowModality(Qt::WindowModal);
    connect(alert, &AlertBox::finished, this, std::move(closed));
    slot = alert;
    // open() returns at once, and the closed callback runs from finished.
    alert->open();
}
