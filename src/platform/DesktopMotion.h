#pragma once

#include <QString>
#include <QVariant>

#include <optional>

// The desktop's wish for less motion, read from the settings the desktop portal publishes
// (org.freedesktop.portal.Settings): GNOME's "enable-animations" switch and KDE's animation
// duration factor.
namespace DesktopMotion {

// What one published setting says: true = reduce motion, false = animate, none = the setting
// says nothing about motion (another key, or a value of an unexpected type).
std::optional<bool> reduceMotionFrom(const QString& settingsNamespace, const QString& key,
                                     const QVariant& value);

// Asks the portal on the session bus once, waiting at most timeoutMs for each answer. False when
// there is no portal, it does not answer in time, or no setting speaks of motion.
bool prefersReducedMotion(int timeoutMs = 250);

} // namespace DesktopMotion
