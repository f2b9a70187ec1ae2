#pragma once

// An in-process notification centre for tests: it records what is posted and the badge, answers
// with a chosen authorization, can refuse chosen requests, and simulates the user choosing a
// notification. Like the desktop's, it answers every call on a later event-loop turn, and it
// accepts posts and badge counts only while posting is allowed.

#include "platform/NotificationCenter.h"

#include <QList>
#include <QSet>

#include <optional>

class FakeNotificationCenter : public NotificationCenter {
    Q_OBJECT
public:
    explicit FakeNotificationCenter(QObject* parent = nullptr)
        : NotificationCenter(parent)
    {}

    void requestAuthorization(QObject* context, std::function<void(bool granted)> done) override;
    void authorizationStatus(QObject* context, std::function<void(NotificationAuthorization)> done) override;
    void add(const NotificationRequest& request, QObject* context, Done done) override;
    void setBadgeCount(int count, QObject* context, Done done) override;

    // The current status; notDetermined at first.
    NotificationAuthorization authorization() const { return m_authorization; }
    void setAuthorization(NotificationAuthorization status) { m_authorization = status; }
    // What a request turns a notDetermined status into (authorized unless told otherwise); a
    // status already decided stays as it is.
    void setRequestAnswer(NotificationAuthorization status) { m_requestAnswer = status; }
    // Requests with these identifiers are refused with an error.
    void setRefusedIdentifiers(const QSet<QString>& identifiers) { m_refused = identifiers; }

    int authorizationRequestCount() const { return m_authorizationRequests; }
    // Every request handed to add(), accepted or not, in order.
    const QList<NotificationRequest>& requests() const { return m_requests; }
    // The requests the centre accepted, in order.
    const QList<NotificationRequest>& posts() const { return m_posts; }
    // The badge count last accepted; none while it was never set.
    std::optional<int> badgeCount() const { return m_badge; }

    // Simulates the user choosing the latest accepted notification with `identifier`: emits
    // notificationChosen with its user info. False (and nothing emitted) when there is none.
    bool choose(const QString& identifier);
    // Simulates the desktop reporting a choice with exactly this user info.
    void choose(const QString& identifier, const QVariantMap& userInfo)
    {
        emit notificationChosen(identifier, userInfo);
    }

private:
    NotificationAuthorization m_authorization = NotificationAuthorization::notDetermined;
    NotificationAuthorization m_requestAnswer = NotificationAuthorization::authorized;
    QSet<QString> m_refused;
    int m_authorizationRequests = 0;
    QList<NotificationRequest> m_requests;
    QList<NotificationRequest> m_posts;
    std::optional<int> m_badge;
};
