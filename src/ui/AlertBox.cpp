#include "ui/AlertBox.h"

#include "ui/MessageLabel.h"

#include <QChildEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The narrowest the text column may be, in average character widths of its font.
constexpr int readableColumns = 60;
// Room a title bar takes beside its title: the window icon and the window buttons.
constexpr int titleBarControls = 160;
// Room for a window manager's title bar and borders around the box.
constexpr QSize frameAllowance(16, 48);
// Any width or height larger than a box can be, for measuring what the box adds around its texts.
constexpr int measuringExtent = 4000;

const QString qtTextName = QStringLiteral("qt_msgbox_label");
const QString qtMessageName = QStringLiteral("qt_msgbox_informativelabel");

} // namespace

AlertBox::AlertBox(Icon icon, const QString& title, const QString& text, const QString& message,
                   QWidget* parent, StandardButtons buttons)
    : QMessageBox(icon, title, text, buttons, parent)
    , m_scroll(new QScrollArea(this))
    , m_body(new QWidget)
    , m_text(new MessageLabel(text, m_body))
    , m_message(new MessageLabel(message, m_body))
{
    QMessageBox::setTextFormat(Qt::PlainText);
    m_text->setObjectName(QStringLiteral("alertText"));
    m_message->setObjectName(QStringLiteral("alertMessage"));
    auto* column = new QVBoxLayout(m_body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    column->addWidget(m_text);
    column->addWidget(m_message);
    column->addStretch(1);

    m_scroll->setObjectName(QStringLiteral("alertTexts"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setWidgetResizable(true);
    m_scroll->setWidget(m_body);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_body->setAutoFillBackground(false);

    if (auto* qtText = findChild<QLabel*>(qtTextName))
        qtText->hide();
    placeTexts();
    setInformativeText(message);
}

void AlertBox::setText(const QString& text)
{
    m_text->setText(text);
    QMessageBox::setText(text);
    fit();
}

void AlertBox::setInformativeText(const QString& message)
{
    m_message->setText(message);
    m_message->setVisible(!message.isEmpty());
    // The text is a heading over a message, and the message alone when there is none.
    QFont font = this->font();
    font.setBold(!message.isEmpty());
    m_text->setFont(font);
    QMessageBox::setInformativeText(message);
    if (auto* qtMessage = findChild<QLabel*>(qtMessageName))
        qtMessage->hide();
    fit();
}

void AlertBox::setIcon(Icon icon)
{
    // The box lays itself out anew around its icon; the texts go back in their place (event()).
    QMessageBox::setIcon(icon);
    fit();
}

bool AlertBox::event(QEvent* event)
{
    if (event->type() == QEvent::ChildAdded) {
        QObject* child = static_cast<QChildEvent*>(event)->child();
        // The box's own labels stay hidden, whenever it makes them (the message's when first set).
        if (auto* label = qobject_cast<QLabel*>(child);
            label && (label->objectName() == qtTextName || label->objectName() == qtMessageName))
            label->hide();
        // A new grid (the box lays itself out anew when its icon changes) is already filled and
        // set when it arrives: the texts join it where the box's own labels are.
        if (qobject_cast<QGridLayout*>(child) && child == layout())
            placeTexts();
    }
    return QMessageBox::event(event);
}

void AlertBox::showEvent(QShowEvent* event)
{
    // The box sizes itself for its own labels as it shows; the size is then made the texts' own.
    QMessageBox::showEvent(event);
    fit();
    // The focus starts on a button, as in any message box, never on the texts (a box without a
    // default button would otherwise give it to the first of them that takes it).
    const QWidget* focused = focusWidget();
    if (!focused || focused == m_scroll || m_scroll->isAncestorOf(focused)) {
        QAbstractButton* button = defaultButton();
        if (!button && !buttons().isEmpty())
            button = buttons().constFirst();
        if (button)
            button->setFocus();
    }
}

void AlertBox::placeTexts()
{
    auto* grid = qobject_cast<QGridLayout*>(layout());
    auto* qtText = findChild<QLabel*>(qtTextName);
    if (!grid || !qtText || grid->indexOf(m_scroll) >= 0)
        return;
    const int index = grid->indexOf(qtText);
    if (index < 0)
        return;
    int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
    grid->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
    // Over the rows of the text and the message.
    grid->addWidget(m_scroll, row, column, 2, 1);
}

void AlertBox::fit()
{
    ensurePolished();
    auto* grid = layout();
    if (!grid)
        return;

    // What the box adds around its texts: icon, margins, the buttons' row.
    m_scroll->setFixedSize(measuringExtent, measuringExtent);
    grid->activate();
    const QSize chrome = grid->totalMinimumSize() - QSize(measuringExtent, measuringExtent);

    // The room the box may take: the window it belongs to (once it shows), else its screen.
    QSize room = screen() ? screen()->availableGeometry().size() : QSize(1024, 768);
    if (const QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
        owner && owner->isVisible())
        room = room.boundedTo(owner->size());
    room -= frameAllowance;
    const int widest = std::max(1, room.width() - chrome.width());
    const int tallest = std::max(m_text->fontMetrics().lineSpacing() * 3, room.height() - chrome.height());

    QFont titleFont = font();
    titleFont.setBold(true);
    const int titleWidth =
        QFontMetrics(titleFont).horizontalAdvance(windowTitle()) + titleBarControls - chrome.width();
    int width =
        std::min(widest, std::max(m_text->fontMetrics().averageCharWidth() * readableColumns, titleWidth));
    auto heightAt = [this](int w) { return m_body->layout()->totalHeightForWidth(w); };
    int height = heightAt(width);
    // A message too tall for the room widens the box first, a quarter at a time.
    while (height > tallest && width < widest) {
        width = std::min(widest, width + width / 4);
        height = heightAt(width);
    }
    if (height > tallest) {
        const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_scroll);
        width = std::max(1, width - bar);
        m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        // Reachable from the keyboard, to scroll with the arrow and page keys.
        m_scroll->setFocusPolicy(Qt::StrongFocus);
        m_scroll->setFixedSize(width + bar, tallest);
    } else {
        m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_scroll->setFocusPolicy(Qt::NoFocus);
        m_scroll->setFixedSize(width, height);
    }
    grid->activate();
    setFixedSize(grid->totalMinimumSize());
}
