#pragma once

#include "shell/SidebarSection.h"

#include <QDateTime>
#include <QString>

#include <functional>

// The two live counts the sidebar shows as badges.
struct SidebarCounts {
    int needsContact = 0; // currently enrolled students whose contact is overdue
    int tracker = 0;      // matters neither resolved nor cancelled
};

// Computes the counts at a given moment. The application object owns one; the sidebar calls it
// on every redraw (every 60 seconds and whenever the store or the navigation changes).
using SidebarCounter = std::function<SidebarCounts(const QDateTime& now)>;

// The badge of a section's row: the Needs Contact or Tracker count as plain digits, or an empty
// text (no badge) for every other section and for a count below 1.
QString badgeText(SidebarSection section, const SidebarCounts& counts);
