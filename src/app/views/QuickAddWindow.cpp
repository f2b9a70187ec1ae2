#include "app/views/QuickAddWindow.h"

#include "app/views/AppCommands.h"
#include "app/views/OpeningView.h"
#include "interactions/views/QuickAddView.h"
#include "ui/MessageLabel.h"
#include "ui/ScreenFit.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <algorithm>

namespace {
constexpr int restingHeight = 380;
} // namespace

QuickAddWindow::QuickAddWindow(QWidget* parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("quick-add"));
    setWindowTitle(QStringLiteral("Quick Add"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    resize(520, restingHeight);
    // It grows with its content: still wholly on the screen.
    keepOnScreen(this);
    AppCommands::addCloseWindow(this);
    showOpening();
}

bool QuickAddWindow::event(QEvent* event)
{
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::LayoutRequest && m_content) {
        const int height = std::max(restingHeight, layout()->sizeHint().height());
        if (height != this->height())
            resize(width(), height);
    }
    return handled;
}

bool QuickAddWindow::holdsTypedEntry() const
{
    const auto* form = qobject_cast<const QuickAddView*>(m_content.data());
    return form && form->holdsTypedText();
}

void QuickAddWindow::cancel()
{
    if (auto* form = qobject_cast<QuickAddView*>(m_content.data()))
        form->cancel();
    else
        close();
}

void QuickAddWindow::setContent(QWidget* content)
{
    if (m_content) {
        // The layout hands back the old content's item, which is ours to delete.
        delete layout()->replaceWidget(m_content, content);
        m_content->deleteLater();
    } else {
        layout()->addWidget(content);
    }
    m_content = content;
}

void QuickAddWindow::showOpening()
{
    auto* opening = new OpeningView;
    opening->setMinimumSize(460, 380);
    setContent(opening);
}

void QuickAddWindow::showError(const QString& error)
{
    // The store's path and the system's reason, every line of them.
    auto* label = new MessageLabel(error);
    label->setObjectName(QStringLiteral("storeError"));
    label->setAlignment(Qt::AlignCenter);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    label->setMargin(16);
    label->setMinimumSize(460, 380);
    setContent(label);
}

void QuickAddWindow::showForm(const ViewEnvironment& environment)
{
    auto* form = new QuickAddView(environment.context);
    // The form clears itself before it asks to close, so the window opens empty next time.
    connect(form, &QuickAddView::closeRequested, this, &QWidget::close);
    setContent(form);
    if (isVisible())
        form->titleEdit()->setFocus(Qt::OtherFocusReason);
}
