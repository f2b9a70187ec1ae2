#pragma once

#include "ui/Theme.h"

#include <QList>
#include <QString>

// The ten slides of the feature tour, in order (raw values 0 to 9).
enum class FeatureTourSlide {
    welcome,
    dashboard,
    students,
    needsContact,
    tracker,
    partners,
    practicaPlanning,
    catalog,
    academicCalendar,
    importExport,
};

const QList<FeatureTourSlide>& allFeatureTourSlides();
QString slideTitle(FeatureTourSlide slide);
QString slideSystemImage(FeatureTourSlide slide);
QString slideDetail(FeatureTourSlide slide);
Theme::Color slideTint(FeatureTourSlide slide);
