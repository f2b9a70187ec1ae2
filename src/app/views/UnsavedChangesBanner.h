#pragma once

#include "ui/SurfaceCard.h"

#include <QString>

#include <optional>

class ErrorRow;
class QPushButton;

// The card that says the automatic save is refused: the store's reason and "Try Again". Hidden
// otherwise. It stands at the foot of the sidebar (SidebarView::setFooter), below the list's
// scroller, so it covers no control, and appearing while the advisor types or points moves
// nothing on the window where the sidebar's rows fit above it. That the changes are kept and
// tried again is its tooltip and accessible description.
class UnsavedChangesBanner : public SurfaceCard {
    Q_OBJECT
public:
    explicit UnsavedChangesBanner(QWidget* parent = nullptr);

    // Shows the banner with the reason, or hides it when there is none.
    void showFailure(const std::optional<QString>& reason);
    QString text() const;
    QPushButton* tryAgainButton() const { return m_tryAgain; }

signals:
    void tryAgainRequested();

private:
    ErrorRow* m_message;
    QPushButton* m_tryAgain;
};
