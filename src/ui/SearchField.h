#pragma once

#include "ui/DebounceTimer.h"

#include <QWidget>

#include <chrono>
#include <memory>

class QLineEdit;
class QLabel;
class QToolButton;

// A debounced search box. What the user types (the draft) reaches text() only after typing
// has paused for the debounce (0.15 s everywhere), so a burst of keystrokes gives one update;
// Return and the clear button deliver at once. textChanged() is emitted for each delivered
// update, never for setText().
class SearchField : public QWidget {
    Q_OBJECT
public:
    explicit SearchField(const QString& prompt,
                         std::chrono::milliseconds debounce = std::chrono::milliseconds(150),
                         QWidget* parent = nullptr);
    ~SearchField() override;

    // The delivered search text.
    QString text() const { return m_text; }
    // Replaces the search text from outside: the field shows it and any pending update is dropped.
    void setText(const QString& text);
    // What the field currently shows.
    QString draft() const;
    QString prompt() const { return m_prompt; }

    // Replaces the delay timer (tests use a manual clock). Takes ownership.
    void setDebounceTimer(std::unique_ptr<DebounceTimer> timer);

    QLineEdit* lineEdit() const { return m_edit; }
    QToolButton* clearButton() const { return m_clear; }

signals:
    void textChanged(const QString& text);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void draftChanged(const QString& draft);
    void submit();
    void clear();
    void deliver(const QString& text);
    void setDraft(const QString& draft);
    void updateSymbols();

    QString m_prompt;
    QString m_text;
    std::chrono::milliseconds m_debounce;
    std::unique_ptr<DebounceTimer> m_pending;
    QLabel* m_icon;
    QLineEdit* m_edit;
    QToolButton* m_clear;
};
