#pragma once

#include "app/views/FeatureTourSlide.h"

#include <QWidget>

class QPushButton;
class QShortcut;

// The feature tour: ten slides of 760×560 paged with Previous and Next (Get Started on the
// first slide), a row of page dots and, on the last slide, Done (also Return), which closes the
// tour's window. The tour remembers nothing between showings.
class FeatureTourView : public QWidget {
    Q_OBJECT
public:
    explicit FeatureTourView(QWidget* parent = nullptr);

    int index() const { return m_index; }
    FeatureTourSlide currentSlide() const { return allFeatureTourSlides().at(m_index); }
    QWidget* slideWidget() const { return m_slide; }
    QPushButton* previousButton() const { return m_previous; }
    // The right-hand button: "Get Started", "Next" or "Done".
    QPushButton* nextButton() const { return m_next; }

    void previous();
    void next();

signals:
    // Done was chosen: the window should close.
    void doneRequested();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void showSlide(bool animated);
    void primaryAction();
    bool isLast() const { return m_index == allFeatureTourSlides().size() - 1; }

    int m_index = 0;
    QWidget* m_slide = nullptr;
    QWidget* m_bar;
    QWidget* m_dots;
    QPushButton* m_previous;
    QPushButton* m_next;
    QShortcut* m_doneShortcut;
};
