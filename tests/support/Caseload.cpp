#include "Caseload.h"

#include "model/AcademicTerm.h"
#include "model/CatalogSeed.h"
#include "model/ModelContext.h"
#include "model/Records.h"

#include <QRandomGenerator>

#include <iterator>
#include <utility>

namespace caseload {
namespace {

// Names drawn from many backgrounds; with a hundred first and a hundred and twenty last names the
// students of a caseload get different full names up to 12,000 students (see nameOf).
const char* const firstNames[] = {
    "Aaliyah",  "Abdi",  "Adaeze",   "Aiko",   "Alejandro", "Amara",    "Amir",    "Ana",     "Anders",
    "Anjali",   "Arjun", "Astrid",   "Ayesha", "Beatriz",   "Ben",      "Bilal",   "Bronwyn", "Caleb",
    "Camila",   "Chen",  "Chidi",    "Chloé",  "Daniel",    "Darius",   "Dmitri",  "Ebony",   "Elena",
    "Elif",     "Emeka", "Emma",     "Esi",    "Ethan",     "Fatima",   "Farid",   "Finn",    "Gabriel",
    "Grace",    "Hana",  "Hannah",   "Hiro",   "Ibrahim",   "Ines",     "Isabela", "Jamal",   "Jana",
    "Javier",   "Jin",   "Jonah",    "Julia",  "Kai",       "Kavya",    "Kemal",   "Kofi",    "Lakshmi",
    "Laila",    "Leah",  "Liam",     "Lucía",  "Malik",     "Mariam",   "Mateo",   "Maya",    "Mei",
    "Mohammed", "Nadia", "Naledi",   "Nikhil", "Noah",      "Noor",     "Olu",     "Omar",    "Oscar",
    "Priya",    "Quinn", "Rafael",   "Rania",  "Ravi",      "Rosa",     "Ruth",    "Saanvi",  "Samuel",
    "Sara",     "Sefa",  "Seo-yeon", "Sofia",  "Tariq",     "Thandiwe", "Tomás",   "Uma",     "Valentina",
    "Victor",   "Wen",   "Xavier",   "Yara",   "Yusuf",     "Zainab",   "Zara",    "Zeynep",  "Wei",
    "Zoe"};
const char* const lastNames[] = {
    "Abbott",    "Acheampong", "Adeyemi",  "Ahmed",      "Alvarez",   "Andersson", "Baptiste",   "Barros",
    "Bauer",     "Bergström",  "Bianchi",  "Bose",       "Brennan",   "Castillo",  "Chatterjee", "Chen",
    "Cohen",     "Costa",      "Da Silva", "Dlamini",    "Dubois",    "Eriksen",   "Esposito",   "Farouk",
    "Fernández", "Fofana",     "Fischer",  "García",     "Gomes",     "Gupta",     "Haddad",     "Hansen",
    "Hashemi",   "Herrera",    "Hoang",    "Hughes",     "Ibrahim",   "Ivanova",   "Iyer",       "Jansen",
    "Jensen",    "Jovanović",  "Kang",     "Kaur",       "Kelly",     "Khan",      "Kim",        "Kowalski",
    "Kumar",     "Laine",      "Larsen",   "Le",         "Lindqvist", "Lopez",     "Mahlangu",   "Mansour",
    "Martin",    "Mehta",      "Mensah",   "Moreau",     "Morales",   "Murphy",    "Nair",       "Nakamura",
    "Ndlovu",    "Nguyen",     "Novak",    "Nowak",      "O'Brien",   "Okafor",    "Okoye",      "Olsen",
    "Ortiz",     "Osei",       "Park",     "Patel",      "Pereira",   "Petrov",    "Quispe",     "Rahman",
    "Ramos",     "Reddy",      "Reyes",    "Rossi",      "Said",      "Sánchez",   "Santos",     "Sato",
    "Schmidt",   "Shah",       "Silva",    "Singh",      "Sokolova",  "Suzuki",    "Tanaka",     "Tembo",
    "Torres",    "Tran",       "Usman",    "Van Dijk",   "Varga",     "Vargas",    "Vasquez",    "Volkov",
    "Wang",      "Watanabe",   "Weber",    "Wiśniewski", "Wójcik",    "Wu",        "Yamamoto",   "Yilmaz",
    "Yusuf",     "Zhang",      "Zhou",     "Zimmermann", "Zulu",      "Ødegaard",  "Åberg",      "Mbeki"};
const char* const locations[] = {"Quellby campus",     "Marrisford", "Online",
                                 "Tovanne, main site", "Sarnholt",   "Online (Marrisford)"};
const char* const statuses[] = {"Enrolled",  "Enrolled",  "Enrolled",         "Active",
                                "Graduated", "Withdrawn", "Leave of absence", ""};
const char* const sectors[] = {"Hospital",  "Public health", "Health tech",
                               "Insurance", "Research",      "Nonprofit"};
const char* const grades[] = {"A", "A-", "B+", "B", "B-", "C+"};

constexpr int firstNameCount = int(std::size(firstNames));
constexpr int lastNameCount = int(std::size(lastNames));

// The first and last name of the student at index: the indexes run through every pairing once, in
// a scattered order that depends on the seed, before any pairing comes round again.
std::pair<QString, QString> nameOf(int index, quint32 seed)
{
    constexpr qint64 pairings = qint64(firstNameCount) * lastNameCount;
    constexpr qint64 stride = 7919; // a prime that divides no pairing count here, so every pairing comes up
    static_assert(pairings % stride != 0);
    const qint64 pairing = (qint64(index) * stride + seed) % pairings;
    return {QString::fromUtf8(firstNames[pairing % firstNameCount]),
            QString::fromUtf8(lastNames[pairing / firstNameCount])};
}

// A term's first week day for a planned start: the second week of January, May or September.
QDateTime plannedStart(const AcademicTerm& term, int dayOffset)
{
    static constexpr int firstMonth[] = {1, 5, 9};
    return QDateTime(QDate(term.year(), firstMonth[int(term.season())], 6 + dayOffset), QTime(9, 0));
}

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
        const auto [first, last] = nameOf(i, m_o.seed);
        s->setFirstName(first);
        s->setLastName(last);
        m_rng.discard(2); // the two draws the names once took, so the other records stay as they were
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
            auto* m = m_ctx.create<AdvisingMatter>(QStringLiteral("Matter %1").arg(k + 1),
                                                   anyCase<MatterCategory>());
            m->setSummary(QStringLiteral("Follow up with the student."));
            m->setOpenedDate(daysFromNow(-pick(200)));
            m->setStudent(s);
            for (int e = 0; e < 3; ++e) {
                auto* ev =
                    m_ctx.create<MatterEvent>(daysFromNow(-pick(100)), QStringLiteral("Note %1").arg(e + 1));
                ev->setMatter(m);
            }
            for (int t = 0; t < 2; ++t) {
                auto* task = m_ctx.create<AdvisingTask>(QStringLiteral("Next action %1").arg(t + 1),
                                                        std::optional(daysFromNow(pick(60) - 20)),
                                                        QStringLiteral("Advisor"));
                task->setStatus(anyCase<TaskStatus>());
                task->setMatter(m);
            }
            m->changeStatus(anyCase<MatterStatus>(), QString());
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
        // The next three terms from now, each starting in its own term's first weeks.
        const AcademicTerm current = AcademicTerm::containing(m_o.now.date());
        for (int k = 0; k < 3; ++k) {
            const AcademicTerm term = current.advanced(k + 1);
            auto* t = m_ctx.create<PlannedTerm>(term.title(), std::optional(plannedStart(term, pick(9))),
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
