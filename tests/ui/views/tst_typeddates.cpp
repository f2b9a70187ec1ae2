#include "TempStore.h"
#include "interactions/InteractionEditing.h"
#include "interactions/views/InteractionEditorView.h"
#include "matters/views/TaskEditorView.h"
#include "model/ModelContext.h"
#include "model/Records.h"
#include "placements/views/PlacementPlanEditorView.h"
#include "students/views/LeavePeriodEditorView.h"
#include "ui/GrowingTextEdit.h"
#include "ui/OptionalDateField.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <memory>

// A date typed into a date field lands there whole, however the focus came in, and nothing typed
// reaches the controls around it. The real editors are driven with keys sent to whichever control
// has the focus, as an advisor types.
namespace {

enum class Entry { tab, backtab, click, setDateWithSpace, setDateWithReturn };

enum class Field {
    leaveRequestedDate,
    leaveRequestedStart,
    taskDueDate,
    planConfirmationDate,
    interactionDate
};

// What a sheet opens with when the date is already set: not the typed date in any part.
const QDateTime stored(QDate(2026, 3, 3), QTime(9, 15));
// The clock of the interaction editor: the typed moments are in its past.
const QDateTime now(QDate(2028, 6, 1), QTime(12, 0));

const QLocale& displayLocale()
{
    static const QLocale locale(QLocale::English, QLocale::UnitedStates);
    return locale;
}

QString dateText(const std::optional<QDateTime>& date)
{
    return date ? displayLocale().toString(*date, QStringLiteral("MMM d, yyyy h:mm AP"))
                : QStringLiteral("none");
}

// One editor, open on a record of the store, with the date field a row drives.
struct OpenSheet {
    std::unique_ptr<QDialog> sheet;
    QDateTimeEdit* picker = nullptr;
    OptionalDateField* optional = nullptr; // the field around the picker, where there is one
    QPushButton* save = nullptr;
    // What the controls around the date field show.
    std::function<QStringList()> neighbours;
    // The date the record holds.
    std::function<std::optional<QDateTime>()> saved;
};

struct Desk {
    TempStore store;
    std::unique_ptr<ModelContext> ctx = store.open();
    Student* student = nullptr;

    Desk()
    {
        student = ctx->create<Student>();
        student->setFirstName(QStringLiteral("Ada"));
        student->setStudentStatus(QStringLiteral("Enrolled"));
    }

    // The sheet for field, on a record whose date is stored, or unset when empty.
    OpenSheet open(Field field, bool empty)
    {
        const std::optional<QDateTime> date = empty ? std::nullopt : std::optional(stored);
        OpenSheet out;
        switch (field) {
        case Field::leaveRequestedDate:
        case Field::leaveRequestedStart: {
            auto* leave = ctx->create<LeavePeriod>();
            leave->setStudent(student);
            leave->setRequestedDate(stored);
            leave->setRequestedStart(date);
            auto* sheet = new LeavePeriodEditorView(*ctx, student->id(), leave->id());
            out.sheet.reset(sheet);
            if (field == Field::leaveRequestedDate) {
                out.picker = sheet->requestedDateField();
            } else {
                out.optional = sheet->requestedStartField();
                out.picker = out.optional->picker();
            }
            out.save = sheet->saveButton();
            out.neighbours = [sheet, field] {
                QStringList shown{dateText(sheet->requestedEndField()->date()),
                                  sheet->reasonField()->toPlainText(), sheet->statusField()->currentText()};
                if (field == Field::leaveRequestedDate)
                    shown << dateText(sheet->requestedStartField()->date());
                else
                    shown << sheet->requestedDateField()->text();
                return shown;
            };
            out.saved = [leave, field] {
                return field == Field::leaveRequestedDate ? std::optional(leave->requestedDate())
                                                          : leave->requestedStart();
            };
            break;
        }
        case Field::taskDueDate: {
            auto* matter = ctx->create<AdvisingMatter>(QStringLiteral("Registration"), MatterCategory::other);
            matter->setStudent(student);
            auto* task = ctx->create<AdvisingTask>(QStringLiteral("Call the registrar"), date,
                                                   QStringLiteral("Advisor"));
            task->setMatter(matter);
            auto* sheet = new TaskEditorView(ctx.get(), *matter, task);
            out.sheet.reset(sheet);
            out.optional = sheet->dueDateField();
            out.picker = out.optional->picker();
            out.save = sheet->saveButton();
            out.neighbours = [sheet] {
                return QStringList{sheet->responsibleEdit()->text(), sheet->notesEdit()->toPlainText(),
                                   sheet->statusPicker()->currentText()};
            };
            out.saved = [task] { return task->dueDate(); };
            break;
        }
        case Field::planConfirmationDate: {
            auto* plan = ctx->create<PlacementPlan>();
            plan->setStudent(student);
            plan->setConfirmationDate(date);
            auto* sheet = new PlacementPlanEditorView(*ctx, student->id());
            out.sheet.reset(sheet);
            out.optional = sheet->confirmationDateField();
            out.picker = out.optional->picker();
            out.save = sheet->saveButton();
            out.neighbours = [sheet] {
                return QStringList{sheet->confirmedPartnerPicker()->currentText(),
                                   sheet->confirmationDetailsField()->toPlainText(),
                                   sheet->notesField()->toPlainText()};
            };
            out.saved = [plan] { return plan->confirmationDate(); };
            break;
        }
        case Field::interactionDate: {
            auto* interaction = ctx->create<Interaction>(stored, InteractionKind::call);
            interaction->setSubject(QStringLiteral("Check-in"));
            interaction->setStudent(student);
            auto* sheet = new InteractionEditorView(student->id(),
                                                    InteractionDraft::forExisting(*interaction), ctx.get());
            sheet->setClock([] { return now; });
            out.sheet.reset(sheet);
            out.picker = sheet->dateEdit();
            out.save = sheet->saveButton();
            out.neighbours = [sheet] {
                return QStringList{sheet->subjectEdit()->text(), sheet->kindPicker()->currentText(),
                                   sheet->directionPicker()->currentText(),
                                   sheet->outcomePicker()->currentText(), sheet->notesEdit()->toPlainText()};
            };
            out.saved = [interaction] { return std::optional(interaction->date()); };
            break;
        }
        }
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

} // namespace

class TestTypedDates : public QObject {
    Q_OBJECT
private slots:
    void typedDateLandsWhole_data();
    void typedDateLandsWhole();
};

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
    const QStringList fieldNames{QStringLiteral("leave requested date"),
                                 QStringLiteral("leave requested start"), QStringLiteral("task due date"),
                                 QStringLiteral("plan confirmation date"),
                                 QStringLiteral("interaction date")};
    for (const Kind& kind : kinds)
        for (const Field field : kind.fields)
            for (const auto& [entry, entryName] : entries) {
                const bool viaSetDate = entry == Entry::setDateWithSpace || entry == Entry::setDateWithReturn;
                if (viaSetDate && !kind.optional)
                    continue;
                QTest::addRow("%s, %s, %s", kind.name, qPrintable(fieldNames.at(int(field))), entryName)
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

void TestTypedDates::typedDateLandsWhole()
{
    QFETCH(Field, field);
    QFETCH(Entry, entry);
    QFETCH(QString, typed);

    const bool viaSetDate = entry == Entry::setDateWithSpace || entry == Entry::setDateWithReturn;
    Desk desk;
    OpenSheet open = desk.open(field, viaSetDate);
    QDialog* sheet = open.sheet.get();
    QDateTimeEdit* picker = open.picker;
    sheet->show();
    sheet->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(sheet));
    const QStringList neighbours = open.neighbours();

    switch (entry) {
    case Entry::tab:
        // From the control before the field.
        picker->setFocus(Qt::OtherFocusReason);
        pressOnFocus(Qt::Key_Backtab, Qt::ShiftModifier);
        QVERIFY(QApplication::focusWidget() != picker);
        pressOnFocus(Qt::Key_Tab);
        break;
    case Entry::backtab: {
        // From the control after the field (and its Clear button).
        picker->setFocus(Qt::OtherFocusReason);
        pressOnFocus(Qt::Key_Tab);
        if (open.optional) {
            QCOMPARE(QApplication::focusWidget(), open.optional->clearButton());
            pressOnFocus(Qt::Key_Tab);
        }
        QVERIFY(QApplication::focusWidget() != picker);
        for (int presses = 0; presses < 2 && QApplication::focusWidget() != picker; ++presses)
            pressOnFocus(Qt::Key_Backtab, Qt::ShiftModifier);
        break;
    }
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
    QCOMPARE(open.neighbours(), neighbours);

    open.save->click();
    QCOMPARE(sheet->result(), int(QDialog::Accepted));
    const std::optional<QDateTime> saved = open.saved();
    QVERIFY(saved);
    QCOMPARE(displayLocale().toString(saved->toLocalTime(), picker->displayFormat()), typed);
    // A date alone keeps the time of day it had (the start of the day where "Set date" set it).
    if (!(picker->displayedSections() & QDateTimeEdit::TimeSections_Mask))
        QCOMPARE(saved->toLocalTime().time(), viaSetDate ? QTime(0, 0) : stored.time());
}

QTEST_MAIN(TestTypedDates)
#include "tst_typeddates.moc"
