#pragma once

// AcademicTerm: spring, summer or fall of a calendar year. Records keep terms as text: read that
// text with AcademicTerm::parse and write new terms with title().

#include "model/Enums.h"

#include <QDate>
#include <QDateTime>
#include <QHashFunctions>
#include <QString>
#include <QStringView>
#include <QTimeZone>

#include <compare>
#include <optional>

// The season of a term; its raw value (0, 1, 2) orders it. Titles "Spring", "Summer", "Fall";
// allCases<AcademicSeason>() and title() work as for the other enumerations.
enum class AcademicSeason { spring = 0, summer = 1, fall = 2 };

template<> struct EnumTitles<AcademicSeason> {
    static constexpr auto titles = std::to_array<QStringView>({u"Spring", u"Summer", u"Fall"});
};

// The season with raw value 0, 1 or 2; none for any other integer.
std::optional<AcademicSeason> academicSeasonFromRaw(int raw);

class AcademicTerm {
public:
    constexpr AcademicTerm(int year, AcademicSeason season)
        : m_year(year)
        , m_season(season)
    {}

    // The calendar year in which the term lies (the fall term lies at the end of its year).
    int year() const { return m_year; }
    AcademicSeason season() const { return m_season; }

    // The term's identity: year × 3 + the season's raw value. Consecutive terms have
    // consecutive indexes (Fall 2024 is 6074, Spring 2025 is 6075).
    qint64 index() const { return qint64(m_year) * 3 + int(m_season); }

    // "Fall 2025": the season's title, one space, the year in plain digits.
    QString title() const;

    // The term n terms later (n < 0 steps back).
    AcademicTerm advanced(qint64 n) const;

    // The term whose months hold the day: January–April spring, May–August summer,
    // September–December fall, all of the day's year. An invalid day gives Spring 0.
    static AcademicTerm containing(QDate day);
    static AcademicTerm containing(const QDateTime& moment, const QTimeZone& zone);

    // The term under way at the day as placement timing counts it: January belongs to the fall
    // of the previous year, February–May spring, June–August summer, September–December fall.
    // An invalid day gives Fall -1 (the fall before year 0).
    static AcademicTerm sessionTerm(QDate day);
    static AcademicTerm sessionTerm(const QDateTime& moment, const QTimeZone& zone);

    // Reads a term from free text: the words are the runs of Unicode letters and numbers; the
    // season is "spring" if any word is spring (any case), else summer, else fall; the year is the
    // first word of exactly four ASCII digits. None when either is missing ("Fall2025", "Fall 25").
    static std::optional<AcademicTerm> parse(QStringView text);

    friend bool operator==(const AcademicTerm&, const AcademicTerm&) = default;
    friend std::strong_ordering operator<=>(const AcademicTerm& a, const AcademicTerm& b)
    {
        return a.index() <=> b.index();
    }
    friend size_t qHash(const AcademicTerm& term, size_t seed = 0) noexcept
    {
        return qHashMulti(seed, term.m_year, int(term.m_season));
    }

private:
    int m_year;
    AcademicSeason m_season;
};

// Readable failure output in QCOMPARE.
char* toString(const AcademicTerm& term);
