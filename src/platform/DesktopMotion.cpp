/*
 * Finds out whether the desktop asks for reduced motion, through the portal's Settings Read method
 * on the session bus. prefersReducedMotion asks about each entry of motionSettings in order with a
 * blocking call, and the first reply that reduceMotionFrom can read decides the answer; a later
 * entry is asked only when the earlier ones fail or say nothing about motion. With no session bus
 * or no usable reply the answer is false, which means animate.
 */
#include "platform/DesktopMotion.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>

namespace DesktopMotion {

namespace {

struct Setting {
    const char* settingsNamespace;
    const char* key;
};

// Order matters: the GNOME switch is asked about first, and the KDE factor only when the switch
// gives no answer.
constexpr Setting motionSettings[] = {
    {"org.gnome.desktop.interface", "enable-animations"},
    {"org.kde.kdeglobals.KDE", "AnimationDurationFactor"},
};

// The portal wraps the value in one or two variants, depending on its version.
QVariant unwrapped(QVariant value)
{
    // The loop removes every layer of wrapping, so a value inside one variant and a value inside
    // two both come out bare.
    while (value.canConvert<QDBusVariant>() && value.userType() == qMetaTypeId<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    return value;
}

} // namespace

std::optional<bool> reduceMotionFrom(const QString& settingsNamespace, const QString& key,
                                     const QVariant& value)
{
    const QVariant v = unwrapped(value);
    if (settingsNamespace == QLatin1String(motionSettings[0].settingsNamespace) &&
        key == QLatin1String(motionSettings[0].key)) {
        if (v.typeId() != QMetaType::Bool)
            return std::nullopt;
        // The setting enables animations, so false means motion should be reduced.
        return !v.toBool();
    }
    if (settingsNamespace == QLatin1String(motionSettings[1].settingsNamespace) &&
        key == QLatin1String(motionSettings[1].key)) {
        bool ok = false;
        const double factor = v.toDouble(&ok);
        // A bool is refused even though it converts to a number, because true would otherwise pass
        // as a factor of 1.
        if (!ok || v.typeId() == QMetaType::Bool)
            return std::nullopt;
        // A factor of 0 or less turns animation off; a factor such as 0.5 only makes animations
        // shorter and so returns false.
        return factor <= 0;
    }
    return std::nullopt;
}

bool prefersReducedMotion(int timeoutMs)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    for (const Setting& setting : motionSettings) {
        QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.portal.Desktop"),
                                                           QStringLiteral("/org/freedesktop/portal/desktop"),
                                                           QStringLiteral("org.freedesktop.portal.Settings"),
                                                           QStringLiteral("Read"));
        call << QString::fromLatin1(setting.settingsNamespace) << QString::fromLatin1(setting.key);
        // The timeout applies to each call, so with the default and both settings unanswered the
        // wait can reach 2 × 250 = 500 ms.
        const QDBusMessage reply = bus.call(call, QDBus::Block, timeoutMs);
        // An error reply or a reply with no arguments moves on to the next setting rather than
        // ending the search.
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
            continue;
        const auto reduce = reduceMotionFrom(QString::fromLatin1(setting.settingsNamespace),
                                             QString::fromLatin1(setting.key), reply.arguments().first());
        if (reduce)
            return *reduce;
    }
    return false;
}

} // namespace DesktopMotion
