#pragma once

#include <QStackedWidget>
#include <QUuid>

class ContentUnavailableView;
class ModelContext;

// Shows the detail screen of the student with a given id, or "Student not found" while no live
// student has that id. Follows the store: deleting the student turns the screen into the
// placeholder, and a student that comes back (an undone delete) gets a fresh detail screen.
// A loader shows one id for its whole life, so another student always starts a fresh screen.
class StudentDetailLoader : public QStackedWidget {
    Q_OBJECT
public:
    // context may be null (no store): the placeholder is shown.
    StudentDetailLoader(ModelContext* context, const QUuid& id, QWidget* parent = nullptr);

    QUuid id() const { return m_id; }
    // The detail screen, or null while the placeholder shows.
    QWidget* detailView() const { return m_detail; }
    bool showsPlaceholder() const { return !m_detail; }

private:
    void refresh();

    ModelContext* m_context;
    QUuid m_id;
    QWidget* m_detail = nullptr;
    ContentUnavailableView* m_placeholder;
};
