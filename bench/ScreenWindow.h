#pragma once

// What the screen scenarios share: the window of the application's opening size a screen is drawn
// in, the environment handed to it, the sections chosen and the limit on a slow run.

#include "model/ModelContext.h"
#include "shell/AppNavigation.h"
#include "shell/SidebarSection.h"
#include "shell/ViewEnvironment.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QStringList>
#include <QWidget>

namespace bench {

// The main window's opening size, and the sidebar's share of it.
inline constexpr QSize windowSize(1042, 619);
inline constexpr int sidebarWidth = 215;

// A run slower than this is not repeated, and a size expected to take longer is skipped
// (ORVANE_BENCH_LIMIT_S sets another limit, in seconds).
inline double limitMs()
{
    const int seconds = qEnvironmentVariableIntValue("ORVANE_BENCH_LIMIT_S");
    return seconds > 0 ? seconds * 1000.0 : 60'000.0;
}

// The sections to measure: all, or those named in ORVANE_BENCH_SECTIONS (titles, comma-separated).
inline QList<SidebarSection> sections()
{
    const QStringList named = qEnvironmentVariable("ORVANE_BENCH_SECTIONS").split(u',', Qt::SkipEmptyParts);
    QList<SidebarSection> out;
    for (const SidebarSection section : allCases<SidebarSection>()) {
        if (named.isEmpty() || named.contains(title(section)))
            out.append(section);
    }
    return out;
}

// Handles every pending event, layout requests and deferred deletes included.
inline void settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
}

// A window of the opening size: a stand-in for the sidebar beside the section's screen.
struct Window {
    QWidget window;
    QHBoxLayout* layout;

    Window()
        : layout(new QHBoxLayout(&window))
    {
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        auto* sidebar = new QWidget;
        sidebar->setFixedWidth(sidebarWidth);
        layout->addWidget(sidebar);
        window.resize(windowSize);
        window.show();
        settle();
    }

    // Shows screen in the window and draws it.
    void draw(QWidget* screen)
    {
        layout->addWidget(screen, 1);
        settle();
        window.grab();
    }
};

struct Environment {
    AppNavigation navigation;
    ViewEnvironment env;

    explicit Environment(ModelContext& ctx)
    {
        env.navigation = &navigation;
        env.context = &ctx;
    }
};

// The keys of a result line that was not measured.
inline QString skippedJson(const QString& why)
{
    return QStringLiteral("\"skipped\":true,\"why\":\"%1\"").arg(why);
}

} // namespace bench
