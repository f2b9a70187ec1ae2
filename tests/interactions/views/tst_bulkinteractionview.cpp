/*
 * Drives the bulk interaction sheet through its widgets, checking the heading, recipient summary
 * and explanation texts. It also checks how the sheet hands a BCC mailto link to a replaceable URL
 * opener. Finally it checks recording one bulk interaction per student, along with refusals and
 * save failures. Fixture creates students with the given addresses and saves them. It opens a
 * sheet over all of them with the clock pinned and the draft dated an hour before that clock.
 * Tests type into edits and press buttons, then read feedback, the error row, the mail notice and
 * the interactions stored in the context.
 */
#include "interactions/views/BulkInteractionView.h"
#include "interactions/views/FormParts.h"
#include "model/ModelContext.h"
#include "model/Records.h"
#include "ui/ErrorRow.h"

#include "TempStore.h"
#include "ui/DateTimeField.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QUrlQuery>

namespace {

// The sheet's clock returns this moment, so "future" is judged against it.
const QDateTime now(QDate(2025, 9, 8), QTime(14, 0));

struct Fixture {
    TempStore store;
    std::unique_ptr<ModelContext> ctx = store.open();
    QList<Student*> students;

    // Students are named by position, "Student 1", "Student 2" and so on; a null address leaves a
    // student without an email.
    explicit Fixture(const QStringList& addresses)
    {
        for (const QString& address : addresses) {
            auto* s = ctx->create<Student>();
            s->setFirstName(QStringLiteral("Student %1").arg(students.size() + 1));
            s->setHvEmailAddress(address);
            students.append(s);
        }
        (void)ctx->save();
    }
    // A sheet over every student, at a fixed clock, with its draft dated an hour ago.
    std::unique_ptr<BulkInteractionView> open(const QString& advisorName = {})
    {
        auto sheet = std::make_unique<BulkInteractionView>(students, advisorName, ctx.get());
        // Pinning the clock makes the future-date check repeatable.
        sheet->setClock([] { return now; });
        // An hour in the past passes the future-date rule whatever outcome is chosen.
        sheet->dateEdit()->setDateTime(now.addSecs(-3600));
        return sheet;
    }
    // This counts every interaction in the context, so zero means the sheet created nothing.
    qsizetype interactionCount() const { return ctx->fetchOrEmpty<Interaction>().size(); }
};

// In Qt, setCurrentIndex never emits activated, which signals a user's choice, so this helper
// emits it to act as the user picking.
void pick(QComboBox* picker, InteractionOutcome outcome)
{
    const int index = picker->findData(int(outcome));
    picker->setCurrentIndex(index);
    emit picker->activated(index);
}

} // namespace

class TestBulkInteractionView : public QObject {
    Q_OBJECT

private slots:
    // Five students, two without an address and one with a malformed one: the message goes to
    // the other two in BCC, and the link carries subject and body exactly as typed.
    void openMailHandsOverTheExactMessage()
    {
        Fixture f({QStringLiteral("ana@halvern.edu"), QString(), QStringLiteral("not-an-address"),
                   QStringLiteral("bo@halvern.edu"), QString()});
        QVERIFY(f.ctx);
        auto sheet = f.open();
        QCOMPARE(sheet->headingLabel()->text(), QStringLiteral("Bulk actions · 5 matching students"));
        // The malformed address counts with the two empty ones as without an email.
        QCOMPARE(sheet->recipientSummaryLabel()->text(), QStringLiteral("2 recipients · 3 without an email"));
        QVERIFY(sheet->openMailButton()->isEnabled());

        const QString subject = QStringLiteral("Fees & forms? 100% due=Friday + more");
        // Characters like &, %, =, +, #, a newline and accents must survive encoding in the query.
        const QString body = QStringLiteral("Hi all,\nSee https://x.example/?a=1&b=2#top — thanks, Jó");
        sheet->mailSubjectEdit()->setText(subject);
        sheet->mailBodyEdit()->setPlainText(body);
        QList<QUrl> opened;
        // The opener stands in for the system call: it captures the URL and reports success.
        sheet->setUrlOpener([&opened](const QUrl& url) {
            opened.append(url);
            return true;
        });
        sheet->openMailButton()->click();

        QCOMPARE(opened.size(), 1);
        const QUrl& url = opened.first();
        QCOMPARE(url.scheme(), QStringLiteral("mailto"));
        // Recipients travel in the bcc field, not in the path.
        QCOMPARE(url.path(), QString());
        const QList<QPair<QString, QString>> items = QUrlQuery(url).queryItems(QUrl::FullyDecoded);
        // Fully decoded, the query gives back bcc in student order joined by commas, then the
        // subject and body unchanged.
        QCOMPARE(items,
                 (QList<QPair<QString, QString>>{
                     {"bcc", "ana@halvern.edu,bo@halvern.edu"}, {"subject", subject}, {"body", body}}));
        // Opening mail records nothing and leaves the sheet as it was.
        QCOMPARE(f.interactionCount(), 0);
        QCOMPARE(sheet->mailSubject(), subject);
        QVERIFY(!sheet->feedback() && !sheet->errorMessage());
        QVERIFY(sheet->mailNotice()->isHidden());

        // Without a subject and a message the link holds only the recipients.
        sheet->mailSubjectEdit()->clear();
        sheet->mailBodyEdit()->clear();
        // An empty subject and body are left out of the query entirely.
        QCOMPARE(sheet->mailURL()->toString(), QStringLiteral("mailto:?bcc=ana@halvern.edu,bo@halvern.edu"));

        // When no application takes the link, the sheet says so.
        sheet->setUrlOpener([](const QUrl&) { return false; });
        sheet->openMailButton()->click();
        // An opener returning false is what reveals the notice.
        QVERIFY(!sheet->mailNotice()->isHidden());
        QVERIFY(sheet->mailNotice()->text().startsWith(QStringLiteral("No mail application could open")));
    }

    void recordsOneBulkInteractionPerStudent()
    {
        // An address with a space around it is not usable; the student is still logged.
        Fixture f({QStringLiteral(" ana@halvern.edu")});
        QVERIFY(f.ctx);
        auto sheet = f.open(QStringLiteral("Jordan Reyes"));
        QCOMPARE(sheet->headingLabel()->text(), QStringLiteral("Bulk actions · 1 matching student"));
        QCOMPARE(sheet->recordButton()->text(), QStringLiteral("Record for 1 matching student"));
        // The leading space makes the only address unusable, so mail is disabled while recording
        // stays enabled.
        QCOMPARE(sheet->recipientSummaryLabel()->text(),
                 QStringLiteral("No matching students have a usable email address."));
        QVERIFY(!sheet->openMailButton()->isEnabled());
        QVERIFY(sheet->explanationLabel()->text().endsWith(QStringLiteral(
            "only direct contact counts. Each note will be prefixed with “Logged by Jordan Reyes”.")));

        // The subject is typed with padding; the stored subject is trimmed.
        QTest::keyClicks(sheet->subjectEdit(), QStringLiteral("  Term reminder  "));
        QTest::keyClicks(sheet->notesEdit(), QStringLiteral("Bring ID"));
        sheet->recordButton()->click();
        QCOMPARE(sheet->feedback(), std::optional(QStringLiteral("Recorded 1 bulk interaction.")));
        QVERIFY(!sheet->feedbackRow()->isHidden());
        QVERIFY(sheet->errorRow()->isHidden());
        const QList<Interaction*> logged = f.students.first()->interactions();
        QCOMPARE(logged.size(), 1);
        const Interaction* in = logged.first();
        QCOMPARE(in->subject(), QStringLiteral("Term reminder"));
        // A "Logged by" line with the advisor's name precedes the typed notes.
        QCOMPARE(in->notes(), QStringLiteral("Logged by Jordan Reyes\nBring ID"));
        // The date comes from the draft's date edit, not from the clock.
        QCOMPARE(in->date(), now.addSecs(-3600));
        // With no other choices made, the record is an email outreach with no response, marked as
        // bulk.
        QCOMPARE(in->kind(), InteractionKind::email);
        QCOMPARE(in->direction(), InteractionDirection::advisorOutreach);
        QCOMPARE(in->outcome(), InteractionOutcome::noResponse);
        QVERIFY(in->isBulk());

        // The sheet stays open with its draft: a second press records a second set.
        sheet->recordButton()->click();
        // Each press appends another set; earlier records stay.
        QCOMPARE(f.students.first()->interactions().size(), 2);
        QCOMPARE(sheet->feedback(), std::optional(QStringLiteral("Recorded 1 bulk interaction.")));
    }

    // Each row gives a subject, a date offset from now in seconds, whether Scheduled is picked,
    // and the expected error, empty when recording should succeed.
    void refusalsAndFailuresRecordNothing_data()
    {
        QTest::addColumn<QString>("subject");
        QTest::addColumn<qint64>("offsetSecs");
        QTest::addColumn<bool>("scheduled");
        QTest::addColumn<QString>("error");
        QTest::newRow("blank subject")
            << QStringLiteral("   ") << qint64(-60) << false << QStringLiteral("Enter a nonblank subject.");
        QTest::newRow("future without Scheduled")
            << QStringLiteral("Orientation") << qint64(3600) << false
            << QStringLiteral(
                   "A future date is allowed only for a Scheduled outcome. Change the date or outcome.");
        QTest::newRow("future and Scheduled")
            << QStringLiteral("Orientation") << qint64(3600) << true << QString();
    }
    void refusalsAndFailuresRecordNothing()
    {
        QFETCH(QString, subject);
        QFETCH(qint64, offsetSecs);
        QFETCH(bool, scheduled);
        QFETCH(QString, error);
        // One of the two students has no address, yet recording covers both, so success yields two
        // interactions.
        Fixture f({QStringLiteral("ana@halvern.edu"), QString()});
        QVERIFY(f.ctx);
        auto sheet = f.open();
        // No advisor name was given, so the explanation asks for one.
        QVERIFY(sheet->explanationLabel()->text().endsWith(QStringLiteral(
            "Set your name in Settings (File ▸ Settings…) to record it with each bulk message.")));
        sheet->subjectEdit()->setText(subject);
        sheet->dateEdit()->setDateTime(now.addSecs(offsetSecs));
        if (scheduled)
            pick(sheet->outcomePicker(), InteractionOutcome::scheduled);
        sheet->recordButton()->click();
        if (error.isEmpty()) {
            QCOMPARE(sheet->feedback(), std::optional(QStringLiteral("Recorded 2 bulk interactions.")));
            QCOMPARE(f.interactionCount(), 2);
            return;
        }
        QCOMPARE(sheet->errorMessage(), std::optional(error));
        QCOMPARE(sheet->errorRow()->text(), error);
        QVERIFY(!sheet->errorRow()->isHidden());
        QVERIFY(!sheet->feedback());
        QCOMPARE(f.interactionCount(), 0);
        // A refusal keeps the draft subject as typed, untrimmed.
        QCOMPARE(sheet->draft().subject, subject);
    }

    void failedSaveIsReportedAndUndone()
    {
        Fixture f({QStringLiteral("ana@halvern.edu"), QStringLiteral("bo@halvern.edu")});
        QVERIFY(f.ctx);
        // The stamp is read after the fixture's save; a failed record must leave it unchanged.
        const QDateTime stamped = f.students.first()->localModified();
        auto sheet = f.open();
        sheet->subjectEdit()->setText(QStringLiteral("Reminder"));
        f.ctx->setSaveFailureForTesting(true);
        sheet->recordButton()->click();
        QVERIFY(sheet->errorMessage());
        QVERIFY(!sheet->errorMessage()->isEmpty());
        QCOMPARE(f.interactionCount(), 0);
        // Neither the interactions nor the student's modification stamp survive the failed save,
        // so its changes are rolled back.
        QCOMPARE(f.students.first()->localModified(), stamped);

        // The next press clears the old message before it reports.
        f.ctx->setSaveFailureForTesting(false);
        sheet->recordButton()->click();
        // The stale error is gone once the save succeeds.
        QVERIFY(!sheet->errorMessage());
        QVERIFY(sheet->errorRow()->isHidden());
        QCOMPARE(sheet->feedback(), std::optional(QStringLiteral("Recorded 2 bulk interactions.")));
    }

    void noMatchingStudents()
    {
        Fixture f({});
        QVERIFY(f.ctx);
        auto sheet = f.open();
        // Zero takes the plural "students".
        QCOMPARE(sheet->headingLabel()->text(), QStringLiteral("Bulk actions · 0 matching students"));
        QCOMPARE(sheet->recipientSummaryLabel()->text(),
                 QStringLiteral("No students match the current filters."));
        // With nobody to record for, both buttons are disabled.
        QVERIFY(!sheet->recordButton()->isEnabled());
        QVERIFY(!sheet->openMailButton()->isEnabled());
    }
};

// The sheet's widgets need a full application object, which QTEST_MAIN provides, unlike the
// GUI-less variant used by the other tests.
QTEST_MAIN(TestBulkInteractionView)
#include "tst_bulkinteractionview.moc"
