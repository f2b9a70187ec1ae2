#include "model/TextLimits.h"

#include "model/TextRules.h"

std::optional<QString> textLimitMessage(QStringView label, qsizetype limit, qsizetype length)
{
    if (length <= limit)
        return std::nullopt;
    return label.toString() + QStringLiteral(" can be at most ") + displayLocale().toString(qint64(limit)) +
           QStringLiteral(" characters.");
}

std::optional<QString> textLimitMessage(const TextFieldLimit& field, qsizetype length)
{
    if (length <= field.limit)
        return std::nullopt;
    return textLimitMessage(QString::fromUtf8(field.label.data(), qsizetype(field.label.size())), field.limit,
                            length);
}
