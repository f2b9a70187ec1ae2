#pragma once

#include "shell/SidebarSection.h"

#include <QHash>
#include <QObject>

#include <functional>

class AppNavigation;
class QAction;
class QMenuBar;
class QWidget;

// The application's menu commands. "New Student…", "Import & Export…" and the "Go" items stay
// disabled until the store is open; "Quick Add Interaction…" and "Feature Tour…" always work;
// "Check for Updates…" follows whether the updater can check.
class AppCommands : public QObject {
    Q_OBJECT
public:
    struct Actions {
        std::function<void(const QString& id)> openWindow;
        std::function<void()> openSettings;
        std::function<void()> checkForUpdates;
        std::function<void()> showAbout;
        std::function<void()> quit;
    };

    AppCommands(AppNavigation* navigation, Actions actions, QObject* parent = nullptr);

    // Fills a window's menu bar: File, Go and Help. "Quit Orvane" (Ctrl+Q) works from every
    // window of the application, not only the one with the menu bar, and also in the moment
    // after a sheet closes, before the window manager has made the window under it active again.
    void populate(QMenuBar* menuBar) const;
    // "Close Window" (Ctrl+W) in window, a window of its own beside the main one: closes it.
    static void addCloseWindow(QWidget* window);

    void setStoreOpen(bool open);
    void setCanCheckForUpdates(bool can);

    QAction* newStudent() const { return m_newStudent; }
    QAction* importExport() const { return m_importExport; }
    QAction* go(SidebarSection section) const { return m_go.value(section); }
    QAction* quickAdd() const { return m_quickAdd; }
    QAction* featureTour() const { return m_featureTour; }
    QAction* checkForUpdates() const { return m_checkForUpdates; }
    QAction* settings() const { return m_settings; }
    QAction* about() const { return m_about; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    AppNavigation* m_navigation;
    Actions m_actions;
    QAction* m_newStudent;
    QAction* m_importExport;
    QHash<SidebarSection, QAction*> m_go;
    QAction* m_quickAdd;
    QAction* m_featureTour;
    QAction* m_checkForUpdates;
    QAction* m_settings;
    QAction* m_about;
    QAction* m_quit;
};
