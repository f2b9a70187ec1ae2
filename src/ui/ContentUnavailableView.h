#pragma once

#include <QWidget>

class QLabel;
class QPushButton;
class QHBoxLayout;

// A centred "nothing to show" state: a large symbol, a title, an optional description and a row
// of action buttons, filling the space it is given.
class ContentUnavailableView : public QWidget {
    Q_OBJECT
public:
    ContentUnavailableView(const QString& title, const QString& systemImage, const QString& description = {},
                           QWidget* parent = nullptr);

    QString title() const;
    QString description() const;

    // Adds a button under the description, left to right in call order. A bordered button gets
    // the symbol before its text; a text button (bordered false) is drawn flat. The view owns it.
    QPushButton* addAction(const QString& text, const QString& systemImage = {}, bool bordered = true);
    QList<QPushButton*> actions() const { return m_actions; }

private:
    QLabel* m_title;
    QLabel* m_description;
    QHBoxLayout* m_buttons;
    QList<QPushButton*> m_actions;
};
