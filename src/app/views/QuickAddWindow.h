#pragma once

#include "app/views/ViewEnvironment.h"

#include <QPointer>
#include <QWidget>

// The "Quick Add" window (id "quick-add"): "Opening advising data…" while the store opens, the
// error's text when opening failed, and the quick-add form once the store is open. The window
// does not open the store itself.
class QuickAddWindow : public QWidget {
    Q_OBJECT
public:
    explicit QuickAddWindow(QWidget* parent = nullptr);

    void showOpening();
    void showError(const QString& error);
    void showForm(const ViewEnvironment& environment);

    QWidget* content() const { return m_content; }

private:
    void setContent(QWidget* content);

    QPointer<QWidget> m_content;
};
