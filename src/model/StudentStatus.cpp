#include "model/StudentStatus.h"

#include <algorithm>

StudentStatusCategory studentStatusCategory(QStringView status)
{
    // trimmed() removes exactly the Unicode whitespace and newline characters.
    const QStringView trimmed = status.trimmed();
    // Plain ASCII (nearly every status) is compared without making a lower-case copy; for it,
    // comparing case-insensitively is comparing the lower-case texts.
    if (std::all_of(trimmed.begin(), trimmed.end(), [](QChar c) { return c.unicode() < 0x80; })) {
        const auto is = [trimmed](const char* name) {
            return trimmed.compare(QLatin1StringView(name), Qt::CaseInsensitive) == 0;
        };
        if (trimmed.isEmpty())
            return StudentStatusCategory::blank;
        if (is("enrolled") || is("active") || is("currently enrolled"))
            return StudentStatusCategory::enrolled;
        if (is("graduated"))
            return StudentStatusCategory::graduated;
        if (is("withdrew") || is("withdrawn"))
            return StudentStatusCategory::withdrawn;
        return StudentStatusCategory::other;
    }
    const QString text = trimmed.toString().toLower();
    if (text.isEmpty())
        return StudentStatusCategory::blank;
    if (text == u"enrolled" || text == u"active" || text == u"currently enrolled")
        return StudentStatusCategory::enrolled;
    if (text == u"graduated")
        return StudentStatusCategory::graduated;
    if (text == u"withdrew" || text == u"withdrawn")
        return StudentStatusCategory::withdrawn;
    return StudentStatusCategory::other;
}

bool StudentStatusFilter::matches(QStringView studentStatus) const
{
    switch (m_kind) {
    case Kind::currentlyEnrolled:
        return studentStatusCategory(studentStatus) == StudentStatusCategory::enrolled;
    case Kind::all:
        return true;
    case Kind::status:
        return studentStatus == m_text;
    }
    return false;
}
