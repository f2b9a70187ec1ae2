/*
 * Tests how the model's records behave on their own and inside a TempStore. Covered are the choice
 * of a student's shown name, creation stamps, interests, timeline review notes and search; the
 * conversion of every date setter to local time; matter status history and link text; when a task
 * is overdue and when it stamps completion; a leave's approved interval; which interactions count
 * as contact; the two-sided link lists; and catalog codes, campuses, syllabi and SOP steps. Tests
 * that need persistence save, drop the context and reopen the store, so they check what was
 * written and not only what is held in memory.
 */
#include "TempStore.h"
#include "model/Records.h"

#include <QTimeZone>
#include <QtTest>

namespace {
// Builds moments in local time, because no time spec is given, always in 2026. The hour defaults
// to 0, so at(3, 4) is the midnight that begins March 4.
QDateTime at(int month, int day, int hour = 0)
{
    return QDateTime(QDate(2026, month, day), QTime(hour, 0));
}
} // namespace

class TestRecords : public QObject {
    Q_OBJECT
private slots:
    // The preferred name replaces the first name and is joined to the last name. The display name
    // comes before the e-mail, and "Unnamed student" comes last. The last row shows that a first
    // name of a single space counts as present and beats the display name, with no separator added
    // for the empty last name.
    void fullName_data()
    {
        QTest::addColumn<QStringList>("parts"); // preferred, first, last, display, email
        QTest::addColumn<QString>("expected");
        QTest::newRow("preferred wins") << QStringList{"Sam", "Samuel", "Ortiz", "", ""} << "Sam Ortiz";
        QTest::newRow("last only") << QStringList{"", "", "Ortiz", "", ""} << "Ortiz";
        QTest::newRow("display name") << QStringList{"", "", "", "S. Ortiz", "s@x.edu"} << "S. Ortiz";
        QTest::newRow("e-mail") << QStringList{"", "", "", "", "s@x.edu"} << "s@x.edu";
        QTest::newRow("nothing") << QStringList{"", "", "", "", ""} << "Unnamed student";
        QTest::newRow("untrimmed space counts") << QStringList{"", " ", "", "Shown", ""} << " ";
    }
    void fullName()
    {
        QFETCH(QStringList, parts);
        Student s;
        s.setPreferredName(parts[0]);
        s.setFirstName(parts[1]);
        s.setLastName(parts[2]);
        s.setDisplayName(parts[3]);
        s.setHvEmailAddress(parts[4]);
        QTEST(s.fullName(), "expected");
    }

    void studentDefaultsInterestsAndReview()
    {
        const QDateTime before = QDateTime::currentDateTime();
        Student s;
        const QDateTime after = QDateTime::currentDateTime();
        // A new student starts with "No concentration" and with both stamps set at construction.
        QCOMPARE(s.concentration(), QStringLiteral("No concentration"));
        // Each stamp reads the clock itself, so the two may lie a moment apart.
        QVERIFY(before <= s.localCreated() && s.localCreated() <= s.localModified() &&
                s.localModified() <= after);
        // Items are split at commas and not trimmed. " Bioinformatics & genomics", with its
        // leading space, matches no label and is dropped along with the unknown "Knitting", which
        // leaves telehealth and clinical informatics in their order.
        s.setInterestsRaw(QStringLiteral("Telehealth & remote monitoring,Knitting, Bioinformatics & genomics,"
                                         "Clinical informatics"));
        QCOMPARE(s.interests(),
                 (QList<HealthInformaticsInterest>{HealthInformaticsInterest::telehealth,
                                                   HealthInformaticsInterest::clinicalInformatics}));
        s.setInterests({HealthInformaticsInterest::bioinformatics, HealthInformaticsInterest::telehealth});
        // Writing goes the other way: labels in the order given, joined by bare commas.
        QCOMPARE(s.interestsRaw(),
                 QStringLiteral("Bioinformatics & genomics,Telehealth & remote monitoring"));

        QVERIFY(!s.needsTimelineReview());
        const QDateTime now(QDate(2026, 3, 4), QTime(9, 30));
        s.flagTimelineReview(QStringLiteral("Leave approved."), now);
        // A second flag appends a line instead of replacing the first. Each line is prefixed with
        // the date of the moment given, as in "Mar 4, 2026: ".
        s.flagTimelineReview(QStringLiteral("Term dropped."), now);
        const QStringList lines = s.timelineReviewReason().split(u'\n');
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines[0], QStringLiteral("Mar 4, 2026: Leave approved."));
        QCOMPARE(lines[1], QStringLiteral("Mar 4, 2026: Term dropped."));
        // Flagging stamps the modified time with the moment passed in, not with the clock.
        QCOMPARE(s.localModified(), now);
        QVERIFY(s.needsTimelineReview());

        s.setMsItemID(QStringLiteral("7781"));
        s.setFirstName(QStringLiteral("Ana"));
        s.setLastName(QStringLiteral("Lima"));
        // An empty query matches any student. Matching ignores case over the full name and also
        // looks at the item ID.
        QVERIFY(s.matchesSearch(QString()));
        QVERIFY(s.matchesSearch(QStringLiteral("ANA LIMA")));
        QVERIFY(s.matchesSearch(QStringLiteral("7781")));
        QVERIFY(!s.matchesSearch(QStringLiteral("Lína")));
    }

    // Every setter keeps its moment in local time, as the store loads it, whatever representation
    // it was given in; the moment itself is unchanged, and an invalid one stays invalid.
    void settersKeepMomentsInLocalTime()
    {
        const QDateTime utc(QDate(2024, 1, 2), QTime(4, 30), Qt::UTC); // 23:30 on Jan 1 in New York
        // The same moment given as UTC, as a fixed +5:00 offset, in a named zone and in local
        // time.
        const QList<QDateTime> given{utc, utc.toOffsetFromUtc(5 * 3600),
                                     utc.toTimeZone(QTimeZone("Asia/Tokyo")), utc.toLocalTime()};
        for (const QDateTime& moment : given) {
            Student s;
            s.setMsCreated(moment);
            s.setLocalCreated(moment);
            Interaction interaction(moment, InteractionKind::call);
            AdvisingTask task(QStringLiteral("Call"), moment, QStringLiteral("Advisor"));
            for (const QDateTime& held :
                 {*s.msCreated(), s.localCreated(), interaction.date(), *task.dueDate()}) {
                QCOMPARE(held.timeSpec(), Qt::LocalTime);
                QCOMPARE(held, utc);
                // This date check holds only where the local zone is more than four and a half
                // hours behind UTC, so that 04:30 UTC still falls on January 1.
                QCOMPARE(held.date(), QDate(2024, 1, 1));
            }
        }
        Student s;
        s.setLocalCreated(QDateTime());
        QVERIFY(!s.localCreated().isValid());
        s.setMsCreated(std::nullopt);
        QVERIFY(!s.msCreated());
    }

    void changeStatusRecordsHistoryAndJoinsTheStore()
    {
        TempStore store;
        auto ctx = store.open();
        QVERIFY(ctx);
        auto* m = ctx->create<AdvisingMatter>(QStringLiteral("Leave"), MatterCategory::leaveOfAbsence);
        const QDateTime now(QDate(2026, 3, 4), QTime(9, 30));
        // A new matter starts open, as the later note shows. Changing to the status it already has
        // records nothing, even with a note given.
        m->changeStatus(MatterStatus::open, QStringLiteral("ignored"), now);
        QVERIFY(m->events().isEmpty());

        m->changeStatus(MatterStatus::resolved, QString(), now);
        QCOMPARE(m->events().size(), 1);
        MatterEvent* e = m->events().first();
        QCOMPARE(e->date(), now);
        QCOMPARE(m->localModified(), now);
        // An empty note gives the generated "from … to …" text. Each change also stamps the event
        // date and the matter's modified time, and moving to resolved sets the resolved date.
        QCOMPARE(e->note(), QStringLiteral("Status changed from Open to Resolved"));
        QCOMPARE(e->statusChange(), MatterStatus::resolved);
        QCOMPARE(e->matter(), m);
        QCOMPARE(m->resolvedDate(), std::optional(now));

        m->changeStatus(MatterStatus::inProgress, QStringLiteral(" "), now);
        // A non-empty note is kept as given, even if it is only a space, and leaving resolved
        // clears the resolved date.
        QCOMPARE(m->events().last()->note(), QStringLiteral(" "));
        QCOMPARE(m->resolvedDate(), std::nullopt);
        const QUuid id = m->id();
        QVERIFY(ctx->save());
        ctx.reset();
        ctx = store.open();
        // Both events were saved with the matter and come back after reopening.
        QCOMPARE(ctx->find<AdvisingMatter>(id)->events().size(), 2);

        // Before the matter is inserted, its events wait for it.
        auto detached = std::make_unique<AdvisingMatter>(QString(), MatterCategory::other);
        detached->changeStatus(MatterStatus::waiting, QString(), now);
        auto* inserted = ctx->insert(std::move(detached));
        // Three events: the two saved ones plus the one recorded before the insert, which was
        // inserted along with its matter.
        QCOMPARE(*ctx->fetchCount<MatterEvent>(), 3);
        QCOMPARE(inserted->events().first()->note(), QStringLiteral("Status changed from Open to Waiting"));
    }

    void linkList()
    {
        AdvisingMatter m(QString(), MatterCategory::other);
        // Lines may end in LF, CRLF or U+2028. Each is trimmed and empty ones are dropped, so
        // three links remain.
        m.setLinks(QStringLiteral("  https://a.example  \n\n\tdoc.pdf\r\n   \u2028x"));
        QCOMPARE(m.linkList(), (QStringList{"https://a.example", "doc.pdf", "x"}));
        m.setLinks(QString());
        QVERIFY(m.linkList().isEmpty());
    }

    // Every row is judged at 15:00 on March 4. A task is overdue only when its due moment lies
    // before that day's midnight and it is neither done nor cancelled. A waiting task counts as
    // open, and an undated task is never overdue.
    void taskOverdueAndStatus_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QDateTime>("due");
        QTest::addColumn<bool>("overdue");
        // 23:00 plus 59 minutes on March 3 gives 23:59, the last minute before the day being
        // judged.
        const QDateTime yesterdayLate = at(3, 3, 23).addSecs(59 * 60);
        QTest::newRow("waiting, due yesterday") << int(TaskStatus::waiting) << yesterdayLate << true;
        QTest::newRow("due at midnight today") << int(TaskStatus::toDo) << at(3, 4) << false;
        QTest::newRow("done") << int(TaskStatus::done) << at(1, 1) << false;
        QTest::newRow("cancelled") << int(TaskStatus::cancelled) << at(1, 1) << false;
        QTest::newRow("undated") << int(TaskStatus::toDo) << QDateTime() << false;
    }
    void taskOverdueAndStatus()
    {
        QFETCH(int, status);
        QFETCH(QDateTime, due);
        AdvisingTask t(QStringLiteral("Call"), due.isValid() ? std::optional(due) : std::nullopt, QString());
        QCOMPARE(t.responsiblePerson(), QString());
        t.setStatus(TaskStatus(status));
        QTEST(t.isOverdue(at(3, 4, 15)), "overdue");
        // Runs for every row, whatever the starting status. Moving to done stamps the completion
        // date with the given moment, and moving on to waiting clears it.
        t.updateStatus(TaskStatus::done, at(3, 4, 15));
        QCOMPARE(t.completedDate(), std::optional(at(3, 4, 15)));
        t.updateStatus(TaskStatus::waiting, at(3, 4, 15));
        QCOMPARE(t.completedDate(), std::nullopt);
    }

    // Only an approved leave with a start has an interval. Its end is the approved end, otherwise
    // the expected return, otherwise the distant future. An end before the start gives no
    // interval, while an end equal to the start gives one of zero length. In the "approved end"
    // row, March 31 wins over a return on May 1.
    void approvedInterval_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QDateTime>("end");
        QTest::addColumn<QDateTime>("expectedReturn");
        QTest::addColumn<QDateTime>("intervalEnd"); // invalid: no interval
        const QDateTime none;
        QTest::newRow("requested") << int(LeaveStatus::requested) << at(3, 1) << at(3, 31) << none << none;
        QTest::newRow("approved, no start")
            << int(LeaveStatus::approved) << none << at(3, 31) << at(4, 15) << none;
        QTest::newRow("approved end")
            << int(LeaveStatus::approved) << at(3, 1) << at(3, 31) << at(5, 1) << at(3, 31);
        QTest::newRow("expected return")
            << int(LeaveStatus::approved) << at(3, 1) << none << at(4, 15) << at(4, 15);
        QTest::newRow("open-ended") << int(LeaveStatus::approved) << at(3, 1) << none << none
                                    << LeavePeriod::distantFuture();
        QTest::newRow("end before start")
            << int(LeaveStatus::approved) << at(3, 1) << at(2, 1) << none << none;
        QTest::newRow("zero length") << int(LeaveStatus::approved) << at(3, 1) << at(3, 1) << none
                                     << at(3, 1);
    }
    void approvedInterval()
    {
        QFETCH(int, status);
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, end);
        QFETCH(QDateTime, expectedReturn);
        QFETCH(QDateTime, intervalEnd);
        // Lets the data columns use an invalid QDateTime for an absent value.
        auto opt = [](const QDateTime& d) { return d.isValid() ? std::optional(d) : std::nullopt; };
        LeavePeriod l;
        l.setStatus(LeaveStatus(status));
        l.setApprovedStart(opt(start));
        l.setApprovedEnd(opt(end));
        l.setExpectedReturn(opt(expectedReturn));
        const auto interval = l.approvedInterval();
        QCOMPARE(interval.has_value(), intervalEnd.isValid());
        if (interval) {
            QCOMPARE(interval->start, start);
            QCOMPARE(interval->end, intervalEnd);
        }
    }

    // A bulk interaction never counts. A completed one counts, and no response counts only when
    // the student started the contact. A scheduled one does not count.
    void countsAsContact_data()
    {
        QTest::addColumn<int>("outcome");
        QTest::addColumn<int>("direction");
        QTest::addColumn<bool>("bulk");
        QTest::addColumn<bool>("counts");
        using O = InteractionOutcome;
        using D = InteractionDirection;
        QTest::newRow("completed") << int(O::completed) << int(D::advisorOutreach) << false << true;
        QTest::newRow("bulk completed") << int(O::completed) << int(D::advisorOutreach) << true << false;
        QTest::newRow("bulk responded")
            << int(O::studentResponded) << int(D::studentInitiated) << true << false;
        QTest::newRow("no response, student")
            << int(O::noResponse) << int(D::studentInitiated) << false << true;
        QTest::newRow("no response, outreach")
            << int(O::noResponse) << int(D::advisorOutreach) << false << false;
        QTest::newRow("scheduled") << int(O::scheduled) << int(D::studentInitiated) << false << false;
    }
    void countsAsContact()
    {
        QFETCH(int, outcome);
        QFETCH(int, direction);
        QFETCH(bool, bulk);
        Interaction i(QDateTime::currentDateTime().addDays(30), InteractionKind::call);
        i.setOutcome(InteractionOutcome(outcome));
        i.setDirection(InteractionDirection(direction));
        i.setIsBulk(bulk);
        QTEST(i.countsAsContact(), "counts");
    }

    void placementRelatedThroughMatters()
    {
        TempStore store;
        auto ctx = store.open();
        QVERIFY(ctx);
        auto* i = ctx->create<Interaction>(QDateTime::currentDateTime(), InteractionKind::meeting);
        QVERIFY(!i->isPlacementRelated());
        auto* other = ctx->create<AdvisingMatter>(QString(), MatterCategory::courseSelection);
        // A link to a matter of another category leaves the interaction unrelated to placement.
        i->setMatters({other});
        QVERIFY(!i->isPlacementRelated());
        auto* placement = ctx->create<AdvisingMatter>(QString(), MatterCategory::placement);
        // The link is set from the matter's side, yet the interaction sees it, so both sides are
        // kept in step.
        placement->setInteractions({i});
        QVERIFY(i->isPlacementRelated());
    }

    // A link list keeps the order of first appearance, drops repeats and nulls, and keeps both
    // sides in step, for short lists and for lists long enough to be hashed; setting the same
    // list again, or a list that keeps some links, leaves each link once on each side.
    void linkListsKeepOrderAndBothSides()
    {
        TempStore store;
        auto ctx = store.open();
        QVERIFY(ctx);
        // Three courses give a short list, and forty give one long enough for the hashed path.
        for (const int n : {3, 40}) {
            QList<CatalogCourse*> courses;
            for (int i = 0; i < n; ++i)
                courses.append(ctx->create<CatalogCourse>());
            auto* g = ctx->create<RequirementGroup>(QString(), QString(), QString(), 1, 0);
            auto* h = ctx->create<RequirementGroup>(QString(), QString(), QString(), 1, 0);
            QList<CatalogCourse*> wanted{nullptr};
            // The list starts with a null, then for i from n − 1 down adds course i and course (i
            // × 7) mod n. For n = 3 that is 2, 2, 1, 1, 0, 0, so the expected list is 2, 1, 0. For
            // n = 40 the first pair is 39 and 33, so some repeats come far from their first
            // appearance.
            for (int i = n - 1; i >= 0; --i)
                wanted << courses.at(i) << courses.at((i * 7) % n);
            QList<CatalogCourse*> expected;
            for (CatalogCourse* c : std::as_const(wanted)) {
                if (c && !expected.contains(c))
                    expected.append(c);
            }
            g->setCourses(wanted);
            // h is linked after g to every course, so each course lists g before h.
            h->setCourses(courses);
            QCOMPARE(g->courses(), expected);
            for (int round = 0; round < 2; ++round) {
                for (CatalogCourse* c : std::as_const(courses))
                    QCOMPARE(c->groups(), (QList<RequirementGroup*>{g, h}));
                g->setCourses(expected); // the same list again
                QCOMPARE(g->courses(), expected);
            }
            // Keeping the first half: the others lose g, and g's order stays.
            const QList<CatalogCourse*> half = expected.first(n / 2 + 1);
            g->setCourses(half);
            QCOMPARE(g->courses(), half);
            for (CatalogCourse* c : std::as_const(courses))
                QCOMPARE(c->groups().contains(g), half.contains(c));

            // The inverse side sets the same links: an interaction's matters.
            auto* interaction =
                ctx->create<Interaction>(QDateTime::currentDateTime(), InteractionKind::meeting);
            QList<AdvisingMatter*> matters;
            for (int i = 0; i < n; ++i)
                matters.append(ctx->create<AdvisingMatter>(QString(), MatterCategory::courseSelection));
            // Each matter given twice appears once.
            interaction->setMatters(matters + matters);
            QCOMPARE(interaction->matters(), matters);
            interaction->setMatters(matters.mid(1));
            QCOMPARE(interaction->matters(), matters.mid(1));
            // Dropping the first matter also removes the interaction from that matter's side.
            QVERIFY(matters.first()->interactions().isEmpty());
            for (AdvisingMatter* m : matters.mid(1))
                QCOMPARE(m->interactions(), QList<Interaction*>{interaction});
        }
    }

    void catalogCampusAndCodes_data()
    {
        QTest::addColumn<QString>("campusRaw");
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("offeredAtQuellby");
        // Matching of the campus text is case-sensitive: an empty, lower-case or unknown value is
        // labelled "All campuses" and counts as offered at Quellby, while Marrisford does not.
        QTest::newRow("empty") << ""
                               << "All campuses" << true;
        QTest::newRow("lower case title") << "quellby"
                                          << "All campuses" << true;
        QTest::newRow("unknown") << "Unknown"
                                 << "All campuses" << true;
        QTest::newRow("Quellby") << "Quellby"
                                 << "Quellby" << true;
        QTest::newRow("Marrisford") << "Marrisford"
                                    << "Marrisford" << false;
    }
    void catalogCampusAndCodes()
    {
        QFETCH(QString, campusRaw);
        CatalogCourse c(QStringLiteral("2025-2026"), QStringLiteral("vorn5101"));
        // The constructor normalises the code to upper case with a space and sets the campus to
        // "Unknown". The setter then stores its code as written.
        QCOMPARE(c.courseCode(), QStringLiteral("VORN 5101"));
        QCOMPARE(c.campusRaw(), QStringLiteral("Unknown"));
        c.setCourseCode(QStringLiteral("vorn5101"));
        QCOMPARE(c.courseCode(), QStringLiteral("vorn5101"));
        c.setCampusRaw(campusRaw);
        QTEST(c.campusLabel(), "label");
        QTEST(c.isOffered(Campus::quellby), "offeredAtQuellby");
        // Asking about the unknown campus is true only for a course whose own campus is unknown.
        QCOMPARE(c.isOffered(Campus::unknown), c.campus() == Campus::unknown);
    }

    void courseCodesAndSyllabus()
    {
        TempStore store;
        auto ctx = store.open();
        QVERIFY(ctx);
        auto* a = ctx->create<CatalogCourse>(QString(), QStringLiteral("VORN 6201"));
        auto* b = ctx->create<CatalogCourse>();
        b->setCourseCode(QStringLiteral("vorn6201"));
        auto* g = ctx->create<RequirementGroup>(QString(), QString(), QString(), 1, 0);
        QVERIFY(g->courseCodes().isEmpty());
        g->setCourses({a, b});
        // Only one code results: b's lower-case code does not add a second entry beside a's "VORN
        // 6201".
        QCOMPARE(g->courseCodes(), QSet<QString>{QStringLiteral("VORN 6201")});

        CourseAttempt attempt(QStringLiteral("vorn5101"), QString(), QString(), Decimal(3),
                              CourseAttemptStatus::planned);
        // The attempt's constructor normalises its code the same way.
        QCOMPARE(attempt.courseCode(), QStringLiteral("VORN 5101"));

        auto* o = ctx->create<CourseOffering>(QStringLiteral("Fall 2025"), QString(), QString());
        // Removing a syllabus the offering does not have still stamps the moment given.
        const QDateTime removedAt = at(3, 2, 9);
        o->removeSyllabus(removedAt);
        QCOMPARE(o->localModified(), removedAt);
        const QDateTime attachedAt = at(3, 4, 10);
        // An empty byte array still counts as an attached syllabus. The file name and the
        // attachment survive a save and reopen, and so does the later removal.
        o->attachSyllabus(QByteArray(), QStringLiteral("empty.pdf"), attachedAt);
        QCOMPARE(o->localModified(), attachedAt);
        QVERIFY(o->hasSyllabus());
        const QUuid id = o->id();
        QVERIFY(ctx->save());
        ctx.reset();
        ctx = store.open();
        auto* loaded = ctx->find<CourseOffering>(id);
        QVERIFY(loaded->hasSyllabus());
        QCOMPARE(loaded->syllabusFileName(), QStringLiteral("empty.pdf"));
        loaded->removeSyllabus(at(3, 5, 11));
        QVERIFY(ctx->save());
        ctx.reset();
        ctx = store.open();
        QVERIFY(!ctx->find<CourseOffering>(id)->hasSyllabus());
    }

    void sopStepsJoinedByLineFeeds()
    {
        const QDateTime when = at(2, 1, 12);
        ProgramSOP sop(QStringLiteral(" Title "), QString(), QString(), {"One", "Two", "Three"}, when);
        // The title is kept untrimmed, and the steps are joined by single line feeds.
        QCOMPARE(sop.title(), QStringLiteral(" Title "));
        QCOMPARE(sop.stepsText(), QStringLiteral("One\nTwo\nThree"));
        QCOMPARE(sop.lastUpdated(), when);
    }
};

QTEST_GUILESS_MAIN(TestRecords)
#include "tst_records.moc"
