#include "app/views/SettingsSection.h"

#include "ui/Theme.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

SettingsSection::SettingsSection(const QString& title, QWidget* parent)
    : SurfaceCard(title, std::nullopt, 16, parent)
    , m_grid(new QGridLayout)
{
    contentLayout()->setSpacing(10);
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setHorizontalSpacing(columnSpacing);
    m_grid->setVerticalSpacing(rowSpacing);
    m_grid->setColumnStretch(1, 1);
    contentLayout()->addLayout(m_grid);
}

QLabel* SettingsSection::makeCaption(const QString& text)
{
    auto* label = new QLabel(text);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    QFont callout = label->font();
    callout.setPointSizeF(callout.pointSizeF() * 0.92);
    label->setFont(callout);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, Theme::secondary(pal));
    label->setPalette(pal);
    return label;
}

QLabel* SettingsSection::makeRowLabel(const QString& text)
{
    auto* label = new QLabel(text);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

void SettingsSection::addRow(const QString& label, QWidget* field, Qt::Alignment alignment)
{
    const int row = m_rows++;
    auto* rowLabel = makeRowLabel(label);
    rowLabel->setBuddy(field);
    m_labels.append(rowLabel);
    m_grid->addWidget(rowLabel, row, 0);
    m_grid->addWidget(field, row, 1, alignment);
}

void SettingsSection::addField(QWidget* widget, Qt::Alignment alignment)
{
    m_grid->addWidget(widget, m_rows++, 1, alignment);
}

QLabel* SettingsSection::addCaption(const QString& text)
{
    QLabel* caption = makeCaption(text);
    addField(caption);
    return caption;
}

int SettingsSection::labelWidthHint() const
{
    int width = 0;
    for (const QLabel* label : m_labels)
        width = std::max(width, label->sizeHint().width());
    return width;
}

void SettingsSection::setLabelWidth(int width)
{
    // A grid leaves out the spacing after an empty column: a section without labels adds it itself.
    m_grid->setColumnMinimumWidth(0, m_labels.isEmpty() && width > 0 ? width + columnSpacing : width);
}
