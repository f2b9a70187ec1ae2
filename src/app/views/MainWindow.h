#pragma once

#include "shell/ViewEnvironment.h"

#include <QMainWindow>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <optional>

class AppCommands;
#include "app/views/ContentView.h"
#include "app/views/StoreFailureView.h"

// The main window: "Opening advising data…" while the store opens, the failure screen when it
// cannot be opened, and the sidebar with the detail area once it is open. It only navigates.
// It reopens at its last size and place (kept inside the screens there are now), and Ctrl+F puts
// the cursor in the search field of the screen it shows.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(const AppCommands& commands, QWidget* parent = nullptr);
    ~MainWindow() override;

    void showOpening();
    // Shows the failure screen, or replaces the text of the one already shown.
    void showFailure(const QString& error);
    void showContent(const ViewEnvironment& environment);
    // Shows, at the foot of the sidebar, that the latest changes are not saved and why; none hides it.
    void showSaveFailure(const std::optional<QString>& reason);
    // Asked before the window closes: false keeps it open (the application asks the user first).
    void setCloseGuard(std::function<bool()> mayClose) { m_mayClose = std::move(mayClose); }

    // Puts the cursor in the shown screen's search field, its text selected; false when the
    // screen has none.
    bool focusSearchField();

    StoreFailureView* failureView() const { return m_failure; }
    ContentView* contentView() const { return m_content; }

signals:
    void tryAgainRequested();
    // "Try Again" on the banner of unsaved changes.
    void saveRetryRequested();
    void contentShown();
    void contentHidden();
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void setRoot(QWidget* root);
    void keepGeometry();

    QPointer<StoreFailureView> m_failure;
    QPointer<ContentView> m_content;
    QTimer m_keepGeometry;
    std::function<bool()> m_mayClose;
    std::optional<QString> m_saveFailure;
};
