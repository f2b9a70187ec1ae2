#include "platform/ICalendarFiles.h"

#include <QDir>
#include <QSaveFile>

#include <libical/ical.h>

namespace ICalendarFiles {

namespace {

struct ComponentDeleter {
    void operator()(icalcomponent* component) const { icalcomponent_free(component); }
};
using Component = std::unique_ptr<icalcomponent, ComponentDeleter>;

// The text as a strict reader must get it back: a CR LF pair or a lone CR becomes a line break
// (LF, which libical writes escaped), and every other control character but TAB, which RFC 5545
// does not allow in a text value (NUL would also cut the text short), is left out.
QByteArray textValue(const QString& text)
{
    QString clean;
    clean.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c == u'\r') {
            clean += u'\n';
            if (i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
        } else if (c == u'\n' || c == u'\t' || (c >= 0x20 && c != 0x7F)) {
            clean += QChar(c);
        }
    }
    return clean.toUtf8();
}

icaltimetype dateValue(QDate day)
{
    icaltimetype value = icaltime_null_date();
    value.year = day.year();
    value.month = day.month();
    value.day = day.day();
    return value;
}

icaltimetype utcValue(const QDateTime& moment)
{
    return icaltime_from_timet_with_zone(moment.toSecsSinceEpoch(), 0, icaltimezone_get_utc_timezone());
}

icaltimetype floatingMinute(const QDateTime& moment)
{
    const QDateTime local = moment.toLocalTime();
    icaltimetype value = icaltime_null_time();
    value.year = local.date().year();
    value.month = local.date().month();
    value.day = local.date().day();
    value.hour = local.time().hour();
    value.minute = local.time().minute();
    value.second = 0;
    return value;
}

Component calendarWith(icalcomponent* item)
{
    Component calendar(icalcomponent_new(ICAL_VCALENDAR_COMPONENT));
    icalcomponent_add_property(calendar.get(), icalproperty_new_version("2.0"));
    icalcomponent_add_property(calendar.get(),
                               icalproperty_new_prodid("-//Orvane//Orvane " ORVANE_VERSION "//EN"));
    icalcomponent_add_component(calendar.get(), item);
    return calendar;
}

void addCommon(icalcomponent* component, const Item& item)
{
    icalcomponent_add_property(component, icalproperty_new_uid(item.uid.toUtf8().constData()));
    icalcomponent_add_property(component, icalproperty_new_dtstamp(utcValue(item.stamp)));
    icalcomponent_add_property(component, icalproperty_new_summary(textValue(item.title).constData()));
}

void addNotes(icalcomponent* component, const Item& item)
{
    if (!item.notes.isEmpty())
        icalcomponent_add_property(component,
                                   icalproperty_new_description(textValue(item.notes).constData()));
}

// Content lines folded at 75 octets, each continuation starting with one space, and never inside
// a UTF-8 sequence. Takes unfolded lines ending in CR LF.
QByteArray folded(const QByteArray& unfolded)
{
    constexpr qsizetype limit = 75;
    QByteArray out;
    out.reserve(unfolded.size() + unfolded.size() / 32);
    qsizetype lineStart = 0;
    while (lineStart < unfolded.size()) {
        qsizetype lineEnd = unfolded.indexOf("\r\n", lineStart);
        if (lineEnd < 0)
            lineEnd = unfolded.size();
        qsizetype at = lineStart;
        qsizetype room = limit;
        while (lineEnd - at > room) {
            qsizetype cut = at + room;
            while (cut > at && (quint8(unfolded[cut]) & 0xC0) == 0x80)
                --cut; // back to the first byte of the sequence
            out += unfolded.mid(at, cut - at);
            out += "\r\n ";
            at = cut;
            room = limit - 1;
        }
        out += unfolded.mid(at, lineEnd - at);
        out += "\r\n";
        lineStart = lineEnd + 2;
    }
    return out;
}

QByteArray text(const Component& calendar)
{
    char* buffer = icalcomponent_as_ical_string_r(calendar.get());
    QByteArray data(buffer);
    icalmemory_free_buffer(buffer);
    // libical's own folding can split a UTF-8 sequence, or put its fold between a CR and an LF
    // of the text: undo it (a content line never starts with a space) and fold again.
    data.replace("\r\n ", "");
    return folded(data);
}

} // namespace

QByteArray allDayEvent(const Item& item, QDate day)
{
    icalcomponent* event = icalcomponent_new(ICAL_VEVENT_COMPONENT);
    addCommon(event, item);
    icalcomponent_add_property(event, icalproperty_new_dtstart(dateValue(day)));
    icalcomponent_add_property(event, icalproperty_new_dtend(dateValue(day.addDays(1))));
    addNotes(event, item);
    return text(calendarWith(event));
}

QByteArray todo(const Item& item, const std::optional<QDateTime>& due)
{
    icalcomponent* todo = icalcomponent_new(ICAL_VTODO_COMPONENT);
    addCommon(todo, item);
    addNotes(todo, item);
    if (due)
        icalcomponent_add_property(todo, icalproperty_new_due(floatingMinute(*due)));
    icalcomponent_add_property(todo, icalproperty_new_status(ICAL_STATUS_NEEDSACTION));
    return text(calendarWith(todo));
}

QString writeItem(const QString& folder, const QString& uid, const QByteArray& data)
{
    QSaveFile file(QDir(folder).filePath(uid + QStringLiteral(".ics")));
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    if (file.write(data) != data.size()) {
        const QString error = file.errorString();
        file.cancelWriting();
        return error;
    }
    if (!file.commit())
        return file.errorString();
    return {};
}

} // namespace ICalendarFiles
