/*
 * Builds the description of every record table in the backup bundle. Each builder fills a
 * BundleTable Definition with these parts: the file name, the columns that map headers to getters
 * and setters, a maker of new records with their starting values, and optional hooks that register
 * incoming ids and report inserts to the RecordResolver. It also gives optional headers, an
 * optional row check, and a label that names a record in messages. Tables that other tables link
 * to (partners, catalog courses, requirement groups, matters) register their incoming ids so that
 * rows of later files may link to them. makeList puts the tables in one fixed order, and
 * backupTableList builds that list once and hands it out by reference.
 */
#include "exchange/BackupTables.h"

#include "model/Records.h"
#include "model/TextRules.h"

namespace {

using namespace columns;
using CSV::BlankCell;

// Wraps one Definition in a heap-allocated BundleTable<T> behind BundleTableProtocol, so that one
// vector can hold tables of different record types. Callers brace-initialize the Definition by
// position: file name, columns, make, registerID, didInsert, optionalHeaders, rowCheck, label. An
// empty {} in any slot leaves that hook or list out.
template<typename T>
std::unique_ptr<BundleTableProtocol> table(typename BundleTable<T>::Definition definition)
{
    return std::make_unique<BundleTable<T>>(std::move(definition));
}

// How a message names a record: its kind, what the advisor knows it by and, for a record of a
// student, the student.
QString named(const QString& kind, QStringView name)
{
    // The kind, one space, then the name as CSV::quoted renders it. For example, kind "Task" and
    // name "Call partner" give "Task" followed by the quoted "Call partner".
    return kind + u' ' + CSV::quoted(name);
}

QString ofStudent(const Student* student)
{
    // Without a student the result is empty, so the label ends at the record's own name rather
    // than naming a missing owner.
    return student ? u" of student " + CSV::quoted(student->fullName()) : QString();
}

// " on Jan 5, 2025": the local day of a record's moment, as the screens show it; for a moment that
// has no day there (the load could not read it as a date), what the record's name can say of it.
QString onDay(const QDateTime& moment)
{
    const QString day = abbreviatedDateText(moment.date());
    return day.isEmpty() ? QStringLiteral(" on a date that can't be shown") : u" on " + day;
}

// "Student ID" of a student-owned record: required, and a blank cell keeps the student.
template<typename T> Column<T> ownerStudent()
{
    return studentLink<T>(QStringLiteral("Student ID"), "student", &T::student, &T::setStudent,
                          Requirement::required, BlankCell::keepsLink);
}

// Every column is plain text checked by textField for this record type and field. registerID marks
// the ids of rows about to be added as incoming partners, so that contacts, placement plans and
// practicum placements can link to them in preview before they are stored. didInsert reports each
// partner the apply creates to the resolver.
std::unique_ptr<BundleTableProtocol> partners()
{
    using P = Partner;
    return table<P>({
        QStringLiteral("partners.csv"),
        {
            text<P>(QStringLiteral("Name"), &P::name, &P::setName, textField(P::staticType, "name")),
            text<P>(QStringLiteral("Sector"), &P::sector, &P::setSector, textField(P::staticType, "sector")),
            text<P>(QStringLiteral("Website"), &P::website, &P::setWebsite,
                    textField(P::staticType, "website")),
            text<P>(QStringLiteral("Notes"), &P::notes, &P::setNotes, textField(P::staticType, "notes")),
            text<P>(QStringLiteral("Description"), &P::orgDescription, &P::setOrgDescription,
                    textField(P::staticType, "orgDescription")),
            text<P>(QStringLiteral("Organization Type"), &P::orgType, &P::setOrgType,
                    textField(P::staticType, "orgType")),
            text<P>(QStringLiteral("Location"), &P::location, &P::setLocation,
                    textField(P::staticType, "location")),
            text<P>(QStringLiteral("Founded"), &P::foundedYear, &P::setFoundedYear,
                    textField(P::staticType, "foundedYear")),
            text<P>(QStringLiteral("Staff Size"), &P::staffSize, &P::setStaffSize,
                    textField(P::staticType, "staffSize")),
            text<P>(QStringLiteral("Annual Budget"), &P::annualBudget, &P::setAnnualBudget,
                    textField(P::staticType, "annualBudget")),
            text<P>(QStringLiteral("Population Served"), &P::populationServed, &P::setPopulationServed,
                    textField(P::staticType, "populationServed")),
            text<P>(QStringLiteral("Contact Person Name"), &P::contactPersonName, &P::setContactPersonName,
                    textField(P::staticType, "contactPersonName")),
            text<P>(QStringLiteral("Contact Person Email"), &P::contactPersonEmail, &P::setContactPersonEmail,
                    textField(P::staticType, "contactPersonEmail")),
        },
        [](const QDateTime&) { return std::make_unique<Partner>(QString()); },
        [](const QUuid& id, RecordResolver& r) { r.addIncomingPartner(id); },
        [](Partner* p, RecordResolver& r) { r.recordInserted(p); },
        {},
        {},
        [](const P& p) -> QString { return named(QStringLiteral("Partner"), p.name()); },
    });
}

// "Partner ID" is required, so a contact row without a valid partner link is refused. A new
// contact starts with an empty name and the type other until its columns overwrite them. No id
// hooks are set, since no other table here links to contacts.
std::unique_ptr<BundleTableProtocol> partnerContacts()
{
    using C = PartnerContact;
    return table<C>({
        QStringLiteral("partner_contacts.csv"),
        {
            partnerLink<C>(QStringLiteral("Partner ID"), "partner", &C::partner, &C::setPartner,
                           Requirement::required),
            text<C>(QStringLiteral("Name"), &C::name, &C::setName, textField(C::staticType, "name")),
            text<C>(QStringLiteral("Role"), &C::role, &C::setRole, textField(C::staticType, "role")),
            enumeration<C, PartnerContactType>(QStringLiteral("Contact Type"), "contactType", &C::contactType,
                                               &C::setContactType),
            text<C>(QStringLiteral("Email"), &C::email, &C::setEmail, textField(C::staticType, "email")),
            text<C>(QStringLiteral("Phone"), &C::phone, &C::setPhone, textField(C::staticType, "phone")),
            text<C>(QStringLiteral("Notes"), &C::notes, &C::setNotes, textField(C::staticType, "notes")),
        },
        [](const QDateTime&) { return std::make_unique<C>(QString(), PartnerContactType::other); },
        {},
        {},
        {},
        {},
        [](const C& c) -> QString {
            // The partner's name is added only when the contact has a linked partner, so a contact
            // whose link is unset is still named.
            return named(QStringLiteral("Contact"), c.name()) +
                   (c.partner() ? u" of partner " + CSV::quoted(c.partner()->name()) : QString());
        },
    });
}

// Catalog courses are registered as incoming because course offerings link to them by "Course ID"
// and requirement groups list them in "Course IDs". Modality is an optional enumeration, so it may
// be left unset.
std::unique_ptr<BundleTableProtocol> catalogCourses()
{
    using C = CatalogCourse;
    return table<C>({
        QStringLiteral("catalog_courses.csv"),
        {
            text<C>(QStringLiteral("Catalog Year"), &C::catalogYear, &C::setCatalogYear,
                    textField(C::staticType, "catalogYear")),
            // Stored exactly as the cell reads: a backup restores the code it holds.
            text<C>(QStringLiteral("Course Code"), &C::courseCode, &C::setCourseCode,
                    textField(C::staticType, "courseCode")),
            text<C>(QStringLiteral("Course Title"), &C::courseTitle, &C::setCourseTitle,
                    textField(C::staticType, "courseTitle")),
            text<C>(QStringLiteral("Description"), &C::courseDescription, &C::setCourseDescription,
                    textField(C::staticType, "courseDescription")),
            decimal<C>(QStringLiteral("Credits"), "credits", &C::credits, &C::setCredits),
            text<C>(QStringLiteral("Campus"), &C::campusRaw, &C::setCampusRaw,
                    textField(C::staticType, "campusRaw")),
            optionalEnumeration<C, CourseModality>(QStringLiteral("Modality"), "modality", &C::modality,
                                                   &C::setModality),
            text<C>(QStringLiteral("Notes"), &C::notes, &C::setNotes, textField(C::staticType, "notes")),
        },
        [](const QDateTime&) { return std::make_unique<C>(); },
        [](const QUuid& id, RecordResolver& r) { r.addIncomingCourse(id); },
        [](C* c, RecordResolver& r) { r.recordInserted(c); },
        {},
        {},
        [](const C& c) -> QString { return named(QStringLiteral("Catalog course"), c.courseCode()); },
    });
}

// Offerings link to catalog courses, so this table must come after catalog_courses.csv in the
// list.
std::unique_ptr<BundleTableProtocol> courseOfferings()
{
    using O = CourseOffering;
    return table<O>({
        QStringLiteral("course_offerings.csv"),
        {
            courseLink<O>(QStringLiteral("Course ID"), "course", &O::course, &O::setCourse),
            text<O>(QStringLiteral("Term"), &O::term, &O::setTerm, textField(O::staticType, "term")),
            text<O>(QStringLiteral("Section"), &O::section, &O::setSection,
                    textField(O::staticType, "section")),
            text<O>(QStringLiteral("Instructor"), &O::instructor, &O::setInstructor,
                    textField(O::staticType, "instructor")),
            date<O>(QStringLiteral("Modified"), "localModified", &O::localModified, &O::setLocalModified),
        },
        [](const QDateTime& now) {
            // The starting values are three empty texts; the "Term", "Section" and "Instructor"
            // columns overwrite them.
            auto o = std::make_unique<O>(QString(), QString(), QString());
            // A new offering is stamped with the apply's moment. A file that has a "Modified"
            // column overwrites it, because the apply sets columns after make.
            o->setLocalModified(now);
            return o;
        },
        {},
        {},
        {},
        {},
        [](const O& o) -> QString {
            // For example, term "Fall 2024" of a course with code "ABC 101" is named "Offering"
            // plus the quoted term, then " of " plus the quoted code.
            return named(QStringLiteral("Offering"), o.term()) +
                   (o.course() ? u" of " + CSV::quoted(o.course()->courseCode()) : QString());
        },
    });
}

// Groups are registered as incoming because audit adjustments link to them through "Requirement
// Group ID". "Course IDs" is a list of catalog course links, which is why catalog_courses.csv must
// be applied before this file.
std::unique_ptr<BundleTableProtocol> requirementGroups()
{
    using G = RequirementGroup;
    return table<G>({
        QStringLiteral("requirement_groups.csv"),
        {
            text<G>(QStringLiteral("Catalog Year"), &G::catalogYear, &G::setCatalogYear,
                    textField(G::staticType, "catalogYear")),
            text<G>(QStringLiteral("Concentration"), &G::concentration, &G::setConcentration,
                    textField(G::staticType, "concentration")),
            text<G>(QStringLiteral("Name"), &G::name, &G::setName, textField(G::staticType, "name")),
            wholeNumber<G>(QStringLiteral("Required Count"), "requiredCount", &G::requiredCount,
                           &G::setRequiredCount),
            wholeNumber<G>(QStringLiteral("Sort Index"), "sortIndex", &G::sortIndex, &G::setSortIndex),
            linkList<G, CatalogCourse>(QStringLiteral("Course IDs"), "courses", &G::courses, &G::setCourses),
        },
        [](const QDateTime&) {
            // These are the starting values handed to the constructor. Any column the file has
            // replaces the matching one.
            return std::make_unique<G>(QString(), QStringLiteral("No concentration"), QString(), 1, 0);
        },
        [](const QUuid& id, RecordResolver& r) { r.addIncomingGroup(id); },
        [](G* g, RecordResolver& r) { r.recordInserted(g); },
        {},
        {},
        [](const G& g) -> QString { return named(QStringLiteral("Requirement group"), g.name()); },
    });
}

// Matters are registered as incoming because matter events, tasks and interactions link to them.
// Each matter row needs a student through the required "Student ID".
std::unique_ptr<BundleTableProtocol> matters()
{
    using M = AdvisingMatter;
    return table<M>({
        QStringLiteral("matters.csv"),
        {
            ownerStudent<M>(),
            text<M>(QStringLiteral("Title"), &M::title, &M::setTitle, textField(M::staticType, "title")),
            enumeration<M, MatterCategory>(QStringLiteral("Category"), "category", &M::category,
                                           &M::setCategory),
            // Written as they stand: no history event, no derived resolved date.
            enumeration<M, MatterStatus>(QStringLiteral("Status"), "status", &M::status, &M::setStatus),
            text<M>(QStringLiteral("Summary"), &M::summary, &M::setSummary,
                    textField(M::staticType, "summary")),
            date<M>(QStringLiteral("Opened"), "openedDate", &M::openedDate, &M::setOpenedDate),
            optionalDate<M>(QStringLiteral("Resolved"), "resolvedDate", &M::resolvedDate,
                            &M::setResolvedDate),
            text<M>(QStringLiteral("Outcome"), &M::outcome, &M::setOutcome,
                    textField(M::staticType, "outcome")),
            text<M>(QStringLiteral("Links"), &M::links, &M::setLinks, textField(M::staticType, "links")),
            date<M>(QStringLiteral("Modified"), "localModified", &M::localModified, &M::setLocalModified),
        },
        [](const QDateTime& now) {
            // A new matter is opened and modified at the apply's moment. The "Opened" and
            // "Modified" columns overwrite both when the file has them.
            auto m = std::make_unique<M>(QString(), MatterCategory::other);
            m->setOpenedDate(now);
            m->setLocalModified(now);
            return m;
        },
        [](const QUuid& id, RecordResolver& r) { r.addIncomingMatter(id); },
        [](M* m, RecordResolver& r) { r.recordInserted(m); },
        {},
        {},
        [](const M& m) -> QString {
            return named(QStringLiteral("Matter"), m.title()) + ofStudent(m.student());
        },
    });
}

// Events link to matters, so matters.csv must come first. A new event starts at the apply's moment
// with an empty note.
std::unique_ptr<BundleTableProtocol> matterEvents()
{
    using E = MatterEvent;
    return table<E>({
        QStringLiteral("matter_events.csv"),
        {
            matterLink<E>(QStringLiteral("Matter ID"), "matter", &E::matter, &E::setMatter),
            date<E>(QStringLiteral("Date"), "date", &E::date, &E::setDate),
            text<E>(QStringLiteral("Note"), &E::note, &E::setNote, textField(E::staticType, "note")),
            optionalEnumeration<E, MatterStatus>(QStringLiteral("Status Change"), "statusChange",
                                                 &E::statusChange, &E::setStatusChange),
        },
        [](const QDateTime& now) { return std::make_unique<E>(now, QString()); },
        {},
        {},
        {},
        {},
        [](const E& e) -> QString {
            // For example, an event of matter "Intake" dated Jan 5, 2025 reads "Event of matter"
            // plus the quoted title plus " on Jan 5, 2025". Without a linked matter it reads
            // "Event of no matter" plus the day.
            return u"Event of " +
                   (e.matter() ? named(QStringLiteral("matter"), e.matter()->title())
                               : QStringLiteral("no matter")) +
                   onDay(e.date());
        },
    });
}

// Tasks also link to matters. A new task has no due date until the "Due Date" column sets one.
std::unique_ptr<BundleTableProtocol> tasks()
{
    using K = AdvisingTask;
    return table<K>({
        QStringLiteral("tasks.csv"),
        {
            matterLink<K>(QStringLiteral("Matter ID"), "matter", &K::matter, &K::setMatter),
            text<K>(QStringLiteral("Next Action"), &K::nextAction, &K::setNextAction,
                    textField(K::staticType, "nextAction")),
            optionalDate<K>(QStringLiteral("Due Date"), "dueDate", &K::dueDate, &K::setDueDate),
            enumeration<K, TaskStatus>(QStringLiteral("Status"), "status", &K::status, &K::setStatus),
            text<K>(QStringLiteral("Responsible Person"), &K::responsiblePerson, &K::setResponsiblePerson,
                    textField(K::staticType, "responsiblePerson")),
            optionalDate<K>(QStringLiteral("Completed"), "completedDate", &K::completedDate,
                            &K::setCompletedDate),
            text<K>(QStringLiteral("Notes"), &K::notes, &K::setNotes, textField(K::staticType, "notes")),
        },
        [](const QDateTime&) {
            // The constructor's starting values; the file's columns replace whichever of them it
            // holds.
            return std::make_unique<K>(QString(), std::nullopt, QStringLiteral("Advisor"));
        },
        {},
        {},
        {},
        {},
        [](const K& k) -> QString {
            // The matter's title is appended only when the task has a linked matter.
            return named(QStringLiteral("Task"), k.nextAction()) +
                   (k.matter() ? u" of matter " + CSV::quoted(k.matter()->title()) : QString());
        },
    });
}

// Attempts keep their course as code and title text rather than a link, so this table depends only
// on students.
std::unique_ptr<BundleTableProtocol> courseAttempts()
{
    using A = CourseAttempt;
    return table<A>({
        QStringLiteral("course_attempts.csv"),
        {
            ownerStudent<A>(),
            // Stored exactly as the cell reads, as in "catalog_courses.csv".
            text<A>(QStringLiteral("Course Code"), &A::courseCode, &A::setCourseCode,
                    textField(A::staticType, "courseCode")),
            text<A>(QStringLiteral("Course Title"), &A::courseTitle, &A::setCourseTitle,
                    textField(A::staticType, "courseTitle")),
            text<A>(QStringLiteral("Term"), &A::term, &A::setTerm, textField(A::staticType, "term")),
            decimal<A>(QStringLiteral("Credits"), "credits", &A::credits, &A::setCredits),
            enumeration<A, CourseAttemptStatus>(QStringLiteral("Status"), "status", &A::status,
                                                &A::setStatus),
            text<A>(QStringLiteral("Grade"), &A::grade, &A::setGrade, textField(A::staticType, "grade")),
            text<A>(QStringLiteral("Notes"), &A::notes, &A::setNotes, textField(A::staticType, "notes")),
        },
        [](const QDateTime&) {
            // A new attempt starts at 3 credits and status planned. The "Credits" and "Status"
            // columns overwrite these when present.
            return std::make_unique<A>(QString(), QString(), QString(), Decimal(3),
                                       CourseAttemptStatus::planned);
        },
        {},
        {},
        {},
        {},
        [](const A& a) -> QString {
            return named(QStringLiteral("Course"), a.courseCode()) + ofStudent(a.student());
        },
    });
}

// "Matter IDs" is a list of matter links, so matters.csv must be applied before this file.
// "Meeting Summary" is an optional header: a file without that column gets no missing-column
// message, and the field is left as it is.
std::unique_ptr<BundleTableProtocol> interactions()
{
    using I = Interaction;
    return table<I>({
        QStringLiteral("interactions.csv"),
        {
            ownerStudent<I>(),
            date<I>(QStringLiteral("Date"), "date", &I::date, &I::setDate),
            enumeration<I, InteractionKind>(QStringLiteral("Kind"), "kind", &I::kind, &I::setKind),
            enumeration<I, InteractionDirection>(QStringLiteral("Direction"), "direction", &I::direction,
                                                 &I::setDirection),
            enumeration<I, InteractionOutcome>(QStringLiteral("Outcome"), "outcome", &I::outcome,
                                               &I::setOutcome),
            text<I>(QStringLiteral("Subject"), &I::subject, &I::setSubject,
                    textField(I::staticType, "subject")),
            text<I>(QStringLiteral("Notes"), &I::notes, &I::setNotes, textField(I::staticType, "notes")),
            text<I>(QStringLiteral("Meeting Summary"), &I::meetingSummary, &I::setMeetingSummary,
                    textField(I::staticType, "meetingSummary")),
            yesNo<I>(QStringLiteral("Placement Conversation"), "isPlacementConversation",
                     &I::isPlacementConversation, &I::setIsPlacementConversation),
            yesNo<I>(QStringLiteral("Bulk Message"), "isBulk", &I::isBulk, &I::setIsBulk),
            linkList<I, AdvisingMatter>(QStringLiteral("Matter IDs"), "matters", &I::matters, &I::setMatters),
        },
        [](const QDateTime& now) { return std::make_unique<I>(now, InteractionKind::meeting); },
        {},
        {},
        {QStringLiteral("Meeting Summary")},
        {},
        [](const I& i) -> QString { return u"Interaction" + ofStudent(i.student()) + onDay(i.date()); },
    });
}

// "Requirement Group ID" links to requirement groups, so requirement_groups.csv must be applied
// before this file. A new adjustment starts as the transferCredit kind.
std::unique_ptr<BundleTableProtocol> auditAdjustments()
{
    using A = AuditAdjustment;
    return table<A>({
        QStringLiteral("audit_adjustments.csv"),
        {
            ownerStudent<A>(),
            enumeration<A, AdjustmentKind>(QStringLiteral("Kind"), "kind", &A::kind, &A::setKind),
            groupLink<A>(QStringLiteral("Requirement Group ID"), "group", &A::group, &A::setGroup),
            text<A>(QStringLiteral("Source Course"), &A::sourceCourse, &A::setSourceCourse,
                    textField(A::staticType, "sourceCourse")),
            decimal<A>(QStringLiteral("Credits"), "credits", &A::credits, &A::setCredits),
            enumeration<A, DecisionStatus>(QStringLiteral("Decision"), "decision", &A::decision,
                                           &A::setDecision),
            optionalDate<A>(QStringLiteral("Decision Date"), "decisionDate", &A::decisionDate,
                            &A::setDecisionDate),
            text<A>(QStringLiteral("Decided By"), &A::decidedBy, &A::setDecidedBy,
                    textField(A::staticType, "decidedBy")),
            text<A>(QStringLiteral("Rationale"), &A::rationale, &A::setRationale,
                    textField(A::staticType, "rationale")),
        },
        [](const QDateTime&) { return std::make_unique<A>(AdjustmentKind::transferCredit); },
        {},
        {},
        {},
        {},
        [](const A& a) -> QString { return u"Audit adjustment" + ofStudent(a.student()); },
    });
}

// A new planned term has no start date and a full-time pace until its columns set them.
std::unique_ptr<BundleTableProtocol> plannedTerms()
{
    using P = PlannedTerm;
    return table<P>({
        QStringLiteral("planned_terms.csv"),
        {
            ownerStudent<P>(),
            text<P>(QStringLiteral("Term"), &P::term, &P::setTerm, textField(P::staticType, "term")),
            optionalDate<P>(QStringLiteral("Start Date"), "startDate", &P::startDate, &P::setStartDate),
            enumeration<P, StudyPace>(QStringLiteral("Pace"), "pace", &P::pace, &P::setPace),
            text<P>(QStringLiteral("Notes"), &P::notes, &P::setNotes, textField(P::staticType, "notes")),
        },
        [](const QDateTime&) { return std::make_unique<P>(QString(), std::nullopt, StudyPace::fullTime); },
        {},
        {},
        {},
        {},
        [](const P& p) -> QString {
            return named(QStringLiteral("Planned term"), p.term()) + ofStudent(p.student());
        },
    });
}

// Leave periods depend only on students. Every date except "Requested" is optional.
std::unique_ptr<BundleTableProtocol> leavePeriods()
{
    using L = LeavePeriod;
    return table<L>({
        QStringLiteral("leave_periods.csv"),
        {
            ownerStudent<L>(),
            date<L>(QStringLiteral("Requested"), "requestedDate", &L::requestedDate, &L::setRequestedDate),
            optionalDate<L>(QStringLiteral("Requested Start"), "requestedStart", &L::requestedStart,
                            &L::setRequestedStart),
            optionalDate<L>(QStringLiteral("Requested End"), "requestedEnd", &L::requestedEnd,
                            &L::setRequestedEnd),
            enumeration<L, LeaveStatus>(QStringLiteral("Status"), "status", &L::status, &L::setStatus),
            optionalDate<L>(QStringLiteral("Decision Date"), "decisionDate", &L::decisionDate,
                            &L::setDecisionDate),
            optionalDate<L>(QStringLiteral("Approved Start"), "approvedStart", &L::approvedStart,
                            &L::setApprovedStart),
            optionalDate<L>(QStringLiteral("Approved End"), "approvedEnd", &L::approvedEnd,
                            &L::setApprovedEnd),
            optionalDate<L>(QStringLiteral("Expected Return"), "expectedReturn", &L::expectedReturn,
                            &L::setExpectedReturn),
            text<L>(QStringLiteral("Reason"), &L::reason, &L::setReason, textField(L::staticType, "reason")),
            text<L>(QStringLiteral("Notes"), &L::notes, &L::setNotes, textField(L::staticType, "notes")),
        },
        [](const QDateTime& now) {
            // The requested date starts at the apply's moment. The required "Requested" column
            // overwrites it when the file has that column.
            auto l = std::make_unique<L>();
            l->setRequestedDate(now);
            return l;
        },
        {},
        {},
        {},
        {},
        [](const L& l) -> QString {
            // For example, "Leave requested on Jan 5, 2025" followed by " of student" and the
            // quoted full name. The date text falls back as onDay describes when the day cannot be
            // shown.
            return u"Leave requested" + onDay(l.requestedDate()) + ofStudent(l.student());
        },
    });
}

// A student has at most one placement plan: linking a plan to a student who has another would
// take that plan away from the student and leave it without one. Such a row is refused, whether
// the other plan is stored or comes from an earlier row of the same file.
BundleRowCheck onePlanPerStudent()
{
    // The map sits behind a shared_ptr so that every copy of the returned std::function shares one
    // set of claims. Each call of onePlanPerStudent starts with an empty map, and the table calls
    // it once per preview and once per apply, so claims never leak from one operation into the
    // next.
    auto claimed = std::make_shared<QHash<QUuid, QUuid>>(); // student → the plan this file gives them
    return [claimed](const QUuid& planID, const CSV::Row& row,
                     const RecordResolver& resolver) -> std::optional<QString> {
        // rowErrors runs this check only after every column accepted its cell. A cell that does
        // not parse as an id claims no student, and the check adds nothing.
        const QStringView cell = row.view(QStringLiteral("Student ID"));
        const std::optional<QUuid> studentID = CSV::parseID(cell);
        if (!studentID)
            return std::nullopt;
        // Built only when the row is refused. It quotes the cell as written in the file.
        const auto message = [&]() -> QString {
            return u"Student ID: Student ID " + cell.toString() + u" already has another placement plan.";
        };
        // An earlier row of this file gave the student a plan. Suppose row 2 links plan A to
        // student S and row 3 links plan B to S: row 3 is refused. A later row of plan A for S
        // passes here, and the preview reports the repeated id on its own.
        const auto earlier = claimed->constFind(*studentID);
        if (earlier != claimed->cend() && *earlier != planID)
            return message();
        // A student the resolver knows who already holds a different plan is refused. The same
        // plan linked again to its own student passes, so an update of a stored plan is not
        // blocked.
        if (const Student* student = resolver.student(*studentID)) {
            if (const PlacementPlan* plan = student->placementPlan(); plan && plan->id() != planID)
                return message();
        }
        // The claim is recorded only when the row passes. A refused row, or one stopped by a
        // column error, never claims its student for later rows.
        claimed->insert(*studentID, planID);
        return std::nullopt;
    };
}

// The row check slot is given onePlanPerStudent itself, not its result, so each operation builds a
// fresh check. "Potential Partner IDs" and "Confirmed Partner ID" link to partners, and the
// confirmed partner may be left blank.
std::unique_ptr<BundleTableProtocol> placementPlans()
{
    using P = PlacementPlan;
    return table<P>({
        QStringLiteral("placement_plans.csv"),
        {
            ownerStudent<P>(),
            enumeration<P, PlacementKind>(QStringLiteral("Kind"), "kind", &P::kind, &P::setKind),
            text<P>(QStringLiteral("Target Term"), &P::targetTerm, &P::setTargetTerm,
                    textField(P::staticType, "targetTerm")),
            text<P>(QStringLiteral("Interests"), &P::interests, &P::setInterests,
                    textField(P::staticType, "interests")),
            text<P>(QStringLiteral("Preferences"), &P::preferences, &P::setPreferences,
                    textField(P::staticType, "preferences")),
            enumeration<P, PlacementStatus>(QStringLiteral("Status"), "status", &P::status, &P::setStatus),
            optionalDate<P>(QStringLiteral("Confirmation Date"), "confirmationDate", &P::confirmationDate,
                            &P::setConfirmationDate),
            text<P>(QStringLiteral("Confirmation Details"), &P::confirmationDetails,
                    &P::setConfirmationDetails, textField(P::staticType, "confirmationDetails")),
            text<P>(QStringLiteral("Notes"), &P::notes, &P::setNotes, textField(P::staticType, "notes")),
            linkList<P, Partner>(QStringLiteral("Potential Partner IDs"), "potentialPartners",
                                 &P::potentialPartners, &P::setPotentialPartners),
            partnerLink<P>(QStringLiteral("Confirmed Partner ID"), "confirmedPartner", &P::confirmedPartner,
                           &P::setConfirmedPartner, Requirement::optional),
        },
        [](const QDateTime&) { return std::make_unique<P>(); },
        {},
        {},
        {},
        onePlanPerStudent,
        [](const P& p) -> QString { return u"Placement plan" + ofStudent(p.student()); },
    });
}

// Unlike ownerStudent, "Student ID" here is optional, and a blank cell clears the link instead of
// keeping it. The partner link is optional as well.
std::unique_ptr<BundleTableProtocol> practicumPlacements()
{
    using P = PracticumPlacement;
    return table<P>({
        QStringLiteral("practicum_placements.csv"),
        {
            studentLink<P>(QStringLiteral("Student ID"), "student", &P::student, &P::setStudent,
                           Requirement::optional, BlankCell::clearsLink),
            partnerLink<P>(QStringLiteral("Partner ID"), "partner", &P::partner, &P::setPartner,
                           Requirement::optional),
            enumeration<P, PracticumKind>(QStringLiteral("Kind"), "kind", &P::kind, &P::setKind),
            yesNo<P>(QStringLiteral("Confirmed"), "isConfirmed", &P::isConfirmed, &P::setIsConfirmed),
            yesNo<P>(QStringLiteral("Different Partner Override"), "allowsDifferentPartner",
                     &P::allowsDifferentPartner, &P::setAllowsDifferentPartner),
            text<P>(QStringLiteral("Term"), &P::term, &P::setTerm, textField(P::staticType, "term")),
            text<P>(QStringLiteral("Project Title"), &P::projectTitle, &P::setProjectTitle,
                    textField(P::staticType, "projectTitle")),
            text<P>(QStringLiteral("Project Description"), &P::projectDescription, &P::setProjectDescription,
                    textField(P::staticType, "projectDescription")),
            date<P>(QStringLiteral("Modified"), "localModified", &P::localModified, &P::setLocalModified),
        },
        [](const QDateTime& now) {
            // A new placement starts as capstone with an empty text and is stamped modified at the
            // apply's moment. "Modified" overwrites the stamp when the file has it.
            auto p = std::make_unique<P>(PracticumKind::capstone, QString());
            p->setLocalModified(now);
            return p;
        },
        {},
        {},
        {QStringLiteral("Confirmed"), QStringLiteral("Different Partner Override")},
        {},
        [](const P& p) -> QString {
            // Named by its project title, plus the student when one is linked.
            return named(QStringLiteral("Placement"), p.projectTitle()) + ofStudent(p.student());
        },
    });
}

// The push order is the order of export, preview and apply. Each table comes after every table it
// links to, so a linked record is registered or inserted before any row that names it. Moving a
// table ahead of one it links to would make those links unresolvable.
std::vector<std::unique_ptr<BundleTableProtocol>> makeList()
{
    std::vector<std::unique_ptr<BundleTableProtocol>> list;
    list.push_back(partners());
    list.push_back(partnerContacts());
    list.push_back(catalogCourses());
    list.push_back(courseOfferings());
    list.push_back(requirementGroups());
    list.push_back(matters());
    list.push_back(matterEvents());
    list.push_back(tasks());
    list.push_back(courseAttempts());
    list.push_back(interactions());
    list.push_back(auditAdjustments());
    list.push_back(plannedTerms());
    list.push_back(leavePeriods());
    list.push_back(placementPlans());
    list.push_back(practicumPlacements());
    return list;
}

} // namespace

const std::vector<std::unique_ptr<BundleTableProtocol>>& backupTableList()
{
    // A function-local static is initialized once, on the first call, and C++ makes that
    // initialization thread-safe. The tables live until the program ends, and every caller gets
    // the same list by const reference.
    static const std::vector<std::unique_ptr<BundleTableProtocol>> list = makeList();
    return list;
}
