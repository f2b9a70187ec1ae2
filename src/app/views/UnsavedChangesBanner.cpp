#include "app/views/UnsavedChangesBanner.h"

#include "ui/ErrorRow.h"

#include <QHBoxLayout>
#include <QPushButton>

UnsavedChangesBanner::UnsavedChangesBanner(QWidget* parent)
    : QFrame(parent)
    , m_message(new ErrorRow)
    , m_tryAgain(new QPushButton(QStringLiteral("Try Again")))
{
    setObjectName(QStringLiteral("unsavedChangesBanner"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 8, 12, 8);
    row->setSpacing(12);
    row->addWidget(m_message, 1);
    m_tryAgain->setAutoDefault(false);
    row->addWidget(m_tryAgain, 0, Qt::AlignVCenter);
    connect(m_tryAgain, &QPushButton::clicked, this, &UnsavedChangesBanner::tryAgainRequested);
    hide();
}

void UnsavedChangesBanner::showFailure(const std::optional<QString>& reason)
{
    if (!reason) {
        hide();
        return;
    }
    m_message->setText(QStringLiteral("Your latest changes are not saved yet. Orvane keeps them and tries "
                                      "again; if you quit before they are saved, they are lost.\n") +
                       *reason);
    show();
}

QString UnsavedChangesBanner::text() const
{
    return m_message->text();
}
