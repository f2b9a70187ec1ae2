#pragma once

#include "ui/SurfaceCard.h"

#include <QList>
#include <QUuid>

#include <functional>

class CatalogCourse;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QSpinBox;
class QToolButton;
class QVBoxLayout;
class RequirementGroup;
class RequirementsEditor;

// One requirement group in the Requirements settings: its name and required number of courses,
// written into the group at each change and saved when the field is left or Return is pressed
// after an edit (committed() tells the tab, which shows a refused save), its courses with a button to
// remove each, a menu to add a course of the year, and a button that deletes the group.
// refresh() reads the group again and keeps the widgets (and the focus) of what is still shown.
class RequirementGroupCard : public SurfaceCard {
    Q_OBJECT
public:
    // catalog: the courses that may be added (the active year's, by code), asked for when the menu
    // opens. onDelete deletes the group.
    RequirementGroupCard(RequirementsEditor& editor, RequirementGroup& group,
                         std::function<QList<CatalogCourse*>()> catalog, std::function<void()> onDelete,
                         QWidget* parent = nullptr);

    QUuid groupId() const { return m_id; }
    void refresh();

    QLineEdit* nameField() const { return m_name; }
    QSpinBox* countStepper() const { return m_count; }
    QToolButton* deleteButton() const { return m_delete; }
    QPushButton* addCourseButton() const { return m_add; }
    QMenu* addCourseMenu() const { return m_menu; }
    // The remove buttons of the assigned courses, in the order shown.
    QList<QToolButton*> removeButtons() const { return m_removeButtons; }
    // The course codes shown, in order.
    QStringList shownCodes() const;
    // "No courses assigned yet.", null while courses are listed.
    QLabel* emptyLabel() const;

signals:
    // Edits of the name or the count were saved, or the save was refused (RequirementsEditor::saveError).
    void committed();

protected:
    void changeEvent(QEvent* event) override;

private:
    void commitEdits();
    void rebuildCourses();
    void fillMenu();
    void updateIcons();

    RequirementsEditor& m_editor;
    RequirementGroup& m_group;
    QUuid m_id;
    std::function<QList<CatalogCourse*>()> m_catalog;
    QLineEdit* m_name;
    QSpinBox* m_count;
    QToolButton* m_delete;
    QWidget* m_courses;
    QVBoxLayout* m_courseLayout;
    QLabel* m_empty;
    QPushButton* m_add;
    QMenu* m_menu;
    QList<QToolButton*> m_removeButtons;
    // What the course list was built from: the courses' ids and revisions.
    QList<std::pair<QUuid, quint32>> m_shownCourses;
    bool m_coursesBuilt = false;
    // The name or count was edited since the last commit.
    bool m_edited = false;
};
