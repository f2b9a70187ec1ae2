#include "ui/DisclosureGroup.h"

#include "ui/LiteralText.h"
#include "ui/Symbol.h"

#include <QEvent>
#include <QToolButton>
#include <QVBoxLayout>

DisclosureGroup::DisclosureGroup(const QString& title, QWidget* content, QWidget* parent)
    : QWidget(parent)
    , m_header(new QToolButton(this))
    , m_content(content)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_header->setAutoRaise(true);
    m_header->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_header->setFocusPolicy(Qt::StrongFocus);
    m_header->setIconSize(QSize(12, 12));
    setTitle(title);
    layout->addWidget(m_header, 0, Qt::AlignLeading);
    content->setParent(this);
    content->hide();
    layout->addWidget(content);
    connect(m_header, &QToolButton::clicked, this, [this] { setExpanded(!m_expanded); });
    updateChevron();
}

QString DisclosureGroup::title() const
{
    return m_header->text().replace(QStringLiteral("&&"), QStringLiteral("&"));
}

void DisclosureGroup::setTitle(const QString& title)
{
    m_header->setText(literalAmpersands(title));
    m_header->setAccessibleName(title);
}

bool DisclosureGroup::isExpanded() const
{
    return m_expanded;
}

void DisclosureGroup::setExpanded(bool expanded)
{
    if (expanded == m_expanded)
        return;
    m_expanded = expanded;
    m_content->setVisible(expanded);
    updateChevron();
    Q_EMIT expandedChanged(expanded);
}

void DisclosureGroup::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        updateChevron();
}

void DisclosureGroup::updateChevron()
{
    const QColor color = palette().color(QPalette::WindowText);
    m_header->setIcon(Symbol::icon(isExpanded() ? u"chevron.down" : u"chevron.right", color));
}
