#pragma once

// The desktop's notification centre as the application uses it: ask whether notifications may
// be shown, deliver one at once, keep the application badge at a count, and learn which
// notification the user chose. FreedesktopNotificationCenter is the desktop's; the fake
// stands in for it in tests.

#include "model/Result.h"

#include <QObject>
#include <QString>
#include <QVariantMap>

#include <functional>

// Whether notifications may be posted. Posting is allowed while authorized or provisional.
enum class NotificationAuthorization { notDetermined, denied, authorized, provisional };

inline bool allowsPosting(NotificationAuthorization status)
{
    return status == NotificationAuthorization::authorized ||
           status == NotificationAuthorization::provisional;
}

// One notification, delivered at once. Posting again with the same identifier replaces the
// earlier one where the desktop supports it. `userInfo` comes back unchanged when the user
// chooses the notification.
struct NotificationRequest {
    QString identifier;
    QString title; // plain text
    QString body;  // plain text; the centre escapes it where the desktop renders markup
    QVariantMap userInfo;
    bool playsSound = true; // the desktop's default notification sound
};

class NotificationCenter : public QObject {
    Q_OBJECT
public:
    using Done = std::function<void(Result<void>)>;

    explicit NotificationCenter(QObject* parent = nullptr)
        : QObject(parent)
    {}

    // Every call below answers exactly once through its callback, later from the event loop
    // (never inside the call itself), in the thread of `context` (the centre itself when null).
    // When `context` is destroyed before the answer arrives, the callback is dropped. None of
    // them blocks.

    // Asks for permission to show alerts, play sounds and set the badge; answers whether
    // posting is now allowed.
    virtual void requestAuthorization(QObject* context, std::function<void(bool granted)> done) = 0;
    // Answers the current authorization status.
    virtual void authorizationStatus(QObject* context,
                                     std::function<void(NotificationAuthorization)> done) = 0;
    // Delivers `request` at once; answers an error text when the centre did not accept it.
    virtual void add(const NotificationRequest& request, QObject* context, Done done) = 0;
    // Shows `count` on the application's badge (0 hides it); answers an error text when the
    // desktop could not be told.
    virtual void setBadgeCount(int count, QObject* context, Done done) = 0;

signals:
    // The user chose a notification posted by this centre (its default action).
    void notificationChosen(const QString& identifier, const QVariantMap& userInfo);

protected:
    // Runs `answer` on the next event-loop turn in `context`'s thread, unless `context` is gone.
    template<typename F> void answerLater(QObject* context, F&& answer)
    {
        QMetaObject::invokeMethod(context ? context : this, std::forward<F>(answer), Qt::QueuedConnection);
    }
};
