#pragma once

// The Placement tab of the student detail screen: one scrolling page with the student's placement
// plan (or an invitation to create one), the tasks of the student's placement matters and the
// student's placement conversations. It opens the placement plan editor, the interaction editor on
// a new placement conversation and the matter editor on a new placement matter, and asks its host
// to show the Advising or Interactions tab. It writes nothing itself; the page is rebuilt from the
// student, fetched again by id, whenever the context changes.

#include <QPointer>
#include <QScrollArea>
#include <QUuid>

class ModelContext;
class QDialog;

class StudentPlacementView : public QScrollArea {
    Q_OBJECT
public:
    StudentPlacementView(ModelContext& context, const QUuid& studentID, QWidget* parent = nullptr);

    const QUuid& studentID() const { return m_studentID; }

    // The three sheets; an open one is brought forward instead of opening another.
    void editPlan();
    void logConversation();
    void newPlacementMatter();

    // The open sheets, or null.
    QWidget* planEditor() const { return m_planEditor; }
    QWidget* conversationEditor() const { return m_conversationEditor; }
    QWidget* matterEditor() const { return m_matterEditor; }

    // Rebuilds the page from the student now (the context's changed() does so on the next turn).
    void reload();

signals:
    // "Open Interactions" and "Open Advising": the host shows that tab.
    void openInteractionsRequested();
    void openAdvisingRequested();

private:
    QWidget* buildPage();

    ModelContext& m_context;
    QUuid m_studentID;
    QPointer<QWidget> m_planEditor;
    QPointer<QWidget> m_conversationEditor;
    QPointer<QWidget> m_matterEditor;
};
