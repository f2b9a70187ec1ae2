#include "Caseload.h"

#include "model/CatalogSeed.h"
#include "model/ModelContext.h"
#include "model/Records.h"

#include <QRandomGenerator>

namespace caseload {
namespace {

const char* const firstNames[] = {"Amara", "Ben",   "Chloé", "Dmitri", "Elena", "Farid",  "Grace", "Hiro",
                                  "Ines",  "Jonah", "Kavya", "Liam",   "Maya",  "Noah",   "Olu",   "Priya",
                                  "Quinn", "Rosa",  "Sam",   "Tariq",  "Uma",   "Victor", "Wen",   "Yara"};
const char* const lastNames[] = {"Abbott",  "Baptiste", "Chen",    "Da Silva", "Eriksen", "Fofana",
                                 "García",  "Haddad",   "Ivanova", "Jensen",   "Kaur",    "Lindqvist",
                                 "Mensah",  "Nakamura", "Okafor",  "Patel",    "Quispe",  "Rossi",
                                 "Schmidt", "Tanaka",   "Usman",   "Varga",    "Wójcik",  "Yilmaz"};
const char* const locations[] = {"Quellby campus",     "Marrisford", "Online",
                                 "Tovanne, main site", "Sarnholt",   "Online (Marrisford)"};
const char* const statuses[] = {"Enrolled",  "Enrolled",  "Enrolled",         "Active",
                                "Graduated", "Withdrawn", "Leave of absence", ""};
const char* const sectors[] = {"Hospital",  "Public health", "Health tech",
                               "Insurance", "Research",      "Nonprofit"};
const char* const grades[] = {"A", "A-", "B+", "B", "B-", "C+"};

// Matter titles and summaries by category (in MatterCategory order), and next actions and history
// notes, chosen by position so that the random sequence of the other records stays the same.
const char* const matterTitles[6][3] = {
    {"Course overload request", "Elective plan for next term", "Prerequisite waiver for HINF 620"},
    {"Transfer credit for prior statistics course", "Course exemption: health data systems",
     "Evaluate transcript from previous program"},
    {"Co-op search with regional hospital", "Practicum site confirmation", "Capstone partner agreement"},
    {"Conference poster submission", "Research assistant opportunity", "Student association project"},
    {"Medical leave request", "Return from leave plan", "Part-time study during leave"},
    {"Funding question", "Graduation timeline review", "Accessibility accommodations"}};
const char* const matterSummaries[6] = {
    "Student wants to take four courses next term while working part-time.",
    "Syllabus and transcript received; waiting for the program director's decision.",
    "Placement search under way; two partners shortlisted.",
    "Faculty sponsor agreed; abstract due at the end of the month.",
    "Leave dates and return conditions to confirm with the registrar.",
    "Follow up with the student and the program office."};
const char* const nextActions[] = {"Email the registrar",
                                   "Review the syllabus",
                                   "Meet with the student",
                                   "Send the petition form",
                                   "Confirm dates with the partner",
                                   "Check degree audit",
                                   "Ask the program director",
                                   "Update the study plan"};
const char* const historyNotes[] = {"Intake meeting held.", "Documents received from the student.",
                                    "Discussed options by phone.", "Sent a reminder to the student."};

class Gen {
public:
    Gen(ModelContext& ctx, const Options& o)
        : m_ctx(ctx)
        , m_o(o)
        , m_rng(o.seed)
    {}

    int pick(int n) { return int(m_rng.bounded(n)); }
    template<typename T, size_t N> QString any(const T (&list)[N])
    {
        return QString::fromUtf8(list[pick(int(N))]);
    }
    template<typename E> E anyCase()
    {
        const auto& cases = allCases<E>();
        return cases.at(pick(int(cases.size())));
    }
    QDateTime daysFromNow(int days) { return m_o.now.addDays(days).addSecs(pick(8 * 3600)); }
    QString termTitle(int offset)
    {
        static const char* const seasons[] = {"Spring", "Summer", "Fall"};
        const int index = 3 * 2026 + offset;
        return QStringLiteral("%1 %2").arg(QLatin1String(seasons[((index % 3) + 3) % 3])).arg(index / 3);
    }

    void run()
    {
        QList<Partner*> partners;
        for (int i = 0; i < std::max(3, m_o.students / 10); ++i)
            partners.append(partner(i));
        QList<CatalogCourse*> catalog;
        for (auto& c : makeSeedCatalogCourses(QStringLiteral("2025-2026")))
            catalog.append(m_ctx.insert(std::move(c)));
        seedRequirementGroups(m_ctx);
        const QList<RequirementGroup*> groups = m_ctx.fetchOrEmpty<RequirementGroup>();
        for (int i = 0; i < m_o.students; ++i)
            student(i, partners, catalog, groups);
    }

private:
    Partner* partner(int i)
    {
        auto* p = m_ctx.create<Partner>(QStringLiteral("%1 %2").arg(any(lastNames), any(sectors)));
        p->setSector(any(sectors));
        p->setWebsite(QStringLiteral("https://partner%1.example.org").arg(i));
        p->setLocation(any(locations));
        p->setStaffSize(QStringLiteral("~%1").arg(20 + pick(400)));
        p->setAnnualBudget(QStringLiteral("$%1M").arg(1 + pick(90)));
        p->setContactPersonName(any(firstNames) + u' ' + any(lastNames));
        for (int k = 0; k < 2; ++k) {
            auto* c = m_ctx.create<PartnerContact>(any(firstNames) + u' ' + any(lastNames),
                                                   anyCase<PartnerContactType>());
            c->setEmail(QStringLiteral("contact%1.%2@example.org").arg(i).arg(k));
            c->setPartner(p);
        }
        return p;
    }

    void student(int i, const QList<Partner*>& partners, const QList<CatalogCourse*>& catalog,
                 const QList<RequirementGroup*>& groups)
    {
        auto* s = m_ctx.create<Student>();
        s->setFirstName(any(firstNames));
        s->setLastName(any(lastNames));
        if (pick(5) == 0)
            s->setPreferredName(any(firstNames));
        s->setTitle(QStringLiteral("H%1").arg(10000000 + i));
        s->setHvEmailAddress(QStringLiteral("student%1@example.edu").arg(i));
        s->setMsItemID(QString::number(1000 + i));
        s->setLocation(any(locations));
        s->setStudentStatus(any(statuses));
        s->setStartTerm(termTitle(-pick(6)));
        s->setExpectedGraduationDate(daysFromNow(120 + pick(600)));
        s->setTotalCreditsEarned(Decimal(3 * pick(13)));
        s->setGpa(Decimal::fromText(
            QStringLiteral("%1.%2").arg(2 + pick(2)).arg(pick(100), 2, 10, QLatin1Char('0'))));
        s->setMsCreated(daysFromNow(-400 - pick(300)));
        s->setCatalogYear(QStringLiteral("2025-2026"));
        s->setInterests({anyCase<HealthInformaticsInterest>(), anyCase<HealthInformaticsInterest>()});
        if (pick(10) == 0)
            s->flagTimelineReview(QStringLiteral("Planned terms changed."));

        for (int k = 0; k < 15; ++k) {
            CatalogCourse* c = catalog.at(pick(int(catalog.size())));
            auto* a = m_ctx.create<CourseAttempt>(c->courseCode(), c->courseTitle(), termTitle(-pick(6)),
                                                  Decimal(3), anyCase<CourseAttemptStatus>());
            a->setGrade(any(grades));
            a->setStudent(s);
        }
        for (int k = 0; k < 15; ++k) {
            auto* in = m_ctx.create<Interaction>(daysFromNow(-pick(365)), anyCase<InteractionKind>());
            in->setDirection(anyCase<InteractionDirection>());
            in->setOutcome(anyCase<InteractionOutcome>());
            in->setSubject(QStringLiteral("Check-in %1").arg(k + 1));
            in->setNotes(QStringLiteral("Discussed course load and next steps."));
            in->setStudent(s);
        }
        QList<AdvisingMatter*> matters;
        for (int k = 0; k < 3; ++k) {
            const MatterCategory category = anyCase<MatterCategory>();
            const int c = int(category);
            auto* m = m_ctx.create<AdvisingMatter>(QString::fromUtf8(matterTitles[c][(i + k) % 3]), category);
            m->setSummary(QString::fromUtf8(matterSummaries[c]));
            m->setOpenedDate(daysFromNow(-pick(200)));
            m->setStudent(s);
            for (int e = 0; e < 3; ++e) {
                auto* ev = m_ctx.create<MatterEvent>(daysFromNow(-pick(100)),
                                                     QString::fromUtf8(historyNotes[(i + k + e) % 4]));
                ev->setMatter(m);
            }
            for (int t = 0; t < 2; ++t) {
                auto* task = m_ctx.create<AdvisingTask>(
                    QString::fromUtf8(nextActions[(3 * i + 2 * k + t) % 8]),
                    std::optional(daysFromNow(pick(60) - 20)), QStringLiteral("Advisor"));
                task->setStatus(anyCase<TaskStatus>());
                task->setMatter(m);
            }
            m->changeStatus(anyCase<MatterStatus>(), QString());
            if ((i + k) % 4 == 0)
                m->setLinks(
                    QStringLiteral("https://forms.example.edu/petition\nShared drive: Advising/Petitions"));
            if (m->status() == MatterStatus::resolved)
                m->setOutcome(QStringLiteral("Approved; the student was notified by email."));
            matters.append(m);
        }
        if (!s->interactions().isEmpty())
            s->interactions().first()->setMatters({matters.first()});
        for (int k = 0; k < 2; ++k) {
            auto* adj = m_ctx.create<AuditAdjustment>(anyCase<AdjustmentKind>());
            adj->setSourceCourse(QStringLiteral("HSCI %1").arg(100 + pick(400)));
            adj->setCredits(Decimal(3));
            adj->setDecision(anyCase<DecisionStatus>());
            adj->setStudent(s);
            if (!groups.isEmpty())
                adj->setGroup(groups.at(pick(int(groups.size()))));
        }
        for (int k = 0; k < 3; ++k) {
            auto* t = m_ctx.create<PlannedTerm>(termTitle(k + 1), std::optional(daysFromNow(30 + 120 * k)),
                                                anyCase<StudyPace>());
            t->setStudent(s);
        }
        if (pick(4) == 0) {
            auto* leave = m_ctx.create<LeavePeriod>();
            leave->setStatus(anyCase<LeaveStatus>());
            leave->setApprovedStart(daysFromNow(-pick(60)));
            leave->setExpectedReturn(daysFromNow(pick(90)));
            leave->setStudent(s);
        }
        auto* plan = m_ctx.create<PlacementPlan>();
        plan->setKind(anyCase<PlacementKind>());
        plan->setStatus(anyCase<PlacementStatus>());
        plan->setTargetTerm(termTitle(2));
        plan->setPotentialPartners(
            {partners.at(pick(int(partners.size()))), partners.at(pick(int(partners.size())))});
        plan->setStudent(s);
        auto* card = m_ctx.create<PracticumPlacement>(anyCase<PracticumKind>(), termTitle(pick(3)));
        card->setProjectTitle(QStringLiteral("Project %1").arg(i));
        card->setStudent(s);
        card->setPartner(partners.at(pick(int(partners.size()))));
        if (pick(3) == 0)
            s->setCapstonePartner(partners.at(pick(int(partners.size()))));
    }

    ModelContext& m_ctx;
    const Options& m_o;
    QRandomGenerator m_rng;
};

} // namespace

void generate(ModelContext& ctx, const Options& options)
{
    Gen(ctx, options).run();
}

} // namespace caseload
