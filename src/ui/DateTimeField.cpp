#include "ui/DateTimeField.h"

#include "model/Moments.h"
#include "model/TextRules.h"
#include "ui/ErrorRow.h"
#include "ui/Theme.h"

#include <QCalendarWidget>
#include <QClipboard>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <typeinfo>
#include <utility>

namespace {

// Longer pasted text is not a value in any of our formats.
constexpr qsizetype pasteLimit = 64;

using State = DateTyping::Reading::State;

QString notTakenText(State state, QString typed, QString kept)
{
    // A date in the line is never broken across two lines.
    typed.replace(u' ', QChar::Nbsp);
    kept.replace(u' ', QChar::Nbsp);
    switch (state) {
    case State::incomplete:
        return QStringLiteral("“%1” is not a whole date; the field keeps %2.").arg(typed, kept);
    case State::outOfRange:
        return QStringLiteral("“%1” is outside the dates this field takes; it keeps %2.").arg(typed, kept);
    case State::impossible:
    case State::whole:
        break;
    }
    return QStringLiteral("“%1” is not a date; the field keeps %2.").arg(typed, kept);
}

// Watches the application's input for the end of the press that took the focus from a field.
class PressWatch : public QObject {
public:
    explicit PressWatch(QObject* parent)
        : QObject(parent)
    {
        QCoreApplication::instance()->installEventFilter(this);
    }

    // Called once the press ends (or a key is pressed first).
    std::function<void()> ended;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonRelease:
            // The release still reaches its button, whose click may be a Save: the press ends
            // once that is done.
            QMetaObject::invokeMethod(this, ended, Qt::QueuedConnection);
            break;
        case QEvent::KeyPress:
            ended();
            return false;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

DateTimeField::DateTimeField(Components components, QWidget* parent)
    : QDateTimeEdit(parent)
{
    setLocale(displayLocale());
    setDisplayFormat(components == Components::date ? abbreviatedDateFormat : abbreviatedDateTimeFormat);
    setCalendarPopup(true);
    // Only the dates that every export carries, within those the date edit shows: west of
    // Greenwich the last hours of Dec 31, 9999 are in the year 10000 in UTC.
    setDateTimeRange(
        std::max(minimumDateTime(),
                 QDateTime::fromMSecsSinceEpoch(utcYearStartMSecs(firstExchangedYear), Qt::LocalTime)),
        std::min(maximumDateTime(), QDateTime::fromMSecsSinceEpoch(
                                        utcYearStartMSecs(lastExchangedYear + 1) - 1, Qt::LocalTime)));
    // The field reads every key itself; an input method would write past it.
    lineEdit()->setAttribute(Qt::WA_InputMethodEnabled, false);
    lineEdit()->installEventFilter(this);
    connect(this, &QDateTimeEdit::dateTimeChanged, this, [this] {
        if (m_taking)
            return;
        // A value from elsewhere (the calendar popup, a step, the screen): typing starts again
        // from it, and what was said about earlier typing no longer holds.
        clearHint();
        if (m_typing)
            beginTyping(m_typing->part());
    });
}

QWidget* DateTimeField::withHint()
{
    if (m_box)
        return m_box;
    m_box = new QWidget(parentWidget());
    auto* column = new QVBoxLayout(m_box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(3);
    column->addWidget(this);
    auto* hint = new ErrorRow(m_box);
    column->addWidget(hint);
    setHintLine(hint);
    // A form row's label hands the focus on to the field.
    m_box->setFocusProxy(this);
    return m_box;
}

void DateTimeField::setHintLine(ErrorRow* line)
{
    m_hintLine = line;
    if (m_hintLine) {
        m_hintLine->setText(m_hint);
        m_hintLine->setVisible(!m_hint.isEmpty());
    }
}

void DateTimeField::showHint(const QString& text)
{
    m_hint = text;
    m_hintLive = false;
    setAccessibleDescription(text);
    if (m_hintLine) {
        m_hintLine->setText(text);
        m_hintLine->show();
    }
}

void DateTimeField::clearHint()
{
    m_hintLive = false;
    if (m_hint.isEmpty())
        return;
    m_hint.clear();
    setAccessibleDescription(QString());
    if (m_hintLine) {
        m_hintLine->hide();
        m_hintLine->setText(QString());
    }
}

void DateTimeField::showInvalid(bool invalid)
{
    if (invalid == m_invalidShown)
        return;
    m_invalidShown = invalid;
    if (invalid) {
        // Only the text colour is set: every other colour still follows the field's palette.
        QPalette red;
        red.setColor(QPalette::Text, Theme::red.resolve(palette()));
        lineEdit()->setPalette(red);
    } else {
        lineEdit()->setPalette(QPalette());
    }
}

void DateTimeField::changeEvent(QEvent* event)
{
    QDateTimeEdit::changeEvent(event);
    if (event->type() == QEvent::PaletteChange && m_invalidShown) {
        m_invalidShown = false;
        showInvalid(true);
    }
}

QString DateTimeField::shownText(const QDateTime& value) const
{
    return locale().toString(value, displayFormat());
}

void DateTimeField::beginTyping(int part)
{
    m_typing = isReadOnly() ? std::nullopt : DateTyping::forFormat(displayFormat());
    // A format the field does not type itself is left to the date edit.
    if (!m_typing || m_typing->partCount() != sectionCount()) {
        m_typing.reset();
        return;
    }
    m_typing->begin(dateTime(), part);
    m_keysTyped = false;
    render();
}

bool DateTimeField::endTyping()
{
    // The typing ends: what was typed and not taken is said on the hint line, and the field
    // shows its value again.
    m_typing->settle();
    m_part = m_typing->part();
    const QString typed = m_typing->text();
    const QString kept = shownText(dateTime());
    const State state = m_typing->read(minimumDateTime(), maximumDateTime()).state;
    const bool refused = typed != kept && state != State::whole;
    const bool set = m_keysTyped && state == State::whole;
    m_keysTyped = false;
    if (refused)
        showHint(notTakenText(state, typed, kept));
    else if (m_hintLive)
        clearHint();
    m_typing.reset();
    showInvalid(false);
    const QSignalBlocker block(lineEdit());
    lineEdit()->setText(kept);
    m_shown = kept;
    if (set)
        emit dateSet();
    return refused;
}

void DateTimeField::watchPress()
{
    // One press at a time: a watch still running ends with the same release.
    if (m_pressWatch)
        return;
    auto* watch = new PressWatch(this);
    watch->ended = [this, watch] {
        if (m_pressWatch == watch)
            endPressWatch();
    };
    m_pressWatch = watch;
}

void DateTimeField::endPressWatch()
{
    if (!m_pressWatch)
        return;
    // The watch may be the caller (its event filter): it goes once that returns.
    QCoreApplication::instance()->removeEventFilter(m_pressWatch);
    m_pressWatch->deleteLater();
    m_pressWatch = nullptr;
    noteRefusal();
}

void DateTimeField::followShownText()
{
    // Something other than typing changed the text or the caret (the value set with the signals
    // blocked, a part selected by the program, an edit from the context menu): follow it.
    if (lineEdit()->text() != m_shown) {
        beginTyping(m_typing->partAt(lineEdit()->cursorPosition()));
        return;
    }
    const int selectionStart = lineEdit()->hasSelectedText() ? lineEdit()->selectionStart() : -1;
    if (lineEdit()->cursorPosition() != m_shownCursor || selectionStart != m_shownSelectionStart) {
        m_typing->placeCaret(
            m_typing->partAt(selectionStart >= 0 ? selectionStart : lineEdit()->cursorPosition()));
        render();
    }
}

void DateTimeField::render()
{
    const QString text = m_typing->text();
    {
        const QSignalBlocker block(lineEdit());
        if (lineEdit()->text() != text) {
            m_rendering = true;
            lineEdit()->setText(text);
            m_rendering = false;
        }
        const int part = m_typing->part();
        const int start = m_typing->partStart(part);
        const int length = m_typing->partLength(part);
        if (m_typing->isAllSelected())
            lineEdit()->selectAll();
        else if (m_typing->isPartSelected() && length > 0)
            lineEdit()->setSelection(start, length);
        else
            lineEdit()->setCursorPosition(start + length);
    }
    m_shown = text;
    m_shownCursor = lineEdit()->cursorPosition();
    m_shownSelectionStart = lineEdit()->hasSelectedText() ? lineEdit()->selectionStart() : -1;
    // A date that cannot be is said at once, in red and on the hint line, as the typing goes.
    const State state = m_typing->read(minimumDateTime(), maximumDateTime()).state;
    const bool invalid = state == State::impossible || state == State::outOfRange;
    showInvalid(invalid);
    if (invalid) {
        showHint(notTakenText(state, text, shownText(dateTime())));
        m_hintLive = true;
    } else if (m_hintLive) {
        clearHint();
    }
    noteRefusal();
}

void DateTimeField::noteRefusal()
{
    bool refused = m_pressWatch != nullptr;
    if (m_typing && !refused)
        refused = m_typing->text() != shownText(dateTime()) &&
                  m_typing->read(minimumDateTime(), maximumDateTime()).state != State::whole;
    if (refused == m_refusedShown)
        return;
    m_refusedShown = refused;
    if (!surroundingsGoing())
        emit refusedTextShownChanged(refused);
}

bool DateTimeField::surroundingsGoing()
{
    QList<Surrounding> seen;
    bool going = false;
    for (const QWidget* widget = parentWidget(); widget; widget = widget->parentWidget()) {
        Surrounding now{widget, typeid(*widget), widget->metaObject()};
        const qsizetype at = seen.size();
        if (at < m_surroundings.size() && m_surroundings[at].widget == widget &&
            m_surroundings[at].type != now.type) {
            // Construction goes from the base class up to the widget's own class, destruction
            // back down: a class of its own (with Q_OBJECT) tells which way.
            const Surrounding& before = m_surroundings[at];
            const bool built =
                now.metaObject != before.metaObject && now.metaObject->inherits(before.metaObject);
            if (!built) {
                going = true;
                now = before;
            }
        }
        seen.append(now);
    }
    m_surroundings = std::move(seen);
    return going;
}

QValidator::State DateTimeField::validate(QString& input, int& position) const
{
    // The line edit checks the text it is given against the date edit's reading, which puts a
    // day the month has not back into the month: what the field shows while typing stands as it
    // is.
    if (m_rendering)
        return QValidator::Intermediate;
    return QDateTimeEdit::validate(input, position);
}

void DateTimeField::take(const QDateTime& value)
{
    if (value == dateTime())
        return;
    m_taking = true;
    setDateTime(value);
    m_taking = false;
}

void DateTimeField::edited()
{
    // The value is always either the typed text, once it reads as a whole date, or the value the
    // typing began with: never a date on the way to another.
    const DateTyping::Reading read = m_typing->read(minimumDateTime(), maximumDateTime());
    if (read.state == State::whole) {
        take(read.value);
        clearHint();
    } else {
        take(m_typing->before());
    }
    render();
}

void DateTimeField::paste()
{
    const QString text = QGuiApplication::clipboard()->text().trimmed();
    if (text.isEmpty() || text.size() > pasteLimit)
        return;
    const QDateTime read = locale().toDateTime(text, displayFormat());
    QDateTime value = dateTime();
    if (read.isValid()) {
        value.setDate(read.date());
        if (displayedSections() & TimeSections_Mask)
            value.setTime(read.time());
    }
    if (!read.isValid() || !value.isValid() || value < minimumDateTime() || value > maximumDateTime()) {
        showHint(notTakenText(read.isValid() ? State::outOfRange : State::impossible, text,
                              shownText(dateTime())));
        return;
    }
    setDateTime(value);
    emit dateSet();
}

void DateTimeField::watchCalendar()
{
    if (m_calendarWatched || !calendarPopup() || isReadOnly())
        return;
    // Made here, before the press that opens it: a date edit makes its popup only then.
    QCalendarWidget* calendar = calendarWidget();
    if (!calendar)
        return;
    m_calendarWatched = true;
    // A click on a day, or Return on the day chosen: the popup sets that date (the one the field
    // held included) and closes. Its own connections come first, so the date is set by now.
    connect(calendar, &QCalendarWidget::clicked, this, &DateTimeField::dateSet);
    connect(calendar, &QCalendarWidget::activated, this, &DateTimeField::dateSet);
}

bool DateTimeField::event(QEvent* event)
{
    // Only Tab leaves the field (the date edit would step through its parts with it).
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
    if (watched != lineEdit() || !m_typing)
        return QDateTimeEdit::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        // A click selects the part under the pointer, so that typing replaces it.
        const auto* mouse = static_cast<QMouseEvent*>(event);
        followShownText();
        if (m_typing && mouse->button() == Qt::LeftButton) {
            m_typing->settle();
            m_typing->placeCaret(m_typing->partAt(lineEdit()->cursorPositionAt(mouse->position().toPoint())));
            render();
        }
        return true;
    }
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove:
        // No dragging a selection across the parts, no pasting with the middle button.
        return true;
    default:
        return QDateTimeEdit::eventFilter(watched, event);
    }
}

void DateTimeField::keyPressEvent(QKeyEvent* event)
{
    if (m_typing)
        followShownText();
    if (!m_typing) {
        QDateTimeEdit::keyPressEvent(event);
        return;
    }
    const bool command = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    event->accept();
    if (event->matches(QKeySequence::SelectAll)) {
        m_typing->selectAll();
        render();
        return;
    }
    if (event->matches(QKeySequence::Paste)) {
        paste();
        return;
    }
    if (event->matches(QKeySequence::Copy)) {
        lineEdit()->copy();
        return;
    }

    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
        if (event->modifiers() & Qt::AltModifier)
            break;
        m_typing->settle();
        m_typing->placeCaret(event->key() == Qt::Key_Home ? 0
                             : event->key() == Qt::Key_End
                                 ? m_typing->partCount() - 1
                                 : m_typing->part() + (event->key() == Qt::Key_Left ? -1 : 1));
        render();
        return;
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        if (command)
            break;
        if (event->key() == Qt::Key_Delete)
            m_typing->clearPart();
        else
            m_typing->backspace();
        edited();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        m_typing->settle();
        const bool taken = m_typing->text() == shownText(dateTime());
        const int part = m_typing->part();
        endTyping();
        // Return carries only a date the field took on to the sheet's default button.
        if (taken)
            QDateTimeEdit::keyPressEvent(event);
        beginTyping(part);
        return;
    }
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        if (command)
            break;
        stepBy(event->key() == Qt::Key_Up       ? 1
               : event->key() == Qt::Key_Down   ? -1
               : event->key() == Qt::Key_PageUp ? 10
                                                : -10);
        return;
    default:
        if (!command && !event->text().isEmpty() && event->text().at(0).isPrint()) {
            for (const QChar c : event->text())
                m_typing->type(c);
            m_keysTyped = true;
            edited();
            return;
        }
        break;
    }
    if (command) {
        // The line edit's own editing commands (undo, cut, delete a word, …) would write past the
        // parts: they do nothing here, and the key goes on to the window's shortcuts.
        event->ignore();
        return;
    }
    // Escape, the calendar popup's keys and the like.
    QDateTimeEdit::keyPressEvent(event);
}

void DateTimeField::mousePressEvent(QMouseEvent* event)
{
    // A press on the field outside its text: the calendar popup's button.
    watchCalendar();
    QDateTimeEdit::mousePressEvent(event);
}

void DateTimeField::stepBy(int steps)
{
    if (!m_typing) {
        QDateTimeEdit::stepBy(steps);
        emit dateSet();
        return;
    }
    // A typed text not taken is given up first (and said why); the step goes from the value.
    const int part = m_typing->part();
    const DateTyping::PartKind kind = m_typing->kind(part);
    endTyping();
    const QDateTime value = dateTime();
    QDate date = value.date();
    QTime time = value.time();
    using Kind = DateTyping::PartKind;
    switch (kind) {
    case Kind::monthName:
    case Kind::month:
        date = date.addMonths(steps);
        break;
    case Kind::day:
        date = QDate(date.year(), date.month(), std::clamp(date.day() + steps, 1, date.daysInMonth()));
        break;
    case Kind::year:
        date = date.addYears(steps);
        break;
    case Kind::hour12:
    case Kind::hour24:
        time = QTime(std::clamp(time.hour() + steps, 0, 23), time.minute(), time.second());
        break;
    case Kind::minute:
        time = QTime(time.hour(), std::clamp(time.minute() + steps, 0, 59), time.second());
        break;
    case Kind::second:
        time = QTime(time.hour(), time.minute(), std::clamp(time.second() + steps, 0, 59));
        break;
    case Kind::amPm:
        if (steps % 2 != 0)
            time = time.addSecs(time.hour() < 12 ? 12 * 3600 : -12 * 3600);
        break;
    }
    QDateTime stepped = value;
    stepped.setDate(date);
    stepped.setTime(time);
    if (stepped.isValid())
        setDateTime(std::clamp(stepped, minimumDateTime(), maximumDateTime()));
    beginTyping(part);
    emit dateSet();
}

QAbstractSpinBox::StepEnabled DateTimeField::stepEnabled() const
{
    if (!m_typing)
        return QDateTimeEdit::stepEnabled();
    return isReadOnly() ? StepNone : (StepUpEnabled | StepDownEnabled);
}

bool DateTimeField::typedDatesTaken(QWidget* sheet)
{
    DateTimeField* refused = nullptr;
    std::pair<int, int> refusedAt;
    for (DateTimeField* field : sheet->findChildren<DateTimeField*>()) {
        // Refused now: saved with the focus still in the field (a shortcut, a default button),
        // so that the typing ends here as if the focus had left; or the focus left it with the
        // press on Save itself, so that the advisor never saw the kept value before saving.
        bool refusing = field->m_pressWatch != nullptr;
        field->endPressWatch();
        if (field->m_typing) {
            const int part = field->m_typing->part();
            refusing = field->endTyping() || refusing;
            field->beginTyping(part);
        }
        if (!refusing || !field->isVisibleTo(sheet) || !field->isEnabled())
            continue;
        const QPoint at = field->mapTo(sheet, QPoint());
        if (!refused || std::pair(at.y(), at.x()) < refusedAt) {
            refused = field;
            refusedAt = {at.y(), at.x()};
        }
    }
    if (!refused)
        return true;
    // The field now shows the value it kept, with its hint: a Save from here on saves that.
    refused->setFocus(Qt::OtherFocusReason);
    return false;
}

void DateTimeField::focusInEvent(QFocusEvent* event)
{
    surroundingsGoing();
    // Shift+Tab, like Tab, starts on the first part, where a date is typed from.
    if (event->reason() == Qt::BacktabFocusReason) {
        QFocusEvent forward(event->type(), Qt::TabFocusReason);
        QDateTimeEdit::focusInEvent(&forward);
    } else {
        QDateTimeEdit::focusInEvent(event);
    }
    switch (event->reason()) {
    case Qt::MouseFocusReason:
    case Qt::PopupFocusReason:
    case Qt::ActiveWindowFocusReason:
        // Back where it was (a click then selects the part under the pointer).
        beginTyping(m_part);
        break;
    default:
        beginTyping(0);
        break;
    }
}

void DateTimeField::focusOutEvent(QFocusEvent* event)
{
    // What the field sits in is being destroyed: the date edit's own signals (editingFinished, a
    // value it interprets) go nowhere either.
    const QSignalBlocker quiet(surroundingsGoing() ? this : nullptr);
    // The refusal is noted once the press is watched: the control pressed (a Save) is never
    // disabled under that press by a check that judged the kept value meanwhile.
    if (m_typing && endTyping() && event->reason() == Qt::MouseFocusReason)
        watchPress();
    QDateTimeEdit::focusOutEvent(event);
    noteRefusal();
}

void DateTimeField::showEvent(QShowEvent* event)
{
    surroundingsGoing();
    QDateTimeEdit::showEvent(event);
}

void DateTimeField::hideEvent(QHideEvent* event)
{
    const QSignalBlocker quiet(surroundingsGoing() ? this : nullptr);
    // A field hidden on purpose (an optional date cleared) has nothing more to say.
    if (!event->spontaneous())
        clearHint();
    QDateTimeEdit::hideEvent(event);
}
