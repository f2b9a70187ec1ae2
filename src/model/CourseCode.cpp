#include "model/CourseCode.h"

#include <QChar>

namespace {

// Whether the code point at i starts with a letter or continues one (a combining mark after a
// letter belongs to it, as "É" written as E and a combining accent does); sets *size to its length.
bool isLetterAt(QStringView text, qsizetype i, bool afterLetter, qsizetype* size)
{
    char32_t cp = text[i].unicode();
    *size = 1;
    if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
        cp = QChar::surrogateToUcs4(text[i], text[i + 1]);
        *size = 2;
    }
    if (QChar::isLetter(cp))
        return true;
    return afterLetter && QChar::isMark(cp);
}

bool isSpaceOrTab(QChar c)
{
    return c == u' ' || c == u'\t';
}

} // namespace

QString normalizedCourseCode(QStringView code)
{
    // QString::trimmed() removes exactly the Unicode whitespace and newline characters.
    const QString cleaned = code.toString().trimmed().toUpper();
    const QStringView view(cleaned);

    qsizetype prefixEnd = 0;
    qsizetype size = 0;
    while (prefixEnd < view.size() && isLetterAt(view, prefixEnd, prefixEnd > 0, &size))
        prefixEnd += size;

    qsizetype restBegin = prefixEnd;
    qsizetype restEnd = view.size();
    while (restBegin < restEnd && isSpaceOrTab(view[restBegin]))
        ++restBegin;
    while (restEnd > restBegin && isSpaceOrTab(view[restEnd - 1]))
        --restEnd;

    if (prefixEnd == 0 || restBegin == restEnd)
        return cleaned;
    QString result = view.left(prefixEnd).toString();
    result += u' ';
    result += view.sliced(restBegin, restEnd - restBegin);
    return result;
}
