/*
 * Lays out an activity indicator, a secondary-coloured caption and a Stop button in one row. begin
 * empties and hides the caption until setPage fills it in and shows it again, and a click on Stop
 * is passed on as stopRequested.
 */
#include "ui/ReadingProgress.h"

#include "ui/ActivityIndicator.h"
#include "ui/Theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

ReadingProgress::ReadingProgress(QWidget* parent)
    : QWidget(parent)
    , m_indicator(new ActivityIndicator(16, this))
    , m_caption(new QLabel(this))
    , m_stop(new QPushButton(QStringLiteral("Stop"), this))
{
    // The caption is shown as plain text, so it is never read as rich text markup.
    m_caption->setTextFormat(Qt::PlainText);
    QPalette palette = m_caption->palette();
    palette.setColor(QPalette::WindowText, Theme::secondary(palette));
    m_caption->setPalette(palette);
    // Inside a dialog, the button does not become the default one when it gets the focus, so
    // Return there does not press Stop.
    m_stop->setAutoDefault(false);
    m_stop->setAccessibleName(QStringLiteral("Stop reading"));

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(m_indicator, 0, Qt::AlignVCenter);
    row->addWidget(m_caption, 0, Qt::AlignVCenter);
    row->addWidget(m_stop, 0, Qt::AlignVCenter);
    connect(m_stop, &QPushButton::clicked, this, &ReadingProgress::stopRequested);
}

void ReadingProgress::begin()
{
    m_caption->clear();
    m_caption->hide();
}

void ReadingProgress::setPage(int page, int pageCount)
{
    m_caption->setText(QStringLiteral("Reading page ") + QString::number(page) + QStringLiteral(" of ") +
                       QString::number(pageCount));
    m_caption->show();
}

QString ReadingProgress::caption() const
{
    return m_caption->text();
}
