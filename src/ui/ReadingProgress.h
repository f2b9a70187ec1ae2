#pragma once

#include <QWidget>

class ActivityIndicator;
class QLabel;
class QPushButton;

// A document being read in the background: a small activity indicator, "Reading page 3 of 12" once
// the reading reports its pages, and a "Stop" button that asks to cancel it.
class ReadingProgress : public QWidget {
    Q_OBJECT
public:
    explicit ReadingProgress(QWidget* parent = nullptr);

    // Shows the progress of a new reading, with no page yet.
    void begin();
    // page (from 1) of pageCount is being read.
    void setPage(int page, int pageCount);

    QString caption() const;
    ActivityIndicator* indicator() const { return m_indicator; }
    QPushButton* stopButton() const { return m_stop; }

signals:
    void stopRequested();

private:
    ActivityIndicator* m_indicator;
    QLabel* m_caption;
    QPushButton* m_stop;
};
