#pragma once

#include <QMainWindow>

// The main window: hosts the sidebar and the detail area and only navigates.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);
};
