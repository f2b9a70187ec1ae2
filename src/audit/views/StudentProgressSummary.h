#pragma once

#include "ui/SurfaceCard.h"

class ModelContext;
class QPushButton;
class Student;

// The compact "Academic progress" card of the student overview. It runs the degree audit of the
// student over every catalog course and requirement group of the store when it is built and
// shows which catalog applied (or why none did, with "Set catalog year…"), a credit meter against
// the 33-credit minimum, the GPA against its minimum, the credits still awaiting evidence,
// underway or planned, one tile per requirement with a pie of its course slots, a legend, and the
// way to the Degree progress tab. It writes nothing and keeps nothing: its host builds it afresh
// whenever the store changes.
class StudentProgressSummary : public SurfaceCard {
    Q_OBJECT
public:
    // offersDegreeProgress: whether the footer offers "Open Degree progress →" (the host connects
    // openDegreeProgressRequested) or only explains where to look.
    StudentProgressSummary(const ModelContext& context, const Student& student, bool offersDegreeProgress,
                           QWidget* parent = nullptr);

    // "Set catalog year…", shown while no catalog applies; null otherwise.
    QPushButton* setCatalogYearButton() const { return m_setCatalogYear; }
    // "Open Degree progress →", or null when not offered.
    QPushButton* openDegreeProgressButton() const { return m_openDegreeProgress; }

signals:
    // "Set catalog year…": the host opens the student editor.
    void editRequested();
    // "Open Degree progress →": the host shows the Degree progress tab.
    void openDegreeProgressRequested();

private:
    QPushButton* m_setCatalogYear = nullptr;
    QPushButton* m_openDegreeProgress = nullptr;
};
