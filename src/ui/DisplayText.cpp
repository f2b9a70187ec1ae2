#include "ui/DisplayText.h"

QString displayText(const QString& text)
{
    if (text.size() <= maxDisplayedCharacters)
        return text;
    qsizetype cut = maxDisplayedCharacters - 1; // room for the ellipsis
    if (text.at(cut - 1).isHighSurrogate())
        --cut;
    return text.left(cut) + u'\u2026';
}
