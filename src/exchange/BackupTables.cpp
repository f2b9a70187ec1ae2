#include "exchange/BackupTables.h"

#include "model/Records.h"

namespace {

using namespace columns;
using CSV::BlankCell;

template<typename T>
std::unique_ptr<BundleTableProtocol> table(typename BundleTable<T>::Definition definition)
{
    return std::make_unique<BundleTable<T>>(std::move(definition));
}

// "Student ID" of a student-owned record: required, and a blank cell keeps the student.
template<typename T> Column<T> ownerStudent()
{
    return studentLink<T>(QStringLiteral("Student ID"), &T::student, &T::setStudent, Requirement::required,
                          BlankCell::keepsLink);
}

std::unique_ptr<BundleTableProtocol> partners()
{
    const auto t = [](const char* header, const QString& (Partner::*get)() const,
                      void (Partner::*set)(QString)) {
        return text<Partner>(QString::fromUtf8(header), get, set);
    };
    const auto prose = [](const char* header, const QString& (Partner::*get)() const,
                          void (Partner::*set)(QString)) {
        return longText<Partner>(QString::fromUtf8(header), get, set);
    };
    return table<Partner>({
        QStringLiteral("partners.csv"),
        {
            t("Name", &Partner::name, &Partner::setName),
            t("Sector", &Partner::sector, &Partner::setSector),
            t("Website", &Partner::website, &Partner::setWebsite),
            prose("Notes", &Partner::notes, &Partner::setNotes),
            prose("Description", &Partner::orgDescription, &Partner::setOrgDescription),
            t("Organization Type", &Partner::orgType, &Partner::setOrgType),
            t("Location", &Partner::location, &Partner::setLocation),
            t("Founded", &Partner::foundedYear, &Partner::setFoundedYear),
            t("Staff Size", &Partner::staffSize, &Partner::setStaffSize),
            t("Annual Budget", &Partner::annualBudget, &Partner::setAnnualBudget),
            prose("Population Served", &Partner::populationServed, &Partner::setPopulationServed),
            t("Contact Person Name", &Partner::contactPersonName, &Partner::setContactPersonName),
            t("Contact Person Email", &Partner::contactPersonEmail, &Partner::setContactPersonEmail),
        },
        [](const QDateTime&) { return std::make_unique<Partner>(QString()); },
        [](const QUuid& id, RecordResolver& r) { r.addIncomingPartner(id); },
        [](Partner* p, RecordResolver& r) { r.recordInserted(p); },
        {},
        {},
    });
}

std::unique_ptr<BundleTableProtocol> partnerContacts()
{
    using C = PartnerContact;
    return table<C>({
        QStringLiteral("partner_contacts.csv"),
        {
            partnerLink<C>(QStringLiteral("Partner ID"), &C::partner, &C::setPartner, Requirement::required),
            text<C>(QStringLiteral("Name"), &C::name, &C::setName),
            text<C>(QStringLiteral("Role"), &C::role, &C::setRole),
            enumeration<C, PartnerContactType>(QStringLiteral("Contact Type"), &C::contactType,
                                               &C::setContactType),
            text<C>(QStringLiteral("Email"), &C::email, &C::setEmail),
            text<C>(QStringLiteral("Phone"), &C::phone, &C::setPhone),
            longText<C>(QStringLiteral("Notes"), &C::notes, &C::setNotes),
        },
        [](const QDateTime&) { return std::make_unique<C>(QString(), PartnerContactType::other); },
        {},
        {},
        {},
        {},
    });
}

std::unique_ptr<BundleTableProtocol> catalogCourses()
{
    using C = CatalogCourse;
    return table<C>({
        QStringLiteral("catalog_courses.csv"),
        {
            text<C>(QStringLiteral("Catalog Year"), &C::catalogYear, &C::setCatalogYear),
            // Stored exactly as the cell reads: a backup restores the code it holds.
            text<C>(QStringLiteral("Course Code"), &C::courseCode, &C::setCourseCode),
            text<C>(QStringLiteral("Course Title"), &C::courseTitle, &C::setCourseTitle),
            longText<C>(QStringLiteral("Description"), &C::courseDescription, &C::setCourseDescription),
            decimal<C>(QStringLiteral("Credits"), &C::credits, &C::setCredits),
            text<C>(QStringLiteral("Campus"), &C::campusRaw, &C::setCampusRaw),
            optionalEnumeration<C, CourseModality>(QStringLiteral("Modality"), &C::modality, &C::setModality),
            longText<C>(QStringLiteral("Notes"), &C::notes, &C::setNotes),
        },
        [](const QDateTime&) { return std::make_unique<C>(); },
        [](const QUuid& id, RecordResolver& r) { r.addIncomingCourse(id); },
        [](C* c, RecordResolver& r) { r.recordInserted(c); },
        {},
        {},
    });
}

std::unique_ptr<BundleTableProtocol> courseOfferings()
{
    using O = CourseOffering;
    return table<O>({
        QStringLiteral("course_offerings.csv"),
        {
            courseLink<O>(QStringLiteral("Course ID"), &O::course, &O::setCourse),
            text<O>(QStringLiteral("Term"), &O::term, &O::setTerm),
            text<O>(QStringLiteral("Section"), &O::section, &O::setSection),
            text<O>(QStringLiteral("Instructor"), &O::instructor, &O::setInstructor),
            date<O>(QStringLiteral("Modified"), &O::localModified, &O::setLocalModified),
        },
        [](const QDateTime& now) {
            auto o = std::make_unique<O>(QString(), QString(), QString());
            o->setLocalModified(now);
            return o;
        },
        {},
        {},
        {},
        {},
    });
}

std::unique_ptr<BundleTableProtocol> requirementGroups()
{
    using G = RequirementGroup;
    return table<G>({
        QStringLiteral("requirement_groups.csv"),
        {
            text<G>(QStringLiteral("Catalog Year"), &G::catalogYear, &G::setCatalogYear),
            text<G>(QStringLiteral("Concentration"), &G::concentration, &G::setConcentration),
            text<G>(QStringLiteral("Name"), &G::name, &G::setName),
            wholeNumber<G>(QStringLiteral("Required Count"), &G::requiredCount, &G::setRequiredCount),
            wholeNumber<G>(QStringLiteral("Sort Index"), &G::sortIndex, &G::setSortIndex),
            linkList<G, CatalogCourse>(QStringLiteral("Course IDs"), &G::courses, &G::setCourses),
        },
        [](const QDateTime&) {
            return std::make_unique<G>(QString(), QStringLiteral("No concentration"), QString(), 1, 0);
        },
        [](const QUuid& id, RecordResolver& r) { r.addIncomingGroup(id); },
        [](G* g, RecordResolver& r) { r.recordInserted(g); },
        {},
        {},
    });
}

std::unique_ptr<BundleTableProtocol> matters()
{
    using M = AdvisingMatter;
    return table<M>({
        QStringLiteral("matters.csv"),
        {
            ownerStudent<M>(),
            text<M>(QStringLiteral("Title"), &M::title, &M::setTitle),
            enumeration<M, MatterCategory>(QStringLiteral("Category"), &M::category, &M::setCategory),
            // Written as they stand: no history event, no derived resolved date.
            enumeration<M, MatterStatus>(QStringLiteral("Status"), &M::status, &M::setStatus),
            longText<M>(QStringLiteral("Summary"), &M::summary, &M::setSummary),
            date<M>(QStringLiteral("Opened"), &M::openedDate, &M::setOpenedDate),
            optionalDate<M>(QStringLiteral("Resolved"), &M::resolvedDate, &M::setResolvedDate),
            longText<M>(QStringLiteral("Outcome"), &M::outcome, &M::setOutcome),
            longText<M>(QStringLiteral("Links"), &M::links, &M::setLinks),
            date<M>(QStringLiteral("Modified"), &M::localModified, &M::setLocalModified),
        },
        [](const QDateTime& now) {
            auto m = std::make_unique<M>(QString(), MatterCategory::other);
            m->setOpenedDate(now);
            m->setLocalModified(now);
            return m;
        },
        [](const QUuid& id, RecordResolver& r) { r.addIncomingMatter(id); },
        [](M* m, RecordResolver& r) { r.recordInserted(m); },
        {},
        {},
    });
}

std::unique_ptr<BundleTableProtocol> matterEvents()
{
    using E = MatterEvent;
    return table<E>({
        QStringLiteral("matter_events.csv"),
        {
            matterLink<E>(QStringLiteral("Matter ID"), &E::matter, &E::setMatter),
            date<E>(QStringLiteral("Date"), &E::date, &E::setDate),
            longText<E>(QStringLiteral("Note"), &E::note, &E::setNote),
            optionalEnumeration<E, MatterStatus>(QStringLiteral("Status Change"), &E::statusChange,
                                                 &E::setStatusChange),
        },
        [](const QDateTime& now) { return std::make_unique<E>(now, QString()); },
        {},
        {},
        {},
        {},
    });
}

std::unique_ptr<BundleTableProtocol> tasks()
{
    using K = AdvisingTask;
    return table<K>({
        QStringLiteral("tasks.csv"),
        {
            matterLink<K>(QStringLiteral("Matter ID"), &K::matter, &K::setMatter),
            longText<K>(QStringLiteral("Next Action"), &K::nextAction, &K::setNextAction),
            optionalDate<K>(QStringLiteral("Due Date"), &K::dueDate, &K::setDueDate),
            enumeration<K, TaskStatus>(QStringLiteral("Status"), &K::status, &K::setStatus),
            text<K>(QStringLiteral("Responsible Person"), &K::responsiblePerson, &K::setResponsiblePerson),
            optionalDate<K>(QStringLiteral("Completed"), &K::completedDate, &K::setCompletedDate),
            longText<K>(QStringLiteral("Notes"), &K::notes, &K::setNotes),
        },
        [](const QDateTime&) {
            return std::make_unique<K>(QString(), std::nullopt, QStringLiteral("Advisor"));
        },
        {},
        {},
        {},
        {},
    });
}

std::unique_ptr<BundleTableProtocol> courseAttempts()
{
    using A = CourseAttempt;
    return table<A>({
        QStringLiteral("course_attempts.csv"),
        {
            ownerStudent<A>(),
            // Stored exactly as the cell reads, as in "catalog_courses.csv".
            text<A>(QStringLiteral("Course Code"), &A::courseCode, &A::setCourseCode),
            text<A>(QStringLiteral("Course Title"), &A::courseTitle, &A::setCourseTitle),
            text<A>(QStringLiteral("Term"), &A::term, &A::setTerm),
            decimal<A>(QStringLiteral("Credits"), &A::credits, &A::setCredits),
            enumeration<A, CourseAttemptStatus>(QStringLiteral("Status"), &A::status, &A::setStatus),
            text<A>(QStringLiteral("Grade"), &A::grade, &A::setGrade),
            longText<A>(QStringLiteral("Notes"), &A::notes, &A::setNotes),
        },
        [](const QDateTime&) {
            return std::make_unique<A>(QString(), QString(), QString(), Decimal(3),
                                       CourseAttemptStatus::planned);
        },
        {},
        {},
        {},
        {},
    });
}

std::unique_ptr<BundleTableProtocol> interactions()
{
    using I = Interaction;
    return table<I>({
        QStringLiteral("interactions.csv"),
        {
            ownerStudent<I>(),
            date<I>(QStringLiteral("Date"), &I::date, &I::setDate),
            enumeration<I, InteractionKind>(QStringLiteral("Kind"), &I::kind, &I::setKind),
            enumeration<I, InteractionDirection>(QStringLiteral("Direction"), &I::direction,
                                                 &I::setDirection),
            enumeration<I, InteractionOutcome>(QStringLiteral("Outcome"), &I::outcome, &I::setOutcome),
            text<I>(QStringLiteral("Subject"), &I::subject, &I::setSubject),
            longText<I>(QStringLiteral("Notes"), &I::notes, &I::setNotes),
            longText<I>(QStringLiteral("Meeting Summary"), &I::meetingSummary, &I::setMeetingSummary),
            yesNo<I>(QStringLiteral("Placement Conversation"), &I::isPlacementConversation,
                     &I::setIsPlacementConversation),
            yesNo<I>(QStringLiteral("Bulk Message"), &I::isBulk, &I::setIsBulk),
            linkList<I, AdvisingMatter>(QStringLiteral("Matter IDs"), &I::matters, &I::setMatters),
        },
        [](const QDateTime& now) { return std::make_unique<I>(now, InteractionKind::meeting); },
        {},
        {},
        {QStringLiteral("Meeting Summary")},
        {},
    });
}

std::unique_ptr<BundleTableProtocol> auditAdjustments()
{
    using A = AuditAdjustment;
    return table<A>({
        QStringLiteral("audit_adjustments.csv"),
        {
            ownerStudent<A>(),
            enumeration<A, AdjustmentKind>(QStringLiteral("Kind"), &A::kind, &A::setKind),
            groupLink<A>(QStringLiteral("Requirement Group ID"), &A::group, &A::setGroup),
            text<A>(QStringLiteral("Source Course"), &A::sourceCourse, &A::setSourceCourse),
            decimal<A>(QStringLiteral("Credits"), &A::credits, &A::setCredits),
            enumeration<A, DecisionStatus>(QStringLiteral("Decision"), &A::decision, &A::setDecision),
            optionalDate<A>(QStringLiteral("Decision Date"), &A::decisionDate, &A::setDecisionDate),
            text<A>(QStringLiteral("Decided By"), &A::decidedBy, &A::setDecidedBy),
            longText<A>(QStringLiteral("Rationale"), &A::rationale, &A::setRationale),
        },
        [](const QDateTime&) { return std::make_unique<A>(AdjustmentKind::transferCredit); },
        {},
        {},
        {},
        {},
    });
}

std::unique_ptr<BundleTableProtocol> plannedTerms()
{
    using P = PlannedTerm;
    return table<P>({
        QStringLiteral("planned_terms.csv"),
        {
            ownerStudent<P>(),
            text<P>(QStringLiteral("Term"), &P::term, &P::setTerm),
            optionalDate<P>(QStringLiteral("Start Date"), &P::startDate, &P::setStartDate),
            enumeration<P, StudyPace>(QStringLiteral("Pace"), &P::pace, &P::setPace),
            longText<P>(QStringLiteral("Notes"), &P::notes, &P::setNotes),
        },
        [](const QDateTime&) { return std::make_unique<P>(QString(), std::nullopt, StudyPace::fullTime); },
        {},
        {},
        {},
        {},
    });
}

std::unique_ptr<BundleTableProtocol> leavePeriods()
{
    using L = LeavePeriod;
    return table<L>({
        QStringLiteral("leave_periods.csv"),
        {
            ownerStudent<L>(),
            date<L>(QStringLiteral("Requested"), &L::requestedDate, &L::setRequestedDate),
            optionalDate<L>(QStringLiteral("Requested Start"), &L::requestedStart, &L::setRequestedStart),
            optionalDate<L>(QStringLiteral("Requested End"), &L::requestedEnd, &L::setRequestedEnd),
            enumeration<L, LeaveStatus>(QStringLiteral("Status"), &L::status, &L::setStatus),
            optionalDate<L>(QStringLiteral("Decision Date"), &L::decisionDate, &L::setDecisionDate),
            optionalDate<L>(QStringLiteral("Approved Start"), &L::approvedStart, &L::setApprovedStart),
            optionalDate<L>(QStringLiteral("Approved End"), &L::approvedEnd, &L::setApprovedEnd),
            optionalDate<L>(QStringLiteral("Expected Return"), &L::expectedReturn, &L::setExpectedReturn),
            text<L>(QStringLiteral("Reason"), &L::reason, &L::setReason),
            longText<L>(QStringLiteral("Notes"), &L::notes, &L::setNotes),
        },
        [](const QDateTime& now) {
            auto l = std::make_unique<L>();
            l->setRequestedDate(now);
            return l;
        },
        {},
        {},
        {},
        {},
    });
}

// A student has at most one placement plan: linking a plan to a student who has another would
// take that plan away from the student and leave it without one. Such a row is refused, whether
// the other plan is stored or comes from an earlier row of the same file.
BundleRowCheck onePlanPerStudent()
{
    auto claimed = std::make_shared<QHash<QUuid, QUuid>>(); // student → the plan this file gives them
    return [claimed](const QUuid& planID, const CSV::Row& row,
                     const RecordResolver& resolver) -> std::optional<QString> {
        const QStringView cell = row.view(QStringLiteral("Student ID"));
        const std::optional<QUuid> studentID = CSV::parseID(cell);
        if (!studentID)
            return std::nullopt;
        const auto message = [&]() -> QString {
            return u"Student ID: Student ID " + cell.toString() + u" already has another placement plan.";
        };
        const auto earlier = claimed->constFind(*studentID);
        if (earlier != claimed->cend() && *earlier != planID)
            return message();
        if (const Student* student = resolver.student(*studentID)) {
            if (const PlacementPlan* plan = student->placementPlan(); plan && plan->id() != planID)
                return message();
        }
        claimed->insert(*studentID, planID);
        return std::nullopt;
    };
}

std::unique_ptr<BundleTableProtocol> placementPlans()
{
    using P = PlacementPlan;
    return table<P>({
        QStringLiteral("placement_plans.csv"),
        {
            ownerStudent<P>(),
            enumeration<P, PlacementKind>(QStringLiteral("Kind"), &P::kind, &P::setKind),
            text<P>(QStringLiteral("Target Term"), &P::targetTerm, &P::setTargetTerm),
            longText<P>(QStringLiteral("Interests"), &P::interests, &P::setInterests),
            longText<P>(QStringLiteral("Preferences"), &P::preferences, &P::setPreferences),
            enumeration<P, PlacementStatus>(QStringLiteral("Status"), &P::status, &P::setStatus),
            optionalDate<P>(QStringLiteral("Confirmation Date"), &P::confirmationDate,
                            &P::setConfirmationDate),
            longText<P>(QStringLiteral("Confirmation Details"), &P::confirmationDetails,
                        &P::setConfirmationDetails),
            longText<P>(QStringLiteral("Notes"), &P::notes, &P::setNotes),
            linkList<P, Partner>(QStringLiteral("Potential Partner IDs"), &P::potentialPartners,
                                 &P::setPotentialPartners),
            partnerLink<P>(QStringLiteral("Confirmed Partner ID"), &P::confirmedPartner,
                           &P::setConfirmedPartner, Requirement::optional),
        },
        [](const QDateTime&) { return std::make_unique<P>(); },
        {},
        {},
        {},
        onePlanPerStudent,
    });
}

std::unique_ptr<BundleTableProtocol> practicumPlacements()
{
    using P = PracticumPlacement;
    return table<P>({
        QStringLiteral("practicum_placements.csv"),
        {
            studentLink<P>(QStringLiteral("Student ID"), &P::student, &P::setStudent, Requirement::optional,
                           BlankCell::clearsLink),
            partnerLink<P>(QStringLiteral("Partner ID"), &P::partner, &P::setPartner, Requirement::optional),
            enumeration<P, PracticumKind>(QStringLiteral("Kind"), &P::kind, &P::setKind),
            yesNo<P>(QStringLiteral("Confirmed"), &P::isConfirmed, &P::setIsConfirmed),
            yesNo<P>(QStringLiteral("Different Partner Override"), &P::allowsDifferentPartner,
                     &P::setAllowsDifferentPartner),
            text<P>(QStringLiteral("Term"), &P::term, &P::setTerm),
            text<P>(QStringLiteral("Project Title"), &P::projectTitle, &P::setProjectTitle),
            longText<P>(QStringLiteral("Project Description"), &P::projectDescription,
                        &P::setProjectDescription),
            date<P>(QStringLiteral("Modified"), &P::localModified, &P::setLocalModified),
        },
        [](const QDateTime& now) {
            auto p = std::make_unique<P>(PracticumKind::capstone, QString());
            p->setLocalModified(now);
            return p;
        },
        {},
        {},
        {QStringLiteral("Confirmed"), QStringLiteral("Different Partner Override")},
        {},
    });
}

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
    static const std::vector<std::unique_ptr<BundleTableProtocol>> list = makeList();
    return list;
}
