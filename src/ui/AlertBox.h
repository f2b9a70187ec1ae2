#pragma once

#include "ui/MessageLabel.h"

#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

class QDialogButtonBox;
class QGridLayout;
class QLabel;
class QScrollArea;
class AlertTexts;

// Every alert of the application: a message box whose texts are shown whole, whatever their
// length, and at once. Its two texts (the text, then the informative message under it, bold
// heading and body when both are given) are plain, selectable and wrapped over as many lines as
// they need, inside a word too long for a line too (a path), in MessageLabels, each laid out once
// per width. The box is about 60 characters wide, wide enough for its window title, and never
// wider or taller than the window it belongs to (or its screen, without one): a long message first
// widens it, and a message that is still too tall scrolls.
//
// It is a dialog of its own that behaves as a QMessageBox does, with QMessageBox's icons, roles and
// standard buttons: the buttons stand in a QDialogButtonBox in the platform's order; clicking one
// sets clickedButton(), emits buttonClicked() and finishes the box with the standard button's value
// (or, for a button added by text, its index among those); Escape and closing the window press the
// escape button (the one set, else Cancel, else the only button, else the one reject button),
// and nothing closes a box that has none; Ctrl+C copies the box's texts; a box shown without a
// button gets "OK". The focus starts on the default button, else the first one, never on the texts.
class AlertBox : public QDialog {
    Q_OBJECT
public:
    using Icon = QMessageBox::Icon;
    using ButtonRole = QMessageBox::ButtonRole;
    using StandardButton = QMessageBox::StandardButton;
    using StandardButtons = QMessageBox::StandardButtons;

    // title: the window title. message may be empty. The caller adds buttons beyond `buttons`,
    // sets modality and deletion and opens the box.
    AlertBox(Icon icon, const QString& title, const QString& text, const QString& message, QWidget* parent,
             StandardButtons buttons = QMessageBox::NoButton);

    QString text() const;
    void setText(const QString& text);
    QString informativeText() const;
    void setInformativeText(const QString& message);
    Icon icon() const { return m_icon; }
    void setIcon(Icon icon);

    // The box owns the buttons it makes.
    QPushButton* addButton(const QString& text, ButtonRole role);
    QPushButton* addButton(StandardButton which);
    // The standard button `which`, or null when the box has none.
    QPushButton* button(StandardButton which) const;
    QList<QAbstractButton*> buttons() const;
    ButtonRole buttonRole(QAbstractButton* button) const;
    StandardButton standardButton(QAbstractButton* button) const;

    QPushButton* defaultButton() const { return m_default; }
    void setDefaultButton(QPushButton* button);
    void setDefaultButton(StandardButton which);
    QAbstractButton* escapeButton() const { return m_escape; }
    void setEscapeButton(QAbstractButton* button);
    void setEscapeButton(StandardButton which);
    // The button that finished the box (the escape button when it was closed), or null.
    QAbstractButton* clickedButton() const { return m_clicked; }

    // The labels that show text() and informativeText().
    MessageLabel* textLabel() const { return m_text; }
    MessageLabel* messageLabel() const { return m_message; }

    void setVisible(bool visible) override;

public slots:
    void reject() override;

signals:
    void buttonClicked(QAbstractButton* button);

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void press(QAbstractButton* button);
    int finishCode(QAbstractButton* button) const;
    QAbstractButton* detectedEscapeButton() const;
    void describe();
    void fit();

    Icon m_icon;
    QGridLayout* m_grid;
    QLabel* m_iconLabel;
    QScrollArea* m_scroll;
    AlertTexts* m_body;
    MessageLabel* m_text;
    MessageLabel* m_message;
    QDialogButtonBox* m_buttons;
    QList<QAbstractButton*> m_customButtons;
    QPointer<QPushButton> m_default;
    QPointer<QAbstractButton> m_escape;
    QPointer<QAbstractButton> m_clicked;
    bool m_addOk = true;
    bool m_showing = false;
};
