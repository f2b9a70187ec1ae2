/*
 * Fills a ModelContext with a synthetic advising caseload that depends only on the options given.
 * generate runs Gen, which first makes the partners, the seed catalog with its offering history
 * and the requirement groups. It then makes each student with names, profile, academic record,
 * contacts, advising matters, planned terms, leave, placement plan and placement cards. Gen draws
 * from four QRandomGenerator streams seeded from Options::seed: the main stream, plus separate
 * streams for the academic record, contact variety and placement cards. Explicit discard calls and
 * choices by position keep the main stream's consumption per student fixed, so drawing one kind of
 * record does not shift the values of the others. academicDates builds calendar events around
 * Options::now, and recordCounts reports counts per record type.
 */
#include "Caseload.h"

#include "model/AcademicTerm.h"
#include "model/CampusInference.h"
#include "model/CatalogSeed.h"
#include "model/ModelContext.h"
#include "model/Records.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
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
// "Enrolled" fills three of the eight entries, so a uniform pick gives it three times in eight.
// The empty entry gives students with no status.
const char* const statuses[] = {"Enrolled",  "Enrolled",  "Enrolled",         "Active",
                                "Graduated", "Withdrawn", "Leave of absence", ""};
const char* const sectors[] = {"Hospital",  "Public health", "Health tech",
                               "Insurance", "Research",      "Nonprofit"};
const char* const orgTypes[] = {"Nonprofit", "Hospital", "Startup", "County agency", "Research institute"};
const char* const populations[] = {"Older adults", "Rural families", "Veterans", "Children and teens",
                                   "Uninsured adults"};
const char* const instructors[] = {"Dr. Imogen Hale", "Prof. Tomas Reyes", "Dr. Keiko Marsh",
                                   "Dr. Samuel Osei", "Prof. Lena Vogt"};
const char* const roles[] = {"Director of analytics", "Grants manager", "Data coordinator", "Clinical lead"};

// A partner's logo: a simple coloured mark on a transparent square, as PNG (no text, so it can
// be drawn without a display). Every fourth partner has none.
std::optional<QByteArray> logoFor(int i)
{
    // Every fourth partner (i % 4 == 3) returns before anything is drawn.
    if (i % 4 == 3)
        return std::nullopt;
    // The colour cycles by i % 5 and the shape by i % 4, so colour and shape combinations repeat
    // every 20 partners.
    static const QRgb colours[] = {0x247BA0, 0xB7245C, 0x2F855A, 0x8A5B13, 0x4A6FA5};
    const QColor colour = QColor::fromRgb(colours[i % 5]);
    QImage image(160, 160, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    // Case 0 is a coloured disc with a white centre, and case 1 a rounded square crossed by a
    // lighter diagonal band. The default, a triangle with a darker dot, is reached only for i % 4
    // == 2.
    switch (i % 4) {
    case 0:
        painter.drawEllipse(QRectF(16, 16, 128, 128));
        painter.setBrush(Qt::white);
        painter.drawEllipse(QRectF(52, 52, 56, 56));
        break;
    case 1: {
        painter.drawRoundedRect(QRectF(20, 20, 120, 120), 26, 26);
        painter.setBrush(colour.lighter(160));
        QPainterPath stripe;
        stripe.moveTo(20, 110);
        stripe.lineTo(110, 20);
        stripe.lineTo(140, 20);
        stripe.lineTo(140, 50);
        stripe.lineTo(50, 140);
        stripe.lineTo(20, 140);
        stripe.closeSubpath();
        painter.drawPath(stripe);
        break;
    }
    default: {
        QPainterPath mark;
        mark.moveTo(80, 10);
        mark.lineTo(150, 130);
        mark.lineTo(10, 130);
        mark.closeSubpath();
        painter.drawPath(mark);
        painter.setBrush(colour.darker(140));
        painter.drawEllipse(QRectF(60, 70, 40, 40));
        break;
    }
    }
    // The painter is ended before saving so that all drawing is in the image and the image is no
    // longer in use.
    painter.end();
    QByteArray bytes;
    // The PNG is encoded into the byte array through a QBuffer opened for writing.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The title of the term offset terms after Spring 2026 (Spring, Summer, Fall).
QString termTitle(int offset)
{
    static const char* const seasons[] = {"Spring", "Summer", "Fall"};
    // Terms are counted as 3 per year from Spring 2026. The season is the positive remainder of
    // index by 3, and the year is index / 3. Offset 0 gives Spring 2026, offset -1 gives index
    // 6077 and so Fall 2025, and offset 2 gives Fall 2026.
    const int index = 3 * 2026 + offset;
    return QStringLiteral("%1 %2").arg(QLatin1String(seasons[((index % 3) + 3) % 3])).arg(index / 3);
}

// A student's course record that follows the programme of the seed catalog: VORN 5101 and the
// health-care-system course of the student's campus first, then two courses of each area and two
// electives in a shuffled order, the capstone last; two or three courses a term from the start
// term. Past terms are completed (now and then a withdrawal or a grade below the minimum, retaken
// the next term, or a pass grade that needs verification), the current term is in progress, and
// some students record the next two terms as planned. Some students bring a course from
// elsewhere, a credit recorded differently from the catalog, or audit decisions of every kind.
class AcademicRecord {
public:
    AcademicRecord(ModelContext& ctx, const Options& o, QRandomGenerator& rng,
                   const QList<CatalogCourse*>& catalog, const QList<RequirementGroup*>& groups)
        : m_ctx(ctx)
        , m_o(o)
        , m_rng(rng)
        , m_catalog(catalog)
        , m_groups(groups)
    {}

    void fill(Student* s, int startOffset)
    {
        // 85 in 100 students get the current catalog year, 10 the previous one, and 5 none.
        const int yearRoll = pick(100);
        s->setCatalogYear(yearRoll < 85   ? QStringLiteral("2025-2026")
                          : yearRoll < 95 ? QStringLiteral("2024-2025")
                                          : QString());
        const Campus campus = inferCampus(s->location());
        // Marrisford and Quellby students get their own campus's course. Any other campus gets one
        // of the two by a coin flip.
        const QString systemCourse = campus == Campus::marrisford ? QStringLiteral("VORN 5105")
                                     : campus == Campus::quellby  ? QStringLiteral("VORN 5106")
                                     : pick(2)                    ? QStringLiteral("VORN 5105")
                                                                  : QStringLiteral("VORN 5106");
        QStringList middle;
        QStringList leftOver;
        // Each area is shuffled: its first two courses are required and its third joins the
        // leftovers. Two of the three leftovers become electives. The plan is therefore ten
        // courses: VORN 5101, the system course, eight middle courses in shuffled order, then the
        // capstone.
        for (QStringList area : {QStringList{"VORN 6201", "VORN 6202", "VORN 6335"},
                                 QStringList{"VORN 6205", "VORN 6240", "VORN 6350"},
                                 QStringList{"VORN 6220", "VORN 6355", "VORN 6400"}}) {
            shuffle(area);
            middle << area.at(0) << area.at(1);
            leftOver << area.at(2);
        }
        shuffle(leftOver);
        middle << leftOver.at(0) << leftOver.at(1);
        shuffle(middle);
        QStringList plan = QStringList{QStringLiteral("VORN 5101"), systemCourse} + middle;
        plan << QStringLiteral("VORN 7701");

        // 60 in 100 students also record the next two terms as planned.
        const bool recordsPlans = pick(100) < 60;
        int offset = startOffset;
        int slot = 0;
        int load = termLoad();
        bool tookSystemCourse = false;
        // slot counts the courses placed in the current term and load is that term's 2 or 3. When
        // the term is full, the next course moves to the following term with a freshly drawn load.
        // With startOffset -2 and loads 2, 3…, courses 0 and 1 fall in term -2 and courses 2 to 4
        // in term -1.
        for (qsizetype i = 0; i < plan.size(); ++i) {
            if (slot == load) {
                ++offset;
                slot = 0;
                load = termLoad();
            }
            ++slot;
            // Students who record no plans stop at the first course after the current term.
            // Planners stop after the second term ahead. Any plan courses left over are never
            // recorded.
            if (offset > 0 && (!recordsPlans || offset > 2))
                break;
            const QString code = plan.at(i);
            auto status = offset < 0    ? CourseAttemptStatus::completed
                          : offset == 0 ? CourseAttemptStatus::inProgress
                                        : CourseAttemptStatus::planned;
            QString grade;
            bool retake = false;
            // Out of 100: 3 are withdrawn, 4 get a C+, both retaken, 3 get a P, and 90 get one of
            // the good grades, where A and A- weigh double.
            if (status == CourseAttemptStatus::completed) {
                const int roll = pick(100);
                if (roll < 3) {
                    status = CourseAttemptStatus::withdrawn;
                    retake = true;
                } else if (roll < 7) {
                    grade = QStringLiteral("C+");
                    retake = true;
                } else if (roll < 10) {
                    grade = QStringLiteral("P");
                } else {
                    static const char* const good[] = {"A", "A", "A-", "A-", "B+", "B", "B-"};
                    grade = QLatin1String(good[pick(7)]);
                }
            }
            // The insert index skips the courses still left in this term (load - slot), so the
            // retake becomes the first course of the next term. With load 3 and slot 1 it goes to
            // i + 3. The index is clamped to the end. The loop reads the grown plan, so a retake
            // that falls in a past term can itself be withdrawn and retaken again.
            if (retake) // first course of the next term
                plan.insert(std::min<qsizetype>(i + 1 + (load - slot), plan.size()), code);
            // 3 in 100 attempts record 4 credits instead of 3, which differs from the catalog's
            // usual 3.
            const Decimal credits = pick(100) < 3 ? Decimal(4) : Decimal(3);
            attempt(s, code, termTitle(offset), credits, status, grade);
            // The substitution decision below is made only if the system course was actually
            // recorded before the loop stopped.
            tookSystemCourse = tookSystemCourse || code == systemCourse;
        }

        // 15 in 100 students bring a course, HSCI 510 to 589, recorded in the term before the
        // earlier of the start term and now, so always at offset -1 or lower; a start offset of -3
        // puts it at -4.
        if (pick(100) < 15) {
            // A course taken elsewhere before the programme, recorded as taken.
            const QString code = QStringLiteral("HSCI %1").arg(510 + pick(80));
            attempt(s, code, termTitle(std::min(startOffset, 0) - 1), Decimal(3),
                    CourseAttemptStatus::completed, QStringLiteral("A-"));
            // Half of these students get an approved allocation to Electives, a quarter a pending
            // one, and a quarter none.
            const int roll = pick(100);
            if (roll < 50)
                decision(s, AdjustmentKind::allocation, DecisionStatus::approved, u"Electives", code);
            else if (roll < 75)
                decision(s, AdjustmentKind::allocation, DecisionStatus::pending, u"Electives", code);
        }
        // 10 in 100 students get approved transfer credit of 3 for an HSCI 410 to 489 course that
        // has no attempt on the record.
        if (pick(100) < 10) {
            decision(s, AdjustmentKind::transferCredit, DecisionStatus::approved, u"Electives",
                     QStringLiteral("HSCI %1").arg(410 + pick(80)), Decimal(3));
        }
        // Only students at neither campus, whose system course was picked by coin, can get an
        // approved substitution for it, half of them.
        if (tookSystemCourse && campus != Campus::marrisford && campus != Campus::quellby && pick(100) < 50)
            decision(s, AdjustmentKind::substitution, DecisionStatus::approved, u"Health care system",
                     systemCourse);
        // 5 in 100 students get a pending exemption with no source course, aimed at the group
        // named "VORN 5101".
        if (pick(100) < 5)
            decision(s, AdjustmentKind::exemption, DecisionStatus::pending, u"VORN 5101", QString());
        if (pick(100) < 5) {
            decision(s, AdjustmentKind::substitution, DecisionStatus::denied, u"Technical",
                     QStringLiteral("HSCI %1").arg(600 + pick(50)));
        }
    }

private:
    // Draws from the stream passed in, in [0, n); n must be positive.
    int pick(int n) { return int(m_rng.bounded(n)); }
    int termLoad() { return pick(100) < 35 ? 3 : 2; }
    void shuffle(QStringList& list)
    {
        // Fisher–Yates shuffle: position i swaps with a uniformly drawn index in 0..i, so every
        // order is equally likely.
        for (qsizetype i = list.size() - 1; i > 0; --i)
            list.swapItemsAt(i, pick(int(i + 1)));
    }

    void attempt(Student* s, const QString& code, const QString& term, const Decimal& credits,
                 CourseAttemptStatus status, const QString& grade)
    {
        // The attempt takes the catalog title of the first course with that code. Codes not in the
        // catalog, such as the HSCI courses, are titled as transfer electives.
        const CatalogCourse* course = firstCourseWithCode(code, m_catalog);
        auto* a = m_ctx.create<CourseAttempt>(
            code, course ? course->courseTitle() : QStringLiteral("Transfer elective"), term, credits,
            status);
        a->setGrade(grade);
        a->setStudent(s);
    }

    // A decision toward the group of that name in the student's catalog year (else the seed year's).
    void decision(Student* s, AdjustmentKind kind, DecisionStatus status, QStringView groupName,
                  const QString& source, const Decimal& credits = Decimal(0))
    {
        // The first group with the name is taken, and a later one with the same name replaces it
        // only if it matches the student's catalog year. A student with an empty or unknown year
        // keeps the first group. A name with no group leaves the decision without one.
        RequirementGroup* group = nullptr;
        for (RequirementGroup* g : m_groups) {
            if (g->name() == groupName && (!group || g->catalogYear() == s->catalogYear()))
                group = g;
        }
        auto* d = m_ctx.create<AuditAdjustment>(kind);
        d->setSourceCourse(source);
        d->setCredits(credits);
        d->setDecision(status);
        // Only decided (approved or denied) decisions get a date, up to 199 days before now, and a
        // decider; pending ones have neither.
        if (status != DecisionStatus::pending) {
            d->setDecisionDate(m_o.now.addDays(-pick(200)));
            d->setDecidedBy(QStringLiteral("Advisor"));
        }
        d->setRationale(QStringLiteral("Reviewed against the syllabus."));
        d->setGroup(group);
        d->setStudent(s);
    }

    // All members are references, so a record must not outlive the context, options, stream and
    // lists it was built from. student() uses it only as a temporary.
    ModelContext& m_ctx;
    const Options& m_o;
    QRandomGenerator& m_rng;
    const QList<CatalogCourse*>& m_catalog;
    const QList<RequirementGroup*>& m_groups;
};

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
// A summary is chosen by category alone, so all matters of one category share it.
const char* const matterSummaries[6] = {
    "Student wants to take four courses next term while working part-time.",
    "Syllabus and transcript received; waiting for the program director's decision.",
    "Placement search under way; two partners shortlisted.",
    "Faculty sponsor agreed; abstract due at the end of the month.",
    "Leave dates and return conditions to confirm with the registrar.",
    "Follow up with the student and the program office."};
// Eight next actions, taken by (3i + 2k + t) % 8 rather than drawn.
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

constexpr int firstNameCount = int(std::size(firstNames));
constexpr int lastNameCount = int(std::size(lastNames));

// The first and last name of the student at index: the indexes run through every pairing once, in
// a scattered order that depends on the seed, before any pairing comes round again.
std::pair<QString, QString> nameOf(int index, quint32 seed)
{
    // Because stride shares no factor with pairings, multiplying by it permutes the pairings.
    // Indices 0 to pairings - 1 therefore give distinct names, and the seed only rotates where the
    // sequence starts.
    constexpr qint64 pairings = qint64(firstNameCount) * lastNameCount;
    constexpr qint64 stride = 7919; // a prime that divides no pairing count here, so every pairing comes up
    static_assert(pairings % stride != 0);
    // The pairing splits into a first name (remainder by firstNameCount) and a last name
    // (quotient). Index 1 with seed 0 gives pairing 7919, so the first name is 7919 %
    // firstNameCount and the last name is 7919 / firstNameCount.
    const qint64 pairing = (qint64(index) * stride + seed) % pairings;
    return {QString::fromUtf8(firstNames[pairing % firstNameCount]),
            QString::fromUtf8(lastNames[pairing / firstNameCount])};
}

// A term's first week day for a planned start: the second week of January, May or September.
QDateTime plannedStart(const AcademicTerm& term, int dayOffset)
{
    static constexpr int firstMonth[] = {1, 5, 9};
    // The month is taken from the season's enum value, and the day is 6 plus the offset; the
    // pick(9) offsets used here give days 6 to 14, at 9:00.
    return QDateTime(QDate(term.year(), firstMonth[int(term.season())], 6 + dayOffset), QTime(9, 0));
}

// Owns the random streams and runs the whole generation. The order of the steps in run and student
// fixes which draws each record gets, so reordering or adding a draw on the main stream changes
// every later record.
class Gen {
public:
    Gen(ModelContext& ctx, const Options& o)
        : m_ctx(ctx)
        , m_o(o)
        , m_rng(o.seed)
    {}

    // pick draws from the main stream; contact draws only from the contact stream.
    int pick(int n) { return int(m_rng.bounded(n)); }
    int contact(int n) { return int(m_contactRng.bounded(n)); }
    // Each call takes one main-stream draw.
    template<typename T, size_t N> QString any(const T (&list)[N])
    {
        return QString::fromUtf8(list[pick(int(N))]);
    }
    template<typename E> E anyCase()
    {
        const auto& cases = allCases<E>();
        // The range is the number of cases allCases<E>() lists, so adding a case to an enum
        // changes the values drawn.
        return cases.at(pick(int(cases.size())));
    }
    // Adds a random time of day up to 8 hours on top of whole days, at the cost of one main-stream
    // draw.
    QDateTime daysFromNow(int days) { return m_o.now.addDays(days).addSecs(pick(8 * 3600)); }
    void run()
    {
        QList<Partner*> partners;
        // At least three partners, else one per ten students. They are made before anything else,
        // so they take the first main-stream draws.
        for (int i = 0; i < std::max(3, m_o.students / 10); ++i)
            partners.append(partner(i));
        QList<CatalogCourse*> catalog;
        // The seed catalog is inserted for 2025-2026, and the seeded groups are fetched
        // afterwards, so groups include every group the context then holds.
        for (auto& c : makeSeedCatalogCourses(QStringLiteral("2025-2026")))
            catalog.append(m_ctx.insert(std::move(c)));
        seedRequirementGroups(m_ctx);
        instructionHistory(catalog);
        const QList<RequirementGroup*> groups = m_ctx.fetchOrEmpty<RequirementGroup>();
        for (int i = 0; i < m_o.students; ++i)
            student(i, partners, catalog, groups);
    }

private:
    // The catalog's recent terms, modalities and descriptions, the same for every caseload (no
    // random draw): one to three past terms per course, a syllabus on every other latest term.
    void instructionHistory(const QList<CatalogCourse*>& catalog)
    {
        const AcademicTerm current = AcademicTerm::containing(m_o.now.date());
        // Modality goes to three courses in four, a description to every third course, and 1 to 3
        // offerings (i % 3 + 1) to each. Course 5 gets three offerings, in terms 2, 3 and 4 before
        // the current one, with no syllabus since 5 is odd.
        for (int i = 0; i < catalog.size(); ++i) {
            CatalogCourse* course = catalog.at(i);
            if (i % 4 != 3)
                course->setModality(allCases<CourseModality>().at(i % 3));
            if (i % 3 == 0)
                course->setCourseDescription(QStringLiteral("Core concepts, methods and practice of %1, with "
                                                            "case studies from regional health systems.")
                                                 .arg(course->courseTitle().toLower()));
            for (int k = 0; k <= i % 3; ++k) {
                const AcademicTerm term = current.advanced(-1 - k - i % 2);
                // Sections alternate "01" and "02" by k. The instructor rotates with i + k across
                // five names.
                auto* offering =
                    m_ctx.create<CourseOffering>(term.title(), QStringLiteral("0%1").arg(1 + k % 2),
                                                 QString::fromUtf8(instructors[(i + k) % 5]));
                offering->setCourse(course);
                // Only the latest offering (k == 0) of even-indexed courses carries a syllabus
                // attachment.
                if (k == 0 && i % 2 == 0)
                    offering->attachSyllabus(
                        QStringLiteral("Syllabus of %1, %2.")
                            .arg(course->courseCode(), term.title())
                            .toUtf8(),
                        QStringLiteral("%1 %2 syllabus.txt").arg(course->courseCode(), term.title()));
            }
        }
    }

    Partner* partner(int i)
    {
        // The name's sector and the sector field are drawn separately, so they can differ.
        auto* p = m_ctx.create<Partner>(QStringLiteral("%1 %2").arg(any(lastNames), any(sectors)));
        p->setSector(any(sectors));
        p->setWebsite(QStringLiteral("https://partner%1.example.org").arg(i));
        p->setLocation(any(locations));
        p->setStaffSize(QStringLiteral("~%1").arg(20 + pick(400)));
        p->setAnnualBudget(QStringLiteral("$%1M").arg(1 + pick(90)));
        p->setContactPersonName(any(firstNames) + u' ' + any(lastNames));
        // Profile fields and logos take nothing from the random sequence, so every other record
        // stays as it was.
        p->setOrgType(QString::fromLatin1(orgTypes[i % 5]));
        // Founded years run from 1950 to 2019, stepping by 7 modulo 70.
        p->setFoundedYear(QString::number(1950 + (i * 7) % 70));
        p->setPopulationServed(QString::fromLatin1(populations[i % 5]));
        p->setOrgDescription(
            QStringLiteral("Hosts informatics projects on care coordination and population data."));
        if (i % 3 == 0)
            p->setNotes(QStringLiteral("Prefers capstone students who can start in the fall."));
        p->setLogoData(logoFor(i));
        // Each partner gets two contacts with index-based emails; only the first gets a phone.
        for (int k = 0; k < 2; ++k) {
            auto* c = m_ctx.create<PartnerContact>(any(firstNames) + u' ' + any(lastNames),
                                                   anyCase<PartnerContactType>());
            c->setEmail(QStringLiteral("contact%1.%2@example.org").arg(i).arg(k));
            c->setRole(QString::fromLatin1(roles[(i + k) % 4]));
            if (k == 0)
                c->setPhone(QStringLiteral("(555) 01%1-%2").arg(i % 10).arg(4000 + i));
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
        // These draws keep the main stream aligned even though names now come from nameOf.
        m_rng.discard(2); // the two draws the names once took, so the other records stay as they were
        if (pick(5) == 0)
            s->setPreferredName(any(firstNames));
        // Title, email and item ID derive from the index, so they are unique within a caseload.
        s->setTitle(QStringLiteral("H%1").arg(10000000 + i));
        s->setHvEmailAddress(QStringLiteral("student%1@example.edu").arg(i));
        s->setMsItemID(QString::number(1000 + i));
        s->setLocation(any(locations));
        s->setStudentStatus(any(statuses));
        // Start offsets 0 to -5 put the start term between Spring 2026 and five terms before it.
        const int startOffset = -pick(6);
        s->setStartTerm(termTitle(startOffset));
        s->setExpectedGraduationDate(daysFromNow(120 + pick(600)));
        // Credits earned are multiples of 3 from 0 to 36.
        s->setTotalCreditsEarned(Decimal(3 * pick(13)));
        // GPA is 2 or 3 followed by two padded digits; pick(100) == 7 gives "2.07".
        s->setGpa(Decimal::fromText(
            QStringLiteral("%1.%2").arg(2 + pick(2)).arg(pick(100), 2, 10, QLatin1Char('0'))));
        s->setMsCreated(daysFromNow(-400 - pick(300)));
        s->setInterests({anyCase<HealthInformaticsInterest>(), anyCase<HealthInformaticsInterest>()});
        if (pick(10) == 0)
            s->flagTimelineReview(QStringLiteral("Planned terms changed."), m_o.now);

        // The main stream moves on as it did when it drew the course attempts, so that every other
        // record stays as it was; the academic record has a stream of its own.
        m_rng.discard(60);
        AcademicRecord(m_ctx, m_o, m_academicRng, catalog, groups).fill(s, startOffset);
        // Contact variety draws from a stream of its own as well: about one student in four has gone
        // quiet (every contact three months or more back), some meetings carry a summary, some
        // entries the placement flag, and some students have a meeting ahead or a bulk message.
        const int quietDays = contact(4) == 0 ? 95 + contact(200) : 0;
        for (int k = 0; k < 15; ++k) {
            auto* in =
                m_ctx.create<Interaction>(daysFromNow(-quietDays - pick(365)), anyCase<InteractionKind>());
            in->setDirection(anyCase<InteractionDirection>());
            in->setOutcome(anyCase<InteractionOutcome>());
            in->setSubject(QStringLiteral("Check-in %1").arg(k + 1));
            in->setNotes(QStringLiteral("Discussed course load and next steps."));
            // The summary draw is taken only for meetings. It uses the contact stream, so the main
            // stream's use stays the same whatever kind was drawn.
            if (in->kind() == InteractionKind::meeting && contact(3) == 0)
                in->setMeetingSummary(
                    QStringLiteral("Reviewed the term plan and the next registration window. "
                                   "Agreed to follow up after advising week."));
            if (contact(12) == 0)
                in->setIsPlacementConversation(true);
            in->setStudent(s);
        }
        // One student in five has a scheduled meeting 1 to 20 days ahead. One in four has a bulk
        // email from the last 30 days with no response.
        if (contact(5) == 0) {
            auto* planned = m_ctx.create<Interaction>(
                m_o.now.addDays(1 + contact(20)).addSecs(contact(8 * 3600)), InteractionKind::meeting);
            planned->setOutcome(InteractionOutcome::scheduled);
            planned->setSubject(QStringLiteral("Planning meeting"));
            planned->setStudent(s);
        }
        if (contact(4) == 0) {
            auto* bulk = m_ctx.create<Interaction>(m_o.now.addDays(-contact(30)).addSecs(contact(8 * 3600)),
                                                   InteractionKind::email);
            bulk->setOutcome(InteractionOutcome::noResponse);
            bulk->setSubject(QStringLiteral("Registration opens next week"));
            bulk->setNotes(QStringLiteral("Logged by Advisor"));
            bulk->setIsBulk(true);
            bulk->setStudent(s);
        }
        QList<AdvisingMatter*> matters;
        for (int k = 0; k < 3; ++k) {
            const MatterCategory category = anyCase<MatterCategory>();
            const int c = int(category);
            // The title is chosen by (i + k) % 3 within the drawn category, so it costs no draw.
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
            // The status is set after the events and tasks, and the outcome check below reads the
            // new status, so only resolved matters get an outcome.
            m->changeStatus(anyCase<MatterStatus>(), QString(), m_o.now);
            if ((i + k) % 4 == 0)
                m->setLinks(
                    QStringLiteral("https://forms.example.edu/petition\nShared drive: Advising/Petitions"));
            if (m->status() == MatterStatus::resolved)
                m->setOutcome(QStringLiteral("Approved; the student was notified by email."));
            matters.append(m);
        }
        // Links the first of the student's interactions to the first matter of the three.
        if (!s->interactions().isEmpty())
            s->interactions().first()->setMatters({matters.first()});
        // Skips the draws that audit decisions took here, 6 or 8 depending on whether any groups
        // exist.
        m_rng.discard(groups.isEmpty() ? 6 : 8); // the two audit decisions drawn here before
        // The next three terms from now, each starting in its own term's first weeks.
        const AcademicTerm current = AcademicTerm::containing(m_o.now.date());
        for (int k = 0; k < 3; ++k) {
            const AcademicTerm term = current.advanced(k + 1);
            // Each planned start falls on day 6 to 14 of its term's first month.
            auto* t = m_ctx.create<PlannedTerm>(term.title(), std::optional(plannedStart(term, pick(9))),
                                                anyCase<StudyPace>());
            t->setStudent(s);
        }
        // One student in four has a leave period of random status, started up to 59 days ago and
        // returning within 89 days.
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
        // termTitle(2) is Fall 2026 for every student.
        plan->setTargetTerm(termTitle(2));
        // The two potential partners are drawn independently and can be the same partner.
        plan->setPotentialPartners(
            {partners.at(pick(int(partners.size()))), partners.at(pick(int(partners.size())))});
        plan->setStudent(s);
        // Kind, term offset and partner are drawn from the main stream before the call, so the
        // main stream's use does not depend on what the placement stream decides.
        const PracticumKind kind = anyCase<PracticumKind>();
        const int termOffset = pick(3);
        Partner* partner = partners.at(pick(int(partners.size())));
        placementCards(s, i, kind, termOffset, partner);
        // One student in three has a capstone partner, independent of the placement cards.
        if (pick(3) == 0)
            s->setCapstonePartner(partners.at(pick(int(partners.size()))));
    }

    // A student's placement cards, in the three terms after the one that holds now: most students
    // have one (a few none); some cards are confirmed, some have no partner yet, and most confirmed
    // co-ops are followed by a capstone with the same partner in the next term. The kind, term and
    // partner were drawn from the main stream; everything else comes from a stream of its own.
    void placementCards(Student* s, int i, PracticumKind kind, int termOffset, Partner* partner)
    {
        static const char* const projects[] = {
            "Sepsis alert dashboard",           "Readmission risk model",      "Telehealth intake redesign",
            "Immunization registry cleanup",    "Claims data quality audit",   "Care gap outreach list",
            "Medication reconciliation review", "Clinic wait-time analysis",   "FHIR interface inventory",
            "Community health needs survey",    "Discharge summary templates", "Diabetes cohort tracker"};
        const auto draw = [this](int n) { return int(m_placementRng.bounded(n)); };
        // 15 in 100 students get no placement card. Their early return leaves the placement stream
        // less advanced for the next student.
        if (draw(100) < 15)
            return;
        // The card's term is 1 to 3 terms after the one containing now.
        const AcademicTerm first = AcademicTerm::containing(m_o.now.date()).advanced(1 + termOffset);
        auto* card = m_ctx.create<PracticumPlacement>(kind, first.title());
        // The project title cycles through the twelve projects by student index.
        card->setProjectTitle(QString::fromLatin1(projects[i % 12]));
        if (draw(3) == 0)
            card->setProjectDescription(QStringLiteral("Works with the partner's analytics team on a scoped "
                                                       "deliverable and a final presentation."));
        card->setStudent(s);
        // 15 in 100 cards have no partner, and 35 in 100 are confirmed.
        card->setPartner(draw(100) < 15 ? nullptr : partner);
        card->setIsConfirmed(draw(100) < 35);
        // 60 in 100 confirmed co-ops get a capstone card in the next term with the same project
        // and partner. That partner may be nullptr when the co-op card has none.
        if (kind == PracticumKind::coop && card->isConfirmed() && draw(100) < 60) {
            auto* capstone =
                m_ctx.create<PracticumPlacement>(PracticumKind::capstone, first.advanced(1).title());
            capstone->setProjectTitle(card->projectTitle());
            capstone->setStudent(s);
            capstone->setPartner(card->partner());
        }
    }

    ModelContext& m_ctx;
    const Options& m_o;
    QRandomGenerator m_rng;
    // Each side stream is seeded by XOR of the seed with its own constant, so the streams differ
    // from one another and from the main one.
    QRandomGenerator m_academicRng{m_o.seed ^ 0x5eed'ac4du};
    QRandomGenerator m_contactRng{m_o.seed ^ 0xc0a7'ac75u};
    QRandomGenerator m_placementRng{m_o.seed ^ 0x9ace'0001u};
};

} // namespace

void generate(ModelContext& ctx, const Options& options)
{
    // Each call builds a fresh generator, so the same options give the same caseload however often
    // it runs.
    Gen(ctx, options).run();
}

QList<AcademicEvent> academicDates(const Options& options)
{
    const QString source = QStringLiteral("https://registrar.halvern.example/article/academic-calendar/");
    struct Offset {
        int days;
        const char* title;
    };
    // Days from the first day of a term.
    const Offset termDates[] = {
        {-3, "Quellby only: New student orientation"},
        {0, "First day of classes"},
        {7, "Add/drop deadline"},
        {14, "USA: Registration period for the next term opens"},
        {21, "CAN: Tuition payment deadline"},
        {45, "Reading week (no classes)"},
        {52, "USA: Withdrawal period ends"},
        {55, "CAN: Withdrawal period ends"},
        {70, "Graduation application deadline"},
        {98, "Last day of classes"},
        {110, "Degree conferral"},
    };
    // These dates are placed relative to today, so a test always finds upcoming events within the
    // next two weeks.
    const Offset nearNow[] = {
        {1, "USA: Registration period opens for continuing students"},
        {3, "CAN: Course evaluation window closes"},
        {6, "Graduation application deadline (summer)"},
        {9, "Quellby only: Practicum fair"},
        {12, "Spring break (no classes)"},
    };
    const QDate today = options.now.date();
    QList<AcademicEvent> events;
    int other = 0;
    // Events that fresh() leaves unselected alternate between selected and not, counting only
    // those events: the first is selected, the second not, and so on.
    const auto add = [&](const QDate& day, const char* title) {
        AcademicEvent e = AcademicEvent::fresh(day.startOfDay(), QString::fromUtf8(title), source);
        if (!e.selected)
            e.selected = other++ % 2 == 0;
        events.append(e);
    };
    // Three years around today's year, with terms starting Jan 12, May 4 and Sep 8. Eleven offsets
    // per term give 99 dated events, plus 5 near now, 104 in all.
    for (int year = today.year() - 1; year <= today.year() + 1; ++year) {
        for (const QDate& start : {QDate(year, 1, 12), QDate(year, 5, 4), QDate(year, 9, 8)}) {
            for (const Offset& o : termDates)
                add(start.addDays(o.days), o.title);
        }
    }
    for (const Offset& o : nearNow)
        add(today.addDays(o.days), o.title);
    // The events are added grouped by term, so they are sorted by date before being returned.
    AcademicEvent::sortByDate(events);
    return events;
}

QList<qsizetype> recordCounts(ModelContext& ctx)
{
    // The counts are in a fixed order of 16 record types that callers compare by position. value()
    // requires each count to succeed.
    return {ctx.fetchCount<Student>().value(),
            ctx.fetchCount<CourseAttempt>().value(),
            ctx.fetchCount<AdvisingMatter>().value(),
            ctx.fetchCount<MatterEvent>().value(),
            ctx.fetchCount<AdvisingTask>().value(),
            ctx.fetchCount<Interaction>().value(),
            ctx.fetchCount<AuditAdjustment>().value(),
            ctx.fetchCount<PlannedTerm>().value(),
            ctx.fetchCount<LeavePeriod>().value(),
            ctx.fetchCount<PlacementPlan>().value(),
            ctx.fetchCount<Partner>().value(),
            ctx.fetchCount<PartnerContact>().value(),
            ctx.fetchCount<PracticumPlacement>().value(),
            ctx.fetchCount<CatalogCourse>().value(),
            ctx.fetchCount<CourseOffering>().value(),
            ctx.fetchCount<RequirementGroup>().value()};
}

} // namespace caseload
