/*
 * Implements NotificationCenter in memory for tests. Each call updates the recorded state at once,
 * then reports its outcome through answerLater, so the lists already show a call before its done
 * runs. Posts and badge counts are accepted only while allowsPosting holds for the current
 * authorization, and refused identifiers fail even then. choose replays a stored post as
 * notificationChosen.
 */
#include "platform/FakeNotificationCenter.h"

#include <algorithm>

namespace {
const QString notAllowed = QStringLiteral("Notifications are not allowed.");
}

void FakeNotificationCenter::requestAuthorization(QObject* context, std::function<void(bool granted)> done)
{
    ++m_authorizationRequests;
    // Only an undecided status changes; a status set to denied stays denied however often
    // authorization is requested.
    if (m_authorization == NotificationAuthorization::notDetermined)
        m_authorization = m_requestAnswer;
    // granted is computed now, so a setAuthorization made before the answer arrives does not
    // change it.
    answerLater(context,
                [granted = allowsPosting(m_authorization), done = std::move(done)] { done(granted); });
}

void FakeNotificationCenter::authorizationStatus(QObject* context,
                                                 std::function<void(NotificationAuthorization)> done)
{
    answerLater(context, [status = m_authorization, done = std::move(done)] { done(status); });
}

void FakeNotificationCenter::add(const NotificationRequest& request, QObject* context, Done done)
{
    m_requests.append(request);
    QString error;
    // A disallowed status is reported before a refused identifier; either way the request is
    // already in m_requests but never in m_posts.
    if (!allowsPosting(m_authorization))
        error = notAllowed;
    else if (m_refused.contains(request.identifier))
        error = QStringLiteral("The request was refused.");
    else
        m_posts.append(request);
    answerLater(context, [error, done = std::move(done)] {
        if (error.isEmpty())
            done({});
        else
            done(fail(error));
    });
}

void FakeNotificationCenter::setBadgeCount(int count, QObject* context, Done done)
{
    const bool allowed = allowsPosting(m_authorization);
    if (allowed)
        m_badge = count;
    answerLater(context, [allowed, done = std::move(done)] {
        if (allowed)
            done({});
        else
            done(fail(notAllowed));
    });
}

bool FakeNotificationCenter::choose(const QString& identifier)
{
    // Searching from the back finds the most recent post when an identifier was posted more than
    // once.
    const auto latest =
        std::find_if(m_posts.crbegin(), m_posts.crend(),
                     [&](const NotificationRequest& request) { return request.identifier == identifier; });
    if (latest == m_posts.crend())
        return false;
    emit notificationChosen(latest->identifier, latest->userInfo);
    return true;
}
