#include "ui/DisclosureGroup.h"

#include "ui/LiteralText.h"
#include "ui/Symbol.h"

#include <QEvent>
#include <QToolButton>
#include <QVBoxLayout>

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
    m_toggle->setText(literalAmpersands(title));
    m_toggle->setAccessibleName(title);
    m_toggle->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_toggle->setAutoRaise(true);
    m_toggle->setIconSize(QSize(12, 12));
    m_toggle->setCursor(Qt::PointingHandCursor);
    m_toggle->setFocusPolicy(Qt::StrongFocus);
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
    m_toggle->setText(literalAmpersands(title));
    m_toggle->setAccessibleName(title);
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
}

void DisclosureGroup::updateChevron()
{
    m_toggle->setAccessibleDescription(m_expanded ? QStringLiteral("Expanded") : QStringLiteral("Collapsed"));
    m_toggle->setIcon(
        Symbol::icon(m_expanded ? u"chevron.down" : u"chevron.right", palette().color(QPalette::ButtonText)));
}
