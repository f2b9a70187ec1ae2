#include "ui/ErrorRow.h"
#include "ui/OptionalDateField.h"
#include "ui/TabOrder.h"
#include "ui/Theme.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QDateTime marchThird(QDate(2026, 3, 3), QTime(9, 15));

// A sheet with one date field (alone, with its hint line, or in an optional date row) between
// two other controls, and a default button that Return would press.
struct DateSheet {
    QDialog sheet;
    QLineEdit* before = new QLineEdit(&sheet);
    DateTimeField* field = nullptr;
    OptionalDateField* optional = nullptr;
    QLineEdit* after = nullptr;
    QPushButton* save = nullptr;

    DateSheet(bool inOptionalRow, DateTimeField::Components components)
    {
        auto* column = new QVBoxLayout(&sheet);
        column->addWidget(before);
        if (inOptionalRow) {
            optional = new OptionalDateField(QStringLiteral("Due date"), components, &sheet);
            optional->setDate(marchThird);
            field = optional->picker();
            column->addWidget(optional);
        } else {
            field = new DateTimeField(components, &sheet);
            field->setDateTime(marchThird);
            column->addWidget(field->withHint());
        }
        after = new QLineEdit(&sheet);
        save = new QPushButton(QStringLiteral("Save"), &sheet);
        column->addWidget(after);
        column->addWidget(save);
        save->setDefault(true);
        QObject::connect(save, &QPushButton::clicked, &sheet, &QDialog::accept);
    }

    bool open()
    {
        sheet.show();
        sheet.activateWindow();
        return QTest::qWaitForWindowActive(&sheet);
    }

    ErrorRow* hintLine() const { return sheet.findChild<ErrorRow*>(); }
};

// Types text a key at a time into whichever control has the focus; "\b" is Backspace.
void typeOnFocus(const QString& text)
{
    for (const QChar c : text) {
        if (c == u'\b')
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
        else
            QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
    }
}

QString unbroken(QString text)
{
    return text.replace(u' ', QChar::Nbsp);
}

// A click on the shown text at a character, as a caret placed there by the mouse.
void clickAt(DateTimeField* field, int character)
{
    QLineEdit* text = field->findChild<QLineEdit*>();
    // Past the left edge of the text to the middle of the character.
    const QString shown = text->text();
    const int x = 2 + text->textMargins().left() +
                  text->fontMetrics().horizontalAdvance(shown.left(character)) +
                  text->fontMetrics().horizontalAdvance(shown.at(character)) / 2;
    QTest::mouseClick(text, Qt::LeftButton, {}, QPoint(x, text->height() / 2));
}

// A part of a window with a date field (alone or in an optional date row) whose connections note
// whether any of them ran once its destructor had begun.
template<typename Base> class NotingHolder : public Base {
public:
    NotingHolder(bool inOptionalRow, bool& ranLate, QWidget* parent)
        : Base(parent)
        , m_ranLate(ranLate)
    {
        auto* column = new QVBoxLayout(this);
        column->addWidget(new QLineEdit(this));
        const auto note = [this] {
            if (m_going)
                m_ranLate = true;
        };
        if (inOptionalRow) {
            auto* row =
                new OptionalDateField(QStringLiteral("Due date"), DateTimeField::Components::date, this);
            row->setDate(marchThird);
            QObject::connect(row, &OptionalDateField::dateChanged, this, note);
            QObject::connect(row, &OptionalDateField::refusedTextShownChanged, this, note);
            field = row->picker();
            column->addWidget(row);
        } else {
            field = new DateTimeField(DateTimeField::Components::date, this);
            field->setDateTime(marchThird);
            column->addWidget(field->withHint());
        }
        QObject::connect(field, &DateTimeField::refusedTextShownChanged, this, note);
        QObject::connect(field, &QDateTimeEdit::dateTimeChanged, this, note);
        QObject::connect(field, &QAbstractSpinBox::editingFinished, this, note);
    }
    ~NotingHolder() override { m_going = true; }

    DateTimeField* field = nullptr;

private:
    bool& m_ranLate;
    bool m_going = false;
};

} // namespace

// A date typed over the whole field, as the field shows dates, is the date the field keeps; the
// separators typed on the way move through the date's parts and never out of the field.
class TestDateField : public QObject {
    Q_OBJECT
private slots:
    void typedDateIsKept_data()
    {
        QTest::addColumn<int>("components");
        QTest::addColumn<QDateTime>("shown");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QDateTime>("expected");
        const QDateTime startOfMarch3(QDate(2026, 3, 3), QTime(0, 0));
        QTest::newRow("date") << int(OptionalDateField::Components::date) << startOfMarch3 << "Dec 20, 2026"
                              << QDateTime(QDate(2026, 12, 20), QTime(0, 0));
        QTest::newRow("date with a day that could take a second digit")
            << int(OptionalDateField::Components::date) << startOfMarch3 << "Jan 2, 2027"
            << QDateTime(QDate(2027, 1, 2), QTime(0, 0));
        QTest::newRow("date with a one-digit day")
            << int(OptionalDateField::Components::date) << startOfMarch3 << "Feb 7, 2027"
            << QDateTime(QDate(2027, 2, 7), QTime(0, 0));
        QTest::newRow("date and time")
            << int(OptionalDateField::Components::dateAndTime) << QDateTime(QDate(2026, 3, 3), QTime(9, 30))
            << "Dec 20, 2026 3:45 PM" << QDateTime(QDate(2026, 12, 20), QTime(15, 45));
    }
    void typedDateIsKept()
    {
        QFETCH(int, components);
        QFETCH(QDateTime, shown);
        QFETCH(QString, typed);
        QFETCH(QDateTime, expected);

        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* field = new OptionalDateField(QStringLiteral("Due date"),
                                            OptionalDateField::Components(components), &window);
        auto* notes = new QLineEdit(&window);
        layout->addWidget(field);
        layout->addWidget(notes);
        field->setDate(shown);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));

        DateTimeField* picker = field->picker();
        picker->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(picker, typed);
        QCOMPARE(QApplication::focusWidget(), picker);
        QCOMPARE(field->date(), std::optional(expected));
        QVERIFY(notes->text().isEmpty());

        // Tab leaves the field's picker for its Clear button, Shift+Tab comes back.
        QTest::keyClick(picker, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), field->clearButton());
        QTest::keyClick(field->clearButton(), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), picker);
        QCOMPARE(field->date(), std::optional(expected));

        // Clear hands the focus back to "Set date", not on to the next control.
        QTest::keyClick(picker, Qt::Key_Tab);
        QTest::keyClick(field->clearButton(), Qt::Key_Space);
        QCOMPARE(field->date(), std::nullopt);
        QCOMPARE(QApplication::focusWidget(), field->setDateButton());
    }

    // AM or PM typed on the AM/PM part, selected, goes there, though A also begins a month.
    void amPmPartTakesItsLetters_data()
    {
        QTest::addColumn<QTime>("shown");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QTime>("expected");
        QTest::newRow("P for PM") << QTime(9, 15) << QStringLiteral("PM") << QTime(21, 15);
        QTest::newRow("A for AM") << QTime(21, 15) << QStringLiteral("AM") << QTime(9, 15);
    }
    void amPmPartTakesItsLetters()
    {
        QFETCH(QTime, shown);
        QFETCH(QString, typed);
        QFETCH(QTime, expected);

        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* field = new OptionalDateField(QStringLiteral("Graduation Date"),
                                            OptionalDateField::Components::dateAndTime, &window);
        layout->addWidget(field);
        const QDate day(2026, 3, 3);
        field->setDate(QDateTime(day, shown));
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));

        field->picker()->setFocus(Qt::TabFocusReason);
        field->picker()->setSelectedSection(QDateTimeEdit::AmPmSection);
        for (const QChar c : typed)
            QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
        QCOMPARE(field->date(), std::optional(QDateTime(day, expected)));
        QCOMPARE(QApplication::focusWidget(), field->picker());
    }

    // An impossible date never becomes another day: the field keeps the value it had, shows the
    // typed text in red while it is typed and, once left (or on Return), says why under it.
    void impossibleDateKeepsTheValue_data()
    {
        QTest::addColumn<bool>("inOptionalRow");
        QTest::addColumn<int>("components");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("byReturn");
        const int date = int(DateTimeField::Components::date);
        const int dateAndTime = int(DateTimeField::Components::dateAndTime);
        QTest::newRow("Feb 30, left by Tab") << false << date << "Feb 30, 2027" << false;
        QTest::newRow("Feb 30, Return") << false << date << "Feb 30, 2027" << true;
        QTest::newRow("Feb 30 with a time, in an optional row")
            << true << dateAndTime << "Feb 30, 2027 3:30 PM" << false;
        QTest::newRow("a leap day in a common year, in an optional row")
            << true << date << "Feb 29, 2027" << true;
    }
    void impossibleDateKeepsTheValue()
    {
        QFETCH(bool, inOptionalRow);
        QFETCH(int, components);
        QFETCH(QString, typed);
        QFETCH(bool, byReturn);

        DateSheet form(inOptionalRow, DateTimeField::Components(components));
        QVERIFY(form.open());
        QSignalSpy accepted(&form.sheet, &QDialog::accepted);
        const QString shownBefore = form.field->text();
        QVERIFY(!form.hintLine()->isVisibleTo(&form.sheet));

        form.field->setFocus(Qt::TabFocusReason);
        typeOnFocus(typed);
        // While typed: the text as typed, in red, and the value the field had.
        QCOMPARE(form.field->text(), typed);
        QCOMPARE(form.field->findChild<QLineEdit*>()->palette().color(QPalette::Text),
                 Theme::red.resolve(form.field));
        QCOMPARE(form.field->dateTime(), marchThird);

        if (byReturn) {
            QTest::keyClick(form.field, Qt::Key_Return);
            // Return does not save a date the field did not take; the focus stays in the field.
            QCOMPARE(accepted.count(), 0);
            QCOMPARE(QApplication::focusWidget(), form.field);
        } else {
            QTest::keyClick(form.field, Qt::Key_Tab);
            QVERIFY(QApplication::focusWidget() != form.field);
        }
        QCOMPARE(form.field->dateTime(), marchThird);
        QCOMPARE(form.field->text(), shownBefore);
        if (form.optional)
            QCOMPARE(form.optional->date(), std::optional(marchThird));
        QVERIFY(form.hintLine()->isVisibleTo(&form.sheet));
        QCOMPARE(form.hintLine()->text(), form.field->hint());
        // The dates in it are never broken across lines.
        QCOMPARE(form.field->hint(), QStringLiteral("“%1” is not a date; the field keeps %2.")
                                         .arg(unbroken(typed), unbroken(shownBefore)));
        QCOMPARE(form.field->accessibleDescription(), form.field->hint());

        // A whole date typed next is taken, and the hint goes.
        form.field->setFocus(Qt::TabFocusReason);
        typeOnFocus(QStringLiteral("Feb 28, 2027"));
        QCOMPARE(form.field->date(), QDate(2027, 2, 28));
        QVERIFY(!form.hintLine()->isVisibleTo(&form.sheet));
        QVERIFY(form.field->hint().isEmpty());
        // Return with a date the field took presses the sheet's default button.
        QTest::keyClick(form.field, Qt::Key_Return);
        QCOMPARE(accepted.count(), 1);
    }

    // Typing over the part the caret is in replaces that part: a click in the year ("20|26"),
    // then "2027"; Backspace empties the part; leaving keeps a whole date typed, and says why it
    // keeps the earlier one otherwise.
    void typingOverThePartTheCaretIsIn_data()
    {
        QTest::addColumn<int>("character");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("shownWhileTyping");
        QTest::addColumn<QDate>("kept");
        QTest::addColumn<bool>("hinted");
        // "Mar 3, 2026": the year begins at 7, the day at 4.
        QTest::newRow("a new year over the year") << 9 << "2027"
                                                  << "Mar 3, 2027" << QDate(2027, 3, 3) << false;
        QTest::newRow("Backspace, then a new year") << 9 << "\b2028"
                                                    << "Mar 3, 2028" << QDate(2028, 3, 3) << false;
        QTest::newRow("Backspace alone") << 9 << "\b"
                                         << "Mar 3, " << QDate(2026, 3, 3) << true;
        QTest::newRow("a year, then Backspace") << 9 << "2027\b"
                                                << "Mar 3, 202" << QDate(2026, 3, 3) << true;
        QTest::newRow("a new day over the day") << 4 << "17"
                                                << "Mar 17, 2026" << QDate(2026, 3, 17) << false;
    }
    void typingOverThePartTheCaretIsIn()
    {
        QFETCH(int, character);
        QFETCH(QString, keys);
        QFETCH(QString, shownWhileTyping);
        QFETCH(QDate, kept);
        QFETCH(bool, hinted);

        DateSheet form(false, DateTimeField::Components::date);
        QVERIFY(form.open());
        clickAt(form.field, character);
        QCOMPARE(QApplication::focusWidget(), form.field);
        typeOnFocus(keys);
        QCOMPARE(form.field->text(), shownWhileTyping);
        QTest::keyClick(form.field, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), form.after);
        QCOMPARE(form.field->date(), kept);
        QCOMPARE(form.field->text(),
                 QLocale(QLocale::English, QLocale::UnitedStates).toString(kept, "MMM d, yyyy"));
        QCOMPARE(!form.field->hint().isEmpty(), hinted);
        if (hinted)
            QVERIFY(form.field->hint().startsWith(u'“' + unbroken(shownWhileTyping) + u'”'));
    }

    // A pasted date is taken whole when it reads as one the field shows; anything else is not.
    void pastedDate_data()
    {
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QDateTime>("kept");
        QTest::addColumn<bool>("hinted");
        QTest::newRow("a date as the field shows it")
            << " Jan 4, 2027 3:30 PM" << QDateTime(QDate(2027, 1, 4), QTime(15, 30)) << false;
        QTest::newRow("Feb 30") << "Feb 30, 2027 3:30 PM" << marchThird << true;
        QTest::newRow("not a date") << "next Tuesday" << marchThird << true;
    }
    void pastedDate()
    {
        QFETCH(QString, pasted);
        QFETCH(QDateTime, kept);
        QFETCH(bool, hinted);

        DateSheet form(false, DateTimeField::Components::dateAndTime);
        QVERIFY(form.open());
        form.field->setFocus(Qt::TabFocusReason);
        QGuiApplication::clipboard()->setText(pasted);
        QTest::keyClick(form.field, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(form.field->dateTime(), kept);
        QCOMPARE(!form.field->hint().isEmpty(), hinted);
        QCOMPARE(form.hintLine()->isVisibleTo(&form.sheet), hinted);
    }

    // Up and Down step the part the caret is in.
    void arrowsStepThePart()
    {
        DateSheet form(false, DateTimeField::Components::dateAndTime);
        QVERIFY(form.open());
        form.field->setFocus(Qt::TabFocusReason);
        QTest::keyClick(form.field, Qt::Key_Up);
        QCOMPARE(form.field->dateTime(), marchThird.addMonths(1));
        QTest::keyClick(form.field, Qt::Key_Right);
        QTest::keyClick(form.field, Qt::Key_Down);
        QCOMPARE(form.field->dateTime(), marchThird.addMonths(1).addDays(-1));
        QTest::keyClick(form.field, Qt::Key_End);
        QTest::keyClick(form.field, Qt::Key_Up);
        QCOMPARE(form.field->time(), QTime(21, 15));
        // Still typing over the part stepped: the hour.
        QTest::keyClick(form.field, Qt::Key_Left);
        QTest::keyClick(form.field, Qt::Key_Left);
        typeOnFocus(QStringLiteral("11"));
        QCOMPARE(form.field->time(), QTime(23, 15));
    }

    // The field says the user set the date when a whole date is typed, the one it holds included,
    // or a part is stepped; never when the focus only passes through or the typed text is refused.
    // An optional date says so too, and when it is set or cleared.
    void dateSetSaysTheUserSetTheDate_data()
    {
        QTest::addColumn<bool>("inOptionalRow");
        QTest::newRow("date field") << false;
        QTest::newRow("optional date") << true;
    }
    void dateSetSaysTheUserSetTheDate()
    {
        QFETCH(bool, inOptionalRow);
        DateSheet form(inOptionalRow, DateTimeField::Components::date);
        QVERIFY(form.open());
        QSignalSpy set(form.field, &DateTimeField::dateSet);
        std::optional<QSignalSpy> optionalSet;
        if (form.optional)
            optionalSet.emplace(form.optional, &OptionalDateField::dateSet);
        const QString shown = form.field->text();

        form.field->setFocus(Qt::TabFocusReason);
        QTest::keyClick(form.field, Qt::Key_Tab);
        QCOMPARE(set.size(), 0);

        form.field->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(form.field, shown);
        QTest::keyClick(form.field, Qt::Key_Tab);
        QCOMPARE(set.size(), 1);
        QCOMPARE(form.field->dateTime(), marchThird);

        form.field->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(form.field, QStringLiteral("Feb 30, 2026"));
        QTest::keyClick(form.field, Qt::Key_Tab);
        QCOMPARE(set.size(), 1);

        form.field->setFocus(Qt::TabFocusReason);
        QTest::keyClick(form.field, Qt::Key_Up);
        QCOMPARE(set.size(), 2);

        if (form.optional) {
            QCOMPARE(optionalSet->size(), 2);
            form.optional->clearButton()->click();
            QCOMPARE(optionalSet->size(), 3);
            form.optional->setDateButton()->click();
            QCOMPARE(optionalSet->size(), 4);
        }
    }

    // A date picked in the calendar popup (a click on a day or Return on the one chosen, the day
    // held included) and a date pasted are set by the user too; a popup closed with Escape and
    // pasted text that is no date are not.
    void aPickedOrPastedDateIsSet_data()
    {
        QTest::addColumn<bool>("inOptionalRow");
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("days");
        QTest::addColumn<bool>("set");
        QTest::newRow("calendar: the day held clicked") << false << "click" << 0 << true;
        QTest::newRow("calendar: the next day clicked") << false << "click" << 1 << true;
        QTest::newRow("calendar: Return on the day held") << false << "Return" << 0 << true;
        QTest::newRow("calendar: closed with Escape") << false << "Escape" << 0 << false;
        QTest::newRow("calendar in an optional date: the day held clicked") << true << "click" << 0 << true;
        QTest::newRow("pasted: the date held") << false << "paste" << 0 << true;
        QTest::newRow("pasted: the next day") << false << "paste" << 1 << true;
        QTest::newRow("pasted: no date") << false << "paste text" << 0 << false;
        QTest::newRow("pasted in an optional date: the date held") << true << "paste" << 0 << true;
    }
    void aPickedOrPastedDateIsSet()
    {
        QFETCH(bool, inOptionalRow);
        QFETCH(QString, how);
        QFETCH(int, days);
        QFETCH(bool, set);
        DateSheet form(inOptionalRow, DateTimeField::Components::date);
        QVERIFY(form.open());
        QSignalSpy dateSet(form.field, &DateTimeField::dateSet);
        std::optional<QSignalSpy> optionalSet;
        if (form.optional)
            optionalSet.emplace(form.optional, &OptionalDateField::dateSet);
        const QDateTime expected = marchThird.addDays(days);

        if (how.startsWith(u"paste")) {
            form.field->setFocus(Qt::TabFocusReason);
            QGuiApplication::clipboard()->setText(
                how == u"paste" ? form.field->locale().toString(expected, form.field->displayFormat())
                                : QStringLiteral("next Tuesday"));
            QTest::keyClick(form.field, Qt::Key_V, Qt::ControlModifier);
        } else {
            // The popup's button, at the field's right end.
            QTest::mouseClick(form.field, Qt::LeftButton, {},
                              QPoint(form.field->width() - 6, form.field->height() / 2));
            QCalendarWidget* calendar = form.field->calendarWidget();
            QVERIFY(calendar);
            QTRY_VERIFY(calendar->isVisible());
            auto* grid = calendar->findChild<QTableView*>();
            QVERIFY(grid);
            const QModelIndex held = grid->selectionModel()->selectedIndexes().value(0);
            QVERIFY(held.isValid());
            if (how == u"click") {
                const QModelIndex day = held.siblingAtColumn(held.column() + days);
                QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(day).center());
            } else {
                QTest::keyClick(grid, how == u"Return" ? Qt::Key_Return : Qt::Key_Escape);
            }
            QTRY_VERIFY(!calendar->isVisible());
        }
        QCOMPARE(form.field->dateTime(), expected);
        QCOMPARE(dateSet.size(), set ? 1 : 0);
        if (form.optional)
            QCOMPARE(optionalSet->size(), set ? 1 : 0);
    }

    // A sheet that puts its Tab order in line with its layouts while an optional date is empty
    // (its field and Clear button hidden): after "Set date", a typed date and Clear, Tab still goes
    // down the form, never back to the top.
    // A sheet (or a panel of a window) deleted while its date field has the focus, with text
    // typed in it: the field loses the focus as the dialog hides in its destructor, or as the
    // panel goes, and none of the slots connected to it runs on what is already destroyed.
    void nothingRunsOnADestroyedSheet_data()
    {
        QTest::addColumn<QString>("deleted");
        QTest::addColumn<bool>("inOptionalRow");
        QTest::addColumn<QString>("typed");
        for (const QString deleted : {"sheet", "parent window", "panel"}) {
            for (const bool inOptionalRow : {false, true}) {
                const char* where = inOptionalRow ? "in an optional row" : "alone";
                QTest::addRow("%s, %s, refused text", qPrintable(deleted), where)
                    << deleted << inOptionalRow << "Feb 30, 2027";
                QTest::addRow("%s, %s, a date taken", qPrintable(deleted), where)
                    << deleted << inOptionalRow << "Jan 4, 2027";
            }
        }
    }
    void nothingRunsOnADestroyedSheet()
    {
        QFETCH(QString, deleted);
        QFETCH(bool, inOptionalRow);
        QFETCH(QString, typed);
        bool ranLate = false;
        auto* window = new QWidget;
        auto* column = new QVBoxLayout(window);
        column->addWidget(new QLineEdit(window));
        QWidget* holder = nullptr;
        DateTimeField* field = nullptr;
        if (deleted == u"panel") {
            auto* panel = new NotingHolder<QWidget>(inOptionalRow, ranLate, window);
            column->addWidget(panel);
            holder = panel;
            field = panel->field;
        } else {
            auto* sheet = new NotingHolder<QDialog>(inOptionalRow, ranLate, window);
            holder = sheet;
            field = sheet->field;
        }
        window->show();
        holder->show();
        holder->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(holder->window()));
        field->setFocus(Qt::TabFocusReason);
        typeOnFocus(typed);
        QCOMPARE(field->text(), typed);
        QCOMPARE(QApplication::focusWidget(), field);

        QPointer<QWidget> gone(holder);
        if (deleted == u"parent window")
            delete window;
        else
            delete holder;
        QVERIFY(!gone);
        QVERIFY(!ranLate);
        if (deleted != u"parent window")
            delete window;
    }

    void tabGoesDownTheFormAfterAnOptionalDate()
    {
        QWidget window;
        auto* column = new QVBoxLayout(&window);
        auto* kind = new QComboBox(&window);
        kind->addItems({QStringLiteral("Co-op"), QStringLiteral("Practicum")});
        auto* field = new OptionalDateField(QStringLiteral("Confirmation date"),
                                            DateTimeField::Components::date, &window);
        auto* details = new QLineEdit(&window);
        column->addWidget(kind);
        column->addWidget(field);
        column->addWidget(details);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        setTabOrderFromLayouts(&window);

        field->setDateButton()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(field->setDateButton(), Qt::Key_Space);
        QCOMPARE(QApplication::focusWidget(), field->picker());
        typeOnFocus(QStringLiteral("Jan 4, 2027"));
        QTest::keyClick(field->picker(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), field->clearButton());
        QTest::keyClick(field->clearButton(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), details);

        QTest::keyClick(details, Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), field->clearButton());
        QTest::keyClick(field->clearButton(), Qt::Key_Space);
        QCOMPARE(QApplication::focusWidget(), field->setDateButton());
        QTest::keyClick(field->setDateButton(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), details);
        QCOMPARE(kind->currentText(), QStringLiteral("Co-op"));
    }
};

QTEST_MAIN(TestDateField)
#include "tst_datefield.moc"
