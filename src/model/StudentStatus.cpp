#include "model/StudentStatus.h"

StudentStatusCategory studentStatusCategory(QStringView status)
{
    // trimmed() removes exactly the Unicode whitespace and newline characters.
    const QString text = status.trimmed().toString().toLower();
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
