#pragma once

#include <QDialog>

// The About box: the icon, the name and version, what Orvane is for and where its data stays.
class AboutWindow : public QDialog {
    Q_OBJECT
public:
    explicit AboutWindow(QWidget* parent = nullptr);
};
