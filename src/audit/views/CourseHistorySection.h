#pragma once

#include <QUuid>
#include <QWidget>

class QPushButton;
class QToolButton;
class Student;

// The "Course history and plans" section of the degree screen: the student's course attempts in
// term-label order with an "Edit" button each, "Import transcript" and "Add course attempt", then
// the student's imported "Courses Taken" text in a disclosure group (collapsed until opened) and
// a caption. It writes nothing: its buttons ask the degree screen to open the sheets.
class CourseHistorySection : public QWidget {
    Q_OBJECT
public:
    // lookupExpanded: whether the imported lookup starts open (the screen keeps it across
    // redraws). canImport: whether "Import transcript" is offered enabled.
    CourseHistorySection(const Student& student, bool lookupExpanded, bool canImport,
                         QWidget* parent = nullptr);

    QPushButton* importButton() const { return m_import; }
    QPushButton* addButton() const { return m_add; }
    QToolButton* lookupDisclosure() const { return m_disclosure; }
    // The rows' Edit buttons in list order.
    QList<QPushButton*> editButtons() const { return m_edits; }

signals:
    void addAttemptRequested();
    void editAttemptRequested(const QUuid& attemptId);
    void importTranscriptRequested();
    void lookupExpandedChanged(bool expanded);

private:
    QPushButton* m_import;
    QPushButton* m_add;
    QToolButton* m_disclosure;
    QList<QPushButton*> m_edits;
};
