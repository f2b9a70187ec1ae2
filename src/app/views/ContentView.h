#pragma once

#include "shell/ViewEnvironment.h"

#include <QWidget>

class DetailArea;
class SidebarView;
class UnsavedChangesBanner;

// The main window's content once the store is open: the sidebar beside the detail area. Each
// time it is shown it opens the feature tour if the user has not seen it yet, and tells the
// application (shown/hidden) so that the hot key and the contact check follow it. At the foot of
// the sidebar, a banner says when the latest changes could not be saved.
class ContentView : public QWidget {
    Q_OBJECT
public:
    explicit ContentView(const ViewEnvironment& environment, QWidget* parent = nullptr);

    SidebarView* sidebar() const { return m_sidebar; }
    DetailArea* detail() const { return m_detail; }
    UnsavedChangesBanner* unsavedChangesBanner() const { return m_unsaved; }

signals:
    void shown();
    void hidden();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void runFirstRun();

    ViewEnvironment m_env;
    SidebarView* m_sidebar;
    DetailArea* m_detail;
    UnsavedChangesBanner* m_unsaved;
};
