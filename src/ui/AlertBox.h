#pragma once

#include "ui/MessageLabel.h"

#include <QMessageBox>

class QScrollArea;
class QWidget;

// Every alert of the application: a message box whose texts are shown whole, whatever their
// length. Its two texts (the text, then the informative message under it, bold heading and body
// when both are given) are plain, selectable and wrapped over as many lines as they need, inside
// a word too long for a line too (a path), in MessageLabels that stand where the box's own labels
// would be. The box is about 60 characters wide, wide enough for its window title, and never wider
// or taller than the window it belongs to (or its screen, without one): a long message first
// widens it, and a message that is still too tall scrolls.
//
// It is still a QMessageBox (buttons, roles, finished(), text() and informativeText() as usual),
// but its texts and icon are changed through the functions below, which hide QMessageBox's own:
// called through a QMessageBox pointer, those would change a label that is not shown.
class AlertBox : public QMessageBox {
    Q_OBJECT
public:
    // title: the window title. message may be empty. The caller adds buttons beyond `buttons`,
    // sets modality and deletion and opens the box.
    AlertBox(Icon icon, const QString& title, const QString& text, const QString& message, QWidget* parent,
             StandardButtons buttons = NoButton);

    void setText(const QString& text);
    void setInformativeText(const QString& message);
    void setIcon(Icon icon);

    // The labels that show text() and informativeText().
    MessageLabel* textLabel() const { return m_text; }
    MessageLabel* messageLabel() const { return m_message; }

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void placeTexts();
    void fit();

    QScrollArea* m_scroll;
    QWidget* m_body;
    MessageLabel* m_text;
    MessageLabel* m_message;
};
