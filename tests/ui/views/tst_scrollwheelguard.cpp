/*
 * Checks the wheel guard on scrolling forms: an unfocused picker, spin box, date field or slider
 * keeps its value and lets the wheel scroll the form, while a focused control, or one outside any
 * scroll area, takes the wheel itself. Each test sends one notch with turnWheel and compares
 * valueOf and the scroll bars before and after. initTestCase installs the guard once, so every
 * later test runs with it in place.
 */
#include "ui/ScrollWheelGuard.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace {

enum class Kind { picker, spinBox, dateField, slider };

// The spin box and slider start at 5 of 0 to 10 and the picker on its first item, so one notch
// would visibly change each; a value outside the four cases gives nullptr.
QWidget* makeControl(Kind kind)
{
    switch (kind) {
    case Kind::picker: {
        auto* picker = new QComboBox;
        picker->addItems(
            {QStringLiteral("Enrolled"), QStringLiteral("Graduated"), QStringLiteral("Withdrew")});
        return picker;
    }
    case Kind::spinBox: {
        auto* spin = new QSpinBox;
        spin->setRange(0, 10);
        spin->setValue(5);
        return spin;
    }
    case Kind::dateField:
        return new QDateTimeEdit(QDateTime(QDate(2028, 9, 18), QTime(9, 0)));
    case Kind::slider: {
        auto* slider = new QSlider(Qt::Horizontal);
        slider->setRange(0, 10);
        slider->setValue(5);
        return slider;
    }
    }
    return nullptr;
}

// Returns the value as a QVariant so before and after compare alike for every kind; the last line
// serves the slider, the one kind left from makeControl.
QVariant valueOf(const QWidget* control)
{
    if (auto* picker = qobject_cast<const QComboBox*>(control))
        return picker->currentIndex();
    if (auto* date = qobject_cast<const QDateTimeEdit*>(control))
        return date->dateTime();
    if (auto* spin = qobject_cast<const QSpinBox*>(control))
        return spin->value();
    return qobject_cast<const QSlider*>(control)->value();
}

// One notch of the wheel, turned towards the user, over the middle of widget.
bool turnWheel(QWidget* widget)
{
    const QPointF local = QRectF(widget->rect()).center();
    // A y angle delta of -120 is one standard notch, negative meaning towards the user.
    QWheelEvent event(local, widget->mapToGlobal(local), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    // An ignored wheel event travels on to the parents, so the result tells whether the control or
    // something above it, such as the scroll area, accepted it.
    QCoreApplication::sendEvent(widget, &event);
    return event.isAccepted();
}

// A form taller than its window: a text field holding the focus, the control, then empty room.
struct ScrollingForm {
    QScrollArea area;
    QLineEdit* field = new QLineEdit;
    QWidget* control;

    explicit ScrollingForm(QWidget* control_)
        : control(control_)
    {
        auto* content = new QWidget;
        auto* column = new QVBoxLayout(content);
        column->addWidget(field);
        column->addWidget(control);
        // The spacing makes the content far taller than the 200 px window, so the form has room to
        // scroll.
        column->addSpacing(2000);
        area.setWidget(content);
        area.setWidgetResizable(true);
        area.resize(300, 200);
    }
};

} // namespace

class TestScrollWheelGuard : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // A control made before the guard is installed is covered as well.
        m_early.reset(new QComboBox);
        // The combo box made just before must end with StrongFocus, so installing also reaches
        // widgets that already exist.
        ScrollWheelGuard::install();
        ScrollWheelGuard::install(); // a second call changes nothing
        QVERIFY(ScrollWheelGuard::isInstalled());
        QCOMPARE(qApp->findChildren<ScrollWheelGuard*>().size(), 1);
        QCOMPARE(m_early->focusPolicy(), Qt::StrongFocus);
    }

    void unfocusedControlScrollsTheForm_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::newRow("picker") << Kind::picker;
        QTest::newRow("spin box") << Kind::spinBox;
        QTest::newRow("date field") << Kind::dateField;
        QTest::newRow("slider") << Kind::slider;
    }

    void unfocusedControlScrollsTheForm()
    {
        QFETCH(Kind, kind);
        ScrollingForm form(makeControl(kind));
        form.area.show();
        form.area.activateWindow();
        // Focus only moves inside an active window, so wait for activation before focusing the
        // text field.
        QVERIFY(QTest::qWaitForWindowActive(&form.area));
        form.field->setFocus();
        QVERIFY(!form.control->hasFocus());
        // The wheel never hands focus to the control on its way past.
        QVERIFY(form.control->focusPolicy() != Qt::WheelFocus);

        const QVariant before = valueOf(form.control);
        // The notch must still be accepted, by the form rather than the control, as the moved
        // scroll bar shows.
        QVERIFY(turnWheel(form.control));
        QCOMPARE(valueOf(form.control), before);
        QVERIFY(form.area.verticalScrollBar()->value() > 0);

        // Once focused, the control takes the wheel and the form stays put.
        form.control->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(form.control->hasFocus());
        const int scrolled = form.area.verticalScrollBar()->value();
        turnWheel(form.control);
        QVERIFY(valueOf(form.control) != before);
        QCOMPARE(form.area.verticalScrollBar()->value(), scrolled);
    }

    void anInnerAreaAtItsEndPassesTheWheelOutwards()
    {
        // An inner list already scrolled to its end sits inside a taller outer form.
        QScrollArea outer;
        auto* content = new QWidget;
        auto* column = new QVBoxLayout(content);
        auto* inner = new QScrollArea;
        inner->setFixedHeight(100);
        auto* innerContent = new QWidget;
        auto* innerColumn = new QVBoxLayout(innerContent);
        auto* picker = qobject_cast<QComboBox*>(makeControl(Kind::picker));
        innerColumn->addWidget(picker);
        innerColumn->addSpacing(300);
        inner->setWidget(innerContent);
        inner->setWidgetResizable(true);
        column->addWidget(inner);
        column->addSpacing(2000);
        outer.setWidget(content);
        outer.setWidgetResizable(true);
        outer.resize(300, 200);
        outer.show();
        QVERIFY(QTest::qWaitForWindowExposed(&outer));

        // The inner area still has room, over 300 px of content in a 100 px view, so it takes the
        // notch and the outer form stays at 0.
        turnWheel(picker);
        QVERIFY(inner->verticalScrollBar()->value() > 0);
        QCOMPARE(outer.verticalScrollBar()->value(), 0);

        inner->verticalScrollBar()->setValue(inner->verticalScrollBar()->maximum());
        // At the inner area's end the notch climbs on to the outer form, and the unfocused picker
        // keeps its first item.
        turnWheel(picker);
        QVERIFY(outer.verticalScrollBar()->value() > 0);
        QCOMPARE(picker->currentIndex(), 0);
    }

    void aControlOutsideAnyScrollAreaKeepsTheWheel()
    {
        QWidget window;
        auto* spin = qobject_cast<QSpinBox*>(makeControl(Kind::spinBox));
        spin->setParent(&window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // With no scroll area around it the guard leaves the wheel to the spin box even unfocused,
        // and one notch towards the user takes it from 5 to 4.
        QVERIFY(!ScrollWheelGuard::redirectsWheel(spin));
        turnWheel(spin);
        QCOMPARE(spin->value(), 4);
    }

    // Destroys the early combo box while the application object still exists.
    void cleanupTestCase() { m_early.reset(); }

private:
    std::unique_ptr<QComboBox> m_early;
};

QTEST_MAIN(TestScrollWheelGuard)
#include "tst_scrollwheelguard.moc"
