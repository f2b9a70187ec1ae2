/*
 * Connects the seam functions to the real screens. The detail screen is built directly, the editor
 * is always reported as available, and opening the sheet forwards to openStudentEditor, ignoring
 * its result.
 */
#include "students/views/StudentDetailSeam.h"

#include "model/ModelContext.h"
#include "students/views/StudentDetailView.h"
#include "students/views/StudentEditorView.h"

QWidget* makeStudentDetailView(ModelContext& context, AppNavigation& navigation, const QUuid& id, QWidget* parent)
{
    return new StudentDetailView(context, navigation, id, parent);
}

bool studentEditorAvailable()
{
    return true;
}

void openStudentEditorSheet(QWidget* parent, ModelContext& context, std::optional<QUuid> studentId,
                            std::function<void(const QUuid&)> onSaved)
{
    openStudentEditor(parent, context, studentId, std::move(onSaved));
}
