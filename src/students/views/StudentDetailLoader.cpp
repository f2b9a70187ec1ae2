/*
 * Switches between a student's detail screen and a not-found placeholder, depending on whether the
 * store finds the id. refresh runs once when the loader is built and again on every store change.
 * It builds the detail screen only when the student appears and destroys it only when the student
 * disappears.
 */
#include "students/views/StudentDetailLoader.h"

#include "model/ModelContext.h"
#include "model/Student.h"
#include "students/views/StudentDetailView.h"
#include "ui/ContentUnavailableView.h"

StudentDetailLoader::StudentDetailLoader(ModelContext* context, const QUuid& id, QWidget* parent)
    : QStackedWidget(parent)
    , m_context(context)
    , m_id(id)
    , m_placeholder(new ContentUnavailableView(QStringLiteral("Student not found"),
                                               QStringLiteral("person.crop.circle.badge.questionmark")))
{
    addWidget(m_placeholder);
    if (m_context)
        connect(m_context, &ModelContext::changed, this, &StudentDetailLoader::refresh);
    refresh();
}

void StudentDetailLoader::refresh()
{
    const bool present = m_context && m_context->find<Student>(m_id);
    if (present && !m_detail) {
        m_detail = new StudentDetailView(*m_context, m_id, this);
        addWidget(m_detail);
        setCurrentWidget(m_detail);
    } else if (!present && m_detail) {
        // The placeholder is shown before the detail screen is removed. The screen is deleted
        // later because refresh runs inside the store's signal.
        setCurrentWidget(m_placeholder);
        removeWidget(m_detail);
        m_detail->deleteLater();
        m_detail = nullptr;
    }
}
