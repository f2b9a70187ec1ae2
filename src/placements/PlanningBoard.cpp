#include "placements/PlanningBoard.h"

#include "model/ModelContext.h"
#include "model/Partner.h"
#include "model/Placement.h"
#include "model/Student.h"
#include "model/StudentStatus.h"
#include "model/TextRules.h"

#include <QCollatorSortKey>
#include <QSet>
#include <QStringBuilder>

#include <algorithm>
#include <numeric>

namespace PlanningBoard {

namespace {

// A stable sort of records by a name under the localized standard collator, no tie-break.
template<typename T, typename Name> QList<T*> byName(const QList<T*>& records, Name name)
{
    const QCollator& collator = localizedStandardCollator();
    std::vector<QCollatorSortKey> keys;
    keys.reserve(records.size());
    for (const T* r : records)
        keys.push_back(collator.sortKey(name(*r)));
    std::vector<qsizetype> order(records.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](qsizetype a, qsizetype b) { return keys[a].compare(keys[b]) < 0; });
    QList<T*> out;
    out.reserve(records.size());
    for (qsizetype i : order)
        out.append(records.at(i));
    return out;
}

bool isHexDigit(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// The id of 36-character UUID text (hyphens after 8, 4, 4 and 4 digits), either letter case.
std::optional<QUuid> strictUuid(QStringView text)
{
    if (text.size() != 36)
        return std::nullopt;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const bool hyphen = i == 8 || i == 13 || i == 18 || i == 23;
        if (hyphen ? text[i] != u'-' : !isHexDigit(text[i]))
            return std::nullopt;
    }
    return QUuid::fromString(text);
}

bool suggestsCapstone(const PracticumPlacement& card, const QSet<const Student*>& withCapstones)
{
    return card.kind() == PracticumKind::coop && AcademicTerm::parse(card.term()) &&
           (!card.student() || !withCapstones.contains(card.student()));
}

template<typename T> T* withId(const QList<T*>& records, const QUuid& id)
{
    for (T* r : records) {
        if (r->id() == id)
            return r;
    }
    return nullptr;
}

// The name a card without a student sorts by.
const QString& noStudentName()
{
    static const QString name = QStringLiteral("~");
    return name;
}

// cardOrder, with compareNames telling how the two cards' student names compare (called only
// when the kinds are the same).
template<typename CompareNames>
bool cardOrderBy(const PracticumPlacement* a, const PracticumPlacement* b, CompareNames compareNames)
{
    if (a->kind() != b->kind())
        return a->kind() == PracticumKind::capstone;
    if (const int byName = compareNames(); byName != 0)
        return byName < 0;
    return uuidTextLess(a->id(), b->id());
}

} // namespace

QSet<const Student*> studentsWithCapstones(const QList<PracticumPlacement*>& cards)
{
    QSet<const Student*> out;
    for (const PracticumPlacement* c : cards) {
        if (c->kind() == PracticumKind::capstone && c->student())
            out.insert(c->student());
    }
    return out;
}

QList<AcademicTerm> visibleTerms(QDate today, qint64 windowOffset)
{
    const AcademicTerm first = AcademicTerm::containing(today).advanced(windowOffset + 1);
    return {first, first.advanced(1), first.advanced(2)};
}

QString rangeText(const QList<AcademicTerm>& terms)
{
    if (terms.isEmpty())
        return {};
    return terms.first().title() % u" \u2013 " % terms.last().title();
}

QString relativeTermLabel(AcademicTerm term, QDate today)
{
    const qint64 d = term.index() - AcademicTerm::containing(today).index();
    if (d == 0)
        return QStringLiteral("Current term");
    if (d == 1)
        return QStringLiteral("Next term");
    if (d < 0)
        return QStringLiteral("Past term");
    return u"In " % QString::number(d) % u" terms";
}

bool cardOrder(const PracticumPlacement* a, const PracticumPlacement* b)
{
    return cardOrderBy(a, b, [a, b] {
        return localizedStandardCollator().compare(a->student() ? a->student()->fullName() : noStudentName(),
                                                   b->student() ? b->student()->fullName() : noStudentName());
    });
}

QList<PracticumPlacement*> cardsInTerm(const QList<PracticumPlacement*>& cards, AcademicTerm term)
{
    const QCollator& collator = localizedStandardCollator();
    return cardsInTerm(cards, term, [&collator](const Student& s) { return collator.sortKey(s.fullName()); });
}

QList<PracticumPlacement*> cardsInTerm(const QList<PracticumPlacement*>& cards, AcademicTerm term,
                                       const std::function<QCollatorSortKey(const Student&)>& nameKey)
{
    QList<PracticumPlacement*> inTerm;
    for (PracticumPlacement* c : cards) {
        if (AcademicTerm::parse(c->term()) == term)
            inTerm.append(c);
    }
    // cardOrder, with each student's name made into a sort key once rather than per comparison.
    static const QCollatorSortKey noStudent = localizedStandardCollator().sortKey(noStudentName());
    std::vector<QCollatorSortKey> names;
    names.reserve(inTerm.size());
    for (const PracticumPlacement* c : std::as_const(inTerm))
        names.push_back(c->student() ? nameKey(*c->student()) : noStudent);
    std::vector<qsizetype> order(inTerm.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
        return cardOrderBy(inTerm.at(a), inTerm.at(b),
                           [&names, a, b] { return names[size_t(a)].compare(names[size_t(b)]); });
    });
    QList<PracticumPlacement*> out;
    out.reserve(inTerm.size());
    for (qsizetype i : order)
        out.append(inTerm.at(i));
    return out;
}

qsizetype outsideWindowCount(const QList<PracticumPlacement*>& cards, const QList<AcademicTerm>& visible)
{
    return std::count_if(cards.cbegin(), cards.cend(), [&](const PracticumPlacement* c) {
        const auto term = AcademicTerm::parse(c->term());
        return !term || !visible.contains(*term);
    });
}

QString outsideWindowText(qsizetype count)
{
    return QString::number(count) % (count == 1 ? u" card is" : u" cards are") %
           u" in terms outside this view. Use the arrows to see them.";
}

QList<PracticumPlacement*> cardsWithUnreadableTerm(const QList<PracticumPlacement*>& cards)
{
    QList<PracticumPlacement*> out;
    for (PracticumPlacement* c : cards) {
        const ModelContext* context = c->context();
        if (context && context->hasUnreadableFields() && !AcademicTerm::parse(c->term()) &&
            context->unreadableFields(c).contains(QByteArrayLiteral("term")))
            out.append(c);
    }
    std::sort(out.begin(), out.end(), cardOrder);
    return out;
}

QString unreadableTermText(qsizetype count)
{
    return QString::number(count) % (count == 1 ? u" card has" : u" cards have") %
           u" a term that can't be read. Edit a card to set its term.";
}

QList<PracticumPlacement*> suggestedCapstones(const QList<PracticumPlacement*>& cards, AcademicTerm term)
{
    return suggestedCapstones(cards, term, studentsWithCapstones(cards));
}

QList<PracticumPlacement*> suggestedCapstones(const QList<PracticumPlacement*>& coops, AcademicTerm term,
                                              const QSet<const Student*>& withCapstones)
{
    QList<PracticumPlacement*> out;
    for (PracticumPlacement* c : coops) {
        if (suggestsCapstone(*c, withCapstones) && AcademicTerm::parse(c->term())->advanced(1) == term)
            out.append(c);
    }
    return out;
}

namespace {

bool suggestsOutside(const PracticumPlacement& card, const QSet<const Student*>& withCapstones,
                     const QList<AcademicTerm>& visible)
{
    if (!suggestsCapstone(card, withCapstones))
        return false;
    return !visible.contains(AcademicTerm::parse(card.term())->advanced(1));
}

} // namespace

bool hasSuggestionOutsideWindow(const PracticumPlacement& card, const QList<PracticumPlacement*>& cards,
                                const QList<AcademicTerm>& visible)
{
    return suggestsOutside(card, studentsWithCapstones(cards), visible);
}

bool anySuggestionOutsideWindow(const QList<PracticumPlacement*>& cards, const QList<AcademicTerm>& visible)
{
    return anySuggestionOutsideWindow(cards, visible, studentsWithCapstones(cards));
}

bool anySuggestionOutsideWindow(const QList<PracticumPlacement*>& cards, const QList<AcademicTerm>& visible,
                                const QSet<const Student*>& withCapstones)
{
    return std::any_of(cards.cbegin(), cards.cend(), [&](const PracticumPlacement* c) {
        return suggestsOutside(*c, withCapstones, visible);
    });
}

QString columnSubtitle(AcademicTerm term, QDate today, qsizetype capstones, qsizetype coops)
{
    return relativeTermLabel(term, today) % u" \u00b7 " % QString::number(capstones) % u" capstone \u00b7 " %
           QString::number(coops) % u" co-op";
}

QString cardHeadline(const PracticumPlacement& card)
{
    return (card.isConfirmed() ? u"Confirmed " : u"Tentative ") % title(card.kind());
}

QString cardAccessibleName(const PracticumPlacement& card)
{
    return cardHeadline(card) % u": " %
           (card.projectTitle().isEmpty() ? QStringLiteral("untitled project") : card.projectTitle());
}

QList<Student*> studentsByName(const QList<Student*>& students)
{
    return byName(students, [](const Student& s) { return s.fullName(); });
}

QList<Partner*> partnersByName(const QList<Partner*>& partners)
{
    return byName(partners, [](const Partner& p) { return p.name(); });
}

QList<Student*> graduatingStudents(const QList<Student*>& students, AcademicTerm term, const QTimeZone& zone)
{
    QList<Student*> out;
    for (Student* s : students) {
        if (PracticumPlanner::finalTerm(s, zone) == term)
            out.append(s);
    }
    return out;
}

QString graduatingText(qsizetype count)
{
    return QString::number(count) % (count == 1 ? u" student has" : u" students have") %
           u" an expected graduation date in this term";
}

QString studentOptionTitle(const Student& student, const QTimeZone& zone)
{
    const auto last = PracticumPlanner::finalTerm(&student, zone);
    if (!last)
        return student.fullName();
    return student.fullName() % u" \u2014 finishes " % last->title();
}

QString partnerTitle(const Partner& partner)
{
    return partner.name().isEmpty() ? QStringLiteral("Untitled partner") : partner.name();
}

QList<Student*> unassignedStudents(const QList<PracticumPlacement*>& cards, const QList<Student*>& students,
                                   PracticumKind kind, const QString& search, bool inNameOrder)
{
    QSet<const Student*> assigned;
    for (const PracticumPlacement* c : cards) {
        if (c->kind() == kind && c->student())
            assigned.insert(c->student());
    }
    const bool searching = !search.trimmed().isEmpty();
    QList<Student*> candidates;
    for (Student* s : students) {
        if (studentStatusCategory(s->studentStatus()) == StudentStatusCategory::enrolled &&
            !assigned.contains(s) && (!searching || s->matchesSearch(search)))
            candidates.append(s);
    }
    // Filtering first keeps the order a stable sort of the whole list would give.
    return inNameOrder ? candidates : studentsByName(candidates);
}

QString finishesText(const Student& student, const QTimeZone& zone)
{
    const auto last = PracticumPlanner::finalTerm(&student, zone);
    return last ? u"Finishes " % last->title() : QStringLiteral("Graduation date not set");
}

QString shownText(qsizetype count)
{
    return u"Currently enrolled \u00b7 " % QString::number(count) % u" shown";
}

QString projectedText(qsizetype count, PracticumKind kind)
{
    return QString::number(count) % u" unassigned " % title(kind).toLower() % u" student" %
           (count == 1 ? u"" : u"s") % u" projected eligible";
}

QString emptyPanelText(const QString& search)
{
    return search.isEmpty() ? QStringLiteral("No unassigned students for this type.")
                            : QStringLiteral("No matching students.");
}

QString assignItemText(AcademicTerm term, PracticumEligibility::State state)
{
    return term.title() % u" \u2014 " % PracticumPlanner::stateText(state);
}

std::optional<QString> startRefusal(const Student& student, PracticumKind kind, AcademicTerm term,
                                    PracticumPlanner::EligibilityJudge* judge)
{
    const auto judged = PracticumPlanner::eligibilityInContext(student, kind, term, judge);
    if (judged && judged->state == PracticumEligibility::State::ineligible)
        return student.fullName() % u": " % judged->explanation;
    return std::nullopt;
}

QString payloadText(PayloadKind kind, const QUuid& id)
{
    return (kind == PayloadKind::student ? u"student:" : u"card:") % uuidText(id);
}

std::optional<Payload> parsePayload(QStringView text)
{
    qsizetype start = 0;
    while (start < text.size() && text[start] == u':')
        ++start;
    const qsizetype colon = text.indexOf(u':', start);
    if (colon < 0 || colon + 1 >= text.size())
        return std::nullopt;
    const QStringView word = text.sliced(start, colon - start);
    const auto id = strictUuid(text.sliced(colon + 1));
    if (!id)
        return std::nullopt;
    if (word == u"student")
        return Payload{PayloadKind::student, *id};
    if (word == u"card")
        return Payload{PayloadKind::card, *id};
    return std::nullopt;
}

DropOutcome dropOutcome(QStringView text, AcademicTerm term, PracticumKind kind,
                        const QList<PracticumPlacement*>& cards, const QList<Student*>& students,
                        PracticumPlanner::EligibilityJudge* judge)
{
    const auto payload = parsePayload(text);
    if (!payload)
        return {};
    if (payload->kind == PayloadKind::card) {
        PracticumPlacement* card = withId(cards, payload->id);
        if (!card || AcademicTerm::parse(card->term()) == term)
            return {};
        return {DropOutcome::Action::moveCard, card, nullptr, {}};
    }
    Student* student = withId(students, payload->id);
    if (!student || studentStatusCategory(student->studentStatus()) != StudentStatusCategory::enrolled)
        return {};
    const bool hasCardOfKind = std::any_of(cards.cbegin(), cards.cend(), [&](const PracticumPlacement* c) {
        return c->kind() == kind && c->student() == student;
    });
    if (hasCardOfKind)
        return {};
    if (auto refusal = startRefusal(*student, kind, term, judge))
        return {DropOutcome::Action::refuse, nullptr, student, *refusal};
    return {DropOutcome::Action::openEditor, nullptr, student, {}};
}

std::optional<QString> refusalHint(const std::optional<QUuid>& draggingStudentID,
                                   const std::optional<QUuid>& draggingID, AcademicTerm term,
                                   PracticumKind kind, const QList<PracticumPlacement*>& cards,
                                   const QList<Student*>& students, PracticumPlanner::EligibilityJudge* judge)
{
    const auto ineligible = [&](const Student& s, PracticumKind k) -> std::optional<QString> {
        const auto judged = PracticumPlanner::eligibilityInContext(s, k, term, judge);
        if (judged && judged->state == PracticumEligibility::State::ineligible)
            return judged->explanation;
        return std::nullopt;
    };
    if (draggingStudentID) {
        if (const Student* s = withId(students, *draggingStudentID))
            return ineligible(*s, kind);
    }
    if (draggingID) {
        const PracticumPlacement* card = withId(cards, *draggingID);
        if (card && card->student())
            return ineligible(*card->student(), card->kind());
    }
    return std::nullopt;
}

} // namespace PlanningBoard
