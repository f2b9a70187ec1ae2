/*
 * Builds one row of a matter's task list from a task snapshot and the given time. The constructor
 * reads the task once, choosing the completion icon, strike-through and status colour from its
 * done and overdue state, and stores only the task's id and overdue flag. Each of the four buttons
 * gets an object name ending in the task's id text and, when clicked, emits a signal carrying that
 * id, leaving every change to whoever listens.
 */
#include "matters/views/MatterTaskRow.h"

#include "matters/MatterTexts.h"
#include "matters/views/MatterViewParts.h"
#include "model/Advising.h"
#include "model/TextRules.h"
#include "ui/ControlIdentity.h"
#include "ui/Symbol.h"
#include "ui/Theme.h"
#include "ui/WrappingLabel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace MatterViewParts;

MatterTaskRow::MatterTaskRow(const AdvisingTask& task, const QDateTime& now, QWidget* parent)
    : QWidget(parent)
    , m_taskID(task.id())
    , m_overdue(task.isOverdue(now))
{
    const bool done = task.status() == TaskStatus::done;
    const QString id = uuidText(task.id());
    markRecord(this, task.id());
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);

    // A done task shows a filled checkmark and offers to reopen; an open task shows an empty
    // circle and offers to mark it done.
    m_complete = symbolButton(done ? QStringLiteral("checkmark.circle.fill") : QStringLiteral("circle"),
                              done ? QStringLiteral("Reopen task") : QStringLiteral("Mark task done"), this);
    // The done icon is redrawn in the theme's green, replacing the secondary-coloured icon
    // symbolButton made.
    if (done)
        m_complete->setIcon(Symbol::icon(u"checkmark.circle.fill", Theme::green.resolve(this)));
    // Suffixing each object name with the task's id text keeps the buttons of different rows
    // distinguishable by name.
    m_complete->setObjectName(QStringLiteral("complete-") + id);
    row->addWidget(m_complete, 0, Qt::AlignTop);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    m_nextAction = wrappingLabel(taskDisplayTitle(task.nextAction()), 1.0, QFont::Medium);
    m_nextAction->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // A done task's next action is struck through and dimmed, on top of the medium weight.
    if (done) {
        QFont f = m_nextAction->font();
        f.setStrikeOut(true);
        m_nextAction->setFont(f);
        makeSecondary(m_nextAction);
    }
    texts->addWidget(m_nextAction);
    m_status = wrappingLabel(taskStatusLine(task), 0.85);
    // Red marks an overdue task; every other task gets the secondary colour.
    if (m_overdue)
        tint(m_status, Theme::red);
    else
        makeSecondary(m_status);
    texts->addWidget(m_status);
    // The notes label is created only for non-empty notes, so notesLabel() returns null otherwise.
    if (!task.notes().isEmpty()) {
        m_notes = wrappingLabel(task.notes(), 0.85);
        m_notes->setTextInteractionFlags(Qt::TextSelectableByMouse);
        makeSecondary(m_notes);
        texts->addWidget(m_notes);
    }
    row->addLayout(texts, 1);

    m_reminders = symbolButton(QStringLiteral("bell.badge"), QStringLiteral("Send to Reminders"), this);
    m_reminders->setObjectName(QStringLiteral("remind-") + id);
    row->addWidget(m_reminders, 0, Qt::AlignTop);
    m_edit = new QPushButton(QStringLiteral("Edit"), this);
    m_edit->setFlat(true);
    m_edit->setObjectName(QStringLiteral("edit-") + id);
    m_edit->setAccessibleName(QStringLiteral("Edit task"));
    row->addWidget(m_edit, 0, Qt::AlignTop);
    m_delete = symbolButton(QStringLiteral("trash"), QStringLiteral("Delete task"), this);
    m_delete->setObjectName(QStringLiteral("delete-") + id);
    markDeletes(m_delete);
    row->addWidget(m_delete, 0, Qt::AlignTop);

    // The lambdas emit the id captured at construction, so each signal names this row's task
    // whatever has changed since.
    connect(m_complete, &QToolButton::clicked, this, [this] { emit completionToggled(m_taskID); });
    connect(m_reminders, &QToolButton::clicked, this, [this] { emit remindersRequested(m_taskID); });
    connect(m_edit, &QPushButton::clicked, this, [this] { emit editRequested(m_taskID); });
    connect(m_delete, &QToolButton::clicked, this, [this] { emit deleteRequested(m_taskID); });
}
