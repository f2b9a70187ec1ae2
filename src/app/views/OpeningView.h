#pragma once

#include <QWidget>

// The progress indicator "Opening advising data…", shown while the store opens.
class OpeningView : public QWidget {
    Q_OBJECT
public:
    explicit OpeningView(QWidget* parent = nullptr);
};
