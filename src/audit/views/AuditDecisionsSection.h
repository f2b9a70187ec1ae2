#pragma once

#include <QUuid>
#include <QWidget>

class QPushButton;
class Student;

// The "Audit decisions & adjustments" section of the degree screen: the student's decisions,
// latest decision date first, each with its kind and requirement, its status badge, its details
// and rationale, and "Edit" and "Delete"; "Add decision" in the header. It writes nothing: its
// buttons ask the degree screen to open the editor or the removal confirmation.
class AuditDecisionsSection : public QWidget {
    Q_OBJECT
public:
    explicit AuditDecisionsSection(const Student& student, QWidget* parent = nullptr);

    QPushButton* addButton() const { return m_add; }
    // The rows' buttons in list order.
    QList<QPushButton*> editButtons() const { return m_edits; }
    QList<QPushButton*> deleteButtons() const { return m_deletes; }

signals:
    void addRequested();
    void editRequested(const QUuid& decisionId);
    void deleteRequested(const QUuid& decisionId);

private:
    QPushButton* m_add;
    QList<QPushButton*> m_edits;
    QList<QPushButton*> m_deletes;
};
