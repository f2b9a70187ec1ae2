/*
 * Implements the bulk-actions sheet's operations. It checks addresses and builds a blind-copy
 * mailto link from the usable ones. It also builds the sheet's counted texts. record() checks the
 * draft and looks each student up again in the context. It then inserts one bulk Interaction per
 * student and saves once against a snapshot taken beforehand, so a failed save is rolled back.
 */
#include "interactions/BulkInteraction.h"

#include "model/Interaction.h"
#include "model/ModelContext.h"
#include "model/Student.h"
#include "platform/MailtoLink.h"

namespace BulkInteraction {

// A kind outside the enum gives an empty text.
QString BulkInteractionError::text() const
{
    switch (kind) {
    case Kind::blankSubject:
        return QStringLiteral("Enter a nonblank subject.");
    case Kind::noRecipients:
        return QStringLiteral("No students match the current filters.");
    case Kind::futureRequiresScheduled:
        return QStringLiteral(
            "A future date is allowed only for a Scheduled outcome. Change the date or outcome.");
    }
    return {};
}

bool isUsableEmailAddress(const QString& address)
{
    // Checks run from the cheapest up. For example, "a@b" passes; "@b" and "a@" fail on position;
    // "a@b@c" fails the count; "a b@c" fails on the space; "a@b;c" fails on the separator.
    if (address.isEmpty())
        return false;
    const QChar at(u'@');
    if (!address.contains(at))
        return false;
    // front() and back() are reached only after the empty check above.
    if (address.front() == at || address.back() == at)
        return false;
    if (address.count(at) != 1)
        return false;
    // QChar::isSpace is the Unicode White_Space set (line breaks included).
    for (const QChar c : address) {
        if (c.isSpace())
            return false;
    }
    return !address.contains(u',') && !address.contains(u';');
}

// Each address is trimmed before the check, so " a@b " is usable here, unlike in
// usableAddresses().
std::optional<QUrl> mailURL(const QStringList& addresses, const std::optional<QString>& subject,
                            const std::optional<QString>& body)
{
    QStringList usable;
    for (const QString& address : addresses) {
        const QString trimmed = address.trimmed();
        if (isUsableEmailAddress(trimmed))
            usable.append(trimmed);
    }
    if (usable.isEmpty())
        return std::nullopt;
    // All usable addresses go in one bcc header, and the link is built with no "to" recipient.
    QList<MailtoLink::Header> headers{{QStringLiteral("bcc"), usable, {}}};
    // A subject or body that is absent or empty is left out of the link, with no header for it.
    if (subject && !subject->isEmpty())
        headers.append({QStringLiteral("subject"), {}, *subject});
    if (body && !body->isEmpty())
        headers.append({QStringLiteral("body"), {}, *body});
    return MailtoLink::build({}, headers);
}

QString loggedNotes(const QString& notes, const std::optional<QString>& advisorName)
{
    // The name is trimmed before use. For example, " Kim " with notes "Call back" gives "Logged by
    // Kim\nCall back", and empty notes give "Logged by Kim" alone.
    const QString name = advisorName.value_or(QString()).trimmed();
    if (name.isEmpty())
        return notes;
    QString logged = QStringLiteral("Logged by ") + name;
    if (!notes.isEmpty())
        logged += QLatin1Char('\n') + notes;
    return logged;
}

QString matchingStudentsText(qsizetype count)
{
    // Only a count of 1 is singular; 0 gives "0 matching students".
    return QString::number(count) + QStringLiteral(" matching student") +
           (count == 1 ? QString() : QStringLiteral("s"));
}

QString recipientSummary(qsizetype students, qsizetype usable)
{
    if (students == 0)
        return QStringLiteral("No students match the current filters.");
    if (usable == 0)
        return QStringLiteral("No matching students have a usable email address.");
    // For example, 5 students with 3 usable addresses give "3 recipients · 2 without an email".
    QString text = QString::number(usable) + QStringLiteral(" recipient") +
                   (usable == 1 ? QString() : QStringLiteral("s"));
    if (students - usable >= 1)
        text +=
            QStringLiteral(" · ") + QString::number(students - usable) + QStringLiteral(" without an email");
    return text;
}

QString loggingExplanation(const QString& advisorName)
{
    const QString first = QStringLiteral(
        "Records one interaction on each matching student's timeline, so each student shows this message on "
        "its date. Bulk messages never reset the contact-due timer; only direct contact counts.");
    // The name is used as given, without trimming.
    const QString second =
        advisorName.isEmpty()
            ? QStringLiteral(
                  "Set your name in Settings (File ▸ Settings…) to record it with each bulk message.")
            : QStringLiteral("Each note will be prefixed with “Logged by ") + advisorName +
                  QStringLiteral("”.");
    return first + QLatin1Char(' ') + second;
}

QString recordedText(int count)
{
    return QStringLiteral("Recorded ") + QString::number(count) + QStringLiteral(" bulk interaction") +
           (count == 1 ? QString() : QStringLiteral("s")) + QLatin1Char('.');
}

QStringList usableAddresses(const QList<Student*>& students)
{
    QStringList addresses;
    for (const Student* student : students) {
        if (isUsableEmailAddress(student->hvEmailAddress()))
            addresses.append(student->hvEmailAddress());
    }
    return addresses;
}

Result<int, SaveError> record(ModelContext& ctx, const Draft& draft, const QList<QUuid>& studentIDs,
                              const std::optional<QString>& advisorName, const QDateTime& now)
{
    using Kind = BulkInteractionError::Kind;
    // A refusal wraps the error's text in a SaveError, so callers get one error type.
    const auto refused = [](Kind kind) { return fail(SaveError(BulkInteractionError{kind}.text())); };
    // The trimmed subject is both checked and stored.
    const QString subject = draft.subject.trimmed();
    if (subject.isEmpty())
        return refused(Kind::blankSubject);

    // The sheet kept ids across event-loop turns; only students still in the context are logged.
    QList<Student*> students;
    students.reserve(studentIDs.size());
    for (const QUuid& id : studentIDs) {
        if (Student* student = ctx.find<Student>(id))
            students.append(student);
    }
    if (students.isEmpty())
        return refused(Kind::noRecipients);
    // Runs only after the student lookup, so noRecipients is reported before a future-date
    // refusal.
    if (draft.date > now && draft.outcome != InteractionOutcome::scheduled)
        return refused(Kind::futureRequiresScheduled);

    const QString notes = loggedNotes(draft.notes, advisorName);
    // The snapshot comes before any write, so saveOrRestore() can return the context to this
    // state.
    const ContextSnapshot before = ctx.snapshot();
    for (Student* student : students) {
        // Each student gets its own Interaction. The context takes ownership on insert and returns
        // the pointer that is then linked to the student.
        auto interaction = std::make_unique<Interaction>(draft.date, draft.kind);
        interaction->setDirection(draft.direction);
        interaction->setOutcome(draft.outcome);
        interaction->setSubject(subject);
        interaction->setNotes(notes);
        interaction->setIsBulk(true);
        ctx.insert(std::move(interaction))->setStudent(student);
        student->setLocalModified(now);
    }
    // On failure, the store's error is returned; the snapshot restore has already put back what
    // was written here.
    if (auto saved = ctx.saveOrRestore(before); !saved)
        return fail(saved.error());
    // Equals the number of live students found, which is also the number of interactions created.
    return int(students.size());
}

} // namespace BulkInteraction
