/*
 * Checks the shape with the regular expression before Decimal::fromText sees the text, so the
 * parser only receives plain unsigned digits.
 */
#include "audit/CreditsText.h"

#include <QRegularExpression>

std::optional<Decimal> parseCreditsText(const QString& text)
{
    static const QRegularExpression shape(QStringLiteral("^(?:[0-9]+(?:\\.[0-9]+)?|\\.[0-9]+)$"));
    const QString trimmed = text.trimmed();
    if (!shape.match(trimmed).hasMatch())
        return std::nullopt;
    const auto value = Decimal::fromText(trimmed);
    if (!value || value->isNegative())
        return std::nullopt;
    return value;
}
