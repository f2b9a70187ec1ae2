#include "app/views/UnsavedChangesBanner.h"

#include "ui/ErrorRow.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>

UnsavedChangesBanner::UnsavedChangesBanner(QWidget* parent)
    : SurfaceCard(std::nullopt, Theme::red, 8, parent)
    , m_message(new ErrorRow)
    , m_tryAgain(new QPushButton(QStringLiteral("Try Again")))
{
    setObjectName(QStringLiteral("unsavedChangesBanner"));
    const QString kept = QStringLiteral("Your latest changes are not saved yet. Orvane keeps them and tries "
                                        "again; if you quit before they are saved, they are lost.");
    setToolTip(kept);
    setAccessibleName(QStringLiteral("Changes not saved"));
    setAccessibleDescription(kept);
    contentLayout()->setSpacing(6);
    // The reason can be selected with the mouse; Tab goes straight to "Try Again".
    m_message->messageLabel()->setTextInteractionFlags(Qt::TextSelectableByMouse);
    addContent(m_message);
    m_tryAgain->setAutoDefault(false);
    // Clicked, it leaves the caret in the field being typed into; Tab still reaches it.
    m_tryAgain->setFocusPolicy(Qt::TabFocus);
    contentLayout()->addWidget(m_tryAgain, 0, Qt::AlignLeading);
    connect(m_tryAgain, &QPushButton::clicked, this, &UnsavedChangesBanner::tryAgainRequested);
    hide();
}

void UnsavedChangesBanner::showFailure(const std::optional<QString>& reason)
{
    if (!reason) {
        // The focus goes back to where Tab came from rather than on to the screen's next control.
        if (isAncestorOf(QApplication::focusWidget()))
            focusPreviousChild();
        hide();
        return;
    }
    m_message->setText(*reason);
    show();
}

QString UnsavedChangesBanner::text() const
{
    return m_message->text();
}
