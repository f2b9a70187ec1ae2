#pragma once

#include "students/StudentDetail.h"

#include <QAbstractButton>
#include <QPointer>
#include <QUuid>
#include <QWidget>

#include <optional>

class ElidedLabel;
class ModelContext;
class QStackedLayout;
class QToolButton;
class Student;
class StudentAvatar;
class StudentDetailTabChip;

// The screen of one student: a header with the avatar, the name and the student's actions
// (Email, Log Interaction, New Matter, Capstone, Edit Student), a row of six tab chips with
// count badges, and the selected tab's content. It keeps only the student's id and fetches the
// record again at each change of the store, so counts, name and e-mail link follow it live.
// It starts on the Overview tab with no sheet open; a new student means a new screen.
class StudentDetailView : public QWidget {
    Q_OBJECT
public:
    StudentDetailView(ModelContext& context, QUuid studentId, QWidget* parent = nullptr);

    QUuid studentId() const { return m_studentId; }

    StudentDetailSection section() const { return m_section; }
    // Selects a tab (without animation) and builds its content afresh.
    void setSection(StudentDetailSection section);
    // The selected tab's content widget.
    QWidget* currentContent() const { return m_content; }

    // The header's actions, for the window's toolbar and for tests.
    QToolButton* emailButton() const { return m_email; }
    QToolButton* logInteractionButton() const { return m_logInteraction; }
    QToolButton* newMatterButton() const { return m_newMatter; }
    QToolButton* capstoneButton() const { return m_capstone; }
    QToolButton* editButton() const { return m_edit; }
    StudentDetailTabChip* tabChip(StudentDetailSection section) const;

    // Opens the student editor for this student (the header's "Edit Student" and the overview's
    // "Set catalog year…").
    void editStudent();
    // Opens the interaction editor on a new interaction of this student dated now (the header's
    // "Log Interaction"); an editor already open is brought forward instead.
    void logInteraction();
    // Opens the matter editor on a new matter of this student, category "Other" (the header's
    // "New Matter"); an editor already open is brought forward instead.
    void newMatter();
    // Opens the capstone details sheet of this student (the header's "Capstone"); a sheet already
    // open is brought forward instead.
    void editCapstone();

    // The "mailto:" link the Email button opens; none hides the button.
    std::optional<QUrl> emailURL() const;

signals:
    void sectionChanged(StudentDetailSection section);
    // The Email button was pressed; the link has been handed to the desktop's mail client.
    void emailOpened(const QUrl& url);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    Student* student() const;
    // Shows the header's actions with their titles while the name still fits beside them, and
    // as icons (the title as tooltip) when the screen is too narrow for both.
    void fitHeaderActions();
    void refresh();
    QWidget* buildContent(StudentDetailSection section);

    ModelContext& m_context;
    QUuid m_studentId;
    StudentDetailSection m_section = StudentDetailSection::overview;

    StudentAvatar* m_avatar;
    ElidedLabel* m_name;
    ElidedLabel* m_subtitle;
    QToolButton* m_email;
    QToolButton* m_logInteraction;
    QToolButton* m_newMatter;
    QToolButton* m_capstone;
    QToolButton* m_edit;
    QList<StudentDetailTabChip*> m_chips;
    QStackedLayout* m_stack;
    QWidget* m_content = nullptr;
    QPointer<QWidget> m_editor;
    QPointer<QWidget> m_interactionEditor;
    QPointer<QWidget> m_matterEditor;
    QPointer<QWidget> m_capstoneEditor;
};

// One chip of the tab row: the section's title and, for a count of 1 or more, a count badge; a
// teal capsule when selected. Checkable, so the selected chip carries the selected state.
class StudentDetailTabChip : public QAbstractButton {
    Q_OBJECT
public:
    StudentDetailTabChip(StudentDetailSection section, QWidget* parent = nullptr);

    StudentDetailSection section() const { return m_section; }
    // The badge's count; none (or 0) shows no badge.
    std::optional<qsizetype> count() const { return m_count; }
    void setCount(std::optional<qsizetype> count);
    // The badge text shown, empty when there is none.
    QString badgeText() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont titleFont() const;
    QFont badgeFont() const;

    StudentDetailSection m_section;
    std::optional<qsizetype> m_count;
};
