#pragma once

// The two places where the Students screen hands over to the student's own screens: the detail
// screen shown for one student and the student editor sheet. Kept apart so that the screens can
// be swapped in without touching the directory.

#include <QUuid>

#include <functional>
#include <optional>

class AppNavigation;
class ModelContext;
class QWidget;

// The detail screen of the student with this id, in its initial state. The caller owns it.
QWidget* makeStudentDetailView(ModelContext& context, AppNavigation& navigation, const QUuid& id,
                               QWidget* parent);

// Whether the student editor sheet can be opened from here.
bool studentEditorAvailable();

// Opens the student editor for an existing student (or a new one when studentId is none) over
// parent; onSaved receives the saved student's id. Does nothing when no editor is available.
void openStudentEditorSheet(QWidget* parent, ModelContext& context, std::optional<QUuid> studentId,
                            std::function<void(const QUuid&)> onSaved);
