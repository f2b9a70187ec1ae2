/*
 * Tests the PlanningBoard functions behind the term-column board. They cover the three-term window
 * shown for a date and offset, and the labels and counts for each column. They also cover the
 * order of cards within a column, cards outside the window, capstone suggestions after co-ops, and
 * graduating students. Further tests cover the unassigned-students panel, drag payload text, and
 * the outcome and refusal hint of a drop. Most checks are data-driven through Qt `_data` tables.
 * The Board helper wraps a PlacementWorld and saves each card it makes, so every function reads
 * committed objects.
 */
#include "model/TextRules.h"
#include "placements/PlanningBoard.h"

#include "PlacementWorld.h"

#include <QTest>

using namespace PlanningBoard;
using Action = DropOutcome::Action;

// These types are used as QTest column types, so each must be declared as a metatype.
Q_DECLARE_METATYPE(std::optional<Payload>)
Q_DECLARE_METATYPE(Action)
Q_DECLARE_METATYPE(PracticumKind)

namespace {

// Dereferences the parse result without checking, so only texts known to parse may be passed.
AcademicTerm term(const char* text)
{
    return *AcademicTerm::parse(QString::fromLatin1(text));
}

QStringList titles(const QList<AcademicTerm>& terms)
{
    QStringList out;
    for (const AcademicTerm& t : terms)
        out << t.title();
    return out;
}

QStringList projects(const QList<PracticumPlacement*>& cards)
{
    QStringList out;
    for (const PracticumPlacement* c : cards)
        out << c->projectTitle();
    return out;
}

QStringList names(const QList<Student*>& students)
{
    QStringList out;
    for (const Student* s : students)
        out << s->fullName();
    return out;
}

// The zone is used to build graduation dates and is passed to the functions that turn those dates
// into terms.
const QTimeZone zone = QTimeZone::systemTimeZone();

QDateTime at(int y, int m, int d)
{
    // Builds a date at noon in the system zone.
    return QDateTime(QDate(y, m, d), QTime(12, 0), zone);
}

// A world of cards and students for the column and panel rules.
struct Board {
    PlacementWorld world;

    // Creates a card without a partner and gives it a project title, which the order assertions
    // use to identify it. It saves immediately.
    PracticumPlacement* card(PracticumKind kind, const QString& termText, Student* s, const QString& project,
                             bool confirmed = false)
    {
        PracticumPlacement* c = world.card(kind, termText, s, nullptr, confirmed);
        c->setProjectTitle(project);
        world.save();
        return c;
    }
    // Fetches the live cards from the context, or an empty list if the fetch fails.
    QList<PracticumPlacement*> cards() { return world.context().fetchOrEmpty<PracticumPlacement>(); }
    QList<Student*> students() { return world.context().fetchOrEmpty<Student>(); }
};

} // namespace

class TestPlanningBoard : public QObject {
    Q_OBJECT

private slots:
    void window_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<qint64>("offset");
        QTest::addColumn<QStringList>("expected");
        // In October the current term is Fall 2026, and the window starts at the term after it, so
        // the first column is Spring 2027.
        QTest::newRow("October") << QDate(2026, 10, 5) << qint64(0)
                                 << QStringList{"Spring 2027", "Summer 2027", "Fall 2027"};
        // An offset shifts the whole window by whole terms; -1 starts one term earlier, at Fall
        // 2026.
        QTest::newRow("October, one earlier")
            << QDate(2026, 10, 5) << qint64(-1) << QStringList{"Fall 2026", "Spring 2027", "Summer 2027"};
        QTest::newRow("March") << QDate(2027, 3, 1) << qint64(0)
                               << QStringList{"Summer 2027", "Fall 2027", "Spring 2028"};
        // 30 April still counts as spring, so the window starts at Summer 2027, as it does on 1
        // March.
        QTest::newRow("April is still spring")
            << QDate(2027, 4, 30) << qint64(0) << QStringList{"Summer 2027", "Fall 2027", "Spring 2028"};
        QTest::newRow("June") << QDate(2027, 6, 15) << qint64(0)
                              << QStringList{"Fall 2027", "Spring 2028", "Summer 2028"};
        // Starting from Fall 2027 (the June window), seven terms on: Spring 2028, Summer 2028,
        // Fall 2028, Spring 2029, Summer 2029, Fall 2029, Spring 2030.
        QTest::newRow("far later") << QDate(2027, 6, 15) << qint64(7)
                                   << QStringList{"Spring 2030", "Summer 2030", "Fall 2030"};
    }
    void window()
    {
        QFETCH(QDate, today);
        QFETCH(qint64, offset);
        QFETCH(QStringList, expected);
        const QList<AcademicTerm> terms = visibleTerms(today, offset);
        QCOMPARE(titles(terms), expected);
        // The range text joins the first and last titles with a spaced en dash.
        QCOMPARE(rangeText(terms), expected.first() + u" \u2013 " + expected.last());
    }

    void relativeLabels()
    {
        const QDate october(2026, 10, 5);
        // Labels are relative to the term that contains the date. Earlier terms are all "Past
        // term", the next one is "Next term", and later ones count the terms ahead.
        QCOMPARE(relativeTermLabel(term("Fall 2026"), october), QStringLiteral("Current term"));
        QCOMPARE(relativeTermLabel(term("Spring 2027"), october), QStringLiteral("Next term"));
        QCOMPARE(relativeTermLabel(term("Summer 2027"), october), QStringLiteral("In 2 terms"));
        QCOMPARE(relativeTermLabel(term("Summer 2026"), october), QStringLiteral("Past term"));
        // The subtitle appends the capstone count, then the co-op count, after the relative label,
        // separated by middle dots.
        QCOMPARE(columnSubtitle(term("Spring 2027"), october, 2, 1),
                 QStringLiteral("Next term · 2 capstone · 1 co-op"));
    }

    // Capstones first; then students by name, a card without a student counting as "~" (which the
    // localized order puts before letters); then ids.
    void columnOrder()
    {
        // Checks the order of cards within one column.
        Board b;
        QVERIFY(b.world.isOpen());
        // zoë Adams sorts after Abe Zimmer, so the order does not lead with the last name. The
        // lower-case first letter and the diaeresis still sort as letters.
        Student* zoe = b.world.student(QStringLiteral("zoë"), QStringLiteral("Adams"));
        Student* abe = b.world.student(QStringLiteral("Abe"), QStringLiteral("Zimmer"));
        // Created first, but it comes last in the expected order because every capstone goes ahead
        // of co-ops.
        b.card(PracticumKind::coop, QStringLiteral("Fall 2027"), abe, QStringLiteral("coop abe"));
        PracticumPlacement* x =
            b.card(PracticumKind::capstone, QStringLiteral("Fall 2027"), nullptr, QStringLiteral("nobody 1"));
        PracticumPlacement* y =
            b.card(PracticumKind::capstone, QStringLiteral("fall 2027"), nullptr, QStringLiteral("nobody 2"));
        b.card(PracticumKind::capstone, QStringLiteral("Fall 2027"), zoe, QStringLiteral("cap zoe"));
        // A term text with a trailing note still belongs to the Fall 2027 column.
        b.card(PracticumKind::capstone, QStringLiteral("Fall 2027 (tentative)"), abe,
               QStringLiteral("cap abe"));
        // Spring 2028 is another column, so this card must not appear in the Fall 2027 list.
        b.card(PracticumKind::capstone, QStringLiteral("Spring 2028"), abe, QStringLiteral("elsewhere"));
        // The two student-less capstones tie on kind and name and fall back to id text. The ids
        // are random, so the expected order is computed here.
        const bool xFirst = uuidText(x->id()) < uuidText(y->id());
        QCOMPARE(projects(cardsInTerm(b.cards(), term("Fall 2027"))),
                 (QStringList{xFirst ? "nobody 1" : "nobody 2", xFirst ? "nobody 2" : "nobody 1", "cap abe",
                              "cap zoe", "coop abe"}));
    }

    void outsideTheWindow()
    {
        Board b;
        // Window for 1 March 2027: Summer 2027, Fall 2027, Spring 2028.
        const QList<AcademicTerm> visible = visibleTerms(QDate(2027, 3, 1), 0); // Summer 2027 – Spring 2028
        b.card(PracticumKind::capstone, QStringLiteral("Summer 2027"), nullptr, QStringLiteral("in"));
        QCOMPARE(outsideWindowCount(b.cards(), visible), 0);
        b.card(PracticumKind::capstone, QStringLiteral("Fall 2026"), nullptr, QStringLiteral("before"));
        // A card before the window counts as outside.
        QCOMPARE(outsideWindowCount(b.cards(), visible), 1);
        // The message switches between "card is" and "cards are" with the count.
        QCOMPARE(outsideWindowText(1),
                 QStringLiteral("1 card is in terms outside this view. Use the arrows to see them."));
        // A term text without a season can be placed in no column, so it also counts as outside,
        // as does the Summer 2028 card after the window.
        b.card(PracticumKind::coop, QStringLiteral("2027"), nullptr, QStringLiteral("no season"));
        b.card(PracticumKind::coop, QStringLiteral("Summer 2028"), nullptr, QStringLiteral("after"));
        QCOMPARE(outsideWindowCount(b.cards(), visible), 3);
        QCOMPARE(outsideWindowText(3),
                 QStringLiteral("3 cards are in terms outside this view. Use the arrows to see them."));
    }

    void suggestedCapstones()
    {
        Board b;
        Student* ana = b.world.student(QStringLiteral("Ana"), QStringLiteral("Lima"));
        Student* ben = b.world.student(QStringLiteral("Ben"), QStringLiteral("Okoro"));
        PracticumPlacement* anaCoop =
            b.card(PracticumKind::coop, QStringLiteral("Fall 2027"), ana, QStringLiteral("a"), true);
        PracticumPlacement* benFirst =
            b.card(PracticumKind::coop, QStringLiteral("Fall 2027"), ben, QStringLiteral("b1"));
        PracticumPlacement* benSecond =
            b.card(PracticumKind::coop, QStringLiteral("Fall 2027"), ben, QStringLiteral("b2"));
        PracticumPlacement* nobody =
            b.card(PracticumKind::coop, QStringLiteral("Spring 2028"), nullptr, QStringLiteral("n"));
        b.card(PracticumKind::coop, QStringLiteral("sometime"), nullptr, QStringLiteral("unreadable"));
        b.card(PracticumKind::capstone, QStringLiteral("Fall 2027"), nullptr,
               QStringLiteral("capstone without student"));

        // For the Spring 2028 column, the suggestions are the co-ops in the term before it, Fall
        // 2027. Confirmed and unconfirmed co-ops both count. The unreadable co-op and the capstone
        // are not suggestions.
        QCOMPARE(PlanningBoard::suggestedCapstones(b.cards(), term("Spring 2028")),
                 (QList<PracticumPlacement*>{anaCoop, benFirst, benSecond}));
        // A co-op without a student still suggests a capstone in the following term, here Summer
        // 2028.
        QCOMPARE(PlanningBoard::suggestedCapstones(b.cards(), term("Summer 2028")),
                 QList<PracticumPlacement*>{nobody});
        // No co-ops sit in Summer 2027, so nothing is suggested for Fall 2027.
        QVERIFY(PlanningBoard::suggestedCapstones(b.cards(), term("Fall 2027")).isEmpty());

        // Window Summer 2027 – Spring 2028: the tile after the Spring 2028 co-op is outside.
        const QList<AcademicTerm> visible = visibleTerms(QDate(2027, 3, 1), 0);
        // Ana's co-op suggests Spring 2028, which is inside the window. The student-less co-op
        // suggests Summer 2028, which is beyond it.
        QVERIFY(!hasSuggestionOutsideWindow(*anaCoop, b.cards(), visible));
        QVERIFY(hasSuggestionOutsideWindow(*nobody, b.cards(), visible));
        QVERIFY(anySuggestionOutsideWindow(b.cards(), visible));

        // A capstone of the student in any term, shown or not, ends the suggestion.
        b.card(PracticumKind::capstone, QStringLiteral("Fall 2031"), ana, QStringLiteral("far"));
        QCOMPARE(PlanningBoard::suggestedCapstones(b.cards(), term("Spring 2028")),
                 (QList<PracticumPlacement*>{benFirst, benSecond}));
        const QList<AcademicTerm> later = visibleTerms(QDate(2027, 6, 1), 0); // Fall 2027 – Summer 2028
        // In the Fall 2027 – Summer 2028 window, Ben's suggestions fall in Spring 2028 and the
        // student-less one in Summer 2028, so all are inside.
        QVERIFY(!anySuggestionOutsideWindow(b.cards(), later));
        b.card(PracticumKind::coop, QStringLiteral("Summer 2028"), ana, QStringLiteral("ana again"));
        QVERIFY(!anySuggestionOutsideWindow(b.cards(), later)); // Ana has a capstone
        // A student-less co-op in Summer 2028 points at Fall 2028, one term past this window.
        b.card(PracticumKind::coop, QStringLiteral("Summer 2028"), nullptr, QStringLiteral("open"));
        QVERIFY(anySuggestionOutsideWindow(b.cards(), later));
    }

    void graduatingStudents()
    {
        Board b;
        Student* january = b.world.student(QStringLiteral("Jan"), QStringLiteral("Uary"));
        // Both 10 December 2027 and 20 January 2028 map to Fall 2027, while 1 February 2028 does
        // not, so January still belongs to the fall term.
        january->setExpectedGraduationDate(at(2028, 1, 20));
        Student* december = b.world.student(QStringLiteral("Dee"), QStringLiteral("Cember"));
        december->setExpectedGraduationDate(at(2027, 12, 10));
        Student* spring = b.world.student(QStringLiteral("Sam"), QStringLiteral("Spring"));
        spring->setExpectedGraduationDate(at(2028, 2, 1));
        // A student with no graduation date never counts as graduating.
        b.world.student(QStringLiteral("No"), QStringLiteral("Date"));
        // The input list is sorted by name first, and the expected result follows that order.
        const QList<Student*> sorted = studentsByName(b.students());
        QCOMPARE(names(PlanningBoard::graduatingStudents(sorted, term("Fall 2027"), zone)),
                 (QStringList{"Dee Cember", "Jan Uary"}));
        QCOMPARE(graduatingText(1), QStringLiteral("1 student has an expected graduation date in this term"));
        QCOMPARE(graduatingText(2),
                 QStringLiteral("2 students have an expected graduation date in this term"));
        // The option title adds " — finishes <term>" only when a graduation date is set.
        QCOMPARE(studentOptionTitle(*january, zone), QStringLiteral("Jan Uary — finishes Fall 2027"));
        // The last fetched student is the one created last, the student with no date.
        QCOMPARE(studentOptionTitle(*b.students().last(), zone), QStringLiteral("No Date"));
        QCOMPARE(finishesText(*january, zone), QStringLiteral("Finishes Fall 2027"));
        QCOMPARE(finishesText(*b.students().last(), zone), QStringLiteral("Graduation date not set"));
    }

    void unassignedPanel()
    {
        Board b;
        // Status texts in mixed case and with padding. Enrolled, active and currently enrolled
        // students appear in the panel; graduated, withdrawn, on leave and blank statuses do not.
        for (const char* status :
             {"enrolled", " ACTIVE ", "Currently Enrolled\n", "graduated", "withdrawn", "on leave", ""}) {
            const QString text = QString::fromLatin1(status);
            // Each student's last name is the trimmed status, so the names in the assertions show
            // which statuses passed.
            b.world.student(QStringLiteral("S"),
                            text.trimmed().isEmpty() ? QStringLiteral("Blank") : text.trimmed(), text);
        }
        Student* capstoneOnly = b.world.student(QStringLiteral("Cap"), QStringLiteral("Only"));
        Student* coopOnly = b.world.student(QStringLiteral("Co"), QStringLiteral("Op"));
        b.card(PracticumKind::capstone, QStringLiteral("Fall 2035"), capstoneOnly,
               QStringLiteral("far away"));
        b.card(PracticumKind::coop, QStringLiteral("Spring 2027"), coopOnly, QStringLiteral("co-op"));
        b.card(PracticumKind::capstone, QStringLiteral("Spring 2027"), nullptr, QStringLiteral("no student"));

        // For the capstone panel, a capstone card in any term takes a student out, however far off
        // it is. Cap Only's Fall 2035 card removes him, while Co Op's co-op does not. The list is
        // in case-insensitive name order (ACTIVE, Currently, enrolled).
        QCOMPARE(names(unassignedStudents(b.cards(), b.students(), PracticumKind::capstone, {})),
                 (QStringList{"Co Op", "S ACTIVE", "S Currently Enrolled", "S enrolled"}));
        // The co-op panel mirrors this: Co Op is taken out by his co-op, and Cap Only stays in.
        QCOMPARE(names(unassignedStudents(b.cards(), b.students(), PracticumKind::coop, {})),
                 (QStringList{"Cap Only", "S ACTIVE", "S Currently Enrolled", "S enrolled"}));
        // Search as typed, but blank search filters nothing.
        QCOMPARE(
            names(unassignedStudents(b.cards(), b.students(), PracticumKind::coop, QStringLiteral("   ")))
                .size(),
            4);
        // The search matches case-insensitively within the full name.
        QCOMPARE(
            names(unassignedStudents(b.cards(), b.students(), PracticumKind::coop, QStringLiteral("only"))),
            QStringList{"Cap Only"});
        // Whitespace inside the search is not collapsed, so a doubled space matches nothing.
        QVERIFY(unassignedStudents(b.cards(), b.students(), PracticumKind::coop, QStringLiteral("cap  only"))
                    .isEmpty());

        QCOMPARE(emptyPanelText(QString()), QStringLiteral("No unassigned students for this type."));
        // An all-space search gets the search wording, though it filters nothing.
        QCOMPARE(emptyPanelText(QStringLiteral("   ")), QStringLiteral("No matching students."));
        QCOMPARE(shownText(12), QStringLiteral("Currently enrolled · 12 shown"));
        // A count of zero takes the plural form, and only one takes the singular.
        QCOMPARE(projectedText(0, PracticumKind::coop),
                 QStringLiteral("0 unassigned co-op students projected eligible"));
        QCOMPARE(projectedText(1, PracticumKind::capstone),
                 QStringLiteral("1 unassigned capstone student projected eligible"));
        // The assign menu item pairs the term title with the eligibility state's label.
        QCOMPARE(assignItemText(term("Fall 2027"), PracticumEligibility::State::projected),
                 QStringLiteral("Fall 2027 — Projected eligible"));
    }

    void payloads_data()
    {
        // Only the value of the id matters here; the other rows write it as upper-case text in
        // various forms.
        const QUuid id = QUuid::fromString(QStringLiteral("{0f8fad5b-d9cb-469f-a165-70867728950e}"));
        const QString upper = QStringLiteral("0F8FAD5B-D9CB-469F-A165-70867728950E");
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<Payload>>("expected");
        // Expected results: a parsed payload for each accepted form, or no value.
        const auto card = std::optional(Payload{PayloadKind::card, id});
        const auto student = std::optional(Payload{PayloadKind::student, id});
        const std::optional<Payload> none;
        QTest::newRow("card") << "card:" + upper << card;
        QTest::newRow("student") << "student:" + upper << student;
        // The kind word must be lower case, but the id may be either case.
        QTest::newRow("lower-case id") << "card:" + upper.toLower() << card;
        // Leading colons are ignored before the kind word.
        QTest::newRow("leading colons are dropped") << "::card:" + upper << card;
        // Besides these rows, braces, a missing hyphen, spaces, extra segments, other words or a
        // non-hex digit all make the text unreadable.
        QTest::newRow("braces") << "card:{" + upper + "}" << none;
        QTest::newRow("id without hyphens") << "card:" + QString(upper).remove(u'-') << none;
        QTest::newRow("word alone") << "card" << none;
        QTest::newRow("word and colon") << "card:" << none;
        QTest::newRow("colon and id") << ":" + upper << none;
        QTest::newRow("further colon and text") << "card:" + upper + ":extra" << none;
        QTest::newRow("capitalised word") << "Card:" + upper << none;
        QTest::newRow("other word") << "partner:" + upper << none;
        QTest::newRow("spaces") << "card: " + upper << none;
        QTest::newRow("not hexadecimal") << "card:" + QString(upper).replace(0, 1, u'G') << none;
    }
    void payloads()
    {
        QFETCH(QString, text);
        QFETCH(std::optional<Payload>, expected);
        // Every accepted payload must also survive a round trip through payloadText and
        // parsePayload.
        QCOMPARE(parsePayload(text), expected);
        if (expected)
            QCOMPARE(parsePayload(PlanningBoard::payloadText(expected->kind, expected->id)), expected);
    }

    void payloadText()
    {
        const QUuid id = QUuid::fromString(QStringLiteral("0f8fad5b-d9cb-469f-a165-70867728950e"));
        // payloadText writes the kind word, a colon, and the id in upper case with hyphens and no
        // braces, the form the parser's first rows accept.
        QCOMPARE(PlanningBoard::payloadText(PayloadKind::card, id),
                 QStringLiteral("card:0F8FAD5B-D9CB-469F-A165-70867728950E"));
        QCOMPARE(PlanningBoard::payloadText(PayloadKind::student, id),
                 QStringLiteral("student:0F8FAD5B-D9CB-469F-A165-70867728950E"));
    }

    // Drops on the Fall 2026 column. Ana is the clean student (a capstone in Spring 2027 is not
    // eligible); Ben needs review; Gil has graduated.
    void drops_data()
    {
        QTest::addColumn<QString>("dropped"); // "card:<project>", "student:<first name>" or raw text
        QTest::addColumn<PracticumKind>("kind");
        QTest::addColumn<QString>("column");
        QTest::addColumn<Action>("action");
        QTest::addColumn<QString>("message");
        const auto cap = PracticumKind::capstone;
        const auto coop = PracticumKind::coop;
        // A card dropped on the term it is already in does nothing.
        QTest::newRow("card on its own term")
            << "card:ben capstone" << cap << "Fall 2026" << Action::none << "";
        QTest::newRow("card on another term")
            << "card:ben capstone" << cap << "Spring 2027" << Action::moveCard << "";
        // A card whose term cannot be read can still be moved onto any column.
        QTest::newRow("card with an unreadable term")
            << "card:undated" << coop << "Fall 2026" << Action::moveCard << "";
        // An id that matches no stored card does nothing instead of refusing.
        QTest::newRow("card no longer on the board")
            << "card:gone" << cap << "Fall 2026" << Action::none << "";
        // Ben already has a capstone, so dropping him on any capstone column does nothing.
        QTest::newRow("student with a card of the kind")
            << "student:Ben" << cap << "Spring 2027" << Action::none << "";
        // The same student dropped as a co-op opens the editor, because he has no card of that
        // kind.
        QTest::newRow("same student, other kind")
            << "student:Ben" << coop << "Spring 2027" << Action::openEditor << "";
        // The refusal names the student in front of the eligibility message.
        QTest::newRow("ineligible student")
            << "student:Ana" << cap << "Spring 2027" << Action::refuse
            << "Ana Lima: Capstone must be in the projected final or preceding "
               "semester (Fall 2026).";
        QTest::newRow("eligible student") << "student:Ana" << cap << "Fall 2026" << Action::openEditor << "";
        // Gil's status is Graduated, so the drop does nothing instead of refusing.
        QTest::newRow("student not enrolled") << "student:Gil" << cap << "Fall 2026" << Action::none << "";
        QTest::newRow("unreadable text") << "hello" << cap << "Fall 2026" << Action::none << "";
    }
    void drops()
    {
        QFETCH(QString, dropped);
        QFETCH(PracticumKind, kind);
        QFETCH(QString, column);
        QFETCH(Action, action);
        QFETCH(QString, message);
        PlacementWorld w;
        QVERIFY(w.isOpen());
        QHash<QString, QUuid> ids;
        // Ana, Ben and Gil are keyed by the same "student:<name>" text the rows use.
        ids.insert(QStringLiteral("student:Ana"), w.cleanStudent()->id());
        Student* ben = w.reviewStudent();
        ids.insert(QStringLiteral("student:Ben"), ben->id());
        ids.insert(
            QStringLiteral("student:Gil"),
            w.student(QStringLiteral("Gil"), QStringLiteral("Reyes"), QStringLiteral("Graduated"))->id());
        ids.insert(QStringLiteral("card:ben capstone"),
                   w.card(PracticumKind::capstone, QStringLiteral("Fall 2026"), ben)->id());
        ids.insert(QStringLiteral("card:undated"),
                   w.card(PracticumKind::coop, QStringLiteral("undated"))->id());
        // A random id that is never stored stands for a card no longer on the board.
        ids.insert(QStringLiteral("card:gone"), QUuid::createUuid());
        QString text = dropped;
        // Known keys become real payload text: the kind word before the colon, followed by the
        // created object's id. Raw text such as "hello" passes through unchanged.
        if (ids.contains(dropped))
            text = dropped.section(u':', 0, 0) + u':' + uuidText(ids.value(dropped));
        const QList<PracticumPlacement*> cards = w.context().fetchOrEmpty<PracticumPlacement>();
        const QList<Student*> students = w.context().fetchOrEmpty<Student>();
        // Every column text in the table parses, so dereferencing here is sound.
        const DropOutcome outcome = dropOutcome(text, *AcademicTerm::parse(column), kind, cards, students);
        QCOMPARE(outcome.action, action);
        QCOMPARE(outcome.message, message);
        // A move or an editor opening also carries the object to act on, and it must be the one
        // that was dropped.
        if (action == Action::moveCard)
            QCOMPARE(outcome.card->id(), ids.value(dropped));
        if (action == Action::openEditor)
            QCOMPARE(outcome.student->id(), ids.value(dropped));
    }

    void hints()
    {
        PlacementWorld w;
        QVERIFY(w.isOpen());
        Student* ana = w.cleanStudent();
        Student* ben = w.reviewStudent();
        PracticumPlacement* anaCoop = w.card(PracticumKind::coop, QStringLiteral("Summer 2026"), ana);
        PracticumPlacement* empty = w.card(PracticumKind::coop, QStringLiteral("Summer 2026"));
        const auto cards = w.context().fetchOrEmpty<PracticumPlacement>();
        const auto students = w.context().fetchOrEmpty<Student>();
        const auto cap = PracticumKind::capstone;
        const QString capstoneWindow =
            QStringLiteral("Capstone must be in the projected final or preceding semester (Fall 2026).");
        // Unlike the drop message, the hint carries no student name in front.
        QCOMPARE(refusalHint(ana->id(), std::nullopt, term("Spring 2027"), cap, cards, students),
                 capstoneWindow);
        QCOMPARE(refusalHint(ana->id(), std::nullopt, term("Fall 2026"), cap, cards, students), std::nullopt);
        // When the student id is on the board, the card is not consulted. Ana's co-op on its own
        // would be refused in Spring 2027, yet Ben's id yields no hint.
        QCOMPARE(refusalHint(ben->id(), anaCoop->id(), term("Spring 2027"), cap, cards, students),
                 std::nullopt);
        // The dragged card's own kind counts, not the panel's.
        QCOMPARE(refusalHint(std::nullopt, anaCoop->id(), term("Fall 2026"), cap, cards, students),
                 QStringLiteral("Co-op must be before the projected final semester (Fall 2026)."));
        // A student id that is not on the board falls through to the card.
        QCOMPARE(refusalHint(QUuid::createUuid(), anaCoop->id(), term("Fall 2026"), cap, cards, students),
                 QStringLiteral("Co-op must be before the projected final semester (Fall 2026)."));
        // A card with no student gives no hint.
        QCOMPARE(refusalHint(std::nullopt, empty->id(), term("Fall 2026"), cap, cards, students),
                 std::nullopt);
        // With neither a student nor a card there is nothing to judge.
        QCOMPARE(refusalHint(std::nullopt, std::nullopt, term("Fall 2026"), cap, cards, students),
                 std::nullopt);
        // With fetching set to fail, even the Spring 2027 case that refused above returns no hint.
        // A failed fetch yields no hint rather than an error.
        w.context().setFetchFailureForTesting(true);
        QCOMPARE(refusalHint(ana->id(), std::nullopt, term("Spring 2027"), cap, cards, students),
                 std::nullopt);
    }
};

// Runs the test object without creating a GUI application.
QTEST_GUILESS_MAIN(TestPlanningBoard)
#include "tst_planningboard.moc"
