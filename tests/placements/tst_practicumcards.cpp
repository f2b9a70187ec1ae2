/*
 * Tests PracticumDraft validation and the PracticumPlanner card operations: saveDraft, move,
 * assignStudent, assignPartner and cardProblem. The tests pin down the order in which refusals are
 * checked and how a draft is built from a card. They also show that a refused change writes
 * nothing, that a failed store save puts back every value and link it touched, and that cards,
 * students or partners from another store or already removed are refused. Rows in the tables are
 * lambdas (DraftCase, Operation) that build their situation inside a fresh Cast, so each row
 * starts from the same two students and two partners.
 */
#include "placements/PracticumCards.h"
#include "placements/PracticumDraft.h"

#include "PlacementWorld.h"

#include <QTest>

#include <functional>

namespace {

AcademicTerm term(const char* text)
{
    return *AcademicTerm::parse(QString::fromLatin1(text));
}

// The zone is passed to validation and the operations, which read each student's dates against it.
const QTimeZone zone = QTimeZone::systemTimeZone();
// Fixed time in the system zone. Successful saves stamp it as localModified, which the tests
// compare through toLocalTime.
const QDateTime now(QDate(2026, 3, 2), QTime(9, 30), QTimeZone::systemTimeZone());
const auto capstone = PracticumKind::capstone;
const auto coop = PracticumKind::coop;

// Two students and two partners in one store. Ana is the clean student (final term Spring 2027,
// projected final semester Fall 2026); Ben always needs review (final term Fall 2027), so only
// timing and pairing decide for him.
struct Cast {
    PlacementWorld world;
    Student* ana = world.cleanStudent();
    Student* ben = world.reviewStudent();
    Partner* harbor = world.partner(QStringLiteral("Harbor Health"));
    Partner* north = world.partner(QStringLiteral("Northwind Clinic"));

    // Sets the different-partner override after creating the card, then saves, so the card is part
    // of the committed baseline.
    PracticumPlacement* card(PracticumKind kind, const char* termText, Student* s = nullptr,
                             Partner* p = nullptr, bool confirmed = false, bool override = false)
    {
        PracticumPlacement* c = world.card(kind, QString::fromLatin1(termText), s, p, confirmed);
        c->setAllowsDifferentPartner(override);
        world.save();
        return c;
    }
};

// Builds a draft without touching the store. The term text must parse, and the title defaults to
// empty.
PracticumDraft draftOf(PracticumKind kind, const char* termText, Student* s = nullptr, Partner* p = nullptr,
                       bool confirmed = false, bool override = false, const QString& title = {})
{
    PracticumDraft d;
    d.kind = kind;
    d.term = term(termText);
    d.student = s;
    d.partner = p;
    d.isConfirmed = confirmed;
    d.allowsDifferentPartner = override;
    d.projectTitle = title;
    return d;
}

// Every stored value of a card, to show that a refused or failed change left it as it was.
QStringList valuesOf(const PracticumPlacement& c)
{
    // The order matters: operations() reads the term, student and partner at positions 3, 4 and 5.
    return {title(c.kind()),
            QString::number(c.isConfirmed()),
            QString::number(c.allowsDifferentPartner()),
            c.term(),
            c.student() ? c.student()->fullName() : QString(),
            c.partner() ? c.partner()->name() : QString(),
            c.projectTitle(),
            c.projectDescription(),
            c.localModified().toString(Qt::ISODateWithMs)};
}

// Builds the situation (other cards) and the draft to validate.
using DraftCase = std::function<PracticumDraft(Cast&)>;
// Builds the situation and runs one card operation on the given context.
using Operation = std::function<Result<void, SaveError>(Cast&)>;

// Refusal texts shared by several rows.
const QString addSomething = QStringLiteral("Add a student, a partner, or a project title.");
const QString assignFirst = QStringLiteral("Assign a student before confirming a co-op.");
const QString secondCoop = QStringLiteral("This student already has a confirmed co-op.");
const QString useCoopPartner = QStringLiteral(
    "The capstone must use the co-op partner. Edit the capstone to allow a different partner.");
const QString followCoop =
    QStringLiteral("The capstone must be in the term immediately after the confirmed co-op.");
const QString overridePartner =
    QStringLiteral("Use the confirmed co-op partner or enable the different-partner override.");
const QString capstoneWindow =
    QStringLiteral("Capstone must be in the projected final or preceding semester (Fall 2026).");
const QString unavailableText = QStringLiteral("This card is no longer available.");

} // namespace

// Lets std::function values travel through QTest data columns.
Q_DECLARE_METATYPE(DraftCase)
Q_DECLARE_METATYPE(Operation)

class TestPracticumCards : public QObject {
    Q_OBJECT

private slots:
    // The first refusal of a draft, in the order of the checks: something to show, timing,
    // eligibility, then pairing (which sets the card being edited aside).
    void validation_data()
    {
        QTest::addColumn<DraftCase>("draft");
        QTest::addColumn<QString>("expected");

        // A title of whitespace counts as nothing to show.
        QTest::newRow("nothing given") << DraftCase([](Cast&) {
            return draftOf(capstone, "Fall 2026", nullptr, nullptr, false, false, QStringLiteral(" \n\t"));
        }) << addSomething;
        // A description alone does not make a card worth showing.
        QTest::newRow("a description alone") << DraftCase([](Cast&) {
            PracticumDraft d = draftOf(capstone, "Fall 2026");
            d.projectDescription = QStringLiteral("Dashboards");
            return d;
        }) << addSomething;
        // A partner alone is enough to show a card.
        QTest::newRow("a partner alone")
            << DraftCase([](Cast& c) { return draftOf(capstone, "Fall 2026", nullptr, c.harbor); })
            << QString();
        QTest::newRow("a title alone") << DraftCase([](Cast&) {
            return draftOf(capstone, "Fall 2026", nullptr, nullptr, false, false,
                           QStringLiteral("Dashboards"));
        }) << QString();
        // A confirmed co-op needs a student. This is checked before timing, and the partner does
        // not help.
        QTest::newRow("confirmed co-op without a student")
            << DraftCase([](Cast& c) { return draftOf(coop, "Fall 2026", nullptr, c.harbor, true); })
            << assignFirst;
        // Summer 2027 is past Ana's final term, Spring 2027. The timing message wins even though
        // the capstone window would also refuse it.
        QTest::newRow("timing before eligibility")
            << DraftCase([](Cast& c) { return draftOf(capstone, "Summer 2027", c.ana); })
            << "Summer 2027 is after the student's final term (Spring 2027).";
        // Spring 2027 passes timing but lies after the projected final semester, Fall 2026, so
        // eligibility refuses it.
        QTest::newRow("eligibility after timing")
            << DraftCase([](Cast& c) { return draftOf(capstone, "Spring 2027", c.ana); }) << capstoneWindow;
        // A Fall 2026 co-op is not before the projected final semester, so eligibility refuses it
        // before the existing confirmed co-op is ever counted.
        QTest::newRow("eligibility before pairing") << DraftCase([](Cast& c) {
            c.card(coop, "Summer 2026", c.ana, nullptr, true);
            return draftOf(coop, "Fall 2026", c.ana, nullptr, true);
        }) << "Co-op must be before the projected final semester (Fall 2026).";
        // A confirmed Fall 2025 co-op requires a capstone in Spring 2026. That term lies outside
        // Ana's window of Summer or Fall 2026, so the co-op is refused with the capstone window
        // message.
        QTest::newRow("following capstone cannot be planned")
            << DraftCase([](Cast& c) { return draftOf(coop, "Fall 2025", c.ana, nullptr, true); })
            << "The required following capstone cannot be planned: " + capstoneWindow;
        // That refusal comes before the second-confirmed-co-op check.
        QTest::newRow("following capstone outranks a second co-op") << DraftCase([](Cast& c) {
            c.card(coop, "Summer 2026", c.ana, nullptr, true);
            return draftOf(coop, "Fall 2025", c.ana, nullptr, true);
        }) << "The required following capstone cannot be planned: " + capstoneWindow;
        // Ben already has a confirmed co-op, so a second confirmed one is refused.
        QTest::newRow("a second confirmed co-op") << DraftCase([](Cast& c) {
            c.card(coop, "Spring 2026", c.ben, nullptr, true);
            return draftOf(coop, "Fall 2026", c.ben, nullptr, true);
        }) << secondCoop;
        // An unconfirmed second co-op passes.
        QTest::newRow("an unconfirmed second co-op") << DraftCase([](Cast& c) {
            c.card(coop, "Spring 2026", c.ben, nullptr, true);
            return draftOf(coop, "Fall 2026", c.ben);
        }) << QString();
        // From the co-op side, Ben's existing capstone must sit in the term right after it, Spring
        // 2027.
        QTest::newRow("capstone in the co-op's own term") << DraftCase([](Cast& c) {
            c.card(capstone, "Fall 2027", c.ben);
            return draftOf(coop, "Fall 2026", c.ben, nullptr, true);
        }) << "The student's capstone must be in Spring 2027, immediately after the confirmed co-op.";
        // A capstone whose term cannot be read also fails that check.
        QTest::newRow("capstone with an unreadable term") << DraftCase([](Cast& c) {
            c.card(capstone, "TBD", c.ben);
            return draftOf(coop, "Fall 2026", c.ben, nullptr, true);
        }) << "The student's capstone must be in Spring 2027, immediately after the confirmed co-op.";
        // From the co-op side, a capstone with another partner, or with none, gets the message
        // that asks for the capstone's override.
        QTest::newRow("capstone with another partner") << DraftCase([](Cast& c) {
            c.card(capstone, "Spring 2027", c.ben, c.north);
            return draftOf(coop, "Fall 2026", c.ben, c.harbor, true);
        }) << useCoopPartner;
        QTest::newRow("capstone without a partner") << DraftCase([](Cast& c) {
            c.card(capstone, "Spring 2027", c.ben);
            return draftOf(coop, "Fall 2026", c.ben, c.harbor, true);
        }) << useCoopPartner;
        // The capstone's own override lets it keep another partner.
        QTest::newRow("capstone allowing another partner") << DraftCase([](Cast& c) {
            c.card(capstone, "Spring 2027", c.ben, c.north, false, true);
            return draftOf(coop, "Fall 2026", c.ben, c.harbor, true);
        }) << QString();
        // A co-op without a partner imposes no partner on the capstone.
        QTest::newRow("co-op without a partner compares none") << DraftCase([](Cast& c) {
            c.card(capstone, "Spring 2027", c.ben, c.north);
            return draftOf(coop, "Fall 2026", c.ben, nullptr, true);
        }) << QString();
        // From the capstone side, the confirmed Fall 2026 co-op requires Spring 2027.
        QTest::newRow("capstone not right after the co-op") << DraftCase([](Cast& c) {
            c.card(coop, "Fall 2026", c.ben, c.harbor, true);
            return draftOf(capstone, "Summer 2027", c.ben, c.harbor);
        }) << followCoop;
        // A confirmed co-op with an unreadable term means no term can be right after it.
        QTest::newRow("capstone after a co-op with an unreadable term") << DraftCase([](Cast& c) {
            c.card(coop, "later", c.ben, c.harbor, true);
            return draftOf(capstone, "Spring 2027", c.ben, c.harbor);
        }) << followCoop;
        // From the capstone side, a mismatched partner gets the message about the override in the
        // draft itself.
        QTest::newRow("capstone with another partner than the co-op") << DraftCase([](Cast& c) {
            c.card(coop, "Fall 2026", c.ben, c.harbor, true);
            return draftOf(capstone, "Spring 2027", c.ben, c.north);
        }) << overridePartner;
        QTest::newRow("capstone with no partner after a co-op with one") << DraftCase([](Cast& c) {
            c.card(coop, "Fall 2026", c.ben, c.harbor, true);
            return draftOf(capstone, "Spring 2027", c.ben);
        }) << overridePartner;
        // The override in the draft accepts any partner, including none.
        QTest::newRow("override allows any partner") << DraftCase([](Cast& c) {
            c.card(coop, "Fall 2026", c.ben, c.harbor, true);
            return draftOf(capstone, "Spring 2027", c.ben, nullptr, false, true);
        }) << QString();
        QTest::newRow("the co-op's partner") << DraftCase([](Cast& c) {
            c.card(coop, "Fall 2026", c.ben, c.harbor, true);
            return draftOf(capstone, "Spring 2027", c.ben, c.harbor);
        }) << QString();
        QTest::newRow("co-op without a partner binds none") << DraftCase([](Cast& c) {
            c.card(coop, "Fall 2026", c.ben, nullptr, true);
            return draftOf(capstone, "Spring 2027", c.ben, c.north);
        }) << QString();
        // An unconfirmed co-op imposes neither term nor partner.
        QTest::newRow("a tentative co-op binds nothing") << DraftCase([](Cast& c) {
            c.card(coop, "Fall 2026", c.ben, c.harbor);
            return draftOf(capstone, "Fall 2027", c.ben, c.north);
        }) << QString();
        // A removed and saved co-op no longer takes part in pairing.
        QTest::newRow("deleted cards are ignored") << DraftCase([](Cast& c) {
            c.world.context().remove(c.card(coop, "Fall 2026", c.ben, c.harbor, true));
            c.world.save();
            return draftOf(capstone, "Fall 2027", c.ben, c.north);
        }) << QString();
    }
    void validation()
    {
        QFETCH(DraftCase, draft);
        QFETCH(QString, expected);
        Cast cast;
        QVERIFY(cast.world.isOpen());
        const PracticumDraft d = draft(cast);
        // No card is being edited, so every existing card counts. A pass yields no message,
        // compared here as an empty string.
        QCOMPARE(d.validationMessage(std::nullopt, zone).value_or(QString()), expected);
    }

    void draftFromCard()
    {
        Cast c;
        // The lower-case term text on the card still parses to Fall 2026.
        PracticumPlacement* card = c.card(coop, "fall 2026", c.ben, c.harbor, true, true);
        card->setProjectTitle(QStringLiteral("  Readmissions  "));
        card->setProjectDescription(QStringLiteral("\nModel\n"));
        // The second argument is a fallback term, used only when the card's own term cannot be
        // read.
        PracticumDraft d = PracticumDraft::fromCard(*card, term("Spring 2030"));
        QCOMPARE(d.term, term("Fall 2026"));
        QCOMPARE(d.kind, coop);
        QVERIFY(d.isConfirmed && d.allowsDifferentPartner);
        QCOMPARE(d.student, c.ben);
        QCOMPARE(d.partner, c.harbor);
        // fromCard keeps the texts exactly as stored; trimming happens when the draft is saved.
        QCOMPARE(d.projectTitle, QStringLiteral("  Readmissions  "));
        QCOMPARE(d.projectDescription, QStringLiteral("\nModel\n"));
        card->setTerm(QStringLiteral("whenever"));
        QCOMPARE(PracticumDraft::fromCard(*card, term("Spring 2030")).term, term("Spring 2030"));
    }

    void saveNewCard()
    {
        Cast c;
        PracticumDraft d = draftOf(capstone, "Fall 2026", c.ana, c.harbor, false, false,
                                   QStringLiteral("  Sepsis alerts \n"));
        d.projectDescription = QStringLiteral("\tA dashboard. ");
        // Passing no card makes saveDraft create one.
        auto saved = PracticumPlanner::saveDraft(c.world.context(), d, nullptr, zone, now);
        QVERIFY2(saved, qPrintable(saved ? QString() : saved.error().text()));
        PracticumPlacement* card = *saved;
        QCOMPARE(card->context(), &c.world.context());
        // On save, the title and description are trimmed, and localModified is set to now.
        QCOMPARE(valuesOf(*card),
                 (QStringList{"Capstone", "0", "0", "Fall 2026", "Ana Lima", "Harbor Health", "Sepsis alerts",
                              "A dashboard.", now.toLocalTime().toString(Qt::ISODateWithMs)}));
        // saveDraft commits the context itself.
        QVERIFY(!c.world.context().hasChanges());
        QCOMPARE(c.ana->practicumPlacements(), QList<PracticumPlacement*>{card});
    }

    void resavingAConfirmedCoopDoesNotCountItself()
    {
        Cast c;
        PracticumPlacement* card = c.card(coop, "Fall 2026", c.ben, c.harbor, true);
        PracticumDraft d = PracticumDraft::fromCard(*card, term("Spring 2027"));
        d.projectTitle = QStringLiteral("Claims data");
        // Passing the card being edited sets it aside, so its own confirmed status is not counted
        // as a second co-op.
        QVERIFY(PracticumPlanner::saveDraft(c.world.context(), d, card, zone, now));
        QCOMPARE(card->projectTitle(), QStringLiteral("Claims data"));
        // Another card of the same student is a second confirmed co-op.
        auto second = PracticumPlanner::saveDraft(c.world.context(), d, nullptr, zone, now);
        QVERIFY(!second);
        QCOMPARE(second.error().text(), secondCoop);
    }

    void refusedSaveWritesNothing()
    {
        Cast c;
        PracticumPlacement* card = c.card(capstone, "Fall 2026", c.ana);
        const QStringList before = valuesOf(*card);
        PracticumDraft d = PracticumDraft::fromCard(*card, term("Fall 2026"));
        d.term = term("Summer 2027");
        auto saved = PracticumPlanner::saveDraft(c.world.context(), d, card, zone, now);
        QVERIFY(!saved);
        // A validation refusal carries no store error, which is how callers tell it apart from a
        // failed write.
        QVERIFY(!saved.error().storeError());
        QCOMPARE(saved.error().text(),
                 QStringLiteral("Summer 2027 is after the student's final term (Spring 2027)."));
        QCOMPARE(valuesOf(*card), before);
        QVERIFY(!c.world.context().hasChanges());
    }

    void saveOfACardNoLongerAvailable()
    {
        Cast c;
        PracticumPlacement* card = c.card(capstone, "Fall 2026", c.ana);
        const PracticumDraft d = PracticumDraft::fromCard(*card, term("Fall 2026"));
        Cast elsewhere;
        // The card belongs to another store's context, so saving it here is refused as
        // unavailable.
        auto other = PracticumPlanner::saveDraft(c.world.context(), d, elsewhere.card(capstone, "Fall 2026"),
                                                 zone, now);
        QVERIFY(!other);
        QCOMPARE(other.error().text(), unavailableText);

        c.world.context().remove(card);
        c.world.save();
        auto deleted = PracticumPlanner::saveDraft(c.world.context(), d, card, zone, now);
        QVERIFY(!deleted);
        QCOMPARE(deleted.error().text(), unavailableText);
        QVERIFY(!c.world.context().hasChanges());
        // A refusal still comes before availability.
        PracticumDraft refused = d;
        refused.term = term("Summer 2027");
        // A timing refusal is reported even for a removed card, so validation runs before the
        // availability check.
        QVERIFY(PracticumPlanner::saveDraft(c.world.context(), refused, card, zone, now)
                    .error()
                    .text()
                    .startsWith(u"Summer 2027"));
    }

    void failedSaveRestoresTheCard()
    {
        Cast c;
        PracticumPlacement* card = c.card(coop, "Summer 2026", c.ben, c.harbor, false);
        card->setProjectTitle(QStringLiteral("Old title"));
        card->setProjectDescription(QStringLiteral("Old description"));
        c.world.save();
        const QStringList before = valuesOf(*card);
        // The draft changes every stored value: kind, term, student (cleared below), partner,
        // confirmation, override, title and description.
        PracticumDraft d = draftOf(capstone, "Fall 2027", c.ana, c.north, true, true, QStringLiteral("New"));
        d.student = nullptr;
        d.projectDescription = QStringLiteral("New description");
        c.world.context().setSaveFailureForTesting(true);
        auto saved = PracticumPlanner::saveDraft(c.world.context(), d, card, zone, now);
        QVERIFY(!saved);
        QVERIFY(saved.error().storeError());
        // For a store failure, the error's text is the store error's own text.
        QCOMPARE(saved.error().text(), saved.error().storeError()->text());
        QCOMPARE(valuesOf(*card), before);
        // The partner links on both sides must be restored too, not just the card's fields.
        QCOMPARE(c.harbor->practicumPlacements(), QList<PracticumPlacement*>{card});
        QVERIFY(c.north->practicumPlacements().isEmpty());
    }

    void failedSaveOfANewCardLeavesNone()
    {
        Cast c;
        c.world.context().setSaveFailureForTesting(true);
        auto saved = PracticumPlanner::saveDraft(
            c.world.context(), draftOf(capstone, "Fall 2026", c.ana, c.harbor), nullptr, zone, now);
        QVERIFY(!saved);
        // A new card whose save failed is removed from the context, not just left unlinked.
        QCOMPARE(*c.world.context().fetchCount<PracticumPlacement>(), 0);
        QVERIFY(c.ana->practicumPlacements().isEmpty());
        QVERIFY(c.harbor->practicumPlacements().isEmpty());
    }

    // The three card operations: their refusals (a student's name only before the timing and
    // eligibility refusals of a student assignment) and their successes.
    void operations_data()
    {
        QTest::addColumn<Operation>("operation");
        QTest::addColumn<QString>("expected");  // the refusal, or empty for a change that is saved
        QTest::addColumn<QStringList>("after"); // term, student and partner of the card afterwards

        using PracticumPlanner::assignPartner;
        using PracticumPlanner::assignStudent;
        using PracticumPlanner::move;

        // move applies the same timing, eligibility and pairing rules as saveDraft.
        QTest::newRow("move after the final term") << Operation([](Cast& c) {
            return move(c.world.context(), c.card(capstone, "Fall 2026", c.ana), term("Summer 2027"), zone,
                        now);
        }) << "Summer 2027 is after the student's final term (Spring 2027)."
                                                   << QStringList{"Fall 2026", "Ana Lima", ""};
        QTest::newRow("move where the student is ineligible") << Operation([](Cast& c) {
            return move(c.world.context(), c.card(capstone, "Fall 2026", c.ana), term("Spring 2027"), zone,
                        now);
        }) << capstoneWindow << QStringList{"Fall 2026", "Ana Lima", ""};
        // Moving the capstone away from the term right after Ben's confirmed co-op breaks the
        // pairing.
        QTest::newRow("move away from the confirmed co-op") << Operation([](Cast& c) {
            c.card(coop, "Fall 2026", c.ben, c.harbor, true);
            return move(c.world.context(), c.card(capstone, "Spring 2027", c.ben, c.harbor),
                        term("Summer 2027"), zone, now);
        }) << followCoop << QStringList{"Spring 2027", "Ben Okoro", "Harbor Health"};
        QTest::newRow("move") << Operation([](Cast& c) {
            return move(c.world.context(), c.card(capstone, "Fall 2026", c.ana), term("Summer 2026"), zone,
                        now);
        }) << QString() << QStringList{"Summer 2026", "Ana Lima", ""};
        // Moving a card with an unreadable term replaces its text with the target term's title.
        QTest::newRow("move gives an unreadable term a title") << Operation([](Cast& c) {
            return move(c.world.context(), c.card(coop, "next spring-ish", c.ben), term("Spring 2027"), zone,
                        now);
        }) << QString() << QStringList{"Spring 2027", "Ben Okoro", ""};

        // assignStudent puts the student's name in front of timing and eligibility refusals.
        QTest::newRow("assign a student after the final term") << Operation([](Cast& c) {
            return assignStudent(c.world.context(), c.ana, c.card(capstone, "Summer 2027"), zone, now);
        }) << "Ana Lima: Summer 2027 is after the student's final term (Spring 2027)."
                                                               << QStringList{"Summer 2027", "", ""};
        QTest::newRow("assign an ineligible student") << Operation([](Cast& c) {
            return assignStudent(c.world.context(), c.ana, c.card(capstone, "Spring 2027"), zone, now);
        }) << "Ana Lima: " + capstoneWindow << QStringList{"Spring 2027", "", ""};
        // A pairing refusal has no name in front.
        QTest::newRow("assign a student the pairing refuses (no name)") << Operation([](Cast& c) {
            c.card(coop, "Fall 2026", c.ben, c.harbor, true);
            return assignStudent(c.world.context(), c.ben, c.card(capstone, "Summer 2027", nullptr, c.harbor),
                                 zone, now);
        }) << followCoop << QStringList{"Summer 2027", "", "Harbor Health"};
        // Assigning no student to a confirmed co-op is refused, because a confirmed co-op needs
        // one.
        QTest::newRow("unassign a confirmed co-op") << Operation([](Cast& c) {
            return assignStudent(c.world.context(), nullptr, c.card(coop, "Fall 2026", c.ben, nullptr, true),
                                 zone, now);
        }) << assignFirst << QStringList{"Fall 2026", "Ben Okoro", ""};
        // A card with an unreadable term has no timing or eligibility to check, so any student may
        // be assigned.
        QTest::newRow("an unreadable term takes any student") << Operation([](Cast& c) {
            return assignStudent(c.world.context(), c.ana, c.card(coop, "Someday", nullptr, nullptr, true),
                                 zone, now);
        }) << QString() << QStringList{"Someday", "Ana Lima", ""};
        // The new student replaces Ben on the card.
        QTest::newRow("assign a student") << Operation([](Cast& c) {
            return assignStudent(c.world.context(), c.ana, c.card(capstone, "Fall 2026", c.ben), zone, now);
        }) << QString() << QStringList{"Fall 2026", "Ana Lima", ""};

        // assignPartner still checks pairing against the confirmed co-op.
        QTest::newRow("assign another partner than the co-op's") << Operation([](Cast& c) {
            c.card(coop, "Fall 2026", c.ben, c.harbor, true);
            return assignPartner(c.world.context(), c.north, c.card(capstone, "Spring 2027", c.ben, c.harbor),
                                 now);
        }) << overridePartner << QStringList{"Spring 2027", "Ben Okoro", "Harbor Health"};
        // Summer 2027 is past Ana's final term, yet a partner may still be set, because
        // assignPartner checks no timing or eligibility.
        QTest::newRow("a partner needs no timing or eligibility") << Operation([](Cast& c) {
            return assignPartner(c.world.context(), c.harbor, c.card(capstone, "Summer 2027", c.ana), now);
        }) << QString() << QStringList{"Summer 2027", "Ana Lima", "Harbor Health"};
        QTest::newRow("unlink a partner") << Operation([](Cast& c) {
            return assignPartner(c.world.context(), nullptr, c.card(capstone, "Fall 2026", c.ana, c.harbor),
                                 now);
        }) << QString() << QStringList{"Fall 2026", "Ana Lima", ""};
    }
    void operations()
    {
        QFETCH(Operation, operation);
        QFETCH(QString, expected);
        QFETCH(QStringList, after);
        Cast c;
        QVERIFY(c.world.isOpen());
        const auto result = operation(c);
        // A row expects either success (an empty string) or the exact refusal text.
        QCOMPARE(result ? QString() : result.error().text(), expected);
        // Whether the change is refused or saved, nothing is left pending.
        QVERIFY(!c.world.context().hasChanges());
        // The card the operation worked on is the newest one.
        const QList<PracticumPlacement*> cards = c.world.context().fetchOrEmpty<PracticumPlacement>();
        // Each row creates the card it works on last, so it is the last one fetched.
        const PracticumPlacement* card = cards.last();
        const QStringList values = valuesOf(*card);
        QCOMPARE((QStringList{values.at(3), values.at(4), values.at(5)}), after);
        // Only a saved change stamps now; a refusal leaves the timestamp as it was.
        QCOMPARE(card->localModified() == now, expected.isEmpty());
    }

    void operationsOnACardNoLongerAvailable()
    {
        Cast c;
        PracticumPlacement* card = c.card(capstone, "Fall 2026", c.ana);
        // The card is removed and saved; the stale pointer is then handed to each operation.
        c.world.context().remove(card);
        c.world.save();
        ModelContext& ctx = c.world.context();
        QCOMPARE(PracticumPlanner::move(ctx, card, term("Summer 2027"), zone, now).error().text(),
                 unavailableText);
        QCOMPARE(PracticumPlanner::assignStudent(ctx, c.ben, card, zone, now).error().text(),
                 unavailableText);
        QCOMPARE(PracticumPlanner::assignPartner(ctx, c.harbor, card, now).error().text(), unavailableText);
        QVERIFY(!ctx.hasChanges());

        // A card of another store, and a student or partner that is gone.
        Cast elsewhere;
        PracticumPlacement* foreign = elsewhere.card(capstone, "Fall 2026");
        // A card from another store is refused even when the move itself would be valid.
        QCOMPARE(PracticumPlanner::move(ctx, foreign, term("Fall 2026"), zone, now).error().text(),
                 unavailableText);
        PracticumPlacement* live = c.card(capstone, "Fall 2026");
        // The partner is removed and saved, but its pointer is still passed in below.
        ctx.remove(c.north);
        c.world.save();
        QCOMPARE(PracticumPlanner::assignPartner(ctx, c.north, live, now).error().text(), unavailableText);
        // A student from another store is refused as unavailable as well.
        QCOMPARE(PracticumPlanner::assignStudent(ctx, elsewhere.ana, live, zone, now).error().text(),
                 unavailableText);
        QVERIFY(!ctx.hasChanges());
        // The refused assignments left the live card untouched.
        QVERIFY(!live->student() && !live->partner());
    }

    void failedSavesPutBackWhatTheyChanged()
    {
        Cast c;
        PracticumPlacement* card = c.card(capstone, "Summer 2026", c.ana, c.harbor);
        const QStringList before = valuesOf(*card);
        ModelContext& ctx = c.world.context();
        // With saving set to fail, each operation below returns failure, and the card's values
        // come back unchanged.
        ctx.setSaveFailureForTesting(true);
        // Fall 2026 is inside Ana's capstone window, so this move fails only at the store.
        QVERIFY(!PracticumPlanner::move(ctx, card, term("Fall 2026"), zone, now));
        QCOMPARE(valuesOf(*card), before);
        QVERIFY(!PracticumPlanner::assignStudent(ctx, c.ben, card, zone, now));
        QCOMPARE(valuesOf(*card), before);
        // The student links are restored on both sides: Ana keeps the card, and Ben does not gain
        // it.
        QCOMPARE(c.ana->practicumPlacements(), QList<PracticumPlacement*>{card});
        QVERIFY(c.ben->practicumPlacements().isEmpty());
        QVERIFY(!PracticumPlanner::assignPartner(ctx, c.north, card, now));
        QCOMPARE(valuesOf(*card), before);
        QVERIFY(c.north->practicumPlacements().isEmpty());
    }

    void cardProblem_data()
    {
        // Each row's draft is made into a stored card by cardProblem(), not validated as a draft.
        QTest::addColumn<DraftCase>("setUp"); // the card's values, made into a stored card
        QTest::addColumn<QString>("expected");
        // The draft is valid, but cardProblem() overwrites the stored term with a text that has no
        // year.
        QTest::newRow("no valid term")
            << DraftCase([](Cast& c) { return draftOf(capstone, "Fall 2026", c.ana); })
            << "This card has no valid term.";
        // A stored card's timing problem uses its own wording, which differs from the draft
        // refusal for the same rule.
        QTest::newRow("timing") << DraftCase([](Cast& c) { return draftOf(coop, "Spring 2027", c.ana); })
                                << "A co-op can't be taken in the final semester (Spring 2027).";
        QTest::newRow("eligibility") << DraftCase([](Cast& c) {
            return draftOf(capstone, "Spring 2027", c.ana);
        }) << capstoneWindow;
        // As in validation, the card being judged is set aside and only other cards take part in
        // pairing.
        QTest::newRow("pairing, the card itself set aside") << DraftCase([](Cast& c) {
            c.card(capstone, "Fall 2027", c.ben);
            return draftOf(coop, "Fall 2026", c.ben, nullptr, true);
        }) << "The student's capstone must be in Spring 2027, immediately after the confirmed co-op.";
        // Without a student no rule applies, even for a long-past term.
        QTest::newRow("no student, no rule broken")
            << DraftCase([](Cast&) { return draftOf(capstone, "Fall 2020"); }) << QString();
        QTest::newRow("a sound card")
            << DraftCase([](Cast& c) { return draftOf(capstone, "Fall 2026", c.ana, c.harbor); })
            << QString();
    }
    void cardProblem()
    {
        QFETCH(DraftCase, setUp);
        QFETCH(QString, expected);
        Cast c;
        QVERIFY(c.world.isOpen());
        const PracticumDraft d = setUp(c);
        // The card is stored from the draft's parsed term title.
        PracticumPlacement* card = c.world.card(d.kind, d.term.title(), d.student, d.partner, d.isConfirmed);
        if (QByteArray(QTest::currentDataTag()) == "no valid term")
            card->setTerm(QStringLiteral("Fall"));
        // Judged first without a judge and then with one built from the context; both must give
        // the same answer.
        QCOMPARE(PracticumPlanner::cardProblem(*card, zone).value_or(QString()), expected);
        // The result of fromContext is dereferenced without a check, so this test expects building
        // the judge to succeed.
        auto judge = PracticumPlanner::EligibilityJudge::fromContext(c.world.context());
        QCOMPARE(PracticumPlanner::cardProblem(*card, zone, &*judge).value_or(QString()), expected);
    }
};

// Runs the test object without creating a GUI application.
QTEST_GUILESS_MAIN(TestPracticumCards)
#include "tst_practicumcards.moc"
