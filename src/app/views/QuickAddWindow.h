#pragma once

#include "shell/ViewEnvironment.h"

#include <QPointer>
#include <QWidget>

// The "Quick Add" window (id "quick-add"): "Opening advising data…" while the store opens, the
// error's text when opening failed, and the quick-add form once the store is open. The window
// does not open the store itself. It is as tall as its content needs, at least 380 points.
class QuickAddWindow : public QWidget {
    Q_OBJECT
public:
    explicit QuickAddWindow(QWidget* parent = nullptr);

    void showOpening();
    void showError(const QString& error);
    void showForm(const ViewEnvironment& environment);

    QWidget* content() const { return m_content; }
    // The form holds a typed title or description that quitting would drop.
    bool holdsTypedEntry() const;
    // The form's Cancel: drops what it holds and closes the window.
    void cancel();

protected:
    // Follows the content's height: the window grows while search results show and returns to
    // its resting height afterwards; the width stays as the user left it.
    bool event(QEvent* event) override;

private:
    void setContent(QWidget* content);

    QPointer<QWidget> m_content;
};
