#include "model/CampusInference.h"

#include <QChar>
#include <QString>

#include <optional>

namespace {

bool isWordCharacter(char32_t cp)
{
    return cp == U'_' || QChar::isLetterOrNumber(cp);
}

// The code point that ends just before position i, or none at the start.
std::optional<char32_t> codePointBefore(QStringView text, qsizetype i)
{
    if (i <= 0)
        return std::nullopt;
    const QChar last = text[i - 1];
    if (last.isLowSurrogate() && i >= 2 && text[i - 2].isHighSurrogate())
        return QChar::surrogateToUcs4(text[i - 2], last);
    return last.unicode();
}

std::optional<char32_t> codePointAt(QStringView text, qsizetype i)
{
    if (i >= text.size())
        return std::nullopt;
    const QChar first = text[i];
    if (first.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
        return QChar::surrogateToUcs4(first, text[i + 1]);
    return first.unicode();
}

// Whether word occurs in text with a word boundary on both sides (Unicode letters and numbers
// and the underscore are word characters).
bool containsWholeWord(QStringView text, QStringView word)
{
    for (qsizetype at = text.indexOf(word); at >= 0; at = text.indexOf(word, at + 1)) {
        const auto before = codePointBefore(text, at);
        const auto after = codePointAt(text, at + word.size());
        if ((!before || !isWordCharacter(*before)) && (!after || !isWordCharacter(*after)))
            return true;
    }
    return false;
}

} // namespace

Campus inferCampus(QStringView text)
{
    const QString lower = text.toString().toLower();
    if (lower.contains(u"quellby"))
        return Campus::quellby;
    if (lower.contains(u"marrisford"))
        return Campus::marrisford;
    if (containsWholeWord(lower, u"tovanne"))
        return Campus::tovanne;
    if (containsWholeWord(lower, u"sarnholt"))
        return Campus::sarnholt;
    if (containsWholeWord(lower, u"online"))
        return Campus::online;
    return Campus::unknown;
}
