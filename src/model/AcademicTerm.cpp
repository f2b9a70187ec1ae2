#include "model/AcademicTerm.h"

#include "model/Moments.h"

#include <QByteArray>
#include <QChar>

std::optional<AcademicSeason> academicSeasonFromRaw(int raw)
{
    if (raw < 0 || raw > 2)
        return std::nullopt;
    return static_cast<AcademicSeason>(raw);
}

QString AcademicTerm::title() const
{
    return ::title(m_season) + u' ' + QString::number(m_year);
}

AcademicTerm AcademicTerm::advanced(qint64 n) const
{
    // Floor division, so that stepping back from Spring 0 gives Fall -1.
    const qint64 i = index() + n;
    const qint64 year = i >= 0 ? i / 3 : -((-i + 2) / 3);
    return {int(year), static_cast<AcademicSeason>(i - year * 3)};
}

AcademicTerm AcademicTerm::containing(QDate day)
{
    // QDate gives year 0 and month 0 for an invalid day, which read as Spring 0.
    const int month = day.month();
    const AcademicSeason season = month >= 9   ? AcademicSeason::fall
                                  : month >= 5 ? AcademicSeason::summer
                                               : AcademicSeason::spring;
    return {day.year(), season};
}

AcademicTerm AcademicTerm::containing(const QDateTime& moment, const QTimeZone& zone)
{
    return containing(dayIn(moment, zone));
}

AcademicTerm AcademicTerm::sessionTerm(QDate day)
{
    const int year = day.year();
    const int month = day.month();
    if (month <= 1)
        return {year - 1, AcademicSeason::fall};
    if (month <= 5)
        return {year, AcademicSeason::spring};
    if (month <= 8)
        return {year, AcademicSeason::summer};
    return {year, AcademicSeason::fall};
}

AcademicTerm AcademicTerm::sessionTerm(const QDateTime& moment, const QTimeZone& zone)
{
    return sessionTerm(dayIn(moment, zone));
}

namespace {

// The term of a text written the way terms are stored ("Fall 2026"), read without allocating;
// none for any other text. The general reading gives the same term for these texts.
std::optional<AcademicTerm> parseCanonical(QStringView text)
{
    if (text.size() < 6 || text.at(text.size() - 5) != u' ')
        return std::nullopt;
    int year = 0;
    for (const QChar c : text.last(4)) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        year = year * 10 + (c.unicode() - u'0');
    }
    if (const auto season = fromTitle<AcademicSeason>(text.first(text.size() - 5)))
        return AcademicTerm(year, *season);
    return std::nullopt;
}

} // namespace

std::optional<AcademicTerm> AcademicTerm::parse(QStringView text)
{
    // Most texts are stored terms; the board reads thousands of them on every redraw.
    if (const auto canonical = parseCanonical(text))
        return canonical;
    // Words: maximal runs of letters and numbers, by code point (so letters outside the basic
    // plane count as letters, not separators).
    QList<QString> words;
    QString word;
    const QList<uint> codePoints = text.toUcs4();
    for (const uint cp : codePoints) {
        if (QChar::isLetterOrNumber(char32_t(cp))) {
            word += QStringView(QChar::fromUcs4(char32_t(cp)));
        } else if (!word.isEmpty()) {
            words.append(word.toLower());
            word.clear();
        }
    }
    if (!word.isEmpty())
        words.append(word.toLower());

    std::optional<AcademicSeason> season;
    for (const AcademicSeason candidate : allCases<AcademicSeason>()) {
        const QString name = ::title(candidate).toLower();
        if (words.contains(name)) {
            season = candidate;
            break;
        }
    }
    if (!season)
        return std::nullopt;

    for (const QString& w : words) {
        if (w.size() != 4)
            continue;
        bool allDigits = true;
        for (const QChar c : w)
            allDigits = allDigits && c >= u'0' && c <= u'9';
        if (allDigits)
            return AcademicTerm(w.toInt(), *season);
    }
    return std::nullopt;
}

char* toString(const AcademicTerm& term)
{
    return qstrdup(term.title().toUtf8().constData());
}
