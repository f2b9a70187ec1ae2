/*
 * Copies a student record into an editable draft, checks the draft, writes it back, and stores or
 * deletes records. The draft holds numbers as text. validate() turns that text into typed values
 * and collects every message. apply() writes those values and the draft's plain fields into a
 * record. save() runs validate and apply against a snapshot taken before any write, and it stamps
 * the creation and modification times. trimmedWhitespace is the blank test used throughout.
 */
#include "students/StudentDraft.h"

#include "model/ModelContext.h"
#include "model/Student.h"

#include <QRegularExpression>

// Trims characters for which QChar::isSpace is true from each end; all-whitespace text gives an
// empty result because begin reaches end. Example: "  Ann Lee \n" gives "Ann Lee", and inner
// spaces stay.
QString trimmedWhitespace(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin).isSpace())
        ++begin;
    while (end > begin && text.at(end - 1).isSpace())
        --end;
    return text.mid(begin, end - begin);
}

StudentDraft::StudentDraft()
    : id(QUuid::createUuid())
{}

// Delegating to the default constructor first means a null student yields a fresh id and the
// default catalog year and concentration.
StudentDraft::StudentDraft(const Student* student)
    : StudentDraft()
{
    if (!student)
        return;
    id = student->id();
    // A missing item id becomes the empty text, which validate turns back into none.
    msItemID = student->msItemID().value_or(QString());
    title = student->title();
    firstName = student->firstName();
    lastName = student->lastName();
    hvEmailAddress = student->hvEmailAddress();
    startTerm = student->startTerm();
    expectedGraduationDate = student->expectedGraduationDate();
    totalCreditsEarned = decimalText(student->totalCreditsEarned());
    location = student->location();
    gpa = decimalText(student->gpa());
    studentStatus = student->studentStatus();
    graduationDate = student->graduationDate();
    reasonForWithdrawal = student->reasonForWithdrawal();
    coursesTaken = student->coursesTaken();
    firstSemester = student->firstSemester();
    preferredName = student->preferredName();
    coopInterested = student->coopInterested();
    supportRequested = student->supportRequested();
    catalogYear = student->catalogYear().isEmpty() ? defaultCatalogYear() : student->catalogYear();
    concentration = student->concentration();
    const QList<HealthInformaticsInterest> stored = student->interests();
    // Converting to a set drops any repeated interest.
    interests = std::set<HealthInformaticsInterest>(stored.begin(), stored.end());
    photoData = student->photoData();
    // The draft is marked unreadable only when reading failed and no photo came back; apply then
    // leaves the stored photo untouched instead of writing none over it.
    if (const auto readError = student->blobReadError(); readError && !photoData) {
        photoUnreadable = true;
        photoReadError = readError->text();
    }
}

std::optional<Decimal> parseOptionalDecimal(const QString& text, const QString& label,
                                            const std::optional<Decimal>& upperBound, QStringList& messages)
{
    const QString trimmed = trimmedWhitespace(text);
    if (trimmed.isEmpty())
        return std::nullopt;
    // Example: "3", "3.", ".5", "+2.5" and "1e2" match, while "1,5", "1 000" and "abc" do not. A
    // text that matches but that Decimal::fromText still rejects gets the same message.
    static const QRegularExpression shape(
        QStringLiteral("^[+-]?(?:[0-9]+(?:\\.[0-9]*)?|\\.[0-9]+)(?:[eE][+-]?[0-9]+)?$"));
    std::optional<Decimal> value;
    if (shape.match(trimmed).hasMatch())
        value = Decimal::fromText(trimmed);
    if (!value) {
        messages.append(label +
                        QStringLiteral(" must be a valid decimal number using a period, or left blank."));
        return std::nullopt;
    }
    // The range checks exclude each other, so one value adds at most one message; a GPA of 4.5
    // adds only the between message.
    if (*value < Decimal(0))
        messages.append(label + QStringLiteral(" cannot be negative."));
    else if (upperBound && *value > *upperBound)
        messages.append(label + QStringLiteral(" must be between 0 and ") + decimalText(*upperBound) +
                        QStringLiteral("."));
    return value;
}

Result<StudentDraft::ValidatedValues, StudentDraft::ValidationError>
StudentDraft::validate(const QList<Student*>& allStudents) const
{
    QStringList messages;
    // Each name is tested trimmed, so a draft whose only text is spaces fails this check.
    if (trimmedWhitespace(firstName).isEmpty() && trimmedWhitespace(lastName).isEmpty() &&
        trimmedWhitespace(preferredName).isEmpty() && trimmedWhitespace(hvEmailAddress).isEmpty())
        messages.append(QStringLiteral("Enter a first, last, or preferred name, or an HV Email Address."));

    const QString itemID = trimmedWhitespace(msItemID);
    if (!itemID.isEmpty()) {
        for (const Student* other : allStudents) {
            // Skipping the record with the draft's own id lets a student keep its own item id when
            // it is saved again.
            if (other->id() == id)
                continue;
            // Both sides are trimmed before an exact, case-sensitive comparison; the loop stops at
            // the first clash, so only one message is added.
            if (trimmedWhitespace(other->msItemID().value_or(QString())) == itemID) {
                messages.append(QStringLiteral("Microsoft Item ID \u201C") + itemID +
                                QStringLiteral("\u201D is already assigned to another student."));
                break;
            }
        }
    }

    ValidatedValues values;
    // Both numbers are parsed even after earlier failures, so the advisor sees every message at
    // once.
    values.totalCreditsEarned = parseOptionalDecimal(
        totalCreditsEarned, QStringLiteral("Total Credits Earned"), std::nullopt, messages);
    values.gpa = parseOptionalDecimal(gpa, QStringLiteral("GPA"), Decimal(4), messages);
    // Any message fails the whole draft, so an out-of-range value returned by parseOptionalDecimal
    // never reaches apply through this path.
    if (!messages.isEmpty())
        return fail(ValidationError{messages});
    if (!itemID.isEmpty())
        values.msItemID = itemID;
    return values;
}

QString StudentDraft::composedDisplayName(const QString& firstName, const QString& preferredName,
                                          const QString& lastName)
{
    // A preferred name of only spaces counts as absent. Example: first "Ann", preferred " " and
    // last "Lee" give "Ann Lee"; preferred "Annie" gives "Annie Lee". Kept parts are joined
    // untrimmed.
    const QString given = trimmedWhitespace(preferredName).isEmpty() ? firstName : preferredName;
    QStringList parts;
    if (!trimmedWhitespace(given).isEmpty())
        parts.append(given);
    if (!trimmedWhitespace(lastName).isEmpty())
        parts.append(lastName);
    return parts.join(QLatin1Char(' '));
}

void StudentDraft::apply(Student& student, const ValidatedValues& values) const
{
    // With no context, every field is written, including the three guarded ones.
    const ModelContext* context = student.context();
    // An item id whose stored text could not be read stays as stored: no sheet shows it, and
    // trimmed, the text held in its place would be written as another.
    if (!context || !context->keepsUnreadable(&student, "msItemID"))
        student.setMsItemID(values.msItemID);
    student.setTitle(title);
    student.setFirstName(firstName);
    student.setLastName(lastName);
    student.setHvEmailAddress(hvEmailAddress);
    student.setStartTerm(startTerm);
    student.setExpectedGraduationDate(expectedGraduationDate);
    student.setTotalCreditsEarned(values.totalCreditsEarned);
    student.setLocation(location);
    student.setGpa(values.gpa);
    student.setStudentStatus(studentStatus);
    student.setGraduationDate(graduationDate);
    student.setReasonForWithdrawal(reasonForWithdrawal);
    student.setCoursesTaken(coursesTaken);
    student.setFirstSemester(firstSemester);
    student.setPreferredName(preferredName);
    student.setCoopInterested(coopInterested);
    student.setSupportRequested(supportRequested);
    student.setCatalogYear(catalogYear);
    student.setConcentration(concentration);
    // Interests or a display name whose stored text could not be read stay as stored unless the
    // advisor set them: the list read from the text, or the name made of the names, is another.
    // std::set keeps the interests in declaration order whatever order they were chosen in.
    if (!context || !context->keepsUnreadable(&student, "interestsRaw"))
        student.setInterests(QList<HealthInformaticsInterest>(interests.begin(), interests.end()));
    if (!context || !context->keepsUnreadable(&student, "displayName"))
        student.setDisplayName(composedDisplayName(firstName, preferredName, lastName));
    if (!photoUnreadable)
        student.setPhotoData(photoData);
}

namespace StudentEditing {

QString EditingError::text() const
{
    return QStringLiteral("This student is no longer available in this editing context. Close the editor "
                          "and reopen the student.");
}

Result<QUuid, SaveError> save(ModelContext& context, const StudentDraft& draft, Student* existing,
                              const QDateTime& now)
{
    // Checked before any read or write: a record from another context, a deleted record, or one
    // whose id differs from the draft's is refused.
    if (existing && (existing->context() != &context || existing->isDeleted() || existing->id() != draft.id))
        return fail(SaveError(EditingError{}.text()));

    auto students = context.fetch<Student>();
    if (!students)
        return fail(students.error());
    auto values = draft.validate(*students);
    if (!values)
        return fail(SaveError(values.error().text()));

    // The snapshot is taken before the insert, so a refused save can take back a newly created
    // student as well.
    const ContextSnapshot before = context.snapshot();
    Student* student = existing;
    if (!student) {
        auto created = std::make_unique<Student>();
        // The new record takes the draft's id, so the id returned below is the saved record's id
        // in both branches.
        created->setId(draft.id);
        created->setLocalCreated(now);
        student = context.insert(std::move(created));
    }
    draft.apply(*student, *values);
    student->setLocalModified(now);
    if (auto saved = context.saveOrRestore(before); !saved)
        return fail(saved.error());
    return draft.id;
}

Result<void, SaveError> remove(ModelContext& context, const QUuid& id)
{
    Student* student = context.find<Student>(id);
    // A student that is already gone counts as removed, and nothing is saved.
    if (!student)
        return {};
    return writeAndSave(context, [&] { context.remove(student); });
}

} // namespace StudentEditing
