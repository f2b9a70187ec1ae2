#include "audit/AcademicAttemptDraft.h"
#include "audit/AuditDecisionDraft.h"
#include "catalog/CatalogCourseEditing.h"
#include "interactions/InteractionEditing.h"
#include "matters/MatterEditing.h"
#include "model/Records.h"
#include "model/Sqlite.h"
#include "model/StoreSchema.h"
#include "model/TextLimits.h"
#include "partners/PartnerEditing.h"
#include "placements/CapstoneDetails.h"
#include "placements/PlacementPlanEditing.h"
#include "sops/ProgramSOPEditing.h"
#include "students/StudentDraft.h"
#include "students/StudyPlanEditing.h"

#include "TempStore.h"

#include <QtTest>

#include <sqlite3.h>

#include <functional>

namespace {

const QDateTime now(QDate(2026, 3, 2), QTime(10, 0));

// The records an editor needs around the one it writes.
struct World {
    QUuid studentID;
    QUuid partnerID;
    QUuid matterID;
};

World makeWorld(ModelContext& ctx)
{
    auto* student = ctx.create<Student>();
    student->setFirstName(QStringLiteral("Ada"));
    student->setLastName(QStringLiteral("Osei"));
    auto* partner = ctx.create<Partner>(QStringLiteral("Clinic"));
    auto* matter = ctx.create<AdvisingMatter>(QStringLiteral("Funding"), MatterCategory::other);
    matter->setStudent(student);
    return {student->id(), partner->id(), matter->id()};
}

// One editor's save with one field set to text: the empty text on success, else what the editor
// reports.
using EditorSave = std::function<QString(ModelContext&, const World&, const QString& text)>;

template<typename R> QString outcome(const R& result)
{
    if (result)
        return {};
    if constexpr (requires { result.error().text(); })
        return result.error().text();
    else
        return result.error();
}

Student& studentOf(ModelContext& ctx, const World& w)
{
    return *ctx.find<Student>(w.studentID);
}

struct EditorField {
    const char* name;
    qsizetype limit;
    const char* label;
    EditorSave save;
};

const QList<EditorField>& editorFields()
{
    using T = RecordType;
    static const QList<EditorField> list = {
        {"student editor / last name (beside a first name at its limit)", textLimit(T::Student, "lastName"),
         "Last Name",
         [](ModelContext& ctx, const World&, const QString& text) {
             StudentDraft draft;
             draft.firstName = QString(maxShortTextLength, u'F');
             draft.lastName = text;
             return outcome(StudentEditing::save(ctx, draft, nullptr, now));
         }},
        {"student editor / preferred name", textLimit(T::Student, "preferredName"), "Preferred Name",
         [](ModelContext& ctx, const World& w, const QString& text) {
             StudentDraft draft(&studentOf(ctx, w));
             draft.preferredName = text;
             return outcome(StudentEditing::save(ctx, draft, &studentOf(ctx, w), now));
         }},
        {"student editor / support requested", textLimit(T::Student, "supportRequested"), "Support Requested",
         [](ModelContext& ctx, const World& w, const QString& text) {
             StudentDraft draft(&studentOf(ctx, w));
             draft.supportRequested = text;
             return outcome(StudentEditing::save(ctx, draft, &studentOf(ctx, w), now));
         }},
        {"partner editor / name", textLimit(T::Partner, "name"), "Name",
         [](ModelContext& ctx, const World&, const QString& text) {
             PartnerDraft fields;
             fields.name = text;
             return outcome(PartnerEditing::savePartner(ctx, std::nullopt, fields));
         }},
        {"partner editor / population served", textLimit(T::Partner, "populationServed"), "Population Served",
         [](ModelContext& ctx, const World& w, const QString& text) {
             PartnerDraft fields = PartnerDraft::of(ctx.find<Partner>(w.partnerID));
             fields.populationServed = text;
             return outcome(PartnerEditing::savePartner(ctx, w.partnerID, fields));
         }},
        {"contact editor / phone", textLimit(T::PartnerContact, "phone"), "Phone",
         [](ModelContext& ctx, const World& w, const QString& text) {
             PartnerContactDraft fields;
             fields.name = QStringLiteral("Kim");
             fields.phone = text;
             return outcome(PartnerEditing::saveContact(ctx, w.partnerID, std::nullopt, fields));
         }},
        {"matter editor / title", textLimit(T::AdvisingMatter, "title"), "Title",
         [](ModelContext& ctx, const World& w, const QString& text) {
             MatterDraft draft = MatterDraft::make(nullptr, w.studentID, MatterCategory::other, now);
             draft.title = text;
             return outcome(saveMatterDraft(ctx, draft, now));
         }},
        {"matter editor / outcome", textLimit(T::AdvisingMatter, "outcome"), "Outcome",
         [](ModelContext& ctx, const World& w, const QString& text) {
             MatterDraft draft = MatterDraft::make(ctx.find<AdvisingMatter>(w.matterID), w.studentID,
                                                   MatterCategory::other, now);
             draft.outcome = text;
             return outcome(saveMatterDraft(ctx, draft, now));
         }},
        {"task editor / responsible person", textLimit(T::AdvisingTask, "responsiblePerson"),
         "Responsible Person",
         [](ModelContext& ctx, const World& w, const QString& text) {
             TaskDraft draft = TaskDraft::make(nullptr);
             draft.nextAction = QStringLiteral("Call");
             draft.responsiblePerson = text;
             return outcome(saveTaskDraft(ctx, draft, w.matterID, now));
         }},
        {"interaction editor / subject", textLimit(T::Interaction, "subject"), "Subject",
         [](ModelContext& ctx, const World& w, const QString& text) {
             InteractionDraft draft = InteractionDraft::forNew(now);
             draft.subject = text;
             return outcome(saveInteraction(ctx, draft, w.studentID, now));
         }},
        {"interaction editor / meeting summary", textLimit(T::Interaction, "meetingSummary"),
         "Meeting Summary",
         [](ModelContext& ctx, const World& w, const QString& text) {
             InteractionDraft draft = InteractionDraft::forNew(now);
             draft.subject = QStringLiteral("Check-in");
             draft.meetingSummary = text;
             return outcome(saveInteraction(ctx, draft, w.studentID, now));
         }},
        {"catalog course editor / title", textLimit(T::CatalogCourse, "courseTitle"), "Course Title",
         [](ModelContext& ctx, const World&, const QString& text) {
             CatalogCourseDraft fields;
             // Another code each time: the same code, year and campus would be a duplicate.
             fields.code = text.size() % 2 ? QStringLiteral("VORN 9901") : QStringLiteral("VORN 9902");
             fields.title = text;
             return outcome(CatalogCourseEditing::save(ctx, std::nullopt, fields));
         }},
        {"placement plan editor / target term", textLimit(T::PlacementPlan, "targetTerm"), "Target Term",
         [](ModelContext& ctx, const World& w, const QString& text) {
             PlacementPlanDraft fields;
             fields.targetTerm = text;
             return outcome(PlacementPlanEditing::save(ctx, w.studentID, fields, now));
         }},
        {"SOP editor / steps", textLimit(T::ProgramSOP, "stepsText"), "Steps",
         [](ModelContext& ctx, const World&, const QString& text) {
             ProgramSOPDraft fields = ProgramSOPDraft::of(nullptr, now);
             fields.title = QStringLiteral("Leave requests");
             fields.stepsText = text;
             return outcome(ProgramSOPEditing::save(ctx, std::nullopt, fields, now));
         }},
        {"course attempt editor / title", textLimit(T::CourseAttempt, "courseTitle"), "Course Title",
         [](ModelContext& ctx, const World& w, const QString& text) {
             AcademicAttemptDraft draft;
             draft.code = QStringLiteral("VORN 5101");
             draft.title = text;
             return outcome(AcademicAttemptEditing::save(ctx, studentOf(ctx, w), nullptr, draft, now));
         }},
        {"audit decision editor / rationale", textLimit(T::AuditAdjustment, "rationale"), "Rationale",
         [](ModelContext& ctx, const World& w, const QString& text) {
             AuditDecisionDraft form = AuditDecisionDraft::of(nullptr, QStringLiteral("Advisor"));
             form.sourceCourse = QStringLiteral("BIO 101");
             form.rationale = text;
             return outcome(AuditDecisionEditing::save(ctx, studentOf(ctx, w), nullptr, form, {}, now));
         }},
        {"planned term editor / notes", textLimit(T::PlannedTerm, "notes"), "Notes",
         [](ModelContext& ctx, const World& w, const QString& text) {
             PlannedTermDraft draft;
             draft.term = QStringLiteral("Fall 2026");
             draft.notes = text;
             return outcome(PlannedTermEditing::save(ctx, studentOf(ctx, w), nullptr, draft, now));
         }},
        {"leave editor / reason", textLimit(T::LeavePeriod, "reason"), "Reason",
         [](ModelContext& ctx, const World& w, const QString& text) {
             LeaveDraft draft = LeaveDraft::forNewLeave(now);
             draft.reason = text;
             return outcome(LeaveEditing::save(ctx, studentOf(ctx, w), nullptr, draft, now));
         }},
        {"capstone editor / preceptor", textLimit(T::Student, "preceptor"), "Preceptor",
         [](ModelContext& ctx, const World& w, const QString& text) {
             CapstoneDraft fields = CapstoneDraft::of(studentOf(ctx, w));
             fields.preceptor = text;
             return outcome(CapstoneDetails::save(ctx, w.studentID, fields, now));
         }},
    };
    return list;
}

} // namespace

class TestTextLimits : public QObject {
    Q_OBJECT

private slots:
    void tableHoldsEveryStoredTextOnce();
    void displayNameHoldsTheLongestBuiltName();
    void saveJudgesNewAndChangedTextsOnly();
    void timelineNoteKeepsItsNewestLinesWithinTheLimit();
    void editorSaveTakesTheLimitAndRefusesOneMore_data();
    void editorSaveTakesTheLimitAndRefusesOneMore();
};

// Every text column of the store has its one entry, and every entry is a text column.
void TestTextLimits::tableHoldsEveryStoredTextOnce()
{
    const StoreSchema schema;
    QSet<QByteArray> columns;
    for (const TableSpec& t : schema.tables) {
        for (const ColumnSpec& c : t.columns) {
            if (!c.textLength)
                continue;
            QVERIFY2(c.textLimit, QByteArray(t.name + '.' + c.name).constData());
            columns.insert(t.name + '.' + c.name);
        }
    }
    QSet<QByteArray> entries;
    for (const TextFieldLimit& f : textFieldLimits()) {
        const QByteArray key = schema.tables[int(f.type)].name + '.' +
                               QByteArray(f.property.data(), qsizetype(f.property.size()));
        QVERIFY2(!entries.contains(key), key.constData());
        QVERIFY2(f.limit == maxShortTextLength || f.limit == maxLongTextLength ||
                     f.limit == maxDisplayNameLength,
                 key.constData());
        entries.insert(key);
    }
    QCOMPARE(entries, columns);
}

void TestTextLimits::displayNameHoldsTheLongestBuiltName()
{
    const QString longest =
        StudentDraft::composedDisplayName(QString(textLimit(RecordType::Student, "firstName"), u'F'),
                                          QString(textLimit(RecordType::Student, "preferredName"), u'P'),
                                          QString(textLimit(RecordType::Student, "lastName"), u'L'));
    QCOMPARE(longest.size(), textLimit(RecordType::Student, "displayName"));
}

// A new record's texts and a stored record's changed texts are judged; a stored text longer than
// today's limit does not stop a change of another field.
void TestTextLimits::saveJudgesNewAndChangedTextsOnly()
{
    TempStore store;
    QUuid id;
    {
        auto ctx = store.open();
        QVERIFY(ctx);
        auto* partner = ctx->create<Partner>(QString(maxShortTextLength + 1, u'N'));
        id = partner->id();
        auto refused = ctx->save();
        QVERIFY(!refused);
        QCOMPARE(refused.error().kind, StoreError::Kind::SaveFailed);
        QCOMPARE(refused.error().detail, QStringLiteral("Name can be at most 10,000 characters."));
        partner->setName(QString(maxShortTextLength, u'N'));
        partner->setNotes(QString(maxLongTextLength, u'n'));
        QVERIFY(ctx->save());
    }
    {
        sqlite::Database db;
        QVERIFY(db.open(store.path(), SQLITE_OPEN_READWRITE));
        sqlite::Statement update = db.prepare("UPDATE \"Partner\" SET name = ?");
        update.bindText(1, QString(maxShortTextLength + 5, u'N'));
        QVERIFY(update.run());
    }
    auto ctx = store.open();
    QVERIFY(ctx);
    Partner* partner = ctx->find<Partner>(id);
    QVERIFY(partner);
    partner->setSector(QStringLiteral("Health"));
    QVERIFY(ctx->save());
    partner->setNotes(QString(maxLongTextLength + 1, u'n'));
    auto refused = ctx->save();
    QVERIFY(!refused);
    QCOMPARE(refused.error().text(),
             QStringLiteral(
                 "Couldn't save changes to the data store: Notes can be at most 1,048,576 characters."));
}

void TestTextLimits::timelineNoteKeepsItsNewestLinesWithinTheLimit()
{
    constexpr qsizetype limit = textLimit(RecordType::Student, "timelineReviewReason");
    Student student;
    const QString older = QString(limit / 2, u'a');
    const QString newer = QString(limit / 2 - 40, u'b');
    student.setTimelineReviewReason(older + u'\n' + newer);
    student.flagTimelineReview(QStringLiteral("Planned term Fall 2026 added."), now);
    const QString note = student.timelineReviewReason();
    QVERIFY(note.size() <= limit);
    QVERIFY(note.startsWith(newer + u'\n'));
    QVERIFY(note.endsWith(u": Planned term Fall 2026 added."));

    student.flagTimelineReview(QString(limit * 2, u'c'), now);
    QCOMPARE(student.timelineReviewReason().size(), limit);
}

void TestTextLimits::editorSaveTakesTheLimitAndRefusesOneMore_data()
{
    QTest::addColumn<int>("index");
    for (int i = 0; i < editorFields().size(); ++i)
        QTest::newRow(editorFields().at(i).name) << i;
}

// At its limit the field saves; one character more is refused with the field's name and limit,
// and the refused save leaves nothing pending that a later save would write.
void TestTextLimits::editorSaveTakesTheLimitAndRefusesOneMore()
{
    QFETCH(int, index);
    const EditorField& field = editorFields().at(index);
    TempStore store;
    auto ctx = store.open();
    QVERIFY(ctx);
    const World world = makeWorld(*ctx);
    QVERIFY(ctx->save());

    const QString atLimit = u'a' + QString(field.limit - 2, u'x') + u'z';
    QCOMPARE(field.save(*ctx, world, atLimit), QString());

    const QString refused = field.save(*ctx, world, atLimit + u'z');
    const QString expected = QString::fromLatin1(field.label) + QStringLiteral(" can be at most ") +
                             QLocale(QLocale::English, QLocale::UnitedStates).toString(qint64(field.limit)) +
                             QStringLiteral(" characters.");
    QVERIFY2(refused.contains(expected), qPrintable(refused.left(300)));
    QVERIFY(ctx->save());
}

QTEST_GUILESS_MAIN(TestTextLimits)
#include "tst_textlimits.moc"
