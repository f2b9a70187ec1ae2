#pragma once

// The theme colours of the degree screens' tones, and the status badges made from them.

#include "audit/DegreeProgress.h"
#include "ui/Theme.h"

#include <QColor>
#include <QPalette>

class StatusBadge;
class QWidget;

// The tone's colour in the palette's appearance; secondary is the palette's dimmed text colour.
QColor toneColor(ProgressTone tone, const QPalette& palette, qreal opacity = 1.0);
// The tone as a theme colour for a StatusBadge (secondary fixed to the palette's value).
Theme::Color toneThemeColor(ProgressTone tone, const QPalette& palette);

// A badge with the status's title in its tone, no symbol.
StatusBadge* requirementStatusBadge(RequirementStatus status, QWidget* parent);
