#pragma once

// Operations behind the bulk-actions sheet: one e-mail link to every usable student address
// (blind copy), and logging one bulk interaction per student in one save. Bulk interactions
// never count as contact.

#include "model/Enums.h"
#include "model/Result.h"
#include "model/SaveError.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QUuid>

#include <optional>

class ModelContext;
class Student;

namespace BulkInteraction {

// The sheet's form of one bulk interaction.
struct Draft {
    QDateTime date;
    InteractionKind kind = InteractionKind::email;
    InteractionDirection direction = InteractionDirection::advisorOutreach;
    InteractionOutcome outcome = InteractionOutcome::noResponse;
    QString subject;
    QString notes;

    // A new draft dated now.
    static Draft make(const QDateTime& now)
    {
        Draft draft;
        draft.date = now;
        return draft;
    }
};

struct BulkInteractionError {
    enum class Kind { blankSubject, noRecipients, futureRequiresScheduled };
    Kind kind = Kind::blankSubject;

    QString text() const;
    friend bool operator==(const BulkInteractionError&, const BulkInteractionError&) = default;
};

// Whether a (trimmed) text may be used as a recipient: not empty, exactly one "@" that is
// neither first nor last, no white space, no "," and no ";". Nothing more is checked.
bool isUsableEmailAddress(const QString& address);

// A mailto link with every usable address (each trimmed first; order and duplicates kept) in
// "bcc", then "subject" and "body" when given and not empty (not trimmed). None when no
// address is usable. Every address and value is percent-encoded (see MailtoLink).
std::optional<QUrl> mailURL(const QStringList& addresses, const std::optional<QString>& subject,
                            const std::optional<QString>& body);

// The notes of a logged interaction: "Logged by <trimmed name>" (plus a line feed and the
// draft's notes when they are not empty) when the trimmed name is not empty, else the notes.
QString loggedNotes(const QString& notes, const std::optional<QString>& advisorName);

// The texts of the bulk-actions sheet. N is the number of students, U of usable addresses.
// "<N> matching student" with an "s" unless N is 1.
QString matchingStudentsText(qsizetype count);
// N = 0: "No students match the current filters."; U = 0: "No matching students have a usable
// email address."; else "<U> recipient(s)" and, when N - U is at least 1, " · <N - U> without an
// email".
QString recipientSummary(qsizetype students, qsizetype usable);
// What logging does, and whose name each note carries (the advisor name as stored) or where to
// set it.
QString loggingExplanation(const QString& advisorName);
// "Recorded <n> bulk interaction(s)."
QString recordedText(int count);

// The students' e-mail addresses as stored, in order, kept only when isUsableEmailAddress()
// accepts them untrimmed (an address with a space around it is not usable); duplicates stay.
QStringList usableAddresses(const QList<Student*>& students);

// Logs one bulk interaction per student in one save and returns how many were created.
// Students are given by id and looked up again in ctx: an id whose student has been deleted
// (or never existed) is skipped. Errors, before anything changes: blankSubject, then
// noRecipients (no live student), then futureRequiresScheduled. Each student's localModified
// becomes now. When the save fails, everything the call wrote is put back (no created interaction
// remains, every student has its interactions and stamp back) and the store's error is returned.
Result<int, SaveError> record(ModelContext& ctx, const Draft& draft, const QList<QUuid>& studentIDs,
                              const std::optional<QString>& advisorName, const QDateTime& now);

} // namespace BulkInteraction
