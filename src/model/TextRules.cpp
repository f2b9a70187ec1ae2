#include "model/TextRules.h"

QString uuidText(const QUuid& id)
{
    return id.toString(QUuid::WithoutBraces).toUpper();
}

const QLocale& displayLocale()
{
    static const QLocale locale(QLocale::English, QLocale::UnitedStates);
    return locale;
}

const QCollator& localizedStandardCollator()
{
    static const QCollator collator = [] {
        QCollator c(displayLocale());
        c.setCaseSensitivity(Qt::CaseInsensitive);
        c.setNumericMode(true);
        return c;
    }();
    return collator;
}

QString abbreviatedDateText(const QDate& date)
{
    return displayLocale().toString(date, abbreviatedDateFormat);
}

QString abbreviatedDateText(const std::optional<QDateTime>& moment)
{
    if (!moment || !moment->isValid())
        return QStringLiteral("\u2014");
    return abbreviatedDateText(moment->toLocalTime().date());
}
