#include "ui/DateTyping.h"

#include "model/TextRules.h"

#include <QLocale>

#include <algorithm>

namespace {

using Kind = DateTyping::PartKind;

bool isDigits(const QString& text)
{
    return !text.isEmpty() && std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.isDigit(); });
}

bool isLetters(const QString& text)
{
    return !text.isEmpty() && std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.isLetter(); });
}

// The most digits a numeric part takes, and its largest value.
int digitsOf(Kind kind)
{
    return kind == Kind::year ? 4 : 2;
}

int largestOf(Kind kind)
{
    switch (kind) {
    case Kind::monthName:
    case Kind::month:
    case Kind::hour12:
        return 12;
    case Kind::day:
        return 31;
    case Kind::year:
        return 9999;
    case Kind::hour24:
        return 23;
    case Kind::minute:
    case Kind::second:
        return 59;
    case Kind::amPm:
        break;
    }
    return 0;
}

QString monthName(int month)
{
    return displayLocale().monthName(month, QLocale::ShortFormat);
}

// The months whose short name begins with typed, in any case.
QList<int> monthsStartingWith(const QString& typed)
{
    QList<int> months;
    for (int month = 1; month <= 12; ++month)
        if (monthName(month).startsWith(typed, Qt::CaseInsensitive))
            months << month;
    return months;
}

// The month a month-name part reads as (its name, a unique beginning of it, or its number), or 0.
int monthOf(const QString& text)
{
    if (isDigits(text)) {
        const int month = text.size() <= 2 ? text.toInt() : 0;
        return month >= 1 && month <= 12 ? month : 0;
    }
    if (text.isEmpty())
        return 0;
    const QList<int> months = monthsStartingWith(text);
    return months.size() == 1 ? months.first() : 0;
}

// 0 for AM, 1 for PM, -1 for neither (a beginning of either text counts).
int amPmOf(const QString& text)
{
    if (text.isEmpty())
        return -1;
    if (displayLocale().amText().startsWith(text, Qt::CaseInsensitive))
        return 0;
    if (displayLocale().pmText().startsWith(text, Qt::CaseInsensitive))
        return 1;
    return -1;
}

std::optional<Kind> kindOf(QChar letter, qsizetype count)
{
    if (letter == u'd' && count <= 2)
        return Kind::day;
    if (letter == u'M' && count <= 2)
        return Kind::month;
    if (letter == u'M' && count == 3)
        return Kind::monthName;
    if (letter == u'y' && count == 4)
        return Kind::year;
    if (letter == u'h' && count <= 2)
        return Kind::hour12;
    if (letter == u'H' && count <= 2)
        return Kind::hour24;
    if (letter == u'm' && count <= 2)
        return Kind::minute;
    if (letter == u's' && count <= 2)
        return Kind::second;
    return std::nullopt;
}

} // namespace

std::optional<DateTyping> DateTyping::forFormat(const QString& format)
{
    DateTyping typing;
    typing.m_literals = QStringList{QString()};
    bool hasAmPm = false;
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format.at(i);
        if (c == u'\'') {
            // Quoted literal text; two quotes stand for one.
            qsizetype end = i + 1;
            for (; end < format.size(); ++end) {
                if (format.at(end) != u'\'') {
                    typing.m_literals.last() += format.at(end);
                    continue;
                }
                if (end + 1 < format.size() && format.at(end + 1) == u'\'') {
                    typing.m_literals.last() += u'\'';
                    ++end;
                    continue;
                }
                break;
            }
            i = end + 1;
            continue;
        }
        qsizetype count = 1;
        while (i + count < format.size() && format.at(i + count) == c)
            ++count;
        if ((c == u'A' || c == u'a') && count == 1) {
            // "AP", "ap", "A" or "a".
            const qsizetype length = i + 1 < format.size() && format.at(i + 1).toLower() == u'p' ? 2 : 1;
            typing.m_parts.append({Kind::amPm, format.mid(i, length)});
            typing.m_literals.append(QString());
            hasAmPm = true;
            i += length;
            continue;
        }
        if (const std::optional<Kind> kind = kindOf(c, count)) {
            typing.m_parts.append({*kind, format.mid(i, count)});
            typing.m_literals.append(QString());
        } else if (QStringLiteral("dMyhHmsAazt").contains(c)) {
            return std::nullopt;
        } else {
            typing.m_literals.last() += format.mid(i, count);
        }
        i += count;
    }
    if (typing.m_parts.isEmpty())
        return std::nullopt;
    // Without AM/PM, "h" is the hour of the day.
    if (!hasAmPm)
        for (Part& part : typing.m_parts)
            if (part.kind == Kind::hour12)
                part.kind = Kind::hour24;
    return typing;
}

void DateTyping::begin(const QDateTime& value, int part)
{
    m_before = value;
    m_texts.clear();
    for (const Part& p : std::as_const(m_parts)) {
        if (p.kind == Kind::hour12) {
            // Alone, "h" would show the hour of the day: the 12-hour clock is written out here.
            const int hour = value.time().hour() % 12 == 0 ? 12 : value.time().hour() % 12;
            m_texts << QString::number(hour).rightJustified(int(p.format.size()), u'0');
        } else {
            m_texts << displayLocale().toString(value, p.format);
        }
    }
    placeCaret(part);
}

void DateTyping::placeCaret(int part)
{
    m_part = std::clamp(part, 0, partCount() - 1);
    m_selected = true;
    m_allSelected = false;
    m_typedInPart.clear();
    m_partJustEntered = false;
    m_run.clear();
    m_runTexts = m_texts;
}

void DateTyping::selectAll()
{
    placeCaret(0);
    m_allSelected = true;
}

QString DateTyping::text() const
{
    QString text = m_literals.value(0);
    for (int i = 0; i < partCount(); ++i)
        text += m_texts.at(i) + m_literals.value(i + 1);
    return text;
}

int DateTyping::partStart(int part) const
{
    int start = 0;
    for (int i = 0; i < part; ++i)
        start += int(m_literals.at(i).size() + m_texts.at(i).size());
    return start + int(m_literals.at(part).size());
}

int DateTyping::partAt(int position) const
{
    int part = 0;
    for (int i = 1; i < partCount(); ++i)
        if (partStart(i) <= position)
            part = i;
    return part;
}

void DateTyping::settle()
{
    if (m_parts.at(m_part).kind != Kind::monthName)
        return;
    if (const int month = monthOf(m_texts.at(m_part)))
        m_texts[m_part] = monthName(month);
}

void DateTyping::moveOn()
{
    settle();
    m_partJustEntered = true;
    // The last part stays and goes on taking keys (Backspace goes back through what was typed).
    if (m_part + 1 >= partCount())
        return;
    ++m_part;
    m_selected = true;
    m_typedInPart.clear();
}

void DateTyping::type(QChar c)
{
    if (m_allSelected)
        placeCaret(0);
    m_run += c;
    if (!c.isLetterOrNumber()) {
        // A separator moves on to the next part, once.
        if (!m_partJustEntered)
            moveOn();
        return;
    }
    if (!typeIntoPart(c))
        typeMonthFromElsewhere(c);
}

bool DateTyping::typeIntoPart(QChar c)
{
    // Typing goes on in the part, or starts it over where the part takes no more (a full year
    // typed again, AM after PM).
    if (!m_selected && putInPart(m_typedInPart + c))
        return true;
    return putInPart(QString(c));
}

bool DateTyping::putInPart(const QString& typed)
{
    const Part& part = m_parts.at(m_part);
    bool full = false;
    QString shown = typed;
    if (part.kind == Kind::monthName && isLetters(typed)) {
        const QList<int> months = monthsStartingWith(typed);
        if (months.isEmpty())
            return false;
        full = months.size() == 1 && typed.size() >= monthName(months.first()).size();
        if (full)
            shown = monthName(months.first());
    } else if (part.kind == Kind::amPm) {
        const int amPm = amPmOf(typed);
        if (amPm < 0)
            return false;
        const QString text = amPm == 0 ? displayLocale().amText() : displayLocale().pmText();
        shown = part.format.at(0).isLower() ? text.toLower() : text;
        full = typed.size() >= text.size();
    } else {
        // A number: a month's, a day's, a year's, an hour's, a minute's.
        if (!isDigits(typed) || typed.size() > digitsOf(part.kind))
            return false;
        full = typed.size() == digitsOf(part.kind) || typed.toInt() * 10 > largestOf(part.kind);
        if (part.kind == Kind::monthName && full && monthOf(typed))
            shown = monthName(monthOf(typed));
    }
    m_texts[m_part] = shown;
    m_typedInPart = typed;
    m_selected = false;
    m_partJustEntered = false;
    if (full)
        moveOn();
    return true;
}

bool DateTyping::typeMonthFromElsewhere(QChar c)
{
    // A date typed from its start where the caret was on a later part (after a click there):
    // the letters typed so far are undone where they went and typed again at the month.
    const auto month = std::find_if(m_parts.cbegin(), m_parts.cend(),
                                    [](const Part& p) { return p.kind == Kind::monthName; });
    if (!c.isLetter() || month == m_parts.cend() || month - m_parts.cbegin() == m_part || !isLetters(m_run) ||
        monthsStartingWith(m_run).isEmpty())
        return false;
    const QString run = m_run;
    m_texts = m_runTexts;
    m_part = int(month - m_parts.cbegin());
    m_selected = true;
    m_typedInPart.clear();
    m_partJustEntered = false;
    for (const QChar typed : run)
        typeIntoPart(typed);
    return true;
}

void DateTyping::backspace()
{
    if (m_allSelected) {
        for (QString& text : m_texts)
            text.clear();
        placeCaret(0);
        m_selected = false;
        return;
    }
    if (m_selected) {
        // The selected part goes as a whole.
        m_texts[m_part].clear();
    } else if (m_texts.at(m_part).isEmpty() && m_part > 0) {
        // From an empty part, back into the one before it.
        --m_part;
        m_texts[m_part].chop(1);
    } else {
        // What was typed, rather than the month name it showed.
        if (!m_typedInPart.isEmpty())
            m_texts[m_part] = m_typedInPart;
        m_texts[m_part].chop(1);
    }
    m_typedInPart = m_texts.at(m_part);
    m_selected = false;
    m_partJustEntered = false;
    m_run.clear();
    m_runTexts = m_texts;
}

void DateTyping::clearPart()
{
    if (!m_allSelected)
        m_selected = true;
    backspace();
}

DateTyping::Reading DateTyping::read(const QDateTime& minimum, const QDateTime& maximum) const
{
    Reading out;
    int year = m_before.date().year();
    int month = m_before.date().month();
    int day = m_before.date().day();
    int hour = 0;
    int minute = 0;
    int second = 0;
    int amPm = -1;
    bool hasTime = false;
    for (int i = 0; i < partCount(); ++i) {
        const QString& text = m_texts.at(i);
        const Kind kind = m_parts.at(i).kind;
        if (kind == Kind::monthName) {
            month = monthOf(text);
            if (month == 0)
                return out;
            continue;
        }
        if (kind == Kind::amPm) {
            amPm = amPmOf(text);
            if (amPm < 0)
                return out;
            hasTime = true;
            continue;
        }
        if (!isDigits(text) || (kind == Kind::year ? text.size() != 4 : text.size() > 2))
            return out;
        const int number = text.toInt();
        switch (kind) {
        case Kind::month:
            month = number;
            break;
        case Kind::day:
            day = number;
            break;
        case Kind::year:
            year = number;
            break;
        case Kind::hour12:
        case Kind::hour24:
            hour = number;
            hasTime = true;
            break;
        case Kind::minute:
            minute = number;
            hasTime = true;
            break;
        case Kind::second:
            second = number;
            hasTime = true;
            break;
        case Kind::monthName:
        case Kind::amPm:
            break;
        }
    }

    out.state = Reading::State::impossible;
    const QDate date(year, month, day);
    if (!date.isValid())
        return out;
    QTime time = m_before.time();
    if (hasTime) {
        if (amPm >= 0) {
            if (hour < 1 || hour > 12)
                return out;
            hour = hour % 12 + (amPm == 1 ? 12 : 0);
        }
        time = QTime(hour, minute, second);
        if (!time.isValid())
            return out;
    }
    QDateTime value = m_before;
    value.setDate(date);
    value.setTime(time);
    // A local time the clocks skip (the hour a daylight-saving change leaves out) is no time.
    if (!value.isValid() || value.date() != date || value.time() != time)
        return out;
    out.value = value;
    out.state = value < minimum || value > maximum ? Reading::State::outOfRange : Reading::State::whole;
    return out;
}
