#include "calendar/AcademicEvent.h"

#include "model/JsonReader.h"
#include "model/TextRules.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSettings>

#include <algorithm>
#include <cmath>

namespace {

const QString kSettingsKey = QStringLiteral("academicCalendarEvents");

// Dates are kept as seconds since 2001-01-01 00:00:00 UTC.
constexpr qint64 kReferenceEpochMSecs = 978307200000LL;
// Beyond this many seconds either way a stored date is not a calendar day (and would overflow).
constexpr double kMaxReferenceSeconds = 1e13;

const QString kId = QStringLiteral("id");
const QString kDate = QStringLiteral("date");
const QString kTitle = QStringLiteral("title");
const QString kSelected = QStringLiteral("selected");
const QString kSourceURL = QStringLiteral("sourceURL");
const QString kOriginalTitle = QStringLiteral("originalTitle");
const QString kOriginalDate = QStringLiteral("originalDate");

struct Rule {
    const char16_t* needle;
    const char* label;
};

constexpr Rule kCategoryRules[] = {
    {u"add/drop", "Add/drop"},           {u"withdrawal", "Withdrawal"}, {u"registration", "Registration"},
    {u"degree conferral", "Graduation"}, {u"graduation", "Graduation"}, {u"no classes", "Holiday or break"},
    {u"break", "Holiday or break"},      {u"first day", "Term dates"},  {u"last day", "Term dates"},
};

constexpr Rule kRegionRules[] = {
    {u"can:", "Canada"},
    {u"quellby only", "Canada"},
    {u"usa:", "United States"},
};

constexpr const char16_t* kKeyDateNeedles[] = {
    u"add/drop", u"withdrawal period", u"registration period", u"degree conferral", u"graduation application",
};

bool containsText(const QString& haystack, const char16_t* needle)
{
    return haystack.contains(QStringView(needle));
}

template<std::size_t N>
QString firstLabel(const QString& title, const Rule (&rules)[N], const char* otherwise)
{
    const QString lowered = title.toLower();
    for (const Rule& rule : rules) {
        if (containsText(lowered, rule.needle))
            return QString::fromLatin1(rule.label);
    }
    return QString::fromLatin1(otherwise);
}

double referenceSeconds(const QDateTime& moment)
{
    return double(moment.toMSecsSinceEpoch() - kReferenceEpochMSecs) / 1000.0;
}

std::optional<QDateTime> dateFromJson(const QJsonValue& value)
{
    if (!value.isDouble())
        return std::nullopt;
    const double seconds = value.toDouble();
    if (!std::isfinite(seconds) || std::fabs(seconds) > kMaxReferenceSeconds)
        return std::nullopt;
    return QDateTime::fromMSecsSinceEpoch(std::llround(seconds * 1000.0) + kReferenceEpochMSecs, Qt::UTC);
}

// The canonical 36-character form, 8-4-4-4-12 hexadecimal digits; either case.
std::optional<QUuid> uuidFromJson(const QJsonValue& value)
{
    static const QRegularExpression canonical(
        QStringLiteral("\\A[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}\\z"));
    if (!value.isString() || !canonical.match(value.toString()).hasMatch())
        return std::nullopt;
    return QUuid::fromString(value.toString());
}

std::optional<AcademicEvent> eventFromJson(const QJsonValue& value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    AcademicEvent event;

    const auto id = uuidFromJson(object.value(kId));
    const auto date = dateFromJson(object.value(kDate));
    const QJsonValue title = object.value(kTitle);
    const QJsonValue selected = object.value(kSelected);
    const QJsonValue source = object.value(kSourceURL);
    if (!id || !date || !title.isString() || !selected.isBool() || !source.isString())
        return std::nullopt;
    event.id = *id;
    event.date = *date;
    event.title = title.toString();
    event.selected = selected.toBool();
    event.sourceURL = source.toString();

    // An optional key may be missing or null; anything else must have the right type.
    const QJsonValue originalTitle = object.value(kOriginalTitle);
    if (originalTitle.isString())
        event.originalTitle = originalTitle.toString();
    else if (!originalTitle.isUndefined() && !originalTitle.isNull())
        return std::nullopt;
    const QJsonValue originalDate = object.value(kOriginalDate);
    if (!originalDate.isUndefined() && !originalDate.isNull()) {
        event.originalDate = dateFromJson(originalDate);
        if (!event.originalDate)
            return std::nullopt;
    }
    return event;
}

QSettings userSettings()
{
    return QSettings(QStringLiteral("Orvane"), QStringLiteral("Orvane"));
}

} // namespace

AcademicEvent AcademicEvent::fresh(const QDateTime& date, const QString& title, const QString& sourceURL)
{
    AcademicEvent event;
    event.id = QUuid::createUuid();
    event.date = date;
    event.title = title;
    event.selected = isKeyDate(title);
    event.sourceURL = sourceURL;
    return event;
}

QString AcademicEvent::category() const
{
    return firstLabel(title, kCategoryRules, "Other");
}

QString AcademicEvent::region() const
{
    return firstLabel(title, kRegionRules, "All regions");
}

bool AcademicEvent::isKeyDate(const QString& title)
{
    const QString lowered = title.toLower();
    return std::any_of(std::begin(kKeyDateNeedles), std::end(kKeyDateNeedles),
                       [&](const char16_t* needle) { return containsText(lowered, needle); });
}

void AcademicEvent::sortByDate(QList<AcademicEvent>& events)
{
    std::stable_sort(events.begin(), events.end(),
                     [](const AcademicEvent& a, const AcademicEvent& b) { return a.date < b.date; });
}

QByteArray AcademicEvent::encodeList(const QList<AcademicEvent>& events)
{
    QJsonArray array;
    for (const AcademicEvent& event : events) {
        QJsonObject object;
        object.insert(kId, uuidText(event.id));
        object.insert(kDate, referenceSeconds(event.date));
        object.insert(kTitle, event.title);
        object.insert(kSelected, event.selected);
        object.insert(kSourceURL, event.sourceURL);
        if (event.originalTitle)
            object.insert(kOriginalTitle, *event.originalTitle);
        if (event.originalDate)
            object.insert(kOriginalDate, referenceSeconds(*event.originalDate));
        array.append(object);
    }
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

std::optional<QList<AcademicEvent>> AcademicEvent::decodeList(const QByteArray& json)
{
    // Read one event at a time, as the text goes: a file is never held as a document, whatever
    // its shape, and an event keeps only its own keys (any other value is checked and dropped).
    static const QStringList keys{kId, kDate, kTitle, kSelected, kSourceURL, kOriginalTitle, kOriginalDate};
    JsonReader reader(json);
    if (reader.peek() != JsonReader::Kind::array)
        return std::nullopt;
    QList<AcademicEvent> events;
    bool readable = true;
    reader.beginArray();
    while (reader.nextElement()) {
        if (!readable || reader.peek() != JsonReader::Kind::object) {
            reader.skip();
            readable = false;
            continue;
        }
        QJsonObject object;
        reader.beginObject();
        while (const std::optional<QString> key = reader.nextKey()) {
            if (keys.contains(*key))
                object.insert(*key, reader.readShallow());
            else
                reader.skip();
        }
        auto event = eventFromJson(object);
        if (event)
            events.append(std::move(*event));
        else
            readable = false;
    }
    if (!reader.finish() || !readable)
        return std::nullopt;
    return events;
}

QList<AcademicEvent> AcademicEvent::loadSaved()
{
    const QVariant stored = userSettings().value(kSettingsKey);
    if (stored.typeId() != QMetaType::QByteArray)
        return {};
    return decodeList(stored.toByteArray()).value_or(QList<AcademicEvent>());
}

Result<void, QString> AcademicEvent::saveAll(const QList<AcademicEvent>& events)
{
    const bool encodable = std::all_of(events.begin(), events.end(), [](const AcademicEvent& event) {
        return event.date.isValid() && (!event.originalDate || event.originalDate->isValid());
    });
    if (!encodable)
        return fail(
            QStringLiteral("The data couldn\u2019t be written because it isn\u2019t in the correct format."));

    QSettings settings = userSettings();
    const QVariant previous = settings.value(kSettingsKey);
    settings.setValue(kSettingsKey, encodeList(events));
    settings.sync();
    if (settings.status() != QSettings::NoError) {
        if (previous.isValid())
            settings.setValue(kSettingsKey, previous);
        else
            settings.remove(kSettingsKey);
        return fail(QStringLiteral("The academic calendar couldn\u2019t be saved to your settings file."));
    }
    return {};
}

size_t qHash(const AcademicEvent& event, size_t seed) noexcept
{
    const auto combine = [&seed](size_t hash) { seed ^= hash + 0x9e3779b9 + (seed << 6) + (seed >> 2); };
    combine(qHash(event.id));
    combine(qHash(event.date));
    combine(qHash(event.title));
    combine(qHash(event.selected));
    combine(qHash(event.sourceURL));
    combine(qHash(event.originalTitle.has_value()));
    if (event.originalTitle)
        combine(qHash(*event.originalTitle));
    combine(qHash(event.originalDate.has_value()));
    if (event.originalDate)
        combine(qHash(*event.originalDate));
    return seed;
}
