#include "model/TextRules.h"

QString uuidText(const QUuid& id)
{
    // Written directly: this runs for every id of every exported row.
    static constexpr char16_t digits[] = u"0123456789ABCDEF";
    QString out(36, Qt::Uninitialized);
    char16_t* p = reinterpret_cast<char16_t*>(out.data());
    const auto hex = [&p](quint64 value, int count) {
        for (int shift = 4 * (count - 1); shift >= 0; shift -= 4)
            *p++ = digits[(value >> shift) & 0xF];
    };
    hex(id.data1, 8);
    *p++ = u'-';
    hex(id.data2, 4);
    *p++ = u'-';
    hex(id.data3, 4);
    *p++ = u'-';
    hex((quint64(id.data4[0]) << 8) | id.data4[1], 4);
    *p++ = u'-';
    for (int i = 2; i < 8; ++i)
        hex(id.data4[i], 2);
    return out;
}

QString quotedName(const QString& name)
{
    return u"\u201C" + name + u"\u201D";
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
