#pragma once

#include <QFrame>
#include <QString>

#include <optional>

class ErrorRow;
class QPushButton;

// The line above the main content while the automatic save is refused: that the latest changes
// are kept but not stored yet, the store's reason, and "Try Again". Hidden otherwise.
class UnsavedChangesBanner : public QFrame {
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
