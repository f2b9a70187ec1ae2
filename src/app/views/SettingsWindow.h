#pragma once

#include <QWidget>

// The settings window with its tabs.
class SettingsWindow : public QWidget {
    Q_OBJECT
public:
    explicit SettingsWindow(QWidget* parent = nullptr);
};
