#pragma once

#include "shell/SidebarBadges.h"

class ModelContext;

// The sidebar's counts over the records of context at now. Tracker: matters neither resolved
// nor cancelled. Needs Contact: currently enrolled students whose contact is overdue. A failed
// fetch counts as no records.
SidebarCounts countSidebarBadges(const ModelContext& context, const QDateTime& now);
