#pragma once

// The desktop's notification centre over D-Bus: the freedesktop.org Notifications service for
// the notifications themselves and the Unity launcher-entry signal for the application badge.
// There is no permission to ask on this desktop: notifications count as authorized while a
// notification service answers on the bus, and as denied while none does.

#include "platform/NotificationCenter.h"

#include <QDBusConnection>
#include <QHash>

#include <optional>

class FreedesktopNotificationsProxy;

// The application as the desktop knows it.
struct DesktopApplication {
    QString name;         // the sender the notifications name
    QString desktopEntry; // the id of its desktop entry: the entry's file name without ".desktop"
    QString icon;         // the icon of its notifications: an icon-theme name or an absolute path
};

class FreedesktopNotificationCenter : public NotificationCenter {
    Q_OBJECT
public:
    // Posts for `application` through the notification service on `bus`; the session bus unless
    // told otherwise.
    explicit FreedesktopNotificationCenter(const DesktopApplication& application,
                                           const QDBusConnection& bus = QDBusConnection::sessionBus(),
                                           QObject* parent = nullptr);
    ~FreedesktopNotificationCenter() override;

    void requestAuthorization(QObject* context, std::function<void(bool granted)> done) override;
    void authorizationStatus(QObject* context, std::function<void(NotificationAuthorization)> done) override;
    // Fails with the bus's error text when no notification service takes the request.
    void add(const NotificationRequest& request, QObject* context, Done done) override;
    // Broadcasts the count for the application's desktop entry ("application://<entry>.desktop")
    // to whichever dock or panel listens (none may); fails only when the bus refuses the signal.
    void setBadgeCount(int count, QObject* context, Done done) override;

private:
    struct Posted {
        QString identifier;
        QVariantMap userInfo;
        bool shown = false; // until the service reports it closed
    };

    void probe(QObject* context, std::function<void(NotificationAuthorization)> done);
    void onActionInvoked(uint id, const QString& actionKey);
    void onNotificationClosed(uint id, uint reason);

    DesktopApplication m_application;
    QDBusConnection m_bus;
    FreedesktopNotificationsProxy* m_proxy;
    // Whether the service renders markup in bodies; unknown until its capabilities are read.
    std::optional<bool> m_bodyMarkup;
    // The service's id of the latest notification of each identifier, so a repost replaces it.
    QHash<QString, uint> m_latestIds;
    // What each of those ids stands for.
    QHash<uint, Posted> m_posted;
};

// `text` with "&", "<" and ">" written as entities, for a body that the desktop reads as markup.
QString notificationMarkupEscaped(const QString& text);
