#include "ui/DateTimeField.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace {

// Longer typed text is not a whole value in any of our formats.
constexpr qsizetype typedLimit = 64;

bool isModifierKey(int key)
{
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_ScrollLock:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
        return true;
    default:
        return false;
    }
}

} // namespace

DateTimeField::DateTimeField(QWidget* parent)
    : QDateTimeEdit(parent)
{
    setUp();
}

DateTimeField::DateTimeField(const QDateTime& value, QWidget* parent)
    : QDateTimeEdit(value, parent)
{
    setUp();
}

void DateTimeField::setUp()
{
    setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    // A click in the text places the caret: typing starts over from there.
    lineEdit()->installEventFilter(this);
}

bool DateTimeField::event(QEvent* event)
{
    // The date edit steps through its parts with Tab and with a typed separator alike, both
    // through focusNextPrevChild(). Only Tab leaves the field: taken here, before the key
    // reaches that path, so that a separator still moves to the next part while typing.
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool plain = !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
        if (plain && (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)) {
            const bool forward = key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier);
            if (QWidget::focusNextPrevChild(forward))
                return true;
        }
    }
    return QDateTimeEdit::event(event);
}

bool DateTimeField::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == lineEdit() && event->type() == QEvent::MouseButtonPress)
        startTyping();
    return QDateTimeEdit::eventFilter(watched, event);
}

void DateTimeField::keyPressEvent(QKeyEvent* event)
{
    const QString text = event->text();
    const bool typed = !text.isEmpty() && text.at(0).isPrint() &&
                       !(event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier));
    if (!typed) {
        // Shift on its way to a capital or a colon is part of the typing; any other key moves
        // the caret or edits in place.
        if (!isModifierKey(event->key()))
            startTyping();
        QDateTimeEdit::keyPressEvent(event);
        return;
    }

    if (m_typed.isEmpty())
        m_valueBeforeTyping = dateTime();
    if (m_typed.size() <= typedLimit)
        m_typed += text;
    if (typedMonthElsewhere()) {
        // A date typed from its start where the caret was on a later part (after a click
        // there): the letters so far are undone where they went and typed again at the month.
        event->accept();
        setDateTime(m_valueBeforeTyping);
        selectPart(0);
        for (const QChar c : std::as_const(m_typed)) {
            const int key = c.isLetter() ? Qt::Key_A + (c.toUpper().unicode() - u'A') : Qt::Key_unknown;
            QKeyEvent again(QEvent::KeyPress, key, event->modifiers(), QString(c));
            typeIntoPart(&again);
        }
    } else {
        typeIntoPart(event);
    }
    takeWholeValue();
}

void DateTimeField::typeIntoPart(QKeyEvent* event)
{
    const bool separator = !event->text().at(0).isLetterOrNumber();
    // A full part moves on by itself: the separator typed after it is not a second step.
    if (separator && m_partJustEntered) {
        event->accept();
        return;
    }
    const int before = currentSectionIndex();
    QDateTimeEdit::keyPressEvent(event);
    m_partJustEntered = currentSectionIndex() != before;
}

bool DateTimeField::typedMonthElsewhere() const
{
    if (sectionAt(0) != MonthSection || !displayFormat().contains(QStringLiteral("MMM")) ||
        currentSectionIndex() == 0 || m_typed.size() > typedLimit)
        return false;
    for (const QChar c : m_typed)
        if (!c.isLetter())
            return false;
    // The AM/PM part takes the letters of its own texts.
    if (currentSection() == AmPmSection && (locale().amText().startsWith(m_typed, Qt::CaseInsensitive) ||
                                            locale().pmText().startsWith(m_typed, Qt::CaseInsensitive)))
        return false;
    for (int month = 1; month <= 12; ++month)
        if (locale().monthName(month, QLocale::ShortFormat).startsWith(m_typed, Qt::CaseInsensitive))
            return true;
    return false;
}

void DateTimeField::focusInEvent(QFocusEvent* event)
{
    startTyping();
    // Shift+Tab, like Tab, starts on the first part, where a date is typed from.
    if (event->reason() == Qt::BacktabFocusReason) {
        QFocusEvent forward(event->type(), Qt::TabFocusReason);
        QDateTimeEdit::focusInEvent(&forward);
        return;
    }
    QDateTimeEdit::focusInEvent(event);
}

void DateTimeField::focusOutEvent(QFocusEvent* event)
{
    startTyping();
    QDateTimeEdit::focusOutEvent(event);
}

bool DateTimeField::focusNextPrevChild(bool next)
{
    // Reached here by a typed separator or Ctrl+Left/Right (Tab is taken in event()): move
    // between the parts, and stay in the field past the first or the last.
    const int target = currentSectionIndex() + (next ? 1 : -1);
    if (target < 0 || target >= sectionCount())
        return true;
    return QDateTimeEdit::focusNextPrevChild(next);
}

void DateTimeField::startTyping()
{
    m_typed.clear();
    m_partJustEntered = false;
}

void DateTimeField::selectPart(int index)
{
    setCurrentSectionIndex(index);
    setSelectedSection(sectionAt(index));
}

void DateTimeField::takeWholeValue()
{
    // The parts take the typed text one key at a time, which a value can defeat on the way (a
    // day the month shown has not, a year that is not yet whole): once the typed text reads as
    // a whole value, as the field shows it, that value is the one kept.
    if (m_typed.size() > typedLimit)
        return;
    const QString format = displayFormat();
    const QDateTime whole = locale().toDateTime(m_typed, format);
    if (!whole.isValid() || locale().toString(whole, format) != m_typed)
        return;
    QDateTime value = dateTime();
    value.setDate(whole.date());
    if (displayedSections() & TimeSections_Mask)
        value.setTime(whole.time());
    if (!value.isValid() || value == dateTime() || value < minimumDateTime() || value > maximumDateTime())
        return;
    const int part = currentSectionIndex();
    setDateTime(value);
    selectPart(part);
}
