#pragma once

// StudentDraft: the editable copy of one student that the student editor binds its controls to,
// its validation into typed values or user-facing messages, and the write-back into a record.
// StudentEditing::save runs the one transaction that stores a draft.

#include "model/Decimal.h"
#include "model/Enums.h"
#include "model/Result.h"
#include "model/SaveError.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <optional>
#include <set>
#include <variant>

class ModelContext;
class Student;

struct StudentDraft {
    // The stored value of an empty catalog year in a draft, and the catalog year of a new draft.
    static QString defaultCatalogYear() { return QStringLiteral("2025-2026"); }

    // Every message the checks found, in the order they ran. text() joins them with "\n".
    struct ValidationError {
        QStringList messages;
        QString text() const { return messages.join(QLatin1Char('\n')); }
        friend bool operator==(const ValidationError&, const ValidationError&) = default;
    };

    // The typed values of a valid draft.
    struct ValidatedValues {
        std::optional<QString> msItemID; // trimmed; none when blank
        std::optional<Decimal> totalCreditsEarned;
        std::optional<Decimal> gpa;
        friend bool operator==(const ValidatedValues&, const ValidatedValues&) = default;
    };

    // A new draft: fresh id, empty texts, catalog year "2025-2026", concentration
    // "No concentration", no interests, no photo.
    StudentDraft();
    // The draft of an existing student (a new draft for null). An empty catalog year becomes
    // "2025-2026"; credits and GPA become their plain decimal text.
    explicit StudentDraft(const Student* student);

    QUuid id;
    QString msItemID;
    QString title;
    QString firstName;
    QString lastName;
    QString hvEmailAddress;
    QString startTerm;
    std::optional<QDateTime> expectedGraduationDate;
    QString totalCreditsEarned;
    QString location;
    QString gpa;
    QString studentStatus;
    std::optional<QDateTime> graduationDate;
    QString reasonForWithdrawal;
    QString coursesTaken;
    QString firstSemester;
    QString preferredName;
    std::optional<bool> coopInterested;
    QString supportRequested;
    QString catalogYear = defaultCatalogYear();
    QString concentration = QStringLiteral("No concentration");
    std::set<HealthInformaticsInterest> interests;
    std::optional<QByteArray> photoData;
    // The stored photo could not be read when the draft was made (photoReadError says why):
    // saving leaves it as it is unless photoData is set anew and this cleared.
    bool photoUnreadable = false;
    QString photoReadError;

    // Checks the draft against every stored student (the draft's own record is skipped for the
    // item-id rule). Changes nothing. Messages come in the order: name, item id, total credits,
    // GPA; each check adds at most one.
    Result<ValidatedValues, ValidationError> validate(const QList<Student*>& allStudents) const;

    // Writes the draft into student with the validated values; recomposes displayName from the
    // names. An item id, interests or a display name whose stored text could not be read are left
    // as stored unless the context is asked to write them (ModelContext::keepsUnreadable). Does not stamp
    // localModified, validate or save.
    void apply(Student& student, const ValidatedValues& values) const;

    // The display name stored for these names: the preferred (else first) name and the last
    // name, each kept when not blank and joined by one space; empty when neither is usable.
    static QString composedDisplayName(const QString& firstName, const QString& preferredName,
                                       const QString& lastName);

    friend bool operator==(const StudentDraft&, const StudentDraft&) = default;
};

// Trims text; blank gives none. Otherwise the text must be a plain decimal number with a
// period (sign, digits, optional exponent); a malformed text appends "<label> must be a valid
// decimal number using a period, or left blank.", a negative value "<label> cannot be
// negative." and, with an upper bound, a larger value "<label> must be between 0 and <bound>.".
// At most one message is appended. The value is returned even when it is out of bounds.
std::optional<Decimal> parseOptionalDecimal(const QString& text, const QString& label,
                                            const std::optional<Decimal>& upperBound, QStringList& messages);

// Trims whitespace and newlines (Unicode white space) from both ends.
QString trimmedWhitespace(const QString& text);

namespace StudentEditing {

// The record being edited was deleted, belongs to another context or is another record.
struct EditingError {
    enum class Kind { unavailableStudent };
    Kind kind = Kind::unavailableStudent;
    QString text() const;
    friend bool operator==(const EditingError&, const EditingError&) = default;
};

// Saves draft into existing (or into a new student, created now, when existing is null) in
// context, stamps its localModified with now and returns the saved student's id. Fails before writing with
// the stale-record error, the fetch error or the draft's messages. On a refused save everything the call
// wrote is put back (a new student is removed again) and the store's error is returned; other pending changes
// of the context stay as they are.
Result<QUuid, SaveError> save(ModelContext& context, const StudentDraft& draft, Student* existing,
                              const QDateTime& now);

// Deletes the student with id (its linked records go with it) and saves. On a refused save the
// student and every record deleted with it are back, and nothing else is undone. A student that is
// no longer in the context counts as deleted.
Result<void, SaveError> remove(ModelContext& context, const QUuid& id);

} // namespace StudentEditing
