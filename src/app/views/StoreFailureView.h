#pragma once

#include <QWidget>

class MessageLabel;
class QPushButton;

// The screen shown when the store cannot be opened: what happened, the reassurance that nothing
// was replaced, the error's own text (selectable) and "Try Again".
class StoreFailureView : public QWidget {
    Q_OBJECT
public:
    explicit StoreFailureView(const QString& error, QWidget* parent = nullptr);

    QString error() const;
    void setError(const QString& error);
    QPushButton* tryAgainButton() const { return m_tryAgain; }

signals:
    void tryAgainRequested();

private:
    MessageLabel* m_error;
    QPushButton* m_tryAgain;
};
