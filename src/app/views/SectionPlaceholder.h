#pragma once

#include <QWidget>

// Stands in for a screen that has not been built yet: the screen's name, centred.
class SectionPlaceholder : public QWidget {
    Q_OBJECT
public:
    explicit SectionPlaceholder(const QString& title, const QString& systemImage = {},
                                QWidget* parent = nullptr);
};
