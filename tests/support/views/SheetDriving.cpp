/*
 * Drives the main window's content and its modal sheets from widget tests through Qt's test input
 * and the application's focus and activation state. The SheetDriving helpers find controls under a
 * widget by text, object name, default status or accessible name. They open a sheet by focusing
 * its opener and pressing it, then wait until that sheet is both the active modal widget and the
 * active window; closing presses a button or key, and giveActivationBack restores the window
 * below. ShownContent builds one ContentView lazily over the shared AppNavigation and switches
 * sections and student tabs through that navigation, processing events before handing screens
 * back.
 */
#include "SheetDriving.h"

#include "app/views/ContentView.h"
#include "app/views/DetailArea.h"
#include "app/views/SidebarView.h"
#include "students/views/StudentDetailView.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>

namespace SheetDriving {

QString describe(const QWidget* widget)
{
    if (!widget)
        return QStringLiteral("nothing");
    QString text = QString::fromLatin1(widget->metaObject()->className());
    if (!widget->objectName().isEmpty())
        text += u" #" + widget->objectName();
    // The "text" property is read generically, so buttons, labels and line edits all show it; a
    // widget without one gives an invalid QVariant and falls back to the accessible name, e.g.
    // QPushButton #save "Save".
    if (const QVariant shown = widget->property("text"); shown.isValid() && !shown.toString().isEmpty())
        text += u" \"" + shown.toString() + u'"';
    else if (!widget->accessibleName().isEmpty())
        text += u" \"" + widget->accessibleName() + u'"';
    return text;
}

QAbstractButton* button(QWidget* root, const QString& text)
{
    if (!root)
        return nullptr;
    const auto buttons = root->findChildren<QAbstractButton*>();
    for (QAbstractButton* b : buttons) {
        // Hidden or disabled buttons are skipped, so a button the user could not press is never
        // returned.
        if ((b->text() == text || b->accessibleName() == text) && b->isVisible() && b->isEnabled())
            return b;
    }
    return nullptr;
}

QAbstractButton* named(QWidget* root, const QString& name)
{
    if (!root)
        return nullptr;
    const auto buttons = root->findChildren<QAbstractButton*>(name);
    for (QAbstractButton* b : buttons) {
        if (b->isVisible() && b->isEnabled())
            return b;
    }
    return nullptr;
}

QPushButton* defaultButton(QDialog* sheet)
{
    const auto buttons = sheet->findChildren<QPushButton*>();
    for (QPushButton* b : buttons) {
        // Unlike button and named, this does not require the button to be enabled.
        if (b->isDefault() && b->isVisible())
            return b;
    }
    return nullptr;
}

QLineEdit* field(QDialog* sheet, const QString& name)
{
    const auto edits = sheet->findChildren<QLineEdit*>();
    for (QLineEdit* edit : edits) {
        // Visibility is not checked here; the first edit with that exact accessible name wins.
        if (edit->accessibleName() == name)
            return edit;
    }
    return nullptr;
}

QScrollArea* scrollerOf(const QWidget* widget)
{
    // The search starts at the parent, so widget itself is never returned; a QScrollArea with no
    // content widget is passed over.
    for (QWidget* w = widget->parentWidget(); w; w = w->parentWidget()) {
        if (auto* scroll = qobject_cast<QScrollArea*>(w); scroll && scroll->widget())
            return scroll;
    }
    return nullptr;
}

QDialog* openFrom(QWidget* opener, const std::function<void(QWidget*)>& press)
{
    // TabFocusReason makes the opener's focus handlers see a keyboard arrival; if it cannot take
    // focus (no focus policy, hidden, inactive window) nothing is pressed.
    opener->setFocus(Qt::TabFocusReason);
    if (!opener->hasFocus())
        return nullptr;
    if (press)
        press(opener);
    else
        QTest::keyClick(opener, Qt::Key_Space);
    // qWaitFor keeps processing events until the condition holds or its timeout passes.
    if (!QTest::qWaitFor([] { return qobject_cast<QDialog*>(QApplication::activeModalWidget()); }))
        return nullptr;
    auto* sheet = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    // The sheet's own activation arrives from the platform after it shows.
    return QTest::qWaitFor([sheet] { return QApplication::activeWindow() == sheet; }) ? sheet : nullptr;
}

void close(QDialog* sheet, Closing closing)
{
    switch (closing) {
    case Closing::save:
        QTest::mouseClick(defaultButton(sheet), Qt::LeftButton);
        break;
    case Closing::cancel:
        QTest::mouseClick(button(sheet, QStringLiteral("Cancel")), Qt::LeftButton);
        break;
    case Closing::returnKey:
        QTest::keyClick(sheet, Qt::Key_Return);
        break;
    case Closing::escape:
        QTest::keyClick(sheet, Qt::Key_Escape);
        break;
    }
}

void giveActivationBack(QWidget* window)
{
    // Activation is forced only when no window is active, so a platform that already re-activated
    // a window is left alone; a timeout only warns, leaving the test's own checks to fail.
    if (!QApplication::activeWindow())
        window->activateWindow();
    if (!QTest::qWaitFor([window] { return QApplication::activeWindow() == window; }))
        qWarning("The window under the sheet did not become active again.");
}

void dismiss(QDialog* sheet, QWidget* window)
{
    // The sheet is closed first, so the window under it can become active again.
    close(sheet, Closing::escape);
    giveActivationBack(window);
}

bool fillInContact(QDialog* sheet)
{
    QLineEdit* subject = field(sheet, QStringLiteral("Subject (required)"));
    if (!subject)
        return false;
    // Focusing first and typing key by key makes the edit receive the text as typing would, with
    // its editing signals.
    subject->setFocus();
    QTest::keyClicks(subject, QStringLiteral("Check-in call"));
    const auto boxes = sheet->findChildren<QComboBox*>();
    for (QComboBox* box : boxes) {
        if (const int completed = box->findText(QStringLiteral("Completed conversation")); completed >= 0) {
            box->setCurrentIndex(completed);
            // setCurrentIndex alone emits no activated signal, so it is emitted here as a user's
            // choice would; true only when both the subject and this item were found.
            emit box->activated(completed);
            return true;
        }
    }
    return false;
}

} // namespace SheetDriving

ShownContent::ShownContent(AppNavigation& navigation)
    : m_navigation(navigation)
{}

// Defined here, where ContentView is complete, as the unique_ptr member needs its full type to
// delete it.
ShownContent::~ShownContent() = default;

ContentView& ShownContent::content(QSize size)
{
    // Only the first call builds the view; later calls return it unchanged and ignore size.
    if (!m_content) {
        ViewEnvironment environment;
        environment.navigation = &m_navigation;
        // The context is read only now, so a later setContext does not reach this view.
        environment.context = m_context;
        m_content = std::make_unique<ContentView>(environment);
        m_content->resize(size);
        m_content->show();
        m_content->activateWindow();
        if (!QTest::qWaitForWindowActive(m_content.get()))
            qWarning("The main content did not become active.");
    }
    return *m_content;
}

QWidget* ShownContent::screen(SidebarSection section)
{
    // Ensures the view exists, at the default size, before the section changes.
    content();
    m_navigation.setSection(section);
    QWidget* shown = m_content->detail()->screen();
    // Lets pending layout and show events run so the returned screen is laid out.
    QCoreApplication::processEvents();
    return shown;
}

QWidget* ShownContent::studentTab(const QUuid& student, StudentDetailSection tab)
{
    m_navigation.setSelectedStudentID(student);
    QWidget* students = screen(SidebarSection::students);
    auto* detail = students->findChild<StudentDetailView*>();
    if (!detail)
        return nullptr;
    detail->setSection(tab);
    QCoreApplication::processEvents();
    return detail->currentContent();
}

bool ShownContent::inSidebar(const QWidget* widget) const
{
    // False before any content exists and for a null widget.
    return m_content && widget && m_content->sidebar()->isAncestorOf(widget);
}

void ShownContent::reset()
{
    // Deleting the view closes it; the next content() builds a new one.
    m_content.reset();
}
