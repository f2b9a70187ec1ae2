#include "sops/ProgramSOPValues.h"

#include "model/ProgramSOP.h"

#include <QRegularExpression>

namespace ProgramSOPValues {

namespace {

bool isLineBreak(QChar c)
{
    switch (c.unicode()) {
    case 0x000A: // LF
    case 0x000B: // VT
    case 0x000C: // FF
    case 0x000D: // CR
    case 0x0085: // NEL
    case 0x2028: // LINE SEPARATOR
    case 0x2029: // PARAGRAPH SEPARATOR
        return true;
    default:
        return false;
    }
}

} // namespace

QStringList steps(const QString& stepsText)
{
    // Pieces are never empty between adjacent breaks, so a CR LF pair needs no special case.
    QStringList out;
    qsizetype start = 0;
    const auto take = [&](qsizetype end) {
        // QString::trimmed() strips exactly the Unicode white space; pieces hold no line break.
        const QString piece = stepsText.mid(start, end - start).trimmed();
        if (!piece.isEmpty())
            out.append(piece);
    };
    for (qsizetype i = 0; i < stepsText.size(); ++i) {
        if (isLineBreak(stepsText.at(i))) {
            take(i);
            start = i + 1;
        }
    }
    take(stepsText.size());
    return out;
}

QStringList steps(const ProgramSOP& sop)
{
    return steps(sop.stepsText());
}

std::optional<QUrl> resolvedURL(const QString& url)
{
    const QString text = url.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    QUrl parsed(text, QUrl::StrictMode);
    if (!parsed.isValid() || parsed.scheme().isEmpty())
        return std::nullopt;
    return parsed;
}

std::optional<QUrl> resolvedURL(const ProgramSOP& sop)
{
    return resolvedURL(sop.url());
}

bool opensWithoutAsking(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return scheme == u"http" || scheme == u"https" || scheme == u"mailto";
}

QString sopDateText(const QDateTime& moment)
{
    return moment.toLocalTime().date().toString(Qt::ISODate);
}

std::optional<QDateTime> parseSOPDate(QStringView text)
{
    static const QRegularExpression internetDateTime(
        QStringLiteral(R"(^\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}(Z|[+-]\d{2}:\d{2})$)"));
    static const QRegularExpression dayOnly(QStringLiteral(R"(^(\d{4})-(\d{1,2})-(\d{1,2})$)"));

    const QString trimmed = text.trimmed().toString();
    if (trimmed.isEmpty())
        return std::nullopt;
    if (internetDateTime.match(trimmed).hasMatch()) {
        const QDateTime moment = QDateTime::fromString(trimmed, Qt::ISODate);
        if (moment.isValid())
            return moment;
        return std::nullopt;
    }
    if (const auto m = dayOnly.match(trimmed); m.hasMatch()) {
        const QDate day(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
        if (day.isValid())
            return day.startOfDay(); // local midnight, or the day's first moment when midnight is skipped
    }
    return std::nullopt;
}

} // namespace ProgramSOPValues
