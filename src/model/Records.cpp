/*
 * Ties each record type to its related records through the RecordAccess helpers, so that changing
 * one side of a link also updates the other side's derived list and marks both records touched.
 * Stored fields name a parent or list linked records, and the derived lists are rebuilt by
 * linkInverses after clearInverses has emptied them. applyDeleteRules removes owned children
 * through the context and only unlinks shared records. The rest works out values from stored
 * fields: display names, case-folded search text, a timeline note capped in length, approved leave
 * spans, overdue checks and lazily loaded binary data.
 */
#include "model/CourseCode.h"
#include "model/ModelContext.h"
#include "model/OpenStatus.h"
#include "model/RecordAccess.h"
#include "model/TextLimits.h"
#include "model/TextRules.h"

#include <QLocale>
#include <QRegularExpression>

using RA = RecordAccess;

namespace {
// The stamps a record starts with when it is constructed, before whoever creates it writes the
// moments it means. Every save transaction stamps with the now it is given.
QDateTime constructionTime()
{
    return QDateTime::currentDateTime();
}
// Splits at every line break (LF, VT, FF, CR, CR LF, NEL, LS, PS), trims spaces and tabs,
// drops empty pieces.
QStringList nonBlankLines(const QString& text)
{
    // The CR LF alternative comes first so the pair is matched as one break. The pattern is
    // static, so it is compiled once and shared by every call.
    static const QRegularExpression breaks(QStringLiteral("\r\n|[\n\v\f\r\u0085\u2028\u2029]"));
    QStringList out;
    for (QString piece : text.split(breaks, Qt::SkipEmptyParts)) {
        // Only spaces and tabs are trimmed here; other whitespace stays. For example, "  a\t"
        // becomes "a", and a piece of only spaces has e == b and is dropped.
        qsizetype b = 0, e = piece.size();
        while (b < e && (piece[b] == u' ' || piece[b] == u'\t'))
            ++b;
        while (e > b && (piece[e - 1] == u' ' || piece[e - 1] == u'\t'))
            --e;
        if (e > b)
            out.append(piece.mid(b, e - b));
    }
    return out;
}
template<typename T> void removeAll(ModelContext& ctx, const QList<T*>& list)
{
    // Works on a copy because the children's delete rules below each clear the child's parent,
    // which takes the child out of this same list; walking the live list could skip entries.
    const QList<T*> copy = list;
    for (T* r : copy)
        ctx.remove(r);
}
} // namespace

// ---- Student -------------------------------------------------------------------------------

Student::Student()
    : RecordWith(staticType, true)
{
    d.localCreated = constructionTime();
    // A second call, so localModified can come out a little later than localCreated;
    // AdvisingMatter copies one stamp instead.
    d.localModified = constructionTime();
}

std::optional<QByteArray> Student::photoData() const
{
    // The getter is const but loading fills the cached blob, hence the const_cast. Index 0 is this
    // record's first blob slot.
    ensureBlob(0, const_cast<LazyBlob&>(d.photoData));
    // Gives nullopt both when there is no photo and when the bytes were not loaded.
    return d.photoData.present && d.photoData.loaded ? std::optional(d.photoData.bytes) : std::nullopt;
}

void Student::setPhotoData(std::optional<QByteArray> data)
{
    // Blob slot 0 is reported as written before the new value goes in. The value is marked loaded
    // so the getter returns it as is, and nullopt stores present = false with empty bytes.
    blobWritten(0);
    d.photoData = {data.has_value(), true, data.value_or(QByteArray())};
}

std::optional<QByteArray> Student::capstoneDocumentData() const
{
    // Slot 1 keeps this document apart from the photo in slot 0.
    ensureBlob(1, const_cast<LazyBlob&>(d.capstoneDocumentData));
    return d.capstoneDocumentData.present && d.capstoneDocumentData.loaded
               ? std::optional(d.capstoneDocumentData.bytes)
               : std::nullopt;
}

void Student::setCapstoneDocumentData(std::optional<QByteArray> data)
{
    blobWritten(1);
    d.capstoneDocumentData = {data.has_value(), true, data.value_or(QByteArray())};
}

void Student::setCourseAttempts(const QList<CourseAttempt*>& list)
{
    // setChildren drops nulls and repeats, detaches current children that are not wanted,
    // reparents the rest (taking them out of any other student's list) and then stores the list in
    // the given order.
    RA::setChildren(this, RA::studentAttempts, list, &CourseAttemptData::student);
}
void Student::setMatters(const QList<AdvisingMatter*>& list)
{
    RA::setChildren(this, RA::studentMatters, list, &AdvisingMatterData::student);
}
void Student::setInteractions(const QList<Interaction*>& list)
{
    RA::setChildren(this, RA::studentInteractions, list, &InteractionData::student);
}
void Student::setAuditAdjustments(const QList<AuditAdjustment*>& list)
{
    RA::setChildren(this, RA::studentAdjustments, list, &AuditAdjustmentData::student);
}
void Student::setPlannedTerms(const QList<PlannedTerm*>& list)
{
    RA::setChildren(this, RA::studentPlannedTerms, list, &PlannedTermData::student);
}
void Student::setLeavePeriods(const QList<LeavePeriod*>& list)
{
    RA::setChildren(this, RA::studentLeavePeriods, list, &LeavePeriodData::student);
}
void Student::setPracticumPlacements(const QList<PracticumPlacement*>& list)
{
    RA::setChildren(this, RA::studentPlacements, list, &PracticumPlacementData::student);
}
void Student::setPlacementPlan(PlacementPlan* plan)
{
    // The plan's own setStudent keeps the one-plan-per-student rule. Passing null detaches
    // whichever plan is attached now.
    if (plan)
        plan->setStudent(this);
    else if (m_placementPlan)
        m_placementPlan->setStudent(nullptr);
}
void Student::setCapstonePartner(Partner* partner)
{
    RA::setParent(this, &StudentData::capstonePartner, partner, RA::partnerCapstoneStudents);
}

// Only derived lists are emptied. The stored capstonePartner stays, because linkInverses reads it.
void Student::clearInverses()
{
    m_courseAttempts.clear();
    m_matters.clear();
    m_interactions.clear();
    m_auditAdjustments.clear();
    m_plannedTerms.clear();
    m_leavePeriods.clear();
    m_placementPlan = nullptr;
    m_practicumPlacements.clear();
}

void Student::linkInverses()
{
    // A deleted partner is skipped, so it gains no entry. This student's own derived lists are
    // filled by the children's linkInverses.
    RA::linkParent(this, &StudentData::capstonePartner, RA::partnerCapstoneStudents);
}

void Student::applyDeleteRules(ModelContext& ctx)
{
    // Owned children are removed with the student. The capstone partner is shared, so it is only
    // unlinked at the end.
    removeAll(ctx, m_courseAttempts);
    removeAll(ctx, m_matters);
    removeAll(ctx, m_interactions);
    removeAll(ctx, m_auditAdjustments);
    removeAll(ctx, m_plannedTerms);
    removeAll(ctx, m_leavePeriods);
    if (m_placementPlan)
        ctx.remove(m_placementPlan);
    removeAll(ctx, m_practicumPlacements);
    setCapstonePartner(nullptr);
}

QString Student::fullName() const
{
    // Preferred "Sam", first "Samuel", last "Lee" gives "Sam Lee". With no names at all it falls
    // back to display name, then email, then a fixed label.
    const QString& given = d.preferredName.isEmpty() ? d.firstName : d.preferredName;
    QString name = given;
    if (!d.lastName.isEmpty())
        name = name.isEmpty() ? d.lastName : name + u' ' + d.lastName;
    if (!name.isEmpty())
        return name;
    if (!d.displayName.isEmpty())
        return d.displayName;
    if (!d.hvEmailAddress.isEmpty())
        return d.hvEmailAddress;
    return QStringLiteral("Unnamed student");
}

QList<HealthInformaticsInterest> Student::interests() const
{
    QList<HealthInformaticsInterest> out;
    // Pieces are not trimmed, so "A, B" passes " B" to fromTitle. Pieces that fromTitle rejects
    // are dropped without notice.
    for (const QString& piece : d.interestsRaw.split(u',', Qt::SkipEmptyParts)) {
        if (auto i = fromTitle<HealthInformaticsInterest>(piece))
            out.append(*i);
    }
    return out;
}

void Student::setInterests(const QList<HealthInformaticsInterest>& interests)
{
    QStringList titles;
    for (HealthInformaticsInterest i : interests)
        titles.append(::title(i));
    // Joined with a bare comma, which is the form interests() splits on. Repeats are kept.
    setInterestsRaw(titles.join(u','));
}

void Student::flagTimelineReview(const QString& reason, const QDateTime& now)
{
    const QString day = abbreviatedDateText(std::optional(now));
    constexpr qsizetype limit = textLimit(RecordType::Student, "timelineReviewReason");
    QString entry = day + QStringLiteral(": ") + reason;
    // The entry is cut to the limit first, so it always fits once every old line has gone.
    entry.truncate(limit);
    // The note keeps its newest lines: the oldest give way when the new one would not fit.
    QStringView kept(d.timelineReviewReason);
    // The + 1 counts the newline that joins the old lines to the entry. With limit 20, kept
    // "aaaaa\nbbbbb" (11) and a 10-character entry: 22 > 20 drops "aaaaa", then 16 fits, giving
    // "bbbbb\n" plus the entry.
    while (!kept.isEmpty() && kept.size() + 1 + entry.size() > limit) {
        const qsizetype lineEnd = kept.indexOf(u'\n');
        // When no newline is left, the whole old note is dropped.
        kept = lineEnd < 0 ? QStringView() : kept.mid(lineEnd + 1);
    }
    setTimelineReviewReason(kept.isEmpty() ? entry : kept.toString() + u'\n' + entry);
    setLocalModified(now);
}

bool Student::matchesSearch(const QString& query) const
{
    // An empty query matches every student.
    if (query.isEmpty())
        return true;
    return foldedSearchText().contains(caseFolded(query));
}

QString Student::caseFolded(QStringView text)
{
    // Every UTF-16 unit becomes exactly one unit, so the buffer can start uninitialized at the
    // input's length and be filled in one pass.
    QString out(text.size(), Qt::Uninitialized);
    char16_t* dst = reinterpret_cast<char16_t*>(out.data());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        *dst++ = u < 0x80 ? ((u >= u'A' && u <= u'Z') ? char16_t(u + 32) : u) : QChar::toCaseFolded(u);
    }
    return out;
}

const QString& Student::foldedSearchText() const
{
    // Rebuilt only when revision() differs from the one the cache was built at. The fields are
    // joined with spaces, so "ann lee" matches first name Ann followed by last name Lee.
    if (m_foldedSearchRevision != revision()) {
        const QString joined = QStringList{d.firstName,
                                           d.lastName,
                                           d.preferredName,
                                           d.displayName,
                                           d.hvEmailAddress,
                                           d.title,
                                           d.msItemID.value_or(QString()),
                                           d.location,
                                           d.studentStatus}
                                   .join(u' ');
        m_foldedSearchText = caseFolded(joined);
        m_foldedSearchRevision = revision();
    }
    return m_foldedSearchText;
}

QList<AdvisingTask*> Student::openTasks() const
{
    QList<AdvisingTask*> out;
    // Collects open tasks from every matter, whatever that matter's own status, in matter order
    // and then task order.
    for (AdvisingMatter* m : m_matters) {
        for (AdvisingTask* t : m->tasks()) {
            if (isOpen(t->status()))
                out.append(t);
        }
    }
    return out;
}

QList<AdvisingMatter*> Student::openMatters() const
{
    QList<AdvisingMatter*> out;
    for (AdvisingMatter* m : m_matters) {
        if (isOpen(m->status()))
            out.append(m);
    }
    return out;
}

// ---- Planned terms and leave periods -------------------------------------------------------

PlannedTerm::PlannedTerm(const QString& term, const std::optional<QDateTime>& startDate, StudyPace pace)
    : RecordWith(staticType, true)
{
    // Fields go through the setters, which record the write; the constructors write time stamps
    // straight into d.
    setTerm(term);
    setStartDate(startDate);
    setPace(pace);
}
void PlannedTerm::setStudent(Student* student)
{
    RA::setParent(this, &PlannedTermData::student, student, RA::studentPlannedTerms);
}
void PlannedTerm::linkInverses()
{
    RA::linkParent(this, &PlannedTermData::student, RA::studentPlannedTerms);
}
void PlannedTerm::applyDeleteRules(ModelContext&)
{
    setStudent(nullptr);
}

LeavePeriod::LeavePeriod()
    : RecordWith(staticType, true)
{
    d.requestedDate = constructionTime();
}
void LeavePeriod::setStudent(Student* student)
{
    RA::setParent(this, &LeavePeriodData::student, student, RA::studentLeavePeriods);
}
void LeavePeriod::linkInverses()
{
    RA::linkParent(this, &LeavePeriodData::student, RA::studentLeavePeriods);
}
void LeavePeriod::applyDeleteRules(ModelContext&)
{
    setStudent(nullptr);
}

QDateTime LeavePeriod::distantFuture()
{
    // Stands in for a missing end so an approved leave without end dates reaches far ahead. It is
    // in UTC.
    return QDateTime(QDate(4001, 1, 1), QTime(0, 0), Qt::UTC);
}

std::optional<DateInterval> LeavePeriod::approvedInterval() const
{
    // Only approved leave that has a start gives a span.
    if (d.status != LeaveStatus::approved || !d.approvedStart)
        return std::nullopt;
    const QDateTime start = *d.approvedStart;
    // The end is taken from approvedEnd, then expectedReturn, then distantFuture.
    const QDateTime end = d.approvedEnd      ? *d.approvedEnd
                          : d.expectedReturn ? *d.expectedReturn
                                             : distantFuture();
    // Start Mar 1 with expectedReturn Feb 1 and no approvedEnd gives an inverted span, so the
    // result is nullopt.
    if (end < start)
        return std::nullopt;
    return DateInterval{start, end};
}

// ---- Course attempts and audit adjustments -------------------------------------------------

CourseAttempt::CourseAttempt(const QString& courseCode, const QString& courseTitle, const QString& term,
                             const Decimal& credits, CourseAttemptStatus status)
    : RecordWith(staticType, true)
{
    // The code is stored in normalized form so it compares directly with normalized catalog codes.
    setCourseCode(normalizedCourseCode(courseCode));
    setCourseTitle(courseTitle);
    setTerm(term);
    setCredits(credits);
    setStatus(status);
}
void CourseAttempt::setStudent(Student* student)
{
    RA::setParent(this, &CourseAttemptData::student, student, RA::studentAttempts);
}
void CourseAttempt::linkInverses()
{
    RA::linkParent(this, &CourseAttemptData::student, RA::studentAttempts);
}
void CourseAttempt::applyDeleteRules(ModelContext&)
{
    setStudent(nullptr);
}

AuditAdjustment::AuditAdjustment(AdjustmentKind kind)
    : RecordWith(staticType, true)
{
    setKind(kind);
}
void AuditAdjustment::setStudent(Student* student)
{
    RA::setParent(this, &AuditAdjustmentData::student, student, RA::studentAdjustments);
}
void AuditAdjustment::setGroup(RequirementGroup* group)
{
    RA::setParent(this, &AuditAdjustmentData::group, group, RA::groupAdjustments);
}
void AuditAdjustment::linkInverses()
{
    RA::linkParent(this, &AuditAdjustmentData::student, RA::studentAdjustments);
    // This record hangs under two parents, a student and a requirement group, and links itself
    // into each list on its own.
    RA::linkParent(this, &AuditAdjustmentData::group, RA::groupAdjustments);
}
void AuditAdjustment::applyDeleteRules(ModelContext&)
{
    setStudent(nullptr);
    setGroup(nullptr);
}

// ---- Advising matters, events and tasks ----------------------------------------------------

AdvisingMatter::AdvisingMatter(const QString& title, MatterCategory category)
    : RecordWith(staticType, true)
{
    d.openedDate = constructionTime();
    // A copy, so localModified equals openedDate exactly.
    d.localModified = d.openedDate;
    setTitle(title);
    setCategory(category);
}
void AdvisingMatter::setStudent(Student* student)
{
    RA::setParent(this, &AdvisingMatterData::student, student, RA::studentMatters);
}
void AdvisingMatter::setTasks(const QList<AdvisingTask*>& list)
{
    RA::setChildren(this, RA::matterTasks, list, &AdvisingTaskData::matter);
}
void AdvisingMatter::setEvents(const QList<MatterEvent*>& list)
{
    RA::setChildren(this, RA::matterEvents, list, &MatterEventData::matter);
}
void AdvisingMatter::setInteractions(const QList<Interaction*>& list)
{
    // The matter is the declaring side: its stored interactions list changes, and each
    // interaction's derived matter list follows.
    RA::setLinks(this, &AdvisingMatterData::interactions, list, RA::interactionMatters);
}
// Interactions are stored on this side and are not cleared. Interaction::m_matters is refilled by
// linkMany below.
void AdvisingMatter::clearInverses()
{
    m_tasks.clear();
    m_events.clear();
}
void AdvisingMatter::linkInverses()
{
    RA::linkParent(this, &AdvisingMatterData::student, RA::studentMatters);
    RA::linkMany(this, &AdvisingMatterData::interactions, RA::interactionMatters);
}
void AdvisingMatter::applyDeleteRules(ModelContext& ctx)
{
    // Tasks and events belong to the matter and are removed. Interactions are shared and only
    // unlinked.
    removeAll(ctx, m_tasks);
    removeAll(ctx, m_events);
    setInteractions({});
    setStudent(nullptr);
}

QStringList AdvisingMatter::linkList() const
{
    return nonBlankLines(d.links);
}

void AdvisingMatter::changeStatus(MatterStatus newStatus, const QString& note, const QDateTime& now)
{
    const MatterStatus old = d.status;
    // Setting the current status again adds no event and changes nothing.
    if (old == newStatus)
        return;
    const QString text = note.isEmpty() ? QStringLiteral("Status changed from ") + ::title(old) +
                                              QStringLiteral(" to ") + ::title(newStatus)
                                        : note;
    auto event = std::make_unique<MatterEvent>(now, text);
    event->setStatusChange(newStatus);
    MatterEvent* raw = event.get();
    // The new event is owned by the context when there is one; otherwise this matter holds it
    // until it can be inserted.
    if (context())
        context()->insert(std::move(event));
    else
        RA::adopt(this, std::move(event));
    // setChildren replaces the whole list, so the current events are copied and the new one
    // appended. The event's matter is still null, so setChildren attaches it.
    QList<MatterEvent*> events = m_events;
    events.append(raw);
    setEvents(events);
    setStatus(newStatus);
    // Reopening clears resolvedDate, and closing stamps it with now.
    setResolvedDate(isOpen(newStatus) ? std::nullopt : std::optional(now));
    setLocalModified(now);
}

MatterEvent::MatterEvent(const QDateTime& date, const QString& note)
    : RecordWith(staticType, true)
{
    setDate(date);
    setNote(note);
}
void MatterEvent::setMatter(AdvisingMatter* matter)
{
    RA::setParent(this, &MatterEventData::matter, matter, RA::matterEvents);
}
void MatterEvent::linkInverses()
{
    RA::linkParent(this, &MatterEventData::matter, RA::matterEvents);
}
void MatterEvent::applyDeleteRules(ModelContext&)
{
    setMatter(nullptr);
}

AdvisingTask::AdvisingTask(const QString& nextAction, const std::optional<QDateTime>& dueDate,
                           const QString& responsiblePerson)
    : RecordWith(staticType, true)
{
    setNextAction(nextAction);
    setDueDate(dueDate);
    setResponsiblePerson(responsiblePerson);
}
void AdvisingTask::setMatter(AdvisingMatter* matter)
{
    RA::setParent(this, &AdvisingTaskData::matter, matter, RA::matterTasks);
}
void AdvisingTask::linkInverses()
{
    RA::linkParent(this, &AdvisingTaskData::matter, RA::matterTasks);
}
void AdvisingTask::applyDeleteRules(ModelContext&)
{
    setMatter(nullptr);
}

bool AdvisingTask::isOverdue(const QDateTime& now, const QTimeZone& zone) const
{
    if (!isOpen(d.status) || !d.dueDate)
        return false;
    // Due earlier today is not overdue; due yesterday at 23:59 is. The day boundary comes from the
    // given zone.
    const QDateTime startOfToday = startOfDayIn(dayIn(now, zone), zone);
    return *d.dueDate < startOfToday;
}

void AdvisingTask::updateStatus(TaskStatus status, const QDateTime& now)
{
    setStatus(status);
    // Any status other than done clears completedDate, and a repeated done stamps it again.
    setCompletedDate(status == TaskStatus::done ? std::optional(now) : std::nullopt);
}

// ---- Interactions --------------------------------------------------------------------------

Interaction::Interaction(const QDateTime& date, InteractionKind kind)
    : RecordWith(staticType, true)
{
    setDate(date);
    setKind(kind);
}
void Interaction::setStudent(Student* student)
{
    RA::setParent(this, &InteractionData::student, student, RA::studentInteractions);
}
void Interaction::setMatters(const QList<AdvisingMatter*>& list)
{
    // Interaction is the derived side, so the change runs through setLinks on each affected
    // matter, whose stored list is what changes.
    RA::setInverseLinks(this, RA::interactionMatters, list, &AdvisingMatterData::interactions);
}
void Interaction::linkInverses()
{
    // m_matters is not linked here; each matter's linkMany fills it.
    RA::linkParent(this, &InteractionData::student, RA::studentInteractions);
}
void Interaction::applyDeleteRules(ModelContext&)
{
    // Takes this interaction out of every matter's stored interactions before leaving the student.
    setMatters({});
    setStudent(nullptr);
}

bool Interaction::countsAsContact() const
{
    // Bulk interactions never count as contact.
    if (d.isBulk)
        return false;
    switch (d.outcome) {
    case InteractionOutcome::completed:
    case InteractionOutcome::studentResponded:
        return true;
    case InteractionOutcome::scheduled:
        return false;
    case InteractionOutcome::noResponse:
        // No response counts only when the student reached out.
        return d.direction == InteractionDirection::studentInitiated;
    }
    // Reached only for an outcome value outside the listed cases.
    return false;
}

bool Interaction::isPlacementRelated() const
{
    // Also true when any linked matter is a placement matter.
    if (d.isPlacementConversation)
        return true;
    for (AdvisingMatter* m : m_matters) {
        if (m->category() == MatterCategory::placement)
            return true;
    }
    return false;
}

// ---- Placement plans and practicum placements ----------------------------------------------

PlacementPlan::PlacementPlan()
    : RecordWith(staticType, true)
{}

void PlacementPlan::setStudent(Student* student)
{
    Student* old = d.student;
    // Marks the write before the equality check, so even a call that changes nothing records a
    // write, as setParent does.
    aboutToWrite();
    if (old == student)
        return;
    // One plan per student: the student's previous plan loses it.
    if (student && student->m_placementPlan)
        student->m_placementPlan->setStudent(nullptr);
    d.student = student;
    if (old) {
        old->m_placementPlan = nullptr;
        RA::touch(old);
    }
    if (student) {
        student->m_placementPlan = this;
        RA::touch(student);
    }
}
void PlacementPlan::setPotentialPartners(const QList<Partner*>& list)
{
    RA::setLinks(this, &PlacementPlanData::potentialPartners, list, RA::partnerProspective);
}
void PlacementPlan::setConfirmedPartner(Partner* partner)
{
    RA::setParent(this, &PlacementPlanData::confirmedPartner, partner, RA::partnerConfirmed);
}
void PlacementPlan::linkInverses()
{
    // The pointer is set directly; if two loaded plans name the same student, the one linked last
    // stays.
    if (d.student && !d.student->isDeleted())
        d.student->m_placementPlan = this;
    RA::linkParent(this, &PlacementPlanData::confirmedPartner, RA::partnerConfirmed);
    // Fills each potential partner's derived prospective list, skipping deleted partners.
    RA::linkMany(this, &PlacementPlanData::potentialPartners, RA::partnerProspective);
}
void PlacementPlan::applyDeleteRules(ModelContext&)
{
    // Leaves the student first, then drops every partner link on both sides.
    setStudent(nullptr);
    setPotentialPartners({});
    setConfirmedPartner(nullptr);
}

PracticumPlacement::PracticumPlacement(PracticumKind kind, const QString& term)
    : RecordWith(staticType, true)
{
    d.localModified = constructionTime();
    setKind(kind);
    setTerm(term);
}
void PracticumPlacement::setStudent(Student* student)
{
    RA::setParent(this, &PracticumPlacementData::student, student, RA::studentPlacements);
}
void PracticumPlacement::setPartner(Partner* partner)
{
    RA::setParent(this, &PracticumPlacementData::partner, partner, RA::partnerPlacements);
}
void PracticumPlacement::linkInverses()
{
    RA::linkParent(this, &PracticumPlacementData::student, RA::studentPlacements);
    RA::linkParent(this, &PracticumPlacementData::partner, RA::partnerPlacements);
}
void PracticumPlacement::applyDeleteRules(ModelContext&)
{
    setStudent(nullptr);
    setPartner(nullptr);
}

// ---- Partners and contacts -----------------------------------------------------------------

Partner::Partner(const QString& name)
    : RecordWith(staticType, true)
{
    setName(name);
}

std::optional<QByteArray> Partner::logoData() const
{
    ensureBlob(0, const_cast<LazyBlob&>(d.logoData));
    return d.logoData.present && d.logoData.loaded ? std::optional(d.logoData.bytes) : std::nullopt;
}
void Partner::setLogoData(std::optional<QByteArray> data)
{
    blobWritten(0);
    d.logoData = {data.has_value(), true, data.value_or(QByteArray())};
}
void Partner::setContacts(const QList<PartnerContact*>& list)
{
    RA::setChildren(this, RA::partnerContacts, list, &PartnerContactData::partner);
}
void Partner::setProspectivePlacements(const QList<PlacementPlan*>& list)
{
    // Partner is the derived side here; each plan's stored potentialPartners list is edited
    // through setLinks.
    RA::setInverseLinks(this, RA::partnerProspective, list, &PlacementPlanData::potentialPartners);
}
void Partner::setConfirmedPlacements(const QList<PlacementPlan*>& list)
{
    RA::setChildren(this, RA::partnerConfirmed, list, &PlacementPlanData::confirmedPartner);
}
void Partner::setPracticumPlacements(const QList<PracticumPlacement*>& list)
{
    RA::setChildren(this, RA::partnerPlacements, list, &PracticumPlacementData::partner);
}
void Partner::setCapstoneStudents(const QList<Student*>& list)
{
    RA::setChildren(this, RA::partnerCapstoneStudents, list, &StudentData::capstonePartner);
}
// These lists are all derived; the related records' stored fields name this partner.
void Partner::clearInverses()
{
    m_contacts.clear();
    m_prospectivePlacements.clear();
    m_confirmedPlacements.clear();
    m_practicumPlacements.clear();
    m_capstoneStudents.clear();
}
void Partner::applyDeleteRules(ModelContext& ctx)
{
    // Contacts are removed with the partner. Placements and students only lose their pointer to
    // it, and plans drop it from potentialPartners.
    removeAll(ctx, m_contacts);
    setProspectivePlacements({});
    setConfirmedPlacements({});
    setPracticumPlacements({});
    setCapstoneStudents({});
}

PartnerContact::PartnerContact(const QString& name, PartnerContactType contactType)
    : RecordWith(staticType, true)
{
    setName(name);
    setContactType(contactType);
}
void PartnerContact::setPartner(Partner* partner)
{
    RA::setParent(this, &PartnerContactData::partner, partner, RA::partnerContacts);
}
void PartnerContact::linkInverses()
{
    RA::linkParent(this, &PartnerContactData::partner, RA::partnerContacts);
}
void PartnerContact::applyDeleteRules(ModelContext&)
{
    setPartner(nullptr);
}

// ---- Catalog -------------------------------------------------------------------------------

CatalogCourse::CatalogCourse(const QString& catalogYear, const QString& courseCode,
                             const QString& courseTitle, const Decimal& credits, Campus campus,
                             std::optional<CourseModality> modality, const QString& notes,
                             const QString& courseDescription)
    : RecordWith(staticType, true)
{
    setCatalogYear(catalogYear);
    setCourseCode(normalizedCourseCode(courseCode));
    setCourseTitle(courseTitle);
    setCredits(credits);
    setCampusRaw(title(campus));
    setModality(modality);
    setNotes(notes);
    setCourseDescription(courseDescription);
}
Campus CatalogCourse::campus() const
{
    // A raw value that is empty or not recognised reads as unknown.
    return fromTitle<Campus>(d.campusRaw).value_or(Campus::unknown);
}
void CatalogCourse::setCampus(Campus campus)
{
    setCampusRaw(title(campus));
}
bool CatalogCourse::isOffered(Campus at) const
{
    const Campus c = campus();
    // An unknown campus counts as offered at every campus.
    return c == Campus::unknown || c == at;
}
QString CatalogCourse::campusLabel() const
{
    const Campus c = campus();
    return c == Campus::unknown ? QStringLiteral("All campuses") : title(c);
}
void CatalogCourse::setOfferings(const QList<CourseOffering*>& list)
{
    RA::setChildren(this, RA::courseOfferings, list, &CourseOfferingData::course);
}
void CatalogCourse::setGroups(const QList<RequirementGroup*>& list)
{
    RA::setInverseLinks(this, RA::courseGroups, list, &RequirementGroupData::courses);
}
void CatalogCourse::clearInverses()
{
    m_offerings.clear();
    m_groups.clear();
}
// Offerings are removed with the course, while requirement groups only drop it from their stored
// course lists.
void CatalogCourse::applyDeleteRules(ModelContext& ctx)
{
    removeAll(ctx, m_offerings);
    setGroups({});
}

CourseOffering::CourseOffering(const QString& term, const QString& section, const QString& instructor)
    : RecordWith(staticType, true)
{
    d.localModified = constructionTime();
    setTerm(term);
    setSection(section);
    setInstructor(instructor);
}
std::optional<QByteArray> CourseOffering::syllabusData() const
{
    ensureBlob(0, const_cast<LazyBlob&>(d.syllabusData));
    return d.syllabusData.present && d.syllabusData.loaded ? std::optional(d.syllabusData.bytes)
                                                           : std::nullopt;
}
void CourseOffering::setSyllabusData(std::optional<QByteArray> data)
{
    blobWritten(0);
    d.syllabusData = {data.has_value(), true, data.value_or(QByteArray())};
}
void CourseOffering::setCourse(CatalogCourse* course)
{
    RA::setParent(this, &CourseOfferingData::course, course, RA::courseOfferings);
}
void CourseOffering::attachSyllabus(const QByteArray& data, const QString& fileName)
{
    setSyllabusData(data);
    setSyllabusFileName(fileName);
    // The stamp comes from the clock here, not from a time the caller passes in.
    setLocalModified(QDateTime::currentDateTime());
}
void CourseOffering::removeSyllabus()
{
    setSyllabusData(std::nullopt);
    setSyllabusFileName(QString());
    setLocalModified(QDateTime::currentDateTime());
}
void CourseOffering::linkInverses()
{
    RA::linkParent(this, &CourseOfferingData::course, RA::courseOfferings);
}
void CourseOffering::applyDeleteRules(ModelContext&)
{
    setCourse(nullptr);
}

RequirementGroup::RequirementGroup(const QString& catalogYear, const QString& concentration,
                                   const QString& name, qint64 requiredCount, qint64 sortIndex)
    : RecordWith(staticType, true)
{
    setCatalogYear(catalogYear);
    setConcentration(concentration);
    setName(name);
    setRequiredCount(requiredCount);
    setSortIndex(sortIndex);
}
void RequirementGroup::setCourses(const QList<CatalogCourse*>& list)
{
    RA::setLinks(this, &RequirementGroupData::courses, list, RA::courseGroups);
}
void RequirementGroup::setAdjustments(const QList<AuditAdjustment*>& list)
{
    RA::setChildren(this, RA::groupAdjustments, list, &AuditAdjustmentData::group);
}
void RequirementGroup::linkInverses()
{
    // Fills each course's derived m_groups list, skipping deleted courses.
    RA::linkMany(this, &RequirementGroupData::courses, RA::courseGroups);
}
void RequirementGroup::applyDeleteRules(ModelContext&)
{
    setCourses({});
    // Adjustments are detached, not removed: each one's group becomes null.
    setAdjustments({});
}
QSet<QString> RequirementGroup::courseCodes() const
{
    QSet<QString> out;
    for (CatalogCourse* c : d.courses)
        out.insert(normalizedCourseCode(c->courseCode()));
    return out;
}

CatalogCourse* firstCourseWithCode(const QString& code, const QList<CatalogCourse*>& courses)
{
    // Only the query is normalized; each stored code is compared as is. The first match in list
    // order wins, and nullptr means none matched.
    const QString wanted = normalizedCourseCode(code);
    for (CatalogCourse* c : courses) {
        if (c->courseCode() == wanted)
            return c;
    }
    return nullptr;
}

// ---- Program SOPs --------------------------------------------------------------------------

ProgramSOP::ProgramSOP(const QString& title, const QString& summary, const QString& url,
                       const QStringList& steps, const QDateTime& lastUpdated)
    : RecordWith(staticType, true)
{
    setTitle(title);
    setSummary(summary);
    setUrl(url);
    // The steps are stored as one text joined with newlines.
    setStepsText(steps.join(u'\n'));
    setLastUpdated(lastUpdated);
}
