/*
 * Checks the timeline helpers for one student's interactions: their latest-first order, which
 * linked matters a card shows, and the placement badge, summary, latest-entry and subject texts.
 * Fixture opens a temporary store and creates two students. Its helpers add meetings for the first
 * student and matters for a chosen owner, each with an optional fixed ID so that ties sort
 * predictably. Each slot builds records, sometimes removes one from the context, then compares the
 * helpers' output with literal lists or strings.
 */
#include "interactions/InteractionTimeline.h"
#include "model/ModelContext.h"
#include "model/Records.h"
#include "model/TextRules.h"

#include "TempStore.h"

#include <QTest>

namespace {

// A fixed clock keeps the relative dates, and the formatted "Latest:" text built from them,
// repeatable.
const QDateTime now(QDate(2026, 1, 5), QTime(15, 30));

// Members initialize in declaration order, so the store must come before the context, and the
// context before the two students it creates.
struct Fixture {
    TempStore store;
    std::unique_ptr<ModelContext> ctx = store.open();
    Student* student = ctx->create<Student>();
    Student* other = ctx->create<Student>();

    // Every interaction made here belongs to student. The default ID is random, so pass lowID or
    // highID where a tie has to sort predictably.
    Interaction* interaction(const QDateTime& date, const QString& subject,
                             const QUuid& id = QUuid::createUuid())
    {
        auto* in = ctx->create<Interaction>(date, InteractionKind::meeting);
        in->setId(id);
        in->setSubject(subject);
        in->setStudent(student);
        return in;
    }
    AdvisingMatter* matter(const QString& title, Student* owner,
                           MatterCategory category = MatterCategory::other,
                           const QUuid& id = QUuid::createUuid())
    {
        auto* m = ctx->create<AdvisingMatter>(title, category);
        m->setId(id);
        m->setStudent(owner);
        return m;
    }
};

QStringList subjects(const QList<Interaction*>& list)
{
    QStringList out;
    for (const Interaction* in : list)
        out.append(in->subject());
    return out;
}

QStringList titles(const QList<AdvisingMatter*>& list)
{
    QStringList out;
    for (const AdvisingMatter* m : list)
        out.append(m->title());
    return out;
}

// As text, "0a…" sorts before "f0…", so lowID comes first in any tie broken by ID text.
const QUuid lowID(QStringLiteral("{0a000000-0000-0000-0000-000000000000}"));
const QUuid highID(QStringLiteral("{f0000000-0000-0000-0000-000000000000}"));

} // namespace

class TestInteractionTimeline : public QObject {
    Q_OBJECT

private slots:
    void latestFirstThenIdText()
    {
        Fixture f;
        QVERIFY(f.ctx);
        f.interaction(now.addDays(-3), QStringLiteral("older"));
        f.interaction(now.addDays(-1), QStringLiteral("same date, high id"), highID);
        f.interaction(now.addDays(-1), QStringLiteral("same date, low id"), lowID);
        f.interaction(now.addDays(7), QStringLiteral("future"));
        // This interaction is removed and the next one belongs to the other student, so neither
        // may reach the timeline.
        Interaction* gone = f.interaction(now, QStringLiteral("deleted"));
        f.ctx->remove(gone);
        auto* elsewhere = f.ctx->create<Interaction>(now, InteractionKind::call);
        elsewhere->setStudent(f.other);

        // The newest date comes first, so the future entry leads. The two entries dated a day ago
        // tie on date and fall back to ID text, low before high.
        QCOMPARE(subjects(timelineInteractions(*f.student)),
                 (QStringList{"future", "same date, low id", "same date, high id", "older"}));
    }

    void linkedMattersAreTheStudentsOwnInTitleOrder()
    {
        Fixture f;
        QVERIFY(f.ctx);
        Interaction* in = f.interaction(now, QStringLiteral("Review"));
        AdvisingMatter* ten = f.matter(QStringLiteral("Matter 10"), f.student);
        AdvisingMatter* nine = f.matter(QStringLiteral("matter 9"), f.student);
        AdvisingMatter* twinHigh = f.matter(QStringLiteral("Twin"), f.student, MatterCategory::other, highID);
        AdvisingMatter* twinLow = f.matter(QStringLiteral("Twin"), f.student, MatterCategory::other, lowID);
        AdvisingMatter* foreign = f.matter(QStringLiteral("Another student's"), f.other);
        AdvisingMatter* deleted = f.matter(QStringLiteral("Deleted"), f.student);
        // deleted is linked before it is removed, so the stored links still hold six matters while
        // only four can show.
        in->setMatters({ten, twinHigh, foreign, nine, deleted, twinLow});
        f.ctx->remove(deleted);

        const QList<AdvisingMatter*> shown = timelineLinkedMatters(*in, f.student->id());
        // Titles compare ignoring case with digit runs by value, so "matter 9" precedes "Matter
        // 10". The foreign and removed matters are dropped.
        QCOMPARE(titles(shown), (QStringList{"matter 9", "Matter 10", "Twin", "Twin"}));
        // The two "Twin" titles tie, and the one holding lowID sorts first.
        QCOMPARE(shown.at(2), twinLow);
        // The card compares this with every stored link to tell that some are unavailable.
        QVERIFY(shown.size() != in->matters().size());
    }

    void placementRelatedEntries()
    {
        Fixture f;
        QVERIFY(f.ctx);
        Interaction* flagged = f.interaction(now.addDays(-2), QStringLiteral("Flagged"));
        flagged->setIsPlacementConversation(true);
        flagged->setMatters({f.matter(QStringLiteral("Co-op"), f.student, MatterCategory::placement)});
        // Linked only to another student's placement matter: still placement-related.
        Interaction* viaForeign = f.interaction(now.addDays(-1), QString());
        viaForeign->setMatters({f.matter(QStringLiteral("Theirs"), f.other, MatterCategory::placement)});
        Interaction* plain = f.interaction(now, QStringLiteral("Plain"));

        QCOMPARE(placementBadgeText(*flagged), std::optional(QStringLiteral("Placement conversation flag")));
        QCOMPARE(placementBadgeText(*viaForeign),
                 std::optional(QStringLiteral("Placement-related via linked matter")));
        QCOMPARE(placementBadgeText(*plain), std::nullopt);
        // The badge counts the other student's placement matter, yet the card's list, limited to
        // this student's own matters, stays empty.
        QVERIFY(timelineLinkedMatters(*viaForeign, f.student->id()).isEmpty());

        const QList<Interaction*> placement = placementInteractions(timelineInteractions(*f.student));
        // placementInteractions keeps the timeline's latest-first order: viaForeign is one day old
        // and flagged is two days old.
        QCOMPARE(placement, (QList<Interaction*>{viaForeign, flagged}));
        // The summary takes only a count, here 2. The latest entry, viaForeign, is now minus one
        // day, which gives Jan 4, 2026 at 3:30 PM below.
        QCOMPARE(placementSummaryText(placement.size()),
                 QStringLiteral("2 placement-related interaction(s) in this timeline"));
        // The latest one has an empty subject: nothing follows the separator.
        QCOMPARE(placementLatestText(placement),
                 std::optional(QStringLiteral("Latest: Jan 4, 2026 at 3:30 PM · ")));
        // An empty list has no latest entry.
        QCOMPARE(placementLatestText({}), std::nullopt);
        // A null subject is shown with the fallback title.
        QCOMPARE(timelineSubjectText(*viaForeign), QStringLiteral("Untitled interaction"));
        viaForeign->setSubject(QStringLiteral("  "));
        // Only a missing subject is replaced: a whitespace subject is returned as stored,
        // untrimmed.
        QCOMPARE(timelineSubjectText(*viaForeign), QStringLiteral("  "));
    }
};

QTEST_GUILESS_MAIN(TestInteractionTimeline)
#include "tst_interactiontimeline.moc"
