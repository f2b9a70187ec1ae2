/*
 * Maps each progress tone to a theme colour, resolves it against a palette at a given opacity, and
 * builds a status badge in the tone the status maps to.
 */
#include "audit/views/ProgressColors.h"

#include "ui/StatusBadge.h"

#include <QWidget>

Theme::Color toneThemeColor(ProgressTone tone, const QPalette& palette)
{
    switch (tone) {
    case ProgressTone::green:
        return Theme::green;
    case ProgressTone::berry:
        return Theme::berry;
    case ProgressTone::blue:
        return Theme::blue;
    case ProgressTone::red:
        return Theme::red;
    case ProgressTone::secondary:
        break;
    }
    // Secondary has no fixed theme colour, so it is read from the palette here and pinned as
    // fixed.
    return Theme::Color::fixed(Theme::secondary(palette));
}

QColor toneColor(ProgressTone tone, const QPalette& palette, qreal opacity)
{
    return toneThemeColor(tone, palette).resolve(palette, opacity);
}

StatusBadge* requirementStatusBadge(RequirementStatus status, QWidget* parent)
{
    const QPalette palette = parent ? parent->palette() : QPalette();
    return new StatusBadge(title(status), toneThemeColor(DegreeProgress::statusTone(status), palette), {},
                           parent);
}
