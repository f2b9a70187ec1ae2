#pragma once

#include <QElapsedTimer>
#include <QFrame>

class QLabel;
class QProgressBar;

// A card floated over the middle of its parent while long synchronous work runs on the main
// thread (an import, a backup): a caption over a progress bar, busy until the first fraction
// arrives. It paints itself at once (repaint, at most ten times a second) and never runs the
// event loop, so nothing else can touch the data while the work is half done; the wait cursor
// is shown for as long as it is. Positioned by hand, so showing it needs no layout pass.
class WorkProgressOverlay : public QFrame {
    Q_OBJECT
public:
    explicit WorkProgressOverlay(QWidget* parent);
    ~WorkProgressOverlay() override;

    // Shows the card with the caption and a busy bar, painted before this returns.
    void begin(const QString& caption);
    // How far the work has come, from 0 to 1.
    void setFraction(double fraction);
    // Hides the card and restores the cursor.
    void end();

    bool isRunning() const { return m_running; }
    QString caption() const;
    // The last fraction shown, or a negative number while busy.
    double fraction() const { return m_fraction; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void place();
    void paintNow();

    QLabel* m_caption;
    QProgressBar* m_bar;
    QElapsedTimer m_sincePaint;
    double m_fraction = -1;
    bool m_running = false;
};
