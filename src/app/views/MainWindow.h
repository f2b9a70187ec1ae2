#pragma once

#include "shell/ViewEnvironment.h"

#include <QMainWindow>
#include <QPointer>

class AppCommands;
#include "app/views/ContentView.h"
#include "app/views/StoreFailureView.h"

// The main window: "Opening advising data…" while the store opens, the failure screen when it
// cannot be opened, and the sidebar with the detail area once it is open. It only navigates.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(const AppCommands& commands, QWidget* parent = nullptr);
    ~MainWindow() override;

    void showOpening();
    // Shows the failure screen, or replaces the text of the one already shown.
    void showFailure(const QString& error);
    void showContent(const ViewEnvironment& environment);

    StoreFailureView* failureView() const { return m_failure; }
    ContentView* contentView() const { return m_content; }

signals:
    void tryAgainRequested();
    void contentShown();
    void contentHidden();
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void setRoot(QWidget* root);

    QPointer<StoreFailureView> m_failure;
    QPointer<ContentView> m_content;
};
