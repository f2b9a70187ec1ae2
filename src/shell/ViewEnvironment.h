#pragma once

#include "shell/SidebarBadges.h"

#include <QString>

#include <functional>

class AppNavigation;
class ModelContext;

// What the application object hands to every screen of the main window: the navigation state,
// the open store's context and the window actions. Screens keep the pointers; both objects live
// as long as the application.
// Every sidebar section screen takes `(const ViewEnvironment&, QWidget* parent)`; the views inside
// a screen and the settings tabs take only what they use.
struct ViewEnvironment {
    AppNavigation* navigation = nullptr;
    ModelContext* context = nullptr;
    // Opens (or raises) the window with this id: "quick-add" or "feature-tour".
    std::function<void(const QString& id)> openWindow;
    // Opens (or raises) the settings window.
    std::function<void()> openSettings;
    // The sidebar's live counts.
    SidebarCounter sidebarCounts;
};
