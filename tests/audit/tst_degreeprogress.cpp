// The figures the degree screens draw from an audit result: the requirement card's meter, the
// overview tiles' slots and pies, and the orders of the course history and decision lists.

#include "audit/CourseHistory.h"
#include "audit/DecisionList.h"
#include "audit/DegreeProgress.h"
#include "audit/ProgressSummary.h"
#include "model/Catalog.h"
#include "model/CourseRecords.h"
#include "model/Student.h"
#include "model/TextRules.h"

#include <QTest>

#include <memory>
#include <vector>

namespace {

using P = AuditProgress;

// A requirement result from compact item codes: C completed, E exempt, U unverified, I in
// progress, P planned; a trailing "?" marks the item ambiguous. Every completed item carries 3
// credits, except where credits are given.
RequirementResult requirement(qint64 needed, const QStringList& codes,
                              RequirementStatus status = RequirementStatus::underway,
                              const QList<int>& credits = {})
{
    // Each item gets a fresh random id, so items that compare equal elsewhere fall back to id
    // order, and the tests derive that order with uuidTextLess instead of fixing it.
    RequirementResult r;
    r.name = QStringLiteral("Core");
    r.neededCount = needed;
    r.status = status;
    for (qsizetype i = 0; i < codes.size(); ++i) {
        const QString code = codes.at(i);
        AuditItem item;
        item.id = QUuid::createUuid();
        // The '?' is checked apart from the letter, so "P?" is a planned item that is also
        // ambiguous.
        item.isAmbiguous = code.endsWith(u'?');
        switch (code.at(0).unicode()) {
        case 'C':
            item.progress = P::completed;
            break;
        case 'E':
            item.progress = P::exempt;
            break;
        case 'U':
            item.progress = P::unverified;
            break;
        case 'I':
            item.progress = P::inProgress;
            break;
        // Any letter not listed, 'P' included, becomes planned.
        default:
            item.progress = P::planned;
        }
        // credits.value(i, 3) falls back to 3 past the end of the list, so {3, 4} over two items
        // gives 3 and 4; exempt items get 0 whatever the list says.
        item.credits = item.progress == P::exempt ? Decimal(0) : Decimal(credits.value(i, 3));
        r.items.append(item);
    }
    return r;
}

} // namespace

// QTest::addColumn and QFETCH need the type registered to carry RequirementResult through the data
// table.
Q_DECLARE_METATYPE(RequirementResult)

class TestDegreeProgress : public QObject {
    Q_OBJECT

private slots:
    // The card rows fix the rounding and the slot rules: 1 of 8 is 12.5% and shows 13, 2 of 3 is
    // 66.7% and shows 67. With {"P", "C", "C"} and two needed, 100% means the card counts the
    // completed items first. An exempt item fills a slot but adds no credits, and a requirement
    // that needs nothing reads 0%.
    void requirementCardFigures_data()
    {
        QTest::addColumn<RequirementResult>("result");
        QTest::addColumn<bool>("catalogAssumed");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("meterValue");

        QTest::newRow("stable sort puts completed first")
            << requirement(2, {"P", "C", "C"}) << false
            << QStringLiteral("100% verified completion · 6 completed evidence credits")
            << QStringLiteral("100 percent");
        QTest::newRow("exemption fills a slot, awards nothing")
            << requirement(2, {"E", "C"}) << false
            << QStringLiteral("100% verified completion · 3 completed evidence credits")
            << QStringLiteral("100 percent");
        QTest::newRow("credits sum every completed item")
            << requirement(1, {"C", "C"}, RequirementStatus::complete, {3, 4}) << false
            << QStringLiteral("100% verified completion · 7 completed evidence credits")
            << QStringLiteral("100 percent");
        QTest::newRow("one of eight rounds half up")
            << requirement(8, {"C", "P"}) << false
            << QStringLiteral("13% verified completion · 3 completed evidence credits")
            << QStringLiteral("13 percent");
        QTest::newRow("two of three rounds up")
            << requirement(3, {"C", "C", "I"}) << false
            << QStringLiteral("67% verified completion · 6 completed evidence credits")
            << QStringLiteral("67 percent");
        QTest::newRow("needs nothing")
            << requirement(0, {"C"}, RequirementStatus::complete) << false
            << QStringLiteral("0% verified completion · 3 completed evidence credits")
            << QStringLiteral("0 percent");
        // The "P?" item is planned and sorts after the completed one, so it lies beyond the single
        // needed slot. It still withholds the meter, while the tiles ignore it in the same
        // position.
        QTest::newRow("ambiguous item beyond the needed count withholds")
            << requirement(1, {"C", "P?"}) << false
            << QStringLiteral("0% verified completion · 3 completed evidence credits")
            << QStringLiteral("Unverified; completion fill withheld");
        // Withheld rows keep the credit total in the caption but show 0%, and the meter text
        // replaces the percentage.
        QTest::newRow("assumed catalog withholds")
            << requirement(1, {"C"}, RequirementStatus::complete) << true
            << QStringLiteral("0% verified completion · 3 completed evidence credits")
            << QStringLiteral("Unverified; completion fill withheld");
        QTest::newRow("unverified status withholds")
            << requirement(1, {"C"}, RequirementStatus::unverified) << false
            << QStringLiteral("0% verified completion · 3 completed evidence credits")
            << QStringLiteral("Unverified; completion fill withheld");
    }
    // Every row, including the one that needs nothing, must give a fraction within 0 to 1.
    void requirementCardFigures()
    {
        QFETCH(RequirementResult, result);
        QFETCH(bool, catalogAssumed);
        QFETCH(QString, caption);
        QFETCH(QString, meterValue);
        QCOMPARE(DegreeProgress::completionCaption(result, catalogAssumed), caption);
        QCOMPARE(DegreeProgress::meterAccessibleValue(result, catalogAssumed), meterValue);
        const double fraction = DegreeProgress::verifiedFraction(result, catalogAssumed);
        QVERIFY(fraction >= 0.0 && fraction <= 1.0);
    }

    void coursesRequiredText()
    {
        // Only a count of exactly 1 takes the singular; 0 takes the plural.
        QCOMPARE(DegreeProgress::coursesRequiredText(1), QStringLiteral("1 course required"));
        QCOMPARE(DegreeProgress::coursesRequiredText(0), QStringLiteral("0 courses required"));
        QCOMPARE(DegreeProgress::coursesRequiredText(3), QStringLiteral("3 courses required"));
    }

    // The tiles take the first neededCount items unsorted and withhold only on those.
    void tileFigures_data()
    {
        QTest::addColumn<RequirementResult>("result");
        QTest::addColumn<bool>("catalogAssumed");
        QTest::addColumn<QString>("summary");
        QTest::addColumn<QStringList>("segments"); // label:count, "*" after a full-radius one

        // Three needed over two items leaves 3 - 2 = 1 remaining slot. The completed slot is the
        // only segment marked full-radius.
        QTest::newRow("completed and planned of three")
            << requirement(3, {"C", "P"}) << false << QStringLiteral("1 of 3 verified · 1 planned")
            << QStringList{"Verified:1*", "Planned:1", "Remaining:1"};
        // An assumed catalog turns the completed slot into "Needs verification" and adds an
        // awaiting count to the summary. The planned and remaining slots are unchanged.
        QTest::newRow("assumed catalog")
            << requirement(3, {"C", "P"}) << true
            << QStringLiteral("0 of 3 verified · 1 awaiting verification · 1 planned")
            << QStringList{"Needs verification:1", "Planned:1", "Remaining:1"};
        // With two needed, only the first two of four completed items count, so the summary reads
        // 2 of 2 and not 4.
        QTest::newRow("only the first two of four count")
            << requirement(2, {"C", "C", "C", "C"}, RequirementStatus::complete) << false
            << QStringLiteral("2 of 2 verified") << QStringList{"Verified:2*"};
        QTest::newRow("needs nothing") << requirement(0, {"C"}, RequirementStatus::complete) << false
                                       << QStringLiteral("0 of 0 verified") << QStringList{};
        // This row contrasts with the card. The tile takes item 0, which is planned, so the
        // completed item is left out and nothing is verified.
        QTest::newRow("unsorted prefix leaves completed out")
            << requirement(1, {"P", "C"}) << false << QStringLiteral("0 of 1 verified · 1 planned")
            << QStringList{"Planned:1"};
        QTest::newRow("ambiguous item beyond the prefix does not withhold")
            << requirement(1, {"C", "U?"}) << false << QStringLiteral("1 of 1 verified")
            << QStringList{"Verified:1*"};
        // An ambiguous completed item inside the prefix turns into "Needs verification", and the
        // in-progress item shows as "Underway".
        QTest::newRow("ambiguous item inside the prefix withholds")
            << requirement(2, {"C?", "I"}) << false
            << QStringLiteral("0 of 2 verified · 1 awaiting verification · 1 underway")
            << QStringList{"Needs verification:1", "Underway:1"};
    }
    void tileFigures()
    {
        QFETCH(RequirementResult, result);
        QFETCH(bool, catalogAssumed);
        QFETCH(QString, summary);
        QFETCH(QStringList, segments);
        // The tile functions take a list of results, so each row wraps its single result in one.
        const QList<RequirementResult> results{result};
        QCOMPARE(ProgressSummary::summaryText(results, catalogAssumed), summary);
        QStringList shown;
        // Segments come from slotCounts, which is fed back in together with the results. Each is
        // encoded as label:count, with "*" when isVerified, to match the column.
        for (const auto& s :
             ProgressSummary::segments(ProgressSummary::slotCounts(results, catalogAssumed), results))
            shown << s.label + u':' + QString::number(s.count) +
                         (s.isVerified ? QStringLiteral("*") : QString());
        QCOMPARE(shown, segments);
    }

    void aggregateStatus()
    {
        using S = RequirementStatus;
        // Each requirement has no items, so only its status reaches aggregateStatus.
        auto of = [](QList<S> statuses) {
            QList<RequirementResult> results;
            for (S s : statuses)
                results.append(requirement(1, {}, s));
            return ProgressSummary::aggregateStatus(results);
        };
        // An empty list gives remaining. The mixed cases show underway ranking above complete, and
        // unverified ranking above remaining and notMet. Planned also ranks above remaining.
        QCOMPARE(of({}), S::remaining);
        QCOMPARE(of({S::complete, S::complete}), S::complete);
        QCOMPARE(of({S::planned, S::underway, S::complete}), S::underway);
        QCOMPARE(of({S::remaining, S::notMet, S::unverified}), S::unverified);
        QCOMPARE(of({S::remaining, S::planned}), S::planned);
    }

    // Terms as labels, then code, then the id's text.
    void courseHistoryOrder()
    {
        Student student;
        // The vector owns the attempts for the whole test, while the student only holds them
        // through setStudent.
        std::vector<std::unique_ptr<CourseAttempt>> owned;
        auto add = [&](const char* code, const char* term) {
            owned.push_back(std::make_unique<CourseAttempt>(QString::fromLatin1(code), QString(),
                                                            QString::fromLatin1(term), Decimal(3),
                                                            CourseAttemptStatus::planned));
            owned.back()->setStudent(&student);
            return owned.back().get();
        };
        // The expected order sorts terms as text, not by date, so "Summer 2025" comes last. An
        // empty term comes first, and "Fall 2026" precedes "fall 2026".
        add("VORN 6201", "Spring 2026");
        add("VORN 5101", "Summer 2025");
        add("VORN 6201", "Fall 2026");
        add("VORN 5101", "Spring 2026");
        add("VORN 5101", "");
        // The lowercase term keeps the twins apart from "Fall 2026". Their term and code are
        // identical, so only their id text can order them.
        auto* twinA = add("VORN 7001", "fall 2026");
        auto* twinB = add("VORN 7001", "fall 2026");
        QStringList order;
        for (const CourseAttempt* a : CourseHistory::attemptOrder(student))
            order << a->term() + u'/' + a->courseCode();
        QCOMPARE(order, (QStringList{"/VORN 5101", "Fall 2026/VORN 6201", "fall 2026/VORN 7001",
                                     "fall 2026/VORN 7001", "Spring 2026/VORN 5101", "Spring 2026/VORN 6201",
                                     "Summer 2025/VORN 5101"}));
        // The twins land at indices 2 and 3, and index 2 must hold the one whose id text sorts
        // first.
        const auto sorted = CourseHistory::attemptOrder(student);
        const bool twinAFirst = uuidTextLess(twinA->id(), twinB->id());
        QCOMPARE(sorted.at(2), twinAFirst ? twinA : twinB);
    }

    void courseHistoryRow()
    {
        // Decimal::fromText returns an optional that is dereferenced here. This gives credits of
        // 1.5 with no title, term or grade.
        CourseAttempt a(QStringLiteral("VORN 5101"), QString(), QString(), *Decimal::fromText(u"1.5"),
                        CourseAttemptStatus::planned);
        QCOMPARE(CourseHistory::headingLine(a), QStringLiteral("VORN 5101"));
        // Missing term and grade each get their own "Not recorded" wording, while the credits keep
        // their fraction.
        QCOMPARE(CourseHistory::detailLine(a),
                 QStringLiteral("Term not recorded · 1.5 recorded credits · Planned · Grade: Not recorded"));
        a.setCourseTitle(QStringLiteral("Foundations"));
        a.setTerm(QStringLiteral("Fall 2025"));
        a.setCredits(Decimal(3));
        a.setStatus(CourseAttemptStatus::completed);
        a.setGrade(QStringLiteral("A-"));
        // A title is joined to the code with an em dash. Whole credits of 3 print without a
        // fraction.
        QCOMPARE(CourseHistory::headingLine(a), QStringLiteral("VORN 5101 — Foundations"));
        QCOMPARE(CourseHistory::detailLine(a),
                 QStringLiteral("Fall 2025 · 3 recorded credits · Completed · Grade: A-"));
        QCOMPARE(CourseHistory::editAccessibleName(a), QStringLiteral("Edit VORN 5101, Fall 2025"));
    }

    void decisionOrderAndDetails()
    {
        Student student;
        std::vector<std::unique_ptr<AuditAdjustment>> owned;
        // Each adjustment is either undated or decided at 9:00 on the given day, so only the day
        // separates the dated ones.
        auto add = [&](std::optional<QDate> day) {
            owned.push_back(std::make_unique<AuditAdjustment>(AdjustmentKind::transferCredit));
            AuditAdjustment* d = owned.back().get();
            if (day)
                d->setDecisionDate(QDateTime(*day, QTime(9, 0)));
            d->setStudent(&student);
            return d;
        };
        auto* undatedA = add(std::nullopt);
        auto* march = add(QDate(2026, 3, 1));
        auto* undatedB = add(std::nullopt);
        auto* may = add(QDate(2026, 5, 10));
        auto* mayTwin = add(QDate(2026, 5, 10));
        const bool aFirst = uuidTextLess(undatedA->id(), undatedB->id());
        const bool mayFirst = uuidTextLess(may->id(), mayTwin->id());
        // Dated decisions come newest first, May before March, and undated ones come last. Equal
        // dates and the undated pair are each ordered by id text.
        QCOMPARE(DecisionList::sortedAdjustments(student),
                 (QList<AuditAdjustment*>{mayFirst ? may : mayTwin, mayFirst ? mayTwin : may, march,
                                          aFirst ? undatedA : undatedB, aFirst ? undatedB : undatedA}));

        march->setCredits(Decimal(3));
        march->setDecisionDate(QDateTime(QDate(2026, 3, 3), QTime(10, 0)));
        // Only the day shows, as "Mar 3, 2026"; the 10:00 time is dropped. Without a group, the
        // headline names "Unassigned requirement".
        QCOMPARE(DecisionList::detailsLine(*march), QStringLiteral("3 credits · Decided Mar 3, 2026"));
        QCOMPARE(DecisionList::headline(*march), QStringLiteral("Transfer credit → Unassigned requirement"));
        RequirementGroup electives(QStringLiteral("2025-2026"), QStringLiteral("No concentration"),
                                   QStringLiteral("Electives"), 3, 0);
        march->setGroup(&electives);
        march->setSourceCourse(QStringLiteral("HIM 500 Data Systems"));
        march->setDecidedBy(QStringLiteral("R. Okafor"));
        // Once a group is set, its name "Electives" replaces the unassigned wording.
        QCOMPARE(DecisionList::headline(*march), QStringLiteral("Transfer credit → Electives"));
        QCOMPARE(DecisionList::detailsLine(*march),
                 QStringLiteral("HIM 500 Data Systems · 3 credits · Decided Mar 3, 2026 · by R. Okafor"));
        march->setKind(AdjustmentKind::substitution);
        march->setDecisionDate(std::nullopt);
        // After the switch to substitution and the cleared date, the expected line drops both the
        // date and the credits, although the credits are still 3.
        QCOMPARE(DecisionList::detailsLine(*march), QStringLiteral("HIM 500 Data Systems · by R. Okafor"));
        // The electives group is declared after owned, so it is destroyed first. Clearing the
        // pointer keeps march from holding a destroyed group while teardown runs.
        march->setGroup(nullptr);
    }
};

// The tests run without a GUI application. The moc include is needed because the Q_OBJECT class is
// defined in this source file.
QTEST_GUILESS_MAIN(TestDegreeProgress)
#include "tst_degreeprogress.moc"
