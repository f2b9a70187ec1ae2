#include "ui/AlertBox.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>

#include <algorithm>
#include <cmath>

namespace {

// The narrowest the text column may be, in average character widths of its font.
constexpr int readableColumns = 60;
// Room a title bar takes beside its title: the window icon and the window buttons.
constexpr int titleBarControls = 160;
// Room for a window manager's title bar and borders around the box.
constexpr QSize frameAllowance(16, 48);
// Space between the text and the message.
constexpr int textSpacing = 10;

QStyle::StandardPixmap pixmapOf(QMessageBox::Icon icon)
{
    switch (icon) {
    case QMessageBox::Information:
        return QStyle::SP_MessageBoxInformation;
    case QMessageBox::Warning:
        return QStyle::SP_MessageBoxWarning;
    case QMessageBox::Critical:
        return QStyle::SP_MessageBoxCritical;
    case QMessageBox::Question:
        return QStyle::SP_MessageBoxQuestion;
    case QMessageBox::NoIcon:
        break;
    }
    return QStyle::SP_CustomBase;
}

} // namespace

// The column of the two texts, the message under the text. It lays the two labels out itself: a
// layout would ask each for its size hint too, a layout of its whole text at yet another width.
class AlertTexts : public QWidget {
public:
    AlertTexts(MessageLabel* text, MessageLabel* message)
        : m_text(text)
        , m_message(message)
    {
        text->setParent(this);
        message->setParent(this);
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override
    {
        int height = m_text->heightForWidth(width);
        if (!m_message->isHidden())
            height += textSpacing + m_message->heightForWidth(width);
        return height;
    }
    // The size the box chose for the column (fit), so that asking costs no layout of the texts.
    QSize sizeHint() const override { return m_hint; }
    QSize minimumSizeHint() const override { return {1, 1}; }
    void setHint(QSize hint)
    {
        m_hint = hint;
        updateGeometry();
    }
    void place()
    {
        const int textHeight = m_text->heightForWidth(width());
        m_text->setGeometry(0, 0, width(), textHeight);
        if (!m_message->isHidden())
            m_message->setGeometry(0, textHeight + textSpacing, width(), m_message->heightForWidth(width()));
    }

protected:
    void resizeEvent(QResizeEvent*) override { place(); }

private:
    MessageLabel* m_text;
    MessageLabel* m_message;
    QSize m_hint;
};

AlertBox::AlertBox(Icon icon, const QString& title, const QString& text, const QString& message,
                   QWidget* parent, StandardButtons buttons)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
    , m_icon(QMessageBox::NoIcon)
    , m_grid(new QGridLayout(this))
    , m_iconLabel(new QLabel(this))
    , m_scroll(new QScrollArea(this))
    , m_text(new MessageLabel(text))
    , m_message(new MessageLabel(message))
    , m_buttons(new QDialogButtonBox(this))
{
    setWindowTitle(title);
    m_body = new AlertTexts(m_text, m_message);
    m_text->setObjectName(QStringLiteral("alertText"));
    m_message->setObjectName(QStringLiteral("alertMessage"));
    m_message->setVisible(!message.isEmpty());

    m_scroll->setObjectName(QStringLiteral("alertTexts"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_scroll->setWidgetResizable(true);
    m_scroll->setWidget(m_body);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_body->setAutoFillBackground(false);

    m_buttons->setCenterButtons(style()->styleHint(QStyle::SH_MessageBox_CenterButtons, nullptr, this));
    connect(m_buttons, &QDialogButtonBox::clicked, this, &AlertBox::press);

    m_grid->addWidget(m_iconLabel, 0, 0, Qt::AlignTop);
    m_grid->addWidget(m_scroll, 0, 1);
    m_grid->addWidget(m_buttons, 1, 0, 1, 2);
    // The box sets its own fixed size (fit).
    m_grid->setSizeConstraint(QLayout::SetNoConstraint);

    setIcon(icon);
    if (buttons != QMessageBox::NoButton) {
        m_buttons->setStandardButtons(QDialogButtonBox::StandardButtons(int(buttons)));
        m_addOk = false;
    }
    setInformativeText(message);
}

QString AlertBox::text() const
{
    return m_text->text();
}

void AlertBox::setText(const QString& text)
{
    m_text->setText(text);
    describe();
    fit();
}

QString AlertBox::informativeText() const
{
    return m_message->text();
}

void AlertBox::setInformativeText(const QString& message)
{
    m_message->setText(message);
    m_message->setVisible(!message.isEmpty());
    // The text is a heading over a message, and the message alone when there is none.
    QFont font = this->font();
    font.setBold(!message.isEmpty());
    m_text->setFont(font);
    describe();
    fit();
}

void AlertBox::setIcon(Icon icon)
{
    m_icon = icon;
    if (icon == QMessageBox::NoIcon) {
        m_iconLabel->clear();
        m_iconLabel->hide();
    } else {
        const int side = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
        m_iconLabel->setPixmap(style()
                                   ->standardIcon(pixmapOf(icon), nullptr, this)
                                   .pixmap(QSize(side, side), devicePixelRatioF()));
        m_iconLabel->show();
    }
    fit();
}

QPushButton* AlertBox::addButton(const QString& text, ButtonRole role)
{
    QPushButton* button = m_buttons->addButton(text, QDialogButtonBox::ButtonRole(role));
    if (button)
        m_customButtons << button;
    m_addOk = false;
    fit();
    return button;
}

QPushButton* AlertBox::addButton(StandardButton which)
{
    QPushButton* button = m_buttons->addButton(QDialogButtonBox::StandardButton(which));
    m_addOk = false;
    fit();
    return button;
}

QPushButton* AlertBox::button(StandardButton which) const
{
    return m_buttons->button(QDialogButtonBox::StandardButton(which));
}

QList<QAbstractButton*> AlertBox::buttons() const
{
    return m_buttons->buttons();
}

AlertBox::ButtonRole AlertBox::buttonRole(QAbstractButton* button) const
{
    return ButtonRole(m_buttons->buttonRole(button));
}

AlertBox::StandardButton AlertBox::standardButton(QAbstractButton* button) const
{
    return StandardButton(m_buttons->standardButton(button));
}

void AlertBox::setDefaultButton(QPushButton* button)
{
    if (!m_buttons->buttons().contains(button))
        return;
    m_default = button;
    button->setDefault(true);
    button->setFocus();
}

void AlertBox::setDefaultButton(StandardButton which)
{
    setDefaultButton(button(which));
}

void AlertBox::setEscapeButton(QAbstractButton* button)
{
    if (m_buttons->buttons().contains(button))
        m_escape = button;
}

void AlertBox::setEscapeButton(StandardButton which)
{
    setEscapeButton(button(which));
}

QAbstractButton* AlertBox::detectedEscapeButton() const
{
    if (m_escape)
        return m_escape;
    if (QAbstractButton* cancel = button(QMessageBox::Cancel))
        return cancel;
    const QList<QAbstractButton*> all = buttons();
    if (all.size() == 1)
        return all.constFirst();
    // The one button of the reject role, else the one of no role.
    for (const auto role : {QDialogButtonBox::RejectRole, QDialogButtonBox::NoRole}) {
        QAbstractButton* found = nullptr;
        int count = 0;
        for (QAbstractButton* candidate : all) {
            if (m_buttons->buttonRole(candidate) == role) {
                found = candidate;
                ++count;
            }
        }
        if (count == 1)
            return found;
        if (count > 1)
            return nullptr;
    }
    return nullptr;
}

int AlertBox::finishCode(QAbstractButton* button) const
{
    const StandardButton which = standardButton(button);
    return which != QMessageBox::NoButton ? int(which) : int(m_customButtons.indexOf(button));
}

void AlertBox::press(QAbstractButton* button)
{
    m_clicked = button;
    emit buttonClicked(button);
    done(finishCode(button));
}

void AlertBox::reject()
{
    // Closing the window is pressing the escape button, without its clicked(); a box without one
    // stays open.
    if (QAbstractButton* escape = detectedEscapeButton()) {
        m_clicked = escape;
        done(finishCode(escape));
    }
}

void AlertBox::closeEvent(QCloseEvent* event)
{
    if (!detectedEscapeButton()) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void AlertBox::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Cancel)) {
        if (QAbstractButton* escape = detectedEscapeButton())
            escape->click();
        event->accept();
        return;
    }
    if (event->matches(QKeySequence::Copy)) {
        // The whole box, laid out as a message box copies itself.
        const QString separator = QStringLiteral("---------------------------\n");
        QString copied = separator + windowTitle() + u'\n' + separator + text() + u'\n' + separator;
        if (!informativeText().isEmpty())
            copied += informativeText() + u'\n' + separator;
        for (const QAbstractButton* button : buttons())
            copied += button->text() + QStringLiteral("   ");
        copied += u'\n' + separator;
        QApplication::clipboard()->setText(copied);
        event->accept();
        return;
    }
    // A button's mnemonic letter, pressed alone, presses it.
    if (!(event->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier))) {
        if (const int key = event->key() & ~Qt::KeyboardModifierMask) {
            for (QAbstractButton* button : buttons()) {
                const QKeySequence shortcut = button->shortcut();
                if (!shortcut.isEmpty() && key == shortcut[0].key()) {
                    button->animateClick();
                    event->accept();
                    return;
                }
            }
        }
    }
    QDialog::keyPressEvent(event);
}

void AlertBox::setVisible(bool visible)
{
    if (visible && !isVisible()) {
        if (m_addOk)
            addButton(QMessageBox::Ok);
        m_clicked = nullptr;
        // Sized before it shows: the dialog centres itself over its window at the size it has.
        m_showing = true;
        fit();
        m_showing = false;
    }
    QDialog::setVisible(visible);
}

void AlertBox::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The focus starts on a button, as in any message box, never on the texts (a box without a
    // default button would otherwise give it to the first of them that takes it).
    const QWidget* focused = focusWidget();
    if (!focused || focused == m_scroll || m_scroll->isAncestorOf(focused)) {
        QAbstractButton* first = m_default;
        if (!first && !buttons().isEmpty())
            first = buttons().constFirst();
        if (first)
            first->setFocus();
    }
    QAccessibleEvent alert(this, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
}

void AlertBox::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        QFont font = this->font();
        font.setBold(!informativeText().isEmpty());
        m_text->setFont(font);
        fit();
    } else if (event->type() == QEvent::StyleChange || event->type() == QEvent::WindowTitleChange) {
        fit();
    }
}

void AlertBox::describe()
{
    // What a screen reader says of the box: its title, then its texts.
    setAccessibleName(windowTitle());
    setAccessibleDescription(informativeText().isEmpty() ? text() : text() + u'\n' + informativeText());
}

void AlertBox::fit()
{
    // Measured as it shows, and again on every change while it is shown.
    if (!isVisible() && !m_showing)
        return;
    ensurePolished();

    // The room the box may take: the window it belongs to (once it shows), else its screen.
    QSize room = screen() ? screen()->availableGeometry().size() : QSize(1024, 768);
    if (const QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
        owner && owner->isVisible())
        room = room.boundedTo(owner->size());
    room -= frameAllowance;

    // What the box adds around its texts: margins, the icon, the buttons' row.
    const QMargins margins = m_grid->contentsMargins();
    const int horizontalSpacing = std::max(0, m_grid->horizontalSpacing());
    const int verticalSpacing = std::max(0, m_grid->verticalSpacing());
    int chromeWidth = margins.left() + margins.right();
    if (!m_iconLabel->isHidden())
        chromeWidth += m_iconLabel->sizeHint().width() + horizontalSpacing;
    const int chromeHeight =
        margins.top() + margins.bottom() + m_buttons->sizeHint().height() + verticalSpacing;

    const int widest = std::max(1, room.width() - chromeWidth);
    const int tallest = std::max(m_text->fontMetrics().lineSpacing() * 3, room.height() - chromeHeight);

    QFont titleFont = font();
    titleFont.setBold(true);
    const int titleWidth =
        QFontMetrics(titleFont).horizontalAdvance(windowTitle()) + titleBarControls - chromeWidth;
    const int buttonsWidth = m_buttons->sizeHint().width() + margins.left() + margins.right() - chromeWidth;
    int width = std::min(widest, std::max({m_text->fontMetrics().averageCharWidth() * readableColumns,
                                           titleWidth, buttonsWidth}));
    int height = m_body->heightForWidth(width);
    // A message too tall for the room widens the box first: to the width its lines would fill at
    // the height there is, then to the widest it may be. Each width lays the texts out once.
    if (height > tallest && width < widest) {
        const int filled = int(std::ceil(qreal(width) * height / tallest * 1.05));
        // Far too long for the widest box: it scrolls whatever its width.
        const bool scrolls = qreal(width) * height / widest > 1.25 * tallest;
        if (!scrolls && filled < widest) {
            width = filled;
            height = m_body->heightForWidth(width);
        }
        if (!scrolls && height > tallest) {
            width = widest;
            height = m_body->heightForWidth(width);
        }
        if (scrolls) {
            width = widest;
            height = tallest + 1;
        }
    }
    if (height > tallest) {
        const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_scroll);
        const int column = std::max(1, width - bar);
        m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        // Reachable from the keyboard, to scroll with the arrow and page keys.
        m_scroll->setFocusPolicy(Qt::StrongFocus);
        m_scroll->setFixedSize(width, tallest);
        m_body->setHint(QSize(column, m_body->heightForWidth(column)));
    } else {
        m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_scroll->setFocusPolicy(Qt::NoFocus);
        m_scroll->setFixedSize(width, height);
        m_body->setHint(QSize(width, height));
    }
    m_body->place();
    m_grid->activate();
    setFixedSize(m_grid->totalMinimumSize());
}
