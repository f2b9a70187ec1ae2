#pragma once

#include "shell/SidebarSection.h"
#include "shell/ViewEnvironment.h"

class QWidget;

// Builds the detail screen of a section, wrapped in a StackedSection where the section can open
// a student in place (isStackedSection). Each
// call builds a fresh screen; the caller takes ownership. environment's navigation and context
// must be set: sections are shown only once the store is open.
QWidget* makeSectionScreen(SidebarSection section, const ViewEnvironment& environment);

// Whether the section's screen is wrapped in a StackedSection: every section except Students,
// Program SOPs and Import & Export. The one place that says so.
bool isStackedSection(SidebarSection section);
