#pragma once

// Keeps the mouse wheel from changing values by accident. In a scrolling form the pointer passes
// over pickers, spin boxes, date fields and sliders while the user scrolls; Qt would let each of
// them take the wheel (and even take keyboard focus from it) and change its value. With the guard
// installed on the application, such a control inside a scroll area takes the wheel only while it
// has keyboard focus (clicked or reached with Tab); otherwise the wheel scrolls the enclosing
// scroll area, or the next one out when that one is already at its end. Controls outside any
// scroll area keep the usual behaviour.
//
// One application-wide event filter covers every screen, present and future: screens do nothing
// per widget and must not add wheel handling of their own. The application object installs it at
// start-up; widget tests call install() themselves.
//
// Covered controls: QComboBox, QAbstractSpinBox (QSpinBox, QDoubleSpinBox, QDateTimeEdit and its
// date and time editors) and QAbstractSlider other than scroll bars (QSlider, QDial).

#include <QObject>

class QWheelEvent;
class QWidget;

class ScrollWheelGuard : public QObject {
    Q_OBJECT
public:
    // Installs the one guard on the running application (a second call does nothing). Controls
    // that already exist are covered too. Needs a QApplication.
    static void install();
    static bool isInstalled();

    // Whether the guard sends a wheel event over widget on to the enclosing scroll area instead
    // of letting widget take it.
    static bool redirectsWheel(const QWidget* widget);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit ScrollWheelGuard(QObject* parent);
    static bool isValueControl(const QWidget* widget);
    static void dropWheelFocus(QWidget* widget);
    static void scrollEnclosingArea(QWidget* control, QWheelEvent* event);
};
