/*
 * Reads and writes typed settings through a fresh QSettings object for each call. Every reader
 * checks the stored value's type, or parses the text that ini files keep, and returns the
 * documented default when the check fails. Writers store the value as given, with no range checks.
 * Integer keys go through readInteger, and booleans go through readBool.
 */
#include "shell/AppSettings.h"

#include <QSettings>

namespace AppSettings {

namespace {

// A temporary object per call, so each read sees what the previous call's object wrote back when
// it was destroyed.
QSettings settings()
{
    return QSettings(QStringLiteral("Orvane"), QStringLiteral("Orvane"));
}

QString keyText(const char* key)
{
    return QString::fromLatin1(key);
}

// Examples: -1 or 4294967296 gives the fallback, and the text "34" gives 34.
quint32 readUInt32(const char* key, quint32 fallback)
{
    const auto value = readInteger(key);
    if (!value || *value < 0 || *value > qint64(0xFFFFFFFFu))
        return fallback;
    return quint32(*value);
}

} // namespace

// Text counts only as exactly "true" or "false", so "1" or "True" gives nothing.
std::optional<bool> readBool(const char* key)
{
    const QVariant value = settings().value(keyText(key));
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    if (value.typeId() == QMetaType::QString) {
        const QString text = value.toString();
        if (text == QLatin1String("true"))
            return true;
        if (text == QLatin1String("false"))
            return false;
    }
    return std::nullopt;
}

// Signed kinds are widened. An unsigned value above the qint64 maximum gives nothing. Text must
// parse wholly as a base-10 integer, so "2.5" gives nothing, as do doubles and every other type.
std::optional<qint64> readInteger(const char* key)
{
    const QVariant value = settings().value(keyText(key));
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return value.toLongLong();
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        if (value.toULongLong() > quint64(std::numeric_limits<qint64>::max()))
            return std::nullopt;
        return qint64(value.toULongLong());
    case QMetaType::QString: {
        bool ok = false;
        const qint64 number = value.toString().toLongLong(&ok);
        if (ok)
            return number;
        return std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

QString defaultAcademicCalendarURL()
{
    return QStringLiteral("https://registrar.halvern.edu/article/academic-calendar/");
}

QString advisorName()
{
    const QVariant value = settings().value(keyText(kAdvisorName));
    return value.typeId() == QMetaType::QString ? value.toString() : QString();
}

void setAdvisorName(const QString& name)
{
    settings().setValue(keyText(kAdvisorName), name);
}

QString academicCalendarURL()
{
    const QVariant value = settings().value(keyText(kAcademicCalendarURL));
    // Only a non-string value, or a missing one, falls back to the registrar default. A stored
    // string is returned unchecked.
    return value.typeId() == QMetaType::QString ? value.toString() : defaultAcademicCalendarURL();
}

void setAcademicCalendarURL(const QString& address)
{
    settings().setValue(keyText(kAcademicCalendarURL), address);
}

// Parsed strictly. A host is required, so an https address with an empty authority is rejected.
bool isHttpsAddress(const QString& address)
{
    const QUrl url(address, QUrl::StrictMode);
    return url.isValid() && url.scheme() == QLatin1String("https") && !url.host().isEmpty();
}

std::optional<QUrl> academicCalendarHttpsURL()
{
    const QString address = academicCalendarURL();
    if (!isHttpsAddress(address))
        return std::nullopt;
    return QUrl(address, QUrl::StrictMode);
}

// Examples: a stored 9 gives 3, and the text "2" gives 2.
int contactThresholdMonths()
{
    const auto value = storedContactThresholdMonths();
    if (!value || *value < kMinContactThresholdMonths || *value > kMaxContactThresholdMonths)
        return kDefaultContactThresholdMonths;
    return int(*value);
}

std::optional<qint64> storedContactThresholdMonths()
{
    return readInteger(kContactThresholdMonths);
}

void setContactThresholdMonths(int months)
{
    settings().setValue(keyText(kContactThresholdMonths), months);
}

// Examples: 1 gives "1 month", and 4 gives "4 months".
QString contactThresholdLabel(int months)
{
    return QString::number(months) + (months == 1 ? QStringLiteral(" month") : QStringLiteral(" months"));
}

bool globalQuickAddHotKeyEnabled()
{
    // On when unset, while the feature-tour flag and both update switches default to off.
    return readBool(kGlobalQuickAddHotKeyEnabled).value_or(true);
}

void setGlobalQuickAddHotKeyEnabled(bool enabled)
{
    settings().setValue(keyText(kGlobalQuickAddHotKeyEnabled), enabled);
}

quint32 globalQuickAddHotKeyCode()
{
    return readUInt32(kGlobalQuickAddHotKeyCode, kDefaultHotKeyCode);
}

quint32 globalQuickAddHotKeyModifiers()
{
    return readUInt32(kGlobalQuickAddHotKeyModifiers, kDefaultHotKeyModifiers);
}

void setGlobalQuickAddHotKey(quint32 keyCode, quint32 modifiers)
{
    // Both values are written through one settings object and stored as qint64, so readUInt32
    // reads them back as integers in range.
    QSettings s = settings();
    s.setValue(keyText(kGlobalQuickAddHotKeyCode), qint64(keyCode));
    s.setValue(keyText(kGlobalQuickAddHotKeyModifiers), qint64(modifiers));
}

bool hasSeenFeatureTour()
{
    return readBool(kHasSeenFeatureTour).value_or(false);
}

void setHasSeenFeatureTour(bool seen)
{
    settings().setValue(keyText(kHasSeenFeatureTour), seen);
}

QByteArray mainWindowGeometry()
{
    const QVariant value = settings().value(keyText(kMainWindowGeometry));
    return value.typeId() == QMetaType::QByteArray ? value.toByteArray() : QByteArray();
}

void setMainWindowGeometry(const QByteArray& geometry)
{
    settings().setValue(keyText(kMainWindowGeometry), geometry);
}

QString defaultUpdateFeedURL()
{
    return QStringLiteral("https://updates.orvane.app/feed.json");
}

QUrl updateFeedURL()
{
    // Any scheme is kept here. A strict parse of malformed text yields an invalid QUrl, which the
    // checker then refuses.
    const QVariant stored = settings().value(keyText(kUpdateFeedURL));
    return QUrl(stored.typeId() == QMetaType::QString ? stored.toString() : defaultUpdateFeedURL(),
                QUrl::StrictMode);
}

bool updateAutomaticallyChecks()
{
    return readBool(kUpdateAutomaticallyChecks).value_or(false);
}

void setUpdateAutomaticallyChecks(bool on)
{
    settings().setValue(keyText(kUpdateAutomaticallyChecks), on);
}

bool updateAutomaticallyDownloads()
{
    return readBool(kUpdateAutomaticallyDownloads).value_or(false);
}

void setUpdateAutomaticallyDownloads(bool on)
{
    settings().setValue(keyText(kUpdateAutomaticallyDownloads), on);
}

QDateTime updateLastCheck()
{
    // A missing or unconvertible value gives an invalid QDateTime, which the checker treats as
    // never checked.
    return settings().value(keyText(kUpdateLastCheck)).toDateTime();
}

void setUpdateLastCheck(const QDateTime& when)
{
    settings().setValue(keyText(kUpdateLastCheck), when);
}

} // namespace AppSettings
