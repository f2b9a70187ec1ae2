// A student imported from a students.csv is judged for contact exactly as after the store is
// reopened: the file's Created stamp arrives in UTC, the store loads it in local time, and the
// contact rule and the dashboard must not care which. The cases sit near local midnight (where
// the UTC date is another day) and across the daylight-saving changes of the tests' time zone
// (America/New_York: forward on 2024-03-10, back on 2024-11-03).

#include "dashboard/DashboardSummary.h"
#include "exchange/StudentImport.h"
#include "interactions/ContactStatus.h"
#include "model/ModelContext.h"
#include "model/Student.h"
#include "shell/AppSettings.h"

#include "TempStore.h"

#include <QSettings>
#include <QTest>

namespace {

// What the contact rule and the dashboard say about one student at one moment.
struct Verdict {
    ContactStatus::State state = ContactStatus::State::ok;
    QDateTime dueDate;
    qint64 activeDays = 0;
    qint64 daysOverdue = -1; // -1: not among the dashboard's overdue contacts

    friend bool operator==(const Verdict&, const Verdict&) = default;
};

QString describe(const Verdict& v)
{
    static const char* const states[] = {"ok", "overdue", "paused"};
    return QStringLiteral("%1 due %2 active %3 days, %4 days overdue")
        .arg(QLatin1String(states[int(v.state)]), v.dueDate.toUTC().toString(Qt::ISODateWithMs))
        .arg(v.activeDays)
        .arg(v.daysOverdue);
}

Student* onlyStudent(ModelContext& ctx)
{
    const QList<Student*> students = ctx.fetchOrEmpty<Student>();
    return students.size() == 1 ? students.first() : nullptr;
}

Verdict verdict(Student& student, const QDateTime& now, int months)
{
    const ContactStatus status = ContactStatus::compute(student, now, months);
    StudentDirectory everyone;
    everyone.status = StudentStatusFilter::all();
    const DashboardSummary summary = DashboardSummary::build({&student}, {}, everyone, now);
    qint64 daysOverdue = -1;
    for (const DashboardSummary::ContactItem& item : summary.overdueContacts)
        daysOverdue = item.daysOverdue;
    return {status.state, status.dueDate, status.activeDaysElapsed, daysOverdue};
}

// The moments to judge at: around the due date, around the local midnights that begin and end
// its day, and a few days on. Taken from the reopened store's due date.
QList<QDateTime> momentsAround(const QDateTime& due)
{
    const QDateTime local = due.toLocalTime();
    const QDateTime dayStart = local.date().startOfDay();
    const QDateTime nextDay = local.date().addDays(1).startOfDay();
    return {due.addSecs(-1),     due,     due.addSecs(1),        dayStart.addSecs(-1), dayStart,
            nextDay.addSecs(-1), nextDay, nextDay.addSecs(1800), local.addDays(3),     local.addDays(-40)};
}

} // namespace

class TestImportedContactStatus : public QObject {
    Q_OBJECT

private slots:
    void init() { QSettings(QStringLiteral("Orvane"), QStringLiteral("Orvane")).clear(); }
    void cleanup() { init(); }

    void sameBeforeAndAfterReopening_data()
    {
        QTest::addColumn<QDateTime>("created"); // local wall time
        QTest::addColumn<int>("setting");       // contactThresholdMonths as stored

        struct Created {
            const char* name;
            QDate date;
            QTime time;
        };
        const QList<Created> createds{
            {"winter 23:30", QDate(2024, 1, 1), QTime(23, 30)},
            {"winter 00:30", QDate(2024, 1, 2), QTime(0, 30)},
            {"eve of spring change 23:30", QDate(2024, 3, 9), QTime(23, 30)},
            {"day of spring change 00:30", QDate(2024, 3, 10), QTime(0, 30)},
            {"month before spring change 02:30", QDate(2024, 2, 10), QTime(2, 30)},
            {"last of August 23:30", QDate(2024, 8, 31), QTime(23, 30)},
            {"eve of autumn change 23:30", QDate(2024, 11, 2), QTime(23, 30)},
            {"day of autumn change 00:30", QDate(2024, 11, 3), QTime(0, 30)},
            {"month before autumn change 01:30", QDate(2024, 10, 3), QTime(1, 30)},
            {"summer 00:30", QDate(2024, 7, 31), QTime(0, 30)},
        };
        for (const Created& c : createds) {
            for (int setting : {0, 1, 3, 12}) {
                QTest::addRow("%s, %d months", c.name, setting) << QDateTime(c.date, c.time) << setting;
            }
        }
    }

    // Imports one student through students.csv (Created given in UTC, as exports write it),
    // judges it at moments around its due date, reopens the store and judges it again.
    void sameBeforeAndAfterReopening()
    {
        QFETCH(QDateTime, created);
        QFETCH(int, setting);
        QSettings(QStringLiteral("Orvane"), QStringLiteral("Orvane"))
            .setValue(AppSettings::kContactThresholdMonths, setting);
        const int months = ContactStatus::thresholdMonthsSetting();

        TempStore file;
        auto ctx = file.open();
        QVERIFY(ctx);
        const QString csv =
            QStringLiteral("First Name,Last Name,Student Status,Created\r\nAna,Lima,Active,") +
            created.toUTC().toString(Qt::ISODate) + QStringLiteral("\r\n");
        auto preview = previewStudentImport(csv, ctx.get(), false);
        QVERIFY(preview);
        QCOMPARE(preview->count(StudentImportPreview::Action::add), 1);
        QVERIFY(applyStudentImport(*preview, *ctx, QDateTime::currentDateTime()));
        QVERIFY(ctx->save());
        Student* imported = onlyStudent(*ctx);
        QVERIFY(imported);

        auto reopenedCtx = file.open(ModelContext::LockMode::unlockedForTesting);
        QVERIFY(reopenedCtx);
        Student* reopened = onlyStudent(*reopenedCtx);
        QVERIFY(reopened);
        QCOMPARE(*reopened->msCreated(), created);

        // The reopened store gives the rule's answer: the months are added to the local date and
        // the local time of day stays (a skipped wall time moves past the jump).
        const QDateTime due = ContactStatus::compute(*reopened, created, months).dueDate;
        const QDate expectedDay = created.date().addMonths(months);
        QCOMPARE(due.toLocalTime().date(), expectedDay);
        const QDateTime wall(expectedDay, created.time());
        if (wall.isValid() && wall.time() == created.time())
            QCOMPARE(due, wall);

        for (const QDateTime& now : momentsAround(due)) {
            for (const QDateTime& asGiven : {now.toLocalTime(), now.toUTC()}) {
                const Verdict before = verdict(*imported, asGiven, months);
                const Verdict after = verdict(*reopened, asGiven, months);
                if (!(before == after))
                    QFAIL(qPrintable(
                        QStringLiteral("at %1: imported %2, reopened %3")
                            .arg(asGiven.toString(Qt::ISODate), describe(before), describe(after))));
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestImportedContactStatus)
#include "tst_importedcontactstatus.moc"
