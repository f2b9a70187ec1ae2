#include "app/views/MainWindow.h"

#include "app/views/AppCommands.h"
#include "app/views/ContentView.h"
#include "app/views/OpeningView.h"
#include "app/views/StoreFailureView.h"

#include <QCloseEvent>
#include <QMenuBar>

MainWindow::MainWindow(const AppCommands& commands, QWidget* parent)
    : QMainWindow(parent)
{
    setWindowTitle(QStringLiteral("Orvane"));
    commands.populate(menuBar());
    resize(1042, 600);
    showOpening();
}

void MainWindow::setRoot(QWidget* root)
{
    // The window's minimum follows its content: none while opening, the failure screen's or the
    // main content's once shown.
    setCentralWidget(root);
}

// The content is hidden while QWidget's destructor runs, after this object has stopped being a
// MainWindow: say so now and cut the forwarding, so no signal reaches a half-destroyed window.
MainWindow::~MainWindow()
{
    if (m_content) {
        if (m_content->isVisible())
            Q_EMIT contentHidden();
        disconnect(m_content, nullptr, this, nullptr);
    }
}

void MainWindow::showOpening()
{
    setRoot(new OpeningView);
}

void MainWindow::showFailure(const QString& error)
{
    if (m_failure) {
        m_failure->setError(error);
        return;
    }
    auto* failure = new StoreFailureView(error);
    connect(failure, &StoreFailureView::tryAgainRequested, this, &MainWindow::tryAgainRequested);
    m_failure = failure;
    setRoot(failure);
}

void MainWindow::showContent(const ViewEnvironment& environment)
{
    auto* content = new ContentView(environment);
    connect(content, &ContentView::shown, this, &MainWindow::contentShown);
    connect(content, &ContentView::hidden, this, &MainWindow::contentHidden);
    m_content = content;
    setRoot(content);
    if (isVisible())
        content->show();
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    QMainWindow::closeEvent(event);
    if (event->isAccepted())
        emit closed();
}
