/*
 * Tests how a task becomes a reminder and how it is exported. taskReminder derives a title and
 * notes from the task, its matter and the student. sendTaskToReminders writes an iCalendar to-do
 * file into a folder after the call has returned, then reports a message through a callback tied
 * to a receiver object. The tests read the written file back with libical and use the QTRY macros
 * to let the event loop run the deferred export. The cases cover a full task, a bare task, edits
 * made between the call and the export, a destroyed receiver and an unusable folder.
 */
#include "TempStore.h"
#include "matters/TaskReminders.h"
#include "model/ModelContext.h"
#include "model/Records.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <libical/ical.h>

namespace {

// The one to-do of a reminders folder, read back with libical.
struct ReadBack {
    QString summary;
    QString description;
    std::optional<icaltimetype> due;
};

// Returns nullopt unless the folder holds exactly one .ics file that opens, parses and contains a
// VTODO. Text is copied into QStrings before the calendar is freed, and `due` is filled only when
// a DUE property exists, so a missing due date can be told apart.
std::optional<ReadBack> readOnlyTodo(const QString& folder)
{
    const QStringList files = QDir(folder).entryList({QStringLiteral("*.ics")}, QDir::Files);
    if (files.size() != 1)
        return std::nullopt;
    QFile file(QDir(folder).filePath(files.first()));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray raw = file.readAll();
    icalcomponent* calendar = icalparser_parse_string(raw.constData());
    if (!calendar)
        return std::nullopt;
    ReadBack out;
    icalcomponent* todo = icalcomponent_get_first_component(calendar, ICAL_VTODO_COMPONENT);
    if (todo) {
        out.summary = QString::fromUtf8(icalcomponent_get_summary(todo));
        // The description may be absent, in which case it stays empty.
        if (const char* description = icalcomponent_get_description(todo))
            out.description = QString::fromUtf8(description);
        if (icalcomponent_get_first_property(todo, ICAL_DUE_PROPERTY))
            out.due = icalcomponent_get_due(todo);
    }
    icalcomponent_free(calendar);
    if (!todo)
        return std::nullopt;
    return out;
}

struct Fixture {
    TempStore store;
    std::unique_ptr<ModelContext> ctx = store.open();
    QTemporaryDir dir;
    // The reminders folder is only a path inside the temporary directory; it is not created here,
    // so a test can see whether the export created it.
    QString folder = dir.filePath(QStringLiteral("reminders"));
};

} // namespace

class TestTaskReminders : public QObject {
    Q_OBJECT
private slots:
    void reminderOfAMatterWithStudentAndNotes();
    void reminderOfABareTask();
    void exportRunsAfterThePressAndReadsTheTaskAgain();
    void closedScreenGetsNoMessageButTheReminderIsWritten();
    void failureIsReportedAndNothingIsWritten();
};

void TestTaskReminders::reminderOfAMatterWithStudentAndNotes()
{
    Fixture f;
    auto* student = f.ctx->create<Student>();
    student->setFirstName(QStringLiteral("Ada"));
    student->setPreferredName(QStringLiteral("Addie"));
    student->setLastName(QStringLiteral("Lovelace"));
    auto* matter =
        f.ctx->create<AdvisingMatter>(QStringLiteral("Transfer credit"), MatterCategory::transferCredit);
    matter->setStudent(student);
    auto* task = f.ctx->create<AdvisingTask>(QStringLiteral("Email the registrar"),
                                             std::optional(QDateTime(QDate(2026, 12, 20), QTime(9, 5))),
                                             QStringLiteral("Advisor"));
    task->setNotes(QStringLiteral(" Ask about HSCI 510"));
    task->setMatter(matter);

    // The notes put a "Matter:" line and then a "Student:" line, using the preferred name with the
    // last name, before the task notes. The task notes keep their leading space.
    const TaskReminder reminder = taskReminder(*task);
    QCOMPARE(reminder.title, QStringLiteral("Email the registrar"));
    QCOMPARE(reminder.notes,
             QStringLiteral("Matter: Transfer credit\nStudent: Addie Lovelace\n Ask about HSCI 510"));

    QString message;
    sendTaskToReminders(*f.ctx, *task, f.folder, this, [&](const QString& m) { message = m; });
    // The message arrives later through the event loop, so it is polled; the title is wrapped in
    // curly quotes.
    QTRY_COMPARE(message, QStringLiteral("Added \u201CEmail the registrar\u201D to Reminders."));
    const auto todo = readOnlyTodo(f.folder);
    QVERIFY(todo);
    QCOMPARE(todo->summary, QStringLiteral("Email the registrar"));
    QCOMPARE(todo->description, reminder.notes);
    QVERIFY(todo->due);
    // The due time is checked field by field on the parsed icaltimetype.
    QCOMPARE(todo->due->year, 2026);
    QCOMPARE(todo->due->month, 12);
    QCOMPARE(todo->due->day, 20);
    QCOMPARE(todo->due->hour, 9);
    QCOMPARE(todo->due->minute, 5);
}

void TestTaskReminders::reminderOfABareTask()
{
    Fixture f;
    auto* matter = f.ctx->create<AdvisingMatter>(QString(), MatterCategory::other);
    auto* task = f.ctx->create<AdvisingTask>(QString(), std::nullopt, QString());
    task->setMatter(matter);
    // An empty next action becomes "Advising task", an empty matter title becomes "Untitled
    // matter", and no due date gives no due value.
    QCOMPARE(taskReminder(*task), (TaskReminder{QStringLiteral("Advising task"),
                                                QStringLiteral("Matter: Untitled matter"), std::nullopt}));
    // A next action of blanks is sent as it stands.
    task->setNextAction(QStringLiteral("  "));
    QCOMPARE(taskReminder(*task).title, QStringLiteral("  "));
    task->setNextAction(QString());

    QString message;
    sendTaskToReminders(*f.ctx, *task, f.folder, this, [&](const QString& m) { message = m; });
    // The message for an empty next action uses "task" even though the written reminder's summary
    // is "Advising task".
    QTRY_COMPARE(message, QStringLiteral("Added \u201Ctask\u201D to Reminders."));
    const auto todo = readOnlyTodo(f.folder);
    QVERIFY(todo);
    QCOMPARE(todo->summary, QStringLiteral("Advising task"));
    QCOMPARE(todo->description, QStringLiteral("Matter: Untitled matter"));
    QVERIFY(!todo->due);
}

// Both exports are queued before the event loop runs, so the folder does not exist yet. The rename
// and deletion made meanwhile show the split: the written reminders keep the values captured at
// the call. Only the message for the surviving task looks the task up again and uses its new name.
void TestTaskReminders::exportRunsAfterThePressAndReadsTheTaskAgain()
{
    Fixture f;
    auto* matter = f.ctx->create<AdvisingMatter>(QStringLiteral("M"), MatterCategory::other);
    auto* renamed = f.ctx->create<AdvisingTask>(QStringLiteral("Old name"), std::nullopt, QString());
    renamed->setMatter(matter);
    auto* deleted = f.ctx->create<AdvisingTask>(QStringLiteral("Gone soon"), std::nullopt, QString());
    deleted->setMatter(matter);

    QStringList messages;
    sendTaskToReminders(*f.ctx, *renamed, f.folder, this, [&](const QString& m) { messages << m; });
    sendTaskToReminders(*f.ctx, *deleted, f.folder, this, [&](const QString& m) { messages << m; });
    // The press returns at once; nothing is written yet.
    QVERIFY(messages.isEmpty());
    QVERIFY(!QDir(f.folder).exists());

    // Meanwhile the task is renamed (the message follows it, the reminder keeps the values taken
    // at the press) and the other one is deleted (its message uses the name taken at the press).
    renamed->setNextAction(QStringLiteral("New name"));
    f.ctx->remove(deleted);
    QTRY_COMPARE(messages.size(), 2);
    QCOMPARE(messages, (QStringList{QStringLiteral("Added \u201CNew name\u201D to Reminders."),
                                    QStringLiteral("Added \u201CGone soon\u201D to Reminders.")}));
    QStringList summaries;
    // File names give no order, so the summaries are sorted before comparing.
    for (const QString& name : QDir(f.folder).entryList({QStringLiteral("*.ics")})) {
        QFile file(QDir(f.folder).filePath(name));
        QVERIFY(file.open(QIODevice::ReadOnly));
        icalcomponent* calendar = icalparser_parse_string(file.readAll().constData());
        icalcomponent* todo = icalcomponent_get_first_component(calendar, ICAL_VTODO_COMPONENT);
        summaries << QString::fromUtf8(icalcomponent_get_summary(todo));
        icalcomponent_free(calendar);
    }
    summaries.sort();
    QCOMPARE(summaries, (QStringList{QStringLiteral("Gone soon"), QStringLiteral("Old name")}));
}

// The receiver is destroyed and the context reset before the export runs. The file must still be
// written, and the callback must never fire.
void TestTaskReminders::closedScreenGetsNoMessageButTheReminderIsWritten()
{
    Fixture f;
    auto* task = f.ctx->create<AdvisingTask>(QStringLiteral("Call"), std::nullopt, QString());
    bool called = false;
    {
        QObject screen;
        sendTaskToReminders(*f.ctx, *task, f.folder, &screen, [&](const QString&) { called = true; });
    }
    // The context may go too: the export keeps only the values and the id.
    f.ctx.reset();
    QTRY_VERIFY(readOnlyTodo(f.folder).has_value());
    // One more pass of the event loop after the file appears, so a late callback would have had
    // its chance to set `called`.
    QCoreApplication::processEvents();
    QVERIFY(!called);
}

// A plain file occupies the reminders path, so the export cannot use it as a folder. It must
// report that no list is available and leave the file in place.
void TestTaskReminders::failureIsReportedAndNothingIsWritten()
{
    Fixture f;
    // A file where the reminders collection should be: no list to add to.
    QFile blocker(f.folder);
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    auto* task = f.ctx->create<AdvisingTask>(QStringLiteral("Call"), std::nullopt, QString());
    QString message;
    sendTaskToReminders(*f.ctx, *task, f.folder, this, [&](const QString& m) { message = m; });
    QTRY_COMPARE(message, QStringLiteral("No reminders list is available."));
    QVERIFY(QFileInfo(f.folder).isFile());
}

QTEST_GUILESS_MAIN(TestTaskReminders)
#include "tst_taskreminders.moc"
