#pragma once

#include "ui/MessageLabel.h"

#include <QWidget>

class QLabel;

// The error row of a form: the warning symbol and a selectable message wrapped over as many lines
// as it needs (a MessageLabel, so a long path wraps too), both in the theme's red. The message
// label is named "errorText".
class ErrorRow : public QWidget {
    Q_OBJECT
public:
    explicit ErrorRow(QWidget* parent = nullptr);
    void setText(const QString& text);
    QString text() const;
    // The label that shows the message.
    MessageLabel* messageLabel() const { return m_text; }

private:
    QLabel* m_symbol;
    MessageLabel* m_text;
};
