/*
 * Covers the ordering and filtering rules behind two pickers. One is quick-add's list of currently
 * enrolled students, with its search and save check. The other is the list of matters that can be
 * linked for a student, along with the chosen IDs that fall outside it. Helpers create students
 * with a status and, optionally, a fixed ID from uuid(n), and collect full names. Each slot fills
 * a temporary store, sometimes removes a record, and compares the resulting order with the
 * expected one.
 */
#include "interactions/LinkableMatters.h"
#include "interactions/QuickAddStudents.h"
#include "model/Advising.h"
#include "model/ModelContext.h"
#include "model/Student.h"

#include "TempStore.h"

#include <QTest>

namespace {

QUuid uuid(int n)
{
    // Puts n, zero-padded to twelve decimal digits, in the last group: uuid(20) gives
    // 00000000-0000-0000-0000-000000000020, so text order matches numeric order for these values.
    return QUuid(QStringLiteral("00000000-0000-0000-0000-%1").arg(n, 12, 10, QLatin1Char('0')));
}

Student* student(ModelContext& context, const QString& first, const QString& status, int id = 0)
{
    Student* s = context.create<Student>();
    s->setFirstName(first);
    s->setStudentStatus(status);
    // Zero keeps the ID the context assigned.
    if (id)
        s->setId(uuid(id));
    return s;
}

QStringList names(const QList<Student*>& students)
{
    QStringList out;
    for (const Student* s : students)
        out << s->fullName();
    return out;
}

} // namespace

class TestPickerOrders : public QObject {
    Q_OBJECT

private slots:
    void activeStudentsAreEnrolledOnlyInNameOrder()
    {
        TempStore store;
        auto context = store.open();
        QVERIFY(context);
        student(*context, QStringLiteral("student 10"), QStringLiteral("Enrolled"));
        student(*context, QStringLiteral("Student 2"), QStringLiteral("  ACTIVE\n"));
        student(*context, QStringLiteral("bea"), QStringLiteral("currently enrolled"));
        student(*context, QStringLiteral("Al"), QStringLiteral("Enrolled part-time"));
        student(*context, QStringLiteral("Cat"), QStringLiteral("Graduated"));
        student(*context, QStringLiteral("Dot"), QString());
        context->remove(student(*context, QStringLiteral("Gone"), QStringLiteral("Enrolled")));
        // Statuses match ignoring case and surrounding white space, so "  ACTIVE\n" counts while
        // "Enrolled part-time", "Graduated" and an empty status do not. Names sort ignoring case
        // with digit runs by value, and the removed student is left out.
        QCOMPARE(
            names(quickAddActiveStudents(*context)),
            (QStringList{QStringLiteral("bea"), QStringLiteral("Student 2"), QStringLiteral("student 10")}));
    }

    void equalNamesFallBackToIdText()
    {
        TempStore store;
        auto context = store.open();
        QVERIFY(context);
        Student* later = student(*context, QStringLiteral("Sam"), QStringLiteral("Enrolled"), 20);
        Student* earlier = student(*context, QStringLiteral("sam"), QStringLiteral("Enrolled"), 3);
        // "Sam" and "sam" tie ignoring case, so ID text decides: uuid(3) sorts before uuid(20),
        // even though that student was created later.
        QCOMPARE(quickAddActiveStudents(*context), (QList<Student*>{earlier, later}));
    }

    void searchMatchesAsTypedAndIgnoresBlankQueries_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("expected");
        // Both names are given in name order, Ann before Bo.
        const QString both = QStringLiteral("Ann Lee,Bo Lee");
        // A whitespace-only search returns no students rather than all of them.
        QTest::newRow("blank") << QStringLiteral("   ") << QStringList{};
        QTest::newRow("e-mail, any case")
            << QStringLiteral("ANN@HALVERN") << QStringList{QStringLiteral("Ann Lee")};
        QTest::newRow("list item id") << QStringLiteral("item-77") << QStringList{QStringLiteral("Bo Lee")};
        // Ann's internal UUID is not a searchable field.
        QTest::newRow("internal id not searched") << uuid(1).toString(QUuid::WithoutBraces) << QStringList{};
        QTest::newRow("shared last name") << QStringLiteral("lee") << both.split(u',');
    }
    void searchMatchesAsTypedAndIgnoresBlankQueries()
    {
        QFETCH(QString, search);
        QFETCH(QStringList, expected);
        TempStore store;
        auto context = store.open();
        QVERIFY(context);
        Student* ann = student(*context, QStringLiteral("Ann"), QStringLiteral("Enrolled"), 1);
        ann->setLastName(QStringLiteral("Lee"));
        ann->setHvEmailAddress(QStringLiteral("ann@halvern.edu"));
        Student* bo = student(*context, QStringLiteral("Bo"), QStringLiteral("Enrolled"), 2);
        bo->setLastName(QStringLiteral("Lee"));
        bo->setMsItemID(QStringLiteral("item-77"));
        // The candidates come from quickAddActiveStudents, so both students must be enrolled to be
        // found.
        QCOMPARE(names(quickAddMatches(quickAddActiveStudents(*context), search)), expected);
    }

    void canSaveNeedsAStudentAndANonBlankTitle()
    {
        // Saving needs a chosen student ID as well as a title.
        QVERIFY(!quickAddCanSave(std::nullopt, QStringLiteral("Call")));
        QVERIFY(!quickAddCanSave(uuid(1), QStringLiteral(" \n\t")));
        // The title is judged after trimming, so padding alone does not block saving.
        QVERIFY(quickAddCanSave(uuid(1), QStringLiteral("  Call  ")));
    }

    void linkableMattersAreTheStudentsOwnInTitleOrder()
    {
        TempStore store;
        auto context = store.open();
        QVERIFY(context);
        Student* owner = student(*context, QStringLiteral("Ann"), QStringLiteral("Enrolled"));
        Student* other = student(*context, QStringLiteral("Bo"), QStringLiteral("Enrolled"));
        auto matter = [&](const QString& title, Student* of, int id) {
            AdvisingMatter* m = context->create<AdvisingMatter>(title, MatterCategory::other);
            m->setId(uuid(id));
            m->setStudent(of);
            return m;
        };
        AdvisingMatter* term10 = matter(QStringLiteral("Term 10"), owner, 1);
        AdvisingMatter* term2 = matter(QStringLiteral("term 2"), owner, 2);
        AdvisingMatter* twinB = matter(QStringLiteral("Same"), owner, 9);
        AdvisingMatter* twinA = matter(QStringLiteral("Same"), owner, 8);
        // The null title sorts before every other title.
        AdvisingMatter* untitled = matter(QString(), owner, 7);
        AdvisingMatter* foreign = matter(QStringLiteral("Other's"), other, 5);
        AdvisingMatter* deleted = matter(QStringLiteral("Deleted"), owner, 6);
        context->remove(deleted);

        const QList<AdvisingMatter*> available = linkableMatters(*context, owner->id());
        // The null title comes first, then "Same" with ID 8 before ID 9, then "term 2" before
        // "Term 10". The foreign and removed matters are absent.
        QCOMPARE(available, (QList<AdvisingMatter*>{untitled, twinA, twinB, term2, term10}));
        // It returns the given IDs missing from available: term2 is available and dropped, while
        // foreign and deleted are reported.
        QCOMPARE(unavailableMatterIDs({term2->id(), foreign->id(), deleted->id()}, available),
                 (QSet<QUuid>{foreign->id(), deleted->id()}));
    }
};

QTEST_GUILESS_MAIN(TestPickerOrders)
#include "tst_pickerorders.moc"
