#pragma once

// Driving the main window's screens and their sheets the way the advisor does, for the widget
// tests of where the keyboard focus goes: the content shown at a size, a section's screen and a
// student's tab, a sheet opened from its control by keyboard and closed by one of its ways, and
// the window given back its activation once the sheet has gone.

#include "shell/AppNavigation.h"
#include "shell/SidebarSection.h"
#include "students/StudentDetail.h"

#include <QSize>
#include <QString>
#include <QUuid>

#include <functional>
#include <memory>

class ContentView;
class ModelContext;
class QAbstractButton;
class QDialog;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QWidget;

namespace SheetDriving {

enum class Closing { save, cancel, returnKey, escape };

// The widget's class, object name and text (or accessible name), for messages; "nothing" for null.
QString describe(const QWidget* widget);

// The shown, enabled button under root whose text (or accessible name) is text; with several, the
// first. Null when there is none (or no root).
QAbstractButton* button(QWidget* root, const QString& text);
// The shown, enabled button under root with the object name name; with several, the first.
QAbstractButton* named(QWidget* root, const QString& name);
// The sheet's shown default button.
QPushButton* defaultButton(QDialog* sheet);
// The line edit of sheet whose accessible name is name.
QLineEdit* field(QDialog* sheet, const QString& name);
// The scroll area that shows widget (the nearest one with a widget of its own).
QScrollArea* scrollerOf(const QWidget* widget);

// Gives opener the focus as Tab does and presses it (Space, or as press says: a file panel's
// answer, a menu's item), then returns the sheet it opened once that sheet is active; null when
// the opener took no focus or no sheet came.
QDialog* openFrom(QWidget* opener, const std::function<void(QWidget* opener)>& press = {});
// Closes sheet by closing.
void close(QDialog* sheet, Closing closing);
// The window manager makes the window under a closed sheet active again; the offscreen platform
// leaves no window active, so the test does it.
void giveActivationBack(QWidget* window);
// Closes sheet by Escape and makes window active again.
void dismiss(QDialog* sheet, QWidget* window);
// Fills in the sheet logging a contact as a completed conversation; false where a field is missing.
bool fillInContact(QDialog* sheet);

} // namespace SheetDriving

// The main window's content (sidebar and detail area) over a context, shown and made active the
// first time it is asked for, and the screens the navigation shows in it.
class ShownContent {
public:
    explicit ShownContent(AppNavigation& navigation);
    ~ShownContent();

    // The context the content shows; set before the content is first asked for, and outliving it.
    void setContext(ModelContext* context) { m_context = context; }
    // The content, made at size and shown the first time.
    ContentView& content(QSize size = QSize(1042, 619));
    // The screen of section, shown.
    QWidget* screen(SidebarSection section);
    // The content of tab of the student's detail on the Students screen.
    QWidget* studentTab(const QUuid& student, StudentDetailSection tab);
    // Whether widget is in the sidebar (where the next arrow key would change the section).
    bool inSidebar(const QWidget* widget) const;
    // Closes and deletes the content: the next one is made afresh.
    void reset();

private:
    AppNavigation& m_navigation;
    ModelContext* m_context = nullptr;
    std::unique_ptr<ContentView> m_content;
};
