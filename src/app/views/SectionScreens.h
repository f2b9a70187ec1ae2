#pragma once

#include "shell/SidebarSection.h"
#include "shell/ViewEnvironment.h"

class QWidget;

// Builds the detail screen of a section, wrapped in a StackedSection where the section can open
// a student in place (every section except Students, Program SOPs and Import & Export). Each
// call builds a fresh screen; the caller takes ownership.
QWidget* makeSectionScreen(SidebarSection section, const ViewEnvironment& environment);

// Whether the section's screen is wrapped in a StackedSection.
bool isStackedSection(SidebarSection section);
