#pragma once

#include "ui/SurfaceCard.h"

#include <QUuid>

class ProgramSOP;
class QLabel;
class QPushButton;
class QToolButton;

// One procedure as a card: title and last-updated day, "Open" (only with a usable link) and
// "Edit", the description, and the numbered steps in a collapsible "Steps" group (collapsed at
// first). The card copies what it shows; the screen rebuilds it when the procedure changes.
class SOPCard : public SurfaceCard {
    Q_OBJECT
public:
    explicit SOPCard(const ProgramSOP& sop, QWidget* parent = nullptr);

    QUuid sopId() const { return m_id; }

    QLabel* titleLabel() const { return m_title; }
    QLabel* lastUpdatedLabel() const { return m_lastUpdated; }
    // Null when the card shows no such row.
    QPushButton* openButton() const { return m_open; }
    QPushButton* editButton() const { return m_edit; }
    QLabel* summaryLabel() const { return m_summary; }
    QToolButton* stepsToggle() const { return m_stepsToggle; }

    // The step texts and numbers as shown ("1.", "2.", …).
    QStringList shownSteps() const;
    QStringList shownStepNumbers() const;

    bool stepsExpanded() const;
    void setStepsExpanded(bool expanded);

signals:
    void openRequested();
    void editRequested();
    void stepsExpandedChanged(bool expanded);

protected:
    void changeEvent(QEvent* event) override;

private:
    void applyColours();

    QUuid m_id;
    QLabel* m_title = nullptr;
    QLabel* m_lastUpdated = nullptr;
    QPushButton* m_open = nullptr;
    QPushButton* m_edit = nullptr;
    QLabel* m_summary = nullptr;
    QToolButton* m_stepsToggle = nullptr;
    QWidget* m_stepsBody = nullptr;
    QList<QLabel*> m_stepNumbers;
    QList<QLabel*> m_stepTexts;
};
