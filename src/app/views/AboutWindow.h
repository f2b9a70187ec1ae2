#pragma once

#include <QDialog>

// The About box: the icon, the name and version, what Orvane is for and where its data stays.
// A window of its own, not a sheet: nothing to edit or scroll.
class AboutWindow : public QDialog {
    Q_OBJECT
public:
    explicit AboutWindow(QWidget* parent = nullptr);
};
