// Each sheet that edits a stored record notes every field it shows whose stored value could not be
// read, stores it once the advisor sets it there (to the value shown, as the advisor would: typed,
// chosen, toggled), and keeps it byte for byte while only another field is edited.
//
// The table is checked against the code: every sheet of the sources (a dialog that ends with the
// sheet footer) is a row or is listed as saving no record, every record type of the store is
// edited by a row or listed as edited by no sheet, and every stored field of an edited type (its
// columns and its lists of links) is shown by a row or left out with the reason; a missing one
// fails by name. So does a control of a sheet that sits under no note while every field it shows
// is unreadable, unless it is listed as setting none of the record's fields. A field a sheet does
// not show is kept byte for byte by the sheet's save of another field while it holds a value the
// load could not read, but where the table says every save writes it.

// The catalog course sheet's header reads its confirmation box's type inline.
#include <QMessageBox>

#include "SourceScan.h"
#include "TamperedStore.h"
#include "audit/views/AcademicAttemptEditor.h"
#include "audit/views/AuditAdjustmentEditorView.h"
#include "catalog/views/CatalogCourseEditor.h"
#include "interactions/InteractionEditing.h"
#include "interactions/views/InteractionEditorView.h"
#include "matters/views/MatterEditorView.h"
#include "matters/views/TaskEditorView.h"
#include "model/ModelContext.h"
#include "model/Records.h"
#include "model/StoreSchema.h"
#include "partners/views/PartnerContactEditorView.h"
#include "partners/views/PartnerEditorView.h"
#include "placements/PracticumDraft.h"
#include "placements/views/CapstoneDetailsView.h"
#include "placements/views/PlacementPlanEditorView.h"
#include "placements/views/PracticumEditorView.h"
#include "placements/views/SegmentedPicker.h"
#include "sops/views/ProgramSOPEditorView.h"
#include "students/views/LeavePeriodEditorView.h"
#include "students/views/PlannedTermEditorView.h"
#include "students/views/StudentEditorView.h"
#include "ui/DateTimeField.h"
#include "ui/DisclosureGroup.h"
#include "ui/GrowingTextEdit.h"
#include "ui/OptionalDateField.h"
#include "ui/SheetFooter.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <memory>

namespace {

// An open sheet and the record it edits.
struct Opened {
    std::unique_ptr<QDialog> sheet;
    const Record* record = nullptr;
};

// One sheet: the record it edits, how that record is added to the store TamperedStore makes and
// how the sheet opens on it, and the fields of the record it shows.
struct Sheet {
    RecordType type;
    std::function<void(ModelContext&)> add;
    std::function<Opened(ModelContext&)> open;
    // The fields the sheet shows, by property, each with the name the advisor knows it by: the
    // field's accessible name, else its form label.
    QList<std::pair<QByteArray, QString>> shown;
    // Two text fields it shows, by name: the advisor edits the first while another field is noted,
    // the second while the first is, or a field the sheet does not show (the second sets no other
    // field: a student's name, the first, sets the display name too).
    std::pair<QString, QString> edited;
    // Controls, by name, that set none of the record's stored fields, with what they set.
    QMap<QString, QString> otherControls = {};
    // Fields whose value shown in place of an unreadable one is not one the sheet saves, with the
    // text the advisor types there instead.
    QMap<QByteArray, QString> typedInstead = {};
};

Student* ada(ModelContext& context)
{
    return context.fetchOrEmpty<Student>().value(0);
}

template<typename R> R* first(ModelContext& context)
{
    return context.fetchOrEmpty<R>().value(0);
}

template<typename View> Opened opened(View* sheet, const Record* record)
{
    return Opened{std::unique_ptr<QDialog>(sheet), record};
}

const QMap<QString, Sheet>& sheets()
{
    static const QMap<QString, Sheet> all{
        {QStringLiteral("student"),
         {RecordType::Student,
          [](ModelContext& c) {
              // Withdrawn, so that the reason for withdrawal shows.
              ada(c)->setStudentStatus(QStringLiteral("Withdrawn"));
          },
          [](ModelContext& c) { return opened(new StudentEditorView(c, ada(c)->id(), {}), ada(c)); },
          {{"title", "HVID"},
           {"firstName", "First Name"},
           {"lastName", "Last Name"},
           {"preferredName", "Preferred Name"},
           {"hvEmailAddress", "HV Email Address"},
           {"location", "Location"},
           {"startTerm", "Start Term"},
           {"studentStatus", "Student Status"},
           {"reasonForWithdrawal", "Reason for Withdrawal"},
           {"expectedGraduationDate", "Expected Graduation Date"},
           {"graduationDate", "Graduation Date"},
           {"totalCreditsEarned", "Total Credits Earned"},
           {"gpa", "GPA"},
           {"coursesTaken", "Courses Taken"},
           {"coopInterested", "Co-op Interested"},
           {"supportRequested", "Support Requested"},
           {"interestsRaw", "Interests"},
           {"catalogYear", "Catalog Year"},
           {"concentration", "Concentration"}},
          {QStringLiteral("Preferred Name"), QStringLiteral("Location")}}},
        {QStringLiteral("capstone details"),
         {RecordType::Student,
          [](ModelContext& c) {
              // A partner to choose besides none.
              c.create<Partner>(QStringLiteral("Clinic"));
          },
          [](ModelContext& c) { return opened(new CapstoneDetailsView(c, ada(c)->id()), ada(c)); },
          {{"capstoneTitle", "Capstone title"}, {"preceptor", "Preceptor"}, {"capstonePartner", "Partner"}},
          {QStringLiteral("Preceptor"), QStringLiteral("Capstone title")}}},
        {QStringLiteral("interaction"),
         {RecordType::Interaction,
          [](ModelContext& c) {
              // A meeting, so that its summary shows.
              first<Interaction>(c)->setKind(InteractionKind::meeting);
          },
          [](ModelContext& c) {
              Interaction* call = first<Interaction>(c);
              return opened(new InteractionEditorView(ada(c)->id(), InteractionDraft::forExisting(*call), &c),
                            call);
          },
          {{"subject", "Subject (required)"},
           {"date", "Date and time"},
           {"kind", "Kind"},
           {"direction", "Direction"},
           {"outcome", "Outcome"},
           {"meetingSummary", "Paste meeting summary"},
           {"notes", "Notes"},
           {"isPlacementConversation", "Placement conversation"}},
          {QStringLiteral("Notes"), QStringLiteral("Subject (required)")},
          {{"Transfer", QStringLiteral("links the interaction to a matter: the matter's list")}}}},
        {QStringLiteral("course attempt"),
         {RecordType::CourseAttempt,
          [](ModelContext&) {},
          [](ModelContext& c) {
              CourseAttempt* attempt = first<CourseAttempt>(c);
              return opened(new AcademicAttemptEditor(c, ada(c)->id(), attempt->id()), attempt);
          },
          {{"courseCode", "Course code"},
           {"courseTitle", "Course title"},
           {"term", "Term (e.g. Fall 2026)"},
           {"credits", "Recorded credits"},
           {"status", "Status"},
           {"grade", "Grade (blank if unknown)"},
           {"notes", "Course attempt notes"}},
          {QStringLiteral("Course attempt notes"), QStringLiteral("Course title")},
          {},
          {{"courseCode", QStringLiteral("VORN 5101")}}}},
        {QStringLiteral("matter"),
         {RecordType::AdvisingMatter,
          [](ModelContext&) {},
          [](ModelContext& c) {
              AdvisingMatter* matter = first<AdvisingMatter>(c);
              return opened(new MatterEditorView(&c, ada(c), matter, MatterCategory::other), matter);
          },
          {{"title", "Title (required)"},
           {"category", "Category"},
           {"status", "Status"},
           {"openedDate", "Opened"},
           {"summary", "Summary"},
           {"outcome", "Outcome"},
           {"links", "Documents & links (one per line)"}},
          {QStringLiteral("Summary"), QStringLiteral("Outcome")}}},
        {QStringLiteral("program SOP"),
         {RecordType::ProgramSOP,
          [](ModelContext& c) {
              c.create<ProgramSOP>(QStringLiteral("Leave"), QStringLiteral("How a leave goes"),
                                   QStringLiteral("https://example.edu/leave"), QStringList{"Ask", "File"},
                                   QDateTime(QDate(2025, 2, 3), QTime(0, 0)));
          },
          [](ModelContext& c) {
              ProgramSOP* sop = first<ProgramSOP>(c);
              return opened(new ProgramSOPEditorView(c, sop->id()), sop);
          },
          {{"title", "Title"},
           {"summary", "Description"},
           {"url", "URL"},
           {"stepsText", "One step per line"},
           {"lastUpdated", "Last updated"}},
          {QStringLiteral("Description"), QStringLiteral("Title")}}},
        {QStringLiteral("task"),
         {RecordType::AdvisingTask,
          [](ModelContext& c) {
              auto* task = c.create<AdvisingTask>(QStringLiteral("Call the registrar"),
                                                  QDateTime(QDate(2025, 3, 4), QTime(0, 0)),
                                                  QStringLiteral("Advisor"));
              task->setMatter(first<AdvisingMatter>(c));
          },
          [](ModelContext& c) {
              AdvisingTask* task = first<AdvisingTask>(c);
              return opened(new TaskEditorView(&c, *first<AdvisingMatter>(c), task), task);
          },
          {{"nextAction", "Next action (required)"},
           {"status", "Status"},
           {"responsiblePerson", "Responsible person"},
           {"dueDate", "Due date"},
           {"notes", "Notes"}},
          {QStringLiteral("Notes"), QStringLiteral("Next action (required)")}}},
        {QStringLiteral("partner"),
         {RecordType::Partner,
          [](ModelContext& c) { c.create<Partner>(QStringLiteral("Clinic")); },
          [](ModelContext& c) {
              Partner* partner = first<Partner>(c);
              return opened(new PartnerEditorView(c, partner->id()), partner);
          },
          {{"name", "Name"},
           {"sector", "Sector"},
           {"website", "Website"},
           {"notes", "Notes about the relationship"},
           {"orgDescription", "What the organization does"},
           {"orgType", "Type (nonprofit, hospital, startup…)"},
           {"location", "Location"},
           {"foundedYear", "Year founded"},
           {"staffSize", "Staff size"},
           {"annualBudget", "Annual budget"},
           {"populationServed", "Population served"},
           {"contactPersonName", "Name"},
           {"contactPersonEmail", "Email"}},
          {QStringLiteral("Notes about the relationship"), QStringLiteral("What the organization does")}}},
        {QStringLiteral("partner contact"),
         {RecordType::PartnerContact,
          [](ModelContext& c) {
              auto* partner = c.create<Partner>(QStringLiteral("Clinic"));
              partner->setContacts(
                  {c.create<PartnerContact>(QStringLiteral("Kim"), PartnerContactType::finance)});
          },
          [](ModelContext& c) {
              PartnerContact* contact = first<PartnerContact>(c);
              return opened(new PartnerContactEditorView(c, first<Partner>(c)->id(), contact->id(),
                                                         PartnerContactType::finance),
                            contact);
          },
          {{"name", "Name"},
           {"role", "Position"},
           {"contactType", "Contact type"},
           {"email", "Email"},
           {"phone", "Phone"},
           {"notes", "Notes"}},
          {QStringLiteral("Notes"), QStringLiteral("Phone")}}},
        {QStringLiteral("leave period"),
         {RecordType::LeavePeriod,
          [](ModelContext& c) { c.create<LeavePeriod>()->setStudent(ada(c)); },
          [](ModelContext& c) {
              LeavePeriod* leave = first<LeavePeriod>(c);
              return opened(new LeavePeriodEditorView(c, ada(c)->id(), leave->id()), leave);
          },
          {{"requestedDate", "Requested date"},
           {"requestedStart", "Requested start"},
           {"requestedEnd", "Requested end"},
           {"reason", "Reason"},
           {"status", "Status"},
           {"decisionDate", "Decision date"},
           {"approvedStart", "Approved start"},
           {"approvedEnd", "Approved end"},
           {"expectedReturn", "Expected return"},
           {"notes", "Notes"}},
          {QStringLiteral("Notes"), QStringLiteral("Reason")}}},
        {QStringLiteral("practicum"),
         {RecordType::PracticumPlacement,
          [](ModelContext& c) {
              auto* card = c.create<PracticumPlacement>(PracticumKind::capstone, QStringLiteral("Fall 2026"));
              card->setStudent(ada(c));
              card->setPartner(c.create<Partner>(QStringLiteral("Clinic")));
          },
          [](ModelContext& c) {
              PracticumPlacement* card = first<PracticumPlacement>(c);
              const AcademicTerm fall(2026, AcademicSeason::fall);
              return opened(new PracticumEditorView(c, card, {fall}, {ada(c)}, c.fetchOrEmpty<Partner>(),
                                                    PracticumDraft::fromCard(*card, fall)),
                            card);
          },
          {{"kind", "Type"},
           {"isConfirmed", "Confirmed"},
           {"term", "Term"},
           {"student", "Student"},
           {"partner", "Partner"},
           {"allowsDifferentPartner", "Allow a different partner from the confirmed co-op"},
           {"projectTitle", "Project title"},
           {"projectDescription", "Project description"}},
          {QStringLiteral("Project description"), QStringLiteral("Project title")}}},
        {QStringLiteral("catalog course"),
         {RecordType::CatalogCourse,
          [](ModelContext& c) {
              // What a course needs to be saved.
              CatalogCourse* course = first<CatalogCourse>(c);
              course->setCourseTitle(QStringLiteral("Foundations"));
              course->setCredits(Decimal(3));
          },
          [](ModelContext& c) {
              CatalogCourse* course = first<CatalogCourse>(c);
              return opened(new CatalogCourseEditor(c, course->id()), course);
          },
          {{"catalogYear", "Catalog year (for example, 2025-2026)"},
           {"courseCode", "Course code"},
           {"courseTitle", "Course title"},
           {"credits", "Credits"},
           {"campusRaw", "Campus"},
           {"modality", "Modality"},
           {"notes", "Source or notes"},
           {"courseDescription", "Description"}},
          {QStringLiteral("Source or notes"), QStringLiteral("Description")}}},
        {QStringLiteral("placement plan"),
         {RecordType::PlacementPlan,
          [](ModelContext& c) {
              auto* plan = c.create<PlacementPlan>();
              ada(c)->setPlacementPlan(plan);
              plan->setPotentialPartners({c.create<Partner>(QStringLiteral("Clinic"))});
          },
          [](ModelContext& c) {
              auto* sheet = new PlacementPlanEditorView(c, ada(c)->id());
              return opened(sheet, ada(c)->placementPlan());
          },
          {{"kind", "Type"},
           {"status", "Status"},
           {"targetTerm", "Target term (e.g. Spring 2027)"},
           {"interests", "Student interests"},
           {"preferences", "Placement preferences"},
           {"confirmedPartner", "Confirmed partner"},
           {"potentialPartners", "Potential partners"},
           {"confirmationDate", "Confirmation date"},
           {"confirmationDetails", "Confirmation details"},
           {"notes", "Notes"}},
          {QStringLiteral("Notes"), QStringLiteral("Placement preferences")}}},
        {QStringLiteral("planned term"),
         {RecordType::PlannedTerm,
          [](ModelContext& c) {
              c.create<PlannedTerm>(QStringLiteral("Fall 2026"), QDateTime(QDate(2026, 8, 31), QTime(0, 0)),
                                    StudyPace::partTime)
                  ->setStudent(ada(c));
          },
          [](ModelContext& c) {
              PlannedTerm* term = first<PlannedTerm>(c);
              return opened(new PlannedTermEditorView(c, ada(c)->id(), term->id()), term);
          },
          {{"term", "Term (e.g. Fall 2026)"},
           {"pace", "Study pace"},
           {"startDate", "Term start date"},
           {"notes", "Notes"}},
          {QStringLiteral("Notes"), QStringLiteral("Term (e.g. Fall 2026)")}}},
        {QStringLiteral("audit decision"),
         {RecordType::AuditAdjustment,
          [](ModelContext& c) {
              // A transfer credit, so that its credits show.
              auto* decision = c.create<AuditAdjustment>(AdjustmentKind::transferCredit);
              decision->setStudent(ada(c));
              decision->setSourceCourse(QStringLiteral("BIO 101"));
              decision->setCredits(Decimal(3));
              decision->setGroup(first<RequirementGroup>(c));
          },
          [](ModelContext& c) {
              AuditAdjustment* decision = first<AuditAdjustment>(c);
              return opened(
                  new AuditAdjustmentEditorView(c, ada(c)->id(), decision->id(), QStringLiteral("Advisor")),
                  decision);
          },
          {{"kind", "Decision type"},
           {"group", "Requirement"},
           {"sourceCourse", "External / transfer course"},
           {"credits", "Awarded credits"},
           {"decision", "Status"},
           {"decisionDate", "Decision date"},
           {"decidedBy", "Decided by"},
           {"rationale", "Rationale / notes"}},
          {QStringLiteral("Rationale / notes"), QStringLiteral("Decided by")}}},
    };
    return all;
}

// A stored field that no sheet shows: why, and what a save of another field of its record does
// with it.
struct LeftOut {
    enum class Save {
        // Keeps it byte for byte, whatever it holds.
        keeps,
        // Writes it anew every time, on purpose.
        writes,
        // It is the link the sheet reaches its record through: one that could not be read leaves
        // the record to no owner, and the sheet opened for the owner saves nothing or a record of
        // its own, keeping the link byte for byte.
        reachesThrough,
    };
    LeftOut() = default;
    LeftOut(const QString& reason, Save save = Save::keeps)
        : reason(reason)
        , save(save)
    {}
    QString reason;
    Save save = Save::keeps;
};

// The stored fields of each record type a sheet edits that no sheet shows, with the reason.
const QMap<RecordType, QMap<QByteArray, LeftOut>>& leftOut()
{
    using enum LeftOut::Save;
    const LeftOut theStudent{QStringLiteral("the sheet edits a record of the student it was opened for"),
                             reachesThrough};
    const LeftOut stampedOnSave{QStringLiteral("stamped by every save, never typed"), writes};
    static const QMap<RecordType, QMap<QByteArray, LeftOut>> all{
        {RecordType::Student,
         {{"displayName", QStringLiteral("made of the names, and written with the one set")},
          {"msItemID", QStringLiteral("the source list's own item number, never shown")},
          {"firstSemester", QStringLiteral("imported from the source list, never shown")},
          {"msModified", QStringLiteral("source metadata, shown read only")},
          {"msCreated", QStringLiteral("source metadata, shown read only")},
          {"msCreatedBy", QStringLiteral("source metadata, shown read only")},
          {"msModifiedBy", QStringLiteral("source metadata, shown read only")},
          {"localCreated", QStringLiteral("shown read only")},
          {"localModified", stampedOnSave},
          {"timelineReviewReason", QStringLiteral("kept by the saves that flag timing for review")},
          {"contactNotificationSentForDueDate", QStringLiteral("a note of the reminder already shown")},
          {"capstoneDocumentName",
           QStringLiteral("set with the document it names, which the capstone sheet attaches or removes")}}},
        {RecordType::Interaction,
         {{"student", theStudent}, {"isBulk", QStringLiteral("set by the bulk logging, never edited")}}},
        {RecordType::CourseAttempt, {{"student", theStudent}}},
        {RecordType::AdvisingMatter,
         {{"student", theStudent},
          {"resolvedDate", QStringLiteral("set by a change of status")},
          {"localModified", stampedOnSave},
          {"interactions", QStringLiteral("linked from the interaction sheet, where a link names an "
                                          "interaction that is there")}}},
        {RecordType::AdvisingTask,
         {{"matter",
           {QStringLiteral("the sheet edits a task of the matter it was opened for"), reachesThrough}},
          {"completedDate",
           {QStringLiteral("made from the status by every save: the moment of the save while done, else "
                           "none"),
            writes}}}},
        {RecordType::PartnerContact,
         {{"partner",
           {QStringLiteral("the sheet edits a contact of the partner it was opened for"), reachesThrough}}}},
        {RecordType::LeavePeriod, {{"student", theStudent}}},
        {RecordType::PracticumPlacement, {{"localModified", stampedOnSave}}},
        {RecordType::PlacementPlan, {{"student", theStudent}}},
        {RecordType::PlannedTerm, {{"student", theStudent}}},
        {RecordType::AuditAdjustment, {{"student", theStudent}}},
    };
    return all;
}

// The record types no sheet edits, with the reason.
const QMap<RecordType, QString>& notEdited()
{
    static const QMap<RecordType, QString> all{
        {RecordType::MatterEvent, QStringLiteral("written by a matter's change of status, never edited")},
        {RecordType::CourseOffering, QStringLiteral("edited in place on the catalog course card")},
        {RecordType::RequirementGroup, QStringLiteral("edited in place on the Requirements tab")},
    };
    return all;
}

// The sheets of the sources that save no record of the store, by class, with what they save.
const QMap<QString, QString>& sheetsSavingNoRecord()
{
    static const QMap<QString, QString> all{
        {QStringLiteral("AcademicCalendarReview"),
         QStringLiteral("the academic calendar's dates, kept in the settings")},
    };
    return all;
}

const StoreSchema& schema()
{
    static const StoreSchema described;
    return described;
}

const TableSpec& tableOf(RecordType type)
{
    return schema().tables[size_t(type)];
}

// Every stored field of a record of type: its columns, then the lists of links it keeps.
QList<QByteArray> storedFields(RecordType type)
{
    QList<QByteArray> fields;
    for (const ColumnSpec& c : tableOf(type).columns)
        fields.append(c.name);
    for (const JoinSpec& j : schema().joins) {
        if (j.owner == type)
            fields.append(j.field);
    }
    return fields;
}

const ColumnSpec* columnOf(RecordType type, const QByteArray& field)
{
    for (const ColumnSpec& c : tableOf(type).columns) {
        if (c.name == field)
            return &c;
    }
    return nullptr;
}

const JoinSpec* joinOf(RecordType type, const QByteArray& field)
{
    for (const JoinSpec& j : schema().joins) {
        if (j.owner == type && j.field == field)
            return &j;
    }
    return nullptr;
}

// The SQL that leaves field of the one record of type holding a value the load cannot read as
// the field's type, as another program could: a link to no record, a date that is no number,
// text that is not UTF-8 with white space around it (" Lov\x80ace ", which a sheet that trims what
// it saves would not store as it is), a decimal with more digits than are kept (which is no title
// of an enumeration either), a number that is text.
QByteArray tamperSql(RecordType type, const QByteArray& field)
{
    const QByteArray table = '"' + tableOf(type).name + '"';
    if (const JoinSpec* j = joinOf(type, field))
        return "INSERT INTO \"" + j->table + "\" (owner, target) SELECT pk, 999999 FROM " + table;
    const ColumnSpec* c = columnOf(type, field);
    if (!c)
        return {};
    QByteArray value;
    if (c->sqlType.startsWith("INTEGER REFERENCES"))
        value = "999999";
    else if (c->localize)
        value = "'not a date'";
    else if (c->textLength)
        value = "CAST(X'204C6F768061636520' AS TEXT)";
    else if (c->sqlType.startsWith("TEXT"))
        value = "'3.0000000000000000000000000000000000001'";
    else
        value = "'x'";
    return "UPDATE " + table + " SET \"" + field + "\" = " + value;
}

// The SQL that reads field back as it is stored, of the record of type made first (a sheet may
// have saved another).
QByteArray storedSql(RecordType type, const QByteArray& field)
{
    if (const JoinSpec* j = joinOf(type, field))
        return "SELECT group_concat(target) FROM \"" + j->table + '"';
    return "SELECT \"" + field + "\" FROM \"" + tableOf(type).name + "\" ORDER BY pk";
}

// A store with the sheet's record, whose fields are then made unreadable.
bool makeStore(TamperedStore& store, const Sheet& sheet, const QList<QByteArray>& fields)
{
    if (!store.make())
        return false;
    {
        auto context = store.open();
        if (!context)
            return false;
        sheet.add(*context);
        if (!context->save())
            return false;
    }
    for (const QByteArray& field : fields) {
        if (!store.tamper(tamperSql(sheet.type, field).constData()))
            return false;
    }
    return true;
}

QList<QWidget*> notes(const QWidget* sheet)
{
    return sheet->findChildren<QWidget*>(QStringLiteral("unreadableValueNote"));
}

// The field a note stands under: the control its column hands the focus to, else (a list of
// toggles) what the column shows above the note.
QWidget* fieldOf(const QWidget* note)
{
    const QWidget* column = note->parentWidget();
    if (QWidget* focus = column->focusProxy())
        return focus;
    return column->layout()->itemAt(0)->widget();
}

// The name the advisor knows a field by: its accessible name, else a toggle's text, else the
// label of the form row the note's column stands in.
QString nameOf(const QWidget* field, const QWidget* column)
{
    if (!field->accessibleName().isEmpty())
        return field->accessibleName();
    if (const auto* toggle = qobject_cast<const QAbstractButton*>(field); toggle && !toggle->text().isEmpty())
        return toggle->text();
    for (QFormLayout* form : column->parentWidget()->findChildren<QFormLayout*>()) {
        if (const auto* label =
                qobject_cast<const QLabel*>(form->labelForField(const_cast<QWidget*>(column))))
            return label->text();
    }
    return {};
}

// The advisor sets field to the value it shows, as the field offers it.
void setShown(QWidget* field)
{
    if (auto* optional = qobject_cast<OptionalDateField*>(field)) {
        if (!optional->date()) {
            // No date: set one, and clear it again.
            optional->setDateButton()->click();
            optional->clearButton()->click();
            return;
        }
        field = optional->picker();
    }
    if (auto* date = qobject_cast<DateTimeField*>(field)) {
        // The date as it shows, typed.
        const QString shown = date->text();
        date->setFocus(Qt::TabFocusReason);
        QCOMPARE(QApplication::focusWidget(), date);
        QTest::keyClicks(date, shown);
        QTest::keyClick(date, Qt::Key_Tab);
        QCOMPARE(date->text(), shown);
    } else if (auto* picker = qobject_cast<QComboBox*>(field)) {
        // The item shown, chosen again from the list.
        const int index = picker->currentIndex();
        picker->showPopup();
        QTRY_VERIFY(picker->view()->isVisible());
        QTest::keyClick(picker->view(), Qt::Key_Return);
        QCOMPARE(picker->currentIndex(), index);
    } else if (auto* segments = qobject_cast<SegmentedPicker*>(field)) {
        segments->segment(segments->current())->click();
    } else if (auto* toggle = qobject_cast<QAbstractButton*>(field)) {
        // Turned off and on again, or on and off.
        toggle->click();
        toggle->click();
    } else if (auto* line = qobject_cast<QLineEdit*>(field)) {
        // Its last letter taken away and typed again.
        const QString last = line->text().right(1);
        QTest::keyClick(line, Qt::Key_End);
        QTest::keyClick(line, Qt::Key_Backspace);
        QTest::keyClicks(line, last);
    } else if (auto* text = qobject_cast<QPlainTextEdit*>(field)) {
        const QString last = text->toPlainText().right(1);
        QTest::keyClick(text, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(text, Qt::Key_Backspace);
        QTest::keyClicks(text, last);
    } else if (const QList<QCheckBox*> toggles = field->findChildren<QCheckBox*>(); !toggles.isEmpty()) {
        // A list of toggles (in a group the advisor opens first): one turned off and on again.
        for (DisclosureGroup* group : field->findChildren<DisclosureGroup*>())
            group->setExpanded(true);
        QVERIFY(toggles.constFirst()->isVisible());
        toggles.constFirst()->click();
        toggles.constFirst()->click();
    } else {
        QFAIL(qPrintable(
            QStringLiteral("no way to set %1").arg(QString::fromLatin1(field->metaObject()->className()))));
    }
}

// Whether the advisor sets a value in widget (a field or a part of one): a text, a choice, a
// toggle, a date.
bool isControl(const QWidget* widget)
{
    if (const auto* line = qobject_cast<const QLineEdit*>(widget)) {
        // Not the text of a date field or of a list.
        const QWidget* parent = line->parentWidget();
        return !line->isReadOnly() && !qobject_cast<const QAbstractSpinBox*>(parent) &&
               !qobject_cast<const QComboBox*>(parent);
    }
    if (const auto* text = qobject_cast<const QPlainTextEdit*>(widget))
        return !text->isReadOnly();
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
        return button->isCheckable();
    return qobject_cast<const QComboBox*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget);
}

QString controlName(const QWidget* control)
{
    if (!control->accessibleName().isEmpty())
        return control->accessibleName();
    if (const auto* button = qobject_cast<const QAbstractButton*>(control))
        return button->text();
    return QString::fromLatin1(control->metaObject()->className());
}

void save(QDialog* sheet)
{
    auto* footer = sheet->findChild<SheetFooter*>();
    QVERIFY(footer);
    QVERIFY2(footer->saveButton()->isEnabled(), qPrintable(footer->error()));
    footer->saveButton()->click();
    QVERIFY2(sheet->result() == QDialog::Accepted, qPrintable(footer->error()));
}

// The sheet saves nothing: Save is disabled, or pressing it leaves the sheet open.
void refuse(QDialog* sheet)
{
    auto* footer = sheet->findChild<SheetFooter*>();
    QVERIFY(footer);
    if (footer->saveButton()->isEnabled())
        footer->saveButton()->click();
    QVERIFY(sheet->result() != QDialog::Accepted);
    QVERIFY(sheet->isVisible());
}

bool show(QDialog* sheet)
{
    sheet->show();
    sheet->activateWindow();
    return QTest::qWaitForWindowActive(sheet);
}

// The text field of sheet that the advisor knows by name (see nameOf()); none when there is none.
QWidget* textFieldNamed(const QWidget* sheet, const QString& name)
{
    for (QWidget* field : sheet->findChildren<QWidget*>()) {
        const bool text = qobject_cast<QLineEdit*>(field) || qobject_cast<QPlainTextEdit*>(field);
        if (text && isControl(field) && nameOf(field, field) == name)
            return field;
    }
    return nullptr;
}

// The advisor types text over all the text of field.
void typeOver(QWidget* field, const QString& text)
{
    field->setFocus(Qt::TabFocusReason);
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(field, text);
}

// Whether a sheet shows the field of property.
bool isShown(const Sheet& sheet, const QByteArray& property)
{
    return std::any_of(sheet.shown.cbegin(), sheet.shown.cend(),
                       [&](const auto& shown) { return shown.first == property; });
}

// The property of the field a sheet shows by name.
QByteArray propertyNamed(const Sheet& sheet, const QString& name)
{
    for (const auto& [field, shownName] : sheet.shown) {
        if (shownName == name)
            return field;
    }
    return {};
}

} // namespace

class TestUnreadableNotes : public QObject {
    Q_OBJECT

private slots:
    // Every sheet of the sources (a dialog that ends with the sheet footer) is opened by a row of
    // the table or listed as saving no record; the table names only sheets the sources make.
    void everySheetIsInTheTable()
    {
        QSet<QString> inTable;
        for (const Sheet& s : sheets()) {
            TamperedStore store;
            QVERIFY(makeStore(store, s, {}));
            auto context = store.open();
            QVERIFY(context);
            const Opened opened = s.open(*context);
            inTable.insert(QString::fromLatin1(opened.sheet->metaObject()->className()));
        }
        QSet<QString> made;
        static const QRegularExpression footer(QStringLiteral("\\bnew SheetFooter\\b"));
        forEachSourceFile(QStringLiteral(ORVANE_SOURCE_DIR "/src"),
                          [&](const QString& relative, const QString& text, bool readable) {
                              if (!relative.contains(u"/views/") || !relative.endsWith(u".cpp"))
                                  return;
                              QVERIFY2(readable, qPrintable(relative + u" cannot be read"));
                              if (text.contains(footer))
                                  made.insert(QFileInfo(relative).completeBaseName());
                          });
        for (const QString& sheet : std::as_const(made))
            QVERIFY2(inTable.contains(sheet) || sheetsSavingNoRecord().contains(sheet),
                     qPrintable(sheet + u" is a sheet that no row of the table opens"));
        for (const QString& sheet :
             inTable + QSet<QString>(sheetsSavingNoRecord().keyBegin(), sheetsSavingNoRecord().keyEnd()))
            QVERIFY2(made.contains(sheet), qPrintable(sheet + u" is no sheet of the sources"));
    }

    // Every record type of the store is edited by a row of the table or listed as edited by no
    // sheet, and every stored field of an edited type is shown by a row or left out with the
    // reason, not both; the table names no field the record does not store.
    void everyStoredFieldIsInTheTable()
    {
        for (int i = 0; i < recordTypeCount; ++i) {
            const auto type = RecordType(i);
            const QString table = QString::fromLatin1(tableOf(type).name);
            QSet<QByteArray> shown;
            bool edited = false;
            for (const Sheet& s : sheets()) {
                if (s.type != type)
                    continue;
                edited = true;
                for (const auto& [field, name] : s.shown)
                    shown.insert(field);
            }
            QVERIFY2(edited != notEdited().contains(type),
                     qPrintable(table + (edited ? u" is edited by a row and listed as edited by no sheet"
                                                : u" is edited by no row nor listed as edited by no sheet")));
            QVERIFY2(edited || !leftOut().contains(type),
                     qPrintable(table + u" has fields left out but is edited by no row"));
            const QMap<QByteArray, LeftOut> left = leftOut().value(type);
            const QList<QByteArray> stored = storedFields(type);
            for (const QByteArray& field : stored) {
                if (!edited)
                    break;
                const QString name = table + u'.' + QString::fromLatin1(field);
                QVERIFY2(shown.contains(field) || left.contains(field),
                         qPrintable(name + u" is in no row of the table"));
                QVERIFY2(!shown.contains(field) || !left.contains(field),
                         qPrintable(name + u" is both shown and left out"));
            }
            for (const QByteArray& field : shown + QSet<QByteArray>(left.keyBegin(), left.keyEnd()))
                QVERIFY2(stored.contains(field),
                         qPrintable(table + u'.' + QString::fromLatin1(field) + u" is no stored field"));
        }
    }

    // With every field it shows unreadable, each sheet notes each of them once, and every control
    // of the sheet stands under one of those notes, but those that set none of the record's fields.
    void everyControlOfASheetIsNoted_data()
    {
        QTest::addColumn<QString>("sheet");
        for (const QString& name : sheets().keys())
            QTest::newRow(qPrintable(name)) << name;
    }
    void everyControlOfASheetIsNoted()
    {
        QFETCH(QString, sheet);
        const Sheet& s = sheets()[sheet];
        QList<QByteArray> fields;
        QStringList names;
        for (const auto& [field, name] : s.shown) {
            fields.append(field);
            names.append(name);
        }
        TamperedStore store;
        QVERIFY(makeStore(store, s, fields));
        auto context = store.open();
        QVERIFY(context);
        Opened opened = s.open(*context);
        QVERIFY(opened.record);
        QStringList noted;
        QList<const QWidget*> columns;
        for (const QWidget* note : notes(opened.sheet.get())) {
            columns.append(note->parentWidget());
            noted.append(nameOf(fieldOf(note), note->parentWidget()));
        }
        std::sort(names.begin(), names.end());
        std::sort(noted.begin(), noted.end());
        QCOMPARE(noted, names);
        QSet<QString> others;
        for (const QWidget* control : opened.sheet->findChildren<QWidget*>()) {
            if (!isControl(control))
                continue;
            if (s.otherControls.contains(controlName(control))) {
                others.insert(controlName(control));
                continue;
            }
            const bool underNote =
                std::any_of(columns.cbegin(), columns.cend(),
                            [control](const QWidget* column) { return column->isAncestorOf(control); });
            QVERIFY2(underNote, qPrintable(controlName(control) + u" stands under no note"));
        }
        // The table names no control the sheet does not have.
        QCOMPARE(others.size(), s.otherControls.size());
    }

    // One row per sheet and field it shows, the field unreadable, both ways. The sheet notes it,
    // once, under that field. With another text field edited and saved, that one is stored and the
    // unreadable value is kept byte for byte, noted again when the sheet opens again (where the
    // value shown is not one the sheet saves, the save is refused). Set to the value shown as the
    // advisor would, and saved, it is stored: read again, no field is unreadable, nothing noted.
    void aValueThatCouldNotBeReadIsKeptUntilSetAndStoredOnceSet_data()
    {
        QTest::addColumn<QString>("sheet");
        QTest::addColumn<QByteArray>("field");
        QTest::addColumn<QString>("name");
        for (auto it = sheets().cbegin(); it != sheets().cend(); ++it) {
            for (const auto& [field, name] : it.value().shown)
                QTest::addRow("%s: %s", qPrintable(it.key()), field.constData()) << it.key() << field << name;
        }
    }
    void aValueThatCouldNotBeReadIsKeptUntilSetAndStoredOnceSet()
    {
        QFETCH(QString, sheet);
        QFETCH(QByteArray, field);
        QFETCH(QString, name);
        const Sheet& s = sheets()[sheet];
        const QString otherName = s.edited.first != name ? s.edited.first : s.edited.second;
        const QByteArray other = propertyNamed(s, otherName);
        QVERIFY2(!other.isEmpty(), qPrintable(otherName + u" is no field the sheet shows"));

        for (const bool setShownValue : {false, true}) {
            TamperedStore store;
            QVERIFY(makeStore(store, s, {field}));
            const QByteArray tampered = store.stored(storedSql(s.type, field).constData());
            const bool refused = !setShownValue && s.typedInstead.contains(field);
            {
                auto context = store.open();
                QVERIFY(context);
                Opened opened = s.open(*context);
                QVERIFY(opened.record);
                QCOMPARE(context->unreadableFields(opened.record), QList<QByteArray>{field});
                QVERIFY(show(opened.sheet.get()));
                // One note, right under the field.
                const QList<QWidget*> shown = notes(opened.sheet.get());
                QCOMPARE(shown.size(), 1);
                QVERIFY(shown.constFirst()->isVisible());
                QWidget* noted = fieldOf(shown.constFirst());
                QCOMPARE(nameOf(noted, shown.constFirst()->parentWidget()), name);
                if (!setShownValue) {
                    QWidget* edited = textFieldNamed(opened.sheet.get(), otherName);
                    QVERIFY2(edited, qPrintable(u"no text field " + otherName));
                    typeOver(edited, QStringLiteral("Left a message"));
                } else if (const QString typed = s.typedInstead.value(field); !typed.isEmpty()) {
                    auto* line = qobject_cast<QLineEdit*>(noted);
                    QVERIFY(line);
                    typeOver(line, typed);
                } else {
                    setShown(noted);
                }
                if (refused)
                    refuse(opened.sheet.get());
                else
                    save(opened.sheet.get());
                if (QTest::currentTestFailed())
                    return;
            }
            const QByteArray stored = store.stored(storedSql(s.type, field).constData());
            if (setShownValue) {
                QVERIFY(stored != tampered);
            } else {
                QCOMPARE(stored, tampered);
                if (!refused)
                    QCOMPARE(store.stored(storedSql(s.type, other).constData()),
                             QByteArray("Left a message"));
            }
            auto context = store.open();
            QVERIFY(context);
            Opened reopened = s.open(*context);
            QCOMPARE(context->unreadableFields(reopened.record),
                     setShownValue ? QList<QByteArray>() : QList<QByteArray>{field});
            QCOMPARE(notes(reopened.sheet.get()).size(), setShownValue ? 0 : 1);
        }
    }

    // One row per sheet and stored field of its record that it does not show (left out, or shown by
    // another sheet of the record), but those every save writes: the field unreadable, another text
    // field edited and saved, the field is kept byte for byte.
    void aFieldTheSheetDoesNotShowIsKeptByteForByte_data()
    {
        QTest::addColumn<QString>("sheet");
        QTest::addColumn<QByteArray>("field");
        for (auto it = sheets().cbegin(); it != sheets().cend(); ++it) {
            const Sheet& s = it.value();
            for (const QByteArray& field : storedFields(s.type)) {
                if (!isShown(s, field) && leftOut().value(s.type).value(field).save != LeftOut::Save::writes)
                    QTest::addRow("%s: %s", qPrintable(it.key()), field.constData()) << it.key() << field;
            }
        }
    }
    void aFieldTheSheetDoesNotShowIsKeptByteForByte()
    {
        QFETCH(QString, sheet);
        QFETCH(QByteArray, field);
        const Sheet& s = sheets()[sheet];
        const bool reachesThrough =
            leftOut().value(s.type).value(field).save == LeftOut::Save::reachesThrough;
        TamperedStore store;
        QVERIFY(makeStore(store, s, {field}));
        const QByteArray stored = storedSql(s.type, field);
        const QByteArray tampered = store.stored(stored.constData());
        {
            auto context = store.open();
            QVERIFY(context);
            Opened opened = s.open(*context);
            if (!reachesThrough) {
                QVERIFY(opened.record);
                QCOMPARE(context->unreadableFields(opened.record), QList<QByteArray>{field});
            }
            QVERIFY(show(opened.sheet.get()));
            QWidget* edited = textFieldNamed(opened.sheet.get(), s.edited.second);
            QVERIFY2(edited, qPrintable(u"no text field " + s.edited.second));
            typeOver(edited, QStringLiteral("Left a message"));
            if (reachesThrough) {
                // Saved or refused: either way not over the link.
                QPushButton* saveButton = opened.sheet->findChild<SheetFooter*>()->saveButton();
                if (saveButton->isEnabled())
                    saveButton->click();
            } else {
                save(opened.sheet.get());
            }
            if (QTest::currentTestFailed())
                return;
        }
        if (!reachesThrough)
            QCOMPARE(store.stored(storedSql(s.type, propertyNamed(s, s.edited.second)).constData()),
                     QByteArray("Left a message"));
        QCOMPARE(store.stored(stored.constData()), tampered);
    }

    // The student's display name is made of the names: one whose stored value could not be read
    // is kept while another field is edited, and written, made of the names, once a name is set.
    void aDisplayNameThatCouldNotBeReadIsKeptUntilANameIsSet_data()
    {
        QTest::addColumn<QString>("edited");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("location edited") << QStringLiteral("Location") << QByteArray();
        QTest::newRow("first name set to the value shown")
            << QStringLiteral("First Name") << QByteArray("Ada Lovelace");
    }
    void aDisplayNameThatCouldNotBeReadIsKeptUntilANameIsSet()
    {
        QFETCH(QString, edited);
        QFETCH(QByteArray, expected);
        const Sheet& s = sheets()[QStringLiteral("student")];
        TamperedStore store;
        QVERIFY(makeStore(store, s, {"displayName"}));
        const QByteArray displayName = storedSql(RecordType::Student, "displayName");
        const QByteArray tampered = store.stored(displayName.constData());
        {
            auto context = store.open();
            QVERIFY(context);
            Opened opened = s.open(*context);
            QVERIFY(show(opened.sheet.get()));
            QWidget* field = textFieldNamed(opened.sheet.get(), edited);
            QVERIFY(field);
            setShown(field);
            save(opened.sheet.get());
            if (QTest::currentTestFailed())
                return;
        }
        QCOMPARE(store.stored(displayName.constData()), expected.isEmpty() ? tampered : expected);
    }
};

QTEST_MAIN(TestUnreadableNotes)
#include "tst_unreadablenotes.moc"
