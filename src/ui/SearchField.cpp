#include "ui/SearchField.h"

#include "ui/FocusRing.h"
#include "ui/Symbol.h"
#include "ui/Theme.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>

SearchField::SearchField(const QString& prompt, std::chrono::milliseconds debounce, QWidget* parent)
    : QWidget(parent)
    , m_prompt(prompt)
    , m_debounce(debounce)
    , m_pending(makeDebounceTimer())
    , m_icon(new QLabel(this))
    , m_edit(new QLineEdit(this))
    , m_clear(new QToolButton(this))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 5, 8, 5);
    row->setSpacing(6);
    row->addWidget(m_icon);
    row->addWidget(m_edit, 1);
    row->addWidget(m_clear);

    m_edit->setFrame(false);
    m_edit->setPlaceholderText(prompt);
    m_edit->setAccessibleName(prompt);
    m_edit->setAttribute(Qt::WA_MacShowFocusRect, false);
    // The field draws the focus of its text around the whole box.
    m_edit->installEventFilter(this);
    QPalette pal = m_edit->palette();
    pal.setColor(QPalette::Base, Qt::transparent);
    m_edit->setPalette(pal);

    m_clear->setAutoRaise(true);
    m_clear->setToolTip(QStringLiteral("Clear search"));
    m_clear->setAccessibleName(QStringLiteral("Clear search"));
    m_clear->setIconSize(QSize(14, 14));
    m_clear->setCursor(Qt::ArrowCursor);
    m_clear->setFocusPolicy(Qt::NoFocus);
    m_clear->setVisible(false);

    setMaximumWidth(340);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    updateSymbols();

    connect(m_edit, &QLineEdit::textChanged, this, &SearchField::draftChanged);
    connect(m_edit, &QLineEdit::returnPressed, this, &SearchField::submit);
    connect(m_clear, &QToolButton::clicked, this, &SearchField::clear);
}

SearchField::~SearchField() = default;

QString SearchField::draft() const
{
    return m_edit->text();
}

void SearchField::setDebounceTimer(std::unique_ptr<DebounceTimer> timer)
{
    if (m_pending)
        m_pending->cancel();
    m_pending = std::move(timer);
}

void SearchField::setText(const QString& text)
{
    m_text = text;
    // Showing the new text cancels whatever was pending and, as the two now agree, schedules nothing.
    if (draft() != text)
        setDraft(text);
    else
        m_pending->cancel();
}

void SearchField::setDraft(const QString& draft)
{
    m_edit->setText(draft); // runs draftChanged() when it differs
}

void SearchField::draftChanged(const QString& draft)
{
    m_clear->setVisible(!draft.isEmpty());
    m_pending->cancel();
    if (m_text == draft)
        return;
    m_pending->start(m_debounce, [this, draft] { deliver(draft); });
}

void SearchField::submit()
{
    m_pending->cancel();
    if (m_text != draft())
        deliver(draft());
}

void SearchField::clear()
{
    setDraft(QString());
    submit();
    m_edit->setFocus();
}

void SearchField::deliver(const QString& text)
{
    m_text = text;
    emit textChanged(text);
}

void SearchField::showEvent(QShowEvent* event)
{
    if (draft() != m_text)
        setDraft(m_text);
    QWidget::showEvent(event);
}

void SearchField::hideEvent(QHideEvent* event)
{
    // Typing not yet delivered is dropped; text() keeps its last delivered value.
    m_pending->cancel();
    QWidget::hideEvent(event);
}

void SearchField::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 7, 7);
    p.fillPath(shape, Theme::primary(palette(), 0.06));
    p.setPen(QPen(Theme::primary(palette(), 0.08), 1));
    p.drawPath(shape);
    if (FocusRing::shown(m_edit))
        FocusRing::paint(&p, rect(), palette(), 7);
}

void SearchField::updateSymbols()
{
    const QColor secondary = Theme::secondary(palette());
    const int side = QFontMetrics(font()).height() - 2;
    m_icon->setPixmap(
        Symbol::icon(u"magnifyingglass", secondary).pixmap(QSize(side, side), devicePixelRatioF()));
    m_clear->setIcon(Symbol::icon(u"xmark.circle.fill", secondary));
}

bool SearchField::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_edit && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        update();
    return QWidget::eventFilter(watched, event);
}

void SearchField::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::FontChange)
        updateSymbols();
    QWidget::changeEvent(event);
}
