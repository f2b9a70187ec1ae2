/*
 * Checks the StudentPlacement helpers against a small caseload: which tasks and interactions count
 * as placement work and in what order, how partners and contacts are sorted, and the texts shown
 * in rows and captions. Caseload creates every record through one ModelContext and attaches it to
 * the same student, and idFor gives records ids whose order settles ties, so each expected list
 * has exactly one correct order.
 */
#include "placements/StudentPlacement.h"

#include "PlacementWorld.h"

#include <QTest>

namespace {

// Every timestamp falls in one fixed year and on the hour, so the tests vary only the month, the
// day and, where needed, the hour.
QDateTime at(int month, int day, int hour = 9)
{
    return QDateTime(QDate(2026, month, day), QTime(hour, 0));
}

// An id whose text sorts by the given digit, so that ties break in a known order.
QUuid idFor(int digit)
{
    return QUuid(QStringLiteral("%1-0000-4000-8000-000000000000").arg(QString(8, QChar(u'0' + digit))));
}

// Members initialise in declaration order, so world must stay first: ctx and ana are both taken
// from it.
struct Caseload {
    PlacementWorld world;
    ModelContext& ctx = world.context();
    Student* ana = world.student(QStringLiteral("Ana"), QStringLiteral("Lima"));

    AdvisingMatter* matter(MatterCategory category, MatterStatus status = MatterStatus::open)
    {
        auto* m = ctx.create<AdvisingMatter>(QStringLiteral("Matter"), category);
        m->setStatus(status);
        m->setStudent(ana);
        return m;
    }
    // The id comes from idDigit, so tasks with equal due dates, or with none, sort by that digit.
    AdvisingTask* task(AdvisingMatter* m, const QString& action, std::optional<QDateTime> due, int idDigit,
                       TaskStatus status = TaskStatus::toDo)
    {
        auto* t = ctx.create<AdvisingTask>(action, due, QStringLiteral("Advisor"));
        t->setId(idFor(idDigit));
        t->setStatus(status);
        t->setMatter(m);
        return t;
    }
    Interaction* interaction(const QString& subject, const QDateTime& date, int idDigit, bool placement)
    {
        auto* i = ctx.create<Interaction>(date, InteractionKind::meeting);
        i->setId(idFor(idDigit));
        i->setSubject(subject);
        i->setIsPlacementConversation(placement);
        i->setStudent(ana);
        return i;
    }
};

// Maps each record through a formatter such as taskTitle, so a whole ordered list can be checked
// in one QCOMPARE.
template<typename T> QStringList texts(const QList<T*>& records, QString (*text)(const T&))
{
    QStringList out;
    for (const T* r : records)
        out.append(text(*r));
    return out;
}

} // namespace

class TestStudentPlacement : public QObject {
    Q_OBJECT

private slots:
    void tasksOfPlacementMattersByDueDate();
    void conversationsNewestFirst();
    void partnersAndContactsByName();
    void rowTexts();
};

void TestStudentPlacement::tasksOfPlacementMattersByDueDate()
{
    Caseload c;
    // A student with no matters has no placement tasks.
    QVERIFY(StudentPlacement::placementTasks(*c.ana).isEmpty());
    AdvisingMatter* open = c.matter(MatterCategory::placement);
    // Tasks on a cancelled placement matter still count, and so do done and cancelled tasks; only
    // the leave-of-absence task is left out.
    AdvisingMatter* resolved = c.matter(MatterCategory::placement, MatterStatus::cancelled);
    AdvisingMatter* other = c.matter(MatterCategory::leaveOfAbsence);
    c.task(open, QStringLiteral("undated B"), std::nullopt, 7);
    c.task(resolved, QStringLiteral("Mar 3"), at(3, 3), 5, TaskStatus::done);
    c.task(open, QStringLiteral("undated A"), std::nullopt, 2);
    c.task(other, QStringLiteral("leave form"), at(1, 1), 1);
    c.task(resolved, QStringLiteral("Mar 1 second"), at(3, 1), 6);
    c.task(open, QStringLiteral("Mar 1 first"), at(3, 1), 3, TaskStatus::cancelled);

    // Dated tasks come first by due date, and the Mar 1 tie goes by id (3 before 6); undated tasks
    // follow, also by id, so undated A (2) precedes undated B (7).
    QCOMPARE(
        texts<AdvisingTask>(StudentPlacement::placementTasks(*c.ana), &StudentPlacement::taskTitle),
        (QStringList{QStringLiteral("Mar 1 first"), QStringLiteral("Mar 1 second"), QStringLiteral("Mar 3"),
                     QStringLiteral("undated A"), QStringLiteral("undated B")}));
}

void TestStudentPlacement::conversationsNewestFirst()
{
    Caseload c;
    QVERIFY(StudentPlacement::placementConversations(*c.ana).isEmpty());
    AdvisingMatter* placement = c.matter(MatterCategory::placement);
    AdvisingMatter* other = c.matter(MatterCategory::other);
    c.interaction(QStringLiteral("older"), at(2, 1), 1, true);
    // This one is newest, but it is not flagged and is linked only to a non-placement matter, so
    // it is left out.
    c.interaction(QStringLiteral("not placement"), at(4, 1), 2, false)->setMatters({other});
    c.interaction(QStringLiteral("tie B"), at(3, 1), 8, true);
    // Not flagged, but its link to the placement matter is enough to include it.
    c.interaction(QStringLiteral("linked only"), at(3, 5), 9, false)->setMatters({placement});
    c.interaction(QStringLiteral("tie A"), at(3, 1), 4, true)->setMatters({other});

    // Newest first; the two Mar 1 interactions tie and go by ascending id, so tie A (4) precedes
    // tie B (8), and tie A's extra link to a non-placement matter does not remove it.
    QCOMPARE(texts<Interaction>(StudentPlacement::placementConversations(*c.ana),
                                &StudentPlacement::conversationTitle),
             (QStringList{QStringLiteral("linked only"), QStringLiteral("tie A"), QStringLiteral("tie B"),
                          QStringLiteral("older")}));
}

void TestStudentPlacement::partnersAndContactsByName()
{
    Caseload c;
    auto* plan = c.ctx.create<PlacementPlan>();
    plan->setStudent(c.ana);
    Partner* ten = c.world.partner(QStringLiteral("clinic 10"));
    Partner* two = c.world.partner(QStringLiteral("Clinic 2"));
    Partner* bay = c.world.partner(QStringLiteral("Bay Health"));
    plan->setPotentialPartners({ten, two, bay});
    // Names compare without regard to case and read digits as numbers, so Clinic 2 precedes clinic
    // 10, which a plain character-by-character comparison would reverse.
    QCOMPARE(StudentPlacement::potentialPartners(*plan), (QList<Partner*>{bay, two, ten}));

    for (const char* name : {"zoe", "Adam", "bea"}) {
        auto* contact = c.ctx.create<PartnerContact>(QString::fromLatin1(name), PartnerContactType::other);
        contact->setPartner(bay);
    }
    QStringList order;
    for (const PartnerContact* contact : StudentPlacement::contacts(*bay))
        order.append(contact->name());
    QCOMPARE(order, (QStringList{QStringLiteral("Adam"), QStringLiteral("bea"), QStringLiteral("zoe")}));
}

void TestStudentPlacement::rowTexts()
{
    Caseload c;
    auto* plan = c.ctx.create<PlacementPlan>();
    QCOMPARE(StudentPlacement::targetTermText(*plan), QStringLiteral("Not recorded"));
    plan->setTargetTerm(QStringLiteral(" "));
    QCOMPARE(StudentPlacement::targetTermText(*plan), QStringLiteral(" ")); // not trimmed: shown as it is

    const struct {
        const char* name;
        const char* role;
        const char* email;
        const char* phone;
        QString line;
    } contacts[] = {
        {"Ruth", "PI", "ruth@bay.org", "555-0100", QStringLiteral("Ruth · PI · ruth@bay.org · 555-0100")},
        {"", "", "", "555-0101", QStringLiteral("555-0101")},
        {"Sam", "", "sam@bay.org", "", QStringLiteral("Sam · sam@bay.org")},
    };
    // contactLine joins name, role, email and phone with middle dots and skips empty parts, so a
    // row with only a phone is just the phone.
    for (const auto& row : contacts) {
        PartnerContact contact(QString::fromLatin1(row.name), PartnerContactType::other);
        contact.setRole(QString::fromLatin1(row.role));
        contact.setEmail(QString::fromLatin1(row.email));
        contact.setPhone(QString::fromLatin1(row.phone));
        QCOMPARE(StudentPlacement::contactLine(contact), row.line);
    }

    AdvisingTask task(QString(), std::nullopt, QString());
    QCOMPARE(StudentPlacement::taskTitle(task), QStringLiteral("Untitled task"));
    // An empty action gives the placeholder title; the caption keeps the empty responsible person,
    // which leaves two spaces between separators, and shows a dash for the missing due date.
    QCOMPARE(StudentPlacement::taskCaption(task), QStringLiteral("To do ·  · Due: —"));
    task.setStatus(TaskStatus::waiting);
    task.setResponsiblePerson(QStringLiteral("Advisor"));
    task.setDueDate(at(1, 5));
    QCOMPARE(StudentPlacement::taskCaption(task), QStringLiteral("Waiting · Advisor · Due: Jan 5, 2026"));

    // The caption is date and time, then kind, then outcome; with no subject set, the title falls
    // back to a placeholder.
    Interaction interaction(at(3, 4, 14), InteractionKind::call);
    interaction.setOutcome(InteractionOutcome::noResponse);
    QCOMPARE(StudentPlacement::conversationTitle(interaction), QStringLiteral("Untitled interaction"));
    QCOMPARE(StudentPlacement::conversationCaption(interaction),
             QStringLiteral("Mar 4, 2026 2:00 PM · Call · No response"));
}

QTEST_GUILESS_MAIN(TestStudentPlacement)
#include "tst_studentplacement.moc"
