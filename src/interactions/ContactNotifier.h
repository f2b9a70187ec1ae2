#pragma once

// The hourly contact check-in: posts "Contact check-in due" for every currently enrolled
// student who is overdue for contact and was not yet notified for the current due date, keeps
// the application badge at the number of overdue enrolled students, and opens the student
// whose notification the advisor chooses. Lives on the main thread for the whole run.

#include "platform/NotificationCenter.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QUuid>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

class AppNavigation;
class ModelContext;
class Student;

class ContactNotifier : public QObject {
    Q_OBJECT
public:
    // navigation is written when a notification is chosen; it must outlive the notifier. center
    // (not taken over) is where notifications go; none means notifications are not authorized.
    explicit ContactNotifier(AppNavigation* navigation, NotificationCenter* center = nullptr,
                             QObject* parent = nullptr);
    ~ContactNotifier() override;

    // Replaces the notification centre (not taken over) and follows the choices made in it.
    void setNotificationCenter(NotificationCenter* center);
    NotificationCenter* notificationCenter() const { return m_center; }

    // Asks the centre for permission to show alerts, play sounds and set the badge. The answer
    // is not used; finished runs once it has come (at once without a centre).
    void requestAuthorization(std::function<void()> finished);

    // One check of context at now. Asynchronous: it waits for the centre between students, and
    // each student's contact status is computed when the check reaches that student, so edits
    // made meanwhile are seen and a student deleted meanwhile is skipped. A posted student gets
    // its notified due date recorded; the context is saved at the end whether or not posting is
    // allowed. Errors are dropped. finished runs exactly once, when the check is over (not when
    // the context or the notifier is destroyed first). A call made while a check is running
    // waits for that one and then runs.
    void refresh(ModelContext* context, const QDateTime& now, std::function<void()> finished = {});
    bool isRefreshing() const { return m_run != nullptr; }

    // What a chosen notification does: when userInfo holds "studentID" as the text of a UUID,
    // selects the Students section and then that student; otherwise nothing changes.
    void openChosen(const QVariantMap& userInfo);

    // The notification for an overdue student at a threshold of months.
    static NotificationRequest checkInNotification(const Student& student, int thresholdMonths);
    // "contact-" followed by the upper-case id text.
    static QString notificationIdentifier(const QUuid& studentID);

private:
    struct Run;

    void startRun(std::shared_ptr<Run> run);
    void next(const std::shared_ptr<Run>& run);
    void finishRun(const std::shared_ptr<Run>& run);

    AppNavigation* m_navigation;
    QPointer<NotificationCenter> m_center;
    QMetaObject::Connection m_chosenConnection;
    std::shared_ptr<Run> m_run;
    QList<std::shared_ptr<Run>> m_queue;
};
