/*
 * Posts a "Contact check-in due" notification for each enrolled student whose contact is overdue.
 * When a notification is chosen, it opens the Students section on that student. refresh() starts a
 * run at once or queues it behind the current one. startRun() collects the student ids, then asks
 * the centre for authorization. next() walks the ids and waits for each posting callback before
 * taking the next student. At the end it sets the badge when posting is allowed, and finishRun()
 * saves, calls finished, and starts the next queued run. A shared_ptr to the Run, captured by each
 * callback, keeps the run alive across those asynchronous steps.
 */
#include "interactions/ContactNotifier.h"
#include "model/TextRules.h"

#include "interactions/ContactStatus.h"
#include "model/ModelContext.h"
#include "model/Student.h"
#include "model/StudentStatus.h"
#include "shell/AppNavigation.h"

#include <QCalendar>
#include <QRegularExpression>

namespace {

// The same key is written by checkInNotification() and read by chosenStudentID().
const QString studentIDKey = QStringLiteral("studentID");

// The id in a notification's user info: only the plain 8-4-4-4-12 text of a UUID, in either case.
std::optional<QUuid> chosenStudentID(const QVariantMap& userInfo)
{
    // A missing key or a value that is not a string gives no id.
    const auto value = userInfo.constFind(studentIDKey);
    if (value == userInfo.cend() || value->typeId() != QMetaType::QString)
        return std::nullopt;
    // Anchored with \A and \z, so braces or surrounding text are rejected. For example, "{…}" does
    // not match.
    static const QRegularExpression uuidPattern(
        QStringLiteral("\\A[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}\\z"));
    const QString text = value->toString();
    if (!uuidPattern.match(text).hasMatch())
        return std::nullopt;
    return QUuid::fromString(text);
}

} // namespace

// context is a QPointer, so it reads as null once the context is destroyed. index is the position
// of the next id to check, and overdueCount becomes the badge number.
struct ContactNotifier::Run {
    QPointer<ModelContext> context;
    QDateTime now;
    std::function<void()> finished;
    QList<QUuid> studentIDs;
    qsizetype index = 0;
    int overdueCount = 0;
    bool postingAllowed = false;
};

ContactNotifier::ContactNotifier(AppNavigation* navigation, NotificationCenter* center, QObject* parent)
    : QObject(parent)
    , m_navigation(navigation)
{
    setNotificationCenter(center);
}

ContactNotifier::~ContactNotifier() = default;

void ContactNotifier::setNotificationCenter(NotificationCenter* center)
{
    // The previous centre's connection is dropped first, so only the current centre's choices are
    // handled.
    disconnect(m_chosenConnection);
    m_center = center;
    if (center) {
        m_chosenConnection =
            connect(center, &NotificationCenter::notificationChosen, this,
                    [this](const QString&, const QVariantMap& userInfo) { openChosen(userInfo); });
    }
}

void ContactNotifier::requestAuthorization(std::function<void()> finished)
{
    // With no centre, finished runs at once.
    if (!m_center) {
        if (finished)
            finished();
        return;
    }
    // The granted flag is ignored; finished runs either way.
    m_center->requestAuthorization(this, [finished = std::move(finished)](bool) {
        if (finished)
            finished();
    });
}

QString ContactNotifier::notificationIdentifier(const QUuid& studentID)
{
    return QStringLiteral("contact-") + uuidText(studentID);
}

NotificationRequest ContactNotifier::checkInNotification(const Student& student, int thresholdMonths)
{
    NotificationRequest request;
    request.identifier = notificationIdentifier(student.id());
    request.title = QStringLiteral("Contact check-in due");
    // Plain text: the centre escapes it where the desktop reads bodies as markup.
    request.body = student.fullName() + QStringLiteral(" has had no qualifying contact for over ") +
                   QString::number(thresholdMonths) + QStringLiteral(" month") +
                   (thresholdMonths == 1 ? QString() : QStringLiteral("s")) + QStringLiteral(".");
    // The id text stored here is what openChosen() parses back.
    request.userInfo = {{studentIDKey, uuidText(student.id())}};
    request.playsSound = true;
    return request;
}

void ContactNotifier::openChosen(const QVariantMap& userInfo)
{
    const std::optional<QUuid> id = chosenStudentID(userInfo);
    // Nothing happens for an id that does not parse or when there is no navigation.
    if (!id || !m_navigation)
        return;
    m_navigation->setSection(SidebarSection::students);
    m_navigation->setSelectedStudentID(*id);
}

void ContactNotifier::refresh(ModelContext* context, const QDateTime& now, std::function<void()> finished)
{
    auto run = std::make_shared<Run>();
    run->context = context;
    run->now = now;
    run->finished = std::move(finished);
    // Only one run is active at a time; later requests wait in the queue in order.
    if (m_run) {
        m_queue.append(std::move(run));
        return;
    }
    startRun(std::move(run));
}

void ContactNotifier::startRun(std::shared_ptr<Run> run)
{
    m_run = run;
    // With no context, the run has no ids and goes straight to finishing.
    if (run->context) {
        for (const Student* student : run->context->fetchOrEmpty<Student>())
            run->studentIDs.append(student->id());
    }
    // Without a centre, the run still walks the students but posts nothing, and the badge is
    // skipped.
    if (!m_center) {
        run->postingAllowed = false;
        next(run);
        return;
    }
    m_center->authorizationStatus(this, [this, run](NotificationAuthorization status) {
        run->postingAllowed = allowsPosting(status);
        next(run);
    });
}

void ContactNotifier::next(const std::shared_ptr<Run>& run)
{
    ModelContext* context = run->context;
    // The loop stops if the context has been destroyed. next() re-reads it on each call from a
    // callback.
    while (context && run->index < run->studentIDs.size()) {
        const QUuid id = run->studentIDs.at(run->index++);
        // Fetched again by id: a student deleted while the check waited is skipped.
        Student* student = context->find<Student>(id);
        if (!student)
            continue;
        if (studentStatusCategory(student->studentStatus()) != StudentStatusCategory::enrolled)
            continue;
        // The setting is read afresh for each student, for the rule and the text alike.
        const int threshold = ContactStatus::thresholdMonthsSetting();
        const ContactStatus status = ContactStatus::compute(*student, run->now, threshold, QCalendar());
        if (status.state != ContactStatus::State::overdue)
            continue;
        ++run->overdueCount;
        const QDateTime dueDate = status.dueDate;
        // An overdue student is counted even when nothing is posted, either because posting is not
        // allowed or because this due date already had a notification.
        if (!run->postingAllowed || student->contactNotificationSentForDueDate() == dueDate)
            continue;
        if (!m_center)
            continue;
        const NotificationRequest request = checkInNotification(*student, threshold);
        // The callback re-enters next(), and the return below pauses the loop until then, so only
        // one request is pending at a time.
        m_center->add(request, this, [this, run, id, dueDate](Result<void> posted) {
            // Recorded only once the centre took it, and only on a student that still exists.
            if (posted && run->context) {
                if (Student* current = run->context->find<Student>(id))
                    current->setContactNotificationSentForDueDate(dueDate);
            }
            next(run);
        });
        return;
    }
    // The badge is set only when posting is allowed, and the run finishes from its callback.
    if (context && run->postingAllowed && m_center) {
        m_center->setBadgeCount(run->overdueCount, this, [this, run](Result<void>) { finishRun(run); });
        return;
    }
    finishRun(run);
}

void ContactNotifier::finishRun(const std::shared_ptr<Run>& run)
{
    // Saves any sent stamps written by the callbacks; the save's result is ignored.
    if (run->context)
        (void)run->context->save();
    // The current run is cleared before finished is called, so a refresh() made from finished
    // starts at once instead of waiting in the queue.
    m_run.reset();
    if (run->finished)
        run->finished();
    // The !m_run check stops a second run from starting when finished has already started one.
    if (!m_run && !m_queue.isEmpty())
        startRun(m_queue.takeFirst());
}
