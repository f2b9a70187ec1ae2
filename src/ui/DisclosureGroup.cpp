#include "ui/DisclosureGroup.h"

#include "ui/LiteralText.h"
#include "ui/Symbol.h"

#include <QEvent>
#include <QFontMetrics>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

DisclosureGroup::DisclosureGroup(const QString& title, QWidget* content, bool expanded, int spacing,
                                 QWidget* parent)
    : QWidget(parent)
    , m_toggle(new QToolButton(this))
    , m_content(content)
    , m_expanded(expanded)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);
    m_toggle->setAccessibleName(title);
    m_title = title;
    m_toggle->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_toggle->setAutoRaise(true);
    m_toggle->setIconSize(QSize(12, 12));
    m_toggle->setCursor(Qt::PointingHandCursor);
    m_toggle->setFocusPolicy(Qt::StrongFocus);
    // Its title is fitted to the group's width, so the group can be as narrow as its chevron.
    m_toggle->setMinimumWidth(m_toggle->iconSize().width() + 12);
    fitTitle();
    column->addWidget(m_toggle, 0, Qt::AlignLeading);
    content->setParent(this);
    column->addWidget(content);
    content->setVisible(expanded);
    connect(m_toggle, &QToolButton::clicked, this, [this] { setExpanded(!m_expanded); });
    updateChevron();
}

QString DisclosureGroup::title() const
{
    return m_toggle->accessibleName();
}

void DisclosureGroup::setTitle(const QString& title)
{
    m_title = title;
    m_toggle->setAccessibleName(title);
    fitTitle();
}

void DisclosureGroup::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    fitTitle();
}

void DisclosureGroup::fitTitle()
{
    const QFontMetrics metrics(m_toggle->font());
    // The button's chevron and padding beside the text.
    m_toggle->setText(QString());
    const int chrome = m_toggle->sizeHint().width() + 4;
    const int room = width() > 0 && testAttribute(Qt::WA_Resized) ? width() - chrome : QWIDGETSIZE_MAX;
    const QString shown = metrics.horizontalAdvance(m_title) <= room
                              ? m_title
                              : metrics.elidedText(m_title, Qt::ElideRight, std::max(0, room));
    m_toggle->setText(literalAmpersands(shown));
    m_toggle->setToolTip(shown == m_title ? QString() : m_title);
}

void DisclosureGroup::setExpanded(bool expanded)
{
    if (expanded == m_expanded)
        return;
    m_expanded = expanded;
    m_content->setVisible(expanded);
    updateChevron();
    emit expandedChanged(expanded);
}

void DisclosureGroup::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        updateChevron();
    else if (event->type() == QEvent::FontChange)
        fitTitle();
}

void DisclosureGroup::updateChevron()
{
    m_toggle->setAccessibleDescription(m_expanded ? QStringLiteral("Expanded") : QStringLiteral("Collapsed"));
    m_toggle->setIcon(
        Symbol::icon(m_expanded ? u"chevron.down" : u"chevron.right", palette().color(QPalette::ButtonText)));
}
