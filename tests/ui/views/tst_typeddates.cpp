#include "TempStore.h"
#include "audit/views/AuditAdjustmentEditorView.h"
#include "calendar/views/AcademicCalendarReview.h"
#include "calendar/views/AcademicCalendarView.h"
#include "calendar/views/AcademicEventReviewRow.h"
#include "calendar/views/AcademicMonthView.h"
#include "calendar/views/UpcomingEventRow.h"
#include "interactions/InteractionEditing.h"
#include "interactions/views/BulkInteractionView.h"
#include "interactions/views/InteractionEditorView.h"
#include "matters/views/MatterEditorView.h"
#include "matters/views/TaskEditorView.h"
#include "model/ModelContext.h"
#include "model/Records.h"
#include "placements/views/PlacementPlanEditorView.h"
#include "shell/ViewEnvironment.h"
#include "sops/views/ProgramSOPEditorView.h"
#include "students/views/LeavePeriodEditorView.h"
#include "students/views/PlannedTermEditorView.h"
#include "students/views/StudentEditorView.h"
#include "ui/DateTimeField.h"
#include "ui/ErrorRow.h"
#include "ui/GrowingTextEdit.h"
#include "ui/LinkButton.h"
#include "ui/OptionalDateField.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <memory>

// Every date field of the application takes a date typed as it shows dates, however the focus
// came in, and nothing typed reaches the controls around it; Tab then goes on down the form. The
// real sheets and screens are driven with keys sent to whichever control has the focus, as an
// advisor types.
namespace {

enum class Entry { tab, backtab, click, setDateWithSpace, setDateWithReturn };

// Every date field, by its screen or sheet and its label.
enum class Field {
    studentExpectedGraduation,
    studentGraduation,
    plannedTermStart,
    leaveRequestedDate,
    leaveRequestedStart,
    leaveRequestedEnd,
    leaveDecisionDate,
    leaveApprovedStart,
    leaveApprovedEnd,
    leaveExpectedReturn,
    interactionDate,
    bulkInteractionDate,
    auditDecisionDate,
    matterOpened,
    taskDueDate,
    planConfirmationDate,
    sopLastUpdated,
    calendarMonth,
    calendarReviewDate,
};

// What a screen opens with when the date is already set: not the typed date in any part.
const QDateTime stored(QDate(2026, 3, 3), QTime(9, 15));
// The clock of the sheets that read one: the typed moments are in its past.
const QDateTime now(QDate(2028, 6, 1), QTime(12, 0));

const QLocale& displayLocale()
{
    static const QLocale locale(QLocale::English, QLocale::UnitedStates);
    return locale;
}

// One sheet or screen, open on records of the store, with the date field a row drives.
struct OpenScreen {
    std::unique_ptr<QWidget> window;
    DateTimeField* picker = nullptr;
    OptionalDateField* optional = nullptr; // the row around the picker, where there is one
    // The control Tab reaches next, below the field (after an optional date's Clear button).
    QWidget* below = nullptr;
    // The sheet's Save (or its Record button); none where nothing is saved.
    QPushButton* saveButton = nullptr;
    // Presses it.
    std::function<void()> save;
    // The date the record holds (or, for a screen, the date it shows).
    std::function<std::optional<QDateTime>()> saved;
};

// The optional date row of window labelled label.
OptionalDateField* optionalRow(QWidget* window, const QString& label)
{
    for (OptionalDateField* row : window->findChildren<OptionalDateField*>())
        if (row->label() == label)
            return row;
    return nullptr;
}

// The first control of an optional date row as it shows now: "Set date", or the date field.
QWidget* firstOf(OptionalDateField* row)
{
    return row->date() ? static_cast<QWidget*>(row->picker()) : row->setDateButton();
}

struct Desk {
    TempStore store;
    std::unique_ptr<ModelContext> ctx = store.open();
    Student* student = nullptr;

    Desk()
    {
        student = ctx->create<Student>();
        student->setFirstName(QStringLiteral("Ada"));
        student->setLastName(QStringLiteral("Lovelace"));
        student->setStudentStatus(QStringLiteral("Enrolled"));
    }

    // The screen of field, on a record whose date is stored, or unset when empty.
    OpenScreen open(Field field, bool empty)
    {
        const std::optional<QDateTime> date = empty ? std::nullopt : std::optional(stored);
        OpenScreen out;
        switch (field) {
        case Field::studentExpectedGraduation:
        case Field::studentGraduation: {
            student->setExpectedGraduationDate(date);
            student->setGraduationDate(date);
            auto* sheet = new StudentEditorView(*ctx, student->id(), {});
            out.window.reset(sheet);
            const bool expected = field == Field::studentExpectedGraduation;
            out.optional = optionalRow(sheet, expected ? QStringLiteral("Expected Graduation Date")
                                                       : QStringLiteral("Graduation Date"));
            out.below = expected ? firstOf(optionalRow(sheet, QStringLiteral("Graduation Date")))
                                 : sheet->textField(QStringLiteral("Total Credits Earned"));
            out.saveButton = sheet->saveButton();
            Student* s = student;
            out.saved = [s, expected] {
                return expected ? s->expectedGraduationDate() : s->graduationDate();
            };
            break;
        }
        case Field::plannedTermStart: {
            auto* term = ctx->create<PlannedTerm>(QStringLiteral("Fall 2026"), date, StudyPace::fullTime);
            term->setStudent(student);
            auto* sheet = new PlannedTermEditorView(*ctx, student->id(), term->id(), nullptr, now);
            out.window.reset(sheet);
            out.optional = sheet->startDateField();
            out.below = sheet->notesField();
            out.saveButton = sheet->saveButton();
            out.saved = [term] { return term->startDate(); };
            break;
        }
        case Field::leaveRequestedDate:
        case Field::leaveRequestedStart:
        case Field::leaveRequestedEnd:
        case Field::leaveDecisionDate:
        case Field::leaveApprovedStart:
        case Field::leaveApprovedEnd:
        case Field::leaveExpectedReturn: {
            using Date = const std::optional<QDateTime>& (LeavePeriod::*)() const;
            using SetDate = void (LeavePeriod::*)(std::optional<QDateTime>);
            using Row = OptionalDateField* (LeavePeriodEditorView::*)() const;
            struct LeaveRow {
                Row row;
                Date date;
                SetDate setDate;
            };
            const QList<LeaveRow> rows{
                {nullptr, nullptr, nullptr},
                {&LeavePeriodEditorView::requestedStartField, &LeavePeriod::requestedStart,
                 &LeavePeriod::setRequestedStart},
                {&LeavePeriodEditorView::requestedEndField, &LeavePeriod::requestedEnd,
                 &LeavePeriod::setRequestedEnd},
                {&LeavePeriodEditorView::decisionDateField, &LeavePeriod::decisionDate,
                 &LeavePeriod::setDecisionDate},
                {&LeavePeriodEditorView::approvedStartField, &LeavePeriod::approvedStart,
                 &LeavePeriod::setApprovedStart},
                {&LeavePeriodEditorView::approvedEndField, &LeavePeriod::approvedEnd,
                 &LeavePeriod::setApprovedEnd},
                {&LeavePeriodEditorView::expectedReturnField, &LeavePeriod::expectedReturn,
                 &LeavePeriod::setExpectedReturn},
            };
            const qsizetype index = int(field) - int(Field::leaveRequestedDate);
            auto* leave = ctx->create<LeavePeriod>();
            leave->setStudent(student);
            leave->setRequestedDate(stored);
            if (index > 0)
                (leave->*rows.at(index).setDate)(date);
            auto* sheet = new LeavePeriodEditorView(*ctx, student->id(), leave->id());
            out.window.reset(sheet);
            out.saveButton = sheet->saveButton();
            if (index == 0) {
                out.picker = sheet->requestedDateField();
                out.below = firstOf(sheet->requestedStartField());
                out.saved = [leave] { return std::optional(leave->requestedDate()); };
                break;
            }
            out.optional = (sheet->*rows.at(index).row)();
            // The last dates of the two sections are followed by Reason and Notes.
            out.below = field == Field::leaveRequestedEnd     ? static_cast<QWidget*>(sheet->reasonField())
                        : field == Field::leaveExpectedReturn ? static_cast<QWidget*>(sheet->notesField())
                                                              : firstOf((sheet->*rows.at(index + 1).row)());
            const Date read = rows.at(index).date;
            out.saved = [leave, read] { return (leave->*read)(); };
            break;
        }
        case Field::interactionDate: {
            auto* interaction = ctx->create<Interaction>(stored, InteractionKind::call);
            interaction->setSubject(QStringLiteral("Check-in"));
            interaction->setStudent(student);
            auto* sheet = new InteractionEditorView(student->id(),
                                                    InteractionDraft::forExisting(*interaction), ctx.get());
            sheet->setClock([] { return now; });
            out.window.reset(sheet);
            out.picker = sheet->dateEdit();
            out.below = sheet->kindPicker();
            out.saveButton = sheet->saveButton();
            out.saved = [interaction] { return std::optional(interaction->date()); };
            break;
        }
        case Field::bulkInteractionDate: {
            auto* sheet = new BulkInteractionView({student}, QString(), ctx.get());
            sheet->setClock([] { return now; });
            sheet->dateEdit()->setDateTime(stored);
            sheet->subjectEdit()->setText(QStringLiteral("Registration reminder"));
            out.window.reset(sheet);
            out.picker = sheet->dateEdit();
            out.below = sheet->kindPicker();
            out.saveButton = sheet->recordButton();
            ModelContext* context = ctx.get();
            out.saved = [context]() -> std::optional<QDateTime> {
                const QList<Interaction*> recorded = context->fetchOrEmpty<Interaction>();
                return recorded.size() == 1 ? std::optional(recorded.first()->date()) : std::nullopt;
            };
            break;
        }
        case Field::auditDecisionDate: {
            auto* decision = ctx->create<AuditAdjustment>(AdjustmentKind::exemption);
            decision->setStudent(student);
            decision->setDecisionDate(date);
            auto* sheet = new AuditAdjustmentEditorView(*ctx, student->id(), decision->id(), QString());
            out.window.reset(sheet);
            out.optional = sheet->dateField();
            out.below = sheet->decidedByField();
            out.saveButton = sheet->saveButton();
            out.saved = [decision] { return decision->decisionDate(); };
            break;
        }
        case Field::matterOpened: {
            auto* matter = ctx->create<AdvisingMatter>(QStringLiteral("Registration"), MatterCategory::other);
            matter->setStudent(student);
            matter->setOpenedDate(stored);
            auto* sheet = new MatterEditorView(ctx.get(), student, matter, MatterCategory::other);
            out.window.reset(sheet);
            out.picker = sheet->openedEdit();
            out.below = sheet->summaryEdit();
            out.saveButton = sheet->saveButton();
            out.saved = [matter] { return std::optional(matter->openedDate()); };
            break;
        }
        case Field::taskDueDate: {
            auto* matter = ctx->create<AdvisingMatter>(QStringLiteral("Registration"), MatterCategory::other);
            matter->setStudent(student);
            auto* task = ctx->create<AdvisingTask>(QStringLiteral("Call the registrar"), date,
                                                   QStringLiteral("Advisor"));
            task->setMatter(matter);
            auto* sheet = new TaskEditorView(ctx.get(), *matter, task);
            out.window.reset(sheet);
            out.optional = sheet->dueDateField();
            out.below = sheet->notesEdit();
            out.saveButton = sheet->saveButton();
            out.saved = [task] { return task->dueDate(); };
            break;
        }
        case Field::planConfirmationDate: {
            auto* plan = ctx->create<PlacementPlan>();
            plan->setStudent(student);
            plan->setConfirmationDate(date);
            auto* sheet = new PlacementPlanEditorView(*ctx, student->id());
            out.window.reset(sheet);
            out.optional = sheet->confirmationDateField();
            out.below = sheet->confirmationDetailsField();
            out.saveButton = sheet->saveButton();
            out.saved = [plan] { return plan->confirmationDate(); };
            break;
        }
        case Field::sopLastUpdated: {
            auto* sop = ctx->create<ProgramSOP>(QStringLiteral("Enrolment"));
            sop->setLastUpdated(stored);
            auto* sheet = new ProgramSOPEditorView(*ctx, sop->id());
            out.window.reset(sheet);
            out.picker = sheet->lastUpdatedPicker();
            // The last field of the form: then the footer.
            out.below = sheet->cancelButton();
            out.saveButton = sheet->saveButton();
            out.saved = [sop] { return std::optional(sop->lastUpdated()); };
            break;
        }
        case Field::calendarMonth: {
            QList<AcademicEvent> events{
                AcademicEvent::fresh(QDate(2028, 9, 5).startOfDay(), QStringLiteral("Classes begin"),
                                     QStringLiteral("https://registrar.example.edu"))};
            events.first().selected = true;
            (void)AcademicEvent::saveAll(events);
            auto* view = new AcademicCalendarView(ViewEnvironment(), nullptr, [] { return now; });
            view->resize(1000, 800);
            view->monthPicker()->setDate(stored.date());
            out.window.reset(view);
            out.picker = view->monthPicker();
            out.below = view->upcomingRows().value(0) ? view->upcomingRows().first()->sourceLink() : nullptr;
            // The month the grid shows, as the day the field holds.
            out.saved = [view]() -> std::optional<QDateTime> {
                const QDate shown = view->monthPicker()->date();
                if (view->monthView()->month().firstDay != QDate(shown.year(), shown.month(), 1))
                    return std::nullopt;
                return shown.startOfDay();
            };
            break;
        }
        case Field::calendarReviewDate: {
            AcademicEvent event =
                AcademicEvent::fresh(stored.date().startOfDay(), QStringLiteral("Reading week"),
                                     QStringLiteral("https://registrar.example.edu"));
            auto* sheet = new AcademicCalendarReview({{event}, {}});
            AcademicEventReviewRow* row = sheet->rows().first();
            row->setEditing(true);
            out.window.reset(sheet);
            out.picker = row->dateField();
            out.below = row->sourceLink();
            // As the calendar screen does, which stores the selection.
            QObject::connect(sheet, &AcademicCalendarReview::saveRequested, sheet, &QDialog::accept);
            out.saveButton = sheet->saveButton();
            out.saved = [sheet] { return std::optional(sheet->events().first().date); };
            break;
        }
        }
        if (out.optional)
            out.picker = out.optional->picker();
        if (out.saveButton)
            out.save = [button = out.saveButton] { button->click(); };
        (void)ctx->save();
        return out;
    }
};

void pressOnFocus(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
}

// Types text a key at a time into whichever control has the focus at that key.
void typeOnFocus(const QString& text)
{
    for (const QChar c : text)
        QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
}

// What every other control of the window shows: nothing typed into the date field reaches them.
QStringList shownAround(QWidget* window, const DateTimeField* field)
{
    QStringList shown;
    for (QLineEdit* edit : window->findChildren<QLineEdit*>())
        if (edit->parentWidget() != field)
            shown << edit->text();
    for (QPlainTextEdit* edit : window->findChildren<QPlainTextEdit*>())
        shown << edit->toPlainText();
    for (QComboBox* picker : window->findChildren<QComboBox*>())
        shown << picker->currentText();
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>())
        shown << (button->isChecked() ? QStringLiteral("on") : QStringLiteral("off"));
    return shown;
}

bool showAndActivate(QWidget* window)
{
    window->show();
    window->activateWindow();
    return QTest::qWaitForWindowActive(window);
}

struct NamedField {
    const char* name;
    Field field;
    QString typed; // a date as the field shows it
};

// Every date field of the application, with a date typed as it shows dates.
QList<NamedField> everyField()
{
    const QString date = QStringLiteral("Jan 4, 2027");
    const QString dateAndTime = QStringLiteral("Jan 4, 2027 3:30 PM");
    return {
        {"Student, Expected Graduation Date", Field::studentExpectedGraduation, dateAndTime},
        {"Student, Graduation Date", Field::studentGraduation, dateAndTime},
        {"Planned term, Term start date", Field::plannedTermStart, date},
        {"Leave, Requested date", Field::leaveRequestedDate, date},
        {"Leave, Requested start", Field::leaveRequestedStart, date},
        {"Leave, Requested end", Field::leaveRequestedEnd, date},
        {"Leave, Decision date", Field::leaveDecisionDate, date},
        {"Leave, Approved start", Field::leaveApprovedStart, date},
        {"Leave, Approved end", Field::leaveApprovedEnd, date},
        {"Leave, Expected return", Field::leaveExpectedReturn, date},
        {"Interaction, Date and time", Field::interactionDate, dateAndTime},
        {"Bulk Actions, Date and time", Field::bulkInteractionDate, dateAndTime},
        {"Audit decision, Decision date", Field::auditDecisionDate, date},
        {"Matter, Opened", Field::matterOpened, date},
        {"Task, Due date", Field::taskDueDate, date},
        {"Placement plan, Confirmation date", Field::planConfirmationDate, date},
        {"Program SOP, Last updated", Field::sopLastUpdated, date},
        {"Academic calendar, Month", Field::calendarMonth, date},
        {"Calendar review, Date", Field::calendarReviewDate, date},
    };
}

// The impossible date of the field's format: February 30 (at the typed time of day).
QString impossibleLike(const QString& typed)
{
    QString impossible = typed;
    return impossible.replace(QStringLiteral("Jan 4"), QStringLiteral("Feb 30"));
}

QString unbroken(QString text)
{
    return text.replace(u' ', QChar::Nbsp);
}

} // namespace

class TestTypedDates : public QObject {
    Q_OBJECT
private slots:
    void everyDateFieldTakesATypedDate_data();
    void everyDateFieldTakesATypedDate();
    void typedDateLandsWhole_data();
    void typedDateLandsWhole();
    void refusedDateStopsAClickedSave_data();
    void refusedDateStopsAClickedSave();
    void keptDateIsSavedAfterARefusal_data();
    void keptDateIsSavedAfterARefusal();
};

void TestTypedDates::everyDateFieldTakesATypedDate_data()
{
    QTest::addColumn<Field>("field");
    QTest::addColumn<QString>("typed");
    for (const NamedField& each : everyField())
        QTest::newRow(each.name) << each.field << each.typed;
}

// Tab in, type the date as the field shows it, Tab on down the form, save: the record holds the
// typed date. An optional date starts empty and is set with "Set date" first; after Clear, Tab
// still goes on down the form.
void TestTypedDates::everyDateFieldTakesATypedDate()
{
    QFETCH(Field, field);
    QFETCH(QString, typed);

    Desk desk;
    OpenScreen open = desk.open(field, true);
    QWidget* window = open.window.get();
    DateTimeField* picker = open.picker;
    OptionalDateField* optional = open.optional;
    QVERIFY(picker);
    QVERIFY(open.below);
    QVERIFY(showAndActivate(window));
    const QStringList around = shownAround(window, picker);

    // Tab in, from the control before the field.
    QWidget* first = optional ? static_cast<QWidget*>(optional->setDateButton()) : picker;
    QVERIFY(first->isVisible());
    first->setFocus(Qt::OtherFocusReason);
    pressOnFocus(Qt::Key_Backtab, Qt::ShiftModifier);
    QVERIFY(QApplication::focusWidget() != first);
    pressOnFocus(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), first);

    const auto typeTheDate = [&] {
        if (optional) {
            pressOnFocus(Qt::Key_Space);
            QCOMPARE(QApplication::focusWidget(), picker);
        }
        typeOnFocus(typed);
        QCOMPARE(QApplication::focusWidget(), picker);
        QCOMPARE(picker->text(), typed);
        QCOMPARE(shownAround(window, picker), around);
        // Tab goes on to the control below (past the row's Clear button).
        pressOnFocus(Qt::Key_Tab);
        if (optional) {
            QCOMPARE(QApplication::focusWidget(), optional->clearButton());
            pressOnFocus(Qt::Key_Tab);
        }
        QCOMPARE(QApplication::focusWidget(), open.below);
        QCOMPARE(picker->text(), typed);
    };
    typeTheDate();

    if (optional) {
        // Clear, and Tab still goes down the form; then the date again.
        pressOnFocus(Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), optional->clearButton());
        pressOnFocus(Qt::Key_Space);
        QCOMPARE(optional->date(), std::nullopt);
        QCOMPARE(QApplication::focusWidget(), optional->setDateButton());
        pressOnFocus(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), open.below);
        pressOnFocus(Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), optional->setDateButton());
        typeTheDate();
    }

    if (open.save)
        open.save();
    const std::optional<QDateTime> saved = open.saved();
    QVERIFY(saved);
    QCOMPARE(displayLocale().toString(saved->toLocalTime(), picker->displayFormat()), typed);
}

void TestTypedDates::typedDateLandsWhole_data()
{
    QTest::addColumn<Field>("field");
    QTest::addColumn<Entry>("entry");
    QTest::addColumn<QString>("typed");

    struct Kind {
        const char* name;
        QList<Field> fields;
        QString typed;
        bool optional;
    };
    const QList<Kind> kinds{
        {"date", {Field::leaveRequestedDate}, QStringLiteral("Jan 4, 2027"), false},
        {"optional date",
         {Field::leaveRequestedStart, Field::taskDueDate, Field::planConfirmationDate},
         QStringLiteral("Jan 4, 2027"),
         true},
        {"date and time", {Field::interactionDate}, QStringLiteral("Jan 4, 2027 3:30 PM"), false},
    };
    const QList<std::pair<Entry, const char*>> entries{
        {Entry::tab, "Tab"},
        {Entry::backtab, "Shift+Tab"},
        {Entry::click, "click on the last part"},
        {Entry::setDateWithSpace, "Set date with Space"},
        {Entry::setDateWithReturn, "Set date with Return"},
    };
    const QHash<Field, QString> fieldNames{
        {Field::leaveRequestedDate, QStringLiteral("leave requested date")},
        {Field::leaveRequestedStart, QStringLiteral("leave requested start")},
        {Field::taskDueDate, QStringLiteral("task due date")},
        {Field::planConfirmationDate, QStringLiteral("plan confirmation date")},
        {Field::interactionDate, QStringLiteral("interaction date")},
    };
    for (const Kind& kind : kinds)
        for (const Field field : kind.fields)
            for (const auto& [entry, entryName] : entries) {
                const bool viaSetDate = entry == Entry::setDateWithSpace || entry == Entry::setDateWithReturn;
                if (viaSetDate && !kind.optional)
                    continue;
                QTest::addRow("%s, %s, %s", kind.name, qPrintable(fieldNames.value(field)), entryName)
                    << field << entry << kind.typed;
            }

    // Dates whose parts defeat typing them one part at a time.
    QTest::newRow("a year part selected, then a date from the issue")
        << Field::leaveRequestedDate << Entry::backtab << QStringLiteral("Dec 20, 2026");
    QTest::newRow("a leap day while the year shown has none")
        << Field::leaveRequestedDate << Entry::click << QStringLiteral("Feb 29, 2028");
    QTest::newRow("a month beginning with A typed on the AM/PM part")
        << Field::interactionDate << Entry::click << QStringLiteral("Aug 9, 2027 11:05 AM");
    QTest::newRow("a day of two digits and a midnight hour")
        << Field::interactionDate << Entry::backtab << QStringLiteral("Nov 28, 2027 12:00 AM");
}

// However the focus comes in (Tab, Shift+Tab, a click on the last part, "Set date" by Space or
// Return), a date typed from its month lands whole.
void TestTypedDates::typedDateLandsWhole()
{
    QFETCH(Field, field);
    QFETCH(Entry, entry);
    QFETCH(QString, typed);

    const bool viaSetDate = entry == Entry::setDateWithSpace || entry == Entry::setDateWithReturn;
    Desk desk;
    OpenScreen open = desk.open(field, viaSetDate);
    QWidget* sheet = open.window.get();
    DateTimeField* picker = open.picker;
    QVERIFY(showAndActivate(sheet));
    const QStringList around = shownAround(sheet, picker);

    switch (entry) {
    case Entry::tab:
        // From the control before the field.
        picker->setFocus(Qt::OtherFocusReason);
        pressOnFocus(Qt::Key_Backtab, Qt::ShiftModifier);
        QVERIFY(QApplication::focusWidget() != picker);
        pressOnFocus(Qt::Key_Tab);
        break;
    case Entry::backtab:
        // From the control after the field (and its Clear button).
        picker->setFocus(Qt::OtherFocusReason);
        pressOnFocus(Qt::Key_Tab);
        if (open.optional) {
            QCOMPARE(QApplication::focusWidget(), open.optional->clearButton());
            pressOnFocus(Qt::Key_Tab);
        }
        QCOMPARE(QApplication::focusWidget(), open.below);
        for (int presses = 0; presses < 2 && QApplication::focusWidget() != picker; ++presses)
            pressOnFocus(Qt::Key_Backtab, Qt::ShiftModifier);
        break;
    case Entry::click: {
        auto* text = picker->findChild<QLineEdit*>();
        QVERIFY(text);
        // Past the end of the shown value, on its last part.
        QTest::mouseClick(text, Qt::LeftButton, {}, QPoint(text->width() - 4, text->height() / 2));
        break;
    }
    case Entry::setDateWithSpace:
    case Entry::setDateWithReturn:
        QVERIFY(open.optional->setDateButton()->isVisible());
        open.optional->setDateButton()->setFocus(Qt::TabFocusReason);
        pressOnFocus(entry == Entry::setDateWithSpace ? Qt::Key_Space : Qt::Key_Return);
        QCOMPARE(open.optional->date(), std::optional(QDate::currentDate().startOfDay()));
        break;
    }
    QCOMPARE(QApplication::focusWidget(), picker);
    QVERIFY(sheet->isVisible());

    // The month shows as it is typed, whichever part the caret was on.
    const QString month = typed.section(u' ', 0, 0);
    typeOnFocus(month);
    QVERIFY2(picker->text().startsWith(month + u' '), qPrintable(picker->text()));
    typeOnFocus(typed.mid(month.size()));
    QCOMPARE(QApplication::focusWidget(), picker);
    QCOMPARE(picker->text(), typed);
    QCOMPARE(shownAround(sheet, picker), around);

    open.save();
    QCOMPARE(static_cast<QDialog*>(sheet)->result(), int(QDialog::Accepted));
    const std::optional<QDateTime> saved = open.saved();
    QVERIFY(saved);
    QCOMPARE(displayLocale().toString(saved->toLocalTime(), picker->displayFormat()), typed);
    // A date alone keeps the time of day it had (the start of the day where "Set date" set it).
    if (!(picker->displayedSections() & QDateTimeEdit::TimeSections_Mask))
        QCOMPARE(saved->toLocalTime().time(), viaSetDate ? QTime(0, 0) : stored.time());
}

void TestTypedDates::refusedDateStopsAClickedSave_data()
{
    QTest::addColumn<Field>("field");

    // Every sheet with a date field, by the kind of field.
    QTest::newRow("date: leave, Requested date") << Field::leaveRequestedDate;
    QTest::newRow("date: matter, Opened") << Field::matterOpened;
    QTest::newRow("date: Program SOP, Last updated") << Field::sopLastUpdated;
    QTest::newRow("date: calendar review, Date") << Field::calendarReviewDate;
    QTest::newRow("optional date: leave, Requested start") << Field::leaveRequestedStart;
    QTest::newRow("optional date: planned term, Term start date") << Field::plannedTermStart;
    QTest::newRow("optional date: audit decision, Decision date") << Field::auditDecisionDate;
    QTest::newRow("optional date: task, Due date") << Field::taskDueDate;
    QTest::newRow("optional date: placement plan, Confirmation date") << Field::planConfirmationDate;
    QTest::newRow("optional date and time: student, Graduation Date") << Field::studentGraduation;
    QTest::newRow("date and time: interaction") << Field::interactionDate;
    QTest::newRow("date and time: Bulk Actions") << Field::bulkInteractionDate;
}

// An impossible date typed, then Save clicked with the mouse: the focus leaving the field shows
// the hint, and the save does not happen. The sheet stays open with the focus back in the field;
// a date typed next is taken and saved as usual.
void TestTypedDates::refusedDateStopsAClickedSave()
{
    QFETCH(Field, field);

    Desk desk;
    OpenScreen open = desk.open(field, false);
    auto* sheet = qobject_cast<QDialog*>(open.window.get());
    DateTimeField* picker = open.picker;
    QVERIFY(sheet);
    QVERIFY(open.saveButton);
    QVERIFY(showAndActivate(sheet));
    const std::optional<QDateTime> before = open.saved();
    const bool withTime = picker->displayedSections() & QDateTimeEdit::TimeSections_Mask;

    picker->setFocus(Qt::TabFocusReason);
    typeOnFocus(withTime ? QStringLiteral("Feb 30, 2027 3:30 PM") : QStringLiteral("Feb 30, 2027"));
    QCOMPARE(QApplication::focusWidget(), picker);
    QTest::mouseClick(open.saveButton, Qt::LeftButton);

    QVERIFY(sheet->isVisible());
    QCOMPARE(sheet->result(), int(QDialog::Rejected));
    QCOMPARE(open.saved(), before);
    QCOMPARE(QApplication::focusWidget(), picker);
    QVERIFY2(picker->hint().startsWith(QStringLiteral("“Feb")), qPrintable(picker->hint()));
    bool hintShown = false;
    for (const ErrorRow* line : sheet->findChildren<ErrorRow*>())
        hintShown = hintShown || (line->isVisible() && line->text() == picker->hint());
    QVERIFY(hintShown);

    // A date the field takes clears the refusal; the next click saves it.
    picker->setFocus(Qt::TabFocusReason);
    const QString typed = withTime ? QStringLiteral("Jan 4, 2027 3:30 PM") : QStringLiteral("Jan 4, 2027");
    typeOnFocus(typed);
    QCOMPARE(picker->hint(), QString());
    QTest::mouseClick(open.saveButton, Qt::LeftButton);
    // Bulk Actions stays open after recording, until Cancel.
    if (field != Field::bulkInteractionDate)
        QCOMPARE(sheet->result(), int(QDialog::Accepted));
    const std::optional<QDateTime> saved = open.saved();
    QVERIFY(saved);
    QCOMPARE(displayLocale().toString(saved->toLocalTime(), picker->displayFormat()), typed);
}

void TestTypedDates::keptDateIsSavedAfterARefusal_data()
{
    QTest::addColumn<Field>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("savedWhileShown");
    const QList<Field> unsaved{Field::calendarMonth};
    for (const NamedField& each : everyField()) {
        QTest::addRow("%s, left with Tab", each.name) << each.field << each.typed << false;
        if (!unsaved.contains(each.field))
            QTest::addRow("%s, Save clicked on the refused text", each.name)
                << each.field << each.typed << true;
    }
}

// A date typed and left with Tab; Shift+Tab back, "Feb 30" typed over it. Once the field shows
// the date it kept (after Tab, or after a Save refused while it still showed "Feb 30"), its line
// says it keeps that date and Save stores it, pressed as often as the advisor likes.
void TestTypedDates::keptDateIsSavedAfterARefusal()
{
    QFETCH(Field, field);
    QFETCH(QString, typed);
    QFETCH(bool, savedWhileShown);

    Desk desk;
    OpenScreen open = desk.open(field, true);
    QWidget* window = open.window.get();
    DateTimeField* picker = open.picker;
    QVERIFY(picker);
    QVERIFY(showAndActivate(window));

    if (open.optional) {
        open.optional->setDateButton()->setFocus(Qt::TabFocusReason);
        pressOnFocus(Qt::Key_Space);
    } else {
        picker->setFocus(Qt::TabFocusReason);
    }
    QCOMPARE(QApplication::focusWidget(), picker);
    typeOnFocus(typed);
    pressOnFocus(Qt::Key_Tab);
    QVERIFY(QApplication::focusWidget() != picker);
    for (int presses = 0; presses < 2 && QApplication::focusWidget() != picker; ++presses)
        pressOnFocus(Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), picker);

    const QString impossible = impossibleLike(typed);
    typeOnFocus(impossible);
    QCOMPARE(picker->text(), impossible);
    if (savedWhileShown) {
        // The press on Save takes the focus from the field as it shows "Feb 30": not saved.
        QTest::mouseClick(open.saveButton, Qt::LeftButton);
        QVERIFY(window->isVisible());
        QCOMPARE(QApplication::focusWidget(), picker);
        if (auto* sheet = qobject_cast<QDialog*>(window))
            QCOMPARE(sheet->result(), int(QDialog::Rejected));
        if (field == Field::bulkInteractionDate)
            QCOMPARE(open.saved(), std::nullopt);
    } else {
        pressOnFocus(Qt::Key_Tab);
        QVERIFY(QApplication::focusWidget() != picker);
    }
    QCOMPARE(picker->text(), typed);
    QVERIFY2(picker->hint().startsWith(u'“' + unbroken(impossible) + u'”'), qPrintable(picker->hint()));
    QVERIFY2(picker->hint().endsWith(unbroken(typed) + u'.'), qPrintable(picker->hint()));

    if (open.save) {
        open.save();
        QVERIFY(!window->isVisible() || field == Field::bulkInteractionDate);
        // Pressed again where the sheet stays open: nothing is refused either.
        if (window->isVisible())
            QVERIFY(DateTimeField::typedDatesTaken(window));
    }
    const std::optional<QDateTime> saved = open.saved();
    QVERIFY(saved);
    QCOMPARE(displayLocale().toString(saved->toLocalTime(), picker->displayFormat()), typed);
}

QTEST_MAIN(TestTypedDates)
#include "tst_typeddates.moc"
