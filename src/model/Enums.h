#pragma once

// The value enumerations of the caseload. Each case's title is at once its display text,
// its identity and the text stored in the store and in exchanged files, so the tables
// below are a stored format: never change a title.
//
//   allCases<E>()      the cases in declaration order (the order in which choices are offered)
//   title(e)           the case's title
//   fromTitle<E>(t)    the case whose title equals t exactly (same case, no trimming), or none

#include <QList>
#include <QString>
#include <QStringView>

#include <array>
#include <optional>
#include <utility>

enum class Campus { marrisford, quellby, tovanne, sarnholt, online, unknown };
enum class CourseModality { onGround, asynchronousOnline, synchronousOnline };
enum class MatterCategory { courseSelection, transferCredit, placement, projects, leaveOfAbsence, other };
enum class MatterStatus { open, inProgress, waiting, resolved, cancelled };
enum class TaskStatus { toDo, inProgress, waiting, done, cancelled };
enum class InteractionKind { meeting, call, email, message, other };
enum class InteractionDirection { advisorOutreach, studentInitiated };
enum class InteractionOutcome { completed, studentResponded, noResponse, scheduled };
enum class CourseAttemptStatus { completed, inProgress, planned, withdrawn };
enum class AdjustmentKind { transferCredit, substitution, exemption, allocation };
enum class DecisionStatus { pending, approved, denied };
enum class StudyPace { fullTime, partTime, leave };
enum class LeaveStatus { requested, approved, denied, withdrawn };
enum class PlacementKind { capstone, coop, practicum };
enum class PracticumKind { capstone, coop };
enum class PartnerContactType { principalInvestigator, finance, junior, other };
enum class PlacementStatus { notStarted, exploring, applying, interviewing, offered, confirmed, notPursuing };
enum class HealthInformaticsInterest {
    clinicalInformatics,
    healthDataAnalytics,
    interoperability,
    publicHealthInformatics,
    patientEngagement,
    telehealth,
    aiInHealthcare,
    healthPrivacy,
    bioinformatics,
    populationHealth,
};

// Title tables, in declaration order. Specialised once per enumeration below.
template<typename E> struct EnumTitles;

#define ORVANE_ENUM_TITLES(E, ...)                                                                           \
    template<> struct EnumTitles<E> {                                                                        \
        static constexpr auto titles = std::to_array<QStringView>({__VA_ARGS__});                            \
    };

ORVANE_ENUM_TITLES(Campus, u"Marrisford", u"Quellby", u"Tovanne", u"Sarnholt", u"Online", u"Unknown")
ORVANE_ENUM_TITLES(CourseModality, u"On-ground", u"Asynchronous online", u"Synchronous online")
ORVANE_ENUM_TITLES(MatterCategory, u"Course selection", u"Transfer credit / course exemption",
                   u"Co-op or practicum placement", u"Extracurricular and scholarly projects",
                   u"Leave of absence", u"Other")
ORVANE_ENUM_TITLES(MatterStatus, u"Open", u"In progress", u"Waiting", u"Resolved", u"Cancelled")
ORVANE_ENUM_TITLES(TaskStatus, u"To do", u"In progress", u"Waiting", u"Done", u"Cancelled")
ORVANE_ENUM_TITLES(InteractionKind, u"Meeting", u"Call", u"Email", u"Message", u"Other")
ORVANE_ENUM_TITLES(InteractionDirection, u"Advisor outreach", u"Student initiated")
ORVANE_ENUM_TITLES(InteractionOutcome, u"Completed conversation", u"Student responded", u"No response",
                   u"Scheduled")
ORVANE_ENUM_TITLES(CourseAttemptStatus, u"Completed", u"In progress", u"Planned", u"Withdrawn")
ORVANE_ENUM_TITLES(AdjustmentKind, u"Transfer credit", u"Substitution", u"Course exemption",
                   u"Allocation decision")
ORVANE_ENUM_TITLES(DecisionStatus, u"Pending", u"Approved", u"Denied")
ORVANE_ENUM_TITLES(StudyPace, u"Full-time", u"Part-time", u"On leave")
ORVANE_ENUM_TITLES(LeaveStatus, u"Requested", u"Approved", u"Denied", u"Withdrawn")
ORVANE_ENUM_TITLES(PlacementKind, u"Capstone", u"Co-op", u"Practicum")
ORVANE_ENUM_TITLES(PracticumKind, u"Capstone", u"Co-op")
ORVANE_ENUM_TITLES(PartnerContactType, u"PI / project lead", u"Finance", u"Junior / day-to-day", u"Other")
ORVANE_ENUM_TITLES(PlacementStatus, u"Not started", u"Exploring", u"Applying", u"Interviewing", u"Offered",
                   u"Confirmed", u"Not pursuing")
ORVANE_ENUM_TITLES(HealthInformaticsInterest, u"Clinical informatics", u"Health data analytics",
                   u"Interoperability & health information exchange", u"Public health informatics",
                   u"Patient engagement & consumer health", u"Telehealth & remote monitoring",
                   u"AI & machine learning in healthcare", u"Health data security & privacy",
                   u"Bioinformatics & genomics", u"Population health management")

#undef ORVANE_ENUM_TITLES

namespace enum_detail {
template<typename E> struct Tables {
    QList<E> cases;
    QList<QString> titles;
    static const Tables& get()
    {
        static const Tables tables = [] {
            Tables t;
            const auto& raw = EnumTitles<E>::titles;
            for (std::size_t i = 0; i < raw.size(); ++i) {
                t.cases.append(static_cast<E>(i));
                t.titles.append(raw[i].toString());
            }
            return t;
        }();
        return tables;
    }
};
} // namespace enum_detail

// The cases of E in declaration order.
template<typename E> const QList<E>& allCases()
{
    return enum_detail::Tables<E>::get().cases;
}

// The title (raw value, id and stored text) of a case.
template<typename E> const QString& title(E value)
{
    return enum_detail::Tables<E>::get().titles.at(static_cast<qsizetype>(value));
}

// The case whose title equals text exactly, or none. No trimming, no case folding.
template<typename E> std::optional<E> fromTitle(QStringView text)
{
    const auto& raw = EnumTitles<E>::titles;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] == text)
            return static_cast<E>(i);
    }
    return std::nullopt;
}
