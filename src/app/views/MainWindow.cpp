#include "app/views/MainWindow.h"

#include "app/views/AppCommands.h"
#include "app/views/ContentView.h"
#include "app/views/DetailArea.h"
#include "app/views/OpeningView.h"
#include "app/views/StoreFailureView.h"
#include "app/views/UnsavedChangesBanner.h"
#include "shell/AppSettings.h"
#include "ui/SearchField.h"

#include <QAction>
#include <QCloseEvent>
#include <QLineEdit>
#include <QMenuBar>

MainWindow::MainWindow(const AppCommands& commands, QWidget* parent)
    : QMainWindow(parent)
{
    setWindowTitle(QStringLiteral("Orvane"));
    commands.populate(menuBar());
    // The last size and place, moved and shrunk as needed to lie on a screen there is now.
    if (!restoreGeometry(AppSettings::mainWindowGeometry()))
        resize(1042, 600);
    m_keepGeometry.setSingleShot(true);
    m_keepGeometry.setInterval(500);
    connect(&m_keepGeometry, &QTimer::timeout, this, &MainWindow::keepGeometry);

    auto* find = new QAction(QStringLiteral("Find"), this);
    find->setShortcut(QKeySequence::Find);
    connect(find, &QAction::triggered, this, &MainWindow::focusSearchField);
    addAction(find);
    showOpening();
}

bool MainWindow::focusSearchField()
{
    QWidget* screen = m_content ? m_content->detail()->screen() : nullptr;
    if (!screen)
        return false;
    const auto fields = screen->findChildren<SearchField*>();
    for (SearchField* field : fields) {
        if (field->isVisible() && field->isEnabled()) {
            field->lineEdit()->setFocus(Qt::ShortcutFocusReason);
            field->lineEdit()->selectAll();
            return true;
        }
    }
    return false;
}

void MainWindow::keepGeometry()
{
    m_keepGeometry.stop();
    if (isVisible())
        AppSettings::setMainWindowGeometry(saveGeometry());
}

void MainWindow::moveEvent(QMoveEvent* event)
{
    QMainWindow::moveEvent(event);
    m_keepGeometry.start();
}

void MainWindow::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    m_keepGeometry.start();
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
    // Quitting from the menu destroys the window without closing it first.
    keepGeometry();
    if (m_content) {
        if (m_content->isVisible())
            emit contentHidden();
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
    connect(content->unsavedChangesBanner(), &UnsavedChangesBanner::tryAgainRequested, this,
            &MainWindow::saveRetryRequested);
    content->unsavedChangesBanner()->showFailure(m_saveFailure);
    m_content = content;
    setRoot(content);
    if (isVisible())
        content->show();
}

void MainWindow::showSaveFailure(const std::optional<QString>& reason)
{
    m_saveFailure = reason;
    if (m_content)
        m_content->unsavedChangesBanner()->showFailure(reason);
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    if (m_mayClose && !m_mayClose()) {
        event->ignore();
        return;
    }
    keepGeometry();
    QMainWindow::closeEvent(event);
    if (event->isAccepted())
        emit closed();
}
